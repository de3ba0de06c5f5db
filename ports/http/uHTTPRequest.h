#pragma once
#include <cstddef>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

// One HTTP/1.x request as the server reads it, and its reader: bytes go in
// as they arrive, in pieces of any size, so a socket, a test or the fuzzer
// can feed it. Nothing here blocks or touches a socket.

struct THttpRequest {
  std::string Method;
  std::string URI;
  std::string Protocol;              // may be empty (a request line of two words)
  std::vector<std::string> Headers;  // the header lines as they came, without CR LF
  std::string Body;
  long long ContentLength = -1;      // -1: none or not a number
  bool Close = false;                // the connection ends after the reply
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
    Complete,     // Request() holds a whole request
    Drop,         // end the connection without a reply
    TooLarge,     // the body exceeds MaxBody: reply 413, then end the connection
  };

  // Takes bytes; returns how many it used. It stops using bytes once the
  // request is complete (the rest belongs to the next request) or the
  // connection is to end.
  std::size_t Feed(std::string_view Data);
  TState State() const { return FState; }
  bool Finished() const { return FState == TState::Complete || FState == TState::Drop || FState == TState::TooLarge; }
  // Whether any byte of the current request has arrived.
  bool Started() const { return FStarted; }
  THttpRequest& Request() { return FRequest; }
  // Ready for the next request on the same connection.
  void Reset();
  // Bytes held for an unfinished line; never more than MaxLineLength + 2.
  std::size_t PendingLineBytes() const { return FLine.size(); }

 private:
  void TakeRequestLine(const std::string& Line);
  void TakeHeaderLine(const std::string& Line);

  TState FState = TState::RequestLine;
  bool FStarted = false;
  std::string FLine;  // the line being collected
  THttpRequest FRequest;
};

// "Fri, 11 Dec 2026 14:37:44 +0100": local time with its offset from UTC,
// English names whatever the locale.
std::string HttpDate(std::time_t When);

// The status line's reason phrase ("OK" for 200); empty for unknown codes.
std::string_view HttpReason(int Code);
