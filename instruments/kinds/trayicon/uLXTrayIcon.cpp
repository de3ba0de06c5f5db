/*
 * Keeps an icon in the desktop's notification area that follows the connection and the element's
 * value, and turns clicks on it into actions. UpdateDisplay chooses IconIndex from the value, and
 * ShowTrayIcon alone decides which picture that means, so loaders and stream changes go through it
 * too. A click sends "1" to the output channel of OutElement, or brings the window back while tray
 * mode is active. The window itself is reached through TrayHooks. The settings schema is shared by
 * the tray icons, so its save flags are switched to the count of the one being read or set.
 */
#include "instruments/kinds/trayicon/uLXTrayIcon.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QMetaObject>
#include <QPixmap>
#include <algorithm>

#include "core/uFileLoader.h"
#include "core/uGlobalSettings.h"
#include "core/uHook.h"
#include "core/uNumberRules.h"
#include "core/uTerminal.h"
#include "instruments/base/uAnim.h"
#include "instruments/base/uLXElementKinds.h"
#include "widgets/uBuiltinImages.h"
#include "widgets/uImageBox.h"

namespace {

constexpr std::string_view kTypeName = "LXTrayIcon";
constexpr std::string_view kOutTypeName = "LXTrayIconLineOut";
constexpr std::string_view kFileKey = "iconFile";
constexpr int kFrameWidth = 4;

QString Q(const std::string& S) { return QString::fromStdString(S); }

}  // namespace

// ---------------------------------------------------------------- life

TLXTrayIcon::TLXTrayIcon(QWidget* AOwner) : TLXAnimElement(AOwner) {
  ApplyKindInfo(*this, kTypeName);
  LXFileLoadSet = TrayIconSchema;
  InitialValue = 0.0;
  Denom = CutText(straydenom.Str(), MaxDenomLength);
  FrameWidth = kFrameWidth;
  Frame->SetPenWidth(kFrameWidth);
  Frame->SetPenColor(clElementFrame);
  Frame->SetBrushColor(clElementFrame);
  DenomLabel = new TKindLabel(this);
  DenomLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  DenomLabel->setGeometry(28, 0, width() - 3, 20);
  SourceLabel = new TKindLabel(this);
  SourceLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  SourceLabel->setGeometry(3, 20, width() - 3, 20);
  SymbolImage = new QLabel(this);
  SymbolImage->setAttribute(Qt::WA_TransparentForMouseEvents);
  SymbolImage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  SymbolImage->setGeometry(0, 0, 24, 20);
  SymbolImage->setPixmap(QPixmap::fromImage(BuiltinImage(QStringLiteral("lxtrayicon2"))));
  SymbolImage->show();
  // Made before the tray icon, whose click handler ends in SendClick and reads this element.
  OutElement = CreateNested<TLXElement>(cmOutput, kOutTypeName);
  Tray = CreateTrayIcon();
  Tray->OnClick = [this] { TrayClick(); };
  Tray->OnClose = [this] { CloseClick(); };
  Tray->SetCloseCaption(strayclose.Q());
  // Needs Tray to exist, and comes before Show so that the icon has its picture when it appears.
  ShowTrayIcon(0);
  Tray->Show();
  InstallPanelResize();
  PanelResize(this);  // places the labels and fits the caption into them
  DefinitionChanged();
  // With its captions and size: edit mode's snapshot shows it as it is.
  AcquireEditComp();
}

TLXTrayIcon::~TLXTrayIcon() {
  if (TrayModeActive) CallIfSet(TrayHooks.TrayModeOff);
  // Goes before OutElement: its handlers hold a pointer to this instrument, and a click would
  // still look at the output element.
  Tray.reset();
  delete OutElement;
}

TLXElement* TLXTrayIcon::ElemCreate() { return new TLXTrayIcon(ActiveSheetOwner()); }
LUMATRA_KIND_CLASS(TLXTrayIcon)

void TLXTrayIcon::BuildSchema() {
  const TElementKindInfo* Info = FindElementKind(kTypeName);
  TrayIconSchema = TFLSet::Create(Info->Section, [] { return static_cast<TFLObject*>(ElemCreate()); });
  using E = TLXTrayIcon;
  AddDisabledEntry();
  AddDenomEntry();
  AddSourceEntry();
  TFLEString::Create(sKeyOutSource)->Bind<E>(&E::GetOutSource, &E::SetOutSource);
  TFLEBool::Create<E>("showDenom", &E::GetShowDenom, &E::SetShowDenom);
  TFLEBool::Create<E>("showSource", &E::GetShowSource, &E::SetShowSource);
  TFLEBool::Create<E>("trayMode", &E::GetTrayMode, &E::SetTrayMode);
  AddPositionEntry();
  AddSizeEntry();
  TFLEString::Create("offlineIconFile")->Bind<E>(&E::GetOfflineIconFile, &E::SetOfflineIconFile);
  TFLEInteger::Create("iconQty")->Bind<E>(&E::GetPicQty, &E::SetPicQty);
  // The numbered entries share one pair of accessors and differ by Index, which selects the slot.
  // At first the file of icon 0 is the one saved; SwitchFileEntries adds the others as the count
  // asks.
  for (int I = 0; I < MaxIcons; ++I) {
    TFLEString* F =
        TFLEString::Create(std::string(kFileKey) + std::to_string(I))->Bind<E>(&E::GetIconFile, &E::SetIconFile);
    F->Index = I;
    F->Indexed = true;
    F->Save = I == 0;
  }
}

const QImage& TLXTrayIcon::DefaultOfflinePicture() {
  static const QImage Picture = BuiltinImage(QStringLiteral("lumatra_schwarz"));
  return Picture;
}

const QImage& TLXTrayIcon::DefaultOnlinePicture() {
  static const QImage Picture = BuiltinImage(QStringLiteral("lumatra_gruen"));
  return Picture;
}

TLXElement* TLXTrayIcon::Clone() {
  auto* Copy = static_cast<TLXTrayIcon*>(ElemCreate());
  TrayIconEditElement = Copy;
  return CloneInto(Copy);
}

// ---------------------------------------------------------------- the icon

std::string TLXTrayIcon::IconFilePath(const std::string& Name) { return Name.empty() ? Name : ProjectFilePath(Name); }

void TLXTrayIcon::ShowTrayIcon(int Index) {
  // The index matters while connected; without a terminal or a connection the offline picture is
  // shown whatever the value. An empty picture falls back to the built-in one, so an icon file
  // that could not be read still leaves something to see.
  const size_t I = size_t(std::clamp(Index, 0, MaxIcons - 1));
  const bool Online = Terminal && Terminal->Connected.load();
  if (Online)
    Tray->SetIcon(IconPictures[I].isNull() ? DefaultOnlinePicture() : IconPictures[I]);
  else
    Tray->SetIcon(OfflinePicture.isNull() ? DefaultOfflinePicture() : OfflinePicture);
}

void TLXTrayIcon::LoadPicture(int I) {
  if (I < 0 || I >= MaxIcons) return;
  const size_t K = size_t(I);
  // Emptied first, so that a cleared file name does not leave the former picture in place.
  IconPictures[K] = QImage();
  const std::string Path = IconFilePath(IconFiles[K]);
  // A file that cannot be read leaves the picture empty, without a message.
  if (!Path.empty()) IconPictures[K] = TImageBox::ReadAnyFile(Q(Path));
  if (I == IconIndex) ShowTrayIcon(I);
}

void TLXTrayIcon::LoadOfflinePicture() {
  OfflinePicture = QImage();
  const std::string Path = IconFilePath(OfflineIconFile);
  if (!Path.empty()) OfflinePicture = TImageBox::ReadAnyFile(Q(Path));
  // Called without asking whether the offline picture is in view: ShowTrayIcon tests the
  // connection itself.
  ShowTrayIcon(IconIndex);
}

void TLXTrayIcon::TrayClick() {
  // In tray mode the click brings the window back and sends nothing.
  if (TrayModeActive) {
    CallIfSet(TrayHooks.ShowFromTray);
    return;
  }
  SendClick();
}

void TLXTrayIcon::SendClick() {
  const bool Anim = ShowAnim.load();
  // The connection is tested before the formula, so a click while offline shows as not sent even
  // if the output formula is invalid too. ShowAnim governs the two failure displays here, not
  // whether the value is sent.
  if (!Terminal || !Terminal->Connected.load()) {
    if (Anim) new TAnim(this, width(), TAnim::BarHeight, akNotSent);
  } else if (!OutElement->DefValid) {
    if (Anim) new TAnim(this, width(), TAnim::BarHeight, akInvalid);
  } else {
    ShowSendAnim(Terminal->SendFloatStr(OutElement->OutChannel, "1"));
  }
}

void TLXTrayIcon::CloseClick() {
  // Later, so the popup that asked has returned before the window closes.
  if (TrayHooks.CloseMainWindow) QMetaObject::invokeMethod(this, TrayHooks.CloseMainWindow, Qt::QueuedConnection);
}

// ---------------------------------------------------------------- virtual
// operations

void TLXTrayIcon::UpdateDisplay() {
  TLXAnimElement::UpdateDisplay();
  IconIndex = ChooseIndex(Value.load(), IconQty);
  ShowTrayIcon(IconIndex);
}

// The connection may have changed, so the picture is chosen anew; the index stays the one of the
// last UpdateDisplay.
void TLXTrayIcon::StreamStart() { ShowTrayIcon(IconIndex); }

void TLXTrayIcon::StreamStop() { ShowTrayIcon(IconIndex); }

void TLXTrayIcon::UpdateCaption() {
  // The name stays right of the symbol and inside the frame whatever the
  // font, so that a new icon keeps its size on every machine: in a font up
  // to a tenth smaller where that shows it whole ("Taskleistensymbol" in the
  // sheet's font), else ending in an ellipsis with the whole name as the
  // instrument's tool tip (the label lets the mouse through to it).
  const QString Whole = ShowDenom && !Denom.empty() ? Q(Denom) : QString();
  // What is left between the label's start and the right frame: at a width of 150 and a label at
  // 28, 150 - 4 - 28 = 118 pixels.
  const int Room = width() - kFrameWidth - DenomLabel->x();
  const QFont Own = font();
  QFont Fits;  // empty: the label takes the instrument's font
  if (QFontMetrics(Own).horizontalAdvance(Whole) > Room) {
    const int Pixels = QFontInfo(Own).pixelSize();
    // Whole pixel sizes in integer arithmetic: from 20 it tries 19 and 18, from 13 just 12, and
    // from 9 none, as 80 is below 81.
    for (int P = Pixels - 1; P * 10 >= Pixels * 9 && P > 0; --P) {
      QFont Smaller = Own;
      Smaller.setPixelSize(P);
      if (QFontMetrics(Smaller).horizontalAdvance(Whole) <= Room) {
        Fits = Smaller;
        break;
      }
    }
  }
  DenomLabel->setFont(Fits);
  // Measured after setFont, in the font the label now really has; a name that fits comes back
  // unchanged, and that clears the tool tip below.
  const QString Shown = DenomLabel->fontMetrics().elidedText(Whole, Qt::ElideRight, Room);
  DenomLabel->setText(Shown);
  setToolTip(Shown == Whole ? QString() : Whole);
}

void TLXTrayIcon::DefinitionChanged() {
  SourceLabel->setText(ShowSource && !Source.empty() ? Q("=" + CutText(Source, MaxSourceLength)) : QString());
}

void TLXTrayIcon::PanelResize(QObject*) {
  if (!DenomLabel) return;
  DenomLabel->resize(width() - 3, DenomLabel->height());
  SourceLabel->resize(width() - 3, SourceLabel->height());
  UpdateCaption();
}

void TLXTrayIcon::ShowCompileState() {
  if (IsNested) return;
  if (Disabled) {
    Frame->SetPenColor(clElementFrame);
    return;
  }
  // Outside tray mode the base class colours the frame. In tray mode the own formula and the
  // output formula count together: one valid and the other valid or empty shows valid, both empty
  // shows the plain frame colour, and one broken formula makes the whole invalid even if the other
  // is valid.
  if (!TrayModeActive) {
    TLXAnimElement::ShowCompileState();
    return;
  }
  const TLXElement* Out = OutElement;
  TColor Color;
  if ((DefValid && Out->DefValid) || (DefValid && Out->DefEmpty) || (DefEmpty && Out->DefValid))
    Color = clCompileValid;
  else if (DefEmpty && Out->DefEmpty)
    Color = clElementFrame;
  else
    Color = clCompileInvalid;
  Frame->SetPenColor(Color);
}

// ---------------------------------------------------------------- accessors

void TLXTrayIcon::SetOutSource(const std::string& S) {
  OutElement->Source = CutText(S, MaxSourceLength);
  DefinitionChanged();
  NotifyChanged();
}

void TLXTrayIcon::SetShowDenom(const bool& B) {
  ShowDenom = B;
  UpdateCaption();
  NotifyChanged();
}

void TLXTrayIcon::SetShowSource(const bool& B) {
  ShowSource = B;
  DefinitionChanged();
  NotifyChanged();
}

void TLXTrayIcon::SetTrayMode(const bool& B) {
  // Before the comparison, since a request that was merely kept leaves TrayModeActive false and
  // switching off would otherwise return without dropping it.
  if (!B) TrayModeKept = false;
  if (B == TrayModeActive) return;
  if (B) {
    // Where the desktop has no notification area a hidden window could not
    // come back: refused, yet the project keeps asking for it, so that
    // saving here does not lose it for a desktop that has one.
    if (!TrayAvailable()) {
      TrayModeKept = true;
      return;
    }
    // Refused while another tray icon holds it.
    if (TrayHooks.TrayModeHeld && TrayHooks.TrayModeHeld()) return;
    TrayModeKept = false;
    // Set before TrayModeOn and cleared after TrayModeOff, so that a hook reading the flag finds
    // tray mode active in both calls.
    TrayModeActive = true;
    CallIfSet(TrayHooks.TrayModeOn);
  } else {
    CallIfSet(TrayHooks.TrayModeOff);
    TrayModeActive = false;
  }
}

void TLXTrayIcon::SetOfflineIconFile(const std::string& S) {
  OfflineIconFile = S;
  LoadOfflinePicture();
}

void TLXTrayIcon::SwitchFileEntries(int Qty) {
  TFLSet* Set = TFileLoad::SetNamed(FindElementKind(kTypeName)->Section);
  if (!Set) return;
  // With a count of 3, iconFile1 and iconFile2 are saved and iconFile3 onwards are not. Entry 0 is
  // left out of the switching and keeps the flag BuildSchema gave it.
  for (const auto& E : Set->Entries)
    if (E->Key.compare(0, kFileKey.size(), kFileKey) == 0 && E->Index >= 1) E->Save = E->Index < Qty;
}

void TLXTrayIcon::GetPicQty(int& V) const {
  V = IconQty;
  // Reading the count has this side effect because another tray icon may have left its own count
  // in the shared entries.
  SwitchFileEntries(IconQty);
}

void TLXTrayIcon::SetPicQty(const int& V) {
  // Clamped before the comparison, so 0 on an instrument with one icon changes nothing. A lower
  // count keeps the file names and pictures above it in memory; raising it again makes them count
  // once more.
  const int Qty = std::clamp(V, 1, MaxIcons);
  if (Qty == IconQty) return;
  IconQty = Qty;
  SwitchFileEntries(Qty);
}

void TLXTrayIcon::GetIconFile(std::string& S) const {
  // Clamped as an unsigned number, so an index beyond the range lands on the last slot instead of
  // outside the array.
  S = IconFiles[size_t(std::clamp<uint32_t>(IndexedPropertyIndex, 0, MaxIcons - 1))];
}

void TLXTrayIcon::SetIconFile(const std::string& S) {
  const int I = int(std::clamp<uint32_t>(IndexedPropertyIndex, 0, MaxIcons - 1));
  IconFiles[size_t(I)] = S;
  LoadPicture(I);
}
