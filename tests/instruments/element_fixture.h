#pragma once
// A run sheet with sheets, a channel store, the sheet tab bar
// and small element classes derived from the real element base.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/uFileLoader.h"
#include "core/uFunctions.h"
#include "core/uTerminal.h"
#include "instruments/base/uAnim.h"
#include "instruments/base/uLXElementBasis.h"
#include "shell/uRunSheet.h"
#include "shell/uSheet.h"
#include "shell/uSheetTabs.h"

// Records what the base calls through the virtual slots.
class TTestElement : public TLXElement {
 public:
  explicit TTestElement(QWidget* Owner = ActiveSheet) : TLXElement(Owner) {}

  void UpdateDisplay() override {
    TLXElement::UpdateDisplay();
    ++Draws;
    LastDrawn = Value.load();
    LastText = GetText();
  }
  void AsyncTrigger(int32_t Param) override {
    Triggers.push_back(Param);
    if (std::this_thread::get_id() != GuiThread) ++TriggersOffGui;
  }
  void StreamStart() override { Log.push_back("start"); }
  void StreamStop() override { Log.push_back("stop"); }
  void UpdateCaption() override { Log.push_back("caption"); }
  void DefinitionChanged() override { Log.push_back("definition"); }
  void PanelResize(QObject*) override { Log.push_back("resize"); }
  void LanguageChanged() override { Log.push_back("language"); }

  // GUI thread only.
  int Draws = 0;
  double LastDrawn = 0.0;
  std::string LastText;
  std::vector<int32_t> Triggers;
  int TriggersOffGui = 0;
  std::vector<std::string> Log;
  std::thread::id GuiThread = std::this_thread::get_id();
};

class TTestAnimElement : public TLXAnimElement {
 public:
  explicit TTestAnimElement(QWidget* Owner = ActiveSheet) : TLXAnimElement(Owner) {}
};

// The real sheet tab bar on the run sheet, and the steps a user takes on it.
struct TTabModel {
  TSheetTabs* Bar = nullptr;

  void Bind() {
    Bar = new TSheetTabs(RunSheet);
    Bar->BindSheets();
  }
  std::vector<std::string> Captions() const {
    std::vector<std::string> C;
    for (int I = 0; I < Bar->TabCount(); ++I) C.push_back(Bar->GetTabCaption(I).toStdString());
    return C;
  }
  void SetCaption(int I, const std::string& C) { Bar->SetTabCaption(I, QString::fromStdString(C)); }
  int Index() const { return Bar->TabIndex; }
  TColor ActiveColor() const { return Bar->ActiveColor; }
  void AddTab() { Bar->AddTab(); }
  void SelectTab(int I) { Bar->SelectTab(I); }
  // What the tab's popup menu does.
  void DeleteTab(int I) {
    Bar->PopupTab = Bar->Tabs[size_t(I)];
    Bar->TabDelete();
  }
  void MoveRight(int I) {
    Bar->PopupTab = Bar->Tabs[size_t(I)];
    Bar->MoveRight();
  }
};

class ElementEnv : public ::testing::Test {
 protected:
  void SetUp() override {
    // QTest remembers the buttons it pressed for the whole process: each
    // test starts with none held, whatever the one before it did.
    QTestPrivate::qtestMouseButtons = Qt::NoButton;
    Terminal = new TTerminal();
    new TRunSheet();
    RunSheet->resize(640, 480);
    RunSheet->show();
    TSheet::CreateFirstSheet();
    Tabs.Bind();
    TLXElement::ClassInit();
  }

  void TearDown() override {
    EXPECT_EQ(QTestPrivate::qtestMouseButtons, Qt::NoButton) << "a mouse button pressed in the test is still held";
    while (!SheetList.empty()) delete SheetList.back();
    delete RunSheet;
    // Whatever the run sheet still held for the dead sheets goes now.
    QCoreApplication::sendPostedEvents();
    TFunctionBase::SheetSelectHook = nullptr;
    ElementCreatedHook = nullptr;
    ElementChangedHook = nullptr;
    ElementUpdateHook = nullptr;
    CompileStatesShown = false;
    delete Terminal;
    Terminal = nullptr;
    TFileLoad::Init();
  }

  static void ProcessPosted() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }

  // Whether any channel's receiver or sender list holds the element.
  static bool InChannelLists(const TLXElement* E) {
    std::lock_guard<std::recursive_mutex> Guard(Terminal->ValueLock);
    for (const TKanal& K : Terminal->Kanal) {
      for (void* P : K.Receivers.Items)
        if (P == E) return true;
      for (void* P : K.Senders.Items)
        if (P == E) return true;
    }
    return false;
  }

  TTabModel Tabs;
};
