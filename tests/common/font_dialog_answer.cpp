/*
 * Answers a modal font dialog from a timer, because the dialog's own event loop holds up the code
 * that opened it but still runs timers. A tick that finds a visible font dialog notes its font,
 * runs the action and then closes it. The actions find controls by type and position and click
 * them with mouse events. A failed assertion leaves just the function it stands in, so the dialog
 * is still closed afterwards.
 */
#include "common/font_dialog_answer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QListView>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <algorithm>
#include <utility>

TFontDialogAnswer::TFontDialogAnswer(TFontDialogAction Act, bool Confirm) : FAct(std::move(Act)), FConfirm(Confirm) {
  FTimer.setInterval(5);
  QObject::connect(&FTimer, &QTimer::timeout, [this] {
    auto* Dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
    if (!Dialog || !Dialog->isVisible()) return;
    // Read before FAct runs, since the action may change the current font.
    Opened.push_back(Dialog->currentFont());
    if (FAct) FAct(*Dialog);
    if (FConfirm)
      Dialog->accept();
    else
      Dialog->reject();
  });
  FTimer.start();
}

namespace {

// The dialog's own children of type T, ordered by where they stand. Its
// lists carry no names; the writing-system choice's popup list is not a
// direct child.
template <class T>
std::vector<T*> Placed(QFontDialog& Dialog, bool Across, Qt::FindChildOptions Options) {
  std::vector<T*> Found;
  for (T* W : Dialog.findChildren<T*>(QString(), Options)) Found.push_back(W);
  std::sort(Found.begin(), Found.end(), [&](T* A, T* B) {
    const QPoint PA = A->mapTo(&Dialog, QPoint()), PB = B->mapTo(&Dialog, QPoint());
    return Across ? PA.x() < PB.x() : PA.y() < PB.y();
  });
  return Found;
}

void Pick(QFontDialog& Dialog, const TFontPick& P) {
  const std::vector<QListView*> Lists = Placed<QListView>(Dialog, true, Qt::FindDirectChildrenOnly);
  ASSERT_EQ(Lists.size(), 3u);
  // Face, Style and Size count 0, 1, 2, matching the left-to-right sort.
  QListView* List = Lists[static_cast<size_t>(P.List)];
  // The whole text must match, case included: "Bold" does not find "Bold Italic".
  const QModelIndexList Hit = List->model()->match(List->model()->index(0, 0), Qt::DisplayRole, P.Text, 1,
                                                   Qt::MatchFixedString | Qt::MatchCaseSensitive);
  ASSERT_EQ(Hit.size(), 1) << P.Text.toStdString() << " is not in the list";
  // An entry scrolled out of view has its rectangle outside the viewport, where the click would
  // miss it.
  List->scrollTo(Hit[0]);
  QTest::mouseClick(List->viewport(), Qt::LeftButton, {}, List->visualRect(Hit[0]).center());
  ASSERT_EQ(List->currentIndex(), Hit[0]) << P.Text.toStdString();
}

}  // namespace

TFontDialogAction PickInFontLists(std::initializer_list<TFontPick> Picks) {
  // The vector copies the picks because the initializer list's array is gone by the time a dialog
  // opens.
  return [P = std::vector<TFontPick>(Picks)](QFontDialog& Dialog) {
    for (const TFontPick& Each : P) Pick(Dialog, Each);
  };
}

void TickFontUnderline(QFontDialog& Dialog) {
  // The effects stand strike-out above underline.
  const std::vector<QCheckBox*> Boxes = Placed<QCheckBox>(Dialog, false, Qt::FindChildrenRecursively);
  ASSERT_EQ(Boxes.size(), 2u);
  // A click counts on the box or its text, not on the rest of its row.
  QStyleOptionButton Box;
  Box.initFrom(Boxes[1]);
  const QRect Tick = Boxes[1]->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &Box, Boxes[1]);
  QTest::mouseClick(Boxes[1], Qt::LeftButton, {}, Tick.center());
  ASSERT_TRUE(Boxes[1]->isChecked());
}
