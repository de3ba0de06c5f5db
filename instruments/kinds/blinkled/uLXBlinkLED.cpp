#include "instruments/kinds/blinkled/uLXBlinkLED.h"

#include <QTimer>
#include <algorithm>
#include <cmath>

#include "core/uNumberRules.h"
#include "core/uTerminal.h"
#include "instruments/base/uLXElementKinds.h"
#include "widgets/uDrawHelpers.h"
#include "widgets/uGuiDispatcher.h"

namespace {

constexpr std::string_view kTypeName = "LXBlinkLed";
constexpr TColor kCaptionColor = 0x808080;

int IntervalMs(double Seconds) { return int(RoundHalfEven(Seconds * 1000)); }

}  // namespace

TLXBlinkLED::TLXBlinkLED(QWidget* AOwner) : TLXElement(AOwner), LedOffColor(ScaleColor(DefaultLedColor, DimFactor)) {
  ApplyKindInfo(*this, kTypeName);
  LXFileLoadSet = BlinkLEDSchema;
  CaptionLabel = new TKindLabel(this);
  CaptionLabel->setAlignment(Qt::AlignCenter);
  CaptionLabel->SetFontColor(kCaptionColor);
  BlinkTimer = new QTimer(this);
  BlinkTimer->setSingleShot(true);
  BlinkTimer->setInterval(IntervalMs(OnTime));
  connect(BlinkTimer, &QTimer::timeout, this, [this] {
    BlinkTimerTick();
    NotifyUpdateHook();
  });
  Frame->SetBrushColor(LedOffColor);
  InstallPanelResize();
  PanelResize(this);
  AcquireEditComp();
}

TLXBlinkLED::~TLXBlinkLED() { BlinkTimer->stop(); }

TLXElement* TLXBlinkLED::ElemCreate() { return new TLXBlinkLED(ActiveSheetOwner()); }
LUMATRA_KIND_CLASS(TLXBlinkLED)

void TLXBlinkLED::BuildSchema() {
  const TElementKindInfo* Info = FindElementKind(kTypeName);
  BlinkLEDSchema = TFLSet::Create(Info->Section, [] { return static_cast<TFLObject*>(ElemCreate()); });
  using C = TLXBlinkLED;
  AddCaptionEntries<C>();
  AddSizeEntry();
  TFLEColor::Create("ledOffColor")->Bind<C>(&C::GetLedOffColor, &C::SetLedOffColor);
  TFLEColor::Create("ledColor")->Bind<C>(&C::GetLedColor, &C::SetLedColor);
  TFLEReal::Create("onTime")->Bind<C>(&C::GetOnTime, &C::SetOnTime);
  TFLEFont::Create("font")->Bind<C>(&C::GetFont, &C::SetFont);
  AddFrameColorEntry();
  AddFrameWidthEntry();
}

// ---------------------------------------------------------------- accessors

void TLXBlinkLED::SetLedOffColor(const TColor& C) {
  LedOffColor = C;
  SetValue(Value.load());
  ShowState();
  NotifyChanged();
}

void TLXBlinkLED::SetLedColor(const TColor& C) {
  LedColor = C;
  ShowState();
  NotifyChanged();
}

void TLXBlinkLED::SetLedColorAndOff(const TColor& C) {
  LedColor = C;
  LedOffColor = ScaleColor(C, DimFactor);
  Frame->SetBrushColor(LedOffColor);
  NotifyChanged();
}

void TLXBlinkLED::SetOnTime(double& V) {
  // NaN fails both comparisons of a clamp; it counts as the shortest time.
  V = std::isnan(V) ? MinOnTime : std::clamp(V, MinOnTime, MaxOnTime);
  if (std::fabs(V - OnTime) <= 0.000001) return;
  OnTime = V;
  BlinkTimer->setInterval(IntervalMs(OnTime));
}

void TLXBlinkLED::SetFont(const TFLFont& F) { SetLabelFont(*this, *CaptionLabel, F); }

void TLXBlinkLED::SetShowSource(const bool& B) { SetCaptionShowFlag(*this, ShowSource, B); }

void TLXBlinkLED::SetShowDenom(const bool& B) { SetCaptionShowFlag(*this, ShowDenom, B); }

// ---------------------------------------------------------------- trigger

bool TLXBlinkLED::TryPostTrigger() {
  bool Expected = false;
  if (!TriggerPosted.compare_exchange_strong(Expected, true)) return false;
  if (!PostAsyncTrigger(0)) TriggerPosted.store(false);
  return true;
}

void TLXBlinkLED::SetValue(double AValue) {
  TLXElement::SetValue(AValue);
  if (!Terminal || !Terminal->Connected.load()) return;
  if (!(AValue > 0.000001 || std::isnan(AValue))) return;
  // The posted flag is read before the state: the GUI thread sets the state
  // before it clears the flag, so "no trigger posted" here means the state
  // read next is the one after that trigger.
  if (!TriggerPosted.load() && BlinkState.load() == bsIdle && TryPostTrigger()) return;
  Retrigger.store(true);
  // The flash may have ended just now without seeing the value: whoever
  // takes the flag back starts the next flash.
  if (!TriggerPosted.load() && BlinkState.load() == bsIdle && Retrigger.exchange(false)) {
    if (!TryPostTrigger()) Retrigger.store(true);
  }
}

void TLXBlinkLED::AsyncTrigger(int32_t) {
  if (BlinkState.load() != bsIdle) {
    // A flash started meanwhile from the timer: this value is one more
    // during the flash.
    Retrigger.store(true);
    TriggerPosted.store(false);
    return;
  }
  Light();
  TriggerPosted.store(false);
}

void TLXBlinkLED::Enter(int32_t State) {
  EnteredAt[size_t(State)] = std::chrono::steady_clock::now();
  BlinkState.store(State);
  if (State != bsIdle) BlinkTimer->start();
}

void TLXBlinkLED::Light() {
  Frame->SetBrushColor(LedColor);
  Enter(bsLit);
}

void TLXBlinkLED::BlinkTimerTick() {
  if (BlinkState.load() == bsLit) {
    Frame->SetBrushColor(LedOffColor);
    Enter(bsDark);
    return;
  }
  if (Retrigger.exchange(false)) {
    Light();
    return;
  }
  Enter(bsIdle);
  // A value that came between the two looks at the flag: one of us takes it.
  if (Retrigger.exchange(false)) Light();
}

void TLXBlinkLED::ShowState() {
  if (OnGuiThread()) Frame->SetBrushColor(BlinkState.load() == bsLit ? LedColor : LedOffColor);
}

// ---------------------------------------------------------------- virtual operations

void TLXBlinkLED::UpdateCaption() {
  CaptionLabel->setText(QString::fromStdString(LEDCaptionText(ShowDenom, ShowSource, Denom, Source)));
}

void TLXBlinkLED::DefinitionChanged() { UpdateCaption(); }

void TLXBlinkLED::PanelResize(QObject*) {
  CaptionLabel->setGeometry(FrameWidth, FrameWidth, width() - 2 * FrameWidth, height() - 2 * FrameWidth);
}

TLXElement* TLXBlinkLED::Clone() {
  auto* Copy = static_cast<TLXBlinkLED*>(ElemCreate());
  BlinkLEDEditElement = Copy;
  return CloneInto(Copy);
}
