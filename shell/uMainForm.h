#pragma once
#include <QWidget>
#include <string_view>

#include "core/uDataLossNotify.h"
#include "core/uTColor.h"
#include "shell/uConnectionStatus.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QScrollArea;
class QStackedWidget;
class TFramePanel;
class TIconButton;
class TRibbonButton;
class TShape;

// The program's only top-level window: the top panel with the file buttons,
// the page tab bar, the connection status and the ribbon of five pages; below
// it the page area and, on the right, the property editor's or the channel
// table's panel. Its handlers only forward to the parts that own the actions.
// Every control keeps its layout name as objectName.
class TMainForm : public QWidget {
  Q_OBJECT

 public:
  static constexpr int DesignWidth = 954;
  static constexpr int DesignHeight = 524;
  static constexpr TColor FormColor = 0xC0C0C0;
  static constexpr TColor RibbonColor = 0xE4E4E4;
  static constexpr int MenueHeight = 121;
  static constexpr int RibbonFontPixels = 11;
  static constexpr TColor NoticeColor = 0x0000FF;
  static constexpr TColor SwatchFrame = 0xB4B4B4;
  static constexpr TColor SwatchHoverFrame = 0xD0A886;

  explicit TMainForm(QWidget* Parent = nullptr);
  ~TMainForm() override;

  // ---- top panel
  QWidget* Menue = nullptr;
  TIconButton* IconButtonNeu = nullptr;
  TIconButton* IconButtonOeffnen = nullptr;
  TIconButton* IconButtonSaveAs = nullptr;
  TIconButton* IconButtonSave = nullptr;
  TShape* ConnectStatus3 = nullptr;
  QLabel* StatusLabel = nullptr;
  QWidget* Alive = nullptr;
  TIconButton* IconButtonExtras = nullptr;
  QStackedWidget* MenueBar = nullptr;
  QWidget* PageRun = nullptr;
  QWidget* PageEdit = nullptr;
  QWidget* PageConsole = nullptr;
  QWidget* PageTerm = nullptr;
  QWidget* PageInterface = nullptr;

  // ---- below the top panel
  QWidget* Panel1 = nullptr;
  QWidget* PanelProperties = nullptr;
  QWidget* PanelChannelArea = nullptr;
  QScrollArea* ScrollBox1 = nullptr;
  QWidget* FullWindowMenu = nullptr;
  TIconButton* ButtonFWConnect = nullptr;
  TIconButton* ButtonFWDisconnect = nullptr;
  TIconButton* ButtonStopFullWindow = nullptr;
  QWidget* FullScreenMenu = nullptr;
  TIconButton* ButtonFSConnect = nullptr;
  TIconButton* ButtonFSDisconnect = nullptr;
  TIconButton* ButtonStopFullScreen = nullptr;
  TIconButton* ButtonFSClose = nullptr;

  // ---- Run page
  TRibbonButton* ButtonConnect = nullptr;
  TRibbonButton* ButtonDisconnect = nullptr;
  TRibbonButton* ButtonValReset = nullptr;
  QLineEdit* EditSimulateRecv = nullptr;
  TIconButton* ButtonValReset1 = nullptr;
  QWidget* PanelRecvSimu = nullptr;
  QLineEdit* EditSimulateSend = nullptr;
  TIconButton* ButtonValReset2 = nullptr;
  QWidget* PanelSendSimu = nullptr;
  QCheckBox* CheckBoxCompileState = nullptr;
  TRibbonButton* ButtonFullWindow = nullptr;
  TRibbonButton* ButtonFullScreen = nullptr;
  QLabel* LabelNotifyRecvLoss = nullptr;
  QLabel* LabelNotifySendLoss = nullptr;
  QLabel* LabelNotifyConnLost = nullptr;

  // ---- Edit page
  TRibbonButton* ButtonDelete = nullptr;
  TRibbonButton* ButtonInstAD = nullptr;
  TRibbonButton* ButtonInstChart = nullptr;
  TRibbonButton* ButtonInstText = nullptr;
  TRibbonButton* ButtonInstSwitches = nullptr;
  TRibbonButton* ButtonInstOpt = nullptr;
  TRibbonButton* ButtonInstExt = nullptr;
  TRibbonButton* ButtonInstBmp = nullptr;
  TRibbonButton* ButtonKanalliste = nullptr;
  TRibbonButton* ButtonHintergrund = nullptr;

  // ---- Console page
  TFramePanel* StatusFrame1 = nullptr;
  QCheckBox* CheckBoxConsActive = nullptr;
  TRibbonButton* ButtonClear1 = nullptr;
  TRibbonButton* ButtonConnect2 = nullptr;
  TRibbonButton* ButtonDisconnect2 = nullptr;
  TShape* ConsFontColor = nullptr;
  TShape* ConsBackColor = nullptr;
  TRibbonButton* ButtonConsFont = nullptr;
  TFramePanel* StatusFrameConsRec = nullptr;
  QCheckBox* CheckBoxConsRec = nullptr;
  TRibbonButton* ButtonConsFile = nullptr;
  TRibbonButton* ButtonHelpCons = nullptr;

  // ---- Terminal page
  TFramePanel* StatusFrame = nullptr;
  QCheckBox* CheckBox1 = nullptr;
  TRibbonButton* ButtonClear = nullptr;
  TRibbonButton* ButtonConnect3 = nullptr;
  TRibbonButton* ButtonDisconnect3 = nullptr;
  QComboBox* ComboPortChoice = nullptr;
  TRibbonButton* ButtonHelpTerm = nullptr;

  // ---- Interface page
  TRibbonButton* BitBtnEntf = nullptr;
  TRibbonButton* BitBtnCom = nullptr;
  TRibbonButton* BitBtnUDP = nullptr;
  TRibbonButton* BitBtnTCPServ = nullptr;
  TRibbonButton* BitBtnTCPConn = nullptr;
  TRibbonButton* BitBtnURL = nullptr;
  TRibbonButton* BitBtnWebVisu = nullptr;
  TRibbonButton* ButtonHelpInterf = nullptr;
  TRibbonButton* ButtonTest = nullptr;

  // ---- menus
  QMenu* Popup_AnalogDigital = nullptr;
  QMenu* Popup_Diagramme = nullptr;
  QMenu* Popup_Textinstrum = nullptr;
  QMenu* Popup_Schaltinstrum = nullptr;
  QMenu* Popup_Optische = nullptr;
  QMenu* Popup_Erweitert = nullptr;
  QMenu* Popup_BmpInstr = nullptr;
  QMenu* Popup_Extras = nullptr;
  QAction* MenuItem_de = nullptr;
  QAction* MenuItem_en = nullptr;
  QAction* MenuItem_zh = nullptr;
  QAction* MenuItem_Settings = nullptr;
  QAction* MenuItem_About = nullptr;

  // ---- handlers: project files
  void NewClick();
  void OpenClick();
  void SaveAsClick();
  void SaveClick();
  // ---- connection
  void ButtonConnectClick();
  void ButtonDisconnectClick();
  void ButtonFWConnectClick();
  void ButtonFWDisconnectClick();
  void ButtonFSCloseClick();
  void ButtonFullWindowClick();
  void ButtonFullScreenClick();
  void ButtonStopFullWindowClick();
  void ButtonStopFullScreenClick();
  // ---- ports (only while disconnected)
  void BitBtnComClick();
  void BitBtnUDPClick();
  void BitBtnURLClick();
  void BitBtnTCPServClick();
  void BitBtnTCPConnClick();
  void BitBtnWebVisuClick();
  void BitBtnEntfClick();
  void ButtonTestClick();
  // ---- instruments
  // Creates the kind named in the kind table on the active sheet; nothing
  // while the kind is not built into the program.
  void AddInstrument(std::string_view ClassName);
  // Whether the kind is built into the program (its menu item is enabled).
  static bool InstrumentAvailable(std::string_view ClassName);
  void ButtonDeleteClick();
  void ButtonKanallisteClick();
  void ButtonHintergrundClick();
  // Opens Menu at the button's left edge, 2 pixels below it.
  void OpenInstrumentMenu(QWidget* Button, QMenu* Menu);
  void IconButtonExtrasClick();
  // ---- values and manual commands
  void ButtonValResetClick();
  void BitBtnRecvSimuClick();
  void BitBtnSendSimuClick();
  void CheckBoxCompileStateChange();
  // ---- help
  void ButtonHelpConsClick();
  void ButtonHelpTermClick();
  void ButtonHelpInterfClick();
  // ---- Extras menu (the language items and the about box come with their parts)
  void MenuItem_SettingsClick();
  void MenuItem_AboutClick();
  void MenuItem_deClick();
  void MenuItem_enClick();
  void MenuItem_zhClick();

  // ---- what the connection run shows here
  void ShowStatus(const TConnectionStatus& Status);
  void SetAliveColor(TColor Color);
  void ShowNotice(TDataLossNotice Notice, bool Raised);
  QLabel* NoticeLabel(TDataLossNotice Notice) const;

  void PanelPropertiesResize();
  // The creation handler: binds the console page's two colour swatches.
  void FormCreate();

 protected:
  void closeEvent(QCloseEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  const TResString* FStatusText = nullptr;  // StatusLabel's text
  static constexpr int StatusBoxWidth = 100;
  static constexpr int StatusBoxGap = 4;
  // The status box grows to the widest state text.
  void FitStatusBox();
  void BuildTopPanel();
  void BuildAreas();
  void BuildRunPage();
  void BuildEditPage();
  void BuildConsolePage();
  void BuildTerminalPage();
  void BuildInterfacePage();
  void BuildInstrumentMenus();
  void BuildExtrasMenu();
  bool Connected() const;
};

// The one main window, made by the program's entry.
extern TMainForm* MainForm;
