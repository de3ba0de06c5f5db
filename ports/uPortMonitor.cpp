/*
 * Queues the traffic of a monitored port as escaped bytes, marks and texts. The appending methods
 * fill the buffers and, except for commands, then raise DataPending; a full buffer reports its
 * loss through DataLossNotify.
 */
#include "ports/uPortMonitor.h"

#include "core/uDataLossNotify.h"

TPortMonitor PortMonitor;

TPortMonitor::TPortMonitor() {
  CharBuffer.OnFull = [](TBufferBase* Sender) { DataLossNotify.SetRecvLoss(Sender); };
  CommandBuffer.OnFull = [](TBufferBase* Sender) { DataLossNotify.SetRecvLoss(Sender); };
  SentBuffer.Limit = SentLimit;
  SentBuffer.OnFull = [](TBufferBase* Sender) { DataLossNotify.SetSendLoss(Sender); };
}

void TPortMonitor::AddChar(uint8_t B) {
  if (Clearing.load()) return;
  // Doubling keeps data apart from marks: the received bytes 255, 0 are stored as 255, 255, 0,
  // while a packet mark is 255, 0.
  if (B == MarkByte)
    CharBuffer.AddPair(static_cast<char>(MarkByte), static_cast<char>(MarkByte));
  else
    CharBuffer.Add(static_cast<char>(B));
  // Raised after the append, so that whoever sees the flag finds the byte already queued.
  DataPending.store(true);
}

void TPortMonitor::AddPacketMark() {
  if (Clearing.load()) return;
  CharBuffer.AddPair(static_cast<char>(MarkByte), static_cast<char>(PacketMark));
  DataPending.store(true);
}

void TPortMonitor::AddCloseMark() {
  if (Clearing.load()) return;
  CharBuffer.AddPair(static_cast<char>(MarkByte), static_cast<char>(CloseMark));
  DataPending.store(true);
}

void TPortMonitor::AddCommand(const std::string& Command, bool Delivered) { CommandBuffer.Add(Command, Delivered); }

void TPortMonitor::AddSent(const std::string& Command) {
  SentBuffer.Add(Command);
  DataPending.store(true);
}

void TPortMonitor::Clear() {
  CharBuffer.Clear();
  CommandBuffer.Clear();
  SentBuffer.Clear();
  DataPending.store(false);
}
