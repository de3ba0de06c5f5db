#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "core/uBuffer.h"
#include "core/uChannelFilter.h"
#include "core/uLists.h"

class QTimer;
class TLXElement;
class TPortSet;
class TTransmitThread;
struct TTerminalRunHooks;

// Owns a GUI timer without making every includer see QTimer.
struct TTimerDeleter {
  void operator()(QTimer* Timer) const;
};
using TTimerPtr = std::unique_ptr<QTimer, TTimerDeleter>;

// What the channel store calls in the parts around it. Each hook may be left
// unset: an unset Calculate/CalculateText does nothing, an unset ConsAdd and
// HasPortFor answer false. Bound once at start-up, before any thread runs.
struct TTerminalHooks {
  // Evaluates the element's compiled formula and hands the result to the
  // element. Called with ValueLock held, on the delivering thread.
  void (*Calculate)(TLXElement* Element) = nullptr;
  // Hands the channel's text to a text-receiving element. ValueLock held.
  void (*CalculateText)(TLXElement* Element) = nullptr;
  // Console page: takes a received channel-0 text such as "F12,3" or
  // "Shello" (type letter and value, without "#0" and ";"). Returns whether
  // it took the text. Runs on the receiving thread; must not block.
  bool (*ConsAdd)(std::string_view Text) = nullptr;
  // Whether some connected port carries the channel. Called with
  // TransmitLock held.
  bool (*HasPortFor)(uint32_t Channel) = nullptr;
};

// One channel.
class TKanal {
 public:
  // Value and Text are read and written only under TTerminal::ValueLock.
  double Value = 0.0;
  std::string Text;
  // Edited on the GUI thread only.
  std::string Comment;
  bool Subscribed = false;
  // Instruments reading the channel, in registration order.
  TPtrList Receivers;
  // Instruments writing the channel that do not read it.
  TPtrList Senders;

  // Appends Element unless it is already a receiver.
  void AddReceiver(TLXElement* Element);
  // Appends Element unless it is a receiver; duplicates are kept.
  void AddSender(TLXElement* Element);
};

// The channel store and protocol engine.
class TTerminal {
 public:
  static constexpr uint32_t ChannelCount = 1000;
  static constexpr int TransmitCapacity = 15;
  static constexpr int TransmitLimit = 100;

  TTerminal();
  ~TTerminal();
  TTerminal(const TTerminal&) = delete;
  TTerminal& operator=(const TTerminal&) = delete;

  std::array<TKanal, ChannelCount> Kanal;
  // True between a successful connect and the next disconnect.
  std::atomic<bool> Connected{false};
  // (command text, channel) pairs waiting for the transmit thread.
  TStringIntExtendBuffer TransmitBuffer;
  // Guards every channel value and text and every formula evaluation.
  // Re-entrant: an instrument notified under it may send.
  std::recursive_mutex ValueLock;
  // Serialises the writers of TransmitBuffer. Order: ValueLock, then
  // TransmitLock, then the buffer's own lock.
  std::mutex TransmitLock;
  // Channel of the last NotifyValue/NotifyText.
  std::atomic<uint32_t> LastChannel{0};
  // Flipped by the 400-ms pass; GUI thread only.
  bool HeartbeatPhase = false;

  TTerminalHooks Hooks;

  // ---- connection run (uTerminalRun.cpp), GUI thread
  static constexpr int UpdateIntervalMs = 400;
  static constexpr int PollIntervalMs = 100;
  // The pages and the main window around the run (uTerminalRun.h).
  std::unique_ptr<TTerminalRunHooks> RunHooks;
  // The ports, once the port list has installed itself; none means no port.
  TPortSet* Ports = nullptr;
  // Redraw, heartbeat and notices every 400 ms while connected.
  TTimerPtr UpdateTimer;
  // Terminal/console drain and failed-port check every 100 ms while connected.
  TTimerPtr PollTimer;
  // The current connection's transmit thread, or none.
  std::unique_ptr<TTransmitThread> TransmitThread;
  // A Connect is under way (it lets events run while the ports open).
  bool ConnectRunning = false;

  void Connect();
  void Disconnect();
  void UpdateTimerTick();
  void PollTimerTick();
  void StartRun();
  void StopRun();
  void ShowStatus(int State);
  void Heartbeat();

  void SetConnected(bool Value) { Connected.store(Value); }

  // Parses and applies one received command ("#5F12,3;"). Port is the
  // receiving port's filter, or null for commands not received on a port.
  // Returns false for malformed, filtered or unparsable commands; for
  // channel 0 whether the console took the text; otherwise true, or with
  // Notify whether the channel has a receiver.
  bool ProcessCommand(std::string_view Command, const TChannelFilter* Port, bool Notify);
  // Evaluates one element under ValueLock.
  void CalculateElement(TLXElement* Element);

  // Queues a finished command while connected; OK := whether a connected
  // port carries the channel. Not connected: nothing queued, OK unchanged.
  void Send(uint32_t Channel, const std::string& Message, bool& OK);
  // The three writers: while connected they queue the command and then store
  // the value locally and notify the channel's receivers, whatever the
  // ports say. Result: whether a connected port carries the channel; false
  // when not connected (then nothing happens).
  bool SendFloat(uint32_t Channel, double Value);
  // Text must read as a number; it is sent exactly as given.
  bool SendFloatStr(uint32_t Channel, std::string_view Text);
  bool SendString(uint32_t Channel, std::string_view Text);

  // Both are called with ValueLock held. Return whether the channel had a
  // receiver (Done).
  bool NotifyValue(uint32_t Channel);
  bool NotifyText(uint32_t Channel);

  void ClearChannels();
  void ResetValues();
  void ClearComments();
  void AddReceiver(uint32_t Channel, TLXElement* Element);
  void ClearReceivers();
  void AddSender(uint32_t Channel, TLXElement* Element);
  void ClearSenders();

 private:
  void StoreValue(uint32_t Channel, double Value);
  void StoreText(uint32_t Channel, std::string_view Text);
};

// The one channel store. Set on the GUI thread at start-up, before any port,
// timer or server thread runs, and cleared after the last connection has
// ended; every thread reads it.
extern TTerminal* Terminal;
