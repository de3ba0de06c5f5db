#pragma once
#include <atomic>
#include <functional>
#include <string_view>

#include "core/uResString.h"

class TBufferBase;

// The three notices on the Run page, in the order the 400-ms pass raises them.
enum TDataLossNotice : int { dlnSendLoss = 0, dlnRecvLoss = 1, dlnConnLost = 2 };
inline constexpr int DataLossNoticeCount = 3;

// The notice labels' texts.
inline TResString sNotifySendLoss{"tmainform.labelnotifysendloss.caption", "Paketverlust (Senden)"};
inline TResString sNotifyRecvLoss{"tmainform.labelnotifyrecvloss.caption", "Paketverlust (Empfang)"};
inline TResString sNotifyConnLost{"tmainform.labelnotifyconnlost.caption", "Verbindungsabbruch"};

// The three data-loss flags behind the notices on the Run page. Any thread
// sets them (the buffers' full callbacks run under the buffer's lock and only
// set a flag); the GUI thread reads and clears them.
struct TDataLossNotify {
  std::atomic<bool> SendLoss{false};  // a send-side buffer overflowed
  std::atomic<bool> RecvLoss{false};  // a receive-side buffer overflowed
  std::atomic<bool> ConnLost{false};  // a port failed to open or while connected

  // Whether each notice label is raised (enabled, red); GUI thread only.
  bool Raised[DataLossNoticeCount] = {false, false, false};
  // The main window enables (Raised true) or disables the notice's label.
  // Unset: nothing is shown. GUI thread.
  std::function<void(TDataLossNotice Notice, bool Raised)> ShowNotice;

  // Full callbacks of the exchange buffers.
  void SetSendLoss(TBufferBase* Sender);
  void SetRecvLoss(TBufferBase* Sender);
  // Clears the three flags and greys the three notices (GUI thread).
  void Reset();
  // The 400-ms pass: each set flag, in notice order, is cleared and its
  // notice raised; a raised notice stays until the next Reset (GUI thread).
  void ShowPending();
};

// The notice's label text.
const TResString& DataLossNoticeText(TDataLossNotice Notice);

// Any thread raises its flags; the GUI thread shows and clears them.
extern TDataLossNotify DataLossNotify;
