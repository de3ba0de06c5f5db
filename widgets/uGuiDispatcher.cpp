/*
 * Queues functions from other threads and runs them in batches on the GUI thread. Posting appends
 * to a locked deque and raises an eventfd; a socket notifier then wakes the receiver, which swaps
 * the whole queue out and runs it without holding the lock. The receiver is a child of the
 * application object, so its destructor ends dispatching and releases the callers that are still
 * waiting.
 */
#include "widgets/uGuiDispatcher.h"

#include <QCoreApplication>
#include <QObject>
#include <QSocketNotifier>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>

namespace {

// Shared by the waiting caller and the queued item. Finished ends the wait, Ran tells whether the
// function was run or dropped.
struct TWaiter {
  std::mutex Lock;
  std::condition_variable Done;
  bool Finished = false;
  bool Ran = false;

  void Finish(bool DidRun) {
    {
      std::lock_guard<std::mutex> Guard(Lock);
      Finished = true;
      Ran = DidRun;
    }
    Done.notify_all();
  }
};

struct TItem {
  std::function<void()> Fn;
  std::shared_ptr<TWaiter> Waiter;  // set for GuiCall
};

// Posters may run while the application goes away, so the queue itself is
// never destroyed; only the receiver on the GUI thread comes and goes.
struct TState {
  std::mutex Lock;
  std::deque<TItem> Queue;
  int Fd = -1;
  bool Installed = false;
  std::atomic<std::thread::id> GuiThread{};
};

TState& State() {
  static TState* S = new TState;
  return *S;
}

// Called without the state lock, so a function may post again. With Run false nothing is executed,
// but waiters are still woken.
void Finish(std::deque<TItem>& Items, bool Run) {
  for (TItem& Item : Items) {
    if (Run && Item.Fn) Item.Fn();
    if (Item.Waiter) Item.Waiter->Finish(Run);
  }
}

bool Enqueue(TItem Item) {
  TState& S = State();
  // The lock also covers the write, so the destructor cannot close the descriptor between the
  // check and the write.
  std::lock_guard<std::mutex> Guard(S.Lock);
  if (!S.Installed) return false;
  S.Queue.push_back(std::move(Item));
  const uint64_t One = 1;
  // A full counter means a wake-up is already due.
  [[maybe_unused]] const ssize_t Written = ::write(S.Fd, &One, sizeof One);
  return true;
}

class TDispatchReceiver : public QObject {
 public:
  TDispatchReceiver(QObject* Parent, int Fd) : QObject(Parent) {
    auto* Notifier = new QSocketNotifier(qintptr(Fd), QSocketNotifier::Read, this);
    connect(Notifier, &QSocketNotifier::activated, this, [this] { Drain(); });
  }

  ~TDispatchReceiver() override {
    TState& S = State();
    std::deque<TItem> Dropped;
    {
      std::lock_guard<std::mutex> Guard(S.Lock);
      S.Installed = false;
      Dropped.swap(S.Queue);
      if (S.Fd >= 0) ::close(S.Fd);
      S.Fd = -1;
      S.GuiThread.store(std::thread::id());
    }
    // Without this a thread blocked in GuiCall would wait forever; it now returns false.
    Finish(Dropped, false);
  }

 private:
  // One batch per wake-up: what is queued while it runs rings the eventfd
  // again, so a function that queues itself cannot starve the event loop.
  void Drain() {
    TState& S = State();
    std::deque<TItem> Batch;
    {
      std::lock_guard<std::mutex> Guard(S.Lock);
      uint64_t Count = 0;
      // One read resets the counter: three posts make it 3, and a single wake-up takes all three
      // items.
      [[maybe_unused]] const ssize_t Read = ::read(S.Fd, &Count, sizeof Count);
      Batch.swap(S.Queue);
    }
    Finish(Batch, true);
  }
};

}  // namespace

void InstallGuiDispatcher() {
  QCoreApplication* App = QCoreApplication::instance();
  // The notifier must live in the thread whose event loop serves it.
  if (!App || QThread::currentThread() != App->thread()) return;
  TState& S = State();
  {
    std::lock_guard<std::mutex> Guard(S.Lock);
    if (S.Installed) return;
    S.Fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (S.Fd < 0) return;
    S.Installed = true;
    S.GuiThread.store(std::this_thread::get_id());
  }
  new TDispatchReceiver(App, S.Fd);
}

bool OnGuiThread() {
  const std::thread::id Gui = State().GuiThread.load();
  if (Gui != std::thread::id()) return Gui == std::this_thread::get_id();
  QCoreApplication* App = QCoreApplication::instance();
  return App && QThread::currentThread() == App->thread();
}

bool GuiPost(std::function<void()> Fn) { return Enqueue(TItem{std::move(Fn), nullptr}); }

bool GuiRun(std::function<void()> Fn) {
  if (OnGuiThread()) {
    if (Fn) Fn();
    return true;
  }
  return GuiPost(std::move(Fn));
}

bool GuiCall(const std::function<void()>& Fn) {
  if (OnGuiThread()) {
    if (Fn) Fn();
    return true;
  }
  auto Waiter = std::make_shared<TWaiter>();
  if (!Enqueue(TItem{Fn, Waiter})) return false;
  std::unique_lock<std::mutex> Guard(Waiter->Lock);
  // The predicate covers a function that finished before the wait began, as well as spurious
  // wake-ups.
  Waiter->Done.wait(Guard, [&] { return Waiter->Finished; });
  return Waiter->Ran;
}
