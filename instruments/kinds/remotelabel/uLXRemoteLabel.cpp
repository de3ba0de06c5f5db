/*
 * Puts received text on a child label that fills the panel inside its frame. Incoming text reaches
 * the label through UpdateDisplay, which copies the element's stored text; on construction and
 * reset the initial text is stored and takes the same way. BuildSchema has to run before the first
 * label is constructed, because the constructor takes over the schema pointer as it stands then.
 */
#include "instruments/kinds/remotelabel/uLXRemoteLabel.h"

#include "instruments/base/uLXElementKinds.h"

namespace {

constexpr std::string_view kTypeName = "LXRemoteLabel";
constexpr int kLabelFontSize = 12;

}  // namespace

TLXRemoteLabel::TLXRemoteLabel(QWidget* AOwner) : TLXElement(AOwner) {
  ApplyKindInfo(*this, kTypeName);
  LXFileLoadSet = RemoteLabelSchema;
  TextLabel = new TKindLabel(this);
  TextLabel->setAlignment(Qt::AlignCenter);
  TextLabel->setWordWrap(true);
  TextLabel->SetPointSize(kLabelFontSize);
  TextLabel->setText(QString::fromStdString(InitVal));
  TextLabel->setGeometry(8, 8, width() - 16, height() - 16);
  InstallPanelResize();
  AcquireEditComp();
  StoreText(InitVal);
  UpdateDisplay();
}

TLXElement* TLXRemoteLabel::ElemCreate() { return new TLXRemoteLabel(ActiveSheetOwner()); }
LUMATRA_KIND_CLASS(TLXRemoteLabel)

void TLXRemoteLabel::BuildSchema() {
  const TElementKindInfo* Info = FindElementKind(kTypeName);
  RemoteLabelSchema = TFLSet::Create(Info->Section, [] { return static_cast<TFLObject*>(ElemCreate()); });
  using C = TLXRemoteLabel;
  AddDisabledEntry();
  AddDenomEntry();
  AddSourceEntry();
  AddPositionEntry();
  AddSizeEntry();
  TFLEString::Create(sKeyInitVal)->Bind<C>(&C::GetInitVal, &C::SetInitVal);
  TFLEFont::Create("font")->Bind<C>(&C::GetFont, &C::SetFont);
  AddBckGndColorEntry();
  AddFrameColorEntry();
  AddFrameWidthEntry();
}

void TLXRemoteLabel::SetInitVal(const std::string& S) {
  InitVal = S;
  TextLabel->setText(QString::fromStdString(InitVal));
  NotifyChanged();
}

void TLXRemoteLabel::SetFont(const TFLFont& F) {
  TextLabel->SetFLFont(F);
  NotifyChanged();
}

void TLXRemoteLabel::UpdateDisplay() {
  TLXElement::UpdateDisplay();
  // While the value is numeric the label is left alone and keeps the text it last showed.
  if (ValueIsNumeric.load()) return;
  TextLabel->setText(QString::fromStdString(GetText()));
}

void TLXRemoteLabel::ResetToInitial() {
  // Stored before the refresh, because UpdateDisplay reads the stored text and not InitVal.
  StoreText(InitVal);
  UpdateDisplay();
}

void TLXRemoteLabel::PanelResize(QObject*) {
  // A FrameWidth of 2 on a 100 x 40 panel gives the label 96 x 36 at (2, 2).
  TextLabel->setGeometry(FrameWidth, FrameWidth, width() - 2 * FrameWidth, height() - 2 * FrameWidth);
}

TLXElement* TLXRemoteLabel::Clone() {
  auto* Copy = static_cast<TLXRemoteLabel*>(ElemCreate());
  RemoteLabelEditElement = Copy;
  return CloneInto(Copy);
}
