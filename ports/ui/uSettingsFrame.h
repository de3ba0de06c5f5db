#pragma once
#include <QLineEdit>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "core/uTColor.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;
class TLXPort;
class TResString;

// A plain coloured panel that reports its resizes.
class TPanel : public QWidget {
  Q_OBJECT

 public:
  TPanel(QWidget* Parent, const char* Name, TColor Color);
  std::function<void()> OnResize;

 protected:
  void resizeEvent(QResizeEvent* Event) override;
};

// A range field of the channel filter: digits only, also when pasted.
class TFilterEdit : public QLineEdit {
  Q_OBJECT

 public:
  TFilterEdit(QWidget* Parent, const char* Name);
  std::function<void()> OnEnter;
  std::function<void()> OnExit;

 protected:
  void focusInEvent(QFocusEvent* Event) override;
  // After the editing-done signal of the base.
  void focusOutEvent(QFocusEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
};

// The texts that every command-carrying frame shows with its own keys.
struct TFrameTexts {
  const TResString& Title;
  const TResString& Filter;
  const TResString& FilterActive;
  const TResString& Range1;
  const TResString& From1;
  const TResString& To1;
  const TResString& Until1;
  const TResString& Range2;
  const TResString& To2;
};
#define LUMATRA_FRAME_TEXTS(NS)                                                                         \
  TFrameTexts {                                                                                         \
    NS::LabelTitle, NS::LabelFilter, NS::CheckBoxFilter, NS::LabelRange1, NS::LabelFrom1, NS::LabelTo1, \
        NS::LabelUntil1, NS::LabelRange2, NS::LabelTo2                                                  \
  }

// Base of the settings frames: each edits the port of the current box in
// place, every finished edit goes straight into the port.
class TSettingsFrame : public QWidget {
  Q_OBJECT

 public:
  static constexpr TColor PanelColor = 0xE1DEC4;
  // How much taller the port panel is while the range rows show.
  static constexpr int FilterRowsHeight = 74;

  // Joins SettingsFrameList.
  explicit TSettingsFrame(QWidget* Owner);
  ~TSettingsFrame() override;

  virtual void LoadFromPort() {}
  virtual void LangUpdate() {}
  virtual void UpdateAdresses() {}

  static inline std::vector<TSettingsFrame*> SettingsFrameList;
  static void LangUpdateAll();
  // The port panel grows to its widest label (never narrower than it was
  // built); an address panel beside it moves along.
  void FitPortPanel();
  static void UpdateAdressesAll();

  // Shared handlers.
  void CheckBoxEnabledChange(QCheckBox* Sender);
  void CheckBoxFilterChange(QCheckBox* Sender);
  static void EditFilterEnter(QLineEdit* Sender);
  static void EditFilterExit(QLineEdit* Sender);
  // Whether a typed character may go into a range field.
  static bool EditFilterKeyPress(QChar Key);
  void EditFilterAEditingDone();
  void EditFilterBEditingDone();
  // The bound a range field's text stands for: 1 to 999.
  static int FilterBound(const QString& Text);

  // The port of the current box, or null.
  static TLXPort* CurrentPort();
  // The current box's port if it is of kind P, else null.
  template <class P>
  static P* CurrentPortAs() {
    return dynamic_cast<P*>(CurrentPort());
  }

  TPanel* PortPanel = nullptr;
  QCheckBox* CheckBoxEnabled = nullptr;
  QCheckBox* CheckBoxFilter = nullptr;
  TFilterEdit* EditFilterA = nullptr;
  TFilterEdit* EditFilterB = nullptr;
  TPanel* PanelAddresses = nullptr;
  QPushButton* ButtonRefresh = nullptr;

 protected:
  static constexpr int FirstRowTop = 34;
  static constexpr int RowHeight = 28;
  static constexpr int GroupHeight = 24;

  // The port panel with its title line and the channel filter below the
  // kind's rows; PanelHeight as the kind's box gives it.
  void BuildPortPanel(const TFrameTexts& Texts, int PanelHeight);
  QLabel* AddLabel(QWidget* Parent, const char* Name, const TResString& Text, int X, int Y, bool Bold = false);
  // A caption and its control on one row of the port panel.
  void AddRow(const char* LabelName, const TResString& Caption, QWidget* Control, int Y);
  // One end of a connection: a bold group title at Y, then the address (an
  // editable list) and the port, each running Apply when the user edits it.
  // Side names the controls: "ComboBox" + Side + "IP", "Edit" + Side + "Port"
  // and their labels. Y moves past the group.
  struct TAddressRows {
    QComboBox* IP = nullptr;
    QLineEdit* Port = nullptr;
    // Shows a port's values without running Apply; Read gives them back.
    void Load(const std::string& IPText, const std::string& PortText) const;
    void Read(std::string& IPText, std::string& PortText) const;
  };
  TAddressRows AddAddressRows(int& Y, const char* TitleName, const TResString& Title, const char* Side,
                              const TResString& IPCaption, const TResString& PortCaption,
                              const std::function<void()>& Apply);
  // The address panel beside the port panel; Choose runs for a clicked row.
  QTableWidget* BuildAddressPanel(const char* GridName, const TResString& Title, const TResString& Refresh,
                                  std::function<void(const QString&)> Choose);
  static void FillGrid(QTableWidget* Grid, const std::vector<std::string>& Rows);
  // Loading: the enabled tick first, the filter last.
  void LoadEnabled(const TLXPort& Port);
  void LoadFilter(const TLXPort& Port);
  // An edit or an editable drop-down finished by the user runs Apply.
  void OnEdited(QLineEdit* Edit, std::function<void()> Apply);
  void OnEdited(QComboBox* Box, std::function<void()> Apply);
  // An editable drop-down without completion (typed text stays as typed).
  static QComboBox* NewEditCombo(QWidget* Parent, const char* Name);
  static QComboBox* NewListCombo(QWidget* Parent, const char* Name);
  // Items from a text of lines, keeping the typed text.
  static void BindItems(QComboBox* Box, const TResString& Items);
  // The integer rule: a number goes into Value (a minus sign dropped and the
  // text rewritten); no number keeps Value and the text.
  static bool IntRule(QComboBox* Box, int& Value);

  void PortPanelResize();
};
