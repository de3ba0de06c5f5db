// Cutting channel commands out of received bytes: byte streams (serial) and
// chunks (datagrams, socket reads, response bodies).
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "ports/uCommandFramer.h"
#include "ports/uLXPorts.h"

namespace {

using Frames = std::vector<std::pair<std::string, bool>>;

// The two ways to feed a stream: byte by byte, or a whole read at once.
enum class Feed { Bytes, Range };
// The table tests loop over this array, so a stream case added to the table is checked through
// both Put and PutRange.
constexpr Feed Feeds[] = {Feed::Bytes, Feed::Range};
const char* FeedName(Feed How) { return How == Feed::Bytes ? "byte by byte" : "whole reads"; }

// Feeds Bytes to the caller's framer and returns the frames completed during this call. F is not
// reset here, so a command left open by one call can be finished by the next.
Frames FeedStream(TCommandFramer& F, std::string_view Bytes, Feed How = Feed::Bytes) {
  Frames Out;
  if (How == Feed::Range) {
    F.PutRange(Bytes, [&](std::string_view Frame, bool Notify) { Out.emplace_back(std::string(Frame), Notify); });
    return Out;
  }
  for (char C : Bytes)
    if (F.Put(uint8_t(C))) Out.emplace_back(F.Frame(), F.Notify());
  return Out;
}

// Hands one chunk to ScanChunk. Echo may be null; otherwise the echoed bytes are appended, so one
// string passed for several chunks collects them all.
Frames FeedChunk(TCommandFramer& F, std::string_view Chunk, std::string* Echo = nullptr) {
  Frames Out;
  F.ScanChunk(
      Chunk,
      [&](uint8_t B) {
        if (Echo) *Echo += char(B);
      },
      [&](std::string_view Frame, bool Notify) { Out.emplace_back(std::string(Frame), Notify); });
  return Out;
}

// "#" + filler + ";" with Total characters in all.
std::string CommandOfLength(size_t Total) { return "#5S" + std::string(Total - 4, 'a') + ";"; }

// Expect pairs each frame's text, from "#" to ";", with its notify flag, which is false when the
// last stored or skipped byte before the "#" was a slash.
struct StreamCase {
  const char* Name;
  std::string Bytes;
  Frames Expect;
};

const std::vector<StreamCase>& StreamCases() {
  // The length cases sit on both sides of the limit: 255 characters pass, 256 give nothing. In
  // "dropped bytes do not count", 3 + 251 + 1 characters make 255, and the ten control bytes add
  // none. The case with a zero byte passes its length, 8, because the literal would otherwise end
  // at that byte.
  static const std::vector<StreamCase> Cases = {
      {"plain", "#5F12,3;", {{"#5F12,3;", true}}},
      {"slash before hash", "/#5F12;", {{"#5F12;", false}}},
      {"slash two before", "x/#5F12;", {{"#5F12;", false}}},
      {"slash then blank", "/ #5F12;", {{"#5F12;", true}}},
      {"slash after a command", "#1F1;/#2F2;", {{"#1F1;", true}, {"#2F2;", false}}},
      {"slash inside is stored", "#5S/a;", {{"#5S/a;", true}}},
      {"dropped control byte counts as previous", "/\x01#5F1;", {{"#5F1;", true}}},
      {"new hash restarts", "#5F1#6F2;", {{"#6F2;", true}}},
      {"restart after slash", "#5F1/#6F2;", {{"#6F2;", false}}},
      {"CR kept, LF after it dropped", "#5S\r\nx;", {{"#5S\rx;", true}}},
      {"lone LF kept", "#5S\nx;", {{"#5S\nx;", true}}},
      {"LF after LF kept", "#5S\n\nx;", {{"#5S\n\nx;", true}}},
      {"two CR then LF", "#5S\r\r\nx;", {{"#5S\r\rx;", true}}},
      {"TAB dropped", "#5S\tx;", {{"#5Sx;", true}}},
      {"other control bytes dropped",
       std::string("#5S\x00\x01\x1f"
                   "x;",
                   8),
       {{"#5Sx;", true}}},
      {"high bytes unchanged", "#5S\x80\xfe\xff;", {{"#5S\x80\xfe\xff;", true}}},
      {"garbage around", "xx;#1F1;junk;;#2F2;tail", {{"#1F1;", true}, {"#2F2;", true}}},
      {"back to back", "#1F1;#2F2;", {{"#1F1;", true}, {"#2F2;", true}}},
      {"unfinished", "#5F12", {}},
      {"no hash", "5F12;", {}},
      {"255 characters", CommandOfLength(255), {{CommandOfLength(255), true}}},
      {"256 characters", CommandOfLength(256), {}},
      {"256 then a command", CommandOfLength(256) + "#7F7;", {{"#7F7;", true}}},
      {"hash right after 255", CommandOfLength(256).substr(0, 255) + "#7F7;", {{"#7F7;", true}}},
      {"dropped bytes do not count",
       "#5S" + std::string(251, 'a') + std::string(10, '\x01') + ";",
       {{"#5S" + std::string(251, 'a') + ";", true}}},
  };
  return Cases;
}

}  // namespace

TEST(Framer, ByteStreamTable) {
  for (const Feed How : Feeds) {
    for (const StreamCase& C : StreamCases()) {
      SCOPED_TRACE(std::string(C.Name) + ", " + FeedName(How));
      // A fresh framer for each case, since some streams end inside a command and would leak into
      // the next case.
      TCommandFramer F;
      EXPECT_EQ(FeedStream(F, C.Bytes, How), C.Expect);
    }
  }
}

// The stream keeps its state between reads: any split gives the same frames.
TEST(Framer, ByteStreamSplitAnywhere) {
  for (const Feed How : Feeds) {
    for (const StreamCase& C : StreamCases()) {
      // Cuts fall at every third position: the 8 bytes of "#5F12,3;" are cut at 0, 3 and 6. Cut 0
      // makes the first read empty.
      for (size_t Cut = 0; Cut <= C.Bytes.size(); Cut += 3) {
        SCOPED_TRACE(std::string(C.Name) + " cut " + std::to_string(Cut) + ", " + FeedName(How));
        TCommandFramer F;
        Frames Got = FeedStream(F, std::string_view(C.Bytes).substr(0, Cut), How);
        const Frames Rest = FeedStream(F, std::string_view(C.Bytes).substr(Cut), How);
        Got.insert(Got.end(), Rest.begin(), Rest.end());
        EXPECT_EQ(Got, C.Expect);
      }
    }
  }
}

// Whole reads give what byte-by-byte feeding gives on any stream, cut into
// reads anywhere: random bytes from the ones that steer framing, with runs
// long enough to overflow a frame now and then.
TEST(Framer, WholeReadsMatchByteByByte) {
  // The fixed seed makes a failing round repeatable.
  std::mt19937 Random(35);
  // The literal is split after \x01 because the hex digits that follow would otherwise be read as
  // part of the escape.
  const std::string Steering =
      "#;/\r\n\x01"
      "a5F,";
  for (int Round = 0; Round < 2000; ++Round) {
    std::string Bytes;
    const int Pieces = int(Random() % 40);
    for (int I = 0; I < Pieces; ++I) {
      // About one piece in eight is a run of 0 to 299 letters; after a "#", a long one exceeds the
      // 255-character limit.
      if (Random() % 8 == 0)
        Bytes.append(Random() % 300, 'a');
      else
        Bytes += Steering[Random() % Steering.size()];
    }
    TCommandFramer ByByte, ByRange;
    const Frames Expect = FeedStream(ByByte, Bytes, Feed::Bytes);
    Frames Got;
    for (size_t From = 0; From < Bytes.size();) {
      // Reads are 1 to 16 bytes long, so the loop always advances and a long run spans many reads.
      const size_t Length = std::min(Bytes.size() - From, size_t(1 + Random() % 16));
      const Frames Part = FeedStream(ByRange, std::string_view(Bytes).substr(From, Length), Feed::Range);
      Got.insert(Got.end(), Part.begin(), Part.end());
      From += Length;
    }
    SCOPED_TRACE("round " + std::to_string(Round));
    ASSERT_EQ(Got, Expect);
    // Equal frames alone would not show a difference in an unfinished command at the end of the
    // stream.
    EXPECT_EQ(ByRange.IsCollecting(), ByByte.IsCollecting());
  }
}

// A read error drops the frame being collected; the stream goes on.
TEST(Framer, DropGivesUpTheFrame) {
  TCommandFramer F;
  EXPECT_TRUE(FeedStream(F, "#5F12").empty());
  EXPECT_TRUE(F.IsCollecting());
  F.Drop();
  // The leading ";" now finds no open command. Without the Drop it would complete "#5F12;" and two
  // frames would come out.
  EXPECT_TRUE(FeedStream(F, ";#6F1;").size() == 1);
  EXPECT_EQ(F.Frame(), "#6F1;");
}

struct ChunkCase {
  const char* Name;
  std::vector<std::string> Chunks;
  Frames Expect;
  std::string Echo;  // the bytes handed to the echo, all chunks together
};

TEST(Framer, ChunkTable) {
  const std::string Long = CommandOfLength(256);
  // Unlike the stream, a chunk carries nothing over: "#5F1" and "2;" give no frame, and a slash
  // ending one chunk does not clear the flag of a command starting the next. The echo is
  // independent of framing, so it keeps the LF that the frame loses.
  const ChunkCase Cases[] = {
      {"one datagram", {"#5F12;"}, {{"#5F12;", true}}, "#5F12;"},
      {"slash before hash", {"/#5F12;"}, {{"#5F12;", false}}, "/#5F12;"},
      {"hash first: no previous byte", {"x/", "#5F12;"}, {{"#5F12;", true}}, "x/#5F12;"},
      {"split over two chunks", {"#5F1", "2;"}, {}, "#5F12;"},
      {"two in one read", {"#1F1;#2F2;"}, {{"#1F1;", true}, {"#2F2;", true}}, "#1F1;#2F2;"},
      {"255 characters", {CommandOfLength(255)}, {{CommandOfLength(255), true}}, CommandOfLength(255)},
      // After an over-long frame the rest of the chunk goes, unechoed.
      {"256 then a command", {Long + "#7F7;"}, {}, Long.substr(0, 255)},
      {"next chunk is fresh", {Long, "#7F7;"}, {{"#7F7;", true}}, Long.substr(0, 255) + "#7F7;"},
      {"CR LF in a chunk", {"#5S\r\nx;"}, {{"#5S\rx;", true}}, "#5S\r\nx;"},
  };
  for (const ChunkCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    // One framer serves all chunks of a case; otherwise the cases could not show that a new chunk
    // starts afresh.
    TCommandFramer F;
    Frames Got;
    std::string Echo;
    for (const std::string& Chunk : C.Chunks) {
      const Frames Part = FeedChunk(F, Chunk, &Echo);
      Got.insert(Got.end(), Part.begin(), Part.end());
    }
    EXPECT_EQ(Got, C.Expect);
    EXPECT_EQ(Echo, C.Echo);
  }
}

TEST(Framer, IgnoreCtrlChar) {
  struct Case {
    uint8_t C, Previous;
    bool Dropped;
  };
  // CR (13) is kept even after another CR, LF (10) is dropped only after CR, and the other control
  // bytes listed are dropped whatever came before.
  const Case Cases[] = {{13, 'a', false}, {13, 13, false}, {10, 13, true}, {10, 'a', false}, {10, 10, false},
                        {9, 'a', true},   {0, 'a', true},  {1, 13, true},  {31, 'a', true}};
  for (const Case& C : Cases) {
    SCOPED_TRACE(std::to_string(C.C) + " after " + std::to_string(C.Previous));
    EXPECT_EQ(TLXPort::IgnoreCtrlChar(C.C, C.Previous), C.Dropped);
  }
}
