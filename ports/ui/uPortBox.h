#pragma once
#include <QWidget>
#include <vector>

#include "core/uTColor.h"

class QLabel;
class TLXPort;
class TSettingsFrame;
class TShape;

// The tile of one port in the column of the interface page. A port makes its
// box when it is made and frees it when it goes (through the port hooks).
class TPortBox : public QWidget {
  Q_OBJECT

 public:
  static constexpr TColor BoxColor = 0xDEDEDE;
  static constexpr TColor SelectedColor = 0xE1DEC4;
  static constexpr int BoxHeight = 55;
  static constexpr int DefaultPanelHeight = 270;

  // Joins PortBoxList and takes its place at the end of the column.
  TPortBox();
  ~TPortBox() override;

  QLabel* CaptionLabel = nullptr;
  QLabel* InfoLabel = nullptr;
  QLabel* FilterLabel = nullptr;
  TLXPort* Port = nullptr;
  TSettingsFrame* SettingsFrame = nullptr;
  TShape* Indicator = nullptr;
  int PageIndex = 0;
  // Height of the frame's port panel while the channel filter is off.
  int PanelHeight = DefaultPanelHeight;
  QLabel* Icon = nullptr;

  // The info and filter lines from the port.
  virtual void UpdateDisplay() {}
  // The info line: addresses and URLs of any length, so a text wider than
  // the box ends in an ellipsis and shows whole as the tool tip.
  void SetInfoText(const QString& Text);
  // The caption in the current language.
  virtual void LangUpdate() = 0;

  // ---- class-wide, in column order
  static inline std::vector<TPortBox*> PortBoxList;
  static inline TPortBox* SelectedPortBox = nullptr;
  // The box whose port the frames edit.
  static inline TPortBox* CurrentPortBox = nullptr;

  // Top of Box in the column (0 when it is not in the list); the grey
  // backdrop ends one pixel below it.
  static int LayoutTop(TPortBox* Box);
  static void ArrangeAll();
  static void UpdateAll();
  static void LangUpdateAll();
  static void Unselect();
  // Frees the highlighted box's port, unless the ports are connected or
  // being tested.
  static void DeleteSelected();
  static void BoxClick(TPortBox* Sender);
  static void ChildClick(QWidget* Sender);

  void LoadFrame();
  void SetChildrenEnabled(bool Enabled);
  // Delete posts the deletion; Key is then 0.
  void BoxKeyDown(int& Key, Qt::KeyboardModifiers Shift);
  void SetColor(TColor Color);
  TColor Color() const { return FColor; }
  // "50 - 999" while the port's filter is on, else empty.
  QString FilterText() const;
  // One of the built-in 44 x 12 pictures ("44x12_COM" ...).
  void SetPicture(const QString& Name);

 protected:
  void mousePressEvent(QMouseEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  TColor FColor = BoxColor;
};

// Whether the channel store is connected; boxes then only highlight.
bool PortsConnected();
