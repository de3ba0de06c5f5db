#pragma once
#include <atomic>
#include <cstddef>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

#include <curl/curl.h>

// A small blocking HTTP client over libcurl, for the URL port: one GET or
// POST at a time, basic authentication when a user name is set, a time-out
// per request, and an abort that any thread may call. Only http:// and
// https:// URLs are fetched; https checks the server's certificate and host
// name. Redirects are not followed.
//
// The host's name is looked up here (TNameLookup), within the request's
// time-out, and its addresses handed to libcurl: libcurl's own lookup could
// be neither cut short nor left, and it would be waited for to its end. An
// answer serves the requests of the next minute, as libcurl's cache did. The
// request runs in slices, so that an abort or the request's stop flag ends
// it within a slice, whatever the server does.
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
  // status; Document() then holds its body (up to the body limit). Stop (set
  // by any thread; may be null) ends the request as Abort does, for this
  // request only.
  bool Get(const std::string& URL, int TimeoutMs, const std::atomic<bool>* Stop = nullptr);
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
  bool Perform(const std::string& URL, bool IsPost, std::string_view Body, int TimeoutMs,
               const std::atomic<bool>* Stop);
  // Runs the prepared request to its end, or until StopAsked.
  CURLcode Run();
  // The host of URL looked up before Deadline (steady-clock milliseconds):
  // CURLE_OK with the entries for CURLOPT_RESOLVE (none for a numeric host,
  // or when the name has no address here: libcurl then tries itself, a proxy
  // may know it); otherwise the request's result.
  CURLcode PinAddress(const std::string& URL, long long Deadline, curl_slist*& Resolve);
  // The request is to end: Abort, or the request's stop flag.
  bool StopAsked() const { return FAborted.load() || (FStop && FStop->load()); }

  static std::size_t WriteBody(char* Data, std::size_t Size, std::size_t Count, void* User);
  static int Progress(void* User, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
  static curl_socket_t OpenSocket(void* User, curlsocktype Purpose, curl_sockaddr* Address);
  static int CloseSocket(void* User, curl_socket_t Handle);

  CURL* FCurl = nullptr;
  // Runs the requests, so that a request can be waited for in slices; it
  // keeps the connections for the next request.
  CURLM* FMulti = nullptr;
  // Of the request in progress (the requesting thread sets it; the
  // progress callback runs on that thread).
  const std::atomic<bool>* FStop = nullptr;
  // "host:port" whose addresses libcurl holds from the last pin; requesting thread.
  std::string FPinned;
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
