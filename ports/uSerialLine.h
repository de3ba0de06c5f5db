#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A serial line over termios: open a device by name, configure it raw with no
// flow control, receive single bytes with a time-out and send texts.
//
// Error codes (LastError):
//   0     no error
//   9997  time-out: nothing arrived within the receive time-out, or a send
//         could not hand its text to the driver within the send time-out
//   5     input/output error (EIO): every failure of a receive or send other
//         than a time-out. That is a hang-up (POLLHUP, POLLERR, POLLNVAL),
//         end of file (read returns 0, e.g. a pty whose far side closed or an
//         unplugged USB adapter) and every errno of read, write or poll except
//         EINTR and EAGAIN (which are retried within the time-out). Receiving
//         or sending on a line that is not open also gives 5, so a reader
//         that loops on errors is always caught by a check for 5.
//   other the errno of open, tcgetattr, tcsetattr or the baud-rate ioctl when
//         Open or Config fails: ENOENT (2) missing device, EACCES (13) not
//         permitted, EBUSY (16) in exclusive use, ENOTTY (25) not a terminal,
//         EINVAL (22) a setting out of range, EBADF (9) Config on a closed line.
//
// Threads: one thread may be inside RecvByte while another is inside
// SendByte/SendString (the descriptor is only read there, LastError is
// atomic, the receive buffer belongs to the receiver). Open, Config and Close
// must not overlap any other call: close the line only after the reading
// thread has been joined and no sender can still be inside a send. Receives
// and sends are bounded by their time-outs, so joining never hangs.
class SerialLine {
 public:
  static constexpr int ErrNone = 0;
  static constexpr int ErrIO = 5;
  static constexpr int ErrTimeout = 9997;
  // A send gives up when its text cannot be handed to the driver in this time
  // (a far side that never reads would otherwise block the sender for ever).
  static constexpr int DefaultSendTimeout = 2000;

  SerialLine() = default;
  ~SerialLine();
  SerialLine(const SerialLine&) = delete;
  SerialLine& operator=(const SerialLine&) = delete;

  // The path that Open uses for Name: unchanged, except "COM" + n (n >= 1,
  // decimal digits only) which stands for "/dev/ttyS" + (n - 1).
  static std::string DevicePath(std::string_view Name);

  // Opens the device (closing an open one first): read and write, not as the
  // controlling terminal, non-blocking, close-on-exec, exclusive (TIOCEXCL).
  // Only terminals are kept open; anything else fails with ENOTTY before a
  // byte is written. Returns LastError() == 0.
  bool Open(std::string_view Name);

  // Raw mode with no flow control (neither RTS/CTS nor XON/XOFF), receiver
  // on, modem lines ignored. Baud: any positive rate (rates without a
  // standard code go through termios2/BOTHER). DataBits 5 to 8. Parity
  // 'N' none, 'E' even, 'O' odd, 'M' mark, 'S' space, lower case too; any
  // other letter means none. StopBits: 0 one stop bit, 1 or 2 two stop bits
  // (the hardware gives one and a half with 5 data bits). A driver that does
  // not support a setting (a pty keeps 8 data bits and no parity) does not
  // make Config fail. Returns LastError() == 0.
  bool Config(int Baud, int DataBits, char Parity, int StopBits);

  // Waits up to TimeoutMs (negative counts as 0) for one byte.
  std::optional<uint8_t> RecvByte(int TimeoutMs);

  bool SendByte(uint8_t Byte, int TimeoutMs = DefaultSendTimeout);
  // Writes every byte of Text in order. Returns LastError() == 0.
  bool SendString(std::string_view Text, int TimeoutMs = DefaultSendTimeout);

  // Drops what was written but not yet sent.
  void DiscardOutput();
  void Close();
  bool IsOpen() const { return Fd.load(std::memory_order_acquire) >= 0; }
  int LastError() const { return Error.load(std::memory_order_acquire); }
  // "OK", "Timed out" or the system's text for the error number.
  static std::string ErrorDesc(int Code);
  std::string LastErrorDesc() const { return ErrorDesc(LastError()); }

 private:
  void SetError(int Code) { Error.store(Code, std::memory_order_release); }

  std::atomic<int> Fd{-1};
  std::atomic<int> Error{0};
  // Bytes already read from the driver and not yet handed out (receiver only).
  uint8_t RecvBuf[256] = {};
  size_t RecvPos = 0;
  size_t RecvLen = 0;
};
