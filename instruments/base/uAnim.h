#pragma once
#include <QObject>
#include <QPointer>
#include <cstdint>

#include "core/uTColor.h"

class QTimer;
class QWidget;
class TLXElement;
class TShape;

// The send flash: a short coloured bar that runs along the top edge of a
// control for about 150 ms and then frees itself. GUI thread only; other
// threads use Post. It hangs on its target, so a target freed early takes
// its flash along and nothing touches the freed target.
class TAnim : public QObject {
  Q_OBJECT

 public:
  static constexpr int BarHeight = 6;
  static constexpr int BarWidth = 40;
  static constexpr int StartOffset = 80;  // the bar starts this far left of the right edge
  static constexpr int TickInterval = 25;
  static constexpr int TickLimit = 6;

  TAnim(QWidget* Target, int Width, int Height, int32_t Kind);
  ~TAnim() override;

  // Any thread: asks the run sheet to flash Target (when it lies on the
  // active sheet). False when there is no run sheet.
  static bool Post(const TLXElement* Target, int32_t Kind);
  // The bar's colour for a flash kind; other kinds keep the shape's default.
  static TColor KindColor(int32_t Kind, TColor Default);

  QPointer<TShape> Shape;
  QTimer* Timer = nullptr;
  int32_t TickCount = 0;
  int32_t Step = 0;

 private:
  void Tick();
};
