#include "ports/uHTTPClient.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>

namespace {

void GlobalInit() {
  static std::once_flag Once;
  std::call_once(Once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Frees a header list when the request is over.
struct THeaderList {
  curl_slist* List = nullptr;
  ~THeaderList() { curl_slist_free_all(List); }
  void Add(const char* Line) {
    if (curl_slist* Next = curl_slist_append(List, Line)) List = Next;
  }
};

}  // namespace

THTTPClient::THTTPClient() {
  GlobalInit();
  FCurl = curl_easy_init();
}

THTTPClient::~THTTPClient() {
  if (FCurl) curl_easy_cleanup(FCurl);
}

void THTTPClient::SetCredentials(const std::string& UserName, const std::string& Password) {
  FUserName = UserName;
  FPassword = Password;
}

bool THTTPClient::Get(const std::string& URL, int TimeoutMs) { return Perform(URL, false, {}, TimeoutMs); }

bool THTTPClient::Post(const std::string& URL, std::string_view Body, int TimeoutMs) {
  return Perform(URL, true, Body, TimeoutMs);
}

bool THTTPClient::LastTimedOut() const { return FLastError == CURLE_OPERATION_TIMEDOUT; }

bool THTTPClient::LastAborted() const { return FLastError == CURLE_ABORTED_BY_CALLBACK; }

bool THTTPClient::Perform(const std::string& URL, bool IsPost, std::string_view Body, int TimeoutMs) {
  FDocument.clear();
  FStatusCode = 0;
  if (!FCurl) {
    FLastError = CURLE_FAILED_INIT;
    return false;
  }
  if (FAborted.load()) {
    FLastError = CURLE_ABORTED_BY_CALLBACK;
    return false;
  }
  CURL* C = FCurl;
  // Every request has a limit: 0 would mean none to libcurl.
  const long Limit = std::max(1, TimeoutMs);
  curl_easy_setopt(C, CURLOPT_URL, URL.c_str());
  curl_easy_setopt(C, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(C, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(C, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(C, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(C, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(C, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(C, CURLOPT_TIMEOUT_MS, Limit);
  curl_easy_setopt(C, CURLOPT_CONNECTTIMEOUT_MS, Limit);
  curl_easy_setopt(C, CURLOPT_WRITEFUNCTION, &THTTPClient::WriteBody);
  curl_easy_setopt(C, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(C, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(C, CURLOPT_XFERINFOFUNCTION, &THTTPClient::Progress);
  curl_easy_setopt(C, CURLOPT_XFERINFODATA, this);
  curl_easy_setopt(C, CURLOPT_OPENSOCKETFUNCTION, &THTTPClient::OpenSocket);
  curl_easy_setopt(C, CURLOPT_OPENSOCKETDATA, this);
  curl_easy_setopt(C, CURLOPT_CLOSESOCKETFUNCTION, &THTTPClient::CloseSocket);
  curl_easy_setopt(C, CURLOPT_CLOSESOCKETDATA, this);
  curl_easy_setopt(C, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
  if (FUserName.empty()) {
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
    curl_easy_setopt(C, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(Body.size()));
    curl_easy_setopt(C, CURLOPT_COPYPOSTFIELDS, std::string(Body).c_str());
  } else {
    curl_easy_setopt(C, CURLOPT_HTTPGET, 1L);
  }
  curl_easy_setopt(C, CURLOPT_HTTPHEADER, Headers.List);

  const CURLcode Result = curl_easy_perform(C);
  curl_easy_setopt(C, CURLOPT_HTTPHEADER, nullptr);
  FLastError = Result;
  long Status = 0;
  curl_easy_getinfo(C, CURLINFO_RESPONSE_CODE, &Status);
  FStatusCode = int(Status);
  if (Result != CURLE_OK) {
    if (FAborted.load()) FLastError = CURLE_ABORTED_BY_CALLBACK;
    return false;
  }
  return true;
}

std::size_t THTTPClient::WriteBody(char* Data, std::size_t Size, std::size_t Count, void* User) {
  auto* Self = static_cast<THTTPClient*>(User);
  const std::size_t Bytes = Size * Count;
  if (Self->FAborted.load()) return 0;
  const std::size_t Room = Self->FBodyLimit - std::min(Self->FBodyLimit, Self->FDocument.size());
  Self->FDocument.append(Data, std::min(Room, Bytes));
  return Bytes;
}

int THTTPClient::Progress(void* User, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<THTTPClient*>(User)->FAborted.load() ? 1 : 0;
}

curl_socket_t THTTPClient::OpenSocket(void* User, curlsocktype, curl_sockaddr* Address) {
  auto* Self = static_cast<THTTPClient*>(User);
  std::lock_guard<std::mutex> Guard(Self->FSocketLock);
  if (Self->FAborted.load()) return CURL_SOCKET_BAD;
  const int H = ::socket(Address->family, Address->socktype | SOCK_CLOEXEC, Address->protocol);
  if (H >= 0) Self->FSockets.insert(H);
  return H >= 0 ? H : CURL_SOCKET_BAD;
}

int THTTPClient::CloseSocket(void* User, curl_socket_t Handle) {
  auto* Self = static_cast<THTTPClient*>(User);
  std::lock_guard<std::mutex> Guard(Self->FSocketLock);
  Self->FSockets.erase(Handle);
  return ::close(Handle);
}

void THTTPClient::Abort() {
  std::lock_guard<std::mutex> Guard(FSocketLock);
  FAborted.store(true);
  // Wakes libcurl's wait at once; the handles stay open until libcurl closes them.
  for (const int H : FSockets) ::shutdown(H, SHUT_RDWR);
}
