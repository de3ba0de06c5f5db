// Apart from pty_pair.cpp: <asm/termbits.h> cannot share a file with <termios.h>.
#include <asm/termbits.h>
#include <sys/ioctl.h>

#include "common/pty_pair.h"
#include "ports/line_settings.h"

bool ReadLineSettings(int Fd, LineSettings& Out) {
  struct termios2 tio {};
  if (ioctl(Fd, TCGETS2, &tio) != 0) return false;
  Out.IFlag = tio.c_iflag;
  Out.OFlag = tio.c_oflag;
  Out.CFlag = tio.c_cflag;
  Out.LFlag = tio.c_lflag;
  Out.ISpeed = tio.c_ispeed;
  Out.OSpeed = tio.c_ospeed;
  return true;
}
