#pragma once

class TLXPort;

// The port kinds in the order of their file sections and buttons. The web
// visualisation port registers its own kind from its layer.
enum class TPortKind { Com, UDP, URL, TCPServer, TCPConnection };

// Registers every port kind's file section, in the order above.
void RegisterAllPortKinds();

// Makes a port of the kind with its defaults and adds it to the port list.
TLXPort* NewPortOfKind(TPortKind Kind);
