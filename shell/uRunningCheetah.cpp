#include "shell/uRunningCheetah.h"

#include <QPainter>
#include <QTimer>

// The resources sit in a static library; naming them here keeps the linker
// from dropping them.
static void InitRunnerResources() { Q_INIT_RESOURCE(runner); }

namespace {

QImage RunnerPicture(const QString& Name) {
  static const bool Initialised = (InitRunnerResources(), true);
  (void)Initialised;
  return QImage(QStringLiteral(":/runner/runner/") + Name + QStringLiteral(".png"));
}

}  // namespace

TRunningCheetah::TRunningCheetah(QWidget* Parent) : QWidget(Parent) {
  setFixedSize(Width, Height);
  Background = RunnerPicture(QStringLiteral("Background"));
  for (int I = 0; I < FrameCount; ++I) Frames[size_t(I)] = RunnerPicture(QStringLiteral("RunCheetah%1").arg(I + 1));
  FrameIndex = 0;
  Timer = new QTimer(this);
  Timer->setInterval(IntervalMs);
  connect(Timer, &QTimer::timeout, this, [this] { NextFrame(); });
  Timer->start();
  update();
}

void TRunningCheetah::SetAnimated(bool Value) {
  if (Value == FAnimated) return;
  FAnimated = Value;
  if (Value) {
    Timer->start();
  } else {
    Timer->stop();
    FrameIndex = 0;
  }
  update();
}

void TRunningCheetah::NextFrame() {
  FrameIndex = FrameIndex >= FrameCount - 1 ? 0 : FrameIndex + 1;
  update();
}

QImage TRunningCheetah::Composed(int Frame) const {
  // A copy, so that a frame with transparent parts leaves nothing behind
  // for the next one.
  QImage Picture = Background.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (Frame >= 0 && Frame < FrameCount) {
    QPainter P(&Picture);
    P.drawImage(FrameAt, Frames[size_t(Frame)]);
  }
  return Picture;
}

void TRunningCheetah::paintEvent(QPaintEvent* /*Event*/) {
  QPainter P(this);
  P.drawImage(0, 0, Composed(FrameIndex));
}
