// Pages built from row tables: the structure every registered page shares,
// each rule kind on a test kind, the hub's registry and callbacks, and the
// sheet background's page.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <set>

#include "core/uIndexedPropertyIndex.h"
#include "core/uPoCatalog.h"
#include "editing/uEELXControls.h"
#include "editing/uEEPage.h"
#include "editing/uEditMode.h"
#include "editing/page_test_helpers.h"
#include "instruments/base/uLXElementKinds.h"
#include "shell/EditFixture.h"
#include "shell/uFileHandling.h"
#include "shell/uLanguage.h"
#include "shell/uSheet.h"
#include "shell/uSheetBckgnd.h"

namespace {

// Texts of the test kind; they need no catalogue.
namespace tp {
inline TResString title{"testpages.title", "Prüfart"};
inline TResString count{"testpages.count", "Anzahl"};
// The %1 takes the item number of a family entry, so the third entry of the family 1..4 reads
// "Wert 3".
inline TResString item{"testpages.item", "Wert %1"};
inline TResString mode{"testpages.mode", "Modus"};
inline TResString kind{"testpages.kind", "Art"};
inline TResString one{"testpages.one", "eins"};
inline TResString two{"testpages.two", "zwei"};
inline TResString text{"testpages.text", "Text"};
inline TResString height{"testpages.height", "Höhe"};
inline TResString other{"testpages.other", "Anders"};
inline TResString more{"testpages.more", "Mehr"};
inline TResString descr{"testpages.descr", "Beschreibung"};
}  // namespace tp

// The edited object of the test kind.
class TRuleObject : public TFLObject {
 public:
  // Stored the other way round from the box on the page: unticking "active" sets this to true.
  bool Disabled = false;
  // Height starts at 30, the same base SetText adds to, so an object with an empty text would be
  // 30 high. Two items are counted by default.
  int Count = 2, Mode = 0, Kind = 0, Height = 30;
  std::string Text = "t";
  // One slot per item number. The families below use the numbers 0 to 5, so none of them share a
  // slot after the modulo.
  int Values[8] = {};
  int Redraws = 0;
  // Runs inside GetText, before the text is returned. A test can hang code here to learn at which
  // moment the page reads the object. Left empty, it does nothing.
  std::function<void()> OnGetText;

  // This pair passes the flag through a reference parameter in both directions, unlike the int
  // accessors below that return and take plain values. The title row binds it in this form.
  void GetDisabled(bool& B) const { B = Disabled; }
  void SetDisabled(const bool& B) { Disabled = B; }
  int GetCount() const { return Count; }
  void SetCount(int V) { Count = V; }
  int GetMode() const { return Mode; }
  void SetMode(int V) { Mode = V; }
  int GetKind() const { return Kind; }
  void SetKind(int V) { Kind = V; }
  int GetHeight() const { return Height; }
  void SetHeight(int V) { Height = V; }
  std::string GetText() const {
    // An empty std::function throws when called, hence the check first.
    if (OnGetText) OnGetText();
    return Text;
  }
  // A longer text makes the instrument taller.
  void SetText(const std::string& S) {
    Text = S;
    Height = 30 + int(S.size());
  }
  // The item number is no parameter: it comes from the global IndexedPropertyIndex, which must
  // hold the wanted number at the time of the call. With 3 there, slot 3 is read. SetValue works
  // the same way.
  int GetValue() const { return Values[IndexedPropertyIndex % 8]; }
  void SetValue(int V) { Values[IndexedPropertyIndex % 8] = V; }
};

// Has none of the accessors the rows bind. Showing it on the test page makes their getters refuse,
// which proves that the refusal counter works.
class TOtherObject : public TFLObject {};

// Rules name their targets by these ids and the tests fetch entries by them, so two different rows
// must not share one. All entries of a family answer to the single id of their row; the digit in
// IdFam1, IdFam0 and IdFam2 is the first item number.
enum : int {
  IdFam1 = 10,
  IdFam0 = 11,
  IdFam2 = 12,
  IdA = 20,
  IdB = 21,
  IdC = 30,
  IdD = 31,
  IdHeight = 40,
  IdPair = 41,
  IdHidden = 42,
  IdSub = 50,
  IdNested = 51,
  IdRefresh = 60,
  IdRedraw = 61,
  IdRedrawRefresh = 62,
  IdRefreshRedraw = 63,
  IdFacade = 64,
  IdCount1 = 70,
  IdMode = 71,
  IdKind = 72,
  IdText = 73
};

// Builds the table of the test page. The order at both ends is fixed: the structure test wants the
// active title and a line first, and line, description, line last. FacadeCalls is kept as a
// pointer in one of the rules, so the counter must live as long as the returned rows are in use.
std::vector<TEERow> RuleRows(int* FacadeCalls) {
  using O = TRuleObject;
  using namespace ee_rows;
  std::vector<TEERow> R;
  R.push_back(TitleActive<O>(tp::title, &O::GetDisabled, &O::SetDisabled));
  R.push_back(Line());
  // Three count families: from 1 with one item always, from 0, from 2 with none.
  R.push_back(
      IntField<O>(tp::count, &O::GetCount, &O::SetCount).Keep(IdCount1).With(TEERule::Count<O>(&O::GetCount, IdFam1)));
  // One row that becomes four entries with the item numbers 1 to 4. A count of 3 shows 1, 2 and 3.
  R.push_back(IntField<O>(tp::item, &O::GetValue, &O::SetValue).Family(1, 4).Keep(IdFam1));
  // The same property as the count field above, bound again to drive another family. It has no id
  // because the tests type only into the first one.
  R.push_back(IntField<O>(tp::count, &O::GetCount, &O::SetCount).With(TEERule::Count<O>(&O::GetCount, IdFam0)));
  // Items are shown up to and including the count, so this family shows one entry more than the
  // one from 1: a count of 3 gives 0, 1, 2 and 3.
  R.push_back(IntField<O>(tp::item, &O::GetValue, &O::SetValue).Family(0, 3).Keep(IdFam0));
  // The last argument lowers the least number of shown entries to none. With a count of 1 the
  // family 2..5 is therefore empty, whereas a count of 0 still leaves entry 1 of the first family.
  R.push_back(IntField<O>(tp::count, &O::GetCount, &O::SetCount).With(TEERule::Count<O>(&O::GetCount, IdFam2, 0)));
  R.push_back(IntField<O>(tp::item, &O::GetValue, &O::SetValue).Family(2, 5).Keep(IdFam2));
  // The rule holds one list of ids per mode, counted from 0. The third list belongs to mode 2,
  // which the two choices cannot pick; the tests set it on the object directly. A mode beyond the
  // lists, such as 7, shows neither entry.
  R.push_back(Choice<O>(tp::mode, {&tp::one, &tp::two}, &O::GetMode, &O::SetMode)
                  .Keep(IdMode)
                  .With(TEERule::ModeShows<O>(&O::GetMode, {{IdA}, {IdB}, {IdA, IdB}})));
  // A and B edit the same text, since only their visibility matters to the tests.
  R.push_back(Text<O>(tp::text, &O::GetText, &O::SetText).Keep(IdA));
  R.push_back(Text<O>(tp::text, &O::GetText, &O::SetText).Keep(IdB));
  // Like the mode rule, but it greys the entries not listed instead of hiding them, so C and D
  // keep their place on the page. Kind 0 enables C, kind 1 enables D, and kind 5 neither.
  R.push_back(Choice<O>(tp::kind, {&tp::one, &tp::two}, &O::GetKind, &O::SetKind)
                  .Keep(IdKind)
                  .With(TEERule::ModeEnables<O>(&O::GetKind, {{IdC}, {IdD}})));
  R.push_back(Text<O>(tp::text, &O::GetText, &O::SetText).Keep(IdC));
  R.push_back(Text<O>(tp::text, &O::GetText, &O::SetText).Keep(IdD));
  // Storing this text changes the object's height through SetText. The rule then reads the height
  // back and puts it into the entry IdHeight, which would otherwise go on showing the old number.
  R.push_back(
      Text<O>(tp::text, &O::GetText, &O::SetText).Keep(IdText).With(TEERule::Height<O>(&O::GetHeight, IdHeight)));
  // Greyed for typing only: the height rule above still writes to it. For a single field, 1 is the
  // value that greys it.
  R.push_back(IntField<O>(tp::height, &O::GetHeight, &O::SetHeight).Keep(IdHeight).Grey(1));
  // Grey(2) disables the second field and leaves the first one usable. The two null labels make
  // the pair fall back on its standard label "X =". The caption on show is the one from Recaption,
  // not the one passed first.
  R.push_back(IntPair<O>(tp::other, nullptr, nullptr, &O::GetCount, &O::SetCount, &O::GetHeight, &O::SetHeight)
                  .Keep(IdPair)
                  .Grey(2)
                  .Recaption(tp::more)
                  .Colored(0x00FFFF));
  // Built and kept like the others, so a test can fetch it and see that loading the page does not
  // bring it into view.
  R.push_back(Text<O>(tp::text, &O::GetText, &O::SetText).Keep(IdHidden).Hidden());
  // From here on five rows edit the same height and differ only in their rule. What a test sees
  // after typing into one of them can thus be put down to the rule alone.
  R.push_back(
      IntField<O>(tp::height, &O::GetHeight, &O::SetHeight).Keep(IdRefresh).With(TEERule::Of(TEERuleKind::Refresh)));
  R.push_back(
      IntField<O>(tp::height, &O::GetHeight, &O::SetHeight).Keep(IdRedraw).With(TEERule::Of(TEERuleKind::Redraw)));
  R.push_back(IntField<O>(tp::height, &O::GetHeight, &O::SetHeight)
                  .Keep(IdRedrawRefresh)
                  .With(TEERule::Of(TEERuleKind::RedrawRefresh)));
  R.push_back(IntField<O>(tp::height, &O::GetHeight, &O::SetHeight)
                  .Keep(IdRefreshRedraw)
                  .With(TEERule::Of(TEERuleKind::RefreshRedraw)));
  // Ignores the object it is given and only counts, so that a test can tell one call from none or
  // two.
  R.push_back(IntField<O>(tp::height, &O::GetHeight, &O::SetHeight)
                  .Keep(IdFacade)
                  .With(TEERule::FacadeCall([FacadeCalls](TFLObject*) { ++*FacadeCalls; })));
  // The outer page gets three entries: an index title, a text and another lister. That lister
  // opens a page with a single title. Two levels are needed to tell the page to go back to from
  // the main page.
  R.push_back(SubLister(tp::more).Keep(IdSub).Opens({IndexTitle(tp::more), Text<O>(tp::text, &O::GetText, &O::SetText),
                                                     SubLister(tp::more).Keep(IdNested).Opens({Title(tp::other)})}));
  R.push_back(Line());
  R.push_back(Description(60, tp::descr));
  R.push_back(Line());
  return R;
}

// The Edit page of the started window with the test kind's page built.
class PagesEnv : public edtest::TPageEnv {
 protected:
  // The rows must be in place before BuildPage, which makes the entries from them. The page is not
  // in the hub's registry, so nothing else builds it.
  void SetUp() override {
    EditEnv::SetUp();
    Page.Rows = RuleRows(&FacadeCalls);
    Page.BuildPage();
  }

  // Loads the test page from the object, so a test changes Object first and calls this afterwards.
  void Show(TFLObject* O) { TPropertyEditor::ShowListing(Page.Listing(), O); }
  TEEEintrag* Kept(int Id) const { return Page.KeptOne(Id); }
  // Types into the entry's first field and presses Enter.
  static void Store(TEEEintrag* E, const QString& Text) {
    // Finds the first line edit only; a pair's second field cannot be reached this way. The
    // assertion ends this helper, not the test that called it.
    auto* F = E->findChild<QLineEdit*>();
    ASSERT_NE(F, nullptr);
    // Setting the text from code stores nothing by itself. The Return key that follows makes the
    // entry store it.
    F->setText(Text);
    QTest::keyClick(F, Qt::Key_Return);
  }
  // Gives the item numbers of the family entries now on show, for example 2 and 3 for the family
  // 2..5 at a count of 3.
  std::vector<int> VisibleItems(int Id) const { return ShownItems(Page.Kept(Id)); }

  // Must be declared before Page, which is constructed with it and puts the built listing into it.
  // FacadeCalls likewise comes first, because the page's rows point to it and members are
  // destroyed in reverse order.
  TEEListing* Listing = nullptr;
  int FacadeCalls = 0;
  TEEPage Page{"TEETestRules", Listing};
  TRuleObject Object;
};

// ---------------------------------------------------------------- the structure of every page

std::vector<TEEPage*> AllPages() {
  // The sheet background's page is put in by hand, ahead of the ones the hub knows.
  std::vector<TEEPage*> Pages{&TSheetBckgnd::EditPage()};
  for (TEEPage* P : EELXControls.Registered()) Pages.push_back(P);
  return Pages;
}

// Gathers the texts of a table and, by recursion, of the sub pages its rows open. Unset captions
// are null and are left out. The caption that replaces another one counts too, since it is the one
// the user reads.
void CollectTexts(const std::vector<TEERow>& Rows, std::vector<const TResString*>& Out) {
  for (const TEERow& R : Rows) {
    for (const TResString* S : {R.Caption, R.Second, R.Third, R.CaptionAfter})
      if (S) Out.push_back(S);
    for (const TResString* S : R.Items) Out.push_back(S);
    if (R.SubRows) CollectTexts(*R.SubRows, Out);
  }
}

// A snapshot of a page as type names, in order: its entries and those of each sub page. Two
// snapshots are equal only if no entry was added, lost, moved or changed to another type.
struct TPageShape {
  std::vector<std::string> Kinds;
  std::vector<std::vector<std::string>> Subs;
  bool operator==(const TPageShape&) const = default;
};

TPageShape ShapeOf(TEEPage* P) {
  TPageShape S;
  // Dereferencing the pointer makes typeid report the entry's actual class instead of the common
  // base.
  for (TEEEintrag* E : P->Listing()->Entries) S.Kinds.push_back(typeid(*E).name());
  for (TEESubListing* Sub : P->SubPages()) {
    // The list is added before its entries are read, so a sub page without entries still counts in
    // the comparison.
    S.Subs.emplace_back();
    for (TEEEintrag* E : Sub->Entries) S.Subs.back().push_back(typeid(*E).name());
  }
  return S;
}

// Each built entry against its row, families expanded.
void ExpectKinds(const std::vector<TEERow>& Rows, const std::vector<TEEEintrag*>& Entries) {
  // Runs over the entries while the outer loop runs over the rows. A plain row moves it by one,
  // the family 1..4 by 4 - 1 + 1 = 4.
  size_t I = 0;
  for (const TEERow& R : Rows) {
    const int N = R.IsFamily() ? R.To - R.From + 1 : 1;
    for (int K = 0; K < N; ++K, ++I) {
      // Stops at a missing entry before the next line would read past the end.
      ASSERT_LT(I, Entries.size());
      EXPECT_TRUE(EEEntryIsKind(Entries[I], R.Kind)) << "entry " << I << " is no " << EERowKindName(R.Kind);
    }
  }
  // The loop cannot notice surplus entries, so the total is compared as well.
  EXPECT_EQ(I, Entries.size());
}

TEST_F(PagesEnv, EveryRegisteredPageHasItsHeadTailKindsAndTexts) {
  std::vector<TEEPage*> Pages = AllPages();
  Pages.push_back(&Page);
  for (TEEPage* P : Pages) {
    SCOPED_TRACE(P->Name);
    ASSERT_NE(P->Listing(), nullptr);
    const auto& E = P->Listing()->Entries;
    // Two entries for the head and three for the tail. With fewer, the two would overlap or the
    // subtractions below would run below zero.
    ASSERT_GE(E.size(), 5u);
    // The head: a title with the "active" box bound to "disabled", or the
    // background's plain title; then a line.
    if (P == &TSheetBckgnd::EditPage())
      EXPECT_TRUE(EEEntryIsKind(E[0], TEERowKind::Title));
    else
      EXPECT_TRUE(EEEntryIsKind(E[0], TEERowKind::TitleActive));
    EXPECT_TRUE(EEEntryIsKind(E[1], TEERowKind::Line));
    // The tail: line, description, line.
    EXPECT_TRUE(EEEntryIsKind(E[E.size() - 3], TEERowKind::Line));
    EXPECT_TRUE(EEEntryIsKind(E[E.size() - 2], TEERowKind::Description));
    EXPECT_TRUE(EEEntryIsKind(E[E.size() - 1], TEERowKind::Line));
    ExpectKinds(P->Rows, E);
    // Each count rule's family has as many entries as its rows say.
    for (const TEERow& R : P->Rows)
      if (R.Rule.Kind == TEERuleKind::CountFamily)
        for (const TEERow& F : P->Rows)
          if (F.Id == R.Rule.Target && F.IsFamily()) {
            // Both ends belong to the family, hence the added one: 2..5 makes four entries.
            EXPECT_EQ(int(P->Kept(F.Id).size()), F.To - F.From + 1);
          }
    if (P == &Page) continue;  // the test kind's texts are the tests' own
    std::vector<const TResString*> Texts;
    CollectTexts(P->Rows, Texts);
    for (const char* Code : CatalogueCodes) {
      // The texts are looked up by key in every built-in language, so a row with a new text fails
      // here until each catalogue has an entry for it.
      const TPoCatalog* Cat = BuiltInCatalogue(std::string("Lumatra.") + Code);
      ASSERT_NE(Cat, nullptr);
      for (const TResString* S : Texts) EXPECT_NE(Cat->Entry(S->Key()), nullptr) << Code << ": " << S->Key();
    }
  }
}

TEST_F(PagesEnv, ALanguageSwitchRecaptionsEveryPageInPlace) {
  std::vector<TEEPage*> Pages = AllPages();
  Pages.push_back(&Page);
  std::vector<TPageShape> Before;
  std::vector<TEEListing*> Listings;
  // Both the shape and the address of the listing are noted, since a page rebuilt from scratch
  // could have the same shape and still leave others with a stale pointer.
  for (TEEPage* P : Pages) Before.push_back(ShapeOf(P)), Listings.push_back(P->Listing());
  // This label is held across the switch. Reading the new caption through the same pointer shows
  // that the label itself was given another text.
  auto* Title = qobject_cast<QLabel*>(BackgroundListing->Entries[0]->findChild<QLabel*>());
  ASSERT_NE(Title, nullptr);
  EXPECT_EQ(Title->text(), QString::fromUtf8("Blatthintergrund"));
  // The page on show stays on show and current through the switch.
  TPropertyEditor::ShowListing(BackgroundListing, ActiveSheet->Background.get());
  ASSERT_TRUE(Language->SetLanguage("en"));
  EXPECT_EQ(CurrentListing, BackgroundListing);
  EXPECT_FALSE(BackgroundListing->ScrollBox->isHidden());
  Page.BuildPage();  // the test kind is not registered; rebuilt by hand
  for (size_t I = 0; I < Pages.size(); ++I) {
    SCOPED_TRACE(Pages[I]->Name);
    EXPECT_EQ(Pages[I]->Listing(), Listings[I]);
    EXPECT_EQ(ShapeOf(Pages[I]), Before[I]);
  }
  EXPECT_EQ(Title->text(), usheetbckgnd::ssbktitel.Q());
  // The comparison above would also hold if the switch had changed nothing, because both sides
  // would still be German. This one rules that out.
  EXPECT_NE(Title->text(), QString::fromUtf8("Blatthintergrund"));
  // Other tests compare with German captions, so the language goes back.
  Language->SetLanguage("de");
}

TEST_F(PagesEnv, LoadingAFreshObjectStoresNothingAndNoAccessorRefuses) {
  struct Case {
    const char* Name;
    TEEPage* P;
    TFLObject* O;
  };
  const std::vector<Case> Cases{{"background", &TSheetBckgnd::EditPage(), ActiveSheet->Background.get()},
                                {"test kind", &Page, &Object}};
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    // The counters are global and keep adding up, so they start from zero for each page.
    EEAccessorProbe = {};
    TPropertyEditor::ShowListing(C.P->Listing(), C.O);
    // Sub pages have rows of their own, which the main listing does not show. Opening them one
    // after the other brings those accessors under the count too.
    for (TEESubListing* S : C.P->SubPages()) S->Show();
    TEESubListing::HideAll();
    EXPECT_EQ(EEAccessorProbe.SetterCalls, 0);
    EXPECT_EQ(EEAccessorProbe.GetterRefusals, 0);
  }
  // The probe does see an accessor bound to another class.
  EEAccessorProbe = {};
  TOtherObject Other;
  TPropertyEditor::ShowListing(Page.Listing(), &Other);
  EXPECT_GT(EEAccessorProbe.GetterRefusals, 0);
  // An object of the wrong class must not be written to either.
  EXPECT_EQ(EEAccessorProbe.SetterCalls, 0);
}

// ---------------------------------------------------------------- rules

TEST_F(PagesEnv, ACountShowsItsFamilyUpToTheCount) {
  struct Case {
    int Count;
    std::vector<int> Fam1, Fam0, Fam2;
  };
  // A count of 0 keeps the first entry of the families from 1 and from 0. A count of 9 stops at
  // the end of each family. The 2 after it checks that entries shown before are hidden again.
  const Case Cases[] = {{0, {1}, {0}, {}},
                        {1, {1}, {0, 1}, {}},
                        {3, {1, 2, 3}, {0, 1, 2, 3}, {2, 3}},
                        {9, {1, 2, 3, 4}, {0, 1, 2, 3}, {2, 3, 4, 5}},
                        {2, {1, 2}, {0, 1, 2}, {2}}};
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Count);
    Object.Count = C.Count;
    Show(&Object);
    EXPECT_EQ(VisibleItems(IdFam1), C.Fam1);
    EXPECT_EQ(VisibleItems(IdFam0), C.Fam0);
    EXPECT_EQ(VisibleItems(IdFam2), C.Fam2);
    ExpectStacked(Page.Listing());
  }
  // Typed in the count field, the page follows at once.
  Store(Kept(IdCount1), "4");
  EXPECT_EQ(Object.Count, 4);
  EXPECT_EQ(VisibleItems(IdFam1), (std::vector<int>{1, 2, 3, 4}));
  ExpectStacked(Page.Listing());
}

TEST_F(PagesEnv, AModeShowsAndEnablesItsEntries) {
  struct Case {
    int Mode, Kind;
    bool Active;
    bool AShown, BShown, CEnabled, DEnabled;
  };
  // Mode 2 shows both entries and 7 neither. In the last case the object is inactive: the mode
  // still decides what is visible, but D stays grey although kind 1 would enable it.
  const Case Cases[] = {{0, 0, true, true, false, true, false},
                        {1, 1, true, false, true, false, true},
                        {2, 0, true, true, true, true, false},
                        {7, 5, true, false, false, false, false},
                        {2, 1, false, true, true, false, false}};
  for (const Case& C : Cases) {
    SCOPED_TRACE(testing::Message() << C.Mode << "/" << C.Kind << "/" << C.Active);
    Object.Mode = C.Mode;
    Object.Kind = C.Kind;
    Object.Disabled = !C.Active;
    Show(&Object);
    EXPECT_EQ(!Kept(IdA)->isHidden(), C.AShown);
    EXPECT_EQ(!Kept(IdB)->isHidden(), C.BShown);
    EXPECT_EQ(Kept(IdC)->isEnabled(), C.CEnabled);
    EXPECT_EQ(Kept(IdD)->isEnabled(), C.DEnabled);
    ExpectStacked(Page.Listing());
  }
  // Chosen on the page; then the "active" box on again keeps D greyed.
  Object = TRuleObject{};
  Show(&Object);
  Choose(Kept(IdMode), 1);
  EXPECT_TRUE(Kept(IdA)->isHidden());
  EXPECT_FALSE(Kept(IdB)->isHidden());
  ExpectStacked(Page.Listing());
  // The cast is unchecked and relies on the first row of the table being the active title.
  auto* Active = static_cast<TEEETitelActive*>(Page.Listing()->Entries[0]);
  Active->Check->click();
  EXPECT_TRUE(Object.Disabled);
  EXPECT_FALSE(Kept(IdC)->isEnabled());
  Active->Check->click();
  EXPECT_FALSE(Object.Disabled);
  // Switching on must apply the kind rule again instead of enabling everything: the kind is 0, so
  // C comes back and D does not.
  EXPECT_TRUE(Kept(IdC)->isEnabled());
  EXPECT_FALSE(Kept(IdD)->isEnabled());
}

TEST_F(PagesEnv, RowFieldsMaskRecaptionColourHideAndHeight) {
  Show(&Object);
  auto* Pair = dynamic_cast<TEEEIntPaar*>(Kept(IdPair));
  ASSERT_NE(Pair, nullptr);
  EXPECT_TRUE(Pair->FirstField->isEnabled());
  EXPECT_FALSE(Pair->SecondField->isEnabled());
  EXPECT_EQ(Pair->Caption->text(), tp::more.Q());
  EXPECT_EQ(Pair->FirstLabel->text(), QStringLiteral("X ="));
  EXPECT_EQ(Pair->Color(), TColor(0x00FFFF));
  EXPECT_TRUE(Kept(IdHidden)->isHidden());
  // Index 2 is the third entry of the family that starts at 1, so its item number is 3, both in
  // the caption and for the accessor.
  EXPECT_EQ(Page.Kept(IdFam1)[2]->findChild<QLabel*>()->text(), QStringLiteral("Wert 3"));
  EXPECT_EQ(Page.Kept(IdFam1)[2]->AccessorIndex, 3);
  // The height goes into the greyed field once the text changed it.
  auto* HeightField = dynamic_cast<TEEEIntFeld*>(Kept(IdHeight));
  ASSERT_NE(HeightField, nullptr);
  EXPECT_FALSE(HeightField->ValueField->isEnabled());
  // Six letters make the height 30 + 6 = 36. The greyed field must show it although nobody typed
  // there.
  Store(Kept(IdText), "abcdef");
  EXPECT_EQ(Object.Height, 36);
  EXPECT_EQ(HeightField->ValueField->text(), QStringLiteral("36"));
}

TEST_F(PagesEnv, SubPagesGoBackToThePageTheyWereOpenedFrom) {
  ASSERT_EQ(Page.SubPages().size(), 2u);
  TEESubListing* Sub = Page.SubPage(IdSub);
  TEESubListing* Nested = Page.SubPage(IdNested);
  ASSERT_NE(Sub, nullptr);
  ASSERT_NE(Nested, nullptr);
  EXPECT_EQ(Sub->BackTarget, Page.Listing());
  // Going back leads one level up, but the parent listing is the main page for a nested page as
  // well.
  EXPECT_EQ(Nested->BackTarget, Sub);
  EXPECT_EQ(Nested->ParentListing, Page.Listing());
  EXPECT_EQ(static_cast<TEEESubLister*>(Kept(IdSub))->SubListing, Sub);
  EXPECT_EQ(Sub->Entries.size(), 3u);
  EXPECT_EQ(Nested->Entries.size(), 1u);
}

TEST_F(PagesEnv, HubCallbacksRedrawAndReloadInTheirOrder) {
  edittest::TProbeElement* E = Add(100, 100);
  TEditPanel::SelectElement(E);
  ASSERT_EQ(SelectionCount, 1);
  // What the page's text getter sees of the frame when the page reloads.
  std::vector<int> FrameXAtLoad;
  // The frame's position is noted each time the page reads the text. If the instrument has moved,
  // an old position means the page loaded before the redraw, a new one that it loaded after.
  // Several rows bind the text, so one reload can add several positions.
  Object.OnGetText = [&] { FrameXAtLoad.push_back(SelectionFrames[0]->x()); };
  Show(&Object);
  struct Case {
    int Id;
    bool Redraws, Reloads, RedrawFirst;
  };
  // A combined rule does both steps in the order of its name: RedrawRefresh lets the reload see
  // the moved frame, RefreshRedraw still shows it the old one.
  const Case Cases[] = {{IdRedraw, true, false, false},
                        {IdRedrawRefresh, true, true, true},
                        {IdRefreshRedraw, true, true, false},
                        {IdRefresh, false, true, false},
                        {IdFacade, false, false, false}};
  int X = 100;
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Id);
    const int FrameBefore = SelectionFrames[0]->x();
    // Every case moves the instrument on by 40, to 140, 180 and so forth. The frame stays behind
    // until something redraws it, so a redraw shows as a changed position.
    X += 40;
    E->move(X, 100);
    Comp(E)->UpdateSnapshot();
    // Drops what earlier cases noted, so that the first position below belongs to this reload.
    FrameXAtLoad.clear();
    const int Facade = FacadeCalls;
    Store(Kept(C.Id), "31");
    EXPECT_EQ(SelectionFrames[0]->x() != FrameBefore, C.Redraws);
    EXPECT_EQ(!FrameXAtLoad.empty(), C.Reloads);
    if (C.Reloads) {
      EXPECT_EQ(FrameXAtLoad.front() != FrameBefore, C.RedrawFirst);
    }
    EXPECT_EQ(FacadeCalls - Facade, C.Id == IdFacade ? 1 : 0);
    // The rule left the frame at the old place; it is brought up to date for the next case.
    if (!C.Redraws) TEditPanel::DrawSelection();
  }
}

// ---------------------------------------------------------------- the hub's registry

TEST_F(PagesEnv, BuildAllRunsTheRegisteredBuildersInTheKindOrder) {
  // Both start as null and are filled when the builders run. The pages carry the names of real
  // kinds and so take the place of those kinds' own pages.
  TEEListing *LedListing = nullptr, *AnalogListing = nullptr;
  TEEPage Led("TEELED", LedListing), Analog("TEEAnalogDisp", AnalogListing);
  Led.Rows = {ee_rows::Title(tp::title)};
  Analog.Rows = {ee_rows::Title(tp::title)};
  // Needed at the end to put the replaced pages back.
  const std::vector<TEEPage*> Before = EELXControls.Registered();
  // Registered against the kind order, where the analog display comes first, so a list in
  // registration order would fail.
  EELXControls.Register(&Led);
  EELXControls.Register(&Analog);
  const std::vector<TEEPage*> After = EELXControls.Registered();
  std::vector<std::string> Names;
  for (TEEPage* P : After) Names.push_back(P->Name);
  // Only kinds with a builder, in the kind order whatever the registration order.
  std::vector<std::string> Expected;
  for (const std::string& N : TEELXControls::BuilderOrder())
    if (N == "TEELED" || N == "TEEAnalogDisp" ||
        std::any_of(Before.begin(), Before.end(), [&](TEEPage* P) { return P->Name == N; }))
      Expected.push_back(N);
  EXPECT_EQ(Names, Expected);
  // One builder per kind; the first row stays first, a new kind's row goes
  // last.
  ASSERT_EQ(TEELXControls::BuilderOrder().size(), ElementKinds.size());
  EXPECT_EQ(TEELXControls::BuilderOrder().front(), "TEEAnalogDisp");
  EXPECT_EQ(TEELXControls::BuilderOrder().back(), "TEE" + std::string(FindElementKind(SchemaOrder.back())->Id));
  TLXElement::RebuildEditors();
  EXPECT_NE(LedListing, nullptr);
  EXPECT_NE(AnalogListing, nullptr);
  // A second run re-captions in place.
  TEEListing* First = LedListing;
  TLXElement::RebuildEditors();
  // The same listing must be used again, and the entry count below shows that its rows were not
  // added a second time.
  EXPECT_EQ(LedListing, First);
  EXPECT_EQ(LedListing->Entries.size(), 1u);
  // The two pages are local to this test, while the registry holds pointers to them. They must be
  // out of it before the test returns.
  EELXControls.Unregister(&Led);
  EELXControls.Unregister(&Analog);
  // The kinds' own builders that the test ones replaced come back.
  for (TEEPage* P : Before) EELXControls.Register(P);
  EXPECT_EQ(EELXControls.Registered(), Before);
}

// ---------------------------------------------------------------- the background page

class BackgroundPage : public edittest::EditEnv {
 protected:
  // The size row is kept under id 1. The result is null if that entry is not a pair of int fields.
  static TEEEIntPaar* Size() { return dynamic_cast<TEEEIntPaar*>(TSheetBckgnd::EditPage().KeptOne(1)); }
  static TEEEAuswahlbox* ModeBox() {
    for (TEEEintrag* E : BackgroundListing->Entries)
      if (auto* B = dynamic_cast<TEEEAuswahlbox*>(E)) return B;
    return nullptr;
  }
  static void ShowBackground() {
    MainForm->ButtonHintergrundClick();
    QCoreApplication::processEvents();
  }
  void SetUp() override {
    EditEnv::SetUp();
    B = ActiveSheet->Background.get();
    // Twice as wide as high, while the size set below is 300 by 100. The modes that keep the
    // proportions therefore give other numbers than the one that stretches.
    QImage Img(400, 200, QImage::Format_RGB32);
    Img.fill(Qt::red);
    ASSERT_TRUE(Img.save(Path("bg.png")));
    B->SetPicWidth(300);
    B->SetPicHeight(100);
    B->SetPicFile(PathStd("bg.png"));
  }
  TSheetBckgnd* B = nullptr;
};

TEST_F(BackgroundPage, TheSizeFieldsFollowThePictureMode) {
  ShowBackground();
  ASSERT_FALSE(MainForm->PanelProperties->isHidden());
  ASSERT_EQ(CurrentListing, BackgroundListing);
  struct Case {
    int Mode;
    bool WidthOn, HeightOn;
    const char *Width, *Height;
  };
  // With the width fixed at 300 the 400 by 200 picture is 150 high; with the height fixed at 100
  // it is 200 wide. The stretch mode comes again at the end to show that 300 by 100 survived the
  // others.
  const Case Cases[] = {{TSheetBckgnd::pmStretch, true, true, "300", "100"},
                        {TSheetBckgnd::pmFixWidth, true, false, "300", "150"},
                        {TSheetBckgnd::pmFixHeight, false, true, "200", "100"},
                        {TSheetBckgnd::pmOrig, false, false, "400", "200"},
                        {TSheetBckgnd::pmStretch, true, true, "300", "100"}};
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Mode);
    ModeBox()->Choice->setCurrentIndex(C.Mode);
    // Changing the index from code does not send this signal, which Qt keeps for a choice by the
    // user. It is sent by hand so that the page stores the mode.
    emit ModeBox()->Choice->activated(C.Mode);
    EXPECT_EQ(B->PicMode, C.Mode);
    EXPECT_EQ(Size()->FirstField->isEnabled(), C.WidthOn);
    EXPECT_EQ(Size()->SecondField->isEnabled(), C.HeightOn);
    EXPECT_EQ(Size()->FirstField->text(), QString::fromLatin1(C.Width));
    EXPECT_EQ(Size()->SecondField->text(), QString::fromLatin1(C.Height));
  }
  // Stretch, orig and stretch again kept the configured sizes.
  EXPECT_EQ(B->PicWidth, 300);
  EXPECT_EQ(B->PicHeight, 100);
  // Shown again for a background in orig mode, the fields are set on load.
  B->SetPicMode(TSheetBckgnd::pmOrig);
  // Empties the editor first, so that the page has to load anew instead of staying as it was.
  TPropertyEditor::Clear();
  ShowBackground();
  EXPECT_FALSE(Size()->FirstField->isEnabled());
  EXPECT_EQ(Size()->FirstField->text(), QStringLiteral("400"));
}

// A project whose sheet has no picture: nothing is drawn, so a greyed field
// shows the drawn size (0), while the typed-in sizes stay in the project and
// show again in the modes that edit them.
class BackgroundWithoutPicture : public BackgroundPage {
 protected:
  // Goes past the setup of the base class, which would save a picture and set it. The pointer B
  // stays null until the test has opened its project.
  void SetUp() override { EditEnv::SetUp(); }
};

TEST_F(BackgroundWithoutPicture, AGreyedFieldShowsTheDrawnSizeAndTheFileKeepsItsOwn) {
  ASSERT_TRUE(mainwintest::WriteFile(Path("nopic.visu"),
                                     "LXSHEET\nname \"A\"\npicMode fixWidth\npicWidth 1200\npicHeight 1000\n"));
  ASSERT_TRUE(FileHandling->OpenFile(PathStd("nopic.visu")));
  // Fetched after the project is opened, so that it is the background of the sheet now active.
  B = ActiveSheet->Background.get();
  ShowBackground();
  ASSERT_EQ(CurrentListing, BackgroundListing);
  struct Case {
    int Mode;
    bool WidthOn, HeightOn;
    const char *Width, *Height;
  };
  const Case Cases[] = {{TSheetBckgnd::pmFixWidth, true, false, "1200", "0"},
                        {TSheetBckgnd::pmStretch, true, true, "1200", "1000"},
                        {TSheetBckgnd::pmFixHeight, false, true, "0", "1000"},
                        {TSheetBckgnd::pmOrig, false, false, "0", "0"}};
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Mode);
    ModeBox()->Choice->setCurrentIndex(C.Mode);
    emit ModeBox()->Choice->activated(C.Mode);
    EXPECT_EQ(Size()->FirstField->isEnabled(), C.WidthOn);
    EXPECT_EQ(Size()->SecondField->isEnabled(), C.HeightOn);
    EXPECT_EQ(Size()->FirstField->text().toStdString(), C.Width);
    EXPECT_EQ(Size()->SecondField->text().toStdString(), C.Height);
  }
  // Saved while the last mode, orig, shows 0 in both fields. The 1200 and 1000 in the file show
  // that the displayed zeros were not stored.
  ASSERT_TRUE(FileHandling->SaveAsFile(PathStd("again.visu")));
  const std::string Saved = mainwintest::ReadFile(Path("again.visu"));
  EXPECT_NE(Saved.find("picWidth 1200\npicHeight 1000\n"), std::string::npos) << Saved;
}

TEST_F(BackgroundPage, TheColourAndModeTypedOnThePageAreStored) {
  ShowBackground();
  // The colour row follows the title and the line, so it is the third entry.
  auto* Color = dynamic_cast<TEEEFarbe*>(BackgroundListing->Entries[2]);
  ASSERT_NE(Color, nullptr);
  Color->Field->setFocus();
  // A short hexadecimal number is accepted; the project file has it with eight digits, as
  // $000000FF.
  Color->Field->setText(QStringLiteral("$FF"));
  QTest::keyClick(Color->Field, Qt::Key_Return);
  EXPECT_EQ(B->Color, TColor(0xFF));
  ModeBox()->Choice->setCurrentIndex(TSheetBckgnd::pmOrig);
  emit ModeBox()->Choice->activated(TSheetBckgnd::pmOrig);
  EXPECT_EQ(B->PicMode, TSheetBckgnd::pmOrig);
  ASSERT_TRUE(FileHandling->SaveAsFile(PathStd("bg.visu")));
  QFile F(Path("bg.visu"));
  ASSERT_TRUE(F.open(QIODevice::ReadOnly));
  const QByteArray Saved = F.readAll();
  EXPECT_TRUE(Saved.contains("bckColor $000000FF")) << Saved.toStdString();
  EXPECT_TRUE(Saved.contains("picMode orig"));
  // Width typed in stretch mode goes to the configured width.
  ModeBox()->Choice->setCurrentIndex(TSheetBckgnd::pmStretch);
  emit ModeBox()->Choice->activated(TSheetBckgnd::pmStretch);
  Size()->FirstField->setFocus();
  Size()->FirstField->setText(QStringLiteral("250"));
  QTest::keyClick(Size()->FirstField, Qt::Key_Return);
  EXPECT_EQ(B->PicWidth, 250);
  // In stretch mode the picture is drawn at the configured width, so the typed number arrives in
  // both.
  EXPECT_EQ(B->DrawWidth, 250);
}

TEST_F(BackgroundPage, Pictures) {
  // Writes pictures of the page for looking at, one per language, and checks nothing about them.
  // It is skipped unless the variable names a folder.
  const QString Folder = qEnvironmentVariable("LUMATRA_SHOTS");
  if (Folder.isEmpty()) GTEST_SKIP() << "LUMATRA_SHOTS names no folder";
  for (const char* Code : {"de", "en"}) {
    Language->SetLanguage(Code);
    ShowBackground();
    MainForm->PanelProperties->grab().save(Folder + QStringLiteral("/background_page_%1.png").arg(QLatin1String(Code)));
  }
  Language->SetLanguage("de");
}

}  // namespace
