#pragma once
#include <atomic>

class TBufferBase;

// The three data-loss flags behind the notices on the Run page. Any thread
// sets them (the buffers' full callbacks run under the buffer's lock and only
// set a flag); the GUI thread reads and clears them.
struct TDataLossNotify {
  std::atomic<bool> SendLoss{false};  // a send-side buffer overflowed
  std::atomic<bool> RecvLoss{false};  // a receive-side buffer overflowed
  std::atomic<bool> ConnLost{false};  // a port failed to open or while connected

  // Full callbacks of the exchange buffers.
  void SetSendLoss(TBufferBase* Sender);
  void SetRecvLoss(TBufferBase* Sender);
  // Clears the three flags.
  void Reset();
};

extern TDataLossNotify DataLossNotify;
