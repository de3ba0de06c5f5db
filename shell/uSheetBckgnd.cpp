#include "shell/uSheetBckgnd.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

#include "shell/uFileHandling.h"
#include "shell/uSheet.h"

namespace {

QSize ScreenSize() {
  const QScreen* Screen = QGuiApplication::primaryScreen();
  return Screen ? Screen->size() : QSize(0, 0);
}

// Nearest integer, halves to the even neighbour.
int32_t RoundEven(double X) { return int32_t(std::nearbyint(X)); }

}  // namespace

TSheetBckgnd::TSheetBckgnd() {
  const QSize S = ScreenSize();
  PicWidth = S.width();
  PicHeight = S.height();
}

void TSheetBckgnd::Clear() {
  PicMode = pmFixWidth;
  PicFile.clear();
  Picture = QImage();
  Bitmap = QImage();
  Color = DefaultColor;
  const QSize S = ScreenSize();
  PicWidth = S.width();
  PicHeight = S.height();
  if (SheetHooks.SetActiveColor) SheetHooks.SetActiveColor(DefaultColor);
}

void TSheetBckgnd::LoadPicture() {
  Picture = QImage();
  // A bare name lies in the project's folder, wherever the program runs.
  if (!PicFile.empty() && Picture.load(QString::fromStdString(TFileHandling::MakeAbsolute(PicFile)))) return;
  Picture = QImage();
  Bitmap = QImage();
}

void TSheetBckgnd::ResizePicture() {
  if (Picture.isNull()) return;
  const double Ratio = double(Picture.width()) / double(Picture.height());
  switch (PicMode) {
    case pmStretch:
      DrawWidth = PicWidth;
      DrawHeight = PicHeight;
      break;
    case pmFixWidth:
      DrawWidth = PicWidth;
      DrawHeight = RoundEven(PicWidth / Ratio);
      break;
    case pmFixHeight:
      DrawWidth = RoundEven(PicHeight * Ratio);
      DrawHeight = PicHeight;
      break;
    default:
      DrawWidth = Picture.width();
      DrawHeight = Picture.height();
      break;
  }
  // A size of zero or less draws nothing.
  if (DrawWidth <= 0 || DrawHeight <= 0)
    Bitmap = QImage();
  else
    Bitmap = Picture.scaled(DrawWidth, DrawHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void TSheetBckgnd::Repaint() {
  if (Sheet) Sheet->Client()->update();
}

void TSheetBckgnd::SetColor(TColor Value) {
  Color = Value;
  Repaint();
}

void TSheetBckgnd::SetColorAndTab(TColor Value) {
  SetColor(Value);
  if (SheetHooks.SetActiveColor && ActiveSheet) SheetHooks.SetActiveColor(ActiveSheet->Background->Color);
}

void TSheetBckgnd::SetPicMode(int32_t Value) {
  if (Value == PicMode) return;
  PicMode = Value;
  ResizePicture();
  Repaint();
}

void TSheetBckgnd::SetPicFile(const std::string& Value) {
  PicFile = Value;
  LoadPicture();
  ResizePicture();
  Repaint();
}

void TSheetBckgnd::SetPicWidth(int32_t Value) {
  if (Value > MaxPicExtent) return;
  PicWidth = Value;
  ResizePicture();
  Repaint();
}

void TSheetBckgnd::SetPicHeight(int32_t Value) {
  if (Value > MaxPicExtent) return;
  PicHeight = Value;
  ResizePicture();
  Repaint();
}
