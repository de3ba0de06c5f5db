#pragma once
#include <string_view>

class TLXPort;
class TCommandFramer;

// What the network ports do with the bytes one receive gave: cut commands
// out of them, hand each to the channel store with the receiving port, and
// echo bytes, commands and the packet mark to the terminal page while the
// port is monitored.

// A datagram or response body: framed by itself; the packet mark follows
// when MarkPacket is set.
void ReceiveChunk(TLXPort& Port, TCommandFramer& Framer, std::string_view Data, bool MarkPacket = true);
// The packet mark alone while monitored.
void ReceivePacketMark(TLXPort& Port);
// A TCP read: part of a byte stream, so a command split between two reads
// is still taken; Framer keeps its state from one read to the next.
void ReceiveStream(TLXPort& Port, TCommandFramer& Framer, std::string_view Data);
// The receive thread ends: the close mark while monitored.
void ReceiveEnded(TLXPort& Port);
