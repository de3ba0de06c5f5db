#pragma once

// Sets any positive baud rate on a terminal through termios2 with BOTHER,
// for rates that have no standard speed code. Lives in its own file because
// <asm/termbits.h> cannot be included next to <termios.h>.
// Returns 0 or the errno of the failing ioctl.
int SetCustomBaud(int Fd, int Baud);
