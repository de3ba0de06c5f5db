#pragma once
#include <string_view>

#include "ports/uBlockSocket.h"

// The socket layer's TCP send waits without limit; a peer that stops reading
// would then hold the sending thread (the transmit thread, and with it every
// other port) for good. The TCP ports send through this instead.
//
// Sends every byte of Text within TimeoutMs. Returns SockNoError, SockTimeout
// when the peer did not take it all in time (part of it may have gone out, so
// the stream is no longer in step and the connection must be dropped),
// SockAborted after Shutdown(), or the system's error. Runs beside a receive
// on another thread; the caller keeps the socket's handle from changing
// meanwhile.
int SendWithin(TTCPBlockSocket& Socket, std::string_view Text, int TimeoutMs);
