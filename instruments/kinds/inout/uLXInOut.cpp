/*
 * Passes values and texts from its input on to the output channel of a hidden nested element.
 * SetValue and SetText give Forward a step that stores and a step that sends; Forward decides
 * whether either runs. Channels that set off a forward are recorded in ForwardedChannels until the
 * outermost call returns, which stops loops through several elements. FShown mirrors the widget's
 * visibility, so that forwarding can decide about the animation without asking the widget.
 */
#include "instruments/kinds/inout/uLXInOut.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "core/uTerminal.h"
#include "instruments/base/uAnim.h"
#include "instruments/base/uLXElementKinds.h"
#include "widgets/uDrawHelpers.h"

namespace {

constexpr std::string_view kTypeName = "LXInOut";
constexpr std::string_view kOutTypeName = "LXInOutLineOut";
constexpr int kLabelHeight = 20;

bool Blank(const std::string &S) { return S.find_first_not_of(" \t") == std::string::npos; }

}  // namespace

QImage ForwardPicture() {
  QImage Img(20, 28, QImage::Format_RGB32);
  Img.fill(QColor(0xC0, 0xC0, 0xC0));
  QPainter P(&Img);
  P.setRenderHint(QPainter::Antialiasing);
  // Down from the top, then right into the head.
  QPen Pen(QColor(0x20, 0x20, 0x20), 3, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
  P.setPen(Pen);
  // The line ends at x 12 while the head begins at 11; the overlap avoids a gap between them.
  P.drawPolyline(QPolygonF({QPointF(4, 2), QPointF(4, 19), QPointF(12, 19)}));
  QPainterPath Head;
  Head.moveTo(11, 13);
  Head.lineTo(19, 19);
  Head.lineTo(11, 25);
  Head.closeSubpath();
  P.fillPath(Head, QColor(0x20, 0x20, 0x20));
  return Img;
}

TLXInOut::TLXInOut(QWidget *AOwner) : TLXElement(AOwner) {
  ApplyKindInfo(*this, kTypeName);
  LXFileLoadSet = InOutSchema;
  Denom = CutText(siodenom.Str(), MaxDenomLength);
  FrameWidth = 4;
  Frame->SetPenWidth(4);
  Frame->SetPenColor(clElementFrame);
  Frame->SetBrushColor(clElementFrame);
  auto MakeLabel = [this](int X, int Y) {
    auto *L = new TKindLabel(this);
    L->setGeometry(X, Y, width() - 3, kLabelHeight);
    L->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return L;
  };
  NameLabel = MakeLabel(3, 0);
  InSourceLabel = MakeLabel(28, 20);
  OutSourceLabel = MakeLabel(28, 40);
  ArrowImage = new QLabel(this);
  ArrowImage->setGeometry(6, 27, 20, 28);
  ArrowImage->setPixmap(QPixmap::fromImage(ForwardPicture()));
  ArrowImage->setAttribute(Qt::WA_TransparentForMouseEvents);
  ArrowImage->show();
  // Must exist before UpdateCaption, which reads its Source.
  OutElement = CreateNested(cmOutput, kOutTypeName);
  UpdateCaption();
  InstallPanelResize();
  PanelResize(this);
  AcquireEditComp();
  // The base constructor showed the element before these events reached us.
  FShown.store(isVisible());
}

TLXInOut::~TLXInOut() = default;

TLXElement *TLXInOut::ElemCreate() { return new TLXInOut(ActiveSheetOwner()); }
LUMATRA_KIND_CLASS(TLXInOut)

void TLXInOut::BuildSchema() {
  const TElementKindInfo *Info = FindElementKind(kTypeName);
  InOutSchema = TFLSet::Create(Info->Section, [] { return static_cast<TFLObject *>(ElemCreate()); });
  using C = TLXInOut;
  AddDisabledEntry();
  AddDenomEntry();
  AddSourceEntry(sKeyInSource);
  TFLEString::Create(sKeyOutSource)->Bind<C>(&C::GetOutSource, &C::SetOutSource);
  TFLEBool::Create<C>("showDenom", &C::GetShowDenom, &C::SetShowDenom);
  AddPositionEntry();
  AddSizeEntry();
  TFLEBool::Create<C>("hideInRun", &C::GetHideInRun, &C::SetHideInRun);
  TFLEBool::Create<C>(sKeyShowAnim, &C::GetShowAnim, &C::SetShowAnim);
}

bool TLXInOut::IsForwarded(uint32_t Channel) {
  return std::find(ForwardedChannels.begin(), ForwardedChannels.end(), Channel) != ForwardedChannels.end();
}

// ---------------------------------------------------------------- accessors

void TLXInOut::GetOutSource(std::string &S) const { S = OutElement->Source; }

void TLXInOut::SetOutSource(const std::string &S) {
  // The nested element's field is written directly, so the caption and the change notice have to
  // be triggered here.
  OutElement->Source = CutText(S, MaxSourceLength);
  DefinitionChanged();
  NotifyChanged();
}

void TLXInOut::SetShowDenom(const bool &B) {
  // An unchanged value must not reach SetSizeY below, which would overwrite the present height.
  if (B == ShowDenom) return;
  ShowDenom = B;
  NameLabel->setVisible(B);
  // Without the name row everything moves up by its height of 20: the input goes from 20 to 0, the
  // arrow from 27 to 7, and the element shrinks from 60 to 40.
  InSourceLabel->move(InSourceLabel->x(), B ? 20 : 0);
  OutSourceLabel->move(OutSourceLabel->x(), B ? 40 : 20);
  ArrowImage->move(ArrowImage->x(), B ? 27 : 7);
  SetSizeY(B ? 60 : 40);
  UpdateCaption();
}

// ---------------------------------------------------------------- forwarding

template <class TStore, class TSend>
void TLXInOut::Forward(TStore Store, TSend Send) {
  // True only for the outermost call; a forward that starts while another is still sending finds
  // the guard set and leaves the record alone.
  const bool First = !ForwardGuard;
  ForwardGuard = true;
  // The outermost forwarder clears the record on every way out, so a
  // silent forwarder cannot leave the guard set for the rest of the run.
  struct TClear {
    bool First;
    ~TClear() {
      if (!First) return;
      ForwardGuard = false;
      ForwardedChannels.clear();
    }
  } Clear{First};
  const uint32_t Trigger = Terminal ? Terminal->LastChannel.load() : 0;
  ForwardedChannels.push_back(Trigger);
  // The trigger is recorded before this test, so an output equal to the own input is caught too.
  // Take an element going from 3 to 5 and another from 5 back to 3: the second call sees 3 and 5
  // on record, finds its output 3 among them and ends without storing or sending.
  if (IsForwarded(OutElement->OutChannel)) return;
  // Comes before the connection and validity tests, so the element keeps the new value even when
  // nothing can be sent.
  Store();
  const bool Flash = ShowAnim.load() && FShown.load() && !Blank(OutElement->Source);
  if (!Terminal || !Terminal->Connected.load()) {
    if (Flash) TAnim::Post(this, akNotSent);
    return;
  }
  if (!DefValid || !OutElement->DefValid) {
    if (Flash) TAnim::Post(this, akInvalid);
    return;
  }
  const bool OK = Send(OutElement->OutChannel);
  // Puts the trigger back after sending, so that code running next reads the channel that set off
  // this forward.
  Terminal->LastChannel.store(Trigger);
  if (Flash) TAnim::Post(this, OK ? akSent : akNotSent);
}

void TLXInOut::SetValue(double AValue) {
  // Send uses Terminal unchecked; Forward calls it only after its own test for a null or
  // disconnected terminal.
  Forward([&] { TLXElement::SetValue(AValue); }, [&](uint32_t Ch) { return Terminal->SendFloat(Ch, AValue); });
}

void TLXInOut::SetText(const std::string &AText) {
  Forward([&] { TLXElement::SetText(AText); }, [&](uint32_t Ch) { return Terminal->SendString(Ch, AText); });
}

void TLXInOut::StreamStart() {
  // A new run starts with an empty record, whatever state the last one ended in.
  ForwardGuard = false;
  ForwardedChannels.clear();
}

// ---------------------------------------------------------------- virtual
// operations

void TLXInOut::UpdateCaption() {
  NameLabel->setText(ShowDenom ? QString::fromStdString(Denom) : QStringLiteral(" "));
  InSourceLabel->setText(QString::fromStdString(Source));
  OutSourceLabel->setText(QString::fromStdString(OutElement->Source));
}

void TLXInOut::DefinitionChanged() { UpdateCaption(); }

void TLXInOut::PanelResize(QObject *) {
  for (QLabel *L :
       {static_cast<QLabel *>(NameLabel), static_cast<QLabel *>(InSourceLabel), static_cast<QLabel *>(OutSourceLabel)})
    L->resize(width() - 3, L->height());
}

TLXElement *TLXInOut::Clone() {
  auto *Copy = static_cast<TLXInOut *>(ElemCreate());
  InOutEditElement = Copy;
  return CloneInto(Copy);
}

void TLXInOut::ShowCompileState() {
  if (IsNested) return;
  TColor Color = clCompileInvalid;
  // Two blank definitions count as unused and get the neutral frame. A valid input with a blank
  // output still counts as valid, though Forward sends only when the output's DefValid is set.
  if (Disabled || (Blank(Source) && Blank(OutElement->Source)))
    Color = clElementFrame;
  else if (DefValid && (OutElement->DefValid || Blank(OutElement->Source)))
    Color = clCompileValid;
  Frame->SetPenColor(Color);
}

void TLXInOut::showEvent(QShowEvent *Event) {
  TLXElement::showEvent(Event);
  // Asks isVisible() instead of storing true, since a widget is visible only when its parents are.
  FShown.store(isVisible());
}

void TLXInOut::hideEvent(QHideEvent *Event) {
  TLXElement::hideEvent(Event);
  FShown.store(false);
}
