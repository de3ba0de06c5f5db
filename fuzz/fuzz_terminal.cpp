// Feeds arbitrary commands to the channel store as a port hands them in.
//
// Input: a header of 12 bytes, then the commands, one per line ("\n").
//   byte 0      bit 0: a port filter is given; bit 1: it is active;
//               bit 2: Notify; bit 3: the console takes channel-0 texts
//   bytes 1-4   FilterMin (int32, little endian)
//   bytes 5-8   FilterMax
//   bytes 9-10  channel of the one receiver (modulo 1000)
//   byte 11     unused
// After every command: only the channel it names changed, never channel 0,
// and only one the port carries; a changed channel means the command was taken (OK),
// except that with Notify a channel without receiver answers false; the
// receiver is called only for its own channel, with the stored value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/uTerminal.h"

namespace {

constexpr size_t HeaderSize = 12;
constexpr double Sentinel = -77.0;
const std::string SentinelText = "old";

TTerminal* Store = nullptr;
uint32_t ReceiverChannel = 0;
int ValueCalls = 0;
int TextCalls = 0;
// What the receiver found in its channel when called.
double SeenValue = 0;
std::string SeenText;
bool ConsoleTakes = false;
std::vector<std::string> ConsoleTexts;

// The store never looks behind an element pointer: any tag will do.
TLXElement* ReceiverElement() { return reinterpret_cast<TLXElement*>(uintptr_t(0x1000)); }

void CheckReceiver(TLXElement* E) {
  if (E != ReceiverElement()) std::abort();
  if (Store->LastChannel.load() != ReceiverChannel) std::abort();
}

void OnValue(TLXElement* E) {
  CheckReceiver(E);
  SeenValue = Store->Kanal[ReceiverChannel].Value;
  ++ValueCalls;
}

void OnText(TLXElement* E) {
  CheckReceiver(E);
  SeenText = Store->Kanal[ReceiverChannel].Text;
  ++TextCalls;
}

bool OnConsole(std::string_view Text) {
  ConsoleTexts.emplace_back(Text);
  return ConsoleTakes;
}

int32_t ReadInt32(const uint8_t* P) {
  uint32_t V = 0;
  for (int I = 3; I >= 0; --I) V = (V << 8) | P[I];
  return static_cast<int32_t>(V);
}

bool SameValue(double A, double B) { return std::memcmp(&A, &B, sizeof A) == 0; }

// What the store held after the previous command; only a changed channel is
// copied again, so a command costs a comparison of the store.
std::vector<double> Values(TTerminal::ChannelCount, Sentinel);
std::vector<std::string> Texts(TTerminal::ChannelCount, SentinelText);

// The channel a command names: one to three digits after "#" followed by the
// type letter, or -1 when the command has no such shape.
int NamedChannel(std::string_view Command) {
  if (Command.size() < 2 || Command[0] != '#') return -1;
  int Channel = 0;
  size_t I = 1;
  for (; I < Command.size() && Command[I] >= '0' && Command[I] <= '9' && I <= 3; ++I)
    Channel = Channel * 10 + (Command[I] - '0');
  if (I == 1 || I >= Command.size() || (Command[I] != 'F' && Command[I] != 'S')) return -1;
  return Channel;
}

char TypeLetter(std::string_view Command) {
  for (size_t I = 2; I < Command.size(); ++I)
    if (Command[I] == 'F' || Command[I] == 'S') return Command[I];
  return 0;
}

// Whether channel C still holds what the copy holds.
bool Unchanged(size_t C) { return SameValue(Values[C], Store->Kanal[C].Value) && Texts[C] == Store->Kanal[C].Text; }

void RunCommand(std::string_view Command, const TChannelFilter* Port, bool Notify) {
  ValueCalls = TextCalls = 0;
  const size_t ConsoleBefore = ConsoleTexts.size();
  const bool OK = Store->ProcessCommand(Command, Port, Notify);

  // Only the named channel may change here; a change anywhere else shows
  // when the whole store is compared after the last command.
  const int Named = NamedChannel(Command);
  int Changed = -1;
  if (Named >= 0 && !Unchanged(size_t(Named))) {
    Changed = Named;
    Values[size_t(Named)] = Store->Kanal[size_t(Named)].Value;
    Texts[size_t(Named)] = Store->Kanal[size_t(Named)].Text;
  }
  if (Changed == 0) std::abort();
  if (Changed > 0) {
    if (Port != nullptr && !Port->Carries(uint32_t(Changed))) std::abort();
    const bool HasReceiver = uint32_t(Changed) == ReceiverChannel;
    if (!OK && !(Notify && !HasReceiver)) std::abort();
    if (Command.back() != ';' || Command.front() != '#') std::abort();
  }

  // Receivers hear only with Notify, at most once, and only their channel.
  if (ValueCalls + TextCalls > 1) std::abort();
  if (ValueCalls + TextCalls == 1) {
    if (!Notify || !OK) std::abort();
    if (Named != int(ReceiverChannel)) std::abort();
    if ((ValueCalls == 1) != (TypeLetter(Command) == 'F')) std::abort();
    // The receiver already sees the value the command stored.
    if (ValueCalls == 1 && !SameValue(SeenValue, Store->Kanal[ReceiverChannel].Value)) std::abort();
    if (TextCalls == 1 && SeenText != Store->Kanal[ReceiverChannel].Text) std::abort();
  }

  // The console hears channel 0 only, and then nothing is stored.
  if (ConsoleTexts.size() > ConsoleBefore + 1) std::abort();
  if (ConsoleTexts.size() == ConsoleBefore + 1) {
    if (Named != 0 || Changed >= 0) std::abort();
    const std::string& Text = ConsoleTexts.back();
    // The text is the type letter and the value: the command's tail without ";".
    if (Text.empty() || (Text[0] != 'F' && Text[0] != 'S')) std::abort();
    if (Text.size() + 1 > Command.size() || Command.substr(Command.size() - 1 - Text.size(), Text.size()) != Text)
      std::abort();
    if (OK != ConsoleTakes) std::abort();
  } else if (Named == 0 && OK) {
    std::abort();  // channel 0 answered true without the console
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static TTerminal Instance;
  Store = &Instance;
  Terminal = Store;
  if (Size < HeaderSize) return 0;

  const uint8_t Flags = Data[0];
  TChannelFilter Filter;
  Filter.FilterActive = (Flags & 2) != 0;
  Filter.FilterMin = ReadInt32(Data + 1);
  Filter.FilterMax = ReadInt32(Data + 5);
  const TChannelFilter* Port = (Flags & 1) ? &Filter : nullptr;
  const bool Notify = (Flags & 4) != 0;
  ConsoleTakes = (Flags & 8) != 0;
  ReceiverChannel = uint32_t(Data[9] | (Data[10] << 8)) % TTerminal::ChannelCount;

  {
    std::lock_guard<std::recursive_mutex> Guard(Store->ValueLock);
    for (size_t I = 0; I < TTerminal::ChannelCount; ++I) {
      Store->Kanal[I].Value = Values[I] = Sentinel;
      Store->Kanal[I].Text = Texts[I] = SentinelText;
    }
  }
  Store->ClearReceivers();
  Store->Hooks.Calculate = OnValue;
  Store->Hooks.CalculateText = OnText;
  Store->Hooks.ConsAdd = OnConsole;
  Store->AddReceiver(ReceiverChannel, ReceiverElement());
  ConsoleTexts.clear();

  const std::string_view Rest(reinterpret_cast<const char*>(Data + HeaderSize), Size - HeaderSize);
  size_t Start = 0;
  while (Start <= Rest.size()) {
    size_t End = Rest.find('\n', Start);
    if (End == std::string_view::npos) End = Rest.size();
    RunCommand(Rest.substr(Start, End - Start), Port, Notify);
    Start = End + 1;
  }
  for (size_t I = 0; I < TTerminal::ChannelCount; ++I)
    if (!Unchanged(I)) std::abort();  // a channel no command named
  return 0;
}
