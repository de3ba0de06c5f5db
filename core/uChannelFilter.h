#pragma once
#include <atomic>
#include <cstdint>

// The channel filter of a port. The port base class inherits it; the channel
// store reads it when a port hands in a received command, and the send side
// asks it which ports carry a channel. Channels below 50 always pass; above,
// an active filter lets only FilterMin..FilterMax through (both included).
// The fields are written on the GUI thread and read on port threads, hence
// atomics.
struct TChannelFilter {
  static constexpr uint32_t FirstFilteredChannel = 50;

  std::atomic<bool> FilterActive{false};
  std::atomic<int32_t> FilterMin{50};
  std::atomic<int32_t> FilterMax{999};

  // Whether a port with this filter carries the channel.
  bool Carries(uint32_t Channel) const {
    if (Channel < FirstFilteredChannel) return true;
    if (!FilterActive.load(std::memory_order_relaxed)) return true;
    const int64_t C = Channel;
    return C >= FilterMin.load(std::memory_order_relaxed) && C <= FilterMax.load(std::memory_order_relaxed);
  }
};
