/*
 * Cuts received bytes into commands for the terminal and, while the port is monitored, copies the
 * traffic to PortMonitor. Both receive functions feed the caller's framer, and finished frames go
 * through Deliver, which hands them over before echoing them with the result.
 */
#include "ports/uNetReceive.h"

#include <string>

#include "core/uTerminal.h"
#include "ports/uCommandFramer.h"
#include "ports/uLXPorts.h"
#include "ports/uPortMonitor.h"

namespace {

void Deliver(TLXPort& Port, std::string_view Frame, bool Notify, bool Monitored) {
  // Without a Terminal the command counts as not delivered, but a monitored port still echoes it
  // with OK false.
  const bool OK = Terminal != nullptr && Terminal->ProcessCommand(Frame, &Port, Notify);
  if (!Monitored) return;
  std::string Quoted;
  Quoted.reserve(Frame.size() + 2);
  Quoted.append(1, '\'').append(Frame).append(1, '\'');
  PortMonitor.AddCommand(Quoted, OK);
}

}  // namespace

void ReceiveChunk(TLXPort& Port, TCommandFramer& Framer, std::string_view Data, bool MarkPacket) {
  // Read once, so that the bytes, commands and packet mark of one chunk are echoed together or not
  // at all, even if monitoring is switched meanwhile.
  const bool Monitored = Port.Monitor.load(std::memory_order_relaxed);
  Framer.ScanChunk(
      Data,
      [&](uint8_t B) {
        if (Monitored) PortMonitor.AddChar(B);
      },
      [&](std::string_view Frame, bool Notify) { Deliver(Port, Frame, Notify, Monitored); });
  if (Monitored && MarkPacket) PortMonitor.AddPacketMark();
}

void ReceiveStream(TLXPort& Port, TCommandFramer& Framer, std::string_view Data) {
  const bool Monitored = Port.Monitor.load(std::memory_order_relaxed);
  // With no echo to interleave, the framer can take the whole read in one call.
  if (!Monitored) {
    Framer.PutRange(Data, [&](std::string_view Frame, bool Notify) { Deliver(Port, Frame, Notify, false); });
    return;
  }
  // The echo shows every byte before the command it completes.
  for (const char C : Data) {
    const uint8_t B = static_cast<uint8_t>(C);
    PortMonitor.AddChar(B);
    if (Framer.Put(B)) Deliver(Port, Framer.Frame(), Framer.Notify(), true);
  }
  PortMonitor.AddPacketMark();
}

void ReceivePacketMark(TLXPort& Port) {
  if (Port.Monitor.load()) PortMonitor.AddPacketMark();
}

void ReceiveEnded(TLXPort& Port) {
  if (Port.Monitor.load()) PortMonitor.AddCloseMark();
}
