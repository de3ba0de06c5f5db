/*
 * Joins a TAnalogDisp scale to an input value, this element's own, and an output value held by the
 * nested OutElement, and adds captions, number labels and the file entries for the settings.
 * Incoming values are turned into positions 0..1 for the needle; handle positions come back from
 * the scale and are turned into values, shown while dragging and sent on release. Layout runs in
 * two steps that share CaptionHeight and LabelsHeight: UpdateLabels sets texts, visibility and
 * heights, then PanelResize places everything from them. A setter that changes a text or its font
 * therefore has to call them in that order. Setters that switch parts on or off also resize the
 * element, so that the scale itself keeps its size.
 */
#include "instruments/kinds/analogdisp/uLXAnalogDisp.h"

#include <QApplication>
#include <algorithm>
#include <cmath>

#include "core/uConvert.h"
#include "core/uFileLoader.h"
#include "core/uTerminal.h"
#include "instruments/base/uAnim.h"
#include "instruments/base/uElementHost.h"
#include "instruments/base/uLXElementKinds.h"
#include "widgets/uDrawHelpers.h"

namespace {

constexpr TColor clAnalogBack = 0xF0F0F0;
constexpr std::string_view sOutTypeName = "LXAnalogOut";

// Texts are kept as UTF-8 in std::string and become QString only on their way into a widget or a
// width measurement.
QString Q(const std::string& S) { return QString::fromStdString(S); }

// V within -Max .. Max; NaN counts as 0.
double Bounded(double V, double Max) { return std::isnan(V) ? 0.0 : std::clamp(V, -Max, Max); }

}  // namespace

// ---------------------------------------------------------------- life

TLXAnalogDisp::TLXAnalogDisp(QWidget* AOwner) : TLXAnimElement(AOwner) {
  Kind = 1;
  TypeName = "LXAnalogDisp";
  ChannelMode = cmNumericIn;
  LXFileLoadSet = AnalogDispSchema;
  resize(200, 40);
  Frame->SetBrushColor(clAnalogBack);
  // The nested element carries the output's name, source, channel and value; this element's own
  // fields carry the input's.
  OutElement = CreateNested<TLXElement>(cmOutput, sOutTypeName);
  MinScale = 0.0;
  MaxScale = 100.0;
  Scale = new TAnalogDisp(this, this);
  Scale->move(0, 0);
  Scale->IsVert = false;
  Scale->Mode = TAnalogDisp::mdIn;
  Scale->Thickness = 3.0;
  Scale->SubThickness = 2.0;
  // With these defaults the main ticks on 0..100 lie at 0, 25, 50, 75 and 100, and the sub ticks 5
  // apart.
  Scale->Spacing = 4;
  Scale->Subspacing = 5;
  // The handle snaps to twentieths: a mouse position of 0.52 gives 10.4 steps, rounded to 10, so
  // 0.5 and the value 50.
  Scale->SlideSteps = 20;
  Scale->SetNeedlePos(0.0);
  Scale->show();
  NameLabel = NewLabel();
  OutNameLabel = NewLabel();
  InValueLabel = NewLabel();
  OutValueLabel = NewLabel();
  InValueLabel->setText(QStringLiteral("0"));
  OutValueLabel->setText(QStringLiteral("0"));
  InValueLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  OutValueLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Decimal = 2;
  // Label 0 has to exist from here on: UpdateLabels, MeasureLabels and both labelling methods read
  // ScaleLabels[0] without a check, and PanelResize does nothing while the list is empty.
  QLabel* First = NewLabel();
  First->setGeometry(0, LabelsTop, 0, 0);
  ScaleLabels.push_back(First);
  InstallPanelResize();
  PanelResize(this);
  AcquireEditComp();
  IsDisplay = true;
  RebuildScaleLabels();
  UpdateLabels();
  // Laid out once more because LabelCount and the caption heights were only set by the two calls
  // before.
  PanelResize(this);
}

// The scale and the labels are child widgets, which Qt deletes with their parent; the nested
// output element is deleted by hand.
TLXAnalogDisp::~TLXAnalogDisp() { delete OutElement; }

// The label starts hidden and with a placeholder geometry. The layout gives it its place, and
// whoever fills it decides whether it shows.
QLabel* TLXAnalogDisp::NewLabel() {
  auto* L = new QLabel(this);
  // Names, definitions and units are shown as typed, never as markup.
  L->setTextFormat(Qt::PlainText);
  L->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  L->setGeometry(8, 8, std::max(width() - 16, 0), std::max(height() - 16, 0));
  SetControlFont(L, FFont);
  L->hide();
  return L;
}

TLXElement* TLXAnalogDisp::ElemCreate() { return new TLXAnalogDisp(ActiveSheetOwner()); }
LUMATRA_KIND_CLASS(TLXAnalogDisp)

TLXElement* TLXAnalogDisp::Clone() {
  TLXElement* Copy = CloneInto(ElemCreate());
  // The newest copy replaces whatever AnalogDispEditElement pointed to before.
  AnalogDispEditElement = static_cast<TLXAnalogDisp*>(Copy);
  return Copy;
}

void TLXAnalogDisp::BuildSchema() {
  AnalogDispSchema = TFLSet::Create("LXANALOGDISP", [] { return static_cast<TFLObject*>(ElemCreate()); });
  using E = TLXAnalogDisp;
  AddDisabledEntry();
  AddDenomEntry();
  TFLEString::Create("outDenom")->Bind<E>(&E::GetOutDenom, &E::SetOutDenom);
  AddSourceEntry();
  TFLEString::Create("outSource")->Bind<E>(&E::GetOutSource, &E::SetOutSource);
  TFLEString::Create("unit")->Bind<E>(&E::GetUnit, &E::SetUnit);
  TFLEBool::Create<E>("showName", &E::GetShowName, &E::SetShowName);
  TFLEBool::Create<E>("showOutName", &E::GetShowOutName, &E::SetShowOutName);
  TFLEBool::Create<E>("showSource", &E::GetShowSource, &E::SetShowSource);
  TFLEBool::Create<E>("showOutSource", &E::GetShowOutSource, &E::SetShowOutSource);
  TFLEBool::Create<E>("showUnit", &E::GetShowUnit, &E::SetShowUnit);
  // The names stand in the order of mdIn 0, mdOut 1 and mdInOut 2, because SetMode stores the
  // number it gets as the scale's mode without translating it.
  TFLEEnum::Create("mode")->Bind<E>(&E::GetMode, &E::SetMode)->Names = {"in", "out", "inOut"};
  TFLEEnum::Create("orientation")->Bind<E>(&E::GetOrientation, &E::SetOrientation)->Names = {"horz", "vert"};
  TFLEBool::Create<E>("showNumeric", &E::GetShowNumeric, &E::SetShowNumeric);
  TFLEBool::Create<E>("scaleLabeling", &E::GetScaleLabeling, &E::SetScaleLabeling);
  AddPositionEntry();
  AddSizeEntry();
  TFLEInteger::Create("decimal")->Bind<E>(&E::GetDecimal, &E::SetDecimal);
  TFLEBool::Create<E>("fixedDecimal", &E::GetFixedDecimal, &E::SetFixedDecimal);
  TFLEReal::Create("minScale")->Bind<E>(&E::GetMinScale, &E::SetMinScale);
  TFLEReal::Create("maxScale")->Bind<E>(&E::GetMaxScale, &E::SetMaxScale);
  TFLEInteger::Create("spacing")->Bind<E>(&E::GetSpacing, &E::SetSpacing);
  TFLEInteger::Create("subspacing")->Bind<E>(&E::GetSubspacing, &E::SetSubspacing);
  TFLEReal::Create("thickness")->Bind<E>(&E::GetThickness, &E::SetThickness);
  TFLEReal::Create("subThickness")->Bind<E>(&E::GetSubThickness, &E::SetSubThickness);
  TFLEInteger::Create("slideSpacing")->Bind<E>(&E::GetSlideSpacing, &E::SetSlideSpacing);
  TFLEFont::Create("font")->Bind<E>(&E::GetFont, &E::SetFont);
  AddBckGndColorEntry();
  TFLEColor::Create("scaleBckGndColor")->Bind<E>(&E::GetScaleBckGndColor, &E::SetScaleBckGndColor);
  TFLEColor::Create("needleColor")->Bind<E>(&E::GetNeedleColor, &E::SetNeedleColor);
  TFLEColor::Create("scaleColor")->Bind<E>(&E::GetScaleColor, &E::SetScaleColor);
  AddFrameColorEntry();
  AddFrameWidthEntry();
  AddShowAnimEntry();
}

// ---------------------------------------------------------------- values

double TLXAnalogDisp::ScaleMin() const { return Bounded(MinScale, MaxScaleEnd); }

double TLXAnalogDisp::ScaleMax() const { return Bounded(MaxScale, MaxScaleEnd); }

// Not clamped here: 150 on a scale of 0..100 gives 1.5, which SetNeedlePos and SetSliderPos bring
// to 1. A minimum above the maximum works as well: on 100..0 the value 25 gives 0.75. Equal ends
// divide by zero, and the infinity or NaN that results ends up as 1 or 0 in those setters.
double TLXAnalogDisp::ValueToPos(double V) const { return (V - ScaleMin()) / (ScaleMax() - ScaleMin()); }

// The inverse of ValueToPos: on a scale of 20..60 the position 0.25 gives 30. With equal ends
// every position from 0 to 1 gives that one value.
double TLXAnalogDisp::PosToValue(double P) const { return (ScaleMax() - ScaleMin()) * P + ScaleMin(); }

std::string TLXAnalogDisp::NumberText(double V) const {
  return FormatDecimals(FloatToStrGeneral(V), Decimal, FixedDecimal);
}

// The unit follows the number without a space. The scale labels use NumberText instead and so
// carry no unit.
std::string TLXAnalogDisp::ValueText(double V) const {
  std::string S = NumberText(V);
  if (ShowUnit && !Unit.empty()) S += Unit;
  return S;
}

void TLXAnalogDisp::SendSliderValue(double P) {
  const double V = PosToValue(P);
  // Stored before the connection is looked at, so SpringBack and UpdateLabels go by the last
  // release even when nothing could be sent.
  OutElement->Value.store(V);
  const bool Anim = ShowAnim.load();
  // Terminal may be null, so it is tested before its Connected flag is read. A missing connection
  // is reported ahead of an invalid definition.
  if (!Terminal || !Terminal->Connected.load()) {
    if (Anim) new TAnim(this, width(), TAnim::BarHeight, akNotSent);
  } else if (!OutElement->DefValid) {
    if (Anim) new TAnim(this, width(), TAnim::BarHeight, akInvalid);
  } else {
    ShowSendAnim(Terminal->SendFloat(OutElement->OutChannel, V));
  }
}

// Changes the text only. OutElement's value stays as it was during a drag, which is what lets the
// handle spring back to it when the mouse leaves the scale sideways.
void TLXAnalogDisp::ShowSliderValue(double P) {
  if (ShowNumeric) OutValueLabel->setText(Q(ValueText(PosToValue(P))));
}

void TLXAnalogDisp::UpdateDisplay() {
  TLXAnimElement::UpdateDisplay();
  // Without a numeric value the needle and the number stay where the last numeric one put them.
  if (!ValueIsNumeric.load()) return;
  const double V = Value.load();
  Scale->SetNeedlePos(ValueToPos(V));
  if (ShowNumeric && Scale->Mode != TAnalogDisp::mdOut) InValueLabel->setText(Q(ValueText(V)));
}

// The value becomes 0, not the scale's minimum: on a scale of 20..60 that is position -0.5, so the
// needle is clamped to the low end.
void TLXAnalogDisp::ResetToInitial() {
  Value.store(0.0);
  UpdateDisplay();
}

void TLXAnalogDisp::UpdateCaption() {
  UpdateLabels();
  PanelResize(this);
}

void TLXAnalogDisp::DefinitionChanged() {
  UpdateLabels();
  PanelResize(this);
}

void TLXAnalogDisp::ShowCompileState() {
  if (IsNested) return;
  // An empty source counts as neutral whatever DefValid says, so an unused side is not coloured as
  // an error.
  auto Judge = [](const TLXElement* E) {
    if (E->Source.empty()) return clElementFrame;
    return E->DefValid ? clCompileValid : clCompileInvalid;
  };
  TColor Color = clElementFrame;
  if (Disabled) {
    Color = clElementFrame;
  } else if (Scale->Mode == TAnalogDisp::mdIn) {
    Color = Judge(this);
  } else if (Scale->Mode == TAnalogDisp::mdOut) {
    Color = Judge(OutElement);
  } else {
    // One frame colour stands for both sides: an invalid side outweighs a valid one, an empty side
    // is ignored beside a filled one, and only two empty sides give the neutral colour.
    const bool InEmpty = Source.empty();
    const bool OutEmpty = OutElement->Source.empty();
    const bool InBad = !InEmpty && !DefValid;
    const bool OutBad = !OutEmpty && !OutElement->DefValid;
    if (InEmpty && OutEmpty)
      Color = clElementFrame;
    else if (InBad || OutBad)
      Color = clCompileInvalid;
    else
      Color = clCompileValid;
  }
  Frame->SetPenColor(Color);
}

// ---------------------------------------------------------------- labels

std::string TLXAnalogDisp::InCaption() const {
  // With name "Speed", unit "km/h" and source "v" all shown, the caption is "Speed in km/h=v".
  // With the number shown too it is "Speed=v=", since the value label right after it then carries
  // the unit.
  std::string S;
  if (ShowName) S += Denom;
  if (ShowUnit && !Unit.empty() && !ShowNumeric) S += " in " + Unit;
  if (ShowSource) S += "=" + Source;
  if (ShowNumeric && (ShowName || ShowSource)) S += "=";
  return S;
}

// Built like InCaption, but with ">>" before the source, as the value goes out to it.
std::string TLXAnalogDisp::OutCaption() const {
  std::string S;
  if (ShowOutName) S += OutElement->Denom;
  if (ShowUnit && !Unit.empty() && !ShowNumeric) S += " in " + Unit;
  if (ShowOutSource) S += ">>" + OutElement->Source;
  if (ShowNumeric && (ShowOutName || ShowOutSource)) S += "=";
  return S;
}

// Sets what PanelResize relies on: the texts whose widths it measures, the label heights,
// CaptionHeight and LabelsHeight. Widths and positions are left to PanelResize, so a call to it
// has to follow.
void TLXAnalogDisp::UpdateLabels() {
  const uint32_t Mode = Scale->Mode;
  if (ShowNumeric && Mode != TAnalogDisp::mdOut) InValueLabel->setText(Q(ValueText(Value.load())));
  if (ShowNumeric && Mode != TAnalogDisp::mdIn) OutValueLabel->setText(Q(ValueText(OutElement->Value.load())));
  if (Mode != TAnalogDisp::mdOut) NameLabel->setText(Q(InCaption()));
  if (Mode != TAnalogDisp::mdIn) OutNameLabel->setText(Q(OutCaption()));

  const int TextH = GetTextHeight(NameLabel->font());
  // Every height goes back to one line of text first, because an earlier call may have left a
  // hidden caption at height 0.
  for (QLabel* L : {NameLabel, OutNameLabel, InValueLabel, OutValueLabel}) L->resize(L->width(), TextH);

  const bool InShown = ShowName || ShowUnit || ShowSource || ShowNumeric;
  bool NameOn = false, OutNameOn = false, InValueOn = false, OutValueOn = false;
  if (Mode == TAnalogDisp::mdOut) {
    OutNameOn = ShowOutName || ShowUnit || ShowOutSource || ShowNumeric;
    OutValueOn = ShowNumeric;
  } else if (Mode == TAnalogDisp::mdInOut) {
    NameOn = InShown;
    // Unlike in mode out, the unit alone does not bring up the output line here; the input line
    // already shows it.
    OutNameOn = ShowOutName || ShowOutSource || ShowNumeric;
    InValueOn = OutValueOn = ShowNumeric;
  } else {
    NameOn = InShown;
    InValueOn = ShowNumeric;
  }
  NameLabel->setVisible(NameOn);
  OutNameLabel->setVisible(OutNameOn);
  InValueLabel->setVisible(InValueOn);
  OutValueLabel->setVisible(OutValueOn);
  // A hidden caption gets height 0 so that it takes no room: PanelResize puts the output line
  // directly below the input line's height, and the sum below counts only lines that show.
  if (!NameOn) NameLabel->resize(NameLabel->width(), 0);
  if (!OutNameOn) OutNameLabel->resize(OutNameLabel->width(), 0);

  CaptionHeight = NameLabel->height() + OutNameLabel->height();
  LabelsHeight = ScaleLabeling ? GetTextHeight(ScaleLabels[0]->font()) : 0;
}

// Deletes all labels but the first and takes the label count from Spacing. The others are made
// again when a layout needs them, so PanelResize has to follow. The count is 64 bits wide, so that
// the largest Spacing plus one does not overflow.
void TLXAnalogDisp::RebuildScaleLabels() {
  for (size_t I = 1; I < ScaleLabels.size(); ++I) delete ScaleLabels[I];
  ScaleLabels.resize(1);
  SetControlFont(ScaleLabels[0], FFont);
  // Below 0 divisions label 0 still stays.
  LabelCount = int64_t(std::max(Scale->Spacing, 0)) + 1;
}

// Slot I, made on demand together with any missing before it. Slots number the labels shown, not
// the ticks, so a scale with a million divisions still gets only as many widgets as fit along it.
// The list holds pointers, so labels fetched earlier stay valid while it grows.
QLabel* TLXAnalogDisp::ScaleLabel(size_t I) {
  while (ScaleLabels.size() <= I) {
    QLabel* L = NewLabel();
    L->setGeometry(0, LabelsTop, 0, 0);
    ScaleLabels.push_back(L);
  }
  return ScaleLabels[I];
}

// Calls Each(I, At, V) for the ticks after label 0: tick number, pixels from the scale's start,
// and value. A length of 150 with 4 divisions on 0..100 gives 37, 75, 112 and 150 with 25, 50, 75
// and 100. Ticks sharing a pixel are visited once, by the first of them.
template <class F>
void TLXAnalogDisp::ForEachLabelTick(F&& Each) const {
  const int64_t Len = int64_t(Scale->ScaleEnd) - Scale->ScaleStart;
  const int64_t Spacing = std::max<int64_t>(Scale->Spacing, 1);
  const double Min = ScaleMin();
  const double Step = (ScaleMax() - Min) / double(Spacing);
  double V = Min;
  int64_t Prev = 0;
  auto Visit = [&](int64_t I, int64_t At) {
    // Tick after tick the values add up step by step; past ticks that share
    // a pixel the value is taken at once.
    V = I == Prev + 1 ? V + Step : Min + double(I) * Step;
    Prev = I;
    Each(I, At, V);
  };
  ForEachPixelStep(1, LabelCount - 1, Len, Spacing, Visit);
  // The last tick is visited apart from the others, since it might share its pixel with an earlier
  // one and be passed over; both labelling methods count on getting it, and getting it last.
  if (LabelCount > 1) Visit(LabelCount - 1, Len);
}

void TLXAnalogDisp::SetLabelText(QLabel* L, const std::string& Text) {
  const QString T = Q(Text);
  L->setText(T);
  L->resize(GetTextWidth(T, L->font()), GetTextHeight(L->font()));
}

// Slots left over from a layout with more labels must not show, nor count in MeasureLabels, so
// each labelling starts with all of them hidden.
void TLXAnalogDisp::HideScaleLabels() {
  for (QLabel* L : ScaleLabels) L->hide();
}

void TLXAnalogDisp::LabelHorzScale() {
  if (Scale->IsVert || LabelCount < 1) return;
  HideScaleLabels();
  const int FW = FrameWidth;
  // ScaleStart counts from the scale's left edge, while the labels are children of the element,
  // hence the frame width on top.
  const int X0 = Scale->ScaleStart + FW;
  QLabel* L0 = ScaleLabels[0];
  SetLabelText(L0, NumberText(ScaleMin()));
  const int W0 = L0->width();
  L0->move(X0 - W0 / 2, L0->y());
  L0->setVisible(ScaleLabeling);
  int LastX = X0, LastW = W0;
  size_t Shown = 0;  // the slot of the last label shown
  bool EndShown = false;
  int X = X0, W = W0;
  std::string Text;
  ForEachLabelTick([&](int64_t I, int64_t At, double V) {
    X = int(At + X0);
    const bool End = I == LabelCount - 1;
    // A label needs room beyond half the last one's width whatever its own
    // text; only the last one is always measured, for the end value.
    if ((LastW + 10) / 2 >= X - LastX && !End) return;
    Text = NumberText(V);
    W = GetTextWidth(Q(Text), L0->font());
    // Half of each label plus 5 pixels between them: labels 20 and 30 wide need ticks more than 30
    // pixels apart.
    if ((W + LastW + 10) / 2 < X - LastX) {
      QLabel* L = ScaleLabel(++Shown);
      SetLabelText(L, Text);
      L->move(X - W / 2, L->y());
      L->setVisible(ScaleLabeling);
      LastX = X;
      LastW = W;
      EndShown = End;
    }
  });
  // The end value takes the place of the last label that fitted.
  if (Shown != 0 && !EndShown) {
    // The end tick was visited last, so Text, W and X still hold its label. If 0, 25, 50 and 75
    // fitted but 100 did not, the label 75 becomes 100 and moves to the end. Label 0 is never
    // replaced: when nothing else fitted, the minimum stays alone.
    QLabel* Last = ScaleLabels[Shown];
    SetLabelText(Last, Text);
    Last->move(X - W / 2, Last->y());
    Last->setVisible(ScaleLabeling);
  }
}

void TLXAnalogDisp::LabelVertScale() {
  if (!Scale->IsVert || LabelCount < 1) return;
  HideScaleLabels();
  const int Yb = Scale->ScaleEnd + Scale->y();
  QLabel* L0 = ScaleLabels[0];
  const int H = GetTextHeight(L0->font());
  SetLabelText(L0, NumberText(ScaleMin()));
  L0->move(L0->x(), Yb - H / 2);
  L0->setVisible(ScaleLabeling);
  int LastY = Yb, Y = Yb;
  size_t Shown = 0;
  bool EndShown = false;
  std::string Text;
  ForEachLabelTick([&](int64_t I, int64_t At, double V) {
    // Values grow upwards while y grows downwards, so the distance is taken off the bottom end.
    Y = int(Yb - At);
    const bool End = I == LabelCount - 1;
    // All labels have the same height, so unlike on the horizontal scale the room can be judged
    // without the text: at height 16 the ticks must be at least 17 pixels apart.
    const bool Shows = H < LastY - Y;
    // Only a label that shows and the last one, for the end value, need their text.
    if (!Shows && !End) return;
    Text = NumberText(V);
    if (Shows) {
      QLabel* L = ScaleLabel(++Shown);
      SetLabelText(L, Text);
      L->move(L->x(), Y - H / 2);
      L->setVisible(ScaleLabeling);
      LastY = Y;
      EndShown = End;
    }
  });
  if (Shown != 0 && !EndShown) {
    QLabel* Last = ScaleLabels[Shown];
    SetLabelText(Last, Text);
    Last->move(Last->x(), Y - H / 2);
    Last->setVisible(ScaleLabeling);
  }
}

void TLXAnalogDisp::MeasureLabels() {
  // Without scale labels nothing of their width is kept free; the
  // orientation switch relies on it.
  if (!ScaleLabeling) {
    LabelsWidth = 0;
    return;
  }
  LabelsWidth = ScaleLabels[0]->width();
  // isHidden tells whether the label itself was hidden; isVisible would be false for every label
  // as long as the element is not on screen.
  for (QLabel* L : ScaleLabels)
    if (!L->isHidden() && L->width() > LabelsWidth) LabelsWidth = L->width();
}

// Places captions, scale and labels for the present size. It reads CaptionHeight and LabelsHeight
// from the last UpdateLabels and sets the scale's ends, LabelsWidth and the labels' row or column.
// The dimension along the scale is settled first, because the labels that fit depend on it; the
// dimension across gets what the labels leave.
void TLXAnalogDisp::PanelResize(QObject*) {
  if (!Scale || ScaleLabels.empty()) return;  // during construction
  const int FW = FrameWidth;
  const int W = width();
  const int H = height();
  auto Place = [](QLabel* L, int Left, int Top, int Width) {
    L->setGeometry(Left, Top, std::max(Width, 0), L->height());
  };
  Place(NameLabel, FW + 5, FW + 3, GetTextWidth(NameLabel->text(), NameLabel->font()));
  // The value takes the rest of the line after its caption, and its right alignment puts the
  // number at the element's right edge.
  Place(InValueLabel, NameLabel->x() + NameLabel->width(), NameLabel->y(),
        W - (NameLabel->x() + NameLabel->width()) - 5 - FW);
  Place(OutNameLabel, NameLabel->x(), NameLabel->y() + NameLabel->height(),
        GetTextWidth(OutNameLabel->text(), OutNameLabel->font()));
  Place(OutValueLabel, OutNameLabel->x() + OutNameLabel->width(), OutNameLabel->y(),
        W - (OutNameLabel->x() + OutNameLabel->width()) - 5 - FW);
  const int MaxCaption = W - 2 * FW - 5;
  for (QLabel* L : {NameLabel, OutNameLabel})
    if (L->width() > MaxCaption) L->resize(std::max(MaxCaption, 0), L->height());

  // With a frame of 1 and one caption line of 16 the scale starts at 22; without captions it
  // starts right at the frame.
  const int T = CaptionHeight != 0 ? CaptionHeight + FW + 5 : FW;
  if (!Scale->IsVert) {
    const int SW = std::max(W - 2 * FW, 0);
    Scale->setGeometry(FW, T, SW, Scale->height());
    // These must stay the same eighths that the horizontal drawing takes from the widget's width:
    // MousePos works from these two fields, and the handle would otherwise not follow the mouse. A
    // width of 200 gives 25 and 175.
    Scale->ScaleStart = SW / 8;
    Scale->ScaleEnd = (7 * SW) / 8;
    LabelHorzScale();
    MeasureLabels();
    int SH = H - T - FW;
    if (LabelsHeight >= 1) SH -= LabelsHeight;
    Scale->setGeometry(FW, T, SW, std::max(SH, 0));
    // Kept in a member as well, so that a slot ScaleLabel makes during a later layout starts in
    // this row.
    LabelsTop = T + Scale->height();
    for (QLabel* L : ScaleLabels) L->move(L->x(), LabelsTop);
  } else {
    const int SH = std::max(H - T - FW, 0);
    Scale->setGeometry(FW, T, Scale->width(), SH);
    Scale->ScaleStart = SH / 8;
    Scale->ScaleEnd = (7 * SH) / 8;
    // Needs the scale's y and ScaleEnd as just set, and has to come before MeasureLabels, whose
    // result decides how wide the scale can be.
    LabelVertScale();
    MeasureLabels();
    int SW = W - 2 * FW;
    // Of the 5 pixels, 2 lie between scale and labels and 3 between the widest label and the
    // frame.
    if (ScaleLabeling) SW -= LabelsWidth + 5;
    Scale->setGeometry(FW, T, std::max(SW, 0), SH);
    LabelsLeft = FW + Scale->width() + 2;
    for (QLabel* L : ScaleLabels) L->move(LabelsLeft, L->y());
  }
}

// ---------------------------------------------------------------- layout keeping

void TLXAnalogDisp::SaveScaleSize() {
  SavedScaleWidth = Scale->width();
  SavedScaleHeight = Scale->height();
}

void TLXAnalogDisp::SetBoundsAndLayout(int W, int H) {
  setGeometry(x(), y(), std::max(W, 0), std::max(H, 0));
  // A hidden element gets its resize event only when shown.
  PanelResize(this);
}

// Resizes the element by what the scale lost or gained against the saved size: if a caption line
// takes 21 pixels from the scale, the element grows by 21. A new size can change which labels fit
// and so their width, hence a second pass. While a file is loading, the element's size is left
// alone.
void TLXAnalogDisp::KeepScaleSize() {
  if (TFileLoad::Loading) return;
  for (int Pass = 0; Pass < 2; ++Pass) {
    if (Scale->width() == SavedScaleWidth && Scale->height() == SavedScaleHeight) return;
    SetBoundsAndLayout(width() - Scale->width() + SavedScaleWidth, height() - Scale->height() + SavedScaleHeight);
  }
}

// The size has to be saved before the layout changes it. Callers set their flag first, as
// UpdateLabels reads it.
void TLXAnalogDisp::RelayoutKeepingScale() {
  SaveScaleSize();
  UpdateLabels();
  PanelResize(this);
  KeepScaleSize();
}

// ---------------------------------------------------------------- setters

void TLXAnalogDisp::SetOutDenom(const std::string& S) {
  OutElement->Denom = CutText(S, MaxDenomLength);
  UpdateCaption();
  NotifyChanged();
}

void TLXAnalogDisp::SetOutSource(const std::string& S) {
  OutElement->Source = CutText(S, MaxSourceLength);
  DefinitionChanged();
  NotifyChanged();
}

void TLXAnalogDisp::SetUnit(const std::string& S) {
  Unit = CutText(S, MaxUnitLength);
  UpdateLabels();
  PanelResize(this);
  NotifyChanged();
}

void TLXAnalogDisp::SetShowName(const bool& B) {
  ShowName = B;
  RelayoutKeepingScale();
  NotifyChanged();
}

void TLXAnalogDisp::SetShowOutName(const bool& B) {
  ShowOutName = B;
  RelayoutKeepingScale();
  NotifyChanged();
}

void TLXAnalogDisp::SetShowSource(const bool& B) {
  ShowSource = B;
  RelayoutKeepingScale();
  NotifyChanged();
}

void TLXAnalogDisp::SetShowOutSource(const bool& B) {
  ShowOutSource = B;
  RelayoutKeepingScale();
  NotifyChanged();
}

void TLXAnalogDisp::SetShowUnit(const bool& B) {
  ShowUnit = B;
  RelayoutKeepingScale();
}

void TLXAnalogDisp::SetShowNumeric(const bool& B) {
  ShowNumeric = B;
  RelayoutKeepingScale();
}

void TLXAnalogDisp::SetScaleLabeling(const bool& B) {
  ScaleLabeling = B;
  // Saved before LabelsHeight and LabelsWidth change, so the room for the labels is added to the
  // element and not taken from the scale.
  SaveScaleSize();
  RebuildScaleLabels();
  UpdateLabels();
  PanelResize(this);
  KeepScaleSize();
}

void TLXAnalogDisp::SetMode(const int& M) {
  Scale->Mode = uint32_t(M);
  Scale->update();
  RelayoutKeepingScale();
  NotifyChanged();
}

void TLXAnalogDisp::SetOrientation(const int& O) {
  // The long side stays the long side.
  const int RememberedW = Scale->height();
  const int RememberedH = Scale->width();
  const int FW = FrameWidth;
  const bool Vert = O != 0;
  // Width and height trade places as the size to keep: a scale of 200 by 30 becomes 30 by 200.
  SavedScaleWidth = RememberedW;
  SavedScaleHeight = RememberedH;
  if (Vert == Scale->IsVert) return;
  Scale->IsVert = Vert;
  Scale->update();
  // A first estimate of the outer size from the label measures of the old orientation;
  // KeepScaleSize at the end corrects it once the new labels are measured.
  if (!TFileLoad::Loading) {
    if (Vert)
      SetBoundsAndLayout(2 * FW + RememberedW + LabelsWidth, 2 * FW + CaptionHeight + RememberedH);
    else
      SetBoundsAndLayout(2 * FW + RememberedW, 2 * FW + CaptionHeight + RememberedH + LabelsHeight);
  }
  UpdateLabels();
  PanelResize(this);
  KeepScaleSize();
}

void TLXAnalogDisp::SetDecimal(const int& D) {
  int V = D;
  ClampInt(V, 0, MaxDecimal);
  Decimal = V;
  UpdateLabels();
  PanelResize(this);
  NotifyChanged();
}

void TLXAnalogDisp::SetFixedDecimal(const bool& B) {
  FixedDecimal = B;
  UpdateLabels();
  PanelResize(this);
  NotifyChanged();
}

// The settings keep the numbers they are given (a NaN from the page as 0);
// the drawing and the labels bound what they use of them.

void TLXAnalogDisp::SetMinScale(const double& V) {
  MinScale = std::isnan(V) ? 0.0 : V;
  PanelResize(this);
  // The value stays but its position depends on the ends: with the maximum at 100, raising the
  // minimum from 0 to 50 moves the value 75 from 0.75 to 0.5.
  SetValue(Value.load());
  Scale->update();
  NotifyChanged();
}

void TLXAnalogDisp::SetMaxScale(const double& V) {
  MaxScale = std::isnan(V) ? 0.0 : V;
  PanelResize(this);
  SetValue(Value.load());
  Scale->update();
  NotifyChanged();
}

void TLXAnalogDisp::SetSpacing(const int& S) {
  Scale->Spacing = S;
  // LabelCount has to match the new Spacing before the layout, which takes the tick numbers and
  // the end label from it.
  RebuildScaleLabels();
  PanelResize(this);
  Scale->update();
  NotifyChanged();
}

// For settings that change only the scale's picture: the fields are written directly, so the
// repaint is asked for here, and no layout is needed.
void TLXAnalogDisp::ScaleChanged() {
  Scale->update();
  NotifyChanged();
}

void TLXAnalogDisp::SetSubspacing(const int& S) {
  Scale->Subspacing = S;
  ScaleChanged();
}

void TLXAnalogDisp::SetThickness(const double& T) {
  Scale->Thickness = T;
  ScaleChanged();
}

void TLXAnalogDisp::SetSubThickness(const double& T) {
  Scale->SubThickness = T;
  ScaleChanged();
}

void TLXAnalogDisp::SetScaleBckGndColor(const TColor& C) {
  Scale->BackColor = C;
  ScaleChanged();
}

void TLXAnalogDisp::SetNeedleColor(const TColor& C) {
  Scale->NeedleColor = C;
  ScaleChanged();
}

void TLXAnalogDisp::SetScaleColor(const TColor& C) {
  Scale->ScaleColor = C;
  ScaleChanged();
}

void TLXAnalogDisp::GetFont(TFLFont& F) const { F = FFont; }

void TLXAnalogDisp::SetFont(const TFLFont& F) {
  // Stored first, because RebuildScaleLabels and the labels made after it take their font from
  // FFont.
  FFont = F;
  for (QLabel* L : {NameLabel, OutNameLabel, InValueLabel, OutValueLabel}) SetControlFont(L, F);
  RebuildScaleLabels();
  UpdateLabels();
  PanelResize(this);
  PanelResize(this);
  NotifyChanged();
}
