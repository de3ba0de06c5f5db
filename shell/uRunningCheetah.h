#pragma once
#include <QImage>
#include <QWidget>
#include <array>
#include <cstdint>

class QTimer;

// The about box's small animation: eight frames of a running animal, each
// drawn onto the same background picture, one every 50 ms. The timer runs
// also while the control is hidden; a hidden control is simply not painted.
class TRunningCheetah : public QWidget {
  Q_OBJECT
 public:
  static constexpr int Width = 144, Height = 118;
  static constexpr int FrameCount = 8;
  static constexpr int IntervalMs = 50;
  static constexpr QPoint FrameAt{6, 28};

  explicit TRunningCheetah(QWidget* Parent = nullptr);

  bool Animated() const { return FAnimated; }
  // Only a change counts: off stops the timer and shows frame 0, on starts it.
  void SetAnimated(bool Value);
  // One timer tick: the next frame, 7 wraps to 0.
  void NextFrame();
  // The picture the control shows for a frame.
  QImage Composed(int Frame) const;

  QTimer* Timer = nullptr;
  int32_t FrameIndex = 0;
  QImage Background;
  std::array<QImage, FrameCount> Frames;

 protected:
  void paintEvent(QPaintEvent* Event) override;

 private:
  bool FAnimated = true;
};
