/*
 * Shows a number as a row of binary LEDs, lowest bit at the right, with an optional caption and
 * decimal value above. SetValue passes the value to the base class and posts at most one trigger
 * at a time; AsyncTrigger later reads the current value and updates bar and label. The show flags
 * go through UpdateCaptionArea, which grows or shrinks the element by the caption's height and
 * takes the bar's position as the sign of whether that row is open. PanelResize places the parts
 * from the caption's text and height, so it must follow a change to either.
 */
#include "instruments/kinds/multiled/uLXMultiLED.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "core/uNumberRules.h"
#include "instruments/base/uLXElementKinds.h"
#include "widgets/uDrawHelpers.h"

namespace {

constexpr std::string_view kTypeName = "LXMultiLed";
constexpr TColor kLedColor = 0x11BCEE;

}  // namespace

// ---------------------------------------------------------------- TLEDBar

TLEDBar::TLEDBar(QWidget *Parent) : QWidget(Parent) {
  // Qt does not erase the background of an opaque widget, so Draw has to cover the whole area; its
  // first fill does.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  show();
}

void TLEDBar::SetValue(int64_t AValue) {
  LedValue = AValue;
  update();
}

QImage TLEDBar::Render() const {
  // At least 1 x 1, because a painter cannot draw on an empty image.
  QImage Row(std::max(width(), 1), std::max(height(), 1), QImage::Format_RGB32);
  QPainter P(&Row);
  Draw(P);
  return Row;
}

void TLEDBar::Draw(QPainter &P) const {
  const int W = width(), H = height();
  P.fillRect(0, 0, std::max(W, 1), std::max(H, 1), TColorToQColor(SeparatorColor));
  if (W <= 0 || H <= 0 || Bits <= 0) return;
  const int B = Bits;
  // Two columns per gap come off first, and leftover columns go one each to the rightmost LEDs.
  // With W = 100 and 8 bits, Room is 86: six LEDs of 11 columns, two of 10 and 14 gap columns make
  // 100 again.
  const int Room = W - 2 * (B - 1);
  const int Led = Room > 0 ? Room / B : 0;
  int Rest = Room > 0 ? Room % B : 0;
  // From the right edge leftwards: each LED, then a gap of two columns
  // that the separator colour already fills.
  int X = W;
  // Starts at bit 0 on the right: the value 5 lights the first and third LED from that edge.
  uint64_t Mask = 1;
  for (int I = 0; I < B; ++I) {
    const TColor Pen = (uint64_t(LedValue) & Mask) ? LedColor : LedOffColor;
    Mask <<= 1;
    int Columns = Led;
    if (Rest > 0) {
      --Rest;
      ++Columns;
    }
    P.fillRect(X - Columns, 0, Columns, H, TColorToQColor(Pen));
    X -= Columns + 2;
  }
  // The corner mark over the rightmost LED.
  P.fillRect(W - 4, H - 4, 4, 4, TColorToQColor(SeparatorColor));
}

void TLEDBar::paintEvent(QPaintEvent *) {
  QPainter P(this);
  Draw(P);
}

// ---------------------------------------------------------------- TLXMultiLED

TLXMultiLED::TLXMultiLED(QWidget *AOwner) : TLXElement(AOwner) {
  ApplyKindInfo(*this, kTypeName);
  LXFileLoadSet = MultiLEDSchema;
  Frame->SetBrushColor(clElementFrame);
  CaptionLabel = new TKindLabel(this);
  CaptionLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // The width comes from PanelResize, but the height must be set here, since PanelResize reads it
  // and does not compute it.
  CaptionLabel->resize(0, GetTextHeight(CaptionLabel->font()));
  ValueLabel = new TKindLabel(this);
  ValueLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  ValueLabel->resize(0, CaptionLabel->height());
  LEDBar = new TLEDBar(this);
  LEDBar->Bits = 8;
  LEDBar->LedColor = kLedColor;
  LEDBar->LedOffColor = ScaleColor(kLedColor, 0.4);
  LEDBar->setGeometry(6, 6, width() - 12, height() - 12);
  LEDBar->SetValue(0);
  InstallPanelResize();
  PanelResize(this);
  AcquireEditComp();
}

TLXElement *TLXMultiLED::ElemCreate() { return new TLXMultiLED(ActiveSheetOwner()); }
LUMATRA_KIND_CLASS(TLXMultiLED)

void TLXMultiLED::BuildSchema() {
  const TElementKindInfo *Info = FindElementKind(kTypeName);
  MultiLEDSchema = TFLSet::Create(Info->Section, [] { return static_cast<TFLObject *>(ElemCreate()); });
  using C = TLXMultiLED;
  AddDisabledEntry();
  AddDenomEntry();
  AddSourceEntry();
  TFLEBool::Create<C>("showDenom", &C::GetShowDenom, &C::SetShowDenom);
  TFLEBool::Create<C>("showSource", &C::GetShowSource, &C::SetShowSource);
  TFLEBool::Create<C>("showValue", &C::GetShowValue, &C::SetShowValue);
  AddPositionEntry();
  AddSizeEntry();
  TFLEInteger::Create("bits")->Bind<C>(&C::GetBits, &C::SetBits);
  // Comes before ledOffColor because SetLedColor also derives the off colour and would overwrite
  // one set earlier.
  TFLEColor::Create("ledColor")->Bind<C>(&C::GetLedColor, &C::SetLedColor);
  TFLEColor::Create("ledOffColor")->Bind<C>(&C::GetLedOffColor, &C::SetLedOffColor);
  TFLEFont::Create("font")->Bind<C>(&C::GetFont, &C::SetFont);
  AddBckGndColorEntry(sKeyBackGndColor);
  TFLEColor::Create(sKeyFrameColor)->Bind<C>(&C::GetFrameColor, &C::SetFrameColor);
  AddFrameWidthEntry();
}

int64_t TLXMultiLED::LedNumber(double V) {
  // Checked before rounding: NaN and values beyond 64 bits count as negative.
  if (!std::isfinite(V) || std::fabs(V) >= 9.2e18) return 0;
  const int64_t N = RoundHalfEven(V);
  if (N < 0) return 0;
  // Keeps the low 32 bits, as many as SetBits allows LEDs: 4294967301 becomes 5.
  return N & 0xFFFFFFFFLL;
}

// ---------------------------------------------------------------- accessors

void TLXMultiLED::SetShowDenom(const bool &B) {
  ShowDenom = B;
  UpdateCaptionArea();
}

void TLXMultiLED::SetShowSource(const bool &B) {
  ShowSource = B;
  UpdateCaptionArea();
}

void TLXMultiLED::SetShowValue(const bool &B) {
  ShowValue = B;
  UpdateCaptionArea();
}

void TLXMultiLED::SetBits(const int &V) {
  // Bits above the count are not drawn: with 8 LEDs the value 256 leaves the bar dark, while the
  // value label still reads 256.
  const int N = std::clamp(V, 2, 32);
  if (N == LEDBar->Bits) return;
  LEDBar->Bits = N;
  LEDBar->update();
  NotifyChanged();
}

void TLXMultiLED::SetLedColor(const TColor &C) {
  LEDBar->LedColor = C;
  LEDBar->LedOffColor = ScaleColor(C, 0.4);
  NotifyChanged();
}

void TLXMultiLED::SetLedOffColor(const TColor &C) {
  LEDBar->LedOffColor = C;
  SetValue(Value.load());
  NotifyChanged();
}

void TLXMultiLED::SetFont(const TFLFont &F) {
  CaptionLabel->SetFLFont(F);
  ValueLabel->SetFLFont(F);
  // The new height goes to both labels before PanelResize uses it. The element keeps its size, so
  // with a caption shown the bar absorbs the difference.
  const int H = GetTextHeight(CaptionLabel->font());
  CaptionLabel->resize(CaptionLabel->width(), H);
  ValueLabel->resize(ValueLabel->width(), H);
  PanelResize(this);
  NotifyChanged();
}

void TLXMultiLED::SetFrameColor(const TColor &C) {
  TLXElement::SetFrameColor(C);
  if (LEDBar->SeparatorColor == C) return;
  // The gaps between LEDs take the frame's colour, so they look like part of it.
  LEDBar->SeparatorColor = C;
  LEDBar->update();
  NotifyChanged();
}

void TLXMultiLED::UpdateCaptionArea() {
  const int Fw = FrameWidth;
  // A bar directly at the frame means no caption row is open yet. Growing by the caption's height
  // keeps the bar's height: 40 becomes 56 with a 16-pixel caption. UpdateCaption then moves the
  // bar down, so a second flag switched on does not grow the element again.
  if (AnyShown() && LEDBar->y() == Fw) {
    SetSizeY(height() + CaptionLabel->height());
    UpdateCaption();
    NotifyChanged();
    return;
  }
  if (!AnyShown() && LEDBar->y() > Fw) SetSizeY(height() - CaptionLabel->height());
  UpdateCaption();
  NotifyChanged();
}

// ---------------------------------------------------------------- virtual
// operations

void TLXMultiLED::SetValue(double AValue) {
  // Must come before the flag test, so that a trigger already pending finds the new value. If
  // posting fails, the flag is cleared again and the next value retries.
  TLXElement::SetValue(AValue);
  // One update at a time: it shows the value current when it runs, so a
  // fast channel cannot flood the GUI thread's queue.
  if (!FUpdatePosted.exchange(true) && !PostAsyncTrigger(0)) FUpdatePosted.store(false);
}

void TLXMultiLED::AsyncTrigger(int32_t) {
  // Cleared before Value is read: a value arriving from here on posts its own trigger, whereas
  // clearing afterwards could lose it.
  FUpdatePosted.store(false);
  const int64_t N = LedNumber(Value.load());
  LEDBar->SetValue(N);
  ValueLabel->setText(ShowValue ? QString::number(N) : QString());
}

void TLXMultiLED::UpdateCaption() {
  std::string Text = ShowDenom ? Denom : std::string();
  if (ShowSource) Text += "=" + Source;
  // The value label follows the caption directly, hence the trailing sign: name A and source x+1
  // give "A=x+1=" and then the number.
  if (ShowValue && (ShowDenom || ShowSource)) Text += "=";
  CaptionLabel->setText(QString::fromStdString(Text));
  ValueLabel->setText(ShowValue ? QString::number(RoundHalfEven(Value.load())) : QString());
  // The value label starts where the caption text ends, so new text needs a new layout.
  PanelResize(this);
}

void TLXMultiLED::DefinitionChanged() { UpdateCaption(); }

void TLXMultiLED::PanelResize(QObject *) {
  const int Fw = FrameWidth, W = width(), H = height();
  // With frame width 4, a 16-pixel caption and height 60, the bar starts at 20 and is 36 high;
  // without a caption it starts at 4 and is 52 high.
  const int Top = AnyShown() ? CaptionLabel->height() + Fw : Fw;
  const int Tw = GetTextWidth(CaptionLabel->text(), CaptionLabel->font());
  LEDBar->setGeometry(Fw, Top, W - 2 * Fw, H - Top - Fw);
  CaptionLabel->setGeometry(Fw, Fw, Tw, CaptionLabel->height());
  ValueLabel->setGeometry(Fw + Tw, Fw, W - Tw - 2 * Fw - 3, CaptionLabel->height());
}

TLXElement *TLXMultiLED::Clone() {
  auto *Copy = static_cast<TLXMultiLED *>(ElemCreate());
  MultiLEDEditElement = Copy;
  return CloneInto(Copy);
}
