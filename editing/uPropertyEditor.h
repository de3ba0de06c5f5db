#pragma once
#include <QFont>
#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/uFLAccessors.h"
#include "core/uFLFont.h"
#include "core/uResString.h"
#include "core/uTColor.h"
#include "widgets/uFramePanel.h"
#include "widgets/uRibbonButton.h"
#include "widgets/uShape.h"

class QLabel;
class QScrollArea;
class TEEEintrag;
class TEEListing;
class TEESubListing;

// The property editor: one page (listing) of entries per kind of edited
// object, shown in the main window's property panel. Each entry loads its
// value from the edited object through a bound getter and stores the user's
// edit through a bound setter. GUI thread only.

namespace upropertyeditor {
inline const TResString seeback{"upropertyeditor.seeback", "Zurück"};
inline const TResString seeinput{"upropertyeditor.seeinput", "Eingang"};
inline const TResString seeoutput{"upropertyeditor.seeoutput", "Ausgang"};
inline const TResString seeshow{"upropertyeditor.seeshow", "Zeigen"};
inline const TResString seefileopentitle{"upropertyeditor.seefileopentitle", "Datei Öffnen"};
inline const TResString seepicfiletitle{"upropertyeditor.seepicfiletitle", "Bilddatei auswählen"};
inline const TResString seebildformate{"upropertyeditor.seebildformate", "Bildformate"};
inline const TResString seefilename{"upropertyeditor.seefilename", "Dateiname"};
inline const TResString seevaluetable{"upropertyeditor.seevaluetable", "Wertetabelle"};
inline const TResString seenovalues{"upropertyeditor.seenovalues", "Keine Werte geladen"};
inline const TResString seeindex{"upropertyeditor.seeindex", "Index"};
inline const TResString seevalue{"upropertyeditor.seevalue", "Wert"};
}  // namespace upropertyeditor

// Colours and sizes of the editor.
inline constexpr int EEPanelWidth = 400;
inline constexpr int EEEntryWidth = 380;
inline constexpr int EEEntryHeight = 40;
inline constexpr int EEBackBarHeight = 40;
inline constexpr TColor EEListingColor = 0xF0F0F0;
inline constexpr TColor EEBackBarColor = 0xE4E4E4;
inline constexpr TColor EEInputColor = 0xFEEDDC;
inline constexpr TColor EEOutputColor = 0xDCFFDF;
inline constexpr TColor EESwatchColor = 0x4080FF;
inline constexpr TColor EESwatchFrame = 0xB4B4B4;
inline constexpr size_t EECaptionLength = 32;
inline constexpr size_t EEShortCaptionLength = 10;
inline constexpr int ListingSlots = 100;

// A callback of a page builder: called with the edited object.
using TEECallback = std::function<void(TFLObject* Object)>;

// ---------------------------------------------------------------- dialogs

// The settings of an open or save dialog.
struct TEEFileDialog {
  QString Title;
  QString Filter;      // "name|patterns|" pairs, empty for none
  QString InitialDir;  // where it opens
  bool Save = false;
  bool MustExist = false;  // only an existing file can be chosen
};

// Every dialog an entry opens comes through here, so that tests can answer
// them without a modal loop. Each returns true when the user confirmed.
class TEEDialogProvider {
 public:
  virtual ~TEEDialogProvider() = default;
  virtual bool PickColor(QWidget* Parent, TColor& Color) = 0;
  // Drawn: the font a face "default" and a size 0 are drawn in.
  virtual bool PickFont(QWidget* Parent, TFLFont& Font, const QFont& Drawn) = 0;
  virtual bool PickFile(QWidget* Parent, const TEEFileDialog& Dialog, QString& FileName) = 0;
};

// The provider in use: the standard dialogs unless one was set.
TEEDialogProvider& EEDialogs();
// Null restores the standard dialogs; the caller keeps ownership.
void SetEEDialogs(TEEDialogProvider* Provider);

// ---------------------------------------------------------------- guarded object

// The edited object. It forgets the object the moment the object is
// destroyed, so no store can reach freed memory.
class TEditedObject {
 public:
  TEditedObject& operator=(TFLObject* Object) {
    FObject.store(Object, std::memory_order_release);
    return *this;
  }
  operator TFLObject*() const { return FObject.load(std::memory_order_acquire); }
  TFLObject* Get() const { return *this; }

 private:
  std::atomic<TFLObject*> FObject{nullptr};
};

// ---------------------------------------------------------------- globals

// Every main listing in creation order; slot 0 stays empty.
extern std::array<TEEListing*, ListingSlots + 1> ListingRegistry;
extern int ListingCount;
// The listing shown (during a rebuild: the one the Add functions take from).
extern TEEListing* CurrentListing;
// The object the entries load from and store into. Atomic, as
// FLObjectGoneHook clears it on the thread that destroys the object.
extern TEditedObject CurrentElement;
// The build cursor, GUI thread only: where newly created entries go, and
// the top the next one gets.
extern TEEListing* ListingInBuild;
extern int NextEntryTop;
// While set, the Add functions take the existing entries in order (GUI
// thread only).
extern bool ReuseMode;
extern int ReusePosition;
// The sub-listing on top; null when none is open. GUI thread only.
extern TEESubListing* OpenSubListing;
// The bar under the open sub-listings with the back button.
extern QPointer<TFramePanel> BackBar;
extern QPointer<TRibbonButton> BackButton;
// The main window's property panel, as given to Init.
extern QPointer<QWidget> EditorPanel;

// ---------------------------------------------------------------- editor

class TPropertyEditor {
 public:
  // Start-up: an empty registry; the listings' scroll boxes go on Panel.
  static void Init(QWidget* Panel);
  // The main window goes: nothing is shown or edited any more.
  static void Done();
  static void RegisterListing(TEEListing* Listing);
  // Shows Listing loaded from Object; a null listing changes nothing.
  static void ShowListing(TEEListing* Listing, TFLObject* Object);
  static void PlacePanel(TFLObject* Object);
  // Stores the value being typed, then hides the panel.
  static void Clear();
  // Reloads the shown listing from the edited object.
  static void Refresh();
  static void ArrangeEntries();
  static void LangUpdate();
  // Stores the field being typed in, if any, into the edited object.
  static void CommitFocusedField();

  // The host anchors the panel at the side it was placed at and gives it its
  // height; called after every placement.
  static inline std::function<void(bool AtLeft)> OnPlaced;
};

// One page of entries on its own scroll box. Owned by the main window.
class TEEListing : public QObject, public TPropertyEditor {
  Q_OBJECT

 public:
  TEEListing();
  ~TEEListing() override;

  std::vector<TEEEintrag*> Entries;
  QScrollArea* ScrollBox = nullptr;
  // The scrolled area of the scroll box; the entries are placed on it.
  QWidget* Content = nullptr;
  std::vector<TEESubListing*> SubListings;

  static void BeginRebuild(TEEListing* Listing);
  static TEEEintrag* NextEntry();
  void ArrangeEntries();
  void SetEntriesEnabled(bool Enabled);
  // The scrolled area as tall as the entries and as wide as the view.
  void FitContent();
  // Scroll box and back bar placed in the panel.
  virtual void Place();

 protected:
  explicit TEEListing(bool Sub);

 private:
  void Build();
};

// A further page that slides over its listing; left through the back bar.
class TEESubListing : public TEEListing {
  Q_OBJECT

 public:
  TEESubListing(TEEListing* AParentListing, TEEListing* ABackTarget);
  ~TEESubListing() override;

  TEEListing* ParentListing = nullptr;
  TEEListing* BackTarget = nullptr;
  // The item index the sub-listing was opened with; its entries work on it.
  uint32_t OpenedIndex = 0;

  void Show();
  static void HideAll();
  void BeginEntries();
  void EndEntries();
  static void BackClick();
  void Place() override;
};

// ---------------------------------------------------------------- entry base

// A text field that stores when editing is finished: on Enter, and on losing
// the focus when it was edited since it was last loaded or stored.
class TCommitLineEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit TCommitLineEdit(QWidget* Parent);

  std::function<void()> OnCommit;
  // Shows a loaded value; it counts as not edited.
  void Load(const QString& Text);
  // Its text was stored along with another field's.
  void MarkStored() { FEdited = false; }
  // Stores when edited; Clear and sub-listings use it.
  void CommitIfEdited();
  // Stores whatever the field holds.
  void Commit();

 protected:
  void keyPressEvent(QKeyEvent* Event) override;
  void focusOutEvent(QFocusEvent* Event) override;

 private:
  bool FEdited = false;
};

// A colour swatch that can be clicked.
class TEESwatch : public TShape {
  Q_OBJECT

 public:
  explicit TEESwatch(QWidget* Parent);
  std::function<void()> OnClick;

 protected:
  void mouseReleaseEvent(QMouseEvent* Event) override;
};

// One row of a listing: a caption and its controls, bound to accessors.
class TEEEintrag : public QWidget {
  Q_OBJECT

 public:
  // Joins ListingInBuild at NextEntryTop.
  TEEEintrag();

  TEEListing* Listing = nullptr;
  bool UsesIndex = false;
  int32_t AccessorIndex = 0;
  TEECallback OnLoaded;
  TEECallback OnChanged;

  virtual void LoadFromElement(TFLObject* Object);
  void SetAccessorIndex();
  void Changed(TFLObject* Object);
  void SetOnChange(TEECallback Callback);
  // The entry's own colour in place of the listing's.
  void SetColor(TColor Color);
  TColor Color() const { return FColor; }
  // Set by kinds that fill their listing's view instead of stacking.
  bool FillsListing = false;
  // Set by kinds that stay disabled whatever SetEntriesEnabled says.
  bool StaysDisabled = false;

 protected:
  // Before each accessor call. Kinds that apply the accessor index write it
  // when UsesIndex is set; in a sub-listing every other call works on the
  // item the sub-listing was opened with.
  void SelectIndex(bool AppliesAccessorIndex);
  void Loaded(TFLObject* Object);
  // The object stores go to; null when it is gone.
  static TFLObject* StoreTarget() { return CurrentElement; }
  // Takes the next entry of this kind in reuse mode (checked), or makes one.
  template <class T>
  static T* TakeOrCreate();
  static void ReuseMismatch(const char* Kind);
  // The entry's choices, spin boxes and sliders take the wheel only while
  // they have the focus; over any other the wheel scrolls the page.
  static void WheelOnlyWithFocus(QWidget* Entry);

  QLabel* MakeLabel(QRect Bounds, const QString& Text = {});
  TCommitLineEdit* MakeField(QRect Bounds);
  TRibbonButton* MakeArrow(QRect Bounds);
  TEESwatch* MakeSwatch(QRect Bounds);

 private:
  TColor FColor = EEListingColor;
};

template <class T>
T* TEEEintrag::TakeOrCreate() {
  if (!ReuseMode) {
    T* Made = new T();
    WheelOnlyWithFocus(Made);
    return Made;
  }
  T* Entry = dynamic_cast<T*>(TEEListing::NextEntry());
  if (!Entry) ReuseMismatch(typeid(T).name());
  return Entry;
}

// The caption cut to the length an entry keeps.
QString EECaption(const QString& Text, size_t Length = EECaptionLength);
