#include "shell/uSheetBckgnd.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <cmath>

#include "editing/uEditMode.h"
#include "shell/uFileHandling.h"
#include "shell/uSheet.h"
#include "shell/uSheetTabs.h"
#include "widgets/uDrawHelpers.h"
#include "widgets/uImageBox.h"

namespace {

QSize ScreenSize() {
  const QScreen* Screen = QGuiApplication::primaryScreen();
  return Screen ? Screen->size() : QSize(0, 0);
}

// Nearest integer, halves to the even neighbour; kept inside 32 bits.
int32_t RoundEven(double X) {
  const double R = std::nearbyint(X);
  if (!(R > -2147483648.0)) return INT32_MIN;
  if (R > 2147483647.0) return INT32_MAX;
  return int32_t(R);
}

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
  FBitmapWanted = false;
  Color = DefaultColor;
  const QSize S = ScreenSize();
  PicWidth = S.width();
  PicHeight = S.height();
  if (SheetTabs) SheetTabs->SetActiveColor(DefaultColor);
}

void TSheetBckgnd::LoadPicture() {
  Picture = QImage();
  // A bare name lies in the project's folder, wherever the program runs.
  if (!PicFile.empty()) Picture = TImageBox::ReadAnyFile(QString::fromStdString(TFileHandling::MakeAbsolute(PicFile)));
  if (Picture.isNull()) {
    Bitmap = QImage();
    FBitmapWanted = false;
  }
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
  Bitmap = QImage();
  // A size of zero or less draws nothing, nor does a picture too large to
  // make (a narrow picture at a fixed width can ask for millions of rows).
  FBitmapWanted = DrawWidth > 0 && DrawHeight > 0 && int64_t(DrawWidth) * DrawHeight <= MaxDrawPixels;
  FBitmapDue = FBitmapWanted;
}

const QImage& TSheetBckgnd::DrawnBitmap(QSize Need) const {
  if (!FBitmapWanted || Picture.isNull()) return Bitmap;
  const QSize Drawn(DrawWidth, DrawHeight);
  if (!FBitmapDue && Bitmap.width() >= std::min(Need.width(), DrawWidth) &&
      Bitmap.height() >= std::min(Need.height(), DrawHeight))
    return Bitmap;
  // A part made before grows: the sheet and its overlay ask for the same.
  const QSize Part = Drawn.boundedTo(FBitmapDue ? Need : Need.expandedTo(Bitmap.size()));
  FBitmapDue = false;
  if (Part == Drawn) {
    Bitmap = Picture.scaled(Drawn, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  } else {
    // Only the part the area shows, the rest would be cut at its edges; made
    // with the same filter as the whole, so it shows as the whole would.
    Bitmap = SmoothScaledPart(Picture, Drawn, QRect(QPoint(0, 0), Part));
  }
  return Bitmap;
}

void TSheetBckgnd::Repaint() {
  if (!Sheet) return;
  Sheet->Client()->update();
  // The edit overlay paints the background too; it is opaque, so Qt leaves
  // it out when only the sheet below it is asked to repaint.
  if (Sheet->EditPanel) Sheet->EditPanel->update();
}

void TSheetBckgnd::SetColor(TColor Value) {
  Color = Value;
  Repaint();
}

void TSheetBckgnd::SetColorAndTab(TColor Value) {
  SetColor(Value);
  if (SheetTabs && ActiveSheet) SheetTabs->SetActiveColor(ActiveSheet->Background->Color);
}

void TSheetBckgnd::SetPicMode(int32_t Value) {
  if (Value == PicMode) return;
  PicMode = Value;
  ResizePicture();
  UpdateSizeEntry();
  Repaint();
}

void TSheetBckgnd::SetPicFile(const std::string& Value) {
  PicFile = Value;
  LoadPicture();
  ResizePicture();
  Repaint();
  UpdateSizeEntry();
}

void TSheetBckgnd::SetPicWidth(int32_t Value) {
  if (Value > MaxPicExtent) return;
  PicWidth = Value;
  ResizePicture();
  Repaint();
  UpdateSizeEntry();
}

void TSheetBckgnd::SetPicHeight(int32_t Value) {
  if (Value > MaxPicExtent) return;
  PicHeight = Value;
  ResizePicture();
  Repaint();
  UpdateSizeEntry();
}

int32_t TSheetBckgnd::GetShownWidth() const {
  return PicMode == pmFixHeight || PicMode == pmOrig ? DrawWidth : PicWidth;
}

int32_t TSheetBckgnd::GetShownHeight() const {
  return PicMode == pmFixWidth || PicMode == pmOrig ? DrawHeight : PicHeight;
}

TSizeFieldState TSheetBckgnd::SizeFields() const {
  return {PicMode == pmStretch || PicMode == pmFixWidth, PicMode == pmStretch || PicMode == pmFixHeight,
          GetShownWidth(), GetShownHeight()};
}

void TSheetBckgnd::UpdateSizeEntry() const {
  if (SizeEntry) SizeEntry->Show(SizeFields());
}

void PaintSheetBackground(QPainter& P, const TSheetBckgnd& B, const QRect& Area) {
  P.fillRect(Area, TColorToQColor(B.Color));
  const QImage& Bitmap = B.DrawnBitmap(Area.size());
  if (Bitmap.isNull()) return;
  // Drawn 1:1 at the top left corner and cut at the edges, never scaled here.
  const int W = std::min(Bitmap.width(), Area.width());
  const int H = std::min(Bitmap.height(), Area.height());
  P.drawImage(Area.topLeft(), Bitmap, QRect(0, 0, W, H));
}
