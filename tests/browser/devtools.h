#pragma once
// Headless Chromium driven over its DevTools pipe: a browser that keeps a
// page open while the test changes the program under it, and answers what
// the page shows.
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "common/child_process.h"

// How the tests start Chromium: headless, nothing from the network but the
// pages asked for, a fresh profile in ProfileDir.
std::vector<std::string> ChromiumArgs(const std::string& ProfileDir);

class TDevToolsBrowser {
 public:
  static constexpr int CallTimeoutMs = 60000;

  // Tick runs (the event loop, say) whenever the browser is waited for.
  explicit TDevToolsBrowser(std::function<void()> Tick);
  // Closes the browser.
  ~TDevToolsBrowser();
  TDevToolsBrowser(const TDevToolsBrowser&) = delete;
  TDevToolsBrowser& operator=(const TDevToolsBrowser&) = delete;

  // Starts Chromium on Url and attaches to its page.
  bool Open(const std::string& Url, const std::string& ProfileDir);
  // The value of a JavaScript expression in the page (a promise is waited
  // for); undefined when it failed, see Report.
  QJsonValue Evaluate(const QString& Expression);
  // The last failure and what Chromium wrote.
  std::string Report();

 private:
  // A DevTools command; its "result", or an empty object on failure.
  QJsonObject Call(const QString& Method, const QJsonObject& Params = {}, bool InPage = false);
  void Close();

  std::function<void()> FTick;
  TChildProcess FChromium;
  int FSocket = -1;  // our end; Chromium reads and writes the other as its descriptors 3 and 4
  std::string FInput;
  int FNextId = 1;
  QString FSession;
  std::string FError;
};
