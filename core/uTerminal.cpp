/*
 * Keeps the channels' values and texts, applies received commands to them and queues outgoing
 * ones. A received command is checked, stored in its channel and, if asked, announced to the
 * channel's receivers through the hooks. The Send functions queue the command text for the
 * transmit thread and then store and announce the same value locally. Storing and announcing
 * happen under one hold of ValueLock, which is recursive because a receiver may send in turn.
 */
#include "core/uTerminal.h"

#include <vector>

#include "core/uConvert.h"
#include "core/uDataLossNotify.h"
#include "core/uTerminalRun.h"

TTerminal* Terminal = nullptr;

namespace {

bool ListHolds(const TPtrList& List, const TLXElement* Element) {
  for (int i = 0; i < List.Count; ++i)
    if (List.Items[i] == Element) return true;
  return false;
}

// Runs Fn for every element of a copy of the list taken at the start, so a
// receiver that changes the lists while it is notified cannot disturb the
// walk. Short lists are copied to the stack: no heap work per command.
template <class Fn>
void ForEachSnapshot(const TPtrList& List, Fn&& F) {
  constexpr int StackItems = 32;
  const int N = List.Count;
  // Both branches call F on the copied pointers, so an element taken off the list during the walk
  // is still called; it must stay alive until the walk ends.
  if (N <= StackItems) {
    TLXElement* Copy[StackItems];
    for (int i = 0; i < N; ++i) Copy[i] = static_cast<TLXElement*>(List.Items[i]);
    for (int i = 0; i < N; ++i) F(Copy[i]);
  } else {
    std::vector<TLXElement*> Copy(N);
    for (int i = 0; i < N; ++i) Copy[i] = static_cast<TLXElement*>(List.Items[i]);
    for (TLXElement* E : Copy) F(E);
  }
}

std::string BuildCommand(uint32_t Channel, char Type, std::string_view Value) {
  std::string Msg;
  // Eight extra characters cover the frame: "#", up to three digits, the type letter and ";" make
  // six. Channel 5, type F and value "12,3" give "#5F12,3;".
  Msg.reserve(Value.size() + 8);
  Msg += '#';
  Msg += std::to_string(Channel);
  Msg += Type;
  Msg += Value;
  Msg += ';';
  return Msg;
}

}  // namespace

void TKanal::AddReceiver(TLXElement* Element) {
  if (ListHolds(Receivers, Element)) return;
  Receivers.Add(Element);
  Subscribed = true;
}

void TKanal::AddSender(TLXElement* Element) {
  // An element that already receives is not listed again as a sender. This depends on order: one
  // added as a sender first and as a receiver later stands in both lists.
  if (ListHolds(Receivers, Element)) return;
  Senders.Add(Element);
}

TTerminal::TTerminal() : TransmitBuffer(TransmitCapacity), RunHooks(std::make_unique<TTerminalRunHooks>()) {
  TransmitBuffer.Limit = TransmitLimit;
  TransmitBuffer.OnFull = [](TBufferBase* Sender) { DataLossNotify.SetSendLoss(Sender); };
  ClearChannels();
}

bool TTerminal::ProcessCommand(std::string_view Command, const TChannelFilter* Port, bool Notify) {
  const size_t Len = Command.size();
  // The length is tested first because front and back must not be called on an empty view.
  if (Len < 2 || Command.front() != '#' || Command.back() != ';') return false;
  const size_t End = Len - 1;  // index of the closing ";"

  // The type letter stands at the third, fourth or fifth character.
  size_t TypePos = 0;
  // Starting at 2 leaves room for at least one digit, and stopping at 4 allows at most three. The
  // channel therefore cannot exceed 999, which is why Kanal is indexed below without a range
  // check. "#1234F5;" has its letter at 5 and is refused.
  for (size_t i = 2; i <= 4 && i < End; ++i) {
    if (Command[i] == 'F' || Command[i] == 'S') {
      TypePos = i;
      break;
    }
  }
  if (TypePos == 0) return false;

  uint32_t Channel = 0;
  for (size_t i = 1; i < TypePos; ++i) {
    const char C = Command[i];
    if (C < '0' || C > '9') return false;
    Channel = Channel * 10 + uint32_t(C - '0');
  }

  if (Port != nullptr && !Port->Carries(Channel)) return false;

  // Channel 0 goes to the console and never reaches Kanal here: "#0F12,3;" has TypePos 2 and End
  // 7, so the console gets "F12,3".
  if (Channel == 0) {
    const std::string_view ConsText = Command.substr(TypePos, End - TypePos);
    return Hooks.ConsAdd != nullptr && Hooks.ConsAdd(ConsText);
  }

  const std::string_view Field = Command.substr(TypePos + 1, End - TypePos - 1);
  if (Command[TypePos] == 'F') {
    bool OK = false;
    // The number is parsed before anything is stored, so an unreadable one leaves the channel's
    // old value in place.
    const double Value = StrToFloatCheck2(Field, OK);
    if (!OK) return false;
    // Held across storing and notifying, so the receivers calculate with this value and not with
    // one another thread stored in between.
    std::lock_guard<std::recursive_mutex> Guard(ValueLock);
    Kanal[Channel].Value = Value;
    if (Notify) OK = NotifyValue(Channel);
    return OK;
  }

  std::lock_guard<std::recursive_mutex> Guard(ValueLock);
  Kanal[Channel].Text.assign(Field);
  bool OK = true;
  if (Notify) OK = NotifyText(Channel);
  return OK;
}

void TTerminal::CalculateElement(TLXElement* Element) {
  std::lock_guard<std::recursive_mutex> Guard(ValueLock);
  if (Hooks.Calculate != nullptr) Hooks.Calculate(Element);
}

void TTerminal::Send(uint32_t Channel, const std::string& Message, bool& OK) {
  if (!Connected.load()) return;
  std::lock_guard<std::mutex> Guard(TransmitLock);
  // Queued even if no port carries the channel; OK only reports that to the caller.
  TransmitBuffer.Add(Message, int32_t(Channel));
  OK = Hooks.HasPortFor != nullptr && Hooks.HasPortFor(Channel);
}

// The callers have checked Channel against ChannelCount; the array access itself does not.
void TTerminal::StoreValue(uint32_t Channel, double Value) {
  std::lock_guard<std::recursive_mutex> Guard(ValueLock);
  Kanal[Channel].Value = Value;
  NotifyValue(Channel);
}

void TTerminal::StoreText(uint32_t Channel, std::string_view Text) {
  std::lock_guard<std::recursive_mutex> Guard(ValueLock);
  Kanal[Channel].Text.assign(Text);
  NotifyText(Channel);
}

bool TTerminal::SendFloat(uint32_t Channel, double Value) {
  if (!Connected.load() || Channel >= ChannelCount) return false;
  bool OK = false;
  // Send releases TransmitLock before StoreValue takes ValueLock. Holding both in that order could
  // deadlock with a receiver that sends while its thread holds ValueLock.
  Send(Channel, BuildCommand(Channel, 'F', FloatToStrSep(Value)), OK);
  StoreValue(Channel, Value);
  return OK;
}

bool TTerminal::SendFloatStr(uint32_t Channel, std::string_view Text) {
  if (!Connected.load() || Channel >= ChannelCount) return false;
  bool OK = false;
  const double Value = StrToFloatCheck2(Text, OK);
  if (!OK) return false;
  // Parsing left OK true. If the connection ends before Send looks at it, Send returns without
  // touching OK, and the result would wrongly be true.
  OK = false;
  Send(Channel, BuildCommand(Channel, 'F', Text), OK);
  StoreValue(Channel, Value);
  return OK;
}

bool TTerminal::SendString(uint32_t Channel, std::string_view Text) {
  if (!Connected.load() || Channel >= ChannelCount) return false;
  bool OK = false;
  Send(Channel, BuildCommand(Channel, 'S', Text), OK);
  StoreText(Channel, Text);
  return OK;
}

bool TTerminal::NotifyValue(uint32_t Channel) {
  if (Channel >= ChannelCount) return false;
  // A receiver that sends during the walk notifies another channel and overwrites this, so
  // afterwards it may name that channel instead.
  LastChannel.store(Channel);
  bool Done = false;
  ForEachSnapshot(Kanal[Channel].Receivers, [&](TLXElement* E) {
    if (Hooks.Calculate != nullptr) Hooks.Calculate(E);
    // Set for each receiver even when no hook is bound: the result tells that the channel has
    // receivers, not that a calculation ran.
    Done = true;
  });
  return Done;
}

bool TTerminal::NotifyText(uint32_t Channel) {
  if (Channel >= ChannelCount) return false;
  LastChannel.store(Channel);
  bool Done = false;
  ForEachSnapshot(Kanal[Channel].Receivers, [&](TLXElement* E) {
    if (Hooks.CalculateText != nullptr) Hooks.CalculateText(E);
    Done = true;
  });
  return Done;
}

// Texts, comments and senders are kept; ClearComments and ClearSenders deal with the latter two.
void TTerminal::ClearChannels() {
  std::lock_guard<std::recursive_mutex> Guard(ValueLock);
  for (TKanal& K : Kanal) {
    K.Value = 0.0;
    K.Subscribed = false;
    K.Receivers.Clear();
  }
}

void TTerminal::ResetValues() {
  std::lock_guard<std::recursive_mutex> Guard(ValueLock);
  // The receivers are not notified, so they do not recalculate because of the reset.
  for (TKanal& K : Kanal) K.Value = 0.0;
}

// Takes no lock because comments belong to the GUI thread, which must be the caller.
void TTerminal::ClearComments() {
  for (TKanal& K : Kanal) K.Comment.clear();
}

// The lists change only while disconnected; ValueLock still keeps them apart
// from a notification walking them on another thread.
void TTerminal::AddReceiver(uint32_t Channel, TLXElement* Element) {
  // A channel of 1000 or more is ignored without a report to the caller.
  if (Channel >= ChannelCount) return;
  std::lock_guard<std::recursive_mutex> Guard(ValueLock);
  Kanal[Channel].AddReceiver(Element);
}

void TTerminal::ClearReceivers() {
  std::lock_guard<std::recursive_mutex> Guard(ValueLock);
  for (TKanal& K : Kanal) K.Receivers.Clear();
}

void TTerminal::AddSender(uint32_t Channel, TLXElement* Element) {
  if (Channel >= ChannelCount) return;
  std::lock_guard<std::recursive_mutex> Guard(ValueLock);
  Kanal[Channel].AddSender(Element);
}

void TTerminal::ClearSenders() {
  std::lock_guard<std::recursive_mutex> Guard(ValueLock);
  for (TKanal& K : Kanal) K.Senders.Clear();
}
