#include "core/uDataLossNotify.h"

TDataLossNotify DataLossNotify;

void TDataLossNotify::SetSendLoss(TBufferBase* /*Sender*/) { SendLoss.store(true, std::memory_order_relaxed); }

void TDataLossNotify::SetRecvLoss(TBufferBase* /*Sender*/) { RecvLoss.store(true, std::memory_order_relaxed); }

void TDataLossNotify::Reset() {
  SendLoss.store(false, std::memory_order_relaxed);
  RecvLoss.store(false, std::memory_order_relaxed);
  ConnLost.store(false, std::memory_order_relaxed);
}
