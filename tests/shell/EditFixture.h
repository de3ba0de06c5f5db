#pragma once
// The Edit page of the started main window with a small instrument kind of
// the tests' own: a coloured panel with one hidden sub-element, its own
// project-file section and Clone, and a page of one entry that counts how
// often the real property editor loads it.
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QTest>

#include "MainWinFixture.h"
#include "ShellTestUtil.h"
#include "editing/uCopyPaste.h"
#include "core/uHook.h"
#include "editing/uChannelTable.h"
#include "editing/uEditMode.h"
#include "editing/uPropertyEditor.h"
#include "instruments/base/uElementHost.h"
#include "instruments/base/uLXElementKinds.h"

namespace edittest {

inline constexpr std::string_view ProbeSection = "LXEDITPROBE";

// An entry that counts its loads: each showing and each reload of its page.
class TLoadCounter : public TEEEintrag {
 public:
  int Loads = 0;
  void LoadFromElement(TFLObject*) override { ++Loads; }
};

class TProbeElement : public TLXElement {
 public:
  explicit TProbeElement(QWidget* AOwner) : TLXElement(AOwner) {
    TypeName = "LXEditProbe";
    LXFileLoadSet = Schema;
    resize(60, 40);
    InstallPanelResize();
    AcquireEditComp();
    Sub = CreateNested<TLXElement>(cmNumericIn, "LXEditProbeCH");
  }

  TLXElement* Sub = nullptr;

  TLXElement* Clone() override { return CloneInto(ElemCreate()); }
  static TLXElement* ElemCreate() { return new TProbeElement(ActiveSheetOwner()); }
  TEEListing* GetEditListing() override { return Listing; }

  // The probe's page; made with each main window, gone with it.
  static inline QPointer<TEEListing> Listing;
  static inline QPointer<TLoadCounter> Counter;
  static void BuildListing() {
    TEEListing* Shown = CurrentListing;
    Listing = new TEEListing();
    Counter = new TLoadCounter();
    CurrentListing = Shown;
  }

  void GetSubSource(std::string& S) const { S = Sub->Source; }
  void SetSubSource(const std::string& S) { Sub->SetSource(S); }

  static inline TFLSet* Schema = nullptr;
  static void BuildSchema() {
    Schema = TFLSet::Create(ProbeSection, [] { return static_cast<TFLObject*>(ElemCreate()); });
    AddDisabledEntry();
    AddDenomEntry();
    AddSourceEntry();
    AddPositionEntry();
    AddSizeEntry();
    AddBckGndColorEntry();
    TFLEString::Create("controlSource")
        ->Bind<TProbeElement>(&TProbeElement::GetSubSource, &TProbeElement::SetSubSource);
  }
};

class EditEnv : public mainwintest::MainWinEnv {
 protected:
  void SetUp() override {
    MainWinEnv::SetUp();
    TProbeElement::BuildSchema();
    TProbeElement::BuildListing();
    // Room for the instruments the tests place.
    MainForm->resize(1400, 900);
    MainForm->show();
    ASSERT_TRUE(shelltest::ShowActive(*MainForm));
    QCoreApplication::processEvents();
    ASSERT_GE(ActiveSheet->viewport()->width(), 800);
    ASSERT_GE(ActiveSheet->viewport()->height(), 560);
    ASSERT_TRUE(EditMode.Active);
    QGuiApplication::clipboard()->clear();
  }

  void TearDown() override {
    for (QWidget* W : QApplication::topLevelWidgets())
      if (auto* M = qobject_cast<QMenu*>(W)) M->close();
    MainWinEnv::TearDown();
  }

  // A probe instrument on the active sheet with a fresh snapshot.
  static TProbeElement* Add(int X, int Y, TColor Color = 0x3080F0, const std::string& Name = "probe") {
    auto* E = static_cast<TProbeElement*>(TProbeElement::ElemCreate());
    E->move(X, Y);
    E->SetDenom(Name);
    E->SetBckGndColor(Color);
    return E;
  }

  static TEditComp* Comp(TLXElement* E) { return qobject_cast<TEditComp*>(E->EditComp.data()); }
  static TEditPanel* Panel() { return ActiveSheet->EditPanel; }
  // The middle of an instrument's snapshot in the overlay's coordinates.
  static QPoint Mid(TLXElement* E) { return Comp(E)->geometry().center(); }

  static std::vector<TLXElement*> Selected() {
    std::vector<TLXElement*> S;
    for (int I = 0; I < SelectionCount; ++I) S.push_back(SelectedComps[size_t(I)]->Element);
    return S;
  }

  static QWindow* Win() { return MainForm->windowHandle(); }
  static QPoint At(QPoint InPanel) { return Panel()->mapTo(MainForm, InPanel); }
  static void Press(QPoint P, Qt::MouseButton B = Qt::LeftButton, Qt::KeyboardModifiers M = {}) {
    QTest::mousePress(Win(), B, M, At(P));
  }
  static void MoveTo(QPoint P, Qt::KeyboardModifiers M = {}) {
    QTest::mouseEvent(QTest::MouseMove, Win(), Qt::NoButton, M, At(P));
  }
  static void Release(QPoint P, Qt::MouseButton B = Qt::LeftButton, Qt::KeyboardModifiers M = {}) {
    QTest::mouseRelease(Win(), B, M, At(P));
  }
  static void Click(QPoint P, Qt::MouseButton B = Qt::LeftButton, Qt::KeyboardModifiers M = {}) {
    Press(P, B, M);
    Release(P, B, M);
  }
  // A drag from From by Delta, in steps as a hand moves.
  static void Drag(QPoint From, QPoint Delta, Qt::KeyboardModifiers M = {}) {
    Press(From, Qt::LeftButton, M);
    MoveTo(From + Delta / 2, M);
    MoveTo(From + Delta, M);
    Release(From + Delta, Qt::LeftButton, M);
  }
  // A key as the user presses it on the focused sheet.
  static void Key(Qt::Key K, Qt::KeyboardModifiers M = {}) {
    QWidget* Focus = QApplication::focusWidget();
    QTest::keyClick(Focus ? Focus : static_cast<QWidget*>(ActiveSheet), K, M);
  }

  // A place on the overlay where the tests put no instrument.
  static QPoint EmptySpot() { return QPoint(780, 540); }

  static QMenu* ShownMenu() {
    for (QWidget* W : QApplication::topLevelWidgets())
      if (auto* M = qobject_cast<QMenu*>(W); M && M->isVisible()) return M;
    return nullptr;
  }

  static int TopLevelCount() {
    int N = 0;
    for (TLXElement* E : ActiveSheet->ElementList) N += E->IsNested ? 0 : 1;
    return N;
  }

  // The object whose page the property editor shows; null while it is closed.
  static TFLObject* Shown() { return EditorPanel && !EditorPanel->isHidden() ? CurrentElement.Get() : nullptr; }
  // How often the probe's page was loaded (shown or reloaded).
  static int Loads() { return TProbeElement::Counter ? TProbeElement::Counter->Loads : -1; }
  static bool TableShown() { return ChannelTable && ChannelTable->Area && !ChannelTable->Area->isHidden(); }
};

}  // namespace edittest
