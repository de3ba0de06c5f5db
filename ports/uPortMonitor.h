#pragma once
#include <atomic>
#include <cstdint>
#include <string>

#include "core/uBuffer.h"

// The traffic of the monitored port on its way to the terminal page. Port
// threads append from any thread; the terminal page drains the three buffers
// on the GUI thread (swap, then read its half; see core/uBuffer.h).
//
// CharBuffer holds the raw bytes, with byte 255 stored twice; 255 then 0 is
// the packet mark (a datagram, socket read or response ended), 255 then 1 the
// close mark (the receive thread ended). CommandBuffer holds each received
// command between single quotes with the channel store's OK flag,
// SentBuffer each command sent through the port, between single quotes.
// A two-byte unit (escaped 255 or mark) goes in whole or not at all.
// A full half drops the item and raises the data-loss flag (received
// bytes and commands: RecvLoss; sent commands: SendLoss).
class TPortMonitor {
 public:
  static constexpr int CharCapacity = 1000;
  static constexpr int CommandCapacity = 100;
  static constexpr int SentCapacity = 40;
  static constexpr int SentLimit = 300;
  static constexpr uint8_t MarkByte = 255;
  static constexpr uint8_t PacketMark = 0;
  static constexpr uint8_t CloseMark = 1;

  TPortMonitor();
  TPortMonitor(const TPortMonitor&) = delete;
  TPortMonitor& operator=(const TPortMonitor&) = delete;

  TCharBuffer CharBuffer{CharCapacity};
  TStringBoolBuffer CommandBuffer{CommandCapacity};
  TStringExtendBuffer SentBuffer{SentCapacity};
  // Bytes or sent commands arrived since the page last drained.
  std::atomic<bool> DataPending{false};
  // Set by the page while it clears itself: appends are ignored meanwhile.
  std::atomic<bool> Clearing{false};

  void AddChar(uint8_t B);
  void AddPacketMark();
  void AddCloseMark();
  // Does not set DataPending: commands are drained with their bytes.
  void AddCommand(const std::string& Command, bool Delivered);
  void AddSent(const std::string& Command);
  // Empties the three buffers (GUI thread, no drain running).
  void Clear();
};

// The one monitor queue: the receive threads and the transmit thread append,
// the terminal page drains it on the GUI thread.
extern TPortMonitor PortMonitor;
