/*
 * Carries data-loss events from the threads that notice them to the GUI: the setters only store an
 * atomic flag, ShowPending turns set flags into raised notices, and Reset withdraws both.
 */
#include "core/uDataLossNotify.h"

TDataLossNotify DataLossNotify;

void TDataLossNotify::SetSendLoss(TBufferBase* /*Sender*/) { SendLoss.store(true, std::memory_order_relaxed); }

void TDataLossNotify::SetRecvLoss(TBufferBase* /*Sender*/) { RecvLoss.store(true, std::memory_order_relaxed); }

void TDataLossNotify::Reset() {
  SendLoss.store(false, std::memory_order_relaxed);
  RecvLoss.store(false, std::memory_order_relaxed);
  ConnLost.store(false, std::memory_order_relaxed);
  for (int I = 0; I < DataLossNoticeCount; ++I) {
    Raised[I] = false;
    if (ShowNotice) ShowNotice(TDataLossNotice(I), false);
  }
}

void TDataLossNotify::ShowPending() {
  // Must stay in the order of TDataLossNotice, because the index is cast to the notice.
  std::atomic<bool>* const Flags[DataLossNoticeCount] = {&SendLoss, &RecvLoss, &ConnLost};
  for (int I = 0; I < DataLossNoticeCount; ++I) {
    // A loss set while we look is shown at the next pass.
    if (!Flags[I]->exchange(false, std::memory_order_relaxed)) continue;
    Raised[I] = true;
    if (ShowNotice) ShowNotice(TDataLossNotice(I), true);
  }
}

const TResString& DataLossNoticeText(TDataLossNotice Notice) {
  switch (Notice) {
    case dlnSendLoss: return sNotifySendLoss;
    case dlnRecvLoss: return sNotifyRecvLoss;
    case dlnConnLost: break;
  }
  // Also reached by a value outside the enum, so the reference returned is valid for any input.
  return sNotifyConnLost;
}
