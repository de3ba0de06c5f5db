// Feeds arbitrary bytes to the receive framing, as a byte stream (serial
// line byte by byte, TCP a read at a time) and cut into chunks (datagrams,
// response bodies), and compares what it cuts out with the frames the rules
// give for the same bytes.
//
// Input: byte 0 sets the chunk and read length (1..256), the rest is
// received data.
// The rules, applied to the data: a ";" at i ends a frame when the nearest
// "#" before it has no ";" in between; the frame is the bytes from that "#"
// to the ";" without control bytes other than CR and an LF that does not
// follow a stored CR, and is taken when it holds at most MaxFrame bytes; its
// Notify flag is false when the byte before the "#" is "/". A chunk is
// framed by itself and its scan stops at the first byte that finds a frame
// already MaxFrame bytes long.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "ports/uCommandFramer.h"

namespace {

struct TFrame {
  std::string Text;
  bool Notify;
  bool operator==(const TFrame&) const = default;
};

// The bytes Data[From..To] as a frame stores them.
std::string Stored(std::string_view Data, size_t From, size_t To) {
  std::string Text;
  for (size_t I = From; I <= To; ++I) {
    const auto B = static_cast<uint8_t>(Data[I]);
    if (B < 32 && B != 13 && (B != 10 || (!Text.empty() && Text.back() == 13))) continue;
    Text += char(B);
  }
  return Text;
}

// The frames of Data by the rules, with the index of each frame's ";".
std::vector<TFrame> Expected(std::string_view Data, std::vector<size_t>* Ends = nullptr) {
  std::vector<TFrame> Frames;
  for (size_t I = 0; I < Data.size(); ++I) {
    if (Data[I] != ';') continue;
    size_t J = I;
    while (J > 0 && Data[J - 1] != '#' && Data[J - 1] != ';') --J;
    if (J == 0 || Data[J - 1] != '#') continue;
    const size_t Hash = J - 1;
    std::string Text = Stored(Data, Hash, I);
    if (Text.size() > TCommandFramer::MaxFrame) continue;
    Frames.push_back({std::move(Text), !(Hash > 0 && Data[Hash - 1] == '/')});
    if (Ends) Ends->push_back(I);
  }
  return Frames;
}

// Where the scan of a chunk stops: the first byte at which a frame is being
// collected that holds MaxFrame bytes already; the chunk's size if none.
size_t ChunkStop(std::string_view Data) {
  for (size_t P = 0; P < Data.size(); ++P) {
    size_t J = P;
    while (J > 0 && Data[J - 1] != '#' && Data[J - 1] != ';') --J;
    if (J == 0 || Data[J - 1] != '#') continue;
    if (Stored(Data, J - 1, P - 1).size() >= TCommandFramer::MaxFrame) return P;
  }
  return Data.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Bytes, size_t Size) {
  if (Size < 1) return 0;
  const size_t ChunkLength = size_t(Bytes[0]) + 1;
  const std::string_view Data(reinterpret_cast<const char*>(Bytes + 1), Size - 1);

  // A byte stream: the frames of the whole data, whatever the reads were.
  TCommandFramer Stream;
  std::vector<TFrame> Got;
  std::vector<size_t> GotEnds;
  for (size_t I = 0; I < Data.size(); ++I) {
    if (!Stream.Put(uint8_t(Data[I]))) continue;
    Got.push_back({Stream.Frame(), Stream.Notify()});
    GotEnds.push_back(I);
  }
  std::vector<size_t> Ends;
  const std::vector<TFrame> Want = Expected(Data, &Ends);
  if (Got != Want || GotEnds != Ends) std::abort();

  // The same stream taken a whole read at a time, as a TCP port does.
  TCommandFramer Reads;
  std::vector<TFrame> FromReads;
  for (size_t From = 0; From < Data.size(); From += ChunkLength)
    Reads.PutRange(Data.substr(From, ChunkLength), [&](std::string_view Frame, bool Notify) {
      FromReads.push_back({std::string(Frame), Notify});
    });
  if (FromReads != Want || Reads.IsCollecting() != Stream.IsCollecting()) std::abort();

  // Chunks, each framed by itself with one framer, as a socket port does.
  TCommandFramer Chunks;
  for (size_t From = 0; From < Data.size(); From += ChunkLength) {
    const std::string_view Chunk = Data.substr(From, ChunkLength);
    std::string Echo;
    std::vector<TFrame> Frames;
    Chunks.ScanChunk(
        Chunk, [&](uint8_t B) { Echo += char(B); },
        [&](std::string_view Frame, bool Notify) {
          Frames.push_back({std::string(Frame), Notify});
        });
    const size_t Stop = ChunkStop(Chunk);
    if (Echo != Chunk.substr(0, Stop)) std::abort();
    if (Frames != Expected(Chunk.substr(0, Stop))) std::abort();
    if (Chunks.IsCollecting()) std::abort();
  }
  return 0;
}
