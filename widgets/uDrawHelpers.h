#pragma once
#include <QColor>
#include <QFont>
#include <QPalette>
#include <QRect>
#include <QSize>
#include <QString>
#include <string>

#include "core/uFLFont.h"
#include "core/uTColor.h"

class QWidget;

class QBuffer;
class QImage;

// System colours: top bit set, the low byte selects the entry. They follow the
// application palette (see TColorToQColor for the role each one stands for).
constexpr TColor clSystemColor = static_cast<TColor>(0x80000000u);
constexpr TColor clScrollBar = clSystemColor | 0;
constexpr TColor clBackground = clSystemColor | 1;
constexpr TColor clActiveCaption = clSystemColor | 2;
constexpr TColor clInactiveCaption = clSystemColor | 3;
constexpr TColor clMenu = clSystemColor | 4;
constexpr TColor clWindow = clSystemColor | 5;
constexpr TColor clWindowFrame = clSystemColor | 6;
constexpr TColor clMenuText = clSystemColor | 7;
constexpr TColor clWindowText = clSystemColor | 8;
constexpr TColor clCaptionText = clSystemColor | 9;
constexpr TColor clActiveBorder = clSystemColor | 10;
constexpr TColor clInactiveBorder = clSystemColor | 11;
constexpr TColor clAppWorkSpace = clSystemColor | 12;
constexpr TColor clHighlight = clSystemColor | 13;
constexpr TColor clHighlightText = clSystemColor | 14;
constexpr TColor clBtnFace = clSystemColor | 15;
constexpr TColor clBtnShadow = clSystemColor | 16;
constexpr TColor clGrayText = clSystemColor | 17;
constexpr TColor clBtnText = clSystemColor | 18;
constexpr TColor clInactiveCaptionText = clSystemColor | 19;
constexpr TColor clBtnHighlight = clSystemColor | 20;
constexpr TColor cl3DDkShadow = clSystemColor | 21;
constexpr TColor cl3DLight = clSystemColor | 22;
constexpr TColor clInfoText = clSystemColor | 23;
constexpr TColor clInfoBk = clSystemColor | 24;
constexpr TColor clHotLight = clSystemColor | 26;
constexpr TColor clGradientActiveCaption = clSystemColor | 27;
constexpr TColor clGradientInactiveCaption = clSystemColor | 28;
constexpr TColor clMenuHighlight = clSystemColor | 29;
constexpr TColor clMenuBar = clSystemColor | 30;
constexpr TColor clForm = clSystemColor | 31;
// The grey of a disabled control's own painted caption.
constexpr TColor DisabledTextColor = 0x808080;

// TColor -> QColor for drawing:
//   $00BBGGRR        that colour, opaque
//   system colours   the application palette's colour for the matching role
//   clNone           fully transparent
//   clDefault        the palette's DefaultRole (Window for surfaces; pass
//                    WindowText for font colours)
//   any other value with a high byte set: its low three bytes.
QColor TColorToQColor(TColor Color, QPalette::ColorRole DefaultRole = QPalette::Window);
// QColor -> TColor: invalid gives clDefault, fully transparent gives clNone,
// otherwise the plain RGB value (alpha dropped).
TColor QColorToTColor(const QColor& Color);
// A plain $00BBGGRR value: system colours and clDefault resolved through the
// palette, clNone and other special values reduced to their low three bytes.
TColor ColorToRGB(TColor Color);

// A and B (resolved to plain RGB) mixed; Factor, limited to 0..1, is A's share.
TColor MixColor(TColor A, TColor B, double Factor);
// Each byte of Color, taken as stored, times Factor (limited to 0..1), truncated.
TColor ScaleColor(TColor Color, double Factor);

// Width of Text and height of one line in Font, in pixels, measured at the
// screen's resolution so they match what widgets draw. GUI thread only.
int GetTextWidth(const QString& Text, const QFont& Font);
int GetTextHeight(const QFont& Font);

// Dest, at the size the caller gave it, receives Source resized with an area
// average. An empty Source or Dest leaves Dest as it was.
void ResampleBitmap(const QImage& Source, QImage& Dest);
// The part Part of Source resized to Whole, pixel for pixel as ResampleBitmap
// makes the whole; the work grows with the part and Source, not with Whole
// (null for an empty Source or a part outside Whole). RGB32.
QImage ResampledPart(const QImage& Source, QSize Whole, QRect Part);
// The part Part of Source.scaled(Whole, Qt::IgnoreAspectRatio,
// Qt::SmoothTransformation), made alone with the filter Qt picks for the
// whole, within a level or two (a palette picture that Qt scales back into
// a palette is not dithered). The work grows with the part and the source
// pixels under it, not with Whole; null for an empty Source or a part
// outside Whole.
QImage SmoothScaledPart(const QImage& Source, QSize Whole, QRect Part);

// A font as the instruments keep it: face, size and style in Font, plus its colour.
struct TFont {
  QFont Font;
  TColor Color = clDefault;
};
// Copies face, size, style (bold, italic, underline, strike-out) and colour.
void CopyFont(TFont& Dest, const TFont& Source);

// Between the fonts of the file entries and the fonts of the controls.
TFLFont FontToFL(const QFont& Font, TColor Color);
// Base with the face, size and style of FL; a face "default" or a size 0
// keeps Base's.
QFont FLToFont(const TFLFont& FL, QFont Base);
// FL as a control's own font: a face "default" and a size 0 are left unset,
// so the control keeps the face and size it takes from its parent.
QFont InheritingFont(const TFLFont& FL);
// FL with the face and size it is drawn in on On (the application's font
// without On) in place of "default" and 0.
TFLFont DrawnFLFont(const TFLFont& FL, const QWidget* On);
// The text colour of a control, and the colour the control shows text in.
void SetTextColor(QWidget* W, TColor Color);
// W shows its text in FL: face, size and style as InheritingFont makes
// them, the colour as SetTextColor sets it.
void SetControlFont(QWidget* W, const TFLFont& FL);

// The stream's bytes become Text; its position stays where it was.
void StringToStream(QBuffer& Stream, const std::string& Text);
// The stream's first bytes, at most 256.
std::string StreamToString(const QBuffer& Stream);
