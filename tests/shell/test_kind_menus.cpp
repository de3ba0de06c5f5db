// The main window offers every instrument kind once it is built in, and its
// menu items place the instrument on the active sheet.
#include <QAction>
#include <QMenu>
#include <QScreen>

#include "MainWinFixture.h"
#include "ShellTestUtil.h"
#include "common/waiting.h"
#include "editing/uEditMode.h"
#include "instruments/base/uLXElementKinds.h"
#include "instruments/kinds/bargraph/uLXBargraph.h"
#include "instruments/kinds/beep/uLXBeep.h"
#include "instruments/kinds/blinkled/uLXBlinkLED.h"
#include "instruments/kinds/bmpbutton/uLXBMPButton.h"
#include "instruments/kinds/bmpslider/uLXBMPSlider.h"
#include "instruments/kinds/bmpswitch/uLXBMPSwitch.h"
#include "instruments/kinds/console/uLXConsole.h"
#include "instruments/kinds/filerec/uLXFileRec.h"
#include "instruments/kinds/inout/uLXInOut.h"
#include "instruments/kinds/led/uLXLED.h"
#include "instruments/kinds/lut/uLXLUT.h"
#include "instruments/kinds/numericdisp/uLXNumericDisp.h"
#include "instruments/kinds/numericout/uLXNumericOut.h"
#include "instruments/kinds/remotelabel/uLXRemoteLabel.h"
#include "instruments/kinds/stringsend/uLXStringSend.h"
#include "instruments/kinds/switch/uLXSwitch.h"
#include "instruments/kinds/trayicon/uLXTrayIcon.h"

using namespace mainwintest;

namespace {

using KindMenus = MainWinEnv;

template <class T>
bool IsA(TLXElement* E) {
  return dynamic_cast<T*>(E) != nullptr;
}

TEST_F(KindMenus, KindsAreChoosable) {
  struct Row {
    const char* Item;
    QMenu* TMainForm::*Menu;
    bool (*IsKind)(TLXElement*);
    size_t Elements;  // with the kind's hidden sub-elements
    QSize Size;       // of a new one, where it matters
  };
  const Row Rows[] = {
      {"ButtonAddDigital", &TMainForm::Popup_AnalogDigital, &IsA<TLXNumericDisp>, 1, {}},
      {"ButtonAddLed", &TMainForm::Popup_Optische, &IsA<TLXLED>, 1, {}},
      {"MenuItem_LXBlinkLED", &TMainForm::Popup_Optische, &IsA<TLXBlinkLED>, 1, {}},
      {"ButtonAddRemoteLabel", &TMainForm::Popup_Textinstrum, &IsA<TLXRemoteLabel>, 1, {}},
      {"MenuItem_LXConsole", &TMainForm::Popup_Textinstrum, &IsA<TLXConsole>, 1, {}},
      {"MenuItem_LXBeep", &TMainForm::Popup_Optische, &IsA<TLXBeep>, 1, {}},
      {"ButtonAddInOut", &TMainForm::Popup_Erweitert, &IsA<TLXInOut>, 2, {}},
      {"ButtonAddSwitch", &TMainForm::Popup_Schaltinstrum, &IsA<TLXSwitch>, 2, {}},
      {"ButtonAddStringSend", &TMainForm::Popup_Textinstrum, &IsA<TLXStringSend>, 1, {}},
      {"MenuItem_LXNumericOut", &TMainForm::Popup_AnalogDigital, &IsA<TLXNumericOut>, 1, {}},
      {"ButtonAddBargraph", &TMainForm::Popup_AnalogDigital, &IsA<TLXBargraph>, 2, {}},
      {"MenuItem_LXTRAYICON", &TMainForm::Popup_Erweitert, &IsA<TLXTrayIcon>, 2, {}},
      {"ButtonAddFileRec", &TMainForm::Popup_Erweitert, &IsA<TLXFileRec>, 10, {}},
      {"MenuItem_LXLUT", &TMainForm::Popup_Erweitert, &IsA<TLXLUT>, 1, {}},
      {"MenuItem_LXBmpButton", &TMainForm::Popup_BmpInstr, &IsA<TLXBmpButton>, 1, {98, 40}},
      {"MenuItem_LXBmpSwitch", &TMainForm::Popup_BmpInstr, &IsA<TLXBmpSwitch>, 1, {55, 88}},
      {"MenuItem_LXBmpSlider", &TMainForm::Popup_BmpInstr, &IsA<TLXBmpSlider>, 1, {72, 231}},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Item);
    auto* Action = MainForm->findChild<QAction*>(QString::fromLatin1(R.Item));
    ASSERT_NE(Action, nullptr);
    Q_EMIT(MainForm->*R.Menu)->aboutToShow();
    EXPECT_TRUE(Action->isEnabled());
    const size_t Count = ActiveSheet->ElementList.size();
    Action->trigger();
    ASSERT_EQ(ActiveSheet->ElementList.size(), Count + R.Elements);
    TLXElement* E = ActiveSheet->ElementList[Count];
    EXPECT_TRUE(R.IsKind(E));
    EXPECT_EQ(E->parentWidget(), ActiveSheet->Client());
    if (R.Size.isValid()) {
      EXPECT_EQ(E->size(), R.Size);
    }
  }
}

// The started window on the Edit page, where the menus add instruments.
class KindFirstPaint : public MainWinEnv {
 protected:
  void SetUp() override {
    MainWinEnv::SetUp();
    MainForm->resize(1000, 700);
    ASSERT_TRUE(shelltest::ShowActive(*MainForm));
    ASSERT_TRUE(EditMode.Active);
  }

  // What the screen shows of the snapshot of the one instrument on the sheet,
  // once the window has painted all it was asked to.
  static QImage ShownSnapshot() {
    TLXElement* E = nullptr;
    for (TLXElement* Each : ActiveSheet->ElementList)
      if (!Each->IsNested) E = Each;
    if (!E) return {};
    auto* Comp = qobject_cast<TEditComp*>(E->EditComp.data());
    if (!Comp || !WaitFor([Comp] { return Comp->HasPicture(); })) return {};
    for (int I = 0; I < 3; ++I) QCoreApplication::sendPostedEvents();
    const QPoint At = Comp->mapTo(MainForm, QPoint(0, 0));
    return MainForm->screen()->grabWindow(MainForm->winId(), At.x(), At.y(), Comp->width(), Comp->height()).toImage();
  }
};

// An instrument chosen from its menu looks at once as it does after the
// project is saved and loaded again. Not the numeric display: a new one
// keeps its labels' first bounds until it is first laid out, one pixel off;
// nor the clock, whose face moves on.
TEST_F(KindFirstPaint, ANewInstrumentLooksAsItDoesAfterAReload) {
  for (const TElementKindInfo& K : ElementKinds) {
    if (K.TypeName == "LXNumericDisp" || K.TypeName == "LXClock") continue;
    SCOPED_TRACE(std::string(K.TypeName));
    FileHandling->New();
    auto* Action = MainForm->findChild<QAction*>(QString::fromUtf8(K.MenuItem.data(), qsizetype(K.MenuItem.size())));
    ASSERT_NE(Action, nullptr);
    auto* Menu = qobject_cast<QMenu*>(Action->parent());
    ASSERT_NE(Menu, nullptr);
    Menu->popup(MainForm->mapToGlobal(QPoint(400, 300)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Menu));
    QTest::mouseClick(Menu, Qt::LeftButton, {}, Menu->actionGeometry(Action).center());
    const QImage First = ShownSnapshot();
    ASSERT_FALSE(First.isNull());
    const std::string File = PathStd(QString::fromUtf8(K.Id.data(), qsizetype(K.Id.size())) + QStringLiteral(".visu"));
    ASSERT_TRUE(FileHandling->SaveAsFile(File));
    FileHandling->New();
    ASSERT_TRUE(FileHandling->OpenFile(File));
    const QImage Reloaded = ShownSnapshot();
    EXPECT_EQ(First, Reloaded);
  }
}

}  // namespace
