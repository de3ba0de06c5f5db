#pragma once
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <memory>

#include "core/uLoadSaveProgress.h"
#include "core/uTColor.h"

class QLabel;
class TEmbeddedModalFormItem;
class TEmbeddedModalFormManager;
class TShape;

// The progress dialog shown inside the main window while a project is loaded
// or saved. While it is up the window keeps painting, but every input the
// user gives is dropped, so nothing can change or free what the loader fills.
// A request to close a window is kept instead and carried out at the end.
class TFormLoadSave : public QWidget, public TLoadSaveView {
  Q_OBJECT
 public:
  static constexpr int BarWidthPx = 484;
  static constexpr int BarHeightPx = 32;
  static constexpr TColor BarColor = 0x4080FF;
  static constexpr TColor BarFrameColor = 0xA8A8A8;

  explicit TFormLoadSave(TEmbeddedModalFormManager* Manager);
  ~TFormLoadSave() override;

  QWidget* PanelProgressBar = nullptr;
  TShape* ProgbarBckgnd = nullptr;
  QLabel* ImageProgDisabled = nullptr;
  QLabel* ImageProgEnabled = nullptr;
  QLabel* ImageProgress = nullptr;
  std::unique_ptr<TEmbeddedModalFormItem> Item;

  // Creates FormLoadSave with its item and attaches it to LoadSaveProgress.
  static void Init(TEmbeddedModalFormManager* Manager);

  void ShowProgress(std::string_view Caption) override;
  void ShowPosition(int Percent) override;
  void CloseProgress() override;
  // Whether user input is being dropped.
  bool Blocking() const { return FBlocking; }

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  bool FBlocking = false;
  QPointer<QWidget> FCloseWanted;
};

extern TFormLoadSave* FormLoadSave;
