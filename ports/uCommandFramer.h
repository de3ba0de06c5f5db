#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// True for the bytes that neither start, end nor are dropped from a frame.
inline constexpr std::array<bool, 256> CommandFramerOrdinary = [] {
  std::array<bool, 256> Is{};
  for (int C = 32; C < 256; ++C) Is[size_t(C)] = C != '#' && C != ';';
  return Is;
}();

// Cuts channel commands ("#5F12,3;") out of received bytes. A frame runs from
// "#" to ";", holds at most MaxFrame characters, restarts at every "#", and
// drops control bytes except CR and an LF that does not follow a stored CR.
// Its Notify flag is false when the byte directly before the "#" was "/".
//
// Two ways to feed it:
//  - a byte stream (serial line, TCP): Put each byte or PutRange each read;
//    state and the previous byte carry over between calls, so a command may
//    arrive in any number of reads;
//  - chunks (datagram, response body): ScanChunk frames one chunk by itself;
//    only commands lying wholly inside the chunk are taken.
// One framer belongs to one receive thread.
class TCommandFramer {
 public:
  static constexpr size_t MaxFrame = 255;

  // True when the control byte C (below 32) is dropped from a frame whose
  // last stored character is Previous.
  static bool IgnoreCtrlChar(uint8_t C, uint8_t Previous) {
    if (C == 13) return false;
    if (C == 10) return Previous == 13;
    return true;
  }

  // Byte stream: takes one byte; true when it completed a frame, which
  // Frame() and Notify() then give until the next Put.
  bool Put(uint8_t B);
  // Byte stream, a whole read at once: the same frames as Put on each byte,
  // each handed to OnFrame(frame, notify) as it completes. Runs of ordinary
  // bytes are searched and copied in bulk, and a frame lying wholly in Data
  // is handed over from Data itself, which keeps a busy line cheap; Frame()
  // is therefore not the last frame afterwards.
  template <class FrameFn>
  void PutRange(std::string_view Data, FrameFn&& OnFrame);
  // Gives up a frame being collected (a read error, the thread stops); the
  // previous byte is kept.
  void Drop() { Collecting = false; }

  // Chunk: frames Data by itself, starting with no previous byte. For every
  // byte the scan reaches, OnByte(byte) runs first (the monitor echo); for
  // every complete frame OnFrame(frame, notify). After a frame grew past
  // MaxFrame the rest of the chunk is discarded (and not echoed).
  template <class ByteFn, class FrameFn>
  void ScanChunk(std::string_view Data, ByteFn&& OnByte, FrameFn&& OnFrame);

  const std::string& Frame() const { return Buf; }
  bool Notify() const { return NotifyFlag; }
  bool IsCollecting() const { return Collecting; }

 private:
  enum class TStep { None, Complete, Overflow };
  // The first byte in [P, Limit) that starts, ends or is dropped from a
  // frame; Limit when there is none.
  static const char* SkipOrdinary(const char* P, const char* Limit) {
    while (P < Limit && CommandFramerOrdinary[static_cast<uint8_t>(*P)]) ++P;
    return P;
  }

  // One byte; on Overflow the byte has not been taken.
  TStep Step(uint8_t B);
  void Begin();

  std::string Buf;
  bool Collecting = false;
  bool NotifyFlag = true;
  // The byte before the current one; a blank before the first byte of a stream.
  uint8_t Previous = ' ';
  bool HasPrevious = true;
};

template <class FrameFn>
void TCommandFramer::PutRange(std::string_view Data, FrameFn&& OnFrame) {
  const char* P = Data.data();
  const char* const End = P + Data.size();
  while (P < End) {
    if (!Collecting) {
      // Hunting: nothing but the next "#" matters.
      const void* Hash = *P == '#' ? P : std::memchr(P, '#', size_t(End - P));
      if (Hash == nullptr) {
        Previous = static_cast<uint8_t>(End[-1]);
        HasPrevious = true;
        return;
      }
      P = static_cast<const char*>(Hash);
      if (P > Data.data()) {
        Previous = static_cast<uint8_t>(P[-1]);
        HasPrevious = true;
      }
      // The usual frame lies wholly in this read with nothing to drop: it is
      // handed over from the read itself, Frame() is left alone.
      const char* Semi = SkipOrdinary(P + 1, P + std::min(size_t(End - P), MaxFrame));
      if (Semi < End && *Semi == ';' && size_t(Semi - P) < MaxFrame) {
        NotifyFlag = !(HasPrevious && Previous == '/');
        Previous = ';';
        HasPrevious = true;
        OnFrame(std::string_view(P, size_t(Semi + 1 - P)), NotifyFlag);
        P = Semi + 1;
        continue;
      }
    } else if (Buf.size() < MaxFrame) {
      // Collecting: ordinary bytes up to the frame's room go in as one run.
      const char* Q = SkipOrdinary(P, P + std::min(size_t(End - P), MaxFrame - Buf.size()));
      if (Q > P) {
        Buf.append(P, size_t(Q - P));
        Previous = static_cast<uint8_t>(Q[-1]);
        HasPrevious = true;
        P = Q;
        if (P == End) return;
      }
    }
    // "#", ";", a control byte or a full frame: one byte the careful way.
    if (Step(static_cast<uint8_t>(*P++)) == TStep::Complete) OnFrame(std::string_view(Buf), NotifyFlag);
  }
}

template <class ByteFn, class FrameFn>
void TCommandFramer::ScanChunk(std::string_view Data, ByteFn&& OnByte, FrameFn&& OnFrame) {
  Collecting = false;
  HasPrevious = false;
  for (const char C : Data) {
    const uint8_t B = static_cast<uint8_t>(C);
    if (Collecting && Buf.size() >= MaxFrame) break;
    OnByte(B);
    if (Step(B) == TStep::Complete) OnFrame(std::string_view(Buf), NotifyFlag);
  }
  // A frame the chunk's end cut off is dropped.
  Collecting = false;
  HasPrevious = false;
}
