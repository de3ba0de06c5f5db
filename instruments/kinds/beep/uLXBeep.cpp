/*
 * Turns incoming values into a tone that sounds steadily, in pulses or once. SetValue may run on a
 * delivering thread and only posts a trigger; AsyncTrigger then starts or stops the tone, and
 * TimerTick leads it from sounding to pause and on to the next tone or to idle. State and
 * Retrigger link the two sides and are atomic for that reason. The sound itself goes through the
 * shared SoundManager, since several generators may want it at once.
 */
#include "instruments/kinds/beep/uLXBeep.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "core/uNumberRules.h"
#include "core/uTerminal.h"
#include "instruments/base/uLXElementKinds.h"

namespace {

constexpr std::string_view kTypeName = "LXBeep";
constexpr int kFrameWidth = 4;
constexpr int kLineHeight = 20;

// 0.5 seconds give 500. The longest OnTime of 10000 seconds gives 10000000, which still fits an
// int.
int IntervalMs(double Seconds) { return int(RoundHalfEven(Seconds * 1000)); }

}  // namespace

QPixmap BeepIcon() {
  QPixmap Pix(24, 20);
  Pix.fill(Qt::transparent);
  QPainter P(&Pix);
  P.setRenderHint(QPainter::Antialiasing);
  // A loudspeaker: magnet, cone and two arcs of sound.
  P.setPen(QPen(QColor(40, 40, 40), 1));
  P.setBrush(QColor(70, 70, 70));
  P.drawRect(QRectF(2.5, 7.5, 4, 5));
  QPainterPath Cone;
  // The cone starts on the magnet's right edge, 2.5 + 4 = 6.5, at the magnet's full height and
  // widens to the right.
  Cone.moveTo(6.5, 7.5);
  Cone.lineTo(11.5, 3.5);
  Cone.lineTo(11.5, 16.5);
  Cone.lineTo(6.5, 12.5);
  Cone.closeSubpath();
  P.setBrush(QColor(110, 110, 110));
  P.drawPath(Cone);
  P.setBrush(Qt::NoBrush);
  P.setPen(QPen(QColor(30, 90, 200), 1.5));
  // Qt counts arc angles in sixteenths of a degree. From -50 over 100 degrees the arc lies evenly
  // about the three o'clock direction and so bulges to the right.
  P.drawArc(QRectF(9, 6, 8, 8), -50 * 16, 100 * 16);
  P.drawArc(QRectF(8, 3, 14, 14), -50 * 16, 100 * 16);
  return Pix;
}

TLXBeep::TLXBeep(QWidget* AOwner) : TLXElement(AOwner) {
  // Has to be there before the first trigger, because AsyncTrigger uses it without a test.
  if (!SoundManager) SoundManager = new TSoundManager();
  ApplyKindInfo(*this, kTypeName);
  LXFileLoadSet = BeepSchema;
  FrameWidth = kFrameWidth;
  Frame->SetPenWidth(kFrameWidth);
  SetFrame(IdleFrame);
  NameLabel = new TKindLabel(this);
  NameLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  SourceLabel = new TKindLabel(this);
  SourceLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  Icon = new QLabel(this);
  Icon->setAttribute(Qt::WA_TransparentForMouseEvents);
  Icon->setGeometry(0, 0, 24, 20);
  Icon->setPixmap(BeepIcon());
  Icon->show();
  // Each tone and pause is timed from its own start: a repeating timer
  // keeps its schedule, so after a late tick the next phase came short.
  Timer = new QTimer(this);
  Timer->setSingleShot(true);
  Timer->setTimerType(Qt::PreciseTimer);
  Timer->setInterval(IntervalMs(OnTime));
  connect(Timer, &QTimer::timeout, this, [this] {
    TimerTick();
    NotifyUpdateHook();
  });
  InstallPanelResize();
  PanelResize(this);
  AcquireEditComp();
  Denom = CutText(sBeepDenom.Str(), MaxDenomLength);
  ShowDenom = true;
  UpdateCaption();
  NotifyChanged();
}

TLXBeep::~TLXBeep() {
  Timer->stop();
  // A generator that goes while sounding must not stay on the stack.
  if (SoundManager) SoundManager->StopSound(this);
}

TLXElement* TLXBeep::ElemCreate() { return new TLXBeep(ActiveSheetOwner()); }
LUMATRA_KIND_CLASS(TLXBeep)

void TLXBeep::BuildSchema() {
  const TElementKindInfo* Info = FindElementKind(kTypeName);
  BeepSchema = TFLSet::Create(Info->Section, [] { return static_cast<TFLObject*>(ElemCreate()); });
  using C = TLXBeep;
  AddDisabledEntry();
  AddDenomEntry();
  AddSourceEntry();
  TFLEBool::Create<C>("showDenom", &C::GetShowDenom, &C::SetShowDenom);
  AddPositionEntry();
  AddSizeEntry();
  TFLEEnum* M = TFLEEnum::Create("mode");
  M->Names = {"continuous", "pulsed", "impuls"};
  M->Bind<C>(&C::GetMode, &C::SetMode);
  TFLEReal::Create("onTime")->Bind<C>(&C::GetOnTime, &C::SetOnTime);
  TFLEInteger::Create("frequency")->Bind<C>(&C::GetFrequency, &C::SetFrequency);
  TFLEBool::Create<C>("hideInRun", &C::GetHideInRun, &C::SetHideInRun);
  TFLEBool::Create<C>(sKeyShowAnim, &C::GetShowAnim, &C::SetShowAnim);
}

// ---------------------------------------------------------------- accessors

void TLXBeep::SetShowDenom(const bool& B) {
  if (B == ShowDenom) return;
  ShowDenom = B;
  SourceLabel->setVisible(B);
  resize(width(), B ? 2 * kLineHeight : kLineHeight);
  UpdateCaption();
}

void TLXBeep::SetOnTime(double& V) {
  // The result is written back to the caller's variable. NaN is caught first, as clamp would let
  // it through; 0.05 becomes 0.1.
  V = std::isnan(V) ? MinOnTime : std::clamp(V, MinOnTime, MaxOnTime);
  if (std::fabs(V - OnTime) <= 0.000001) return;
  OnTime = V;
  // Qt starts a running timer afresh with the new interval, so the present phase is timed anew
  // from here.
  Timer->setInterval(IntervalMs(OnTime));
}

// Stored only: a tone that is sounding keeps its pitch until the sound manager next starts one for
// this element.
void TLXBeep::SetFrequency(int& F) {
  F = std::clamp(F, MinFrequency, MaxFrequency);
  Frequency = F;
}

// ---------------------------------------------------------------- tone

void TLXBeep::SetFrame(TColor C) {
  Frame->SetBrushColor(C);
  Frame->SetPenColor(C);
}

void TLXBeep::SetValue(double AValue) {
  TLXElement::SetValue(AValue);
  if (!Terminal || !Terminal->Connected.load()) return;
  // NaN fails the comparison: it counts as off.
  if (!(AValue > 0.000001)) {
    PostAsyncTrigger(0);
    return;
  }
  // During an impulse or its pause a new value is only noted. However many arrive, TimerTick makes
  // one further impulse of them.
  if (Mode.load() == bmImpuls && State.load() != bsIdle)
    Retrigger.store(true);
  else
    PostAsyncTrigger(1);
}

void TLXBeep::AsyncTrigger(int32_t On) {
  if (On == 0) {
    Timer->stop();
    SetFrame(IdleFrame);
    SoundManager->StopSound(this);
    State.store(bsIdle);
    return;
  }
  // An on-trigger posted just before the ports closed is handled only now:
  // the stream has stopped, and a tone started here would sound while
  // disconnected and still be on the stack at the next connect.
  if (!Terminal || !Terminal->Connected.load()) return;
  const int32_t M = Mode.load();
  if (M != bmContinuous && M != bmPulsed && M != bmImpuls) return;
  // A second StartSound for the same element would count as an internal error, so a trigger during
  // a tone or pause starts nothing. The impulse test is repeated here because State may have
  // changed since SetValue looked.
  if (State.load() != bsIdle) {
    if (M == bmImpuls) Retrigger.store(true);
    return;
  }
  SoundManager->StartSound(this);
  State.store(bsSounding);
  // A continuous tone has no timer and lasts until an off trigger or the end of the stream.
  if (M != bmContinuous) Timer->start();
  if (ShowAnim) SetFrame(SoundingFrame);
}

// The timer runs once per phase, and tone and pause are equally long: an OnTime of 0.5 gives 500
// ms of sound, then 500 ms of silence.
void TLXBeep::TimerTick() {
  if (State.load() == bsSounding) {
    SetFrame(IdleFrame);
    SoundManager->StopSound(this);
    State.store(bsPause);
    Timer->start();
    return;
  }
  // The pause is over. Pulsed mode sounds again by itself, an impulse only when another was noted;
  // clearing the note below keeps it to one.
  if (Mode.load() == bmPulsed || Retrigger.load()) {
    if (ShowAnim) SetFrame(SoundingFrame);
    SoundManager->StartSound(this);
    State.store(bsSounding);
    Retrigger.store(false);
    Timer->start();
    return;
  }
  Timer->stop();
  State.store(bsIdle);
}

// ---------------------------------------------------------------- virtual operations

void TLXBeep::StreamStart() {
  State.store(bsIdle);
  Retrigger.store(false);
}

// State is left as it stands; StreamStart sets it to idle before new values come.
void TLXBeep::StreamStop() {
  Timer->stop();
  SetFrame(IdleFrame);
  SoundManager->StopSound(this);
}

// Without the name the first line carries the definition instead, and SetShowDenom has hidden the
// second.
void TLXBeep::UpdateCaption() {
  const QString Def = QString::fromStdString("=" + Source);
  NameLabel->setText(ShowDenom ? QString::fromStdString(Denom) : Def);
  SourceLabel->setText(Def);
}

void TLXBeep::DefinitionChanged() { UpdateCaption(); }

void TLXBeep::PanelResize(QObject*) {
  NameLabel->setGeometry(28, 0, width() - 3, kLineHeight);
  SourceLabel->setGeometry(3, kLineHeight, width() - 3, kLineHeight);
}

TLXElement* TLXBeep::Clone() {
  auto* Copy = static_cast<TLXBeep*>(ElemCreate());
  BeepEditElement = Copy;
  return CloneInto(Copy);
}
