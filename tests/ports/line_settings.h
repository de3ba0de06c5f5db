#pragma once

// The line settings as the kernel holds them (termios2: actual speeds).
struct LineSettings {
  unsigned IFlag = 0, OFlag = 0, CFlag = 0, LFlag = 0;
  unsigned ISpeed = 0, OSpeed = 0;
};
bool ReadLineSettings(int Fd, LineSettings& Out);
