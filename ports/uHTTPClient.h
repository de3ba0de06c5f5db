#pragma once
#include <atomic>
#include <cstddef>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

#include <curl/curl.h>

// A small blocking HTTP client over libcurl's easy interface, for the URL
// port: one GET or POST at a time, basic authentication when a user name is
// set, a time-out per request that libcurl itself enforces, and an abort that
// any thread may call. Only http:// and https:// URLs are fetched; https
// checks the server's certificate and host name. Redirects are not followed.
//
// Threads: Get and Post run on one thread at a time; Abort and ClearAbort
// may be called from any thread.
class THTTPClient {
 public:
  // How many bytes of a response body are kept (the rest is read and dropped).
  static constexpr std::size_t DefaultBodyLimit = 65536;

  THTTPClient();
  ~THTTPClient();
  THTTPClient(const THTTPClient&) = delete;
  THTTPClient& operator=(const THTTPClient&) = delete;

  // With an empty user name no credentials are sent.
  void SetCredentials(const std::string& UserName, const std::string& Password);
  void SetBodyLimit(std::size_t Limit) { FBodyLimit = Limit; }

  // True when any HTTP response arrived within TimeoutMs, whatever its
  // status; Document() then holds its body (up to the body limit).
  bool Get(const std::string& URL, int TimeoutMs);
  // Sends Body as the whole request body ("text/plain").
  bool Post(const std::string& URL, std::string_view Body, int TimeoutMs);

  const std::string& Document() const { return FDocument; }
  int StatusCode() const { return FStatusCode; }
  // libcurl's result of the last request (0 = a response arrived).
  int LastError() const { return FLastError; }
  bool LastTimedOut() const;
  bool LastAborted() const;

  // Ends the request in progress at once and makes every later request fail
  // until ClearAbort. Wakes a request blocked on the network by shutting
  // its sockets down.
  void Abort();
  void ClearAbort() { FAborted.store(false); }

 private:
  bool Perform(const std::string& URL, bool IsPost, std::string_view Body, int TimeoutMs);

  static std::size_t WriteBody(char* Data, std::size_t Size, std::size_t Count, void* User);
  static int Progress(void* User, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
  static curl_socket_t OpenSocket(void* User, curlsocktype Purpose, curl_sockaddr* Address);
  static int CloseSocket(void* User, curl_socket_t Handle);

  CURL* FCurl = nullptr;
  std::string FUserName;
  std::string FPassword;
  std::string FDocument;
  std::size_t FBodyLimit = DefaultBodyLimit;
  int FStatusCode = 0;
  int FLastError = 0;
  std::atomic<bool> FAborted{false};
  // The sockets libcurl holds open, so that Abort can wake a blocked call
  // without touching a handle number that is already closed.
  std::mutex FSocketLock;
  std::set<int> FSockets;
};
