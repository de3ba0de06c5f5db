#pragma once
#include <QImage>
#include <cstdint>
#include <string>

#include "core/uTColor.h"

class TSheet;

// A sheet's background: a colour and an optional picture, scaled once when
// its settings change and painted 1:1 at the sheet's top left corner.
// GUI thread only.
class TSheetBckgnd {
 public:
  static constexpr TColor DefaultColor = 0xE9DCD1;
  enum : int32_t { pmStretch = 0, pmFixWidth = 1, pmFixHeight = 2, pmOrig = 3 };
  static constexpr int32_t MaxPicExtent = 9000;

  TSheetBckgnd();

  QImage Picture;  // as loaded from PicFile
  QImage Bitmap;   // Picture scaled to DrawWidth x DrawHeight; what is painted
  TSheet* Sheet = nullptr;
  int32_t DrawWidth = 0;
  int32_t DrawHeight = 0;
  TColor Color = DefaultColor;  // file key "bckColor"
  std::string PicFile;          // file key "picFile"
  int32_t PicWidth = 0;         // file key "picWidth"
  int32_t PicHeight = 0;        // file key "picHeight"
  int32_t PicMode = pmFixWidth; // file key "picMode"

  // New project: the defaults again, the selected tab in the default colour.
  void Clear();
  // Loads PicFile (a bare name from the project's folder); a picture that
  // cannot be loaded leaves none.
  void LoadPicture();
  void ResizePicture();

  TColor GetColor() const { return Color; }
  void SetColor(TColor Value);
  // SetColor, then the selected tab takes the active sheet's colour.
  void SetColorAndTab(TColor Value);
  int32_t GetPicMode() const { return PicMode; }
  void SetPicMode(int32_t Value);
  std::string GetPicFile() const { return PicFile; }
  void SetPicFile(const std::string& Value);
  int32_t GetPicWidth() const { return PicWidth; }
  int32_t GetPicHeight() const { return PicHeight; }
  void SetPicWidth(int32_t Value);
  void SetPicHeight(int32_t Value);

 private:
  void Repaint();
};
