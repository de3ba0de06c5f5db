/*
 * Starts a headless Chromium and controls it through the DevTools protocol, as JSON messages over
 * a socket pair. Open starts the process, waits for a page and attaches a session to it; Evaluate
 * then runs script in that page. Every command passes through Call, which sends, blocks until the
 * matching answer arrives and runs FTick meanwhile, so work in the caller's own thread can go on.
 * A failure gives an empty result and leaves its reason in FError for Report.
 */
#include "browser/devtools.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <cerrno>
#include <chrono>

std::vector<std::string> ChromiumArgs(const std::string& ProfileDir) {
  return {"chromium",
          "--headless",
          "--no-sandbox",
          "--disable-gpu",
          "--disable-quic",
          "--no-first-run",
          "--disable-background-networking",
          "--disable-component-update",
          "--disable-sync",
          "--user-data-dir=" + ProfileDir};
}

TDevToolsBrowser::TDevToolsBrowser(std::function<void()> Tick) : FTick(std::move(Tick)) {}

TDevToolsBrowser::~TDevToolsBrowser() { Close(); }

bool TDevToolsBrowser::Open(const std::string& Url, const std::string& ProfileDir) {
  int Pair[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, Pair) != 0) {
    FError = "socketpair failed";
    return false;
  }
  // Above the numbers Chromium's end is given as.
  const int Theirs = ::fcntl(Pair[1], F_DUPFD_CLOEXEC, 10);
  ::close(Pair[1]);
  FSocket = Pair[0];
  std::vector<std::string> Args = ChromiumArgs(ProfileDir);
  Args.push_back("--remote-debugging-pipe");
  Args.push_back(Url);
  // With the pipe switch, Chromium reads commands from descriptor 3 and writes answers to 4. A
  // socket works both ways, so one end serves as both.
  const bool Started = Theirs >= 0 && FChromium.Start(Args, {{3, Theirs}, {4, Theirs}});
  // With this copy closed only the browser's side holds that end, so its exit shows up as end of
  // stream in Call.
  if (Theirs >= 0) ::close(Theirs);
  if (!Started) {
    FError = "Chromium did not start";
    return false;
  }
  // The page is there once the browser lists it.
  const auto Until = std::chrono::steady_clock::now() + std::chrono::milliseconds(CallTimeoutMs);
  QString Target;
  while (Target.isEmpty() && std::chrono::steady_clock::now() < Until) {
    const QJsonObject Targets = Call(QStringLiteral("Target.getTargets"));
    // An empty answer means that Call failed and has set FError, so asking again is pointless.
    if (Targets.isEmpty()) return false;
    for (const QJsonValue T : Targets[QStringLiteral("targetInfos")].toArray())
      if (T[QStringLiteral("type")].toString() == QStringLiteral("page"))
        Target = T[QStringLiteral("targetId")].toString();
  }
  if (Target.isEmpty()) {
    FError = "no page";
    return false;
  }
  // In flat mode the session is named by a sessionId at the top level of each message, which Call
  // adds for InPage.
  FSession =
      Call(QStringLiteral("Target.attachToTarget"),
           {{QStringLiteral("targetId"), Target}, {QStringLiteral("flatten"), true}})[QStringLiteral("sessionId")]
          .toString();
  return !FSession.isEmpty();
}

// A promise is awaited and the result comes as plain JSON: "1 + 1" gives 2. An exception gives
// Undefined, with its details in FError.
QJsonValue TDevToolsBrowser::Evaluate(const QString& Expression) {
  const QJsonObject Result = Call(QStringLiteral("Runtime.evaluate"),
                                  {{QStringLiteral("expression"), Expression},
                                   {QStringLiteral("returnByValue"), true},
                                   {QStringLiteral("awaitPromise"), true}},
                                  true);
  if (Result.contains(QStringLiteral("exceptionDetails"))) {
    FError = QJsonDocument(Result[QStringLiteral("exceptionDetails")].toObject()).toJson().toStdString();
    return QJsonValue::Undefined;
  }
  // Call has already removed the outer result, so this one is the protocol's description of the
  // value.
  return Result[QStringLiteral("result")][QStringLiteral("value")];
}

std::string TDevToolsBrowser::Report() {
  FChromium.Collect();
  return FError + "\nChromium:\n" + FChromium.Output;
}

QJsonObject TDevToolsBrowser::Call(const QString& Method, const QJsonObject& Params, bool InPage) {
  if (FSocket < 0) return {};
  const int Id = FNextId++;
  QJsonObject Message{
      {QStringLiteral("id"), Id}, {QStringLiteral("method"), Method}, {QStringLiteral("params"), Params}};
  if (InPage) Message[QStringLiteral("sessionId")] = FSession;
  QByteArray Out = QJsonDocument(Message).toJson(QJsonDocument::Compact);
  // The zero byte ends the message and is sent with it.
  Out.append('\0');
  // A stream socket may take only part of the data, so the loop goes on from what was sent.
  for (qsizetype Sent = 0; Sent < Out.size();) {
    const ssize_t N = ::send(FSocket, Out.constData() + Sent, std::size_t(Out.size() - Sent), MSG_NOSIGNAL);
    if (N < 0 && errno == EINTR) continue;
    if (N <= 0) {
      FError = "the browser is gone";
      return {};
    }
    Sent += N;
  }
  // Every message ends with a zero byte; events and other answers are passed over.
  const auto Until = std::chrono::steady_clock::now() + std::chrono::milliseconds(CallTimeoutMs);
  while (std::chrono::steady_clock::now() < Until) {
    for (std::size_t End = FInput.find('\0'); End != std::string::npos; End = FInput.find('\0')) {
      const QJsonObject Reply = QJsonDocument::fromJson(QByteArray(FInput.data(), qsizetype(End))).object();
      // Bytes after the zero stay in FInput: they may be the start of the next message, completed
      // by a later recv.
      FInput.erase(0, End + 1);
      if (Reply[QStringLiteral("id")].toInt() != Id) continue;
      if (Reply.contains(QStringLiteral("error"))) {
        FError = Method.toStdString() + ": " + QJsonDocument(Reply).toJson().toStdString();
        return {};
      }
      return Reply[QStringLiteral("result")].toObject();
    }
    pollfd P{FSocket, POLLIN, 0};
    // Waits at most 10 ms, so FTick runs at least about that often while the browser is silent.
    if (::poll(&P, 1, 10) > 0) {
      char Buf[65536];
      const ssize_t N = ::recv(FSocket, Buf, sizeof Buf, 0);
      if (N == 0 || (N < 0 && errno != EINTR)) {
        FError = "the browser is gone";
        return {};
      }
      if (N > 0) FInput.append(Buf, std::size_t(N));
    }
    FChromium.Collect();
    if (FTick) FTick();
  }
  FError = Method.toStdString() + ": no answer";
  return {};
}

void TDevToolsBrowser::Close() {
  // Makes a second call harmless, such as the destructor's after an explicit Close.
  if (FSocket < 0) return;
  // The answer is ignored, as the browser may be gone before it sends one.
  Call(QStringLiteral("Browser.close"));
  ::close(FSocket);
  FSocket = -1;
  FChromium.Wait(CallTimeoutMs, FTick);
}
