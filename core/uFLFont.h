#pragma once
#include <string>

#include "core/uTColor.h"

// A font as the files keep it: face, size, colour and style. Drawing code
// turns it into a QFont and a QColor; a fresh object holds the defaults that
// a file line without the part leaves in place.
struct TFLFont {
  std::string Name = "default";
  int Size = 0;
  TColor Color = clDefault;
  bool Bold = false;
  bool Italic = false;
  bool StrikeOut = false;
  bool Underline = false;

  bool operator==(const TFLFont&) const = default;
};
