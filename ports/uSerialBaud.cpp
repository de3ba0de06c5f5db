/*
 * Reads the terminal's settings, replaces only the speed fields and writes them back, so data
 * bits, parity and stop bits stay.
 */
#include "ports/uSerialBaud.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

#include <cerrno>

int SetCustomBaud(int Fd, int Baud) {
  if (Baud <= 0) return EINVAL;
  struct termios2 tio {};
  if (ioctl(Fd, TCGETS2, &tio) != 0) return errno;
  // Old code bits left in either direction would mix with BOTHER.
  tio.c_cflag &= ~(CBAUD | (CBAUD << IBSHIFT));
  tio.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
  tio.c_ospeed = static_cast<speed_t>(Baud);
  tio.c_ispeed = static_cast<speed_t>(Baud);
  if (ioctl(Fd, TCSETS2, &tio) != 0) return errno;
  return 0;
}
