#pragma once
#include <cstddef>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr char HttpServerName[] = "Lumatra Web Visualisation HTTP Server";

// One HTTP/1.x request as the server reads it, and its reader: bytes go in
// as they arrive, in pieces of any size, so a socket, a test or the fuzzer
// can feed it. Nothing here blocks or touches a socket.

struct THttpRequest {
  std::string Method;
  std::string URI;
  std::string Protocol;              // may be empty (a request line of two words)
  std::vector<std::string> Headers;  // the header lines as they came, without CR LF
  std::string Body;
  long long ContentLength = -1;  // -1: none or not a number
  bool Close = false;            // the connection ends after the reply
};

class THttpRequestReader {
 public:
  // Limits against peers that send without end.
  static constexpr std::size_t MaxLineLength = 8192;  // request or header line, without CR LF
  static constexpr std::size_t MaxHeaderLines = 100;
  static constexpr std::size_t MaxBody = 65536;

  enum class TState {
    RequestLine,  // waiting for (more of) the request line
    HeaderLines,
    Body,
    Complete,  // Request() holds a whole request
    Drop,      // end the connection without a reply
    Reject,    // reply RejectCode() without reading more, then end the connection
  };

  // Takes bytes; returns how many it used. It stops using bytes once the
  // request is complete (the rest belongs to the next request) or the
  // connection is to end.
  std::size_t Feed(std::string_view Data);
  TState State() const { return FState; }
  bool Finished() const { return FState == TState::Complete || FState == TState::Drop || FState == TState::Reject; }
  // Whether any byte of the current request has arrived.
  bool Started() const { return FStarted; }
  // Whether the request line and the header lines are all here.
  bool HeadComplete() const { return FState != TState::RequestLine && FState != TState::HeaderLines; }
  // 400, 413, 414, 431, 501 or 505 in the state Reject.
  int RejectCode() const { return FRejectCode; }
  THttpRequest& Request() { return FRequest; }
  // Ready for the next request on the same connection.
  void Reset();
  // Bytes held for an unfinished line; never more than MaxLineLength + 2.
  std::size_t PendingLineBytes() const { return FLine.size(); }

 private:
  void TakeRequestLine(const std::string& Line);
  void TakeHeaderLine(const std::string& Line);
  void EndOfHead();
  void Reject(int Code);

  TState FState = TState::RequestLine;
  bool FStarted = false;
  int FRejectCode = 0;
  bool FBadLength = false;         // a Content-Length that is no length, or two that differ
  bool FTransferEncoding = false;  // a body in a coding this server does not read
  std::string FLine;               // the line being collected
  THttpRequest FRequest;
};

// The reply to one request: the status line and header block, the body and
// whether the connection ends after it.
struct THttpReply {
  int Code = 0;
  std::string Head;
  std::string Body;
  bool Close = false;
};

// Answers a request the reader has finished (Complete or Reject; nothing for
// Drop). Handler answers a complete request: it replaces the request's
// header lines by the reply's, fills Body and returns the code. CloseAnyway,
// asked once the handler has answered, ends the connection after a reply
// that would have kept it. The socket
// thread and the fuzzer share this, so what a peer can make the server
// answer is what the fuzzer checks.
using THttpAnswer = std::function<int(THttpRequest& Request, std::string& Body)>;
THttpReply HttpAnswer(THttpRequestReader& Reader, const THttpAnswer& Handler, const std::function<bool()>& CloseAnyway,
                      const std::string& Date);

// "Fri, 11 Dec 2026 14:37:44 +0100": local time with its offset from UTC,
// English names whatever the locale.
std::string HttpDate(std::time_t When);

// The status line's reason phrase ("OK" for 200); empty for unknown codes.
std::string_view HttpReason(int Code);
