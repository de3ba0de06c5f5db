#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "ports/uLXPorts.h"
#include "ports/uSerialDevices.h"
#include "ports/uSerialLine.h"

class TComPort;

// The receive thread of an open serial port; its Send runs on the transmit
// thread. The line is taken in turn: a read holds it for one byte (at most
// ReadTimeoutMs), a write for a whole command. A waiting writer goes first:
// the reader does not take the line again while a writer waits, so a stream
// of incoming bytes cannot starve the sender.
class TComThread {
 public:
  static constexpr int ReadTimeoutMs = 10;
  // Pause after a read error other than a time-out, so a dead line does not
  // spin a core until the 100-ms pass notices it.
  static constexpr int ErrorPauseMs = 5;

  TComThread(TComPort* Owner, std::unique_ptr<SerialLine> Line);
  // Stops and joins the thread if it still runs.
  ~TComThread();
  TComThread(const TComThread&) = delete;
  TComThread& operator=(const TComThread&) = delete;

  TComPort* const Port;
  const std::unique_ptr<SerialLine> Serial;
  // Error code of the last read (reader only writes it).
  std::atomic<int32_t> LastError{0};
  // A read failed with something other than a time-out (hang-up, end of
  // file, I/O error): the line is gone until it is opened again.
  std::atomic<bool> Failed{false};
  // A send could not be handed to the driver in time: the device has stopped
  // taking bytes. Every later send is dropped at once (as send loss) until
  // the port is connected again, so that no sender waits for it twice.
  std::atomic<bool> SendFailed{false};

  void Start();
  // Asks the thread to end and waits for it; the line stays open.
  void StopAndJoin();
  bool Terminated() const { return StopFlag.load(); }
  // Writes Text when the line is free (the caller's thread). Gives up when
  // the thread is asked to stop while it waits.
  void Send(const std::string& Text);

 private:
  enum TLineUser { luNone = 0, luReader = 1, luWriter = 2 };

  void Execute();
  // The next byte, or none after a read error or when asked to stop.
  std::optional<uint8_t> ReadChar();
  // Waits until the line is free and takes it; false when asked to stop.
  bool TakeLine(TLineUser User);
  void GiveLine();

  std::atomic<bool> StopFlag{false};
  std::mutex LineMutex;
  std::condition_variable LineFree;
  TLineUser LineUser = luNone;  // under LineMutex
  int WritersWaiting = 0;       // under LineMutex
  std::thread Worker;
};

// A serial line carrying channel commands.
class TComPort : public TLXPort {
 public:
  static constexpr const char* DefaultPortName = "COM5";
  static constexpr int DefaultBaudrate = 115200;
  // Settling time after opening, as devices that reset on open need it.
  static constexpr int OpenSettleMs = 100;

  TComPort();
  ~TComPort() override;

  static TComPort* NewPort() { return new TComPort(); }
  static void RegisterSection();
  // The rows of the list of available interfaces: the machine's serial
  // devices (at most 100), or "-" when there are none.
  static std::vector<std::string> ListDevices(const std::string& SysRoot = SysClassTtyRoot,
                                              const std::string& Dev = SerialDevRoot);

  // Settings: GUI thread only, read by Connect.
  std::string PortName = DefaultPortName;
  char Parity = 'N';
  int Baudrate = DefaultBaudrate;
  int Databits = 8;
  int Stopbits = 0;

  void Connect() override;
  void Disconnect() override;
  void StartReceive() override;
  bool HasFailed() override;
  void Send(const std::string& Text) override;
  std::string GetDescription() override;

  // The open line's thread, or null (tests and the settings frame look).
  TComThread* GetThread() const { return Thread.get(); }

  std::string GetPortName() const { return PortName; }
  void SetPortName(const std::string& Value) { PortName = Value; }
  int GetBaudrate() const { return Baudrate; }
  void SetBaudrate(int Value) { Baudrate = Value; }
  int GetDatabits() const { return Databits; }
  void SetDatabits(int Value) { Databits = Value; }
  std::string GetParityText() const { return std::string(1, Parity); }
  // The first character; an empty text keeps the letter.
  void SetParityText(const std::string& Value) {
    if (!Value.empty()) Parity = Value[0];
  }
  int GetStopbits() const { return Stopbits; }
  void SetStopbits(int Value) { Stopbits = Value; }

 private:
  std::unique_ptr<TComThread> Thread;
  // Held by Send while it uses Thread, and by Disconnect while it takes the
  // thread and the line down, so the transmit thread never writes to a line
  // being freed.
  std::mutex SendMutex;
};

inline constexpr std::string_view ComPortSectionName = "LXCOMPORT";
