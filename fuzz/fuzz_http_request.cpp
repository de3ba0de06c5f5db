// Feeds arbitrary bytes to the HTTP request reader and answers them as a
// connection of the server does, once in one piece and once cut into
// chunks, and checks that both give the same replies, that nothing held
// passes the limits, and that the replies are sound: our own version in the
// status line, a header block with the body's length, and no further reply
// once one has ended the connection.
//
// Input: byte 0 sets the chunk length (1..256), the rest is the stream of
// one connection (requests one after the other). After it come pipelined
// requests, so that every error is followed by requests that must not be
// answered.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "ports/http/uHTTPRequest.h"

namespace {

using TState = THttpRequestReader::TState;

constexpr std::string_view Pipelined =
    "GET /after HTTP/1.1\r\n\r\nPOST /after HTTP/1.1\r\nContent-Length: 3\r\n\r\nabcGET /missing HTTP/1.1\r\n\r\n";

void CheckLimits(THttpRequestReader& R) {
  if (R.PendingLineBytes() > THttpRequestReader::MaxLineLength + 2) std::abort();
  const THttpRequest& Q = R.Request();
  if (Q.Headers.size() > THttpRequestReader::MaxHeaderLines) std::abort();
  for (const std::string& H : Q.Headers)
    if (H.size() > THttpRequestReader::MaxLineLength) std::abort();
  if (Q.Method.size() + Q.URI.size() + Q.Protocol.size() > THttpRequestReader::MaxLineLength) std::abort();
  if (Q.Body.size() > THttpRequestReader::MaxBody) std::abort();
  const auto MaxBody = static_cast<long long>(THttpRequestReader::MaxBody);
  if (R.State() == TState::Body && (Q.ContentLength <= 0 || Q.ContentLength > MaxBody)) std::abort();
  if (R.State() == TState::Reject && !Q.Close) std::abort();
}

// Like the web pages: GET only, a 404 with a body for what is not there.
int Handler(THttpRequest& Request, std::string& Body) {
  Request.Headers.clear();
  if (Request.Method != "GET") return 501;
  if (Request.URI.find("missing") != std::string::npos) {
    Body = "not here";
    return 404;
  }
  Request.Headers.push_back("Content-type: text/plain");
  Body = "page " + Request.URI;
  return 200;
}

bool StartsWith(std::string_view Text, std::string_view Prefix) { return Text.substr(0, Prefix.size()) == Prefix; }

// A header line as the reader takes it: a plain name, a colon, a value
// without line breaks, so that nobody in front of us reads it otherwise.
bool PlainHeader(std::string_view Line) {
  const std::size_t Colon = Line.find(':');
  if (Colon == 0 || Colon == std::string_view::npos) return false;
  for (char C : Line.substr(0, Colon))
    if (!std::isalnum(static_cast<unsigned char>(C)) &&
        std::string_view("!#$%&'*+-.^_`|~").find(C) == std::string_view::npos)
      return false;
  return Line.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

// Name: the header's name in lower case and its colon.
bool Named(std::string_view Line, std::string_view Name) {
  if (Line.size() < Name.size()) return false;
  for (std::size_t I = 0; I < Name.size(); ++I)
    if (std::tolower(static_cast<unsigned char>(Line[I])) != Name[I]) return false;
  return true;
}

// The Content-Length lines of a request hold digits alone, all of one
// value (leading zeros aside).
bool PlainLengths(const std::vector<std::string>& Headers) {
  constexpr std::string_view Name = "content-length:";
  std::string First;
  bool Seen = false;
  for (const std::string& L : Headers) {
    if (!Named(L, Name)) continue;
    std::string_view V = std::string_view(L).substr(Name.size());
    while (!V.empty() && (V.front() == ' ' || V.front() == '\t')) V.remove_prefix(1);
    while (!V.empty() && (V.back() == ' ' || V.back() == '\t')) V.remove_suffix(1);
    if (V.empty() || V.find_first_not_of("0123456789") != std::string_view::npos) return false;
    while (V.size() > 1 && V.front() == '0') V.remove_prefix(1);
    if (Seen && V != First) return false;
    First = V;
    Seen = true;
  }
  return true;
}

void CheckReply(const THttpReply& Reply) {
  const std::string& H = Reply.Head;
  // "HTTP/1.x NNN": one of ours, whatever the peer wrote.
  if (!StartsWith(H, "HTTP/1.1 ") && !StartsWith(H, "HTTP/1.0 ")) std::abort();
  if (H.size() < 12 || H.substr(9, 3) != std::to_string(Reply.Code)) std::abort();
  if (H.find("\r\n") != H.find('\n') - 1) std::abort();
  if (H.size() < 4 || H.compare(H.size() - 4, 4, "\r\n\r\n") != 0) std::abort();
  if (H.find("\r\nContent-length: " + std::to_string(Reply.Body.size()) + "\r\n") == std::string::npos) std::abort();
  if ((H.find("\r\nConnection: close\r\n") != std::string::npos) != Reply.Close) std::abort();
  if (Reply.Code >= 400 && !Reply.Close) std::abort();
}

// The replies to Data, fed in pieces of Chunk bytes, as a connection gives
// them; it ends at the first reply that ends the connection, or without a
// reply.
std::vector<std::string> Serve(std::string_view Data, std::size_t Chunk) {
  std::vector<std::string> Replies;
  THttpRequestReader R;
  std::string Pending;
  for (std::size_t From = 0; From < Data.size(); From += Chunk) {
    Pending.append(Data.substr(From, Chunk));
    for (;;) {
      const std::size_t Used = R.Feed(Pending);
      if (Used > Pending.size()) std::abort();
      Pending.erase(0, Used);
      CheckLimits(R);
      if (!R.Finished()) {
        if (!Pending.empty()) std::abort();  // it takes all it is given until done
        break;
      }
      if (R.State() == TState::Drop) return Replies;
      // A body whose end is in doubt is never read.
      if (R.State() == TState::Complete) {
        for (const std::string& L : R.Request().Headers)
          if (!PlainHeader(L) || Named(L, "transfer-encoding:")) std::abort();
        if (!PlainLengths(R.Request().Headers)) std::abort();
      }
      const THttpReply Reply = HttpAnswer(R, Handler, nullptr, "Mon, 14 Dec 2026 10:00:00 +0000");
      CheckReply(Reply);
      Replies.push_back(Reply.Head + Reply.Body);
      if (Reply.Close) return Replies;
      R.Reset();
      if (Pending.empty()) break;
    }
  }
  return Replies;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Bytes, size_t Size) {
  if (Size < 1) return 0;
  const std::size_t Chunk = std::size_t(Bytes[0]) + 1;
  std::string Data(reinterpret_cast<const char*>(Bytes + 1), Size - 1);
  Data += Pipelined;
  const std::vector<std::string> Whole = Serve(Data, Data.size() + 1);
  if (Serve(Data, Chunk) != Whole) std::abort();
  // An error reply is the last one: the pipelined requests after it stay
  // unanswered.
  for (std::size_t I = 0; I + 1 < Whole.size(); ++I)
    if (Whole[I][9] >= '4') std::abort();
  return 0;
}
