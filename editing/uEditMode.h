#pragma once
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/uResString.h"

class QMenu;
class QAction;
class QPainter;
class TLXElement;
class TEditComp;
class TEditPanel;

namespace ueditmode {
inline TResString smitofront{"ueditmode.smitofront", "Nach Vorne"};
inline TResString smitoback{"ueditmode.smitoback", "Nach Hinten"};
inline TResString smicopy{"ueditmode.smicopy", "Kopieren"};
inline TResString smipaste{"ueditmode.smipaste", "Einf\xC3\xBCgen"};
inline TResString smidelete{"ueditmode.smidelete", "L\xC3\xB6schen"};
}  // namespace ueditmode

// The two popup menus of edit mode: the full one of a snapshot and the
// paste-only one of the empty overlay. The menus belong to the run sheet.
class TEditPopup {
 public:
  explicit TEditPopup(QWidget* RunSheet);

  QPointer<QMenu> PopupMenu;
  QPointer<QMenu> PastePopupMenu;
  QAction* MISeparator2 = nullptr;
  QAction* MIDelete = nullptr;
  QAction* MIPaste = nullptr;
  QAction* MIPaste2 = nullptr;
  QAction* MIToFront = nullptr;
  QAction* MIToBack = nullptr;
  QAction* MISeparator1 = nullptr;
  QAction* MICopy = nullptr;

  void LangUpdate();
  static void ToFrontClick();
  static void ToBackClick();
  static void CopyClick();
  static void PasteClick();
  static void DeleteClick();
};

// The state of the Edit page. One instance, EditMode.
class TEditMode {
 public:
  std::unique_ptr<TEditPopup> EditPopup;
  QPointer<QWidget> RunSheet;
  bool Active = false;

  // Once at start-up, right after the run sheet exists (its key preview is
  // its own). Forgets any selection of an earlier start.
  void Init(QWidget* ARunSheet);
  // Shows every overlay in front of its sheet, or hides them all and
  // clears the selection; only a change acts.
  void SetActive(bool Value);
};
extern TEditMode EditMode;

// ---- the selection and the press, shared by all sheets
inline constexpr int MaxSelection = 100;
// Distance in pixels from which a press becomes a drag.
inline constexpr int DragThreshold = 5;
inline constexpr int FrameDistance = 3;
inline constexpr uint32_t SelectionFrameColor = 0xCFC45A;
// A dropped or nudged instrument stays where the file can place it again.
inline constexpr int MaxEditPosition = 9000;

// The selection, GUI thread only: entries 0 .. SelectionCount - 1, in the
// order they were selected. A snapshot that goes leaves the selection with
// its frame.
extern int SelectionCount;
extern std::array<TEditComp*, MaxSelection> SelectedComps;
extern std::array<QPointer<QWidget>, MaxSelection> SelectionFrames;
// The press or drag in progress: GUI thread only (the overlays' mouse
// handlers and their popup menu).
extern bool LeftPressed;
extern bool RightPressed;
extern bool DragMoved;
extern QPoint DragStart;  // in the active sheet's coordinates
extern QPoint DragDelta;
extern QPointer<TEditComp> LastClickedComp;

// A sheet's edit overlay: covers the sheet's scrolled area, paints its
// background with a grid and holds one snapshot per instrument.
class TEditPanel : public QWidget {
  Q_OBJECT

 public:
  using TPaintBackground = std::function<void(QPainter& P, const QRect& Area)>;

  // Sheet: the sheet it belongs to; Client: the sheet's scrolled area,
  // which it fills and scrolls with.
  TEditPanel(QWidget* ASheet, QWidget* Client, TPaintBackground PaintBackground);
  ~TEditPanel() override;

  QPointer<QWidget> Sheet;
  std::vector<TEditComp*> EditComponentsList;
  TPaintBackground Background;

  // Every snapshot's picture out of date, then the overlay in front.
  void RefreshComps();
  // Takes the pictures of the out-of-date snapshots in the part of the
  // overlay that can be seen; the window runs it before it paints.
  void TakeDuePictures();

  // The overlay of the sheet, of the active sheet, and all of them.
  static TEditPanel* OfSheet(const QWidget* ASheet);
  static TEditPanel* ActivePanel();
  static const std::vector<TEditPanel*>& AllPanels();

  // ---- the shared selection
  static void AddToSelection(TEditComp* Comp);
  static void SelectElement(TLXElement* Element);
  static void ClearSelection();
  static void DrawSelection();
  // Runs of DrawSelection, so that a page's callbacks can be seen to redraw once.
  static inline int DrawSelectionRuns = 0;
  static void DeleteSelection();
  static void CopySelected();
  static void ApplyCompPosition(TEditComp* Comp);
  // Drops a snapshot from the selection and frees its frame.
  static void Deselect(TEditComp* Comp);

  void ClickedToFront();
  void ClickedToBack();

  // ---- mouse handlers; positions are global
  void PanelMouseDown(Qt::MouseButton Button);
  void PanelMouseUp(Qt::MouseButton Button, QPoint Global);
  void CompMouseDown(TEditComp* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint Global);
  void CompMouseMove(Qt::KeyboardModifiers Shift, QPoint Global);
  void CompMouseUp(TEditComp* Sender, QPoint Global);

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void showEvent(QShowEvent* Event) override;
  void hideEvent(QHideEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  friend class TEditComp;
  // Some snapshot may be out of date.
  bool FPicturesDue = false;
};

// The still picture of one top-level instrument on the overlay of the sheet
// that was active when it was made. The instrument frees it.
class TEditComp : public QWidget {
  Q_OBJECT

 public:
  explicit TEditComp(TLXElement* AElement);
  ~TEditComp() override;

  QPointer<TLXElement> Element;

  // ElementCreatedHook: a snapshot for the new instrument, or none while no
  // sheet has an overlay.
  static QWidget* CreateFor(TLXElement* AElement);
  // The instrument's bounds, and its picture out of date: the picture is
  // taken when the overlay shows the snapshot next.
  void UpdateSnapshot();
  // The same without asking for the repaint.
  void Refit();
  // The picture of the instrument with its controls, taken now when it is
  // out of date.
  const QPixmap& Picture();
  // Whether a picture is kept, and letting it go until it is needed again.
  bool HasPicture() const { return !FStale; }
  void DropPicture();
  // Pictures taken by all snapshots so far, so that a test can see when one
  // is taken.
  static inline int PicturesTaken = 0;
  void ToFront();
  void ToBack();
  TEditPanel* Panel() const { return FPanel; }

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;

 private:
  friend class TEditPanel;
  void TakePicture();
  QPointer<TEditPanel> FPanel;
  QPixmap FPicture;
  bool FStale = true;
};

// ElementChangedHook: a new snapshot after a setting changed.
void RefreshEditComp(QWidget* EditComp, TLXElement* Element);
// The run sheet's key hook; sets Key to 0 to consume it.
void EditModeKeyDown(QObject* Sender, uint16_t& Key, Qt::KeyboardModifiers Shift);
// The language switch re-captions the popups.
void EditModeLangUpdate();
