/*
 * Turns a number and its display settings into the text of two child labels, the value at the
 * right and a caption at the left. The decimals and unit setters go through UpdateDisplay, which
 * builds the value text with ValueText. The caption flags go through UpdateCaption, which builds
 * its text with CaptionText and then calls PanelResize, because the caption's width decides where
 * the value label starts. BuildSchema has to run before an element is constructed, since the
 * constructor copies the NumericDispSchema pointer.
 */
#include "instruments/kinds/numericdisp/uLXNumericDisp.h"

#include <QApplication>
#include <algorithm>

#include "core/uConvert.h"
#include "instruments/base/uLXElementKinds.h"
#include "widgets/uDrawHelpers.h"

namespace {

constexpr std::string_view kTypeName = "LXNumericDisp";
constexpr int kLabelFontSize = 12;

TKindLabel* MakeLabel(TLXElement* Owner, Qt::Alignment Align) {
  auto* L = new TKindLabel(Owner);
  L->setAlignment(Align | Qt::AlignVCenter);
  L->SetPointSize(kLabelFontSize);
  // Both labels start on the same area, 8 pixels in from each edge; PanelResize later places them
  // by the caption's width.
  L->setGeometry(8, 8, Owner->width() - 16, Owner->height() - 16);
  return L;
}

}  // namespace

TLXNumericDisp::TLXNumericDisp(QWidget* AOwner) : TLXElement(AOwner) {
  ApplyKindInfo(*this, kTypeName);
  LXFileLoadSet = NumericDispSchema;
  // UpdateDisplay leaves the value label alone while this flag is false, so it is set before the
  // call that ends the constructor.
  ValueIsNumeric.store(true);
  ValueLabel = MakeLabel(this, Qt::AlignRight);
  ValueLabel->setText(QStringLiteral("0"));
  CaptionLabel = MakeLabel(this, Qt::AlignLeft);
  InstallPanelResize();
  AcquireEditComp();
  UpdateDisplay();
}

TLXElement* TLXNumericDisp::ElemCreate() { return new TLXNumericDisp(ActiveSheetOwner()); }
LUMATRA_KIND_CLASS(TLXNumericDisp)

void TLXNumericDisp::BuildSchema() {
  const TElementKindInfo* Info = FindElementKind(kTypeName);
  NumericDispSchema = TFLSet::Create(Info->Section, [] { return static_cast<TFLObject*>(ElemCreate()); });
  using C = TLXNumericDisp;
  AddDisabledEntry();
  AddDenomEntry();
  AddSourceEntry();
  TFLEString::Create("unit")->Bind<C>(&C::GetUnit, &C::SetUnit);
  AddPositionEntry();
  AddSizeEntry();
  TFLEBool::Create<C>("showName", &C::GetShowName, &C::SetShowName);
  TFLEBool::Create<C>("showSource", &C::GetShowSource, &C::SetShowSource);
  TFLEBool::Create<C>("showUnit", &C::GetShowUnit, &C::SetShowUnit);
  TFLEInteger::Create("decimal")->Bind<C>(&C::GetDecimal, &C::SetDecimal);
  TFLEBool::Create<C>("fixedDecimal", &C::GetFixedDecimal, &C::SetFixedDecimal);
  TFLEFont::Create("font")->Bind<C>(&C::GetFont, &C::SetFont);
  AddBckGndColorEntry();
  AddFrameColorEntry();
  AddFrameWidthEntry();
}

// ---------------------------------------------------------------- texts

std::string TLXNumericDisp::ValueText(double V, int Decimal, bool FixedDecimal, bool ShowUnit,
                                      const std::string& Unit) {
  std::string T = FloatToStrGeneral(V);
  // NaN and the infinities have no decimals to cut.
  if (std::isfinite(V)) T = FormatDecimals(T, Decimal, FixedDecimal);
  // The unit follows without a space, and NaN or an infinity gets it too.
  if (ShowUnit) T += Unit;
  return T;
}

std::string TLXNumericDisp::CaptionText(bool ShowName, bool ShowSource, const std::string& Denom,
                                        const std::string& Source) {
  std::string T;
  // Name "U" and definition "a+b", both shown, give "U=a+b="; an empty part drops its "=" as well.
  if (ShowName && !Denom.empty()) T += Denom + "=";
  if (ShowSource && !Source.empty()) T += Source + "=";
  return CutText(T, 255);
}

// ---------------------------------------------------------------- accessors

void TLXNumericDisp::SetDecimal(const int& V) {
  int D = V;
  // ClampInt changes D in place: -3 becomes 0 and 25 becomes 20.
  ClampInt(D, 0, MaxDecimal);
  Decimal = D;
  SetValue(Value.load());
  UpdateDisplay();
  NotifyChanged();
}

void TLXNumericDisp::SetFixedDecimal(const bool& B) {
  FixedDecimal = B;
  UpdateDisplay();
  NotifyChanged();
}

void TLXNumericDisp::SetUnit(const std::string& S) {
  Unit = CutText(S, MaxUnitLength);
  UpdateDisplay();
  NotifyChanged();
}

void TLXNumericDisp::SetShowName(const bool& B) {
  ShowName = B;
  UpdateCaption();
  NotifyChanged();
}

void TLXNumericDisp::SetShowSource(const bool& B) {
  ShowSource = B;
  UpdateCaption();
  NotifyChanged();
}

void TLXNumericDisp::SetShowUnit(const bool& B) {
  ShowUnit = B;
  UpdateDisplay();
  NotifyChanged();
}

void TLXNumericDisp::SetFont(const TFLFont& F) {
  ValueLabel->SetFLFont(F);
  CaptionLabel->SetFLFont(F);
  // The caption's width depends on its font, so the labels are laid out again once both have the
  // new one.
  PanelResize(this);
  NotifyChanged();
}

// ---------------------------------------------------------------- virtual operations

void TLXNumericDisp::UpdateDisplay() {
  TLXElement::UpdateDisplay();
  // A value that is not numeric gets only the base class's update; the label keeps its last text.
  if (!ValueIsNumeric.load()) return;
  ValueLabel->setText(QString::fromStdString(ValueText(Value.load(), Decimal, FixedDecimal, ShowUnit, Unit)));
}

void TLXNumericDisp::ResetToInitial() {
  Value.store(0.0);
  UpdateDisplay();
}

void TLXNumericDisp::UpdateCaption() {
  CaptionLabel->setText(QString::fromStdString(CaptionText(ShowName, ShowSource, Denom, Source)));
  PanelResize(this);
}

void TLXNumericDisp::DefinitionChanged() { UpdateCaption(); }

void TLXNumericDisp::PanelResize(QObject*) {
  const int Fw = FrameWidth;
  const int H = height() - 2 * Fw;
  const int Tw = GetTextWidth(CaptionLabel->text(), CaptionLabel->font());
  CaptionLabel->setGeometry(Fw + 3, Fw, Tw, H);
  // With width 200, frame 2 and a caption 50 wide, the caption starts at 5 and the value label at
  // 49 with width 146, so it ends at 195. A caption wider than the element gives width 0, not a
  // negative one.
  ValueLabel->setGeometry(Fw + Tw - 3, Fw, std::max(width() - 2 * Fw - Tw, 0), H);
}

TLXElement* TLXNumericDisp::Clone() {
  auto* Copy = static_cast<TLXNumericDisp*>(ElemCreate());
  NumericDispEditElement = Copy;
  return CloneInto(Copy);
}
