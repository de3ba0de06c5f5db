#pragma once
#include <QPixmap>
#include <QWidget>
#include <functional>

#include "core/uTColor.h"

class QScrollArea;
class QStackedWidget;
class TLXPort;
class TPortBox;
class TSettingsFrame;
class TShape;

// The Interface page: the column of port boxes on the left and, while a box
// is selected for editing, the settings frame of its port's kind beside it.
class TInterfaceSheet : public QWidget {
  Q_OBJECT

 public:
  static constexpr TColor FormColor = 0xC2D9FE;
  static constexpr TColor BackgroundColor = 0xD2EAEC;
  // The notebook pages of the port kinds.
  enum { PageIndexCom, PageIndexUDP, PageIndexURL, PageIndexTCPServ, PageIndexTCPConn, PageIndexWebVisu, PageCount };

  explicit TInterfaceSheet(QWidget* Owner);
  ~TInterfaceSheet() override;

  QScrollArea* Background = nullptr;
  QWidget* PanelPB = nullptr;
  QScrollArea* ScrollBoxPB = nullptr;
  TShape* Frame = nullptr;
  QStackedWidget* NotebookPorts = nullptr;
  QWidget* PageComPort = nullptr;
  QWidget* PageUDPPort = nullptr;
  QWidget* PageURLRequest = nullptr;
  QWidget* PageTCPServer = nullptr;
  QWidget* PageTCPConn = nullptr;
  QWidget* PageWebVisu = nullptr;

  void Init() {}
  // Frames, then boxes, take their texts again.
  void LangUpdate();
  void UpdateAdresses();
  // The box of the current port and every control of Sender's parent but
  // Sender itself.
  void SetPortPropertiesEnabledDisabled(bool Enabled, QWidget* Sender);
  void BackgroundClick();
  // The posted deletion of the highlighted box.
  void InterfDeleteMarked();

  // The widget the boxes and the backdrop sit in.
  QWidget* ScrollBoxContent() const;
  void SetFrameHeight(int Height);
  // Puts Frame onto notebook page Page, filling it.
  void PlaceFrame(TSettingsFrame* SettingsFrame, int Page);

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;

 private:
  void LayoutBackground();
  QWidget* FBackgroundContent = nullptr;
  QWidget* FColumn = nullptr;
};

extern TInterfaceSheet* InterfaceSheet;

// Builds the page with its frames in Parent (filling it, hidden) and binds
// the port hooks, so every port made from now on gets its box.
void CreateInterfaceSheet(QWidget* Owner, QWidget* Parent);

// A kind from a higher layer (the web visualisation) brings its own frame
// and box: the frame maker runs when the page is built (at once when it
// exists), the box maker for every new port; it returns null for a port of
// another kind.
using TSettingsFrameMaker = std::function<TSettingsFrame*(TInterfaceSheet* Owner)>;
using TPortBoxMaker = std::function<TPortBox*(TLXPort& Port)>;
void RegisterSettingsFrame(int Page, TSettingsFrameMaker Make);
void RegisterPortBoxKind(TPortBoxMaker Make);

// One of the built-in 44 x 12 port pictures: "44x12_COM", "44x12_UDP",
// "44x12_TCP", "44x12_URL", "44x12_Web".
QPixmap PortPicture(const QString& Name);
