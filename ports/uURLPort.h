#pragma once
#include <atomic>
#include <string>
#include <string_view>
#include <thread>

#include "core/uBuffer.h"
#include "ports/uHTTPClient.h"
#include "ports/uLXPorts.h"

class TURLPort;

// The request thread of an open URL port: posts the queued commands one by
// one and frames the start of every response body. The transmit thread only
// queues. Each request has its own time-out, enforced by the HTTP client.
class TURLThread {
 public:
  static constexpr int QueueCapacity = 100;
  static constexpr int IdleSleepMs = 10;
  // Bytes of a response body that are scanned for commands.
  static constexpr std::size_t BodyScanLimit = 256;

  TURLThread(TURLPort* Owner, const std::string& URL, int TimeoutMs);
  // Stops and joins the thread if it still runs.
  ~TURLThread();
  TURLThread(const TURLThread&) = delete;
  TURLThread& operator=(const TURLThread&) = delete;

  TURLPort* const Port;
  THTTPClient HTTP;
  // Commands waiting to be posted; a full half drops them and raises the
  // send-loss notice.
  TStringBuffer Queue{QueueCapacity};

  void Start();
  // Asks the thread to end, aborts the request in progress and waits.
  void StopAndJoin();
  bool Terminated() const { return StopFlag.load(); }
  // Transmit thread: queues one command unless the thread is stopping.
  void Send(const std::string& Text);

 private:
  void Execute();

  const std::string FURL;
  const int FTimeoutMs;
  std::atomic<bool> StopFlag{false};
  std::thread Worker;
};

// Carries commands to an HTTP server: every command is the body of one POST
// to URL, and commands in the start of each response body are taken like a
// datagram's. Opening the port is a GET that must be answered within 1 s.
class TURLPort : public TLXPort {
 public:
  static constexpr int DefaultTimeoutMs = 60000;
  static constexpr int ConnectTestTimeoutMs = 1000;

  TURLPort();
  ~TURLPort() override;

  static TURLPort* NewPort() { return new TURLPort(); }
  static void RegisterSection();

  // Settings: GUI thread, copied by Connect. The password is stored in the
  // project file as it is; it is never logged or shown.
  std::string URL;
  std::string UserName;
  std::string Password;
  int Timeout = DefaultTimeoutMs;

  void Connect() override;
  void Disconnect() override;
  void StartReceive() override;
  void Send(const std::string& Text) override;
  std::string GetDescription() override;

  TURLThread* GetThread() const { return Thread.get(); }

  std::string GetURL() const { return URL; }
  void SetURL(const std::string& Value) { URL = Value; }
  std::string GetUserName() const { return UserName; }
  void SetUserName(const std::string& Value) { UserName = Value; }
  std::string GetPassword() const { return Password; }
  void SetPassword(const std::string& Value) { Password = Value; }
  int GetTimeout() const { return Timeout; }
  void SetTimeout(int Value) { Timeout = Value; }

 private:
  std::unique_ptr<TURLThread> Thread;
  // Held by Send while it uses Thread and by Disconnect while it frees it.
  std::mutex SendMutex;
};

// Leading and trailing bytes of code 32 and below removed.
std::string TrimURL(std::string_view Text);

inline constexpr std::string_view URLPortSectionName = "LXURLPORT";
