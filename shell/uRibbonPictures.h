#pragma once
#include <QImage>

#include "core/uTColor.h"

// The colour the ribbon pictures treat as transparent: the ribbon's own.
inline constexpr TColor RibbonPictureAlpha = 0xE4E4E4;

// The 32 x 32 pictures of the ribbon buttons, painted on a transparent
// ground: "connect", "disconnect", "reset", "receive", "send", "fullwindow",
// "fullscreen", "delete", "analog", "chart", "text", "switch", "optical",
// "extended", "bitmap", "channels", "background", "clear", "font", "file",
// "help", "serial", "udp", "server", "client", "url", "webvisu", "test".
// An unknown name gives an empty (transparent) picture.
QImage RibbonPicture(const char* Name);
