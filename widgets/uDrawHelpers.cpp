#include "widgets/uDrawHelpers.h"

#include <QApplication>
#include <QBuffer>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace {

struct PaletteEntry {
  QPalette::ColorGroup Group;
  QPalette::ColorRole Role;
};

// Indexed by the low byte of a system colour. The 3-D shades follow Qt's own
// ladder Light > Midlight > Button > Dark > Shadow.
constexpr PaletteEntry SystemColorRoles[] = {
    {QPalette::Active, QPalette::Button},             // 0 scroll bar
    {QPalette::Active, QPalette::Dark},               // 1 desktop
    {QPalette::Active, QPalette::Highlight},          // 2 active caption
    {QPalette::Inactive, QPalette::Highlight},        // 3 inactive caption
    {QPalette::Active, QPalette::Window},             // 4 menu
    {QPalette::Active, QPalette::Base},               // 5 window
    {QPalette::Active, QPalette::Shadow},             // 6 window frame
    {QPalette::Active, QPalette::WindowText},         // 7 menu text
    {QPalette::Active, QPalette::WindowText},         // 8 window text
    {QPalette::Active, QPalette::HighlightedText},    // 9 caption text
    {QPalette::Active, QPalette::Window},             // 10 active border
    {QPalette::Inactive, QPalette::Window},           // 11 inactive border
    {QPalette::Active, QPalette::Dark},               // 12 application work space
    {QPalette::Active, QPalette::Highlight},          // 13 highlight
    {QPalette::Active, QPalette::HighlightedText},    // 14 highlight text
    {QPalette::Active, QPalette::Button},             // 15 button face
    {QPalette::Active, QPalette::Dark},               // 16 button shadow
    {QPalette::Disabled, QPalette::WindowText},       // 17 grey text
    {QPalette::Active, QPalette::ButtonText},         // 18 button text
    {QPalette::Inactive, QPalette::HighlightedText},  // 19 inactive caption text
    {QPalette::Active, QPalette::Light},              // 20 button highlight
    {QPalette::Active, QPalette::Shadow},             // 21 3-D dark shadow
    {QPalette::Active, QPalette::Midlight},           // 22 3-D light
    {QPalette::Active, QPalette::ToolTipText},        // 23 info text
    {QPalette::Active, QPalette::ToolTipBase},        // 24 info background
    {QPalette::Active, QPalette::Window},             // 25 (unused)
    {QPalette::Active, QPalette::Link},               // 26 hot light
    {QPalette::Active, QPalette::Highlight},          // 27 gradient active caption
    {QPalette::Inactive, QPalette::Highlight},        // 28 gradient inactive caption
    {QPalette::Active, QPalette::Highlight},          // 29 menu highlight
    {QPalette::Active, QPalette::Window},             // 30 menu bar
    {QPalette::Active, QPalette::Window},             // 31 form
};

QPalette AppPalette() {
  if (qGuiApp) return QGuiApplication::palette();
  return QPalette(QColor(0xF0, 0xF0, 0xF0));
}

bool IsSystemColor(TColor Color) { return Color < 0; }

QColor SystemColor(TColor Color) {
  const unsigned Index = static_cast<unsigned>(Color) & 0xFF;
  if (Index >= std::size(SystemColorRoles)) return QColor(0, 0, 0);
  const PaletteEntry& E = SystemColorRoles[Index];
  return AppPalette().color(E.Group, E.Role);
}

TColor RGBOf(const QColor& C) { return static_cast<TColor>(C.red() | (C.green() << 8) | (C.blue() << 16)); }

int RedOf(TColor C) { return C & 0xFF; }
int GreenOf(TColor C) { return (C >> 8) & 0xFF; }
int BlueOf(TColor C) { return (C >> 16) & 0xFF; }
TColor MakeColor(int R, int G, int B) { return static_cast<TColor>(R | (G << 8) | (B << 16)); }

// NaN counts as 0 so no conversion below ever sees it.
double LimitFactor(double Factor) {
  if (!(Factor > 0)) return 0;
  return Factor > 1 ? 1 : Factor;
}

// The one image text is measured on; its resolution is the screen's, so a
// point size measures as a widget on that screen draws it.
QImage& SharedBitmap() {
  static QImage Bitmap = [] {
    QImage Img(1, 1, QImage::Format_RGB32);
    if (const QScreen* Screen = QGuiApplication::primaryScreen()) {
      constexpr double InchPerMeter = 1 / 0.0254;
      Img.setDotsPerMeterX(qRound(Screen->logicalDotsPerInchX() * InchPerMeter));
      Img.setDotsPerMeterY(qRound(Screen->logicalDotsPerInchY() * InchPerMeter));
    }
    return Img;
  }();
  return Bitmap;
}

// The target pixels First .. First + Count - 1 of a line of n source pixels
// averaged into m target pixels. Target pixel j covers the source from
// j * n / m to (j + 1) * n / m, and each source pixel counts by the share of it
// that lies there. Counted in whole units of 1 / m source pixel, a pixel comes
// out the same whichever stretch of the line is made. Src and Dst step by
// their strides so the same pass serves rows and columns.
void ResampleLine(const QRgb* Src, int SrcStride, int n, QRgb* Dst, int DstStride, int m, int First, int Count) {
  if (n <= 0 || m <= 0) return;
  const int64_t N = n, M = m;
  auto Byte = [N](int64_t Sum) {
    return std::clamp(static_cast<int>(std::nearbyint(static_cast<double>(Sum) / static_cast<double>(N))), 0, 255);
  };
  for (int k = 0; k < Count; ++k) {
    const int64_t Lo = (int64_t(First) + k) * N, Hi = Lo + N;
    int64_t R = 0, G = 0, B = 0;
    for (int64_t i = Lo / M; i * M < Hi; ++i) {
      const int64_t Share = std::min(Hi, (i + 1) * M) - std::max(Lo, i * M);
      const QRgb P = Src[i * SrcStride];
      R += qRed(P) * Share;
      G += qGreen(P) * Share;
      B += qBlue(P) * Share;
    }
    Dst[static_cast<ptrdiff_t>(k) * DstStride] = qRgb(Byte(R), Byte(G), Byte(B));
  }
}


// One axis of the smooth scaling of QImage::scaled (Qt::SmoothTransformation),
// worked out for each target pixel on its own, in the same 16.16 fixed point,
// so that a part comes out as that part of the whole. Enlarging (a target at
// least as long as the source) blends a pixel with the next by a weight of
// 256; reducing sums a target's box of source pixels by weights of 1 << 14:
// the first by the share of it the box covers, the others by Cover each, and
// the last by what is left.
struct TSmoothAxis {
  TSmoothAxis(int Source, int Target)
      : Last(Source - 1),
        Up(Target >= Source),
        Step((int64_t(Source) << 16) / Target),
        Start(Up ? 0x8000 * int64_t(Source) / Target - 0x8000 : 0),
        Cover(Up ? 0 : int(((int64_t(Target) << 14) + Source - 1) / Source)) {}
  // Target I's first source pixel and weight: enlarging, the next pixel's
  // (0 at the ends); reducing, the first pixel's.
  std::pair<int, int> At(int64_t I) const {
    const int64_t Pos = Start + I * Step;
    const int64_t Pixel = Pos >> 16;
    if (Up) return {int(std::max<int64_t>(Pixel, 0)), Pixel < 0 || Pixel >= Last ? 0 : int((Pos >> 8) & 0xFF)};
    return {int(Pixel), int(((0x10000 - (Pos & 0xFFFF)) * Cover) >> 16)};
  }
  // Visit(Index, Weight) for each source pixel of a reduced target's box.
  template <class Fn>
  void Box(std::pair<int, int> From, const Fn& Visit) const {
    auto [I, W] = From;
    Visit(std::min(I, Last), W);
    int Rest = (1 << 14) - W;
    for (; Rest > Cover; Rest -= Cover) Visit(std::min(++I, Last), Cover);
    Visit(std::min(++I, Last), Rest);
  }

  int Last;
  bool Up;
  int64_t Step, Start;
  int Cover;
};

// The four bytes of a pixel, each summed by its own weight.
using TByteSums = std::array<uint32_t, 4>;

void AddPixel(TByteSums& S, QRgb P, uint32_t W) {
  for (int K = 0; K < 4; ++K) S[K] += ((P >> (8 * K)) & 0xFF) * W;
}

// A and B blended, B by W of 256, truncated as the scaling does.
TByteSums Blend(const TByteSums& A, const TByteSums& B, uint32_t W) {
  TByteSums S;
  for (int K = 0; K < 4; ++K) S[K] = (A[K] * (256 - W) + B[K] * W) >> 8;
  return S;
}

QRgb PixelOf(const TByteSums& S, int Shift) {
  QRgb P = 0;
  for (int K = 0; K < 4; ++K) P |= std::min<uint32_t>(S[K] >> Shift, 255) << (8 * K);
  return P;
}
}  // namespace

QColor TColorToQColor(TColor Color, QPalette::ColorRole DefaultRole) {
  if (Color == clNone) return QColor(Qt::transparent);
  if (Color == clDefault) return AppPalette().color(QPalette::Active, DefaultRole);
  if (IsSystemColor(Color)) return SystemColor(Color);
  return QColor(RedOf(Color), GreenOf(Color), BlueOf(Color));
}

TColor QColorToTColor(const QColor& Color) {
  if (!Color.isValid()) return clDefault;
  if (Color.alpha() == 0) return clNone;
  return RGBOf(Color.toRgb());
}

TColor ColorToRGB(TColor Color) {
  if (Color == clDefault) return RGBOf(AppPalette().color(QPalette::Active, QPalette::Window));
  if (IsSystemColor(Color)) return RGBOf(SystemColor(Color));
  return Color & 0xFFFFFF;
}

TColor MixColor(TColor A, TColor B, double Factor) {
  Factor = LimitFactor(Factor);
  A = ColorToRGB(A);
  B = ColorToRGB(B);
  auto Mix = [Factor](int a, int b) { return static_cast<int>(a * Factor + b * (1 - Factor)) & 0xFF; };
  return MakeColor(Mix(RedOf(A), RedOf(B)), Mix(GreenOf(A), GreenOf(B)), Mix(BlueOf(A), BlueOf(B)));
}

TColor ScaleColor(TColor Color, double Factor) {
  Factor = LimitFactor(Factor);
  auto Scale = [Factor](int c) { return static_cast<int>(c * Factor); };
  return MakeColor(Scale(RedOf(Color)), Scale(GreenOf(Color)), Scale(BlueOf(Color)));
}

int GetTextWidth(const QString& Text, const QFont& Font) {
  return QFontMetrics(Font, &SharedBitmap()).horizontalAdvance(Text);
}

int GetTextHeight(const QFont& Font) {
  // The line height ("Qg" spans capital and descender), the same for every text.
  // Qt's metrics wrap to negative values for sizes of millions of points; a
  // line still takes a pixel, so that a label per pixel is the most there is.
  return std::max(QFontMetrics(Font, &SharedBitmap()).height(), 1);
}

void ResampleBitmap(const QImage& Source, QImage& Dest) {
  if (Source.width() <= 0 || Source.height() <= 0 || Dest.width() <= 0 || Dest.height() <= 0) return;
  // Opaque pixels are written as they are into any 32-bit format; others become RGB32.
  const QImage::Format F = Dest.format();
  if (F != QImage::Format_RGB32 && F != QImage::Format_ARGB32 && F != QImage::Format_ARGB32_Premultiplied)
    Dest = Dest.convertToFormat(QImage::Format_RGB32);
  const QImage Made = ResampledPart(Source, Dest.size(), Dest.rect());
  for (int y = 0; y < Dest.height(); ++y)
    std::memcpy(Dest.scanLine(y), Made.constScanLine(y), static_cast<size_t>(Dest.width()) * sizeof(QRgb));
}

QImage ResampledPart(const QImage& Source, QSize Whole, QRect Part) {
  Part &= QRect(QPoint(0, 0), Whole);
  const int SW = Source.width(), SH = Source.height();
  if (SW <= 0 || SH <= 0 || Part.isEmpty()) return {};
  const QImage Src = Source.convertToFormat(QImage::Format_RGB32);
  const int PW = Part.width(), PH = Part.height();
  // The part's columns of every row first, then the part's rows of those columns.
  std::vector<QRgb> Temp(static_cast<size_t>(PW) * SH);
  for (int y = 0; y < SH; ++y)
    ResampleLine(reinterpret_cast<const QRgb*>(Src.constScanLine(y)), 1, SW, &Temp[static_cast<size_t>(y) * PW], 1,
                 Whole.width(), Part.left(), PW);
  QImage Made(Part.size(), QImage::Format_RGB32);
  const int Stride = static_cast<int>(Made.bytesPerLine() / sizeof(QRgb));
  auto* Out = reinterpret_cast<QRgb*>(Made.bits());
  for (int x = 0; x < PW; ++x)
    ResampleLine(&Temp[static_cast<size_t>(x)], PW, SH, Out + x, Stride, Whole.height(), Part.top(), PH);
  return Made;
}

namespace {

// Qt's area sampling, for a part that lies within Whole.
QImage SampledPart(const QImage& Source, QSize Whole, QRect Part) {
  const QImage Src = Source.convertToFormat(Source.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                     : QImage::Format_RGB32);
  const TSmoothAxis X(Src.width(), Whole.width()), Y(Src.height(), Whole.height());
  const auto Pixel = [&Src](int Col, int Row) { return reinterpret_cast<const QRgb*>(Src.constScanLine(Row))[Col]; };
  const auto One = [](QRgb P) {
    TByteSums S{};
    AddPixel(S, P, 1);
    return S;
  };
  // A reduced target's box along a row or a column.
  const auto RowBox = [&](int Row, std::pair<int, int> Cols) {
    TByteSums S{};
    X.Box(Cols, [&](int Col, int W) { AddPixel(S, Pixel(Col, Row), uint32_t(W)); });
    return S;
  };
  const auto ColumnBox = [&](int Col, std::pair<int, int> Rows) {
    TByteSums S{};
    Y.Box(Rows, [&](int Row, int W) { AddPixel(S, Pixel(Col, Row), uint32_t(W)); });
    return S;
  };
  std::vector<std::pair<int, int>> Cols(static_cast<size_t>(Part.width()));
  for (int I = 0; I < Part.width(); ++I) Cols[static_cast<size_t>(I)] = X.At(int64_t(Part.left()) + I);
  QImage Made(Part.size(), Src.format());
  for (int J = 0; J < Part.height(); ++J) {
    const std::pair<int, int> Rows = Y.At(int64_t(Part.top()) + J);
    const int R = Rows.first, RW = Rows.second;
    auto* Out = reinterpret_cast<QRgb*>(Made.scanLine(J));
    for (const std::pair<int, int>& Cs : Cols) {
      const int C = Cs.first, CW = Cs.second;
      if (X.Up && Y.Up) {
        // A weight of 0 takes the first of the two, so the next one is read
        // only where it lies in the picture.
        const auto Across = [&](int Row) {
          return CW > 0 ? Blend(One(Pixel(C, Row)), One(Pixel(C + 1, Row)), uint32_t(CW)) : One(Pixel(C, Row));
        };
        *Out++ = PixelOf(RW > 0 ? Blend(Across(R), Across(R + 1), uint32_t(RW)) : Across(R), 0);
      } else if (X.Up) {
        const TByteSums S = ColumnBox(C, Rows);
        *Out++ = PixelOf(CW > 0 ? Blend(S, ColumnBox(C + 1, Rows), uint32_t(CW)) : S, 14);
      } else if (Y.Up) {
        const TByteSums S = RowBox(R, Cs);
        *Out++ = PixelOf(RW > 0 ? Blend(S, RowBox(R + 1, Cs), uint32_t(RW)) : S, 14);
      } else {
        // Each row's box sum loses four bits before the rows are summed.
        TByteSums S{};
        Y.Box(Rows, [&](int Row, int W) {
          const TByteSums Line = RowBox(Row, Cs);
          for (int K = 0; K < 4; ++K) S[K] += (Line[K] >> 4) * uint32_t(W);
        });
        *Out++ = PixelOf(S, 24);
      }
    }
  }
  return Made;
}

// The bilinear filter of a painter, as QImage::scaled paints the whole.
QImage PaintedPart(const QImage& Source, QSize Whole, QRect Part) {
  QImage::Format F = Source.format();
  if (F == QImage::Format_Indexed8 || F == QImage::Format_Mono || F == QImage::Format_MonoLSB)
    F = Source.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
  QImage Made(Part.size(), F);
  Made.fill(0);
  QPainter P(&Made);
  P.setRenderHint(QPainter::Antialiasing);
  P.setRenderHint(QPainter::SmoothPixmapTransform);
  P.translate(-Part.x(), -Part.y());
  P.scale(double(Whole.width()) / Source.width(), double(Whole.height()) / Source.height());
  P.drawImage(QPoint(0, 0), Source);
  return Made;
}

}  // namespace

QImage SmoothScaledPart(const QImage& Source, QSize Whole, QRect Part) {
  Part &= QRect(QPoint(0, 0), Whole);
  if (Source.isNull() || Part.isEmpty()) return {};
  // QImage::scaled samples areas for its own 32-bit formats, for a picture
  // of a million pixels or more, and where it shrinks to less than half;
  // otherwise it paints the picture with a bilinear filter.
  const QImage::Format F = Source.format();
  const QSize S = Source.size();
  if (F == QImage::Format_RGB32 || F == QImage::Format_ARGB32_Premultiplied || 2 * Whole.width() < S.width() ||
      2 * Whole.height() < S.height() || int64_t(S.width()) * S.height() >= (1 << 20))
    return SampledPart(Source, Whole, Part);
  return PaintedPart(Source, Whole, Part);
}

void CopyFont(TFont& Dest, const TFont& Source) {
  const QFont& S = Source.Font;
  QFont& D = Dest.Font;
  D.setFamily(S.family());
  if (S.pointSizeF() > 0)
    D.setPointSizeF(S.pointSizeF());
  else if (S.pixelSize() > 0)
    D.setPixelSize(S.pixelSize());
  D.setBold(S.bold());
  D.setItalic(S.italic());
  D.setUnderline(S.underline());
  D.setStrikeOut(S.strikeOut());
  Dest.Color = Source.Color;
}

void StringToStream(QBuffer& Stream, const std::string& Text) {
  QByteArray& Data = Stream.buffer();
  Data.resize(static_cast<qsizetype>(Text.size()));
  if (!Text.empty()) std::memcpy(Data.data(), Text.data(), Text.size());
}

std::string StreamToString(const QBuffer& Stream) {
  const QByteArray& Data = Stream.data();
  return std::string(Data.constData(), static_cast<size_t>(std::min<qsizetype>(Data.size(), 256)));
}

TFLFont FontToFL(const QFont& F, TColor Color) {
  TFLFont R;
  R.Name = F.family().toStdString();
  R.Size = F.pointSize() > 0 ? F.pointSize() : (F.pixelSize() * 72 + 48) / 96;
  R.Color = Color;
  R.Bold = F.bold();
  R.Italic = F.italic();
  R.StrikeOut = F.strikeOut();
  R.Underline = F.underline();
  return R;
}

QFont FLToFont(const TFLFont& FL, QFont F) {
  if (!FL.Name.empty() && FL.Name != "default") F.setFamily(QString::fromStdString(FL.Name));
  if (FL.Size > 0) F.setPointSize(FL.Size);
  F.setBold(FL.Bold);
  F.setItalic(FL.Italic);
  F.setStrikeOut(FL.StrikeOut);
  F.setUnderline(FL.Underline);
  return F;
}

// A fresh QFont has no part set; a widget resolves the unset parts against
// its parent's font, now and when that changes.
QFont InheritingFont(const TFLFont& FL) { return FLToFont(FL, QFont()); }

TFLFont DrawnFLFont(const TFLFont& FL, const QWidget* On) {
  return FontToFL(FLToFont(FL, On ? On->font() : QApplication::font()), FL.Color);
}

void SetControlFont(QWidget* W, const TFLFont& FL) {
  W->setFont(InheritingFont(FL));
  SetTextColor(W, FL.Color);
}

void SetTextColor(QWidget* W, TColor Color) {
  QPalette Pal = W->palette();
  const QColor C = TColorToQColor(Color, QPalette::WindowText);
  Pal.setColor(QPalette::WindowText, C);
  Pal.setColor(QPalette::ButtonText, C);
  Pal.setColor(QPalette::Text, C);
  W->setPalette(Pal);
}
