#pragma once
#include <functional>
#include <string>
#include <vector>

// A host name's addresses, looked up so that whoever waits for them can give
// up at its time-out or its stop, whatever the name server does. The system's
// lookup (getaddrinfo) can be neither interrupted nor bounded, and a name
// server that never answers holds it for many seconds; so it runs on a thread
// of a small pool, and the caller waits for its answer in slices, looking at
// its stop and its time between them.
//
// Threads: Find may be called on any thread. A lookup that nobody waits for
// any more runs to its end on its pool thread; whoever asks for the same name
// meanwhile waits for that one instead of starting another. The pool and its
// threads live as long as the process: a thread may still be inside the
// system's lookup when the program ends, and cannot be joined then without
// holding the end; it touches nothing but the pool, which is never freed.
//
// Find asks every time. FindKept answers a name from the pool's last answer
// with addresses for KeepMs, as libcurl's own cache did for the URL port, so
// that a slow or silent name server holds only the first request.
class TNameLookup {
 public:
  // How often a wait looks at its stop and its time.
  static constexpr int LookSliceMs = 50;
  // How long FindKept answers from a kept answer.
  static constexpr int KeepMs = 60000;
  // At most this many names are looked up at once; a further one waits for
  // a thread (within its caller's time).
  static constexpr int MaxThreads = 8;

  // The addresses of Host as numeric texts, each once, in the system's order.
  // Family: AF_INET, or AF_UNSPEC for IPv4 and IPv6 addresses.
  // Returns SockNoError with at least one address; SockBadAddress for an
  // empty Host or a name without one; SockTimeout once LeftMs() (the
  // caller's milliseconds left, on its own clock; negative: no limit) comes
  // to 0; SockAborted once Stopped() holds. Both are looked at before the
  // first wait and then every LookSliceMs. A numeric address is answered at
  // once, on the calling thread.
  static int Find(const std::string& Host, int Family, std::vector<std::string>& Addresses,
                  const std::function<int()>& LeftMs, const std::function<bool()>& Stopped);
  // As Find, but a name whose lookup answered with addresses less than
  // KeepMs ago (any caller's, on the pool's clock) is answered at once from
  // that answer. A lookup without an address is not kept.
  static int FindKept(const std::string& Host, int Family, std::vector<std::string>& Addresses,
                      const std::function<int()>& LeftMs, const std::function<bool()>& Stopped);
  // Host is an address written as numbers (of Family), not a name.
  static bool IsNumeric(const std::string& Host, int Family);

  // The lookup the pool's threads run: 0 with the addresses, or not 0 when
  // the name has none. Tests put one of their own here (a name server that
  // never answers); an empty one is the system's again. Only lookups that
  // start afterwards use it, and the answers kept so far are forgotten.
  using TLookup = std::function<int(const std::string& Host, int Family, std::vector<std::string>& Addresses)>;
  static void SetLookup(TLookup Lookup);

  // The clock the kept answers age on, in milliseconds; it must not go
  // back, and it runs under the pool's lock (so it calls nothing here).
  // Tests put one of their own here; an empty one is the steady clock again.
  using TClock = std::function<long long()>;
  static void SetClock(TClock Clock);
};
