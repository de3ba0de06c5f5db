/*
 * Runs a bar of up to ten switches in three modes and turns clicks into numbers and received
 * numbers into switch states. All ten switches exist from construction; SwitchQty decides how many
 * are laid out, shown and used. A click goes from the TSwitch through SwitchClick, which changes
 * the states and then sends. A received value goes from the control sub-element through
 * ControlValue and ControlNumber to ApplyControl on the GUI thread, which changes states without
 * sending, so a remote setting is not echoed. In xor mode SelectedSwitch has to be kept in step
 * with the checked switch.
 */
#include "instruments/kinds/switch/uLXSwitch.h"

#include <algorithm>
#include <cmath>

#include "core/uNumberRules.h"
#include "core/uTerminal.h"
#include "instruments/base/uControlDispatch.h"
#include "instruments/base/uLXElementKinds.h"
#include "widgets/uDrawHelpers.h"

namespace {

constexpr std::string_view kTypeName = "LXSwitch";
constexpr std::string_view kControlTypeName = "LXSwitchCntrlCH";
constexpr std::string_view kCaptionKey = "caption";
constexpr TColor kBackColor = 0xEEEEEE;

}  // namespace

TLXSwitch::TLXSwitch(QWidget* AOwner) : TLXAnimElement(AOwner) {
  ApplyKindInfo(*this, kTypeName);
  LXFileLoadSet = SwitchSchema;
  // Read by ControlReset as a bit pattern: 1 means switch 0 pressed, which agrees with the state
  // set up below.
  InitialValue = 1;
  Frame->SetBrushColor(kBackColor);
  for (int I = 0; I < MaxSwitches; ++I) {
    auto* S = new TSwitch(this);
    S->Tag = I;
    S->OnClick = [this](TSwitch* Sender) { SwitchClick(Sender); };
    S->hide();
    Switches[size_t(I)] = S;
  }
  Switches[0]->SetCaption(QString::fromLatin1(DefaultSwitchOffCaption));
  Switches[0]->SetChecked(true);
  Switches[1]->SetCaption(QString::fromLatin1(DefaultSwitchOnCaption));
  CaptionLabel = new TKindLabel(this);
  CaptionLabel->hide();
  ControlElement = CreateNested<TAttachedLXElement>(cmNumericIn, kControlTypeName);
  ControlElement->OnValue = [this](TLXElement* Sender) { ControlValue(Sender); };
  ControlElement->OnReset = [this](TLXElement* Sender) { ControlReset(Sender); };
  InstallPanelResize();
  PanelResize(this);
  AcquireEditComp();
}

TLXSwitch::~TLXSwitch() {
  // The callbacks capture this, so they are cleared before the sub-element is deleted and cannot
  // run on a half-destroyed switch bar.
  ControlElement->OnValue = nullptr;
  ControlElement->OnReset = nullptr;
  delete ControlElement;
  ControlElement = nullptr;
}

TLXElement* TLXSwitch::ElemCreate() { return new TLXSwitch(ActiveSheetOwner()); }
LUMATRA_KIND_CLASS(TLXSwitch)

void TLXSwitch::BuildSchema() {
  const TElementKindInfo* Info = FindElementKind(kTypeName);
  SwitchSchema = TFLSet::Create(Info->Section, [] { return static_cast<TFLObject*>(ElemCreate()); });
  using C = TLXSwitch;
  AddDisabledEntry();
  AddDenomEntry();
  AddSourceEntry();
  TFLEBool::Create<C>("showDenom", &C::GetShowDenom, &C::SetShowDenom);
  TFLEBool::Create<C>("showSource", &C::GetShowSource, &C::SetShowSource);
  TFLEEnum::Create("orientation")->Bind<C>(&C::GetIsVert, &C::SetIsVert)->Names = {"horz", "vert"};
  TFLEEnum::Create("mode")->Bind<C>(&C::GetMode, &C::SetMode)->Names = {"xor", "switchbar", "dipSwitch"};
  AddPositionEntry();
  AddSizeEntry();
  // Stands ahead of the captions: SetCaption drops indexes beyond the current count, and reading
  // the count for saving adjusts which caption entries are written.
  TFLEInteger::Create("switchQty")->Bind<C>(&C::GetSwitchQty, &C::SetSwitchQty);
  for (int I = 0; I < MaxSwitches; ++I) {
    TFLEString* E =
        TFLEString::Create(std::string(kCaptionKey) + std::to_string(I))->Bind<C>(&C::GetCaption, &C::SetCaption);
    E->Index = I;
    E->Indexed = true;
    // Matches the default SwitchQty of 2 until SwitchCaptionEntries adjusts it.
    E->Save = I < 2;
  }
  TFLEFont::Create("font")->Bind<C>(&C::GetFont, &C::SetFont);
  AddBckGndColorEntry();
  AddFrameColorEntry();
  AddFrameWidthEntry();
  AddShowAnimEntry();
  TFLEString::Create("controlSource")->Bind<C>(&C::GetControlSource, &C::SetControlSource);
  AddInitValEntry();
}

// ---------------------------------------------------------------- accessors

void TLXSwitch::SwitchCaptionEntries(int Qty) {
  // Looked up in the registered set, which a re-registration replaces.
  TFLSet* Set = TFileLoad::SetNamed(FindElementKind(kTypeName)->Section);
  if (!Set) return;
  for (const auto& E : Set->Entries)
    if (E->Key.compare(0, kCaptionKey.size(), kCaptionKey) == 0 && E->Index >= 1) E->Save = E->Index < Qty;
}

// Has a side effect despite being const: it sets the shared Save marks for this bar, so the
// caption entries that follow suit its own count.
void TLXSwitch::GetSwitchQty(int& V) const {
  V = SwitchQty;
  SwitchCaptionEntries(SwitchQty);
}

void TLXSwitch::SetSwitchQty(const int& V) {
  // The lower limit of 1 also keeps PanelResize from dividing by zero.
  const int Qty = std::clamp(V, 1, MaxSwitches);
  if (Qty == SwitchQty) return;
  SwitchQty = Qty;
  PanelResize(this);
  SwitchCaptionEntries(Qty);
}

void TLXSwitch::GetCaption(std::string& S) const {
  // Taken as unsigned, so a negative index becomes a huge one and ends at the last switch instead
  // of before the array.
  const uint32_t I = std::min<uint32_t>(IndexedPropertyIndex, MaxSwitches - 1);
  S = Switches[I]->Caption().toStdString();
}

void TLXSwitch::SetCaption(const std::string& S) {
  // Only switches in use: a caption line of a switch beyond the count read
  // before it is dropped.
  const uint32_t I = IndexedPropertyIndex;
  if (I >= uint32_t(SwitchQty)) return;
  const QString Text = QString::fromStdString(S);
  if (Text == Switches[I]->Caption()) return;
  Switches[I]->SetCaption(Text);
  NotifyChanged();
}

void TLXSwitch::SetIsVert(const int& V) {
  const int Fw = FrameWidth;
  // Measured before the geometry changes, since the new layout resizes the switches. Two switches
  // of 50 x 30 without frame or caption make a 100 x 30 row, which turns into a 50 x 60 column.
  const int W0 = Switches[0]->width();
  const int H0 = Switches[0]->height();
  // Each switch keeps its size: the instrument takes the new shape.
  if (V == 0) {
    if (!IsVert) return;
    IsVert = false;
    setGeometry(x(), y(), SwitchQty * W0 + 2 * Fw, 2 * Fw + H0 + CaptionHeight);
  } else if (V == 1) {
    if (IsVert) return;
    IsVert = true;
    setGeometry(x(), y(), 2 * Fw + W0, SwitchQty * H0 + 2 * Fw + CaptionHeight);
  }
  PanelResize(this);
}

void TLXSwitch::GetFont(TFLFont& F) const { F = FFont; }

void TLXSwitch::SetFont(const TFLFont& F) {
  FFont = F;
  for (TSwitch* S : Switches) {
    SetControlFont(S, F);
    S->update();
  }
  NotifyChanged();
}

void TLXSwitch::SetShowSource(const bool& B) {
  ShowSource = B;
  UpdateCaption();
  NotifyChanged();
}

void TLXSwitch::SetShowDenom(const bool& B) {
  ShowDenom = B;
  UpdateCaption();
  NotifyChanged();
}

// ---------------------------------------------------------------- virtual operations

void TLXSwitch::UpdateCaption() {
  CaptionLabel->setText(QString::fromStdString(LEDCaptionText(ShowDenom, ShowSource, Denom, Source)));
  CaptionLabel->adjustSize();
  PanelResize(this);
}

void TLXSwitch::DefinitionChanged() { UpdateCaption(); }

void TLXSwitch::PanelResize(QObject*) {
  if (!CaptionLabel) return;
  const int Fw = FrameWidth;
  int Wanted = 0;
  if (ShowSource || ShowDenom) {
    CaptionLabel->move(Fw + 4, Fw + 2);
    CaptionLabel->show();
    Wanted = GetTextHeight(CaptionLabel->font()) + 4;
  } else {
    CaptionLabel->hide();
  }
  if (Wanted != CaptionHeight) {
    // The panel grows or shrinks by the caption line alone. A text height of 14 makes Wanted 18,
    // so a 30 pixel bar becomes 48 high and returns to 30 when the caption goes.
    const int Delta = Wanted - CaptionHeight;
    // Set first: the height change below re-enters here at once, and must
    // find the caption already counted so the switches keep their height.
    CaptionHeight = Wanted;
    SetSizeY(height() + Delta);
  }
  int Top = Fw + CaptionHeight;
  const int InnerW = std::max(width() - 2 * Fw, 0);
  const int InnerH = std::max(height() - Top - Fw, 0);
  if (IsVert) {
    const int H = InnerH / SwitchQty;
    // The pixels left over by the division go one each to the first switches, so the bar is filled
    // without a gap: 100 pixels for 3 switches become 34, 33 and 33.
    int R = InnerH % SwitchQty;
    for (int I = 0; I < SwitchQty; ++I) {
      TSwitch* S = Switches[size_t(I)];
      const int SH = R > 0 ? H + 1 : H;
      if (R > 0) --R;
      S->setGeometry(Fw, Top, InnerW, SH);
      Top += SH;
      S->show();
    }
  } else {
    const int W = InnerW / SwitchQty;
    int R = InnerW % SwitchQty;
    int Left = Fw;
    for (int I = 0; I < SwitchQty; ++I) {
      TSwitch* S = Switches[size_t(I)];
      const int SW = R > 0 ? W + 1 : W;
      if (R > 0) --R;
      S->setGeometry(Left, Top, SW, InnerH);
      Left += SW;
      S->show();
    }
  }
  for (int I = SwitchQty; I < MaxSwitches; ++I) Switches[size_t(I)]->hide();
}

TLXElement* TLXSwitch::Clone() {
  auto* Copy = static_cast<TLXSwitch*>(ElemCreate());
  SwitchEditElement = Copy;
  return CloneInto(Copy);
}

// ---------------------------------------------------------------- switching

uint32_t TLXSwitch::PressedBits() const {
  // Switches 0 and 2 pressed give 1 + 4 = 5; all ten give 1023.
  uint32_t Bits = 0;
  for (int I = 0; I < SwitchQty; ++I)
    if (Switches[size_t(I)]->Checked()) Bits |= 1u << I;
  return Bits;
}

// A TSwitch only reports the click and leaves its state alone, so the new state is set here, by
// mode.
void TLXSwitch::SwitchClick(TSwitch* Sender) {
  int K = 0;
  for (int I = 0; I < SwitchQty; ++I)
    if (Switches[size_t(I)] == Sender) K = I;
  TSwitch* S = Switches[size_t(K)];
  double V = 0;
  switch (SwitchMode) {
    case smXor:
      // A click on the selected switch neither releases it nor sends its number again.
      if (K == SelectedSwitch) return;
      Switches[size_t(SelectedSwitch)]->SetChecked(false);
      SelectedSwitch = K;
      S->SetChecked(true);
      V = K;
      break;
    case smSwitchbar:
      S->SetChecked(!S->Checked());
      // Switch 3 sends 31 when turned on and 30 when turned off.
      V = 10 * K + (S->Checked() ? 1 : 0);
      break;
    default:
      S->SetChecked(!S->Checked());
      // Read after the toggle, so the number includes the switch just clicked.
      V = PressedBits();
      break;
  }
  // The switches have changed whether or not the value can go out.
  if (!CanSend()) return;
  ShowSendAnim(Terminal->SendFloat(OutChannel, V));
}

int32_t TLXSwitch::ControlNumber(double V) {
  const double X = V + 0.000001;
  // NaN, the infinities and numbers beyond 32 bits mean no switch, like
  // negative ones; a fraction above -1 cuts to 0.
  if (!std::isfinite(X) || X >= 2147483648.0 || X <= -1.0) return -1;
  return TruncToInt(X);
}

void TLXSwitch::ControlValue(TLXElement* Sender) {
  // The number of this value, worked out now: by the time the GUI thread
  // applies it, the sub-element may hold the next one.
  const double V = (Sender ? Sender : ControlElement)->Value.load();
  // A value below 0 names no switch in any mode, though cutting -0.5 or -1
  // towards zero would give switch 0; only the rounding allowance that
  // makes 2.9999995 count as 3 lets a hair below 0 count as 0.
  if (!(V + 0.000001 >= 0)) return;
  const int32_t N = ControlNumber(V);
  if (N < 0) return;
  DispatchControl(this, [this, N] { ApplyControl(N); });
}

// N must not be negative, because it is used as an index; ControlValue sees to that.
void TLXSwitch::ApplyControl(int32_t N) {
  switch (SwitchMode) {
    case smXor:
      if (N >= SwitchQty || N == SelectedSwitch) return;
      Switches[size_t(SelectedSwitch)]->SetChecked(false);
      SelectedSwitch = N;
      Switches[size_t(N)]->SetChecked(true);
      break;
    case smSwitchbar: {
      // Undoes the coding of SwitchClick: 31 turns switch 3 on, 30 turns it off. Any last digit
      // other than 0 counts as on.
      const int32_t I = N / 10;
      if (I >= SwitchQty) return;
      Switches[size_t(I)]->SetChecked(N % 10 != 0);
      break;
    }
    default:
      // Each switch in use is set or cleared from its own bit, so 5 presses 0 and 2 and releases
      // the others; bits beyond the count are ignored.
      for (int I = 0; I < SwitchQty; ++I) Switches[size_t(I)]->SetChecked((N >> I) & 1);
      break;
  }
}

// Reads the initial value as bits in xor mode too, where 2 selects switch 1 and not switch 2. The
// loop leaves SelectedSwitch at the highest set bit: 6 sets bits 1 and 2, so switch 2 stays and
// switch 1 is released again. A value that names no number falls back to 1, switch 0.
void TLXSwitch::ControlReset(TLXElement*) {
  int32_t N = ControlNumber(InitialValue);
  if (N < 0) N = 1;
  SelectedSwitch = 0;
  for (int I = 0; I < SwitchQty; ++I) {
    const bool On = (N >> I) & 1;
    Switches[size_t(I)]->SetChecked(On);
    if (On) SelectedSwitch = I;
  }
  if (SwitchMode != smXor) return;
  // One switch only: the highest set bit wins, none set means switch 0.
  if (Switches[size_t(SelectedSwitch)]->Checked()) {
    for (int I = 0; I < MaxSwitches; ++I)
      if (I != SelectedSwitch) Switches[size_t(I)]->SetChecked(false);
  } else {
    Switches[0]->SetChecked(true);
  }
}
