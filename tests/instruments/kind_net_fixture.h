#pragma once
// The instrument kinds with the real ports: TCP connection ports of the
// project to peers that the test listens for on 127.0.0.1.
#include <string>

#include "instruments/base/uCompileAndInit.h"
#include "instruments/kinds_fixture.h"
#include "ports/uBlockSocket.h"
#include "ports/uLXPorts.h"
#include "ports/uPortKinds.h"
#include "ports/uTCPConnectionPort.h"

class KindNetEnv : public KindEnv {
 protected:
  void SetUp() override {
    KindEnv::SetUp();
    InitFormulaBindings();
    TLXPort::Install(*Terminal);
    RegisterAllPortKinds();
  }

  void TearDown() override {
    Terminal->Disconnect();
    TLXPort::DisconnectAll();
    TLXPort::FreeAll();
    TLXPort::Hooks = TPortHooks();
    KindEnv::TearDown();
  }

  // A new connection port of the project towards Listener, which it binds
  // to a free port on 127.0.0.1; null when that fails.
  static TTCPConnection* PortTo(TTCPBlockSocket& Listener) {
    if (!Listener.BindListen("127.0.0.1", "0")) return nullptr;
    TTCPConnection* Port = TTCPConnection::NewPort();
    Port->LocalIP = "127.0.0.1";
    Port->LocalPort = "0";
    Port->ClientIP = "127.0.0.1";
    Port->ClientPort = std::to_string(Listener.LocalAddress().Port);
    return Port;
  }

  // The project's connection port towards Listener.
  void OpenPort() {
    Port = PortTo(Listener);
    ASSERT_NE(Port, nullptr);
  }

  // Takes the port's connection to Listener as Peer.
  void AcceptPeer() {
    const int H = Listener.Accept(10000);
    ASSERT_GE(H, 0);
    Peer.Adopt(H);
  }

  // Compiles the sheets, connects and takes the port's connection as Peer.
  void ConnectPeer() {
    CompileAndInit();
    Terminal->Connect();
    ASSERT_TRUE(Terminal->Connected.load());
    AcceptPeer();
  }

  TTCPBlockSocket Listener;
  TTCPBlockSocket Peer;
  TTCPConnection* Port = nullptr;
};
