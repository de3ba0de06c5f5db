/*
 * Evaluates a formula at a fixed interval and sends the result on the element's output channel.
 * The formula lives in a nested element, while the clock's own Source names the output, so the two
 * are compiled and checked separately. StreamStart starts the timer and sends a first value; from
 * then on each timeout runs Tick, which calculates, sends and refreshes the display. The labels
 * share up to three rows: AdjustHeight decides the rows and LayoutLabels fills them and sets their
 * widths.
 */
#include "instruments/kinds/clock/uLXClock.h"

#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <chrono>

#include "core/uConvert.h"
#include "core/uNumberRules.h"
#include "core/uTerminal.h"
#include "instruments/base/uLXElementKinds.h"
#include "widgets/uDrawHelpers.h"

namespace {

constexpr std::string_view kTypeName = "LXClock";
constexpr std::string_view kFormulaTypeName = "LXClockFormelCh";
// Height of one label row; the rows begin at y = 0, 20 and 40.
constexpr int kLine = 20;

// A steady clock does not jump when the system time is set, so a deadline keeps its distance.
int64_t SteadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

QImage ClockPicture() {
  QImage Img(24, 20, QImage::Format_ARGB32);
  // A new QImage holds undefined pixels until it is filled.
  Img.fill(Qt::transparent);
  QPainter P(&Img);
  P.setRenderHint(QPainter::Antialiasing);
  // A clock face with a pulse beside it.
  P.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.5));
  P.setBrush(QColor(0xF4, 0xF4, 0xF4));
  P.drawEllipse(QRectF(1.5, 2.5, 15, 15));
  P.drawLine(QPointF(9, 10), QPointF(9, 5));
  P.drawLine(QPointF(9, 10), QPointF(12.5, 12));
  P.setPen(QPen(QColor(0x10, 0x80, 0x10), 1.5));
  P.drawPolyline(QPolygonF({QPointF(18, 17), QPointF(18, 6), QPointF(22, 6), QPointF(22, 17)}));
  return Img;
}

// ---------------------------------------------------------------- TLongTimer

TLongTimer::TLongTimer(QObject *Parent) : QObject(Parent), Now(&SteadyMs) {
  FChunk = new QTimer(this);
  // Single shot, because Arm works out a new wait for every chunk.
  FChunk->setSingleShot(true);
  FChunk->setTimerType(Qt::PreciseTimer);
  connect(FChunk, &QTimer::timeout, this, &TLongTimer::ChunkElapsed);
}

void TLongTimer::Start() {
  FActive = true;
  FDeadline = Now() + FInterval;
  Arm();
}

void TLongTimer::Stop() {
  FActive = false;
  FChunk->stop();
}

int TLongTimer::ChunkMs() const { return FChunk->interval(); }

void TLongTimer::Arm() {
  // An interval of 30 days is 2592000000 ms, more than an int holds; cut to chunks of 86400000 ms
  // it takes 30 of them. A deadline already passed gives a wait of 0 and fires from the event
  // loop.
  const int64_t Left = std::clamp<int64_t>(FDeadline - Now(), 0, MaxChunkMs);
  FChunk->start(int(Left));
}

void TLongTimer::ChunkElapsed() {
  // Catches a chunk end that arrives after Stop.
  if (!FActive) return;
  const int64_t T = Now();
  if (T >= FDeadline) {
    // The next deadline counts from the old one, not from now, so small delays do not add up. With
    // a period of 1000 and a deadline of 1000, waking at 1003 sets 2000 and waits 997 ms. Waking
    // at 3500 would also give 2000, which is past, so it becomes 4500.
    FDeadline += FInterval;
    // A GUI thread held up for whole periods does not catch up in a burst.
    if (FDeadline <= T) FDeadline = T + FInterval;
    // Armed before the callback, so a Stop or Start made inside OnTimer has the last word.
    Arm();
    if (OnTimer) OnTimer();
    return;
  }
  // Only a chunk has ended, not the period; wait for what is left.
  Arm();
}

// ---------------------------------------------------------------- TLXClock

TLXClock::TLXClock(QWidget *AOwner) : TLXAnimElement(AOwner) {
  ApplyKindInfo(*this, kTypeName);
  LXFileLoadSet = ClockSchema;
  Denom = CutText(sclkdenom.Str(), MaxDenomLength);
  FrameWidth = 4;
  Frame->SetPenWidth(4);
  Frame->SetPenColor(clElementFrame);
  Frame->SetBrushColor(clElementFrame);
  ShowAnim = true;
  auto MakeLabel = [this](int X, int Y, int W) {
    auto *L = new TKindLabel(this);
    L->setGeometry(X, Y, W, kLine);
    L->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return L;
  };
  NameLabel = MakeLabel(28, 0, width() - 3);
  ValueLabel = MakeLabel(width() - 53, 20, 50);
  ValueLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  FormulaLabel = MakeLabel(3, 20, width() - ValueLabel->width() - 3);
  OutputLabel = MakeLabel(3, 40, width() - 3);
  // Holds the input formula and its value. It must exist before UpdateCaption below, since
  // LayoutLabels reads its Source.
  FormulaElement = CreateNested(cmNumericIn, kFormulaTypeName);
  // Compiled, but no received value evaluates it: only the timer does.
  FormulaElement->RegisterDeps = false;
  Icon = new QLabel(this);
  Icon->setGeometry(1, 0, 24, 20);
  Icon->setPixmap(QPixmap::fromImage(ClockPicture()));
  // Clicks on the icon go through to the element beneath it.
  Icon->setAttribute(Qt::WA_TransparentForMouseEvents);
  Icon->show();
  Timer = new TLongTimer(this);
  Timer->SetInterval(PeriodMs(Interval));
  Timer->OnTimer = [this] { Tick(); };
  UpdateCaption();
  InstallPanelResize();
  PanelResize(this);
  AcquireEditComp();
}

TLXElement *TLXClock::ElemCreate() { return new TLXClock(ActiveSheetOwner()); }
LUMATRA_KIND_CLASS(TLXClock)

void TLXClock::BuildSchema() {
  const TElementKindInfo *Info = FindElementKind(kTypeName);
  ClockSchema = TFLSet::Create(Info->Section, [] { return static_cast<TFLObject *>(ElemCreate()); });
  using C = TLXClock;
  AddDisabledEntry();
  AddDenomEntry();
  // Two sources are stored: this key belongs to the nested formula, the next one to the element's
  // own Source, the output.
  TFLEString::Create(sKeyInSource)->Bind<C>(&C::GetInSource, &C::SetInSource);
  AddSourceEntry(sKeyOutSource);
  TFLEBool::Create<C>("showDenom", &C::GetShowDenom, &C::SetShowDenom);
  TFLEBool::Create<C>("showInSource", &C::GetShowInSource, &C::SetShowInSource);
  TFLEBool::Create<C>("showOutSource", &C::GetShowOutSource, &C::SetShowOutSource);
  AddPositionEntry();
  AddSizeEntry();
  TFLEReal::Create("interval")->Bind<C>(&C::GetInterval, &C::SetInterval);
  TFLEBool::Create<C>("hideInRun", &C::GetHideInRun, &C::SetHideInRun);
  AddShowAnimEntry();
}

// The result is 64 bits wide because MaxInterval alone gives 2592000000 ms.
int64_t TLXClock::PeriodMs(double Seconds) { return RoundHalfEven(Seconds * 1000.0); }

// ---------------------------------------------------------------- accessors

void TLXClock::SetInSource(const std::string &S) {
  FormulaElement->Source = CutText(S, MaxSourceLength);
  DefinitionChanged();
  NotifyChanged();
}

void TLXClock::SetInterval(const double &V) {
  // NaN would pass both clamps; it keeps the interval as it is.
  if (V != V) return;
  // Keeps the interval between 0.1 s and 2592000 s, which is 30 days.
  const double I = std::clamp(V, MinInterval, MaxInterval);
  if (I == Interval) return;
  Interval = I;
  if (!Timer->IsActive()) Timer->SetInterval(PeriodMs(I));
}

void TLXClock::SetShowDenom(const bool &B) {
  if (B == ShowDenom) return;
  ShowDenom = B;
  NameLabel->setVisible(B);
  UpdateCaption();
}

void TLXClock::SetShowInSource(const bool &B) {
  if (B == ShowInSource) return;
  ShowInSource = B;
  // The height and the output row come first, then LayoutLabels fills the labels.
  AdjustHeight();
  LayoutLabels();
  NotifyChanged();
}

void TLXClock::SetShowOutSource(const bool &B) {
  if (B == ShowOutSource) return;
  ShowOutSource = B;
  AdjustHeight();
  LayoutLabels();
  NotifyChanged();
}

void TLXClock::SetShowOutValue(const bool &B) {
  if (B == ShowOutValue) return;
  ShowOutValue = B;
  AdjustHeight();
  LayoutLabels();
  NotifyChanged();
}

void TLXClock::SetDecimal(const int &V) {
  const int D = std::clamp(V, 0, 20);
  if (D == Decimals) return;
  Decimals = D;
  ShowValueText();
  NotifyChanged();
}

void TLXClock::SetFixedDecimal(const bool &B) {
  FixedDecimal = B;
  ShowValueText();
  NotifyChanged();
}

// ---------------------------------------------------------------- sending

void TLXClock::Tick() {
  // Without a connection the tick is skipped, but the timer runs on, so sending resumes with the
  // first tick after connecting.
  if (!Terminal || !Terminal->Connected.load()) return;
  // Has to precede the send: as received values do not evaluate the formula, Value would otherwise
  // still hold the last tick's result.
  Terminal->CalculateElement(FormulaElement);
  const bool Ok = Terminal->SendFloat(OutChannel, FormulaElement->Value.load());
  if (ShowOutValue) {
    ShowValueText();
    NotifyUpdateHook();
  }
  if (!HideInRun) ShowSendAnim(Ok);
}

void TLXClock::ShowValueText() {
  if (!ShowOutValue) return;
  ValueLabel->setText(
      QString::fromStdString(FormatDecimals(FloatToStrSep(FormulaElement->Value.load()), Decimals, FixedDecimal)));
}

void TLXClock::LayoutLabels() {
  OutputLabel->setText(ShowOutSource ? QString::fromStdString(">> " + Source) : QString());
  QString Formula;
  // The "=" is added only when the value follows it, as in "#1*2=" before the number.
  if (ShowInSource) Formula = QString::fromStdString(FormulaElement->Source + (ShowOutValue ? "=" : ""));
  FormulaLabel->setText(Formula);
  NameLabel->resize(width() - 31, NameLabel->height());
  const int Fw = GetTextWidth(Formula, FormulaLabel->font());
  FormulaLabel->resize(Fw, FormulaLabel->height());
  // The value starts right behind the formula: with a width of 150 and a formula of 40 pixels it
  // lies at x = 45, is 102 wide and ends 3 pixels before the edge.
  ValueLabel->setGeometry(Fw + 5, ValueLabel->y(), width() - Fw - 8, kLine);
  OutputLabel->resize(width() - 6, OutputLabel->height());
  if (ShowOutValue)
    ShowValueText();
  else
    ValueLabel->clear();
}

void TLXClock::AdjustHeight() {
  // Formula and value share the middle row. The height is 60 only if that row and the output row
  // are both in use; with the middle row empty the output moves up to y = 20 and 40 is enough.
  const bool Middle = ShowInSource || ShowOutValue;
  SetSizeY(!ShowOutSource || !Middle ? 40 : 60);
  OutputLabel->move(OutputLabel->x(), Middle ? 40 : 20);
}

// ---------------------------------------------------------------- virtual
// operations

void TLXClock::StreamStart() {
  // Both parts must have compiled, the output and the formula, or the timer is not started.
  if (!DefValid || !FormulaElement->DefValid) return;
  Timer->Start();
  // Sends the first value at once instead of after a whole interval.
  Tick();
}

void TLXClock::StreamStop() { Timer->Stop(); }

void TLXClock::UpdateCaption() {
  NameLabel->setText(ShowDenom ? QString::fromStdString(Denom) : QStringLiteral(" "));
  LayoutLabels();
}

void TLXClock::DefinitionChanged() { UpdateCaption(); }

void TLXClock::PanelResize(QObject *) { LayoutLabels(); }

TLXElement *TLXClock::Clone() {
  auto *Copy = static_cast<TLXClock *>(ElemCreate());
  ClockEditElement = Copy;
  return CloneInto(Copy);
}

void TLXClock::ShowCompileState() {
  if (IsNested) return;
  TColor Color = clCompileInvalid;
  // The order matters: a disabled clock, or one with both definitions empty, gets the neutral
  // frame colour before validity is looked at. The valid colour needs both parts valid; one bad
  // part leaves the invalid colour.
  if (Disabled || (DefEmpty && FormulaElement->DefEmpty))
    Color = clElementFrame;
  else if (DefValid && FormulaElement->DefValid)
    Color = clCompileValid;
  Frame->SetPenColor(Color);
}
