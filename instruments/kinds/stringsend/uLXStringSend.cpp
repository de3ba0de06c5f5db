/*
 * Lets the user type a line of text and send it on the output channel, by Enter or by a square
 * button with a picture. Enter, caught by the event filter, and the button's click meet in
 * SendClick, so both obey the same send check. Caption changes set CaptionHeight and then call
 * PanelResize, which derives every child's position from it and from the frame width, and hands
 * the button its new picture size. The button resamples the picture only while painting, in bands
 * that limit the memory one paint needs.
 */
#include "instruments/kinds/stringsend/uLXStringSend.h"

#include <QIcon>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPixmap>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <algorithm>
#include <limits>

#include "core/uTerminal.h"
#include "instruments/base/uLXElementKinds.h"
#include "widgets/uBuiltinImages.h"
#include "widgets/uButtonStyle.h"
#include "widgets/uDrawHelpers.h"

namespace {

constexpr std::string_view kTypeName = "LXStringSend";
constexpr TColor kFieldColor = 0x707070;

}  // namespace

TSendButton::TSendButton(QWidget* Parent) : QPushButton(Parent) { UseButtonStyle(this); }

void TSendButton::SetGlyph(const QImage& Source, int Size) {
  // The cache key identifies the image's contents without comparing pixels. PanelResize calls this
  // on every layout, so an unchanged picture of unchanged size must not cause a repaint.
  if (Size == FSize && Source.cacheKey() == FSource.cacheKey()) return;
  FSource = Source;
  FSize = Size;
  update();
}

QRect TSendButton::GlyphRect(const QStyleOptionButton& Option) const {
  // Centred in the contents as the style centres an icon without text.
  const QRect C = style()->subElementRect(QStyle::SE_PushButtonContents, &Option, this);
  return QRect(C.x() + (C.width() - FSize) / 2, C.y() + (C.height() - FSize) / 2, FSize, FSize);
}

QRect TSendButton::GlyphRect() const {
  QStyleOptionButton Option;
  initStyleOption(&Option);
  return GlyphRect(Option);
}

// Resamples first and clears the ground afterwards, so only pixels that still have exactly the
// ground colour become transparent; edge pixels blended with it stay opaque. The conversion to
// ARGB32 is what allows a scan line to be read as QRgb values, and the comparison forces alpha to
// full so that it tests the colour alone.
QImage TSendButton::GlyphPart(const QImage& Source, int Size, const QRect& Part) {
  QImage Made = ResampledPart(Source, QSize(Size, Size), Part).convertToFormat(QImage::Format_ARGB32);
  PixelsMade += int64_t(Made.width()) * Made.height();
  const QRgb Ground = TColorToQColor(clSendGlyphGround).rgb();
  for (int Y = 0; Y < Made.height(); ++Y) {
    auto* Row = reinterpret_cast<QRgb*>(Made.scanLine(Y));
    for (int X = 0; X < Made.width(); ++X)
      if ((Row[X] | 0xFF000000u) == Ground) Row[X] = 0;
  }
  return Made;
}

// The style draws the button first and the picture goes on top. Only the overlap of the exposed
// area with the picture is made, so exposing a corner costs that corner.
void TSendButton::paintEvent(QPaintEvent* Event) {
  QStylePainter P(this);
  QStyleOptionButton Option;
  initStyleOption(&Option);
  P.drawControl(QStyle::CE_PushButton, Option);
  if (FSize < 1 || FSource.isNull()) return;
  const QRect At = GlyphRect(Option);
  const QRect Shown = Event->rect() & At;
  if (Shown.isEmpty()) return;
  // Rows per band, at least 1 and at most the visible height. With BandPixels at 1048576, a
  // visible width of 4000 gives 262 rows, while 300 x 300 fits in one band. The empty check above
  // keeps the divisor above zero.
  const int Band = int(std::clamp<int64_t>(BandPixels / Shown.width(), 1, Shown.height()));
  for (int Top = Shown.top(); Top <= Shown.bottom(); Top += Band) {
    // QRect::bottom() is the last row inside, hence the + 1; the last band is cut to the rows that
    // are left.
    const QRect Piece(Shown.left(), Top, Shown.width(), std::min(Band, Shown.bottom() + 1 - Top));
    // GlyphPart counts from the picture's own corner, so the widget position of the picture is
    // taken off.
    QImage Made = GlyphPart(FSource, FSize, Piece.translated(-At.topLeft()));
    if (!(Option.state & QStyle::State_Enabled))
      Made = style()->generatedIconPixmap(QIcon::Disabled, QPixmap::fromImage(Made), &Option).toImage();
    P.drawImage(Piece.topLeft(), Made);
  }
}

TLXStringSend::TLXStringSend(QWidget* AOwner) : TLXAnimElement(AOwner) {
  ApplyKindInfo(*this, kTypeName);
  LXFileLoadSet = StringSendSchema;
  // Created before the field and the button, so that as the lowest sibling it lies behind both.
  FieldShape = new TShape(this);
  FieldShape->SetBrushColor(kFieldColor);
  FieldShape->SetPenColor(kFieldColor);
  FieldShape->setGeometry(6, 6, width() - 12, height() - 12);
  FieldShape->show();
  EntryField = new QLineEdit(this);
  EntryField->setFrame(false);
  // No limit on what can be typed and sent.
  EntryField->setMaxLength(std::numeric_limits<int>::max());
  EntryField->setGeometry(8, 8, width() - 16, height() - 16);
  EntryField->installEventFilter(this);
  EntryField->show();
  SendButton = new TSendButton(this);
  SendButton->setGeometry(8, 8, width() - 16, height() - 16);
  connect(SendButton, &QPushButton::clicked, this, [this] { SendClick(); });
  SendButton->show();
  CaptionLabel = new TKindLabel(this);
  CaptionLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  CaptionLabel->hide();
  GlyphSource = BuiltinImage(QString::fromLatin1(SendGlyphName));
  InstallPanelResize();
  PanelResize(this);
  AcquireEditComp();
}

TLXStringSend::~TLXStringSend() = default;

TLXElement* TLXStringSend::ElemCreate() { return new TLXStringSend(ActiveSheetOwner()); }
LUMATRA_KIND_CLASS(TLXStringSend)

void TLXStringSend::BuildSchema() {
  const TElementKindInfo* Info = FindElementKind(kTypeName);
  StringSendSchema = TFLSet::Create(Info->Section, [] { return static_cast<TFLObject*>(ElemCreate()); });
  using C = TLXStringSend;
  AddDisabledEntry();
  AddDenomEntry();
  AddSourceEntry();
  TFLEBool::Create<C>("showName", &C::GetShowName, &C::SetShowName);
  TFLEBool::Create<C>("showSource", &C::GetShowSource, &C::SetShowSource);
  AddPositionEntry();
  AddSizeEntry();
  TFLEFont::Create("font")->Bind<C>(&C::GetFont, &C::SetFont);
  AddBckGndColorEntry();
  TFLEColor::Create("editBackColor")->Bind<C>(&C::GetEditBackColor, &C::SetEditBackColor);
  AddFrameColorEntry();
  AddFrameWidthEntry();
  TFLEString::Create("edittext")->Bind<C>(&C::GetEditText, &C::SetEditText);
  AddShowAnimEntry();
}

// ---------------------------------------------------------------- accessors

void TLXStringSend::SetShowName(const bool& B) {
  ShowName = B;
  UpdateCaption();
  NotifyChanged();
}

void TLXStringSend::SetShowSource(const bool& B) {
  ShowSource = B;
  UpdateCaption();
  NotifyChanged();
}

void TLXStringSend::GetFont(TFLFont& F) const { F = FFont; }

void TLXStringSend::SetFont(const TFLFont& F) {
  // Kept apart from the widget's font, so that GetFont returns exactly what was set.
  FFont = F;
  SetControlFont(EntryField, F);
  NotifyChanged();
}

void TLXStringSend::SetEditBackColor(const TColor& C) {
  FEditBackColor = C;
  QPalette Pal = EntryField->palette();
  Pal.setColor(QPalette::Base, TColorToQColor(C, QPalette::Base));
  EntryField->setPalette(Pal);
  NotifyChanged();
}

void TLXStringSend::SetEditText(const std::string& S) {
  EntryField->setText(QString::fromStdString(S));
  NotifyChanged();
}

// ---------------------------------------------------------------- virtual operations

void TLXStringSend::UpdateCaption() {
  std::string Text;
  // With both flags on, Denom "Pump" and Source "7" give "Pump >> 7"; an empty part is left out
  // together with its separator.
  if (ShowName && !Denom.empty()) Text = Denom + " ";
  if (ShowSource && !Source.empty()) Text += ">> " + Source;
  CaptionLabel->setText(QString::fromStdString(Text));
  // The line is kept while a flag is on, even with nothing to show in it.
  if (ShowName || ShowSource) {
    CaptionHeight = GetTextHeight(CaptionLabel->font());
    CaptionLabel->show();
  } else {
    CaptionHeight = 0;
    CaptionLabel->hide();
  }
  PanelResize(this);
}

void TLXStringSend::DefinitionChanged() { UpdateCaption(); }

void TLXStringSend::PanelResize(QObject*) {
  // A resize can come before the constructor is through. The label is the last child created, so
  // once it exists the others do too.
  if (!CaptionLabel) return;
  const int W = width();
  const int H = height();
  const int Fw = FrameWidth;
  CaptionLabel->setGeometry(Fw + 6, Fw + 3, std::max(W - 2 * Fw - 6, 0), CaptionHeight);
  const int ShapeTop = CaptionHeight > 0 ? Fw + CaptionHeight + 5 : Fw;
  const int ShapeH = std::max(CaptionHeight > 0 ? H - ShapeTop - Fw : H - 2 * Fw, 0);
  const int ShapeW = std::max(W - 2 * Fw, 0);
  FieldShape->setGeometry(Fw, ShapeTop, ShapeW, ShapeH);
  // The button takes a square at the right end and the field gets the rest. For 200 x 40, frame 2
  // and no caption, the shape is 196 x 36 at (2, 2), the field 159 x 34 at (3, 3) and the button
  // 38 x 38 at (161, 1), overlapping the shape's edge by one pixel.
  const int FieldW = std::max(ShapeW - ShapeH - 1, 0);
  EntryField->setGeometry(Fw + 1, ShapeTop + 1, FieldW, std::max(ShapeH - 2, 0));
  const int ButtonW = ShapeH + 2;
  SendButton->setGeometry(FieldW + Fw, ShapeTop - 1, ButtonW, ButtonW);
  // Leaves 2 pixels around the picture on each side. On a very flat panel this falls below 1 and
  // no picture is drawn.
  SendButton->SetGlyph(GlyphSource, ButtonW - 4);
}

TLXElement* TLXStringSend::Clone() {
  auto* Copy = static_cast<TLXStringSend*>(ElemCreate());
  StringSendEditElement = Copy;
  return CloneInto(Copy);
}

// ---------------------------------------------------------------- sending

void TLXStringSend::SendClick() {
  if (!CanSend()) return;
  // Sent as typed: the text is not escaped and the field keeps it.
  ShowSendAnim(Terminal->SendString(OutChannel, EntryField->text().toStdString()));
}

bool TLXStringSend::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == EntryField && Event->type() == QEvent::KeyPress) {
    const auto* Key = static_cast<QKeyEvent*>(Event);
    const bool Enter = Key->key() == Qt::Key_Return || Key->key() == Qt::Key_Enter;
    if (Enter) {
      SendClick();
      // Consumed here, so the line edit neither handles the key nor emits returnPressed.
      return true;
    }
  }
  return TLXAnimElement::eventFilter(Watched, Event);
}
