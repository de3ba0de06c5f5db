#pragma once
#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/uTColor.h"

class QLineEdit;
class QMenu;
class QAction;
class TSheetTabs;

// One sheet tab. The selected tab is cut to a slanted left edge through its
// window shape, so the neighbour it overlaps shows through the cut.
class TTab : public QWidget {
  Q_OBJECT
 public:
  TTab(TSheetTabs* Bar, const QString& Caption);

  QImage Bitmap;
  bool Active = false;
  int32_t DownX = 0;
  int32_t DownY = 0;
  Qt::MouseButton DownButton = Qt::NoButton;
  bool Moved = false;  // the pointer left the 10-pixel box round the press

  // A tab is at most 200 pixels wide: only this many characters of its
  // caption are measured and drawn, so a huge name costs no more than a long
  // one. The caption itself stays whole.
  static constexpr int MaxShownCaption = 256;

  QString Caption() const { return FCaption; }
  void SetCaption(const QString& Value);
  void SetActive(bool Value);
  // Caption width in bold plus room for the slant, kept to 80..200.
  int PreferredWidth() const;
  // The part of the caption that is shown.
  QString ShownCaption() const;

 protected:
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void paintEvent(QPaintEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;

 private:
  void UpdateMask();
  TSheetTabs* FBar;
  QString FCaption;
};

// The piece left of the first shown tab: the slanted start of the strip, or
// the end of a tab scrolled out of sight.
class TTabDummy : public QWidget {
  Q_OBJECT
 public:
  explicit TTabDummy(TSheetTabs* Bar);
  QImage Bitmap;
  bool ShowFirst = true;
  void SetShowFirst(bool Value);

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;

 private:
  TSheetTabs* FBar;
};

// A scroll arrow, 21 x 20. Clicks work in either state.
class TTabArrow : public QWidget {
  Q_OBJECT
 public:
  static constexpr int ArrowWidth = 21;
  static constexpr int ArrowHeight = 20;
  TTabArrow(TSheetTabs* Bar, bool Right);

  QImage Bitmap;
  bool Right = false;
  bool Active = false;
  std::function<void()> OnClick;

  void LoadImage();
  void SetRight(bool Value);
  void SetActive(bool Value);

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
};

// The strip of sheet tabs below the sheets. It keeps only tabs and captions;
// the sheet list follows it through the four events, so tab i belongs to
// sheet i. GUI thread only.
class TSheetTabs : public QWidget {
  Q_OBJECT
 public:
  static constexpr TColor BarColor = 0xE4E4E4;
  static constexpr TColor TabColor = 0xC0C0C0;
  static constexpr TColor LineColor = 0x808080;
  static constexpr TColor LightLineColor = 0xA0A0A0;
  static constexpr TColor DefaultActiveColor = 0xE9DCD1;
  static constexpr int BarHeight = 20;

  // Placed along the owner's bottom (the run sheet's lowest 21 pixels) and
  // kept there when the owner is resized.
  explicit TSheetTabs(QWidget* Owner);
  ~TSheetTabs() override;

  int32_t TabIndex = 0;
  int32_t PrevTabIndex = 0;
  TColor ActiveColor = DefaultActiveColor;
  int32_t ActiveExtra = BarHeight / 2;
  bool PopupEnabled = true;
  std::vector<TTab*> Tabs;  // children of the bar, freed with it
  QMenu* Popup = nullptr;
  QPointer<TTab> PopupTab;
  TTabDummy* Dummy = nullptr;
  TTabArrow* LeftArrow = nullptr;
  TTabArrow* RightArrow = nullptr;
  int32_t FirstVisible = 0;
  int32_t LastVisible = 0;

  std::function<void(QObject* Sender)> OnChange;
  std::function<void(QObject* Sender)> OnAdd;
  std::function<void(QObject* Sender, int Index)> OnDelete;
  std::function<void(QObject* Sender, int FromIndex, int ToIndex)> OnMove;

  // Binds the four events to the sheet list, makes this the global SheetTabs and lets the formula function "sheet"
  // switch sheets. The start-up calls it once.
  void BindSheets();

  // The formula function's copies of the sheet count and the shown sheet.
  void SyncFormulaCounters() const;

  int TabCount() const { return int(Tabs.size()); }
  // Ignored for the selected index and for indexes outside the tabs.
  void SelectTab(int Index);
  // Appends an unselected tab with the next default caption.
  void AddTab();
  // Back to one selected tab with the first caption; no event fires.
  void Clear();
  // "-" for an index outside the tabs.
  QString GetTabCaption(int Index) const;
  void SetTabCaption(int Index, const QString& Caption);
  void SetActiveColor(TColor Color);
  void LangUpdate();

  // The menu's operations; they work on PopupTab.
  void TabDelete();
  void MoveLeft();
  void MoveRight();
  void Rename();
  void RenameDone();

  void LeftArrowClick();
  void RightArrowClick();
  void DummyClick();
  void TabClick(TTab* Tab);
  void TabRightClick(TTab* Tab, QPoint GlobalPos);

  void UpdateTabWidths();
  void Layout(int First);
  // New widths for Changed only, or for every tab when none is named.
  void Rearrange(TTab* Changed = nullptr);
  int ShowLastFrom(int K) const;
  int PageStart(int I) const;
  int IndexOf(const TTab* Tab) const;
  QString DefaultCaption(int Number) const;

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void changeEvent(QEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  std::vector<QPointer<TTab>> FShown;  // what the last layout showed
  void BarResize();
  void Move(int Step);
  int CountedWidth(int I) const;
  // Takes the rename field out of a tab that is about to be freed.
  void ReleaseRenameEdit(TTab* Tab);
  void FreeTab(int I);

  QLineEdit* FRenameEdit = nullptr;
  QAction* FNew = nullptr;
  QAction* FDelete = nullptr;
  QAction* FToLeft = nullptr;
  QAction* FToRight = nullptr;
  QAction* FRename = nullptr;
  int FRightMargin = 0;
  int FBottomMargin = 0;
};

// The one tab bar, made by the start-up as a child of the run sheet.
extern TSheetTabs* SheetTabs;
// The colour the selected tab paints with (the active sheet's background).
extern TColor ActiveTabColor;
// The field that edits a tab's caption in place; owned by the tab bar.
extern QLineEdit* RenameEdit;
