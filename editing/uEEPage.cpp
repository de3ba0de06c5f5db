/*
 * Turns tables of rows into the entries of a property page and lets entries act on each other.
 * BuildPage sends the main table through AddRows and AddOne, then BuildSubPages does the same for
 * nested tables; a later build reuses the entries and their bindings. Entries whose row has an Id
 * are collected in FKept, where the rules find their targets when a value changes. Callbacks and
 * the sub-page map hold row addresses, so the row tables must stay in place as long as the entries
 * live.
 */
#include "editing/uEEPage.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <algorithm>
#include <set>
#include <typeinfo>

#include "editing/uEELXControls.h"

TEEAccessorProbe EEAccessorProbe;

namespace {

// Type is the exact class of the entry, as EEEntryIsKind compares it with typeid.
struct TKindInfo {
  TEERowKind Kind;
  const char* Name;
  const std::type_info& Type;
};

// The class each row kind adds; outputs are input entries dressed otherwise.
const TKindInfo KindInfos[] = {
    {TEERowKind::TitleActive, "TitleActive", typeid(TEEETitelActive)},
    {TEERowKind::Title, "Title", typeid(TEEETitel)},
    {TEERowKind::SubTitle, "SubTitle", typeid(TEEESubTitel)},
    {TEERowKind::IndexTitle, "IndexTitle", typeid(TEEEIndexTitel)},
    {TEERowKind::Line, "Line", typeid(TEEELinie)},
    {TEERowKind::Description, "Description", typeid(TEEEBeschreibung)},
    {TEERowKind::Color, "Color", typeid(TEEEFarbe)},
    {TEERowKind::Font, "Font", typeid(TEEEFont)},
    {TEERowKind::Text, "Text", typeid(TEEEZeichenfeld)},
    {TEERowKind::TextCheck, "TextCheck", typeid(TEEEZeichenUAuswahl)},
    {TEERowKind::Input, "Input", typeid(TEEEEingang)},
    {TEERowKind::Output, "Output", typeid(TEEEEingang)},
    {TEERowKind::InputCheck, "InputCheck", typeid(TEEEEingangUAuswahl)},
    {TEERowKind::OutputCheck, "OutputCheck", typeid(TEEEAusgangUAuswahl)},
    {TEERowKind::IntPair, "IntPair", typeid(TEEEIntPaar)},
    {TEERowKind::RealPair, "RealPair", typeid(TEEERealPaar)},
    {TEERowKind::IntField, "IntField", typeid(TEEEIntFeld)},
    {TEERowKind::RealField, "RealField", typeid(TEEERealFeld)},
    {TEERowKind::IntRange, "IntRange", typeid(TEEEIntDoppel)},
    {TEERowKind::RealRange, "RealRange", typeid(TEEERealDoppel)},
    {TEERowKind::Check, "Check", typeid(TEEEAuswahlFeld)},
    {TEERowKind::Choice, "Choice", typeid(TEEEAuswahlbox)},
    {TEERowKind::PictureFile, "PictureFile", typeid(TEEEBildDatei)},
    {TEERowKind::OpenFile, "OpenFile", typeid(TEEEDateiOeffnen)},
    {TEERowKind::SaveFile, "SaveFile", typeid(TEEEDateiauswahl)},
    {TEERowKind::SubLister, "SubLister", typeid(TEEESubLister)},
    {TEERowKind::InputColorSub, "InputColorSub", typeid(TEEEEingColSub)},
    {TEERowKind::ArrayViewer, "ArrayViewer", typeid(TEEEArrayViewer)},
};

const TKindInfo* InfoOf(TEERowKind Kind) {
  for (const TKindInfo& I : KindInfos)
    if (I.Kind == Kind) return &I;
  return nullptr;
}

// The controls of an entry a user types into or clicks, in creation order.
std::vector<QWidget*> InputFields(TEEEintrag* Entry) {
  // GreyMask counts its bits in this order. Qt moves a raised child to the end of children(), so a
  // new raise() in an entry can shift which control a bit means. Labels are not counted: in a
  // pair, bit 0 is the first field and bit 1 the second.
  std::vector<QWidget*> Fields;
  for (QObject* O : Entry->children()) {
    auto* W = qobject_cast<QWidget*>(O);
    if (!W) continue;
    if (qobject_cast<QLineEdit*>(W) || qobject_cast<QAbstractButton*>(W) || qobject_cast<QComboBox*>(W) ||
        qobject_cast<TRibbonButton*>(W) || qobject_cast<TEESwatch*>(W))
      Fields.push_back(W);
  }
  return Fields;
}

// Changes the first label only, so the labels beside a pair's fields keep their text.
void Recaption(TEEEintrag* Entry, const QString& Text) {
  for (QObject* O : Entry->children())
    if (auto* L = qobject_cast<QLabel*>(O)) {
      L->setText(EECaption(Text));
      return;
    }
}

// Lets Kept return a reference for an unknown Id.
const std::vector<TEEEintrag*> NoEntries;

}  // namespace

const char* EERowKindName(TEERowKind Kind) {
  const TKindInfo* I = InfoOf(Kind);
  return I ? I->Name : "?";
}

// A derived class does not match its base's kind: a TEEESubTitel is no Title. Input and Output
// share one class, so such an entry matches both.
bool EEEntryIsKind(const TEEEintrag* Entry, TEERowKind Kind) {
  const TKindInfo* I = InfoOf(Kind);
  return Entry && I && typeid(*Entry) == I->Type;
}

// ---------------------------------------------------------------- TEEPage

TEEPage::TEEPage(std::string AName, TEEListing*& AListing) : Name(std::move(AName)), FListing(AListing) {}

// The reference holds only until the next build or Forget, which clear the map.
const std::vector<TEEEintrag*>& TEEPage::Kept(int Id) const {
  const auto It = FKept.find(Id);
  return It == FKept.end() ? NoEntries : It->second;
}

// For a family this is the entry of its lowest item, as items are added in rising order.
TEEEintrag* TEEPage::KeptOne(int Id) const {
  const auto& K = Kept(Id);
  return K.empty() ? nullptr : K.front();
}

TEESubListing* TEEPage::SubPage(int Id) const {
  for (const auto& [Row, Sub] : FSub)
    if (Row->Id == Id) return Sub;
  return nullptr;
}

namespace {

QString TailText(const TEERow& Row, int Item) {
  if (!Row.CaptionTail) return {};
  return QString::fromUtf8(Row.CaptionTail).replace(QStringLiteral("%1"), QString::number(Item));
}

}  // namespace

TEERowTexts TEEPage::Texts(const TEERow& Row, int Item) {
  TEERowTexts T;
  if (Row.Caption) T.Caption = Row.Caption->Q();
  if (Row.IsFamily()) T.Caption.replace(QStringLiteral("%1"), QString::number(Item));
  // With CaptionAfter the tail waits, because AddOne sets that caption later and appends the tail
  // there.
  if (!Row.CaptionAfter) T.Caption += TailText(Row, Item);
  if (Row.Second) T.Second = Row.Second->Q();
  if (Row.Third) T.Third = Row.Third->Q();
  for (const TResString* S : Row.Items) T.Items << S->Q();
  T.Height = Row.Height;
  return T;
}

// Safe to repeat: the first call creates the listing, later ones refill it. The lists of entries
// are rebuilt each time, while FSub stays so that sub-pages are found again.
void TEEPage::BuildPage() {
  // A build makes its page current; the page on show stays the current one.
  TEEListing* Shown = CurrentListing;
  ReuseMode = false;
  if (!FListing) {
    Forget();
    FListing = new TEEListing;
    // The guard is the connection's context object. If it is destroyed before the listing, Qt
    // drops the connection and the lambda cannot run on a page that is gone.
    FGuard = std::make_unique<QObject>();
    QObject::connect(FListing, &QObject::destroyed, FGuard.get(), [this] {
      // The entries go with the listing, so the pointers to them are dropped and the next
      // BuildPage starts afresh.
      FListing = nullptr;
      Forget();
    });
  } else
    TEEListing::BeginRebuild(FListing);
  FKept.clear();
  FEnableRules.clear();
  FBuiltMain.clear();
  FTitle = nullptr;
  std::vector<TBuilt> Built;
  AddRows(Rows, FListing, Built);
  for (const TBuilt& B : Built) FBuiltMain.emplace_back(B.Row, B.Entry);
  // Comes after the main rows, since a sub-page is linked to the entries found in Built.
  BuildSubPages(Rows, FListing, Built);
  // Leaves reuse mode, so that an Add after this build creates an entry.
  ReuseMode = false;
  ReusePosition = 0;
  if (FListing != Shown) FListing->ScrollBox->hide();
  FListing->ArrangeEntries();
  for (TEESubListing* S : FSubOrder) S->ArrangeEntries();
  CurrentListing = Shown;
  // A page rebuilt while on show takes its object's state again.
  if (FListing == Shown) TPropertyEditor::Refresh();
}

void TEEPage::AddRows(const std::vector<TEERow>& Table, TEEListing* Into, std::vector<TBuilt>& Built) {
  for (const TEERow& Row : Table) {
    if (!Row.IsFamily()) {
      AddOne(Row, Row.AccessorIndex, Into, Built);
      continue;
    }
    // Both ends count: From 1 and To 3 add three entries, and From above To adds none.
    for (int N = Row.From; N <= Row.To; ++N) AddOne(Row, N, Into, Built);
  }
}

void TEEPage::AddOne(const TEERow& Row, int Item, TEEListing* Into, std::vector<TBuilt>& Built) {
  // Taken before Row.Add, as in the entries' own Add, to tell a new entry from a reused one at the
  // end.
  const bool Created = !ReuseMode;
  TEEEintrag* E = Row.Add(Texts(Row, Item));
  // A row whose Add gives no entry is left out of all lists.
  if (!E) return;
  Built.push_back({&Row, E, Item});
  if (Row.Id >= 0) FKept[Row.Id].push_back(E);
  // Only the first active title of the main page counts; one on a sub-page does not switch the
  // page.
  if (Row.Kind == TEERowKind::TitleActive && Into == FListing && !FTitle) FTitle = E;
  if (Row.Rule.Kind == TEERuleKind::ModeEnables) FEnableRules.push_back(&Row);
  if (Row.CaptionAfter) Recaption(E, Row.CaptionAfter->Q() + TailText(Row, Item));
  if (Row.RowColor != clNone) E->SetColor(Row.RowColor);
  if (Row.GreyMask) {
    const std::vector<QWidget*> Fields = InputFields(E);
    for (size_t I = 0; I < Fields.size() && I < 32; ++I)
      if (Row.GreyMask & (1u << I)) Fields[I]->setEnabled(false);
  }
  // With From 1 and ShownAtBuild 3, items 1 to 3 stay visible and item 4 is hidden. A negative
  // ShownAtBuild sets no limit.
  if (Row.HiddenAtBuild || (Row.ShownAtBuild >= 0 && Item >= Row.From + Row.ShownAtBuild)) E->hide();
  // What stands above is applied at each build, as captions and visibility may have changed since
  // the last one.
  if (!Created) return;

  // Bindings and callbacks once; a rebuild keeps them.
  if (Row.UsesIndex) {
    E->UsesIndex = true;
    E->AccessorIndex = Item;
  }
  const TEERule& R = Row.Rule;
  switch (R.Kind) {
    case TEERuleKind::None:
      // The "active" box re-enables the whole page; the mode rules win again.
      if (Row.Kind == TEERowKind::TitleActive) E->OnChanged = [this](TFLObject* O) { ApplyEnableRules(O); };
      break;
    case TEERuleKind::CountFamily:
    case TEERuleKind::ModeShows:
    case TEERuleKind::ModeEnables: E->SetOnChange([this, &Row, E](TFLObject* O) { Apply(Row, E, O); }); break;
    case TEERuleKind::Redraw: E->OnChanged = [](TFLObject* O) { EELXControls.RedrawSelection(O); }; break;
    case TEERuleKind::RedrawRefresh:
      E->OnChanged = [](TFLObject* O) { EELXControls.RedrawSelectionAndRefresh(O); };
      break;
    case TEERuleKind::RefreshRedraw:
      E->OnChanged = [](TFLObject* O) {
        EELXControls.RefreshEditor(O);
        EELXControls.RedrawSelection(O);
      };
      break;
    case TEERuleKind::Refresh: E->OnChanged = [](TFLObject* O) { EELXControls.RefreshEditor(O); }; break;
    case TEERuleKind::HeightField:
    case TEERuleKind::Facade:
      E->OnChanged = [this, &Row, E](TFLObject* O) { Apply(Row, E, O); };
      if (R.Kind == TEERuleKind::Facade && R.OnLoad) E->OnLoaded = E->OnChanged;
      // Comes last, so LoadCall wins over OnLoad when a row has both.
      if (R.Kind == TEERuleKind::Facade && R.LoadCall) E->OnLoaded = R.LoadCall;
      break;
  }
}

void TEEPage::BuildSubPages(const std::vector<TEERow>& Table, TEEListing* BackTarget,
                            const std::vector<TBuilt>& Built) {
  for (const TEERow& Row : Table) {
    if (!Row.SubRows) continue;
    // A reference into the map, so that a new sub-page is remembered for the next build.
    TEESubListing*& Sub = FSub[&Row];
    if (!Sub) {
      // The first argument is the main listing at any depth; BackTarget is the listing that holds
      // the row.
      Sub = new TEESubListing(FListing, BackTarget);
      FSubOrder.push_back(Sub);
    } else {
      TEEListing::BeginRebuild(Sub);
    }
    // The entries of a family row all get the same sub-page.
    for (const TBuilt& B : Built) {
      if (B.Row != &Row) continue;
      if (auto* L = dynamic_cast<TEEESubLister*>(B.Entry)) L->SubListing = Sub;
      if (auto* C = dynamic_cast<TEEEEingColSub*>(B.Entry)) C->SubListing = Sub;
    }
    std::vector<TBuilt> SubBuilt;
    Sub->BeginEntries();
    AddRows(*Row.SubRows, Sub, SubBuilt);
    // Closed before going deeper, so that the entries of two sub-pages are not added inside each
    // other.
    Sub->EndEntries();
    BuildSubPages(*Row.SubRows, Sub, SubBuilt);
  }
}

// Drops pointers only and deletes nothing.
void TEEPage::Forget() {
  FSub.clear();
  FSubOrder.clear();
  FKept.clear();
  FEnableRules.clear();
  FBuiltMain.clear();
  FTitle = nullptr;
}

// A page without an active title counts as active.
bool TEEPage::PageActive() const {
  auto* T = dynamic_cast<TEEETitelActive*>(FTitle);
  return !T || T->Check->isChecked();
}

void TEEPage::ApplyEnableRules(TFLObject* Object) {
  if (!Object) return;
  for (const TEERow* Row : FEnableRules) ApplyMode(Row->Rule, Object, true);
}

void TEEPage::Restack(TEEEintrag* Entry) {
  if (Entry && Entry->Listing) Entry->Listing->ArrangeEntries();
}

// ByMode lists, for each mode, the Ids that are on. With {1,2} for mode 0 and {2,3} for mode 1,
// mode 1 turns 2 and 3 on and 1 off; Ids in no list are not touched.
void TEEPage::ApplyMode(const TEERule& Rule, TFLObject* Object, bool Enables) {
  int Mode = 0;
  if (!Rule.Setting || !Rule.Setting(Object, Mode)) return;
  // With KeepOutside a mode beyond the table changes nothing; without it, On stays empty and all
  // governed entries are turned off.
  if (Rule.KeepOutside && (Mode < 0 || size_t(Mode) >= Rule.ByMode.size())) return;
  std::set<int> Governed, On;
  for (const auto& Ids : Rule.ByMode) Governed.insert(Ids.begin(), Ids.end());
  if (Mode >= 0 && size_t(Mode) < Rule.ByMode.size())
    On.insert(Rule.ByMode[size_t(Mode)].begin(), Rule.ByMode[size_t(Mode)].end());
  std::set<TEEListing*> Touched;
  const bool Active = PageActive();
  for (int Id : Governed)
    for (TEEEintrag* E : Kept(Id)) {
      const bool Yes = On.count(Id) > 0;
      if (Enables) {
        // Entries of the main page follow the "active" box as well.
        const bool PageOn = E->Listing != FListing || Active;
        E->setEnabled(Yes && PageOn && !E->StaysDisabled);
      } else {
        // Showing or hiding changes the layout, so each listing concerned is arranged once after
        // the loop. Enabling needs no such step.
        E->setVisible(Yes);
        Touched.insert(E->Listing);
      }
    }
  for (TEEListing* L : Touched)
    if (L) L->ArrangeEntries();
}

void TEEPage::Apply(const TEERow& Row, TEEEintrag* Entry, TFLObject* Object) {
  const TEERule& R = Row.Rule;
  switch (R.Kind) {
    case TEERuleKind::CountFamily: {
      int Count = 0;
      if (!R.Setting || !R.Setting(Object, Count)) return;
      const auto& Items = Kept(R.Target);
      // Below is for items counted from 0: a count of 3 shows items 0 to 2, and without Below
      // items up to 3.
      const int Last = R.Below ? Count - 1 : Count;
      // AlwaysShown goes by position in the family, not by item number, so the first entries stay
      // visible even at a count of 0.
      for (size_t K = 0; K < Items.size(); ++K)
        Items[K]->setVisible(Items[K]->AccessorIndex <= Last || int(K) < R.AlwaysShown);
      // The family may stand on another listing than the entry that changed, so its own listing is
      // arranged.
      Restack(Items.empty() ? Entry : Items.front());
      break;
    }
    case TEERuleKind::ModeShows: ApplyMode(R, Object, false); break;
    case TEERuleKind::ModeEnables: ApplyMode(R, Object, true); break;
    case TEERuleKind::HeightField: {
      int Height = 0;
      if (R.Setting && R.Setting(Object, Height)) {
        // The target may be a single field or a pair; in a pair the height goes to the second
        // field.
        TEEEintrag* Field = KeptOne(R.Target);
        if (auto* One = dynamic_cast<TEEEEinfachFeld*>(Field)) One->ValueField->Load(QString::number(Height));
        if (auto* Pair = dynamic_cast<TEEEPaarFeld*>(Field)) Pair->SecondField->Load(QString::number(Height));
      }
      EELXControls.RedrawSelection(Object);
      break;
    }
    case TEERuleKind::Facade:
      if (R.Call) R.Call(Object);
      break;
    default: break;
  }
}
