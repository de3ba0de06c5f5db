// The editor itself: where the panel goes, the commit on closing, the
// sub-listings and their item index, the value table, a language switch, an
// edited object that goes, keys typed into an entry, and pictures for a
// person to look at.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QScrollArea>

#include "editor_fixture.h"
#include "instruments/base/uLXElementBasis.h"
#include "shell/uLanguage.h"
#include "shell/uRunSheet.h"
#include "shell/uSheet.h"

namespace {

using namespace edtest;
using TCall = TTestElement::TCall;

// EditorEnv supplies the test page and the panel. Most tests pair them with a TTestElement, whose
// Calls list records what the entries store. Where a position or a real deletion matters,
// MakeElement provides an instrument on the sheet.
class Editor : public EditorEnv {
 protected:
  // A bare instrument on the active sheet.
  static TLXElement* MakeElement(int Left, int Width) {
    auto* E = new TLXElement(ActiveSheet);
    E->setGeometry(Left, 50, Width, 40);
    E->show();
    return E;
  }

  static void Shot(QWidget* W, const QString& Name, int Scale = 1) {
    const QString Folder = qEnvironmentVariable("LUMATRA_SHOTS");
    if (Folder.isEmpty()) return;
    QImage Img = W->grab().toImage();
    // Fast scaling repeats pixels without smoothing, so single pixels can be judged in the
    // enlarged picture.
    if (Scale > 1) Img = Img.scaled(Img.size() * Scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    Img.save(Folder + QLatin1Char('/') + Name + QStringLiteral(".png"));
  }
};

TEST_F(Editor, ThePanelGoesLeftOnlyForAnInstrumentNearTheRightEdge) {
  const int ClientWidth = MainForm->width();
  struct Case {
    int Left;
    bool AtLeft;
  };
  // Both reach into the rightmost 400 pixels; only the one beyond 400 moves the panel.
  for (const Case C : {Case{400, false}, Case{401, true}}) {
    SCOPED_TRACE(C.Left);
    // The width puts the right edge 50 pixels inside the panel's area for both cases, so that they
    // differ in their left edge alone. In a window 1000 wide, Left 401 gives a width of 249 and an
    // edge at 650, while the panel would begin at 600.
    TLXElement* E = MakeElement(C.Left, ClientWidth - 400 - C.Left + 50);
    Show(E);
    EXPECT_FALSE(Panel()->isHidden());
    EXPECT_EQ(Panel()->x(), C.AtLeft ? 0 : ClientWidth - 400);
    EXPECT_EQ(Panel()->width(), 400);
    // It keeps its side when the window grows.
    MainForm->resize(MainForm->width() + 40, MainForm->height());
    EXPECT_EQ(Panel()->x(), C.AtLeft ? 0 : MainForm->width() - 400);
    // Back to the old width, because the next case computes with ClientWidth again.
    MainForm->resize(ClientWidth, MainForm->height());
    TPropertyEditor::Clear();
    E->Free();
  }
  // The sheet background always opens at the right edge.
  Show(ActiveSheet->Background.get());
  EXPECT_EQ(Panel()->x(), ClientWidth - 400);
  // The panel reaches from the ribbon to the bottom.
  EXPECT_EQ(Panel()->y() + Panel()->height(), MainForm->height() + 1);
}

TEST_F(Editor, ClearStoresTheValueBeingTypedAndHides) {
  TTestElement Element;
  Show(&Element);
  Type(Page.Text->Field, "typed");
  TPropertyEditor::Clear();
  // No Enter was sent, so this one store comes from Clear, which finishes the open edit before the
  // panel is hidden.
  EXPECT_EQ(Element.Stores(), std::vector<std::string>{"Text=typed"});
  EXPECT_TRUE(Panel()->isHidden());
  // Hidden, Clear and Refresh do nothing; a null listing changes nothing.
  TPropertyEditor::Clear();
  TPropertyEditor::Refresh();
  TPropertyEditor::ShowListing(nullptr, &Element);
  EXPECT_TRUE(Panel()->isHidden());
  // Still the single call from before: the second Clear must not store the same text again.
  EXPECT_EQ(Element.Calls.size(), 1u);
}

TEST_F(Editor, SelectingAnotherObjectShowsItsValuesAndClosesTheSubListing) {
  TTestElement First, Second;
  Second.Text = "second";
  Show(&First);
  Page.Curve4->Arrow->Click();
  ASSERT_EQ(OpenSubListing, Page.Curve);
  // Left unfinished on purpose, so that the switch to the second object has to deal with an open
  // edit.
  Type(Page.CurveSource->Field, "#1");
  Show(&Second);
  // The value typed for the first object went to the first object.
  EXPECT_EQ(First.Calls, (std::vector<TCall>{{"Source", "#1", 4}}));
  EXPECT_TRUE(Second.Calls.empty());
  EXPECT_EQ(Page.Text->Field->text(), QStringLiteral("second"));
  EXPECT_EQ(OpenSubListing, nullptr);
  EXPECT_TRUE(Page.Curve->ScrollBox->isHidden());
  EXPECT_TRUE(BackBar->isHidden());
  EXPECT_FALSE(Page.Main->ScrollBox->isHidden());
}

TEST_F(Editor, ACurveSubListingWorksOnTheCurveItWasOpenedFor) {
  TTestElement Element;
  Element.Widths[4] = 4.5;
  Element.Widths[2] = 2.5;
  Show(&Element);
  struct Case {
    TEEEEingColSub* Opener;
    uint32_t Index;
    const char* Width;
  };
  // One sub-listing serves several curves. Opening it for 4 and then for 2 shows that title, value
  // and store follow the latest opener.
  for (const Case C : {Case{Page.Curve4, 4, "4.5"}, Case{Page.Curve2, 2, "2.5"}}) {
    SCOPED_TRACE(C.Index);
    Element.Calls.clear();
    ClickOn(C.Opener->Arrow);
    ASSERT_EQ(OpenSubListing, Page.Curve);
    EXPECT_FALSE(BackBar->isHidden());
    EXPECT_EQ(Page.CurveTitle->Caption->text(), QStringLiteral("Einstellungen Kurve %1").arg(C.Index));
    EXPECT_EQ(Page.CurveWidth->ValueField->text(), QString::fromLatin1(C.Width));
    // Something else (the project writer, a clone) points the index elsewhere meanwhile.
    Type(Page.CurveWidth->ValueField, "7");
    // The index is global and may change between typing and Enter. With the listing opened for
    // curve 4 and the index now at 9, the store must still arrive as Width, 7, 4, so the listing
    // has to set its own index before it calls the accessor.
    IndexedPropertyIndex = 9;
    Enter(Page.CurveWidth->ValueField);
    EXPECT_EQ(Element.Calls, (std::vector<TCall>{{"Width", "7", C.Index}}));
    EXPECT_EQ(Element.Widths[C.Index], 7.0);
    ClickOn(BackButton);
    EXPECT_EQ(OpenSubListing, nullptr);
  }
  // Curve 9 was the one pointed at when Enter came, and it still has its old width.
  EXPECT_EQ(Element.Widths[9], 9.0);
}

TEST_F(Editor, BackTwiceFromANestedSubListing) {
  TTestElement Element;
  Show(&Element);
  ClickOn(Page.Curve4->Arrow);
  ClickOn(Page.NestedLister->Arrow);
  ASSERT_EQ(OpenSubListing, Page.Nested);
  EXPECT_FALSE(Page.Nested->ScrollBox->isHidden());
  // The nested listing lies over the curve's, which stays shown beneath. One step back therefore
  // just has to hide the upper one.
  EXPECT_FALSE(Page.Curve->ScrollBox->isHidden());
  ClickOn(BackButton);
  EXPECT_EQ(OpenSubListing, Page.Curve);
  EXPECT_TRUE(Page.Nested->ScrollBox->isHidden());
  EXPECT_FALSE(Page.Curve->ScrollBox->isHidden());
  EXPECT_FALSE(BackBar->isHidden());
  ClickOn(BackButton);
  EXPECT_EQ(OpenSubListing, nullptr);
  EXPECT_TRUE(Page.Curve->ScrollBox->isHidden());
  EXPECT_TRUE(BackBar->isHidden());
  EXPECT_FALSE(Page.Main->ScrollBox->isHidden());
  // The bar covers the bottom 40 pixels, the sub-listing the rest.
  EXPECT_EQ(BackBar->geometry(), QRect(0, Panel()->height() - 40, 400, 40));
  // The listing reaches one pixel under the bar: in a panel 700 high the bar starts at 660, while
  // the listing is 661 high.
  EXPECT_EQ(Page.Curve->ScrollBox->geometry(), QRect(0, 0, 400, Panel()->height() - 39));
  EXPECT_TRUE(Element.Calls.empty());
}

TEST_F(Editor, TheValueTableShowsOneRowPerPoint) {
  struct Case {
    std::vector<double> X, Y;
    QStringList First, Second;
  };
  // Without points the table is not left empty but has one row, with a blank in the first column
  // and the message in the second.
  const Case Cases[] = {
      {{1, 2, 3}, {10, 20.5, 30}, {"1", "2", "3"}, {"10", "20.5", "30"}},
      {{}, {}, {" "}, {"Keine Werte geladen"}},
  };
  for (const Case& C : Cases) {
    TTestElement Element;
    Element.Xs = C.X;
    Element.Ys = C.Y;
    Show(&Element);
    Page.TableLister->Arrow->Click();
    QTableWidget* G = Page.Values->Grid;
    EXPECT_EQ(Page.Values->Title->text(), QStringLiteral("Tabelle hello"));
    EXPECT_EQ(G->horizontalHeaderItem(0)->text(), QStringLiteral("X"));
    EXPECT_EQ(G->horizontalHeaderItem(1)->text(), QStringLiteral("Y"));
    ASSERT_EQ(G->rowCount(), C.First.size());
    for (int R = 0; R < G->rowCount(); ++R) {
      EXPECT_EQ(G->item(R, 0)->text(), C.First[R]);
      EXPECT_EQ(G->item(R, 1)->text(), C.Second[R]);
    }
    // The table fills its page.
    EXPECT_EQ(Page.Values->size(), Page.Table->ScrollBox->viewport()->size());
    EXPECT_FALSE(G->visibleRegion().isEmpty());
    // The page is shared by both cases, so the sub-listing is closed before the next object is
    // shown.
    TEESubListing::BackClick();
  }
}

TEST_F(Editor, StackingClosesTheGapOfAHiddenEntry) {
  const int Below = Page.Real->y();
  EXPECT_EQ(Page.Line->height(), 1);
  // The title takes 40 pixels and the line below it 1, so the text entry starts at 41.
  EXPECT_EQ(Page.Text->y(), 41);
  EXPECT_EQ(Page.SaveFile->y(), Page.Descr->y() + 60);
  Page.Count->hide();
  // Hiding an entry and restacking are separate steps. ArrangeEntries skips hidden entries, so
  // those below Count move up by its 40 pixels.
  Page.Main->ArrangeEntries();
  EXPECT_EQ(Page.Real->y(), Below - 40);
  Page.Count->show();
  Page.Main->ArrangeEntries();
  EXPECT_EQ(Page.Real->y(), Below);
}

TEST_F(Editor, ARebuildThatMeetsAnotherKindStops) {
  // In this style the child process starts the test program anew and runs the test up to the death
  // statement, which avoids forking a process with running threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Each death runs in a new process that sets this fixture up in a folder
  // of its own and never tears it down: it removes the folder first.
  // The first entry is the title with the box, the second the line.
  EXPECT_DEATH(
      {
        Dir.remove();
        TEEListing::BeginRebuild(Page.Main);
        TEEELinie::Add();
      },
      "rebuilt out of order");
  // Two titles in a row are added here, so this case does not rest on the first entry alone.
  EXPECT_DEATH(
      {
        Dir.remove();
        TEEListing::BeginRebuild(Page.Nested);
        TEEETitel::Add("a");
        TEEETitel::Add("b");
      },
      "rebuilt out of order");
}

TEST_F(Editor, ASecondCatalogueChangesTheCaptionsOnly) {
  TTestElement Element;
  Element.Text = "in";
  Element.Mode = 1;
  const auto Kinds = [this] {
    std::vector<std::string> K;
    for (TEEEintrag* E : Page.Main->Entries) K.push_back(E->metaObject()->className());
    return K;
  };
  const auto Shown = [this] {
    return QStringList{Page.Text->Field->text(), Page.Pos->FirstField->text(), Page.Color->Field->text(),
                       Page.Choice->Choice->currentText(), Page.Real->ValueField->text()};
  };
  Show(&Element);
  const std::vector<std::string> Before = Kinds();
  // A copy of the pointers. The rebuild has to reuse the existing entries, because pointers to
  // them, such as Page.Text, are used again afterwards.
  const std::vector<TEEEintrag*> Entries = Page.Main->Entries;
  EXPECT_EQ(Page.InBox->Caption->text(), QStringLiteral("Eingang"));
  EXPECT_EQ(Page.Out->Caption->text(), QStringLiteral("Ausgang"));
  ASSERT_TRUE(Language->SetLanguage("en"));
  EXPECT_TRUE(Panel()->isHidden());
  // The page builder runs again in place.
  TTestPage::English_ = true;
  Page.Build();
  Show(&Element);
  EXPECT_EQ(Page.Main->Entries, Entries);
  EXPECT_EQ(Kinds(), Before);
  EXPECT_EQ(Page.InBox->Caption->text(), QStringLiteral("Input"));
  EXPECT_EQ(Page.InBox->Check->text(), QStringLiteral("Show"));
  EXPECT_EQ(Page.OutBox->Caption->text(), QStringLiteral("Output"));
  EXPECT_EQ(Page.Out->Caption->text(), QStringLiteral("Output"));
  EXPECT_EQ(Page.Out->Equals->text(), QStringLiteral(">>"));
  EXPECT_EQ(Page.Color->Caption->text(), QStringLiteral("Colour"));
  EXPECT_EQ(BackButton->Caption(), QStringLiteral("Back"));
  // Captions change, values do not: the object's own data is shown as before, including "two" for
  // the choice at index 1.
  EXPECT_EQ(Shown(), (QStringList{"in", "10", "$0000FF00", "two", "0.25"}));
  Page.Picture->Arrow->Click();
  ASSERT_EQ(Dialogs.FilesOffered.size(), 1u);
  EXPECT_EQ(Dialogs.FilesOffered[0].Title, QStringLiteral("Choose picture file"));
  EXPECT_EQ(Dialogs.FilesOffered[0].Filter, QStringLiteral("Picture formats|*.png;*.bmp;*.jpg;*.jpeg|"));
  // Neither the language switch, the rebuild nor the picture dialog may store anything in the
  // object.
  EXPECT_TRUE(Element.Calls.empty());
}

TEST_F(Editor, AnInstrumentDeletedWhileItsFieldHoldsTypedTextGetsNothing) {
  int Stores = 0;
  // A page bound to the instrument's name, counting what reaches it.
  auto* Listing = new TEEListing;
  // Add is not told which listing it belongs to, so it has to follow directly after the listing is
  // created.
  auto* Name =
      TEEEZeichenfeld::Add<TLXElement>("Name", &TLXElement::GetDenom, [&Stores](TLXElement& E, const std::string& S) {
        ++Stores;
        E.SetDenom(S);
      });
  Listing->ScrollBox->hide();
  Listing->ArrangeEntries();
  TLXElement* E = MakeElement(20, 100);
  TPropertyEditor::ShowListing(Listing, E);
  Type(Name->Field, "typed");
  ASSERT_TRUE(Name->Field->hasFocus());
  // The instrument goes while its field has the focus and holds uncommitted text, the moment at
  // which a late store would write into a deleted object.
  E->Free();
  // CurrentElement notices the deletion and becomes null, so the later commits have no target.
  EXPECT_EQ(CurrentElement.Get(), nullptr);
  EXPECT_TRUE(Panel()->isHidden());
  // Whatever finishes the edit now finds nothing to store into.
  Name->Field->Commit();
  TPropertyEditor::Clear();
  TPropertyEditor::Refresh();
  EXPECT_EQ(Stores, 0);
}

TEST_F(Editor, KeysTypedInAnEntryStayInTheField) {
  int Keys = 0;
  // The hook captures nothing and reaches the local counter through this static pointer. Both are
  // cleared at the end, because the counter is gone after the test.
  static int* Seen = nullptr;
  Seen = &Keys;
  RunSheet->KeyHook = [](QObject*, uint16_t&, Qt::KeyboardModifiers) { ++*Seen; };
  int Deletes = 0;
  MainForm->ButtonDelete->OnClick = [&Deletes] { ++Deletes; };
  TLXElement* E = MakeElement(20, 100);
  E->SetDenom("abc");
  auto* Listing = new TEEListing;
  auto* Name = TEEEZeichenfeld::Add<TLXElement>("Name", &TLXElement::GetDenom, &TLXElement::SetDenom);
  Listing->ArrangeEntries();
  TPropertyEditor::ShowListing(Listing, E);
  Name->Field->setFocus(Qt::MouseFocusReason);
  Name->Field->setCursorPosition(0);
  // From the start of "abc", Right moves behind the a and Delete removes the b, leaving "ac". The
  // remaining arrows change no text, but would move the instrument if they reached the sheet.
  for (Qt::Key K : {Qt::Key_Right, Qt::Key_Delete, Qt::Key_Left, Qt::Key_Up, Qt::Key_Down, Qt::Key_Right})
    QTest::keyClick(QApplication::focusWidget(), K);
  EXPECT_EQ(Name->Field->text(), QStringLiteral("ac"));
  EXPECT_EQ(Keys, 0);
  EXPECT_EQ(Deletes, 0);
  EXPECT_EQ(E->pos(), QPoint(20, 50));
  // No Enter and no closing has happened yet, so the instrument keeps its old name while the field
  // already shows "ac".
  EXPECT_EQ(E->Denom, "abc");
  RunSheet->KeyHook = nullptr;
  Seen = nullptr;
}

TEST_F(Editor, Pictures) {
  if (qEnvironmentVariable("LUMATRA_SHOTS").isEmpty()) GTEST_SKIP() << "LUMATRA_SHOTS names no folder";
  // Tall enough for the whole page.
  MainForm->resize(MainForm->width(), 1300);
  TTestElement Element;
  Element.Xs = {1, 2, 3};
  Show(&Element);
  Shot(Panel(), QStringLiteral("editor_listing"));
  Shot(MainForm, QStringLiteral("editor_window"));
  Page.Title->Check->click();
  Shot(Panel(), QStringLiteral("editor_listing_inactive"));
  // The second click ticks the title's box again, so the following pictures show the active page.
  Page.Title->Check->click();
  Page.Curve4->Arrow->Click();
  Shot(Panel(), QStringLiteral("editor_sublisting"));
  TEESubListing::BackClick();
  Page.TableLister->Arrow->Click();
  Shot(Panel(), QStringLiteral("editor_valuetable"));
  TEESubListing::BackClick();
  Shot(Page.Color->Swatch, QStringLiteral("editor_swatch_x4"), 4);
  Shot(Page.Color->Arrow, QStringLiteral("editor_arrow_x4"), 4);
}

}  // namespace
