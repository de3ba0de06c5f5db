/*
 * Drives THttpRequestReader with request bytes held in memory, so no socket or server is involved.
 * A table of requests is fed in pieces of several sizes, and the end state, the parsed fields or
 * the reply code must not depend on where the pieces were cut. Two further tests call the reader
 * directly: one takes two requests out of a single buffer, which needs a Reset between them, the
 * other sends a line that never ends. Each reader handles its own input, so the cases share no
 * state.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ports/http/uHTTPRequest.h"

namespace {

using TState = THttpRequestReader::TState;

// Feeds Data in pieces of Chunk bytes, as a socket might deliver it.
THttpRequestReader ReadInChunks(const std::string& Data, std::size_t Chunk, std::size_t* Used = nullptr) {
  THttpRequestReader Reader;
  std::size_t Total = 0;
  // Chunk must not be 0, or From would never advance. The last piece may be shorter, because
  // substr stops at the end of Data.
  for (std::size_t From = 0; From < Data.size() && !Reader.Finished(); From += Chunk) {
    const std::string Piece = Data.substr(From, Chunk);
    const std::size_t Took = Reader.Feed(Piece);
    Total += Took;
    // A piece taken only in part means the reader wants no more, so the rest of Data is left unfed
    // and uncounted.
    if (Took < Piece.size()) break;
  }
  if (Used) *Used = Total;
  return Reader;
}

// One row of the table. Method, URI, Protocol, Body and Close are compared only when Want is
// Complete. For a Reject the reply code is compared and Close must be true whatever the row says;
// for a Drop the parsed fields are not looked at.
struct ReaderCase {
  const char* Name;
  std::string Data;
  TState Want;
  std::string Method, URI, Protocol, Body;
  bool Close;
  int Code = 0;  // the rejection's reply
};

TEST(HttpRequestReader, RequestsInPiecesOfAnySize) {
  const std::string Long(THttpRequestReader::MaxLineLength - 14, 'a');       // "GET /" + Long + " HTTP/1.1" = the limit
  const std::string LongHeader(THttpRequestReader::MaxLineLength - 3, 'h');  // "X: " + it = the limit
  std::string ManyHeaders = "GET / HTTP/1.1\r\n";
  // Fills the head up to the permitted number of lines but leaves out the blank line that ends it.
  // The last two rows add either that blank line or one header too many.
  for (std::size_t I = 0; I < THttpRequestReader::MaxHeaderLines; ++I) ManyHeaders += "X-A: b\r\n";
  // The row with a NUL passes its length, 26, because a std::string made from the bare literal
  // would end at the NUL. Rows that differ by one byte around a limit belong together: change them
  // as a pair.
  const std::vector<ReaderCase> Cases = {
      {"keep-alive GET", "GET /a HTTP/1.1\r\nHost: x\r\n\r\n", TState::Complete, "GET", "/a", "HTTP/1.1", "", false},
      {"HTTP/1.0 closes", "GET / HTTP/1.0\r\n\r\n", TState::Complete, "GET", "/", "HTTP/1.0", "", true},
      {"HTTP/1.2 closes", "GET / HTTP/1.2\r\n\r\n", TState::Complete, "GET", "/", "HTTP/1.2", "", true},
      {"Connection: close", "GET / HTTP/1.1\r\nconnection: close\r\n\r\n", TState::Complete, "GET", "/", "HTTP/1.1", "",
       true},
      {"body of five", "POST /p HTTP/1.1\r\nContent-Length: 5\r\n\r\nhello", TState::Complete, "POST", "/p", "HTTP/1.1",
       "hello", false},
      {"the same length twice", "POST /p HTTP/1.1\r\nContent-Length: 2\r\nContent-Length: 2\r\n\r\nhi",
       TState::Complete, "POST", "/p", "HTTP/1.1", "hi", false},
      {"options of Connection", "GET / HTTP/1.1\r\nConnection:keep-alive,\tClose\r\n\r\n", TState::Complete, "GET", "/",
       "HTTP/1.1", "", true},
      {"length after a tab", "POST /p HTTP/1.1\r\ncontent-length:\t5 \r\n\r\nhello", TState::Complete, "POST", "/p",
       "HTTP/1.1", "hello", false},
      // A length that is no length: where the body ends is unknown.
      {"broken length", "POST / HTTP/1.1\r\nContent-Length: x5\r\n\r\n", TState::Reject, "", "", "", "", true, 400},
      {"negative length", "POST / HTTP/1.1\r\nContent-Length: -5\r\n\r\n", TState::Reject, "", "", "", "", true, 400},
      {"signed length", "POST / HTTP/1.1\r\nContent-Length: +5\r\n\r\n", TState::Reject, "", "", "", "", true, 400},
      {"hexadecimal length", "GET /pages HTTP/1.1\r\nHost: x\r\nContent-Length: 0x5\r\n\r\n", TState::Reject, "",
       "", "", "", true, 400},
      {"length list", "GET /pages HTTP/1.1\r\nHost: x\r\nContent-Length: 5, 5\r\n\r\nhello", TState::Reject, "",
       "", "", "", true, 400},
      {"empty length", "GET / HTTP/1.1\r\nContent-Length:\r\n\r\n", TState::Reject, "", "", "", "", true, 400},
      {"blank before a colon", "GET / HTTP/1.1\r\nHost : x\r\n\r\n", TState::Reject, "", "", "", "", true, 400},
      {"continued line", "GET / HTTP/1.1\r\nX: a\r\n\tb\r\n\r\n", TState::Reject, "", "", "", "", true, 400},
      {"NUL in a value", std::string("GET / HTTP/1.1\r\nX: a\0b\r\n\r\n", 26), TState::Reject, "", "", "", "", true,
       400},
      {"no protocol", "GET /x\r\n", TState::Complete, "GET", "/x", "", "", true},
      {"lower-case protocol", "GET / http/1.1\r\n\r\n", TState::Drop, "", "", "", "", false},
      {"one word", "GET\r\n", TState::Drop, "", "", "", "", false},
      {"empty line", "\r\n", TState::Drop, "", "", "", "", false},
      {"empty URI", "GET  \r\n", TState::Drop, "", "", "", "", false},
      {"unknown major version", "GET / HTTP/9.9\r\n\r\n", TState::Reject, "", "", "", "", true, 505},
      {"version with a tail", "GET / HTTP/1.1x\r\n\r\n", TState::Reject, "", "", "", "", true, 400},
      {"version without minor", "GET / HTTP/2\r\n\r\n", TState::Reject, "", "", "", "", true, 400},
      {"Transfer-Encoding and a length",
       "POST / HTTP/1.1\r\nContent-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", TState::Reject, "", "",
       "", "", true, 501},
      {"two lengths that differ", "POST / HTTP/1.1\r\nContent-Length: 2\r\nContent-Length: 3\r\n\r\nabc",
       TState::Reject, "", "", "", "", true, 400},
      {"body too large", "POST / HTTP/1.1\r\nContent-Length: 65537\r\n\r\n", TState::Reject, "", "", "", "", true, 413},
      {"huge length", "POST / HTTP/1.1\r\nContent-Length: 99999999999999999999999\r\n\r\n", TState::Reject, "", "", "",
       "", true, 413},
      {"line at the limit", "GET /" + Long + " HTTP/1.1\r\n\r\n", TState::Complete, "GET", "/" + Long, "HTTP/1.1", "",
       false},
      {"line over the limit", "GET /" + Long + "b HTTP/1.1\r\n\r\n", TState::Reject, "", "", "", "", true, 414},
      {"header at the limit", "GET / HTTP/1.1\r\nX: " + LongHeader + "\r\n\r\n", TState::Complete, "GET", "/",
       "HTTP/1.1", "", false},
      {"header over the limit", "GET / HTTP/1.1\r\nX: " + LongHeader + "h\r\n\r\n", TState::Reject, "", "", "", "",
       true, 431},
      {"100 header lines", ManyHeaders + "\r\n", TState::Complete, "GET", "/", "HTTP/1.1", "", false},
      {"101 header lines", ManyHeaders + "X-A: b\r\n\r\n", TState::Reject, "", "", "", "", true, 431},
  };
  for (const auto& C : Cases) {
    // Pieces of one byte split every CR LF pair. Pieces of three cut "GET / HTTP/1.1" and its
    // blank line between the first CR and its LF, and the last size delivers everything in one
    // call. The casts give the list a single element type.
    for (std::size_t Chunk : {std::size_t(1), std::size_t(3), std::size_t(64), C.Data.size()}) {
      SCOPED_TRACE(std::string(C.Name) + ", pieces of " + std::to_string(Chunk));
      THttpRequestReader R = ReadInChunks(C.Data, Chunk);
      // A wrong state ends the whole test, not just this row, as the fields below would mean
      // nothing; the trace names the row and the piece size.
      ASSERT_EQ(R.State(), C.Want);
      // Holds in every end state. The two extra bytes leave room for the CR LF behind a line of
      // the greatest length.
      EXPECT_LE(R.PendingLineBytes(), THttpRequestReader::MaxLineLength + 2);
      if (C.Want == TState::Reject) {
        EXPECT_EQ(R.RejectCode(), C.Code);
        EXPECT_TRUE(R.Request().Close);
      }
      if (C.Want != TState::Complete) continue;
      EXPECT_EQ(R.Request().Method, C.Method);
      EXPECT_EQ(R.Request().URI, C.URI);
      EXPECT_EQ(R.Request().Protocol, C.Protocol);
      EXPECT_EQ(R.Request().Body, C.Body);
      EXPECT_EQ(R.Request().Close, C.Close);
    }
  }
}

TEST(HttpRequestReader, PipelinedRequestsAreTakenOneAtATime) {
  const std::string Two = "GET /1 HTTP/1.1\r\n\r\nGET /2 HTTP/1.1\r\n\r\n";
  THttpRequestReader R;
  // Feed must stop behind the first blank line: each request is 19 bytes long, so Used should be
  // 19 of 38.
  const std::size_t Used = R.Feed(Two);
  ASSERT_EQ(R.State(), TState::Complete);
  EXPECT_EQ(R.Request().URI, "/1");
  R.Reset();
  // The caller keeps the unread bytes and hands them over again after Reset. A wrong count shows
  // up here, since with 0 the reader would see "/1" once more.
  R.Feed(Two.substr(Used));
  ASSERT_EQ(R.State(), TState::Complete);
  EXPECT_EQ(R.Request().URI, "/2");
}

TEST(HttpRequestReader, AnEndlessLineIsRejectedWithoutHoldingIt) {
  const std::string Block(1 << 20, 'x');
  // The code tells which line overflowed: with nothing before the block it is the request line
  // (414), after a complete request line it is a header (431).
  for (const auto& [Head, Code] : {std::pair<std::string, int>{"", 414}, {"GET / HTTP/1.1\r\nX: ", 431}}) {
    THttpRequestReader R;
    R.Feed(Head);
    R.Feed(Block);
    EXPECT_EQ(R.State(), TState::Reject) << Code;
    EXPECT_EQ(R.RejectCode(), Code);
    // The block arrives in one call of 1048576 bytes, so the reader has to apply its limit while
    // taking bytes in, not after storing the whole piece.
    EXPECT_LE(R.PendingLineBytes(), THttpRequestReader::MaxLineLength + 2);
  }
}

}  // namespace
