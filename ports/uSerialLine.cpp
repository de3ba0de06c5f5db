/*
 * Runs a serial terminal through a non-blocking descriptor, with poll doing the waiting. Open must
 * succeed before Config, and Config sets raw mode and speed for the receives and sends that
 * follow. Fd is shared by both directions, while the receive buffer serves RecvByte alone and is
 * emptied by Close. Each outcome is left in the one Error field, so with a receiver and a sender
 * at work LastError tells of whichever finished last.
 */
#include "ports/uSerialLine.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "ports/uSerialBaud.h"

namespace {

using Clock = std::chrono::steady_clock;

struct StandardSpeed {
  int Baud;
  speed_t Code;
};

constexpr StandardSpeed StandardSpeeds[] = {
    {50, B50},           {75, B75},           {110, B110},         {134, B134},         {150, B150},
    {200, B200},         {300, B300},         {600, B600},         {1200, B1200},       {1800, B1800},
    {2400, B2400},       {4800, B4800},       {9600, B9600},       {19200, B19200},     {38400, B38400},
    {57600, B57600},     {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000},
    {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000}, {3500000, B3500000}, {4000000, B4000000},
};

// Leaves Code untouched when the rate is not in the table; Config relies on this to keep its
// preset code.
bool FindStandardSpeed(int Baud, speed_t& Code) {
  for (const StandardSpeed& s : StandardSpeeds) {
    if (s.Baud == Baud) {
      Code = s.Code;
      return true;
    }
  }
  return false;
}

// Milliseconds left until Deadline, rounded up so that poll never wakes early.
int MsLeft(Clock::time_point Deadline) {
  const auto left = Deadline - Clock::now();
  if (left <= Clock::duration::zero()) return 0;
  return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
}

// One fixed end time for a whole call, so that retries after a signal or a partial write do not
// start the wait anew.
Clock::time_point DeadlineIn(int TimeoutMs) {
  return Clock::now() + std::chrono::milliseconds(TimeoutMs < 0 ? 0 : TimeoutMs);
}

}  // namespace

SerialLine::~SerialLine() { Close(); }

// "COM3" gives "/dev/ttyS2", and "COM007" gives "/dev/ttyS6" since leading zeros do not count.
// "COM", "COM0" and "COM1a" come back unchanged. The limit of nine digits keeps n within a 32-bit
// long.
std::string SerialLine::DevicePath(std::string_view Name) {
  constexpr std::string_view Prefix = "COM";
  if (Name.size() > Prefix.size() && Name.substr(0, Prefix.size()) == Prefix && Name.size() - Prefix.size() <= 9) {
    long n = 0;
    for (char c : Name.substr(Prefix.size())) {
      if (c < '0' || c > '9') return std::string(Name);
      n = n * 10 + (c - '0');
    }
    if (n >= 1) return "/dev/ttyS" + std::to_string(n - 1);
  }
  return std::string(Name);
}

bool SerialLine::Open(std::string_view Name) {
  Close();
  const std::string path = DevicePath(Name);
  if (path.empty()) {
    SetError(ENOENT);
    return false;
  }
  // Non-blocking: neither the open (no carrier yet) nor any later read or
  // write may block; every wait goes through poll with a time-out.
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    SetError(errno);
    return false;
  }
  // A project may name any path: never keep (and later write into) a file
  // that is not a terminal.
  termios tio{};
  if (tcgetattr(fd, &tio) != 0) {
    // Saved first, because close may overwrite errno.
    const int err = errno;
    ::close(fd);
    SetError(err == EINVAL ? ENOTTY : err);
    return false;
  }
  // Keep other programs off the line while we own it (root may still open it).
  (void)ioctl(fd, TIOCEXCL);
  RecvPos = RecvLen = 0;
  // Published only once the descriptor is known to be a terminal, so IsOpen stays false after a
  // failed Open.
  Fd.store(fd, std::memory_order_release);
  SetError(ErrNone);
  return true;
}

bool SerialLine::Config(int Baud, int DataBits, char Parity, int StopBits) {
  const int fd = Fd.load(std::memory_order_acquire);
  if (fd < 0) {
    SetError(EBADF);
    return false;
  }
  if (Baud <= 0 || DataBits < 5 || DataBits > 8 || StopBits < 0 || StopBits > 2) {
    SetError(EINVAL);
    return false;
  }
  termios tio{};
  if (tcgetattr(fd, &tio) != 0) {
    SetError(errno);
    return false;
  }
  // Raw: bytes pass unchanged both ways, no signals, no echo, no flow control.
  tio.c_iflag &=
      ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY | INPCK | IUCLC | IMAXBEL);
  tio.c_oflag &= ~OPOST;
  tio.c_lflag &= ~(ECHO | ECHONL | ECHOE | ECHOK | ICANON | ISIG | IEXTEN);
  tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
  tio.c_cflag |= CREAD | CLOCAL;
  static constexpr tcflag_t Sizes[] = {CS5, CS6, CS7, CS8};
  // The range check above keeps the index within 0 to 3; 8 data bits pick entry 3, CS8.
  tio.c_cflag |= Sizes[DataBits - 5];
  switch (Parity) {
    case 'E':
    case 'e': tio.c_cflag |= PARENB; break;
    case 'O':
    case 'o': tio.c_cflag |= PARENB | PARODD; break;
    case 'M':
    // CMSPAR makes the parity bit constant: with PARODD it is always 1 (mark), without it always 0
    // (space).
    case 'm': tio.c_cflag |= PARENB | CMSPAR | PARODD; break;
    case 'S':
    case 's': tio.c_cflag |= PARENB | CMSPAR; break;
    default: break;
  }
  if (StopBits != 0) tio.c_cflag |= CSTOPB;
  // With VMIN 0 a read that finds nothing could return 0, which RecvByte takes for the end of the
  // file; with 1 it fails with EAGAIN and is retried.
  tio.c_cc[VMIN] = 1;
  tio.c_cc[VTIME] = 0;

  // A rate without a standard code, such as 250000, is first set as B38400 so that tcsetattr gets
  // a valid speed. SetCustomBaud then replaces it, and must come after tcsetattr, which would
  // overwrite the custom rate.
  speed_t code = B38400;
  const bool standard = FindStandardSpeed(Baud, code);
  // No separate input speed: after an odd rate (set through termios2) the
  // input field would otherwise keep that rate.
  tio.c_cflag &= ~CIBAUD;
  cfsetispeed(&tio, code);
  cfsetospeed(&tio, code);
  if (tcsetattr(fd, TCSANOW, &tio) != 0) {
    SetError(errno);
    return false;
  }
  if (!standard) {
    const int err = SetCustomBaud(fd, Baud);
    if (err != 0) {
      SetError(err);
      return false;
    }
  }
  SetError(ErrNone);
  return true;
}

std::optional<uint8_t> SerialLine::RecvByte(int TimeoutMs) {
  // Bytes left from an earlier read are handed out first, without a system call or a wait, even
  // when the line has since hung up.
  if (RecvPos < RecvLen) {
    SetError(ErrNone);
    return RecvBuf[RecvPos++];
  }
  const int fd = Fd.load(std::memory_order_acquire);
  if (fd < 0) {
    SetError(ErrIO);
    return std::nullopt;
  }
  const Clock::time_point deadline = DeadlineIn(TimeoutMs);
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    // With a time-out of 0 this still looks once, so a byte that is already there is returned.
    const int r = ::poll(&p, 1, MsLeft(deadline));
    if (r < 0) {
      if (errno == EINTR) continue;
      SetError(ErrIO);
      return std::nullopt;
    }
    if (r == 0) {
      SetError(ErrTimeout);
      return std::nullopt;
    }
    // Tested before the hang-up flags, because poll can report both at once and the last bytes
    // before a hang-up would otherwise be lost.
    if (p.revents & POLLIN) {
      const ssize_t n = ::read(fd, RecvBuf, sizeof(RecvBuf));
      if (n > 0) {
        RecvLen = static_cast<size_t>(n);
        // Byte 0 is returned right here. After a read of 5 bytes, the next four calls are served
        // from the buffer.
        RecvPos = 1;
        SetError(ErrNone);
        return RecvBuf[0];
      }
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
        // Without this check, wake-ups that bring no byte could carry the loop past the deadline.
        if (MsLeft(deadline) == 0) {
          SetError(ErrTimeout);
          return std::nullopt;
        }
        continue;
      }
      // End of file (far side gone) or a read error.
      SetError(ErrIO);
      return std::nullopt;
    }
    if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) {
      SetError(ErrIO);
      return std::nullopt;
    }
  }
}

bool SerialLine::SendByte(uint8_t Byte, int TimeoutMs) {
  const char c = static_cast<char>(Byte);
  return SendString(std::string_view(&c, 1), TimeoutMs);
}

// Writes first and waits only when the driver has no room, so the time-out matters only on a full
// buffer. An empty text succeeds on an open line without a write. After a failure, part of the
// text may already be with the driver, and the caller is not told how much.
bool SerialLine::SendString(std::string_view Text, int TimeoutMs) {
  const int fd = Fd.load(std::memory_order_acquire);
  if (fd < 0) {
    SetError(ErrIO);
    return false;
  }
  const Clock::time_point deadline = DeadlineIn(TimeoutMs);
  size_t done = 0;
  while (done < Text.size()) {
    const ssize_t n = ::write(fd, Text.data() + done, Text.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      // The driver's buffer is full: wait for room, but not for ever.
      pollfd p{fd, POLLOUT, 0};
      const int r = ::poll(&p, 1, MsLeft(deadline));
      if (r < 0 && errno == EINTR) continue;
      if (r == 0) {
        SetError(ErrTimeout);
        return false;
      }
      // Room was reported, so the write is tried again; a hang-up or a failed poll falls through
      // to the input/output error.
      if (r > 0 && !(p.revents & (POLLHUP | POLLERR | POLLNVAL))) continue;
    }
    SetError(ErrIO);
    return false;
  }
  SetError(ErrNone);
  return true;
}

void SerialLine::DiscardOutput() {
  const int fd = Fd.load(std::memory_order_acquire);
  // TCOFLUSH drops output only; received bytes stay, both in the driver and in RecvBuf.
  if (fd >= 0) (void)tcflush(fd, TCOFLUSH);
}

void SerialLine::Close() {
  // Swapping in -1 lets just one call get the descriptor, so a repeated Close, such as the
  // destructor's after an explicit one, does not close a number that has been reused.
  const int fd = Fd.exchange(-1, std::memory_order_acq_rel);
  RecvPos = RecvLen = 0;
  if (fd < 0) return;
  // The exclusive flag outlives our descriptor while others hold the tty.
  (void)ioctl(fd, TIOCNXCL);
  ::close(fd);
}

std::string SerialLine::ErrorDesc(int Code) {
  if (Code == ErrNone) return "OK";
  // Must be caught before strerror, as 9997 is this class's own code and not a system error
  // number.
  if (Code == ErrTimeout) return "Timed out";
  return std::strerror(Code);
}
