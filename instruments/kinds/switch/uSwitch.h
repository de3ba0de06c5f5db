#pragma once
#include <QImage>
#include <QWidget>
#include <cstdint>
#include <functional>

// One two-state switch of the switch bar: a raised grey face when off, a
// sunken light-blue face when on, the caption centred on it. It does not
// toggle itself: its owner's click handler decides and calls SetOn. Two
// quick clicks arrive as two clicks. A paint draws the face of the state in
// bands of rows (PaintInBands), so a switch of any size keeps no picture of
// its size.
class TSwitch : public QWidget {
  Q_OBJECT

 public:
  enum : int32_t { stOn = 1, stOff = 2 };

  explicit TSwitch(QWidget* AOwner);

  // ---- fields, in declared order
  int32_t State = stOff;
  QImage OffPicture;  // the band of the off face being drawn
  QImage OnPicture;   // the band of the on face being drawn
  bool IsOn = false;

  // Same value: nothing. Otherwise the state changes and the face is repainted.
  void SetOn(bool Value);
  // The switch bar's name for the same state.
  bool Checked() const { return IsOn; }
  void SetChecked(bool Value) { SetOn(Value); }

  QString Caption() const { return FCaption; }
  void SetCaption(const QString& Text);
  int Tag = 0;
  // A press and a release on the control.
  std::function<void(TSwitch* Sender)> OnClick;

  // The part of a face at the control's size that Target holds, Origin
  // being the control's pixel at Target's top left.
  void DrawOff(QImage& Target, QPoint Origin);
  void DrawOn(QImage& Target, QPoint Origin);
  // Repaints asked for by SetOn since creation.
  int RepaintsAsked = 0;

 Q_SIGNALS:
  void clicked();

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;

 private:
  void DrawCaption(QImage& Target, QPoint Origin);
  QString FCaption;
  bool FPressed = false;
};
