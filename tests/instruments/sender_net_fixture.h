#pragma once
// The sending kinds with a real TCP connection port of the project to a peer
// that the test listens for on 127.0.0.1 and reads from.
#include <QCoreApplication>
#include <chrono>
#include <string>

#include "instruments/kind_net_fixture.h"

class SenderNetEnv : public KindNetEnv {
 protected:
  void SetUp() override {
    KindNetEnv::SetUp();
    OpenPort();
  }

  // What the peer has received once it holds Want (or 10 s passed); what it
  // read is gone afterwards.
  std::string ReadUntil(const std::string& Want) {
    const auto End = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Got.find(Want) == std::string::npos && std::chrono::steady_clock::now() < End) {
      QCoreApplication::processEvents();
      Got += Peer.RecvPacket(50);
    }
    std::string Result;
    Result.swap(Got);
    return Result;
  }

  std::string Got;
};
