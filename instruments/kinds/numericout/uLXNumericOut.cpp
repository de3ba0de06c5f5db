/*
 * Lets the user type a number and sends it to the terminal. Key presses in the field pass through
 * eventFilter, which drops refused characters and turns Enter into SendClick; the button's click
 * ends there too. SendClick parses the whole text and sends the result on OutChannel, or shows an
 * animation when the text is no number. The name and unit setters all go through UpdateCaption,
 * which measures the unit into UnitWidth and then has PanelResize share out the row between name,
 * field, unit and button.
 */
#include "instruments/kinds/numericout/uLXNumericOut.h"

#include <QKeyEvent>
#include <algorithm>

#include "core/uConvert.h"
#include "core/uTerminal.h"
#include "instruments/base/uAnim.h"
#include "instruments/base/uLXElementKinds.h"
#include "instruments/kinds/stringsend/uLXStringSend.h"
#include "widgets/uBuiltinImages.h"
#include "widgets/uDrawHelpers.h"

namespace {

constexpr std::string_view kTypeName = "LXNumericOut";
constexpr TColor kBackColor = 0xF0F0F0;

TKindLabel* MakeLabel(TLXElement* Owner, Qt::Alignment Align) {
  auto* L = new TKindLabel(Owner);
  L->setAlignment(Align | Qt::AlignTop);
  L->SetPointSize(TLXNumericOut::DefaultFontSize);
  return L;
}

}  // namespace

TLXNumericOut::TLXNumericOut(QWidget* AOwner) : TLXAnimElement(AOwner) {
  ApplyKindInfo(*this, kTypeName);
  LXFileLoadSet = NumericOutSchema;
  Value.store(0.0);
  ValueIsNumeric.store(true);
  Frame->SetBrushColor(kBackColor);
  UnitLabel = MakeLabel(this, Qt::AlignRight);
  NameLabel = MakeLabel(this, Qt::AlignLeft);
  EntryField = new QLineEdit(this);
  EntryField->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  EntryField->setFont(InheritingFont(FFont));
  EntryField->setText(QStringLiteral("0"));
  // Routes the field's events through eventFilter before the field handles them; without this,
  // Enter would not send and no key would be refused.
  EntryField->installEventFilter(this);
  EntryField->show();
  // PanelResize does nothing while SendButton is null, so the button is created after the labels
  // and the field that the layout also touches.
  SendButton = new TSendButton(this);
  connect(SendButton, &QPushButton::clicked, this, [this] { SendClick(); });
  SendButton->show();
  // Loaded before the first PanelResize, which hands this image to the button.
  GlyphSource = BuiltinImage(QString::fromLatin1(SendGlyphName));
  InstallPanelResize();
  PanelResize(this);
  AcquireEditComp();
}

// The field and the button have this element as their Qt parent and are deleted with it.
TLXNumericOut::~TLXNumericOut() = default;

TLXElement* TLXNumericOut::ElemCreate() { return new TLXNumericOut(ActiveSheetOwner()); }
LUMATRA_KIND_CLASS(TLXNumericOut)

void TLXNumericOut::BuildSchema() {
  const TElementKindInfo* Info = FindElementKind(kTypeName);
  NumericOutSchema = TFLSet::Create(Info->Section, [] { return static_cast<TFLObject*>(ElemCreate()); });
  using C = TLXNumericOut;
  AddDisabledEntry();
  AddDenomEntry();
  AddSourceEntry();
  TFLEString::Create("unit")->Bind<C>(&C::GetUnit, &C::SetUnit);
  AddPositionEntry();
  AddSizeEntry();
  TFLEBool::Create<C>("showName", &C::GetShowName, &C::SetShowName);
  TFLEBool::Create<C>("showSource", &C::GetShowSource, &C::SetShowSource);
  TFLEBool::Create<C>("showUnit", &C::GetShowUnit, &C::SetShowUnit);
  TFLEBool::Create<C>("intOnly", &C::GetIntOnly, &C::SetIntOnly);
  TFLEFont::Create("font")->Bind<C>(&C::GetFont, &C::SetFont);
  AddBckGndColorEntry();
  AddFrameColorEntry();
  AddFrameWidthEntry();
  TFLEString::Create("edittext")->Bind<C>(&C::GetEditText, &C::SetEditText);
  AddShowAnimEntry();
}

bool TLXNumericOut::KeyAllowed(const QString& Typed, bool IntOnly) {
  // One refused character refuses the whole text, while an empty text passes because the loop
  // never runs.
  for (const QChar C : Typed) {
    const char16_t U = C.unicode();
    if ((U >= u'0' && U <= u'9') || U == u'-' || U == u'\b') continue;
    // With IntOnly these four fall through to the refusal below; "-" stays allowed for negative
    // whole numbers.
    if (!IntOnly && (U == u',' || U == u'.' || U == u'e' || U == u'E')) continue;
    // Control characters type nothing into the field.
    if (U < 0x20 || U == 0x7F) continue;
    return false;
  }
  return true;
}

// ---------------------------------------------------------------- accessors

void TLXNumericOut::SetUnit(const std::string& S) {
  // The text is stored even while ShowUnit is off, so switching the unit on later needs no new
  // text.
  UnitText = CutText(S, MaxUnitLength);
  UpdateCaption();
  NotifyChanged();
}

void TLXNumericOut::SetShowName(const bool& B) {
  ShowName = B;
  UpdateCaption();
  NotifyChanged();
}

void TLXNumericOut::SetShowSource(const bool& B) {
  ShowSource = B;
  UpdateCaption();
  NotifyChanged();
}

void TLXNumericOut::SetShowUnit(const bool& B) {
  ShowUnit = B;
  UpdateCaption();
  NotifyChanged();
}

void TLXNumericOut::GetFont(TFLFont& F) const { F = FFont; }

void TLXNumericOut::SetFont(const TFLFont& F) {
  // Kept as given because GetFont returns this copy, not what the widgets made of it.
  FFont = F;
  SetControlFont(EntryField, F);
  UnitLabel->SetFLFont(F);
  NameLabel->SetFLFont(F);
  // Runs after the labels have their new font, since the unit's width is measured with it.
  UpdateCaption();
  PanelResize(this);
  NotifyChanged();
}

void TLXNumericOut::SetEditText(const std::string& S) {
  // Setting the text in code raises no key press, so the key filter does not see it; SendClick
  // still checks it before sending.
  EntryField->setText(QString::fromStdString(S));
  NotifyChanged();
}

// ---------------------------------------------------------------- virtual operations

void TLXNumericOut::ResetToInitial() {
  // The field keeps its text.
  Value.store(0.0);
  TLXElement::UpdateDisplay();
}

void TLXNumericOut::UpdateCaption() {
  std::string Text;
  if (ShowName && !Denom.empty()) Text = CutText(Denom + "=", 255);
  if (ShowSource && !Source.empty()) Text += Source + "=";
  NameLabel->setText(QString::fromStdString(Text));
  if (ShowUnit) {
    const QString Unit = QString::fromStdString(UnitText);
    UnitWidth = GetTextWidth(Unit, UnitLabel->font());
    UnitLabel->setText(Unit);
  } else {
    // Width 0 tells PanelResize that there is no unit, so the field may reach up to the button.
    UnitWidth = 0;
    UnitLabel->clear();
  }
  PanelResize(this);
}

void TLXNumericOut::DefinitionChanged() { UpdateCaption(); }

void TLXNumericOut::PanelResize(QObject*) {
  if (!SendButton) return;
  const int W = width();
  const int H = height();
  const int Fw = FrameWidth;
  const int Nw = GetTextWidth(NameLabel->text(), NameLabel->font());
  const int Inner = std::max(H - 2 * Fw, 0);
  NameLabel->setGeometry(Fw + 3, Fw + 3, std::max(Nw, 0), std::max(Inner - 3, 0));
  // The button is a square as high as the space inside the frame.
  const int Bw = Inner;
  SendButton->setGeometry(W - Fw - Bw, Fw, Bw, Bw);
  UnitLabel->setGeometry(W - Fw - 3 - UnitWidth - Bw, Fw + 3, UnitWidth, std::max(Inner - 3, 0));
  const int FieldLeft = Nw < 1 ? Fw : NameLabel->x() + NameLabel->width() + 5;
  // With size 200 by 30, frame 2, name 40 and unit 20 wide, the button is 26 wide at 172, the name
  // starts at 5 and the unit at 149. The field then starts at 50 and is 94 wide, 5 short of the
  // unit. Without name and unit it runs from 2 to 172.
  const int FieldW = UnitWidth < 1 ? W - Fw - Bw - FieldLeft : UnitLabel->x() - FieldLeft - 5;
  EntryField->setGeometry(FieldLeft, Fw, std::max(FieldW, 0), Inner);
  SendButton->SetGlyph(GlyphSource, Bw - 4);
}

TLXElement* TLXNumericOut::Clone() {
  auto* Copy = static_cast<TLXNumericOut*>(ElemCreate());
  NumericOutEditElement = Copy;
  return CloneInto(Copy);
}

// ---------------------------------------------------------------- sending

void TLXNumericOut::SendClick() {
  if (!CanSend()) return;
  bool OK = false;
  // The key filter judges single characters, so a text such as "1-2" can be typed; the parse of
  // the whole text is what stops it.
  const double V = StrToFloatCheck(NormDecimalSeparator(EntryField->text().toStdString()), OK);
  if (!OK) {
    // Nothing is sent and the field keeps its text, so the user can correct it.
    if (ShowAnim.load()) new TAnim(this, width(), TAnim::BarHeight, akInvalid);
    return;
  }
  // The channel store writes the number anew with the configured separator.
  ShowSendAnim(Terminal->SendFloat(OutChannel, V));
}

bool TLXNumericOut::eventFilter(QObject* Watched, QEvent* Event) {
  // Returning true ends the event here. An allowed key goes on to the base class's filter, and
  // other watched objects are left to that filter as well.
  if (Watched == EntryField && Event->type() == QEvent::KeyPress) {
    const auto* Key = static_cast<QKeyEvent*>(Event);
    if (Key->key() == Qt::Key_Return || Key->key() == Qt::Key_Enter) {
      SendClick();
      return true;
    }
    // Refused characters have no effect; where they stand and how many signs
    // the text holds is checked only when it is sent.
    if (!KeyAllowed(Key->text(), IntOnly)) return true;
  }
  return TLXAnimElement::eventFilter(Watched, Event);
}
