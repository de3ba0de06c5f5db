#include "shell/uSheetTabs.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <algorithm>
#include <atomic>

#include "core/uFunctions.h"
#include "shell/uLangStrings.h"
#include "shell/uSheet.h"
#include "widgets/uDrawHelpers.h"
#include "widgets/uGuiDispatcher.h"

TSheetTabs* SheetTabs = nullptr;
TColor ActiveTabColor = TSheetTabs::DefaultActiveColor;
QLineEdit* RenameEdit = nullptr;

namespace {

// Sheet switches a formula has queued that have not run yet.
std::atomic<int> SwitchesInFlight{0};

}  // namespace

TSheetTabs::TSheetTabs(QWidget* Owner) : QWidget(Owner) {
  if (Owner) {
    setGeometry(0, Owner->height() - 21, Owner->width(), BarHeight);
    FRightMargin = Owner->width() - (x() + width());
    FBottomMargin = Owner->height() - (y() + height());
    Owner->installEventFilter(this);
  } else {
    resize(640, BarHeight);
  }
  const int H = height();
  ActiveColor = DefaultActiveColor;
  ActiveTabColor = DefaultActiveColor;

  LeftArrow = new TTabArrow(this, false);
  LeftArrow->move(0, 0);
  LeftArrow->OnClick = [this] { LeftArrowClick(); };
  RightArrow = new TTabArrow(this, true);
  RightArrow->move(width() - RightArrow->width(), 0);
  RightArrow->OnClick = [this] { RightArrowClick(); };
  Dummy = new TTabDummy(this);
  Dummy->setGeometry(LeftArrow->width(), 0, H / 2 + 10, H);
  ActiveExtra = H / 2;

  auto* First = new TTab(this, DefaultCaption(1));
  First->setGeometry(30, 0, 150, H);
  First->SetActive(true);
  Tabs.push_back(First);
  Rearrange();

  Popup = new QMenu(this);
  FNew = Popup->addAction(QString(), this, [this] { AddTab(); });
  FDelete = Popup->addAction(QString(), this, [this] { TabDelete(); });
  Popup->addSeparator();
  FToLeft = Popup->addAction(QString(), this, [this] { MoveLeft(); });
  FToRight = Popup->addAction(QString(), this, [this] { MoveRight(); });
  Popup->addSeparator();
  FRename = Popup->addAction(QString(), this, [this] { Rename(); });
  LangUpdate();

  FRenameEdit = new QLineEdit(this);
  FRenameEdit->setAlignment(Qt::AlignCenter);
  FRenameEdit->setFrame(false);
  FRenameEdit->hide();
  connect(FRenameEdit, &QLineEdit::editingFinished, this, [this] { RenameDone(); });
  FRenameEdit->installEventFilter(this);
  RenameEdit = FRenameEdit;
  PopupEnabled = true;
}

TSheetTabs::~TSheetTabs() {
  if (parentWidget()) parentWidget()->removeEventFilter(this);
  // The children go after this body; a focus change then must not call back.
  FRenameEdit->removeEventFilter(this);
  disconnect(FRenameEdit, nullptr, this, nullptr);
  if (RenameEdit == FRenameEdit) RenameEdit = nullptr;
  if (SheetTabs == this) {
    SheetTabs = nullptr;
    TFunctionBase::SheetCount.store(0);
  }
}

void TSheetTabs::BindSheets() {
  SheetTabs = this;
  OnChange = TSheet::SheetChange;
  OnAdd = TSheet::SheetNew;
  OnDelete = TSheet::SheetDelete;
  OnMove = TSheet::SheetMove;
  InstallGuiDispatcher();
  // Runs on the evaluating thread, often under the value lock: queues the
  // switch and returns at once, also on the GUI thread.
  TFunctionBase::SheetSelectHook = [](int Index) {
    SwitchesInFlight.fetch_add(1);
    const bool Queued = GuiPost([Index] {
      if (SheetTabs) SheetTabs->SelectTab(Index);
      SwitchesInFlight.fetch_sub(1);
      // Also after a refused switch: the copy returns to the shown sheet.
      if (SheetTabs) SheetTabs->SyncFormulaCounters();
    });
    if (!Queued) SwitchesInFlight.fetch_sub(1);
  };
  SyncFormulaCounters();
}

void TSheetTabs::SyncFormulaCounters() const {
  if (SheetTabs != this) return;
  TFunctionBase::SheetCount.store(TabCount());
  // While switches are on their way the last of them sets the shown sheet;
  // storing it now could make a later call look needless.
  if (SwitchesInFlight.load() == 0) TFunctionBase::ShownSheet.store(TabIndex);
}

QString TSheetTabs::DefaultCaption(int Number) const {
  return usheettabs::stlblatt.Q() + QLatin1Char(' ') + QString::number(Number);
}

int TSheetTabs::IndexOf(const TTab* Tab) const {
  const auto It = std::find(Tabs.begin(), Tabs.end(), Tab);
  return It == Tabs.end() ? -1 : int(It - Tabs.begin());
}

void TSheetTabs::SelectTab(int Index) {
  if (Index == TabIndex || Index < 0 || Index >= TabCount()) return;
  PrevTabIndex = TabIndex;
  TabIndex = Index;
  // No half-changed strip is painted.
  setUpdatesEnabled(false);
  if (PrevTabIndex >= 0 && PrevTabIndex < TabCount() && Tabs[size_t(PrevTabIndex)]->Active) {
    TTab* Old = Tabs[size_t(PrevTabIndex)];
    Old->SetActive(false);
    Old->setGeometry(Old->x() + ActiveExtra, Old->y(), Old->width() - ActiveExtra, Old->height());
  }
  TTab* New = Tabs[size_t(Index)];
  // Over its neighbours, under the right arrow. Stacked under the arrow
  // rather than raised: Qt weighs every widget above the bar at a raise,
  // the sheets included, of which a project may have thousands.
  New->stackUnder(RightArrow);
  New->SetActive(true);
  New->setGeometry(New->x() - ActiveExtra, New->y(), New->width() + ActiveExtra, New->height());
  setUpdatesEnabled(true);
  RightArrow->raise();
  if (TabIndex > LastVisible) Layout(ShowLastFrom(TabIndex));
  SyncFormulaCounters();
  if (OnChange) OnChange(this);
}

void TSheetTabs::AddTab() {
  const int X = Tabs.empty() ? 0 : Tabs.back()->x() + Tabs.back()->width();
  auto* Tab = new TTab(this, DefaultCaption(TabCount() + 1));
  Tab->stackUnder(RightArrow);
  Tab->resize(Tab->width(), height());
  Tab->setGeometry(X, 0, Tab->PreferredWidth(), height());
  Tabs.push_back(Tab);
  if (OnAdd) OnAdd(this);
  Rearrange(Tab);
  SyncFormulaCounters();
}

void TSheetTabs::Clear() {
  TabIndex = 0;
  FirstVisible = 0;
  for (int I = TabCount() - 1; I >= 1; --I) FreeTab(I);
  TTab* First = Tabs.front();
  ReleaseRenameEdit(First);
  First->hide();
  First->SetActive(true);
  First->SetCaption(DefaultCaption(1));
  Rearrange();
  SyncFormulaCounters();
}

QString TSheetTabs::GetTabCaption(int Index) const {
  if (Index < 0 || Index >= TabCount()) return QStringLiteral("-");
  return Tabs[size_t(Index)]->Caption();
}

void TSheetTabs::SetTabCaption(int Index, const QString& Caption) {
  if (Index < 0 || Index >= TabCount()) return;
  Tabs[size_t(Index)]->SetCaption(Caption);
  Rearrange(Tabs[size_t(Index)]);
}

void TSheetTabs::SetActiveColor(TColor Color) {
  if (Color == ActiveColor) return;
  ActiveColor = Color;
  ActiveTabColor = Color;
  update();
  for (TTab* Tab : Tabs) Tab->update();
}

void TSheetTabs::LangUpdate() {
  FNew->setText(usheettabs::snew.Q());
  FDelete->setText(usheettabs::sdelete.Q());
  FToLeft->setText(usheettabs::stoleft.Q());
  FToRight->setText(usheettabs::storight.Q());
  FRename->setText(usheettabs::srename.Q());
}

void TSheetTabs::ReleaseRenameEdit(TTab* Tab) {
  if (FRenameEdit->parentWidget() != Tab) return;
  FRenameEdit->hide();
  FRenameEdit->setParent(this);
}

void TSheetTabs::FreeTab(int I) {
  TTab* Tab = Tabs[size_t(I)];
  ReleaseRenameEdit(Tab);
  Tabs.erase(Tabs.begin() + I);
  delete Tab;
}

void TSheetTabs::TabDelete() {
  if (TabCount() < 2 || !PopupTab) return;
  const int I = IndexOf(PopupTab);
  if (I < 0) return;
  if (I != TabIndex) {
    if (I < TabIndex) --TabIndex;
  } else if (I == 0) {
    SelectTab(1);
    TabIndex = 0;  // the index the selected tab has once tab 0 is gone
  } else {
    SelectTab(I - 1);
  }
  FreeTab(I);
  Rearrange();
  SyncFormulaCounters();
  if (OnDelete) OnDelete(this, I);
}

void TSheetTabs::Move(int Step) {
  if (TabCount() < 2 || !PopupTab) return;
  const int I = IndexOf(PopupTab);
  const int J = I + Step;
  if (I < 0 || J < 0 || J >= TabCount()) return;
  const int Lo = std::min(I, J), Hi = std::max(I, J);
  if (TabIndex == Lo)
    TabIndex = Hi;
  else if (TabIndex == Hi)
    TabIndex = Lo;
  std::swap(Tabs[size_t(Lo)], Tabs[size_t(Hi)]);
  Rearrange();
  SyncFormulaCounters();
  if (OnMove) OnMove(this, Lo, Hi);
}

void TSheetTabs::MoveLeft() { Move(-1); }

void TSheetTabs::MoveRight() { Move(1); }

void TSheetTabs::Rename() {
  if (!PopupTab) return;
  FRenameEdit->setParent(PopupTab);
  FRenameEdit->setGeometry(PopupTab->rect());
  FRenameEdit->show();
  FRenameEdit->setText(PopupTab->Caption());
  FRenameEdit->setFocus();
}

void TSheetTabs::RenameDone() {
  // Return and the loss of focus may both report the end of one edit.
  if (FRenameEdit->isHidden()) return;
  const QString Text = FRenameEdit->text();
  FRenameEdit->hide();
  if (!PopupTab) return;
  PopupTab->SetCaption(Text);
  Rearrange();
}

void TSheetTabs::TabClick(TTab* Tab) { SelectTab(IndexOf(Tab)); }

void TSheetTabs::TabRightClick(TTab* Tab, QPoint GlobalPos) {
  if (!PopupEnabled) return;
  PopupTab = Tab;
  Popup->popup(GlobalPos);
}

int TSheetTabs::CountedWidth(int I) const {
  const TTab* Tab = Tabs[size_t(I)];
  return Tab->width() - (Tab->Active ? ActiveExtra : 0);
}

int TSheetTabs::ShowLastFrom(int K) const {
  if (K < 0) return 0;
  K = std::min(K, TabCount() - 1);
  int W = LeftArrow->width() + Dummy->width() + RightArrow->width() - 10;
  for (int I = K; I >= 0; --I) {
    W += CountedWidth(I);
    // Where tab K alone does not fit, the strip still starts at K.
    if (W > width()) return std::min(I + 1, K);
  }
  return 0;
}

int TSheetTabs::PageStart(int I) const {
  if (I <= 0) return 0;
  int W = Dummy->width() + LeftArrow->width() + RightArrow->width();
  for (int J = I; J < TabCount(); ++J) {
    W += CountedWidth(J);
    if (W > width()) return I;
  }
  return ShowLastFrom(TabCount() - 1);
}

void TSheetTabs::UpdateTabWidths() {
  for (TTab* Tab : Tabs) Tab->resize(Tab->PreferredWidth() + (Tab->Active ? ActiveExtra : 0), height());
}

void TSheetTabs::Layout(int First) {
  const int Count = TabCount();
  const int H = height();
  // The selected tab lies over its left neighbour, the right arrow over all.
  if (TabIndex >= 0 && TabIndex < Count) Tabs[size_t(TabIndex)]->stackUnder(RightArrow);
  RightArrow->raise();
  FirstVisible = First;
  int X = LeftArrow->width() + Dummy->width();
  // Only the tabs shown so far can be in the way: a strip of many sheets
  // is not walked whole for each tab added.
  std::vector<QPointer<TTab>> WasShown;
  WasShown.swap(FShown);
  const int Limit = width() - RightArrow->width() + 10;
  if (First >= 0 && First < Count) {
    LastVisible = Count - 1;
    for (int I = First; I < Count; ++I) {
      TTab* Tab = Tabs[size_t(I)];
      const int Left = Tab->Active ? X - H / 2 : X;
      Tab->move(Left, 0);
      Tab->show();
      FShown.emplace_back(Tab);
      X = Left + Tab->width();
      if (X > Limit) {
        LastVisible = I - 1;  // tab I stays, partly under the right arrow
        break;
      }
    }
  } else {
    LastVisible = 0;
  }
  for (const QPointer<TTab>& Tab : WasShown)
    if (Tab && std::find(FShown.begin(), FShown.end(), Tab) == FShown.end()) Tab->hide();
  LeftArrow->SetActive(First > 0);
  Dummy->SetShowFirst(First == 0);
  RightArrow->SetActive(LastVisible < Count - 1);
}

void TSheetTabs::Rearrange(TTab* Changed) {
  if (Changed)
    Changed->resize(Changed->PreferredWidth() + (Changed->Active ? ActiveExtra : 0), height());
  else
    UpdateTabWidths();
  // After deletions the strip must not start beyond the last tab.
  if (FirstVisible >= TabCount()) FirstVisible = ShowLastFrom(TabCount() - 1);
  Layout(FirstVisible);
}

void TSheetTabs::RightArrowClick() {
  if (LastVisible >= TabCount() - 1) return;
  UpdateTabWidths();
  Layout(PageStart(LastVisible + 1));
}

void TSheetTabs::LeftArrowClick() {
  if (FirstVisible == 0) return;
  UpdateTabWidths();
  Layout(ShowLastFrom(FirstVisible - 1));
}

void TSheetTabs::DummyClick() {
  if (FirstVisible == 0) return;
  SelectTab(FirstVisible - 1);
  Layout(PageStart(TabIndex));
}

void TSheetTabs::BarResize() {
  const int H = height();
  Dummy->setGeometry(LeftArrow->width(), 0, H / 2 + 10, H);
  RightArrow->move(width() - RightArrow->width(), 0);
  for (TTab* Tab : Tabs) {
    Tab->resize(Tab->width(), H);
    Tab->update();
  }
  ActiveExtra = H / 2;
  Rearrange();
}

void TSheetTabs::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  BarResize();
}

void TSheetTabs::changeEvent(QEvent* Event) {
  QWidget::changeEvent(Event);
  // The tabs are as wide as their captions in this font.
  if (Event->type() == QEvent::FontChange) Rearrange();
}

void TSheetTabs::paintEvent(QPaintEvent*) {
  QPainter P(this);
  P.fillRect(rect(), TColorToQColor(BarColor));
  P.fillRect(QRect(0, 0, width(), 1), TColorToQColor(LineColor));
}

bool TSheetTabs::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == parentWidget() && Event->type() == QEvent::Resize) {
    // Anchored left, right and bottom.
    const QWidget* Owner = parentWidget();
    setGeometry(x(), Owner->height() - FBottomMargin - height(), Owner->width() - FRightMargin - x(), height());
  } else if (Watched == FRenameEdit && Event->type() == QEvent::FocusOut) {
    // Leaving the field for another control ends the edit; a window or
    // menu taking the focus for a while does not.
    const Qt::FocusReason Reason = static_cast<QFocusEvent*>(Event)->reason();
    if (Reason != Qt::ActiveWindowFocusReason && Reason != Qt::PopupFocusReason) RenameDone();
  }
  return QWidget::eventFilter(Watched, Event);
}
