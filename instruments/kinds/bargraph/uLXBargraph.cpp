/*
 * Joins a painted bar, a caption, two scale labels and a nested output element into one
 * instrument. A value taken by SetValue reaches the bar through UpdateDisplay as a fraction of the
 * scale; a drag comes back through the bar's callback to SendPosition, which stores the value and
 * sends it. Layout has a fixed order: caption height and room for the marks first, since
 * PanelResize takes both off the bar. BuildSchema has to run before an element is made, because
 * the constructor picks up the set.
 */
#include "instruments/kinds/bargraph/uLXBargraph.h"

#include <algorithm>

#include "core/uConvert.h"
#include "core/uTerminal.h"
#include "instruments/base/uAnim.h"
#include "instruments/base/uLXElementKinds.h"
#include "widgets/uDrawHelpers.h"

namespace {

constexpr std::string_view kTypeName = "LXBarGraph";
constexpr std::string_view kOutTypeName = "LXBarGraphOut";
constexpr TColor kBackColor = 0xA6A6A6;

QString Q(const std::string& S) { return QString::fromStdString(S); }

}  // namespace

// ---------------------------------------------------------------- life

TLXBargraph::TLXBargraph(QWidget* AOwner) : TLXAnimElement(AOwner) {
  ApplyKindInfo(*this, kTypeName);
  LXFileLoadSet = BargraphSchema;
  Frame->SetBrushColor(kBackColor);
  Bar = new TBargraph(this);
  Bar->move(0, 0);
  Bar->Mode.store(2);
  Bar->IsVert = true;
  Bar->ClearanceX = 5;
  Bar->ClearanceY = 5;
  Bar->StepClearance = 2;
  Bar->StepQty = 10;
  Bar->SetPosition(0.5);
  Bar->EffectA = true;
  Bar->LightColor = 0x0080FF;
  Bar->DarkColor = 0xE9E9E9;
  Bar->ScaleBckGndColor = 0x707070;
  // The bar deals only in fractions of its length; these callbacks convert with the scale limits
  // in force at the time of the call.
  Bar->PresentFraction = [this] { return ValueToFraction(Value.load()); };
  Bar->SendPosition = [this](double F) { SendPosition(F); };
  Bar->NotifyUpdate = [this] { NotifyUpdateHook(); };
  Bar->show();
  CaptionLabel = new TKindLabel(this);
  CaptionLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  CaptionLabel->setText(QStringLiteral("name"));
  CaptionLabel->hide();
  MinLabel = new TKindLabel(this);
  MinLabel->hide();
  MaxLabel = new TKindLabel(this);
  MaxLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  MaxLabel->hide();
  OutElement = CreateNested<TLXElement>(cmOutput, kOutTypeName);
  InstallPanelResize();
  UpdateCaptionLabel();
  // Only now is the bar laid out: edit mode's snapshot shows it as it is.
  AcquireEditComp();
}

TLXBargraph::~TLXBargraph() { delete OutElement; }

TLXElement* TLXBargraph::ElemCreate() { return new TLXBargraph(ActiveSheetOwner()); }
LUMATRA_KIND_CLASS(TLXBargraph)

void TLXBargraph::BuildSchema() {
  const TElementKindInfo* Info = FindElementKind(kTypeName);
  BargraphSchema = TFLSet::Create(Info->Section, [] { return static_cast<TFLObject*>(ElemCreate()); });
  using E = TLXBargraph;
  AddDisabledEntry();
  AddDenomEntry();
  AddSourceEntry(sKeyInSource);
  TFLEString::Create(sKeyOutSource)->Bind<E>(&E::GetOutSource, &E::SetOutSource);
  TFLEString::Create("unit")->Bind<E>(&E::GetUnit, &E::SetUnit);
  TFLEBool::Create<E>("showName", &E::GetShowName, &E::SetShowName);
  TFLEBool::Create<E>("showSource", &E::GetShowSource, &E::SetShowSource);
  TFLEBool::Create<E>("showUnit", &E::GetShowUnit, &E::SetShowUnit);
  // The place of a name is the number stored: in is 0, out 1, inOut 2, as SetValue and
  // ShowCompileState test them. Reordering the names would change the meaning of the modes.
  TFLEEnum::Create("mode")->Bind<E>(&E::GetMode, &E::SetMode)->Names = {"in", "out", "inOut"};
  TFLEEnum::Create("orientation")->Bind<E>(&E::GetOrientation, &E::SetOrientation)->Names = {"horz", "vert"};
  TFLEBool::Create<E>("showMarks", &E::GetShowMarks, &E::SetShowMarks);
  AddPositionEntry();
  AddSizeEntry();
  TFLEReal::Create("minScale")->Bind<E>(&E::GetMinScale, &E::SetMinScale);
  TFLEReal::Create("maxScale")->Bind<E>(&E::GetMaxScale, &E::SetMaxScale);
  TFLEInteger::Create("stepQty")->Bind<E>(&E::GetStepQty, &E::SetStepQty);
  TFLEInteger::Create("stepClearance")->Bind<E>(&E::GetStepClearance, &E::SetStepClearance);
  TFLEIntXY::Create("clearance")->Bind<E>(&E::GetClearanceX, &E::SetClearanceX, &E::GetClearanceY, &E::SetClearanceY);
  TFLEBool::Create<E>("effectA", &E::GetEffectA, &E::SetEffectA);
  TFLEBool::Create<E>("effectB", &E::GetEffectB, &E::SetEffectB);
  AddBckGndColorEntry();
  TFLEColor::Create("scaleBckGndColor")->Bind<E>(&E::GetScaleBckGndColor, &E::SetScaleBckGndColor);
  TFLEColor::Create("lightColor")->Bind<E>(&E::GetLightColor, &E::SetLightColor);
  TFLEColor::Create("darkColor")->Bind<E>(&E::GetDarkColor, &E::SetDarkColor);
  AddFrameColorEntry();
  AddFrameWidthEntry();
  AddShowAnimEntry();
}

TLXElement* TLXBargraph::Clone() {
  auto* Copy = static_cast<TLXBargraph*>(ElemCreate());
  BargraphEditElement = Copy;
  return CloneInto(Copy);
}

// ---------------------------------------------------------------- values

void TLXBargraph::SetValue(double AValue) {
  // In mode out only the mouse moves the bar.
  if (Bar->Mode.load() == 1) return;
  TLXAnimElement::SetValue(AValue);
}

// A value that is not numeric leaves the bar where it was. On a scale of 0 to 100 a value of 25
// gives 0.25, and 150 gives 1.5, which SetPosition cuts to 1.
void TLXBargraph::UpdateDisplay() {
  TLXAnimElement::UpdateDisplay();
  if (!ValueIsNumeric.load()) return;
  Bar->SetPosition(ValueToFraction(Value.load()));
}

// Stores the value directly, past SetValue, so that mode out does not block it. Zero need not be
// an empty bar: on a scale from -50 to 50 it lies at 0.5.
void TLXBargraph::ResetToInitial() {
  Value.store(0.0);
  UpdateDisplay();
}

// Takes the fraction at which a drag ended. On a scale of -20 to 80 a fraction of 0.5 becomes 30.
void TLXBargraph::SendPosition(double Fraction) {
  const double V = FractionToValue(Fraction);
  // The bar keeps the dragged position, sent or not.
  Value.store(V);
  const bool Anim = ShowAnim.load();
  // The connection is tested before the output definition, so while disconnected the animation
  // says not sent, even when the definition is invalid too.
  if (!Terminal || !Terminal->Connected.load()) {
    if (Anim) new TAnim(this, width(), TAnim::BarHeight, akNotSent);
  } else if (OutElement->DefValid) {
    ShowSendAnim(Terminal->SendFloat(OutElement->OutChannel, V));
  } else if (Anim) {
    new TAnim(this, width(), TAnim::BarHeight, akInvalid);
  }
}

// ---------------------------------------------------------------- layout

void TLXBargraph::UpdateCaption() { UpdateCaptionLabel(); }

void TLXBargraph::DefinitionChanged() { UpdateCaptionLabel(); }

// The name Temp with the source T1 gives "Temp =T1"; the source alone keeps its leading blank.
// With neither flag CaptionHeight is 0, which tells PanelResize to move the bar up to the frame.
void TLXBargraph::UpdateCaptionLabel() {
  std::string Text;
  if (ShowName) Text = Denom;
  // Also in mode out: the output definition is never shown.
  if (ShowSource) Text += " =" + Source;
  if (ShowName || ShowSource) {
    CaptionLabel->setText(Q(Text));
    CaptionHeight = GetTextHeight(CaptionLabel->font());
    CaptionLabel->resize(CaptionLabel->width(), CaptionHeight);
    CaptionLabel->show();
  } else {
    CaptionHeight = 0;
    CaptionLabel->hide();
  }
  // The marks come first, because this sets the MarksWidth and MarksHeight that PanelResize takes
  // off the bar.
  ArrangeScaleLabels();
  PanelResize(this);
}

void TLXBargraph::PanelResize(QObject*) {
  if (!Bar) return;
  const int Fw = FrameWidth, W = width(), H = height();
  // With a frame of 2 and a caption 16 high the bar starts at 23. The caption begins 3 below the
  // frame and ends at 21, which leaves two pixels between them.
  Bar->move(Fw, CaptionHeight != 0 ? Fw + CaptionHeight + 5 : Fw);
  CaptionLabel->setGeometry(Fw + 6, Fw + 3, std::max(W - 2 * Fw - 6, 0), CaptionLabel->height());
  // The marks stand beside a vertical bar and below a horizontal one, so only one side gives up
  // room. The limit of 0 keeps a small element from asking for a negative size.
  if (Bar->IsVert)
    Bar->resize(std::max(W - 2 * Fw - MarksWidth, 0), std::max(H - Bar->y() - Fw, 0));
  else
    Bar->resize(std::max(W - 2 * Fw, 0), std::max(H - Bar->y() - Fw - MarksHeight, 0));
  // The labels are placed by the bar's position and size, so they follow once it has moved.
  ArrangeScaleLabels();
}

void TLXBargraph::ArrangeScaleLabels() {
  auto Fill = [this](TKindLabel* L, double V) {
    std::string S = FloatToStrGeneral(V);
    if (ShowUnit) S += Unit;
    const QString T = Q(S);
    L->setText(T);
    L->resize(GetTextWidth(T, L->font()), GetTextHeight(L->font()));
  };
  Fill(MinLabel, MinScale);
  Fill(MaxLabel, MaxScale);
  // Measured even while the marks are hidden: SetShowMarks needs the sizes to know by how much the
  // element grows.
  LabelWidth = std::max(MinLabel->width(), MaxLabel->width()) + 6;
  LabelHeight = GetTextHeight(MinLabel->font());
  if (!ShowMarks) {
    MarksWidth = MarksHeight = 0;
    MinLabel->hide();
    MaxLabel->hide();
    return;
  }
  // Both are set whatever the orientation, so that SetOrientation can size the element for the
  // direction it turns to.
  MarksWidth = LabelWidth;
  MarksHeight = LabelHeight;
  MinLabel->show();
  const int Fw = FrameWidth, W = width(), H = height();
  const int Cx = Bar->ClearanceX, Cy = Bar->ClearanceY;
  if (Bar->IsVert) {
    // With height 100, frame 2, clearance 5 and labels 16 high this gives 81. The label then ends
    // at 97, four pixels past the clearance's edge at 93.
    MinLabel->move(Bar->width() + Fw + 2, H - Fw - Cy - MaxLabel->height() + 4);
    MaxLabel->move(MinLabel->x(), Bar->y() + Cy - 4);
    // The upper label gives way when both do not fit. With clearance 5 and labels 16 high, a bar
    // of 60 leaves 16 and shows it; a bar of 40 leaves -4 and hides it.
    MaxLabel->setVisible(Bar->height() - 2 * Cy - 2 * MinLabel->height() - 2 >= 0);
  } else {
    MinLabel->move(Cx + Fw, Bar->y() + Bar->height());
    MaxLabel->move(W - Fw - Cx - MaxLabel->width(), MinLabel->y());
    MaxLabel->setVisible(W - 2 * Cx - 2 * Fw - MinLabel->width() - MaxLabel->width() - 4 >= 0);
  }
}

// ---------------------------------------------------------------- compile state

void TLXBargraph::ShowCompileState() {
  if (IsNested) return;
  auto Judge = [](const TLXElement* E) {
    if (E->DefEmpty) return clElementFrame;
    return E->DefValid ? clCompileValid : clCompileInvalid;
  };
  const uint32_t Mode = Bar->Mode.load();
  TColor Color;
  if (Disabled) {
    Color = clElementFrame;
  } else if (Mode == 0) {
    Color = Judge(this);
  } else if (Mode == 1) {
    Color = Judge(OutElement);
  } else if (Mode == 2) {
    const TLXElement* Out = OutElement;
    // An empty side does not count against the other: one empty and one valid definition are valid
    // together, while a single invalid one that is not empty makes the whole invalid.
    if (DefEmpty && Out->DefEmpty)
      Color = clElementFrame;
    else if ((DefValid || DefEmpty) && (Out->DefValid || Out->DefEmpty))
      Color = clCompileValid;
    else
      Color = clCompileInvalid;
  } else {
    return;
  }
  Frame->SetPenColor(Color);
}

// ---------------------------------------------------------------- accessors

void TLXBargraph::SetOrientation(const int& O) {
  const bool Vert = O == 1;
  if (Vert == Bar->IsVert) return;
  const int Fw = FrameWidth;
  // Set before the resize, so that a layout from here on works in the new direction. The bar's
  // sides change places: a bar 200 wide and 40 high, with marks 30 wide, frame 2 and no caption,
  // makes an element 74 wide and 204 high.
  Bar->IsVert = Vert;
  if (Vert)
    setGeometry(x(), y(), 2 * Fw + Bar->height() + MarksWidth, 2 * Fw + CaptionHeight + Bar->width());
  else
    setGeometry(x(), y(), 2 * Fw + Bar->height(), 2 * Fw + CaptionHeight + Bar->width() + MarksHeight);
  UpdateCaptionLabel();
  PanelResize(this);
  NotifyChanged();
}

void TLXBargraph::SetMinScale(const double& V) {
  MinScale = V;
  ArrangeScaleLabels();
  PanelResize(this);
  Bar->update();
  NotifyChanged();
}

void TLXBargraph::SetMaxScale(const double& V) {
  MaxScale = V;
  ArrangeScaleLabels();
  PanelResize(this);
  Bar->update();
  NotifyChanged();
}

void TLXBargraph::BarChanged() {
  Bar->update();
  NotifyChanged();
}

void TLXBargraph::SetStepQty(const int& V) {
  // The bar divides by it.
  Bar->StepQty = std::max(V, 1);
  BarChanged();
}

void TLXBargraph::SetStepClearance(const int& V) {
  Bar->StepClearance = V;
  BarChanged();
}

void TLXBargraph::SetClearanceX(const int& V) {
  Bar->ClearanceX = BoundExtent(V);
  BarChanged();
}

void TLXBargraph::SetClearanceY(const int& V) {
  Bar->ClearanceY = BoundExtent(V);
  BarChanged();
}

void TLXBargraph::SetEffectA(const bool& B) {
  Bar->EffectA = B;
  BarChanged();
}

void TLXBargraph::SetEffectB(const bool& B) {
  Bar->EffectB = B;
  BarChanged();
}

void TLXBargraph::SetScaleBckGndColor(const TColor& C) {
  Bar->ScaleBckGndColor = C;
  BarChanged();
}

void TLXBargraph::SetLightColor(const TColor& C) {
  Bar->LightColor = C;
  BarChanged();
}

void TLXBargraph::SetDarkColor(const TColor& C) {
  Bar->DarkColor = C;
  BarChanged();
}

void TLXBargraph::SetUnit(const std::string& S) {
  // Cut first, because the labels are measured with it. UpdateCaptionLabel is called for the scale
  // labels it refreshes; the unit is no part of the caption.
  Unit = CutText(S, MaxUnitLength);
  UpdateCaptionLabel();
  NotifyChanged();
}

void TLXBargraph::SetCaptionFlag(bool& Flag, bool Other, bool B) {
  // A repeated setting must stop here, or the height would change a second time. Name and source
  // share one line, so with the source already shown, turning the name on leaves the height alone.
  if (B == Flag) return;
  Flag = B;
  if (!Other) {
    const int Line = GetTextHeight(CaptionLabel->font());
    SetSizeY(height() + (B ? Line : -Line));
  }
  UpdateCaptionLabel();
  NotifyChanged();
}

void TLXBargraph::SetShowName(const bool& B) { SetCaptionFlag(ShowName, ShowSource, B); }

void TLXBargraph::SetShowSource(const bool& B) { SetCaptionFlag(ShowSource, ShowName, B); }

void TLXBargraph::SetShowUnit(const bool& B) {
  ShowUnit = B;
  UpdateCaptionLabel();
  NotifyChanged();
}

void TLXBargraph::SetShowMarks(const bool& B) {
  if (B == ShowMarks) return;
  ShowMarks = B;
  // The element changes by what the marks take, so the bar keeps its size: a width of 80 with a
  // LabelWidth of 30 becomes 110.
  const int Sign = B ? 1 : -1;
  if (Bar->IsVert)
    SetSizeX(width() + Sign * LabelWidth);
  else
    SetSizeY(height() + Sign * LabelHeight);
  UpdateCaptionLabel();
  NotifyChanged();
}

void TLXBargraph::SetOutSource(const std::string& S) {
  OutElement->Source = CutText(S, MaxSourceLength);
  DefinitionChanged();
  NotifyChanged();
}
