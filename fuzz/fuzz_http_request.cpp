// Feeds arbitrary bytes to the HTTP request reader, once in one piece and
// once cut into chunks, as a connection would receive them, and checks that
// both give the same requests and that nothing held passes the limits.
//
// Input: byte 0 sets the chunk length (1..256), the rest is the stream of
// one connection (requests one after the other).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "ports/http/uHTTPRequest.h"

namespace {

using TState = THttpRequestReader::TState;

struct TSeen {
  TState State;
  THttpRequest Request;
  bool operator==(const TSeen& O) const {
    const THttpRequest &A = Request, &B = O.Request;
    return State == O.State && A.Method == B.Method && A.URI == B.URI && A.Protocol == B.Protocol &&
           A.Headers == B.Headers && A.Body == B.Body && A.ContentLength == B.ContentLength && A.Close == B.Close;
  }
};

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
}

// The requests of Data, fed in pieces of Chunk bytes; the stream ends at the
// first request that ends the connection.
std::vector<TSeen> Read(std::string_view Data, std::size_t Chunk) {
  std::vector<TSeen> Seen;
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
      Seen.push_back({R.State(), R.Request()});
      if (R.State() != TState::Complete || R.Request().Close) return Seen;
      R.Reset();
      if (Pending.empty()) break;
    }
  }
  return Seen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Bytes, size_t Size) {
  if (Size < 1) return 0;
  const std::size_t Chunk = std::size_t(Bytes[0]) + 1;
  const std::string_view Data(reinterpret_cast<const char*>(Bytes + 1), Size - 1);
  if (Read(Data, Chunk) != Read(Data, Data.size() + 1)) std::abort();
  return 0;
}
