/*
 * Ties each port kind to its class, once to register the file sections and once to make a port.
 */
#include "ports/uPortKinds.h"

#include "ports/uComPort.h"
#include "ports/uTCPConnectionPort.h"
#include "ports/uTCPServerPort.h"
#include "ports/uUDPPort.h"
#include "ports/uURLPort.h"

void RegisterAllPortKinds() {
  TComPort::RegisterSection();
  TUDPPort::RegisterSection();
  TURLPort::RegisterSection();
  TTCPServer::RegisterSection();
  TTCPConnection::RegisterSection();
}

TLXPort* NewPortOfKind(TPortKind Kind) {
  switch (Kind) {
    case TPortKind::Com: return TComPort::NewPort();
    case TPortKind::UDP: return TUDPPort::NewPort();
    case TPortKind::URL: return TURLPort::NewPort();
    case TPortKind::TCPServer: return TTCPServer::NewPort();
    case TPortKind::TCPConnection: return TTCPConnection::NewPort();
  }
  // Reached only by a value outside the enumeration, such as a cast number; the caller then gets
  // null.
  return nullptr;
}
