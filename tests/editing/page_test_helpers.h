#pragma once
// The started main window with the real property editor behind edit mode,
// and the small steps the page tests of the instrument kinds share.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

#include "core/uLoadSaveProgress.h"
#include "editing/uEELXControls.h"
#include "editing/uEEPage.h"
#include "editing/uPropertyEditor.h"
#include "shell/EditFixture.h"
#include "shell/MainWinFixture.h"
#include "shell/ShellTestUtil.h"
#include "shell/uFileHandling.h"
#include "shell/uSheet.h"

namespace edtest {

class TPageEnv : public edittest::EditEnv {
 protected:
  // A new instrument of kind T moved to X, Y, its snapshot following.
  template <class T>
  static T* PlaceAt(int X, int Y) {
    auto* E = static_cast<T*>(T::ElemCreate());
    E->move(X, Y);
    if (TEditComp* C = Comp(E)) C->UpdateSnapshot();
    return E;
  }

  // The page is registered and built with Rows entries, its description (the
  // last row but one) DescriptionHeight high.
  static void ExpectBuiltPage(TEEPage* Page, size_t Rows, int DescriptionHeight) {
    const std::vector<TEEPage*> Registered = EELXControls.Registered();
    EXPECT_NE(std::find(Registered.begin(), Registered.end(), Page), Registered.end());
    ASSERT_NE(Page->Listing(), nullptr);
    const auto& E = Page->Listing()->Entries;
    ASSERT_EQ(E.size(), Rows);
    EXPECT_EQ(E[E.size() - 2]->height(), DescriptionHeight);
  }

  // The project saved to File, as the file then reads.
  static std::string SavedFile(const QString& File) {
    EXPECT_TRUE(FileHandling->SaveAsFile(File.toStdString()));
    return mainwintest::ReadFile(File);
  }

  // Types into a field as a user does and presses Enter.
  static void TypeEnter(QLineEdit* Field, const QString& Text) {
    Field->setFocus(Qt::MouseFocusReason);
    Field->selectAll();
    QTest::keyClicks(Field, Text);
    QTest::keyClick(Field, Qt::Key_Return);
  }
  static void Choose(TEEEintrag* E, int Index) {
    auto* C = E->findChild<QComboBox*>();
    ASSERT_NE(C, nullptr);
    C->setCurrentIndex(Index);
    emit C->activated(Index);
  }
  // A click as the user makes it, on a control scrolled into view first.
  static void ClickScrolledTo(QWidget* W, QPoint At = {10, 10}) {
    for (QWidget* P = W->parentWidget(); P; P = P->parentWidget())
      if (auto* Area = qobject_cast<QScrollArea*>(P)) {
        Area->ensureWidgetVisible(W);
        break;
      }
    shelltest::Click(W, At);
  }

  // The entry's own caption label.
  static QString CaptionOf(TEEEintrag* E) {
    auto* L = E->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    return L ? L->text() : QString();
  }
  // The first label anywhere in the entry.
  static QString LabelText(TEEEintrag* E) {
    auto* L = E ? E->findChild<QLabel*>() : nullptr;
    return L ? L->text() : QString();
  }
  // The item numbers of the entries shown.
  static std::vector<int> ShownItems(const std::vector<TEEEintrag*>& Items) {
    std::vector<int> V;
    for (TEEEintrag* E : Items)
      if (!E->isHidden()) V.push_back(E->AccessorIndex);
    return V;
  }
  // The shown entries follow each other without a gap.
  static void ExpectStacked(TEEListing* L) {
    int Top = 0;
    for (TEEEintrag* E : L->Entries) {
      if (E->isHidden()) continue;
      EXPECT_EQ(E->y(), Top) << E->metaObject()->className();
      Top = E->y() + E->height();
    }
  }
};

// Loads without the progress window, so that a load does not linger at 100 %.
class TQuietLoadEnv : public TPageEnv {
 protected:
  void SetUp() override {
    TPageEnv::SetUp();
    Shown = LoadSaveProgress->View;
    LoadSaveProgress->View = nullptr;
  }
  void TearDown() override {
    LoadSaveProgress->View = Shown;
    TPageEnv::TearDown();
  }
  TLoadSaveView* Shown = nullptr;
};

}  // namespace edtest
