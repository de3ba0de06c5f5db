/*
 * Fetches or posts one URL at a time and keeps the start of the response body. Get and Post both
 * go into Perform, which has PinAddress look up the host, sets the options on the reused easy
 * handle and lets Run drive it in slices on the multi handle. libcurl calls back into the static
 * methods, which get this object as their user pointer. FSocketLock joins the two socket callbacks
 * with Abort, which may run on another thread. FAborted stays set until ClearAbort.
 */
#include "ports/uHTTPClient.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <vector>

#include "ports/uBlockSocket.h"
#include "ports/uNameLookup.h"

namespace {

// Steady clock, so that a change of the system time neither shortens nor stretches a deadline.
long long NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// A part of a parsed URL ("" when it has none).
std::string UrlPart(CURLU* U, CURLUPart Part, unsigned Flags = 0) {
  // libcurl allocates the text, so it is copied and then given back with curl_free.
  char* Text = nullptr;
  if (curl_url_get(U, Part, &Text, Flags) != CURLUE_OK || !Text) return {};
  std::string Result(Text);
  curl_free(Text);
  return Result;
}

void GlobalInit() {
  static std::once_flag Once;
  std::call_once(Once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Frees a header list when the request is over.
struct THeaderList {
  curl_slist* List = nullptr;
  ~THeaderList() { curl_slist_free_all(List); }
  void Add(const char* Line) {
    // A failed append returns null and leaves the old list as it was. Keeping List then loses only
    // this line, not the whole list.
    if (curl_slist* Next = curl_slist_append(List, Line)) List = Next;
  }
};

}  // namespace

THTTPClient::THTTPClient() {
  GlobalInit();
  FCurl = curl_easy_init();
  FMulti = curl_multi_init();
}

THTTPClient::~THTTPClient() {
  // Run takes the easy handle out of the multi handle before it returns, so it can be freed first.
  if (FCurl) curl_easy_cleanup(FCurl);
  // Closes the kept connections through CloseSocket, while this still exists.
  if (FMulti) curl_multi_cleanup(FMulti);
}

void THTTPClient::SetCredentials(const std::string& UserName, const std::string& Password) {
  FUserName = UserName;
  FPassword = Password;
}

bool THTTPClient::Get(const std::string& URL, int TimeoutMs, const std::atomic<bool>* Stop) {
  return Perform(URL, false, {}, TimeoutMs, Stop);
}

bool THTTPClient::Post(const std::string& URL, std::string_view Body, int TimeoutMs) {
  return Perform(URL, true, Body, TimeoutMs, nullptr);
}

// Covers a time-out in the name lookup too, as PinAddress reports it with the same code.
bool THTTPClient::LastTimedOut() const { return FLastError == CURLE_OPERATION_TIMEDOUT; }

bool THTTPClient::LastAborted() const { return FLastError == CURLE_ABORTED_BY_CALLBACK; }

bool THTTPClient::Perform(const std::string& URL, bool IsPost, std::string_view Body, int TimeoutMs,
                          const std::atomic<bool>* Stop) {
  // Cleared before any early return, so that a failed request never shows the previous answer.
  FDocument.clear();
  FStatusCode = 0;
  if (!FCurl || !FMulti) {
    FLastError = CURLE_FAILED_INIT;
    return false;
  }
  if (FAborted.load()) {
    FLastError = CURLE_ABORTED_BY_CALLBACK;
    return false;
  }
  FStop = Stop;
  // Every request has a limit: 0 would mean none to libcurl. The lookup of
  // the host's name counts within it.
  const long long Deadline = NowMs() + std::max(1, TimeoutMs);
  curl_slist* Resolve = nullptr;
  // Lookup and transfer share one limit: a lookup that takes 1200 ms of 5000 ms leaves 3800 ms for
  // the transfer.
  CURLcode Result = PinAddress(URL, Deadline, Resolve);
  // At least a millisecond: libcurl then times out at once, and still takes
  // the pin's changes.
  const long Left = long(std::max<long long>(1, Deadline - NowMs()));
  if (Result != CURLE_OK) {
    curl_slist_free_all(Resolve);
    // The flag belongs to the caller and may be gone after the return, so no pointer to it is
    // kept.
    FStop = nullptr;
    FLastError = FAborted.load() ? CURLE_ABORTED_BY_CALLBACK : Result;
    return false;
  }
  CURL* C = FCurl;
  // The easy handle keeps its options between requests, so whatever can differ is set anew each
  // time.
  curl_easy_setopt(C, CURLOPT_URL, URL.c_str());
  // libcurl does not copy this list; it must live until Run is over.
  curl_easy_setopt(C, CURLOPT_RESOLVE, Resolve);
  curl_easy_setopt(C, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(C, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  // A 302 thus counts as an answer: Perform returns true and the status code is 302.
  curl_easy_setopt(C, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(C, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(C, CURLOPT_SSL_VERIFYHOST, 2L);
  // Keeps libcurl from using signals, which would affect the whole multi-threaded program.
  curl_easy_setopt(C, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(C, CURLOPT_TIMEOUT_MS, Left);
  curl_easy_setopt(C, CURLOPT_CONNECTTIMEOUT_MS, Left);
  curl_easy_setopt(C, CURLOPT_WRITEFUNCTION, &THTTPClient::WriteBody);
  curl_easy_setopt(C, CURLOPT_WRITEDATA, this);
  // Without this libcurl never calls Progress.
  curl_easy_setopt(C, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(C, CURLOPT_XFERINFOFUNCTION, &THTTPClient::Progress);
  curl_easy_setopt(C, CURLOPT_XFERINFODATA, this);
  curl_easy_setopt(C, CURLOPT_OPENSOCKETFUNCTION, &THTTPClient::OpenSocket);
  curl_easy_setopt(C, CURLOPT_OPENSOCKETDATA, this);
  curl_easy_setopt(C, CURLOPT_CLOSESOCKETFUNCTION, &THTTPClient::CloseSocket);
  curl_easy_setopt(C, CURLOPT_CLOSESOCKETDATA, this);
  curl_easy_setopt(C, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
  if (FUserName.empty()) {
    // Null takes out the credentials an earlier request may have left on the handle.
    curl_easy_setopt(C, CURLOPT_USERNAME, nullptr);
    curl_easy_setopt(C, CURLOPT_PASSWORD, nullptr);
  } else {
    curl_easy_setopt(C, CURLOPT_USERNAME, FUserName.c_str());
    curl_easy_setopt(C, CURLOPT_PASSWORD, FPassword.c_str());
  }
  THeaderList Headers;
  if (IsPost) {
    Headers.Add("Content-Type: text/plain");
    // Commands are small; waiting for "100 Continue" would only add delay.
    Headers.Add("Expect:");
    curl_easy_setopt(C, CURLOPT_POST, 1L);
    // The size must be set before the body: COPYPOSTFIELDS copies that many bytes, and would
    // otherwise stop at the first zero byte. The copy is needed because the temporary string ends
    // with the statement.
    curl_easy_setopt(C, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(Body.size()));
    curl_easy_setopt(C, CURLOPT_COPYPOSTFIELDS, std::string(Body).c_str());
  } else {
    // Turns the handle back to GET after an earlier POST.
    curl_easy_setopt(C, CURLOPT_HTTPGET, 1L);
  }
  curl_easy_setopt(C, CURLOPT_HTTPHEADER, Headers.List);

  Result = Run();
  // The handle outlives both lists, so it lets go of them before they are freed.
  curl_easy_setopt(C, CURLOPT_HTTPHEADER, nullptr);
  curl_easy_setopt(C, CURLOPT_RESOLVE, nullptr);
  curl_slist_free_all(Resolve);
  FStop = nullptr;
  FLastError = Result;
  long Status = 0;
  curl_easy_getinfo(C, CURLINFO_RESPONSE_CODE, &Status);
  // Stored even when the request failed: a time-out in the middle of a body leaves the status that
  // had arrived, and 0 means none came.
  FStatusCode = int(Status);
  if (Result != CURLE_OK) {
    // Abort shuts the sockets down, which libcurl may report as a network error; the caller is to
    // see an abort.
    if (FAborted.load()) FLastError = CURLE_ABORTED_BY_CALLBACK;
    return false;
  }
  return true;
}

CURLcode THTTPClient::Run() {
  if (curl_multi_add_handle(FMulti, FCurl) != CURLM_OK) return CURLE_FAILED_INIT;
  CURLcode Result = CURLE_OK;
  for (;;) {
    int Running = 0;
    if (curl_multi_perform(FMulti, &Running) != CURLM_OK) {
      Result = CURLE_FAILED_INIT;
      break;
    }
    int Queued = 0;
    const CURLMsg* Msg = curl_multi_info_read(FMulti, &Queued);
    if (Msg && Msg->msg == CURLMSG_DONE) {
      // Read before the handle is removed, as Msg is not valid after that.
      Result = Msg->data.result;
      break;
    }
    // Nothing runs and no result is queued: without this exit the loop would go on for good.
    if (Running == 0) {
      Result = CURLE_GOT_NOTHING;
      break;
    }
    // Looked at between the slices, also while libcurl waits for a server
    // that does not answer and calls no callback.
    if (StopAsked()) {
      Result = CURLE_ABORTED_BY_CALLBACK;
      break;
    }
    // Returns early on socket activity or on Abort's wakeup. A stop flag wakes nothing, so it is
    // seen at the end of the slice at the latest.
    curl_multi_poll(FMulti, nullptr, 0, TNameLookup::LookSliceMs, nullptr);
  }
  // Ends a request still under way and closes its connection.
  curl_multi_remove_handle(FMulti, FCurl);
  return Result;
}

CURLcode THTTPClient::PinAddress(const std::string& URL, long long Deadline, curl_slist*& Resolve) {
  CURLU* U = curl_url();
  if (!U) return CURLE_OUT_OF_MEMORY;
  std::string Scheme, Host, Port;
  // Parsed as libcurl will parse it for the request; what it cannot parse
  // it refuses there.
  if (curl_url_set(U, CURLUPART_URL, URL.c_str(), CURLU_GUESS_SCHEME) == CURLUE_OK) {
    Scheme = UrlPart(U, CURLUPART_SCHEME);
#ifdef CURLU_PUNYCODE
    Host = UrlPart(U, CURLUPART_HOST, CURLU_PUNYCODE);
#else
    Host = UrlPart(U, CURLUPART_HOST);
#endif
    // The pin's key needs a port, so a URL without one gets its scheme's: 80 for http, 443 for
    // https.
    Port = UrlPart(U, CURLUPART_PORT, CURLU_DEFAULT_PORT);
  }
  curl_url_cleanup(U);
  const std::string Key = Host + ":" + Port;
  std::vector<std::string> Addresses;
  // Stays so for a numeric host, which then pins nothing and has an earlier pin removed below.
  int Found = SockBadAddress;
  // A bracketed host is an IPv6 address.
  const bool Named = (Scheme == "http" || Scheme == "https") && !Host.empty() && Host.front() != '[' && !Port.empty() &&
                     !TNameLookup::IsNumeric(Host, AF_UNSPEC);
  if (Named) {
    Found = TNameLookup::FindKept(
        Host, AF_UNSPEC, Addresses, [Deadline] { return int(std::clamp<long long>(Deadline - NowMs(), 0, 1 << 30)); },
        [this] { return StopAsked(); });
    // Returns before FPinned is touched, so it still matches what libcurl holds.
    if (Found == SockTimeout) return CURLE_OPERATION_TIMEDOUT;
    if (Found == SockAborted) return CURLE_ABORTED_BY_CALLBACK;
  }
  const auto Add = [&Resolve](const std::string& Entry) {
    if (curl_slist* Next = curl_slist_append(Resolve, Entry.c_str())) Resolve = Next;
  };
  // An earlier pin stays in libcurl's cache for good unless taken out.
  if (!FPinned.empty() && (Found != SockNoError || FPinned != Key)) {
    // Going from host a to host b on port 80 sends "-a:80" first and then the entry for b. The
    // same key again needs no removal, as the new entry replaces the old.
    Add("-" + FPinned);
    FPinned.clear();
  }
  if (Found == SockNoError) {
    std::string Entry = Key + ":";
    for (std::size_t I = 0; I < Addresses.size(); ++I) {
      // Colons separate the fields of an entry, so an IPv6 address goes in brackets: one address
      // of each kind gives "host:80:v4,[v6]".
      const bool V6 = Addresses[I].find(':') != std::string::npos;
      Entry += (I ? "," : "") + (V6 ? "[" + Addresses[I] + "]" : Addresses[I]);
    }
    Add(Entry);
    FPinned = Key;
  }
  return CURLE_OK;
}

std::size_t THTTPClient::WriteBody(char* Data, std::size_t Size, std::size_t Count, void* User) {
  auto* Self = static_cast<THTTPClient*>(User);
  const std::size_t Bytes = Size * Count;
  if (Self->FAborted.load()) return 0;
  // With a limit of 65536 and 65000 bytes held, a block of 1000 adds 536. The inner min keeps the
  // unsigned subtraction from wrapping. The full count is still returned, since libcurl takes a
  // smaller one as a write error and ends the transfer.
  const std::size_t Room = Self->FBodyLimit - std::min(Self->FBodyLimit, Self->FDocument.size());
  Self->FDocument.append(Data, std::min(Room, Bytes));
  return Bytes;
}

int THTTPClient::Progress(void* User, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  // Any value but 0 makes libcurl end the transfer as aborted by callback.
  return static_cast<THTTPClient*>(User)->StopAsked() ? 1 : 0;
}

curl_socket_t THTTPClient::OpenSocket(void* User, curlsocktype, curl_sockaddr* Address) {
  auto* Self = static_cast<THTTPClient*>(User);
  std::lock_guard<std::mutex> Guard(Self->FSocketLock);
  // Checked under the lock Abort holds: either the socket is listed before Abort walks the set, or
  // the flag is seen here and none is opened.
  if (Self->FAborted.load()) return CURL_SOCKET_BAD;
  const int H = ::socket(Address->family, Address->socktype | SOCK_CLOEXEC, Address->protocol);
  if (H >= 0) Self->FSockets.insert(H);
  return H >= 0 ? H : CURL_SOCKET_BAD;
}

int THTTPClient::CloseSocket(void* User, curl_socket_t Handle) {
  auto* Self = static_cast<THTTPClient*>(User);
  std::lock_guard<std::mutex> Guard(Self->FSocketLock);
  // Erased and closed under one lock. Otherwise the system could give the number to another file
  // or socket, and Abort would shut that down.
  Self->FSockets.erase(Handle);
  return ::close(Handle);
}

void THTTPClient::Abort() {
  std::lock_guard<std::mutex> Guard(FSocketLock);
  // Set before the sockets are shut down, so that the woken request finds the flag.
  FAborted.store(true);
  // Wakes libcurl's wait at once; the handles stay open until libcurl closes them.
  for (const int H : FSockets) ::shutdown(H, SHUT_RDWR);
  if (FMulti) curl_multi_wakeup(FMulti);
}
