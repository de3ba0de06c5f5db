#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Cuts channel commands ("#5F12,3;") out of received bytes. A frame runs from
// "#" to ";", holds at most MaxFrame characters, restarts at every "#", and
// drops control bytes except CR and an LF that does not follow a stored CR.
// Its Notify flag is false when the byte directly before the "#" was "/".
//
// Two ways to feed it:
//  - a byte stream (serial line): Put each byte; state and the previous byte
//    carry over between calls, so a command may arrive in any number of reads;
//  - chunks (datagram, socket read, response body): ScanChunk frames one chunk
//    by itself; only commands lying wholly inside the chunk are taken.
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
