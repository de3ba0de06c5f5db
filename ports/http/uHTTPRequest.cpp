#include "ports/http/uHTTPRequest.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

bool StartsWith(std::string_view Text, std::string_view Prefix) { return Text.substr(0, Prefix.size()) == Prefix; }

// The next word after blanks; Rest keeps what follows it.
std::string NextWord(std::string_view& Rest) {
  std::size_t From = 0;
  while (From < Rest.size() && Rest[From] == ' ') ++From;
  std::size_t To = From;
  while (To < Rest.size() && Rest[To] != ' ') ++To;
  std::string Word(Rest.substr(From, To - From));
  Rest.remove_prefix(To);
  return Word;
}

// A Content-Length value: digits alone (blanks around them already cut);
// -1 when the text is none. Values too large for the type count as too
// large for a body.
long long ParseLength(std::string_view Text) {
  if (Text.empty()) return -1;
  long long Value = 0;
  for (char C : Text) {
    if (C < '0' || C > '9') return -1;
    if (Value < (1LL << 50)) Value = Value * 10 + (C - '0');
  }
  return Value;
}

// A character a header's name may hold (a "token").
bool IsNameChar(char C) {
  return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9') ||
         std::string_view("!#$%&'*+-.^_`|~").find(C) != std::string_view::npos;
}

std::string_view TrimBlanks(std::string_view Text) {
  const auto IsBlank = [](char C) { return C == ' ' || C == '\t'; };
  while (!Text.empty() && IsBlank(Text.front())) Text.remove_prefix(1);
  while (!Text.empty() && IsBlank(Text.back())) Text.remove_suffix(1);
  return Text;
}

bool SameName(std::string_view A, std::string_view B) {
  return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(), [](char X, char Y) {
           return std::tolower(static_cast<unsigned char>(X)) == std::tolower(static_cast<unsigned char>(Y));
         });
}

// A bare CR or LF inside a line, or a NUL: a peer or a proxy in front of us
// may end the line there, and so read another request than we do.
bool HoldsLineBreak(std::string_view Line) {
  return Line.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

}  // namespace

void THttpRequestReader::Reset() {
  FState = TState::RequestLine;
  FStarted = false;
  FRejectCode = 0;
  FBadLength = false;
  FTransferEncoding = false;
  FLine.clear();
  FRequest = THttpRequest();
}

void THttpRequestReader::Reject(int Code) {
  FState = TState::Reject;
  FRejectCode = Code;
  FRequest.Close = true;
}

std::size_t THttpRequestReader::Feed(std::string_view Data) {
  std::size_t Used = 0;
  while (Used < Data.size() && !Finished()) {
    FStarted = true;
    if (FState == TState::Body) {
      const std::size_t Want = std::size_t(FRequest.ContentLength) - FRequest.Body.size();
      const std::size_t Take = std::min(Want, Data.size() - Used);
      FRequest.Body.append(Data.substr(Used, Take));
      Used += Take;
      if (FRequest.Body.size() == std::size_t(FRequest.ContentLength)) FState = TState::Complete;
      continue;
    }
    // Up to the end of the line, or all there is.
    const std::size_t LF = Data.find('\n', Used);
    const std::size_t End = LF == std::string_view::npos ? Data.size() : LF + 1;
    // A line never holds more than the limit and its CR LF.
    const std::size_t Room = MaxLineLength + 2 - FLine.size();
    const std::size_t Take = std::min(End - Used, Room);
    FLine.append(Data.substr(Used, Take));
    Used += Take;
    const bool Whole = FLine.size() >= 2 && FLine.back() == '\n' && FLine[FLine.size() - 2] == '\r';
    if (!Whole && FLine.size() < MaxLineLength + 2) continue;
    if (Whole) FLine.resize(FLine.size() - 2);
    if (!Whole || FLine.size() > MaxLineLength) {
      // Said before the close, so that the peer learns why.
      Reject(FState == TState::RequestLine ? 414 : 431);
      continue;
    }
    const std::string Line = std::move(FLine);
    FLine.clear();
    if (FState == TState::RequestLine)
      TakeRequestLine(Line);
    else
      TakeHeaderLine(Line);
  }
  return Used;
}

void THttpRequestReader::TakeRequestLine(const std::string& Line) {
  if (HoldsLineBreak(Line)) {
    Reject(400);
    return;
  }
  const std::size_t Blank = Line.find(' ');
  if (Line.empty() || Blank == 0 || Blank == std::string::npos || Blank + 1 >= Line.size()) {
    FState = TState::Drop;
    return;
  }
  FRequest.Method = Line.substr(0, Blank);
  std::string_view Rest = std::string_view(Line).substr(Blank + 1);
  FRequest.URI = NextWord(Rest);
  FRequest.Protocol = NextWord(Rest);
  if (FRequest.URI.empty()) {
    FState = TState::Drop;
    return;
  }
  if (FRequest.Protocol.empty()) {
    // No header block follows; such a peer cannot tell where a reply ends.
    FRequest.Close = true;
    FState = TState::Complete;
    return;
  }
  if (!StartsWith(FRequest.Protocol, "HTTP/")) {
    FState = TState::Drop;
    return;
  }
  const std::string& P = FRequest.Protocol;
  const auto Digit = [](char C) { return C >= '0' && C <= '9'; };
  if (P.size() != 8 || !Digit(P[5]) || P[6] != '.' || !Digit(P[7])) {
    Reject(400);
    return;
  }
  if (P[5] != '1') {
    Reject(505);
    return;
  }
  if (P != "HTTP/1.1") FRequest.Close = true;
  FState = TState::HeaderLines;
}

void THttpRequestReader::TakeHeaderLine(const std::string& Line) {
  if (Line.empty()) {
    EndOfHead();
    return;
  }
  if (FRequest.Headers.size() >= MaxHeaderLines) {
    Reject(431);
    return;
  }
  // Where a body ends hangs on these lines: one whose name is not plainly
  // a name (a blank before the colon, a continued line) would be read
  // otherwise by a proxy in front of us, and the rest taken for a request.
  const std::size_t Colon = Line.find(':');
  if (Colon == 0 || Colon == std::string::npos || HoldsLineBreak(Line) ||
      !std::all_of(Line.begin(), Line.begin() + std::ptrdiff_t(Colon), IsNameChar)) {
    Reject(400);
    return;
  }
  FRequest.Headers.push_back(Line);
  const std::string_view Name = std::string_view(Line).substr(0, Colon);
  std::string_view Value = TrimBlanks(std::string_view(Line).substr(Colon + 1));
  if (SameName(Name, "Content-Length")) {
    const long long Size = ParseLength(Value);
    if (Size < 0 || (FRequest.ContentLength >= 0 && Size != FRequest.ContentLength)) FBadLength = true;
    FRequest.ContentLength = Size;
  } else if (SameName(Name, "Transfer-Encoding")) {
    FTransferEncoding = true;
  } else if (SameName(Name, "Connection")) {
    // A list of options; "close" among them ends the connection.
    while (!Value.empty()) {
      const std::size_t Comma = std::min(Value.find(','), Value.size());
      if (SameName(TrimBlanks(Value.substr(0, Comma)), "close")) FRequest.Close = true;
      Value.remove_prefix(std::min(Comma + 1, Value.size()));
    }
  }
}

void THttpRequestReader::EndOfHead() {
  // Where a body ends must be beyond doubt, or what follows it could be
  // taken for a request of its own.
  if (FTransferEncoding) {
    Reject(501);
    return;
  }
  if (FBadLength) {
    Reject(400);
    return;
  }
  const long long Size = FRequest.ContentLength;
  if (Size > 0 && std::size_t(Size) > MaxBody)
    Reject(413);
  else if (Size > 0)
    FState = TState::Body;
  else
    FState = TState::Complete;
}

THttpReply HttpAnswer(THttpRequestReader& Reader, const THttpAnswer& Handler, const std::function<bool()>& CloseAnyway,
                      const std::string& Date) {
  THttpReply Reply;
  THttpRequest& Request = Reader.Request();
  if (Reader.State() == THttpRequestReader::TState::Complete) {
    Reply.Code = Handler ? Handler(Request, Reply.Body) : 404;
  } else {
    Reply.Code = Reader.RejectCode();
    Request.Headers.clear();
  }
  if (Reply.Code < 100 || Reply.Code > 999) Reply.Code = 500;
  // After an error nothing more on this connection is trusted.
  Reply.Close = Request.Close || Reply.Code >= 400 || (CloseAnyway && CloseAnyway());
  // Our own version, never the peer's text: HTTP/1.0 peers get theirs.
  Reply.Head = Request.Protocol == "HTTP/1.0" ? "HTTP/1.0 " : "HTTP/1.1 ";
  Reply.Head += std::to_string(Reply.Code);
  const std::string_view Reason = HttpReason(Reply.Code);
  if (!Reason.empty()) Reply.Head.append(" ").append(Reason);
  Reply.Head += "\r\n";
  std::vector<std::string>& Lines = Request.Headers;
  Lines.push_back("Content-length: " + std::to_string(Reply.Body.size()));
  if (Reply.Close) Lines.push_back("Connection: close");
  Lines.push_back("Date: " + Date);
  Lines.push_back(std::string("Server: ") + HttpServerName);
  Lines.emplace_back();
  for (const std::string& Line : Lines) Reply.Head.append(Line).append("\r\n");
  return Reply;
}

std::string HttpDate(std::time_t When) {
  static constexpr const char* Days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* Months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::tm Local{};
  localtime_r(&When, &Local);
  const long Offset = Local.tm_gmtoff / 60;
  const long Abs = Offset < 0 ? -Offset : Offset;
  char Buf[64];
  std::snprintf(Buf, sizeof Buf, "%s, %d %s %04d %02d:%02d:%02d %c%02ld%02ld", Days[Local.tm_wday % 7], Local.tm_mday,
                Months[Local.tm_mon % 12], Local.tm_year + 1900, Local.tm_hour, Local.tm_min, Local.tm_sec,
                Offset < 0 ? '-' : '+', Abs / 60, Abs % 60);
  return Buf;
}

std::string_view HttpReason(int Code) {
  switch (Code) {
    case 200: return "OK";
    case 204: return "No Content";
    case 304: return "Not Modified";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 408: return "Request Timeout";
    case 413: return "Payload Too Large";
    case 414: return "URI Too Long";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    case 505: return "HTTP Version Not Supported";
  }
  return {};
}
