/*
 * Gives the editing tests an object to edit, a page of entries bound to it and scripted dialog
 * answers. SetUp shows the main window, installs the fake dialogs and builds the page, in that
 * order; a test then calls Show with a TTestElement. Entries read the element through its getters
 * and write through its setters, and each setter appends to Calls, so a test acts on a field and
 * compares the log. The counters in the page tell how often the change and load callbacks ran. The
 * caption language is static and is read while Build runs, so a change of it shows after the next
 * Build.
 */
#pragma once
// The property editor on the real main window, shown and active, with a test
// listing of every entry kind bound to a test element that records each
// setter call together with the item index it saw. Dialogs are answered by a
// fake provider.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QTest>
#include <deque>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/uConvert.h"
#include "core/uIndexedPropertyIndex.h"
#include "editing/uEEChoosers.h"
#include "editing/uEEDecor.h"
#include "editing/uEENumeric.h"
#include "editing/uEEText.h"
#include "editing/uPropertyEditor.h"
#include "shell/MainWinFixture.h"
#include "shell/ShellTestUtil.h"

namespace edtest {

// One accessor of every value type the entries know; setters are logged.
class TTestElement : public TFLObject {
 public:
  // Equality covers the index too, so comparing Calls also checks which item was current during
  // the setter. GoogleTest finds PrintTo by argument-dependent lookup and prints a failing entry
  // as, for example, Width=2,5@4.
  struct TCall {
    std::string What;
    std::string Value;
    uint32_t Index;
    bool operator==(const TCall&) const = default;
    friend void PrintTo(const TCall& C, std::ostream* Out) { *Out << C.What << '=' << C.Value << '@' << C.Index; }
  };
  // The calls without their index, for entries outside a sub-listing.
  std::vector<std::string> Stores() const {
    // Keeps the order of the calls and drops the index: {"X", "-7", 0} becomes "X=-7".
    std::vector<std::string> S;
    for (const TCall& C : Calls) S.push_back(C.What + '=' + C.Value);
    return S;
  }
  std::vector<TCall> Calls;

  std::string Text = "hello";
  bool Flag = false;
  bool Disabled = false;
  int Count = 3;  // the setter keeps 1..10
  int X = 10, Y = 20;
  double RX = 1.5, RY = 2.5;
  double Real = 0.25;
  int Lo = 1, Hi = 9;
  TColor Color = 0x00FF00;
  // Color is left at the default of TFLFont, which the tests see in the log as $20000000.
  TFLFont Font = [] {
    TFLFont F;
    F.Name = "DejaVu Sans";
    F.Size = 10;
    return F;
  }();
  std::string File = "a.png";
  int Mode = 0;
  // Both hold three values, so the value table gets complete X/Y pairs.
  std::vector<double> Xs{1, 2, 3}, Ys{10, 20.5, 30};
  // Each slot starts with its own number, so a width read through the wrong index shows at once:
  // curve 4 must read 4.
  double Widths[11] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  std::string Sources[11];

  // Reads the global index at the moment of the call. It therefore has to run inside the setter,
  // while the editor's index for that access is still in place.
  void Log(const std::string& What, const std::string& Value) { Calls.push_back({What, Value, IndexedPropertyIndex}); }

  void GetText(std::string& S) const { S = Text; }
  // The comma operator stores first and logs second; the other one-line setters follow the same
  // pattern.
  void SetText(const std::string& S) { Text = S, Log("Text", S); }
  void GetFlag(bool& B) const { B = Flag; }
  void SetFlag(const bool& B) { Flag = B, Log("Flag", B ? "1" : "0"); }
  void GetDisabled(bool& B) const { B = Disabled; }
  void SetDisabled(const bool& B) { Disabled = B, Log("Disabled", B ? "1" : "0"); }
  void GetCount(int& V) const { V = Count; }
  // Logs the value as passed, not as kept: 25 gives "Count=25" while Count becomes 10. A test can
  // so tell what the entry sent from what it reads back afterwards.
  void SetCount(const int& V) { Count = std::clamp(V, 1, 10), Log("Count", std::to_string(V)); }
  void GetX(int& V) const { V = X; }
  void SetX(const int& V) { X = V, Log("X", std::to_string(V)); }
  void GetY(int& V) const { V = Y; }
  void SetY(const int& V) { Y = V, Log("Y", std::to_string(V)); }
  void GetRX(double& V) const { V = RX; }
  // FloatToStrComma writes a decimal comma even where the fields show a point, so 12.5 is logged
  // as "12,5" in all real setters here.
  void SetRX(const double& V) { RX = V, Log("RX", FloatToStrComma(V)); }
  void GetRY(double& V) const { V = RY; }
  void SetRY(const double& V) { RY = V, Log("RY", FloatToStrComma(V)); }
  void GetReal(double& V) const { V = Real; }
  void SetReal(const double& V) { Real = V, Log("Real", FloatToStrComma(V)); }
  void GetLo(int& V) const { V = Lo; }
  void SetLo(const int& V) { Lo = V, Log("Lo", std::to_string(V)); }
  void GetHi(int& V) const { V = Hi; }
  void SetHi(const int& V) { Hi = V, Log("Hi", std::to_string(V)); }
  void GetColor(TColor& C) const { C = Color; }
  void SetColor(const TColor& C) { Color = C, Log("Color", ColorToText(C)); }
  void GetFont(TFLFont& F) const { F = Font; }
  void SetFont(const TFLFont& F) {
    Font = F;
    // One string for the whole font, such as "DejaVu Sans/10/$20000000", so an entry that changes
    // one part also proves that it kept the other two.
    Log("Font", F.Name + "/" + std::to_string(F.Size) + "/" + ColorToText(F.Color));
  }
  void GetFile(std::string& S) const { S = File; }
  void SetFile(const std::string& S) { File = S, Log("File", S); }
  void GetMode(int& V) const { V = Mode; }
  void SetMode(const int& V) { Mode = V, Log("Mode", std::to_string(V)); }
  // Derived from Text and without a setter: "hello" gives "Tabelle hello".
  void GetTitle(std::string& S) const { S = "Tabelle " + Text; }
  void GetXs(std::vector<double>& V) const { V = Xs; }
  void GetYs(std::vector<double>& V) const { V = Ys; }
  // Indexed: the curve IndexedPropertyIndex names.
  void GetWidth(double& V) const { V = Widths[IndexedPropertyIndex % 11]; }
  // The modulo keeps the access inside the 11 slots; index 13 would reach slot 2. The log still
  // records the index before the reduction.
  void SetWidth(const double& V) { Widths[IndexedPropertyIndex % 11] = V, Log("Width", FloatToStrComma(V)); }
  void GetSource(std::string& S) const { S = Sources[IndexedPropertyIndex % 11]; }
  void SetSource(const std::string& S) { Sources[IndexedPropertyIndex % 11] = S, Log("Source", S); }
};

// Answers the dialogs from queued answers; an empty queue cancels.
class TFakeDialogs : public TEEDialogProvider {
 public:
  // Answers are used from the front. A value confirms the dialog, nullopt cancels it, and so does
  // an empty queue, so a cancel needs no preparation.
  std::deque<std::optional<TColor>> Colors;
  std::deque<std::optional<TFLFont>> Fonts;
  std::deque<std::optional<QString>> Files;
  // What each dialog was opened with, recorded before the answer is looked up, so cancelled
  // dialogs appear here as well.
  std::vector<TColor> ColorsOffered;
  std::vector<TFLFont> FontsOffered;
  std::vector<TEEFileDialog> FilesOffered;

  // Color is both input and result: it arrives as the dialog's starting colour and is overwritten
  // on a confirmed answer only.
  bool PickColor(QWidget*, TColor& Color) override {
    ColorsOffered.push_back(Color);
    return Answer(Colors, Color);
  }
  bool PickFont(QWidget*, TFLFont& Font, const QFont&) override {
    FontsOffered.push_back(Font);
    return Answer(Fonts, Font);
  }
  bool PickFile(QWidget*, const TEEFileDialog& Dialog, QString& FileName) override {
    FilesOffered.push_back(Dialog);
    return Answer(Files, FileName);
  }

 private:
  // Shared by the three dialogs. False leaves Value untouched, which the caller sees as a cancel.
  template <class Q, class V>
  static bool Answer(Q& Queue, V& Value) {
    if (Queue.empty()) return false;
    // A copy, not a reference, because pop_front destroys the element before it is read.
    auto A = Queue.front();
    Queue.pop_front();
    if (!A) return false;
    Value = *A;
    return true;
  }
};

// The test page: one entry of each kind, a curve sub-listing opened by two
// channel-with-colour entries, a nested sub-listing and a value table.
struct TTestPage {
  // Null until the first Build, which is how Build tells a first run from a rebuild.
  TEEListing* Main = nullptr;
  TEESubListing* Curve = nullptr;
  TEESubListing* Nested = nullptr;
  TEESubListing* Table = nullptr;

  TEEETitelActive* Title = nullptr;
  TEEELinie* Line = nullptr;
  TEEEZeichenfeld* Text = nullptr;
  TEEEZeichenUAuswahl* TextBox = nullptr;
  TEEEEingangUAuswahl* InBox = nullptr;
  TEEEAusgangUAuswahl* OutBox = nullptr;
  TEEEEingang* In = nullptr;
  TEEEEingang* Out = nullptr;
  TEEEIntPaar* Pos = nullptr;
  TEEERealPaar* RPair = nullptr;
  TEEEIntFeld* Count = nullptr;
  TEEERealFeld* Real = nullptr;
  TEEEIntDoppel* Range = nullptr;
  TEEERealDoppel* RRange = nullptr;
  TEEEFarbe* Color = nullptr;
  TEEEFont* Font = nullptr;
  TEEESubTitel* Sub = nullptr;
  TEEEAuswahlFeld* Check = nullptr;
  TEEEBeschreibung* Descr = nullptr;
  TEEEDateiauswahl* SaveFile = nullptr;
  TEEEDateiOeffnen* OpenFile = nullptr;
  TEEEBildDatei* Picture = nullptr;
  TEEEAuswahlbox* Choice = nullptr;
  // These two open the same sub-listing; their AccessorIndex tells the curves apart.
  TEEEEingColSub* Curve4 = nullptr;
  TEEEEingColSub* Curve2 = nullptr;
  TEEESubLister* TableLister = nullptr;
  // In the curve sub-listing.
  TEEEIndexTitel* CurveTitle = nullptr;
  TEEERealFeld* CurveWidth = nullptr;
  TEEEEingang* CurveSource = nullptr;
  TEEESubLister* NestedLister = nullptr;
  TEEETitel* NestedTitle = nullptr;
  TEEEArrayViewer* Values = nullptr;

  // Counts changes of the entries in Main only, since the callbacks are attached before the
  // sub-listings get theirs. Tests reset it after Show.
  int Changes = 0;
  // Counts loads of the Text entry alone, as a sign that the page was loaded.
  int Loads = 0;

  // First run when Main is null, a rebuild in place afterwards.
  void Build() {
    using E = TTestElement;
    const bool First = Main == nullptr;
    // The Add calls below name no listing; they fill the one just created or reopened here, so
    // this has to come first.
    if (First)
      Main = new TEEListing;
    else
      TEEListing::BeginRebuild(Main);
    // The box shows the inverse of the accessor: Disabled false is a checked box.
    Title = TEEETitelActive::Add<E>(Q("Prüfseite", "Test page"), &E::GetDisabled, &E::SetDisabled);
    Line = TEEELinie::Add();
    Text = TEEEZeichenfeld::Add<E>(Q("Name", "Name"), &E::GetText, &E::SetText);
    // Several entries share the Text and Flag accessors, so the log tells which setter ran but not
    // which entry called it.
    TextBox = TEEEZeichenUAuswahl::Add<E>(Q("Einheit", "Unit"), Q("an", "on"), &E::GetText, &E::SetText, &E::GetFlag,
                                          &E::SetFlag);
    InBox = TEEEEingangUAuswahl::Add<E>(&E::GetText, &E::SetText, &E::GetFlag, &E::SetFlag);
    OutBox = TEEEAusgangUAuswahl::Add<E>(&E::GetText, &E::SetText, &E::GetFlag, &E::SetFlag);
    In = TEEEEingang::Add<E>(&E::GetText, &E::SetText);
    Out = TEEEAusgang::Add<E>(&E::GetText, &E::SetText);
    Pos = TEEEIntPaar::Add<E>(Q("Position", "Position"), "X =", "Y =", &E::GetX, &E::SetX, &E::GetY, &E::SetY);
    RPair = TEEERealPaar::Add<E>(Q("Maßstab", "Scale"), "X =", "Y =", &E::GetRX, &E::SetRX, &E::GetRY, &E::SetRY);
    Count = TEEEIntFeld::Add<E>(Q("Anzahl", "Count"), &E::GetCount, &E::SetCount);
    Real = TEEERealFeld::Add<E>(Q("Wert", "Value"), &E::GetReal, &E::SetReal);
    Range = TEEEIntDoppel::Add<E>(Q("Bereich", "Range"), Q("bis", "to"), &E::GetLo, &E::SetLo, &E::GetHi, &E::SetHi);
    // Bound to the same RX and RY as the scale pair above, in the side-by-side kind of entry.
    RRange = TEEERealDoppel::Add<E>(Q("Skala", "Scale"), Q("bis", "to"), &E::GetRX, &E::SetRX, &E::GetRY, &E::SetRY);
    Color = TEEEFarbe::Add<E>(Q("Farbe", "Colour"), &E::GetColor, &E::SetColor);
    Font = TEEEFont::Add<E>(Q("Schrift", "Font"), &E::GetFont, &E::SetFont);
    Sub = TEEESubTitel::Add(Q("Weiteres", "More"));
    Check = TEEEAuswahlFeld::Add<E>(Q("Schalter", "Switch"), Q("ein", "on"), &E::GetFlag, &E::SetFlag);
    // Mixes a lone \r with \r\n, as both have to end up as one line break in the memo.
    Descr = TEEEBeschreibung::Add(60, Q("Zeile eins\rZeile zwei\r\nZeile drei", "Line one\rLine two\r\nLine three"));
    SaveFile = TEEEDateiauswahl::Add<E>(Q("Aufzeichnung", "Record"), &E::GetFile, &E::SetFile);
    OpenFile = TEEEDateiOeffnen::Add<E>(Q("Tabelle", "Table"), &E::GetFile, &E::SetFile);
    Picture = TEEEBildDatei::Add<E>(Q("Bild", "Picture"), &E::GetFile, &E::SetFile);
    // Mode holds the position in this list, 0 to 2.
    Choice = TEEEAuswahlbox::Add<E>(Q("Modus", "Mode"), {Q("eins", "one"), Q("zwei", "two"), Q("drei", "three")},
                                    &E::GetMode, &E::SetMode);
    Curve4 = TEEEEingColSub::Add<E>(Q("Kurve 4", "Curve 4"), &E::GetSource, &E::SetSource, &E::GetColor, &E::SetColor);
    Curve2 = TEEEEingColSub::Add<E>(Q("Kurve 2", "Curve 2"), &E::GetSource, &E::SetSource, &E::GetColor, &E::SetColor);
    TableLister = TEEESubLister::Add(Q("Werte", "Values"));
    // A rebuild assigns neither the indexes nor the callbacks again.
    if (First) {
      Curve4->UsesIndex = Curve2->UsesIndex = true;
      // 4 and 2 differ from the order of the entries on the page, so an index counted from
      // positions would be noticed.
      Curve4->AccessorIndex = 4;
      Curve2->AccessorIndex = 2;
      // Has to follow the Add calls, as it reaches only entries already in Main. The lambdas
      // capture this, so the page must stay at its address while the entries can fire.
      for (TEEEintrag* Entry : Main->Entries) Entry->OnChanged = [this](TFLObject*) { ++Changes; };
      Text->OnLoaded = [this](TFLObject*) { ++Loads; };
    }

    // The curve page, and a page nested in it.
    if (First)
      Curve = new TEESubListing(Main, Main);
    else
      TEEListing::BeginRebuild(Curve);
    // Entries added between BeginEntries and EndEntries go into this sub-listing. The pairs are
    // closed one after the other and do not overlap, even for the nested page.
    Curve->BeginEntries();
    CurveTitle = TEEEIndexTitel::Add(Q("Einstellungen Kurve ", "Settings of curve "));
    CurveWidth = TEEERealFeld::Add<E>(Q("Linienbreite", "Line width"), &E::GetWidth, &E::SetWidth);
    CurveSource = TEEEEingang::Add<E>(&E::GetSource, &E::SetSource);
    NestedLister = TEEESubLister::Add(Q("Mehr", "More"));
    Curve->EndEntries();
    if (First)
      Nested = new TEESubListing(Main, Curve);
    else
      TEEListing::BeginRebuild(Nested);
    Nested->BeginEntries();
    NestedTitle = TEEETitel::Add(Q("Innen", "Inside"));
    Nested->EndEntries();
    if (First)
      Table = new TEESubListing(Main, Main);
    else
      TEEListing::BeginRebuild(Table);
    Table->BeginEntries();
    Values = TEEEArrayViewer::Add<E>(&E::GetTitle, &E::GetXs, &E::GetYs);
    Table->EndEntries();
    // Linked once all three sub-listings exist, and again on each rebuild because the entry
    // pointers were assigned anew.
    Curve4->SubListing = Curve2->SubListing = Curve;
    NestedLister->SubListing = Nested;
    TableLister->SubListing = Table;
    Main->ScrollBox->hide();
    Main->ArrangeEntries();
  }

  // A caption in the language chosen last.
  static QString Q(const char* German, const char* English) { return QString::fromUtf8(English_ ? English : German); }
  // Shared by all pages and alive beyond a single test, so the fixture resets it before and after
  // each one.
  static inline bool English_ = false;
};

// GoogleTest makes a new fixture object for each test, so the queues, the counters and the page
// start fresh.
class EditorEnv : public mainwintest::MainWinEnv {
 protected:
  void SetUp() override {
    MainWinEnv::SetUp();
    // Focus and key handling depend on an active window; a failure here ends SetUp and skips the
    // test body.
    ASSERT_TRUE(shelltest::ShowActive(*MainForm));
    // Hands out the address of a member, so TearDown has to take it back before the fixture is
    // destroyed.
    SetEEDialogs(&Dialogs);
    // Set before Build, which reads it for each caption.
    TTestPage::English_ = false;
    Page.Build();
  }
  void TearDown() override {
    SetEEDialogs(nullptr);
    TTestPage::English_ = false;
    MainWinEnv::TearDown();
  }

  // Shows the test page for Object through the shell's hook.
  void Show(TFLObject* Object) { TPropertyEditor::ShowListing(Page.Main, Object); }

  // Types Text into Field as a user does (focus, select all, keys) without Enter.
  static void Type(QLineEdit* Field, const QString& Text) {
    Field->setFocus(Qt::MouseFocusReason);
    // The keys replace the selection; without it the new text would be mixed into the loaded one.
    Field->selectAll();
    QTest::keyClicks(Field, Text);
  }
  static void Enter(QLineEdit* Field) { QTest::keyClick(Field, Qt::Key_Return); }
  // A click as the user makes it, on a control scrolled into view first.
  static void ClickOn(QWidget* W, QPoint Pos = {10, 10}) {
    // Walks up to the nearest scroll area and stops there. Without one the control is clicked
    // where it is. Small controls such as colour swatches need a Pos closer to the corner than the
    // default.
    for (QWidget* P = W->parentWidget(); P; P = P->parentWidget())
      if (auto* Box = qobject_cast<QScrollArea*>(P)) {
        Box->ensureWidgetVisible(W);
        break;
      }
    shelltest::Click(W, Pos);
  }

  static QWidget* Panel() { return MainForm->PanelProperties; }

  TFakeDialogs Dialogs;
  TTestPage Page;
};

}  // namespace edtest
