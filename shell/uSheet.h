#pragma once
#include <QScrollArea>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/uFileLoader.h"
#include "core/uTColor.h"
#include "shell/uSheetBckgnd.h"

class TLXElement;
class TEditPanel;
class TSheet;

// One page of instruments. The sheet's name is the caption of its tab.
// GUI thread only; the receive paths reach elements through the channel
// store's lists, never through the sheets.
class TSheet : public QScrollArea, public TFLObject {
  Q_OBJECT

 public:
  static constexpr std::string_view SectionName = "LXSHEET";

  explicit TSheet(QWidget* AOwner);
  ~TSheet() override;

  TEditPanel* EditPanel = nullptr;
  // The sheet's elements in creation order, sub-elements included.
  std::vector<TLXElement*> ElementList;
  std::unique_ptr<TSheetBckgnd> Background;

  // The scrolled area: holds the elements and paints the background.
  QWidget* Client() const { return FClient; }
  // Frees the top-level elements from the last to the first (each frees its
  // sub-elements), then empties the list.
  void ClearElements();

  // Where an element made with this owner is placed: a sheet's scrolled
  // area, or the owner itself.
  static QWidget* ElementParent(QWidget* AOwner);

  static void CreateFirstSheet();
  // The tab bar's four events; Sender is ignored.
  static void SheetNew(QObject* Sender);
  static void SheetChange(QObject* Sender);
  static void SheetDelete(QObject* Sender, int Index);
  static void SheetMove(QObject* Sender, int FromIndex, int ToIndex);
  static void EnterEditMode();
  static void LeaveEditMode();
  // The active sheet's edit overlay in front of its instruments.
  static void EditPanelToFront();
  // The sheet tab bar (SheetTabs): the selected tab, or -1 without a bar; a
  // new tab, whose OnAdd makes the sheet (SheetNew); the selection, whose
  // OnChange switches (SheetChange).
  static int SelectedTab();
  static void AddTab();
  static void SelectTab(int Index);
  static void LanguageChangedAll();
  // Index of the first sheet holding the element; -1 when none does.
  static int SheetOfElement(const TLXElement* Element);
  static int TotalElementCount();
  // Object provider of the "LXSHEET" section.
  static TSheet* NextLoadSheet();
  static void RegisterFileSet();
  // The sheets and their elements in file order, for the project saver.
  static std::vector<TFLSavedSheet> SavedSheets();
  static inline TFLSet* FileSet = nullptr;

  // Accessors of the "LXSHEET" entries.
  void GetName(std::string& S) const;
  void SetName(const std::string& S);
  void GetPicFile(std::string& S) const { S = Background->GetPicFile(); }
  void SetPicFile(const std::string& S) { Background->SetPicFile(S); }
  void GetPicMode(int& V) const { V = Background->GetPicMode(); }
  void SetPicMode(const int& V) { Background->SetPicMode(V); }
  void GetPicWidth(int& V) const { V = Background->GetPicWidth(); }
  void SetPicWidth(const int& V) { Background->SetPicWidth(V); }
  void GetPicHeight(int& V) const { V = Background->GetPicHeight(); }
  void SetPicHeight(const int& V) { Background->SetPicHeight(V); }
  void GetBckColor(TColor& C) const { C = Background->GetColor(); }
  void SetBckColor(const TColor& C);

 private:
  static TSheet* MakeSheet();
  QWidget* FClient = nullptr;
};

// All sheets in tab order.
extern std::vector<TSheet*> SheetList;
// The visible sheet; new instruments are placed on it.
extern TSheet* ActiveSheet;
// The loader may take the active sheet for the first "LXSHEET" section.
extern bool FirstSheetFree;
