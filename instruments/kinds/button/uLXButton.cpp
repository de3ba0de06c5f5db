/*
 * Places a push button inside a sheet element and turns mouse actions into numbers or texts on the
 * element's output channel. The mode splits the work between two paths: the button's clicked
 * signal serves standard, freeText and freeNumber, while an event filter on the same button serves
 * doubleNotify, so one gesture is not sent by both. Both paths end in SendNumber or SendText,
 * which ask CanSend first and hand the terminal's result to the send animation. Reading or setting
 * the mode also decides which of the two free values is saved.
 */
#include "widgets/uDrawHelpers.h"
#include "instruments/kinds/button/uLXButton.h"

#include <QEvent>
#include <QMouseEvent>

#include "core/uFileLoader.h"
#include "core/uTerminal.h"
#include "instruments/base/uElementHost.h"
#include "instruments/base/uLXElementKinds.h"
#include "instruments/kinds/uKindParts.h"
#include "widgets/uButtonStyle.h"

namespace {

constexpr TColor clButtonBack = 0x707070;

// A push button would take "&" as the mark of a shortcut letter.
QString PlainCaption(const std::string& S) {
  // "A&B" goes to the button as "A&&B" and is drawn as "A&B".
  return QString::fromStdString(S).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace

TLXButton::TLXButton(QWidget* AOwner) : TLXAnimElement(AOwner) {
  Kind = 8;
  TypeName = "LXButton";
  ChannelMode = cmOutput;
  // Copies the pointer as it stands now, so BuildSchema has to run before the first button is
  // constructed.
  LXFileLoadSet = ButtonSchema;
  resize(100, 50);
  Button = new QPushButton(this);
  UseButtonStyle(Button);
  Button->setGeometry(6, 6, width() - 12, height() - 12);
  Button->raise();
  Button->show();
  connect(Button, &QPushButton::clicked, this, [this] { ButtonClick(); });
  // The filter sees press and release separately, which doubleNotify needs; clicked comes only
  // once both have happened.
  Button->installEventFilter(this);
  Frame->SetBrushColor(clButtonBack);
  InstallPanelResize();
  PanelResize(this);
  AcquireEditComp();
  Denom = CutText(sbuttitel.Str(), MaxDenomLength);
  ShowDenom = true;
  UpdateCaption();
  NotifyChanged();
  IsDisplay = false;
  Mode = bmStandard;
  ShowAnim = true;
}

TLXButton::~TLXButton() = default;

TLXElement* TLXButton::ElemCreate() { return new TLXButton(ActiveSheetOwner()); }
LUMATRA_KIND_CLASS(TLXButton)

TLXElement* TLXButton::Clone() {
  TLXElement* Copy = CloneInto(ElemCreate());
  ButtonEditElement = static_cast<TLXButton*>(Copy);
  return Copy;
}

void TLXButton::BuildSchema() {
  ButtonSchema = TFLSet::Create("LXBUTTON", [] { return static_cast<TFLObject*>(ElemCreate()); });
  using E = TLXButton;
  AddCaptionEntries<E>();
  AddSizeEntry();
  TFLEEnum::Create("mode")->Bind<E>(&E::GetMode, &E::SetMode)->Names = {"standard", "doubleNotify", "freeText",
                                                                        "freeNumber"};
  // This entry and the next are kept in static members because SwitchSaveFlags changes their Save
  // flag later.
  FreeTextEntry = TFLEString::Create("freeText")->Bind<E>(&E::GetFreeText, &E::SetFreeText);
  FreeNumberEntry = TFLEReal::Create("freeNumber")->Bind<E>(&E::GetFreeNumber, &E::SetFreeNumber);
  TFLEFont::Create("font")->Bind<E>(&E::GetFont, &E::SetFont);
  AddFrameColorEntry();
  AddFrameWidthEntry();
  AddShowAnimEntry();
}

// ---------------------------------------------------------------- look

void TLXButton::UpdateCaption() {
  std::string S;
  // With name "Taster" and source "#5" the caption is "Taster >> #5", with the source alone ">>
  // #5", and with neither it is empty.
  if (ShowDenom && ShowSource)
    S = Denom + " >> " + Source;
  else if (ShowDenom)
    S = Denom;
  else if (ShowSource)
    S = ">> " + Source;
  Button->setText(PlainCaption(S));
}

void TLXButton::DefinitionChanged() { UpdateCaption(); }

void TLXButton::PanelResize(QObject*) {
  if (!Button) return;
  // The button overlaps the frame by one pixel on each side: a 100 x 50 element with FrameWidth 4
  // gets a 94 x 44 button at 3, 3. The lower bound 0 keeps a frame wider than the element from
  // giving a negative size.
  Button->setGeometry(FrameWidth - 1, FrameWidth - 1, std::max(width() - 2 * FrameWidth + 2, 0),
                      std::max(height() - 2 * FrameWidth + 2, 0));
}

// ---------------------------------------------------------------- sending

void TLXButton::SendNumber(double V) {
  if (!CanSend()) return;
  ShowSendAnim(Terminal->SendFloat(OutChannel, V));
}

void TLXButton::SendText(const std::string& S) {
  if (!CanSend()) return;
  ShowSendAnim(Terminal->SendString(OutChannel, S));
}

void TLXButton::ButtonClick() {
  switch (Mode) {
    case bmStandard: SendNumber(1.0); break;
    case bmFreeText: SendText(FreeText); break;
    case bmFreeNumber: SendNumber(FreeNumber); break;
    // doubleNotify ends here, as its 1 and 0 already went out on press and release.
    default: break;
  }
}

void TLXButton::ButtonMouseDown() {
  if (Mode == bmDoubleNotify) SendNumber(1.0);
}

void TLXButton::ButtonMouseUp() {
  if (Mode == bmDoubleNotify) SendNumber(0.0);
}

bool TLXButton::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == Button) {
    switch (Event->type()) {
      case QEvent::MouseButtonPress:
        FLastWasPress = true;
        ButtonMouseDown();
        break;
      // Depending on the platform a double click's second press comes as a
      // press followed by this event or as this event alone; either way it
      // is one press, so every release has its press.
      case QEvent::MouseButtonDblClick:
        // Press, release, double click, release gives 1, 0, 1, 0 in doubleNotify: the first
        // release cleared the flag, so the double click counts as a press.
        if (!FLastWasPress) ButtonMouseDown();
        FLastWasPress = true;
        break;
      case QEvent::MouseButtonRelease:
        FLastWasPress = false;
        ButtonMouseUp();
        break;
      default: break;
    }
  }
  return TLXAnimElement::eventFilter(Watched, Event);
}

// ---------------------------------------------------------------- settings

void TLXButton::SetShowDenom(const bool& B) { SetCaptionShowFlag(*this, ShowDenom, B); }

void TLXButton::SetShowSource(const bool& B) { SetCaptionShowFlag(*this, ShowSource, B); }

// The entries are shared by all buttons, so their flags fit only the button whose mode was read or
// set last. That is why GetMode calls this too: the mode has to be read before the free entries of
// the same button are judged.
void TLXButton::SwitchSaveFlags() const {
  if (FreeTextEntry) FreeTextEntry->Save = Mode == bmFreeText;
  if (FreeNumberEntry) FreeNumberEntry->Save = Mode == bmFreeNumber;
}

void TLXButton::GetMode(int& M) const {
  M = int(Mode);
  SwitchSaveFlags();
}

void TLXButton::SetMode(const int& M) {
  Mode = uint32_t(M);
  SwitchSaveFlags();
}

void TLXButton::GetFont(TFLFont& F) const { F = FFont; }

void TLXButton::SetFont(const TFLFont& F) {
  FFont = F;
  SetControlFont(Button, F);
  NotifyChanged();
}
