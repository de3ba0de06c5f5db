#include "ports/http/uHTTPRequest.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

bool StartsWith(std::string_view Text, std::string_view Prefix) {
  return Text.substr(0, Prefix.size()) == Prefix;
}

bool StartsWithUpper(std::string_view Text, std::string_view UpperPrefix) {
  if (Text.size() < UpperPrefix.size()) return false;
  for (std::size_t I = 0; I < UpperPrefix.size(); ++I)
    if (std::toupper(static_cast<unsigned char>(Text[I])) != UpperPrefix[I]) return false;
  return true;
}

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

// A decimal integer with an optional sign and blanks around it; -1 when the
// text is none. Values too large for the type count as too large for a body.
long long ParseLength(std::string_view Text) {
  while (!Text.empty() && Text.front() == ' ') Text.remove_prefix(1);
  while (!Text.empty() && (Text.back() == ' ' || Text.back() == '\t')) Text.remove_suffix(1);
  bool Negative = false;
  if (!Text.empty() && (Text.front() == '+' || Text.front() == '-')) {
    Negative = Text.front() == '-';
    Text.remove_prefix(1);
  }
  if (Text.empty()) return -1;
  long long Value = 0;
  for (char C : Text) {
    if (C < '0' || C > '9') return -1;
    if (Value < (1LL << 50)) Value = Value * 10 + (C - '0');
  }
  return Negative ? -Value : Value;
}

}  // namespace

void THttpRequestReader::Reset() {
  FState = TState::RequestLine;
  FStarted = false;
  FLine.clear();
  FRequest = THttpRequest();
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
    if (!Whole) {
      if (FLine.size() >= MaxLineLength + 2) FState = TState::Drop;
      continue;
    }
    FLine.resize(FLine.size() - 2);
    if (FLine.size() > MaxLineLength) {
      FState = TState::Drop;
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
  if (!StartsWith(FRequest.Protocol, "HTTP/1.1")) FRequest.Close = true;
  FState = TState::HeaderLines;
}

void THttpRequestReader::TakeHeaderLine(const std::string& Line) {
  if (Line.empty()) {
    const long long Size = FRequest.ContentLength;
    if (Size > 0 && std::size_t(Size) > MaxBody)
      FState = TState::TooLarge;
    else if (Size > 0)
      FState = TState::Body;
    else
      FState = TState::Complete;
    return;
  }
  if (FRequest.Headers.size() >= MaxHeaderLines) {
    FState = TState::Drop;
    return;
  }
  FRequest.Headers.push_back(Line);
  if (StartsWithUpper(Line, "CONTENT-LENGTH:")) {
    const std::size_t Blank = Line.find(' ');
    FRequest.ContentLength = Blank == std::string::npos ? -1 : ParseLength(std::string_view(Line).substr(Blank + 1));
  } else if (StartsWithUpper(Line, "CONNECTION: CLOSE")) {
    FRequest.Close = true;
  }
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
  std::snprintf(Buf, sizeof Buf, "%s, %d %s %04d %02d:%02d:%02d %c%02ld%02ld", Days[Local.tm_wday % 7],
                Local.tm_mday, Months[Local.tm_mon % 12], Local.tm_year + 1900, Local.tm_hour, Local.tm_min,
                Local.tm_sec, Offset < 0 ? '-' : '+', Abs / 60, Abs % 60);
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
    case 413: return "Payload Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
  }
  return {};
}
