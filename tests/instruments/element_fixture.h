#pragma once
// A run sheet with sheets, a channel store, a stand-in for the sheet tab bar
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
#include "core/uTerminal.h"
#include "instruments/base/uAnim.h"
#include "instruments/base/uLXElementBasis.h"
#include "shell/uRunSheet.h"
#include "shell/uSheet.h"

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

// Stands in for the sheet tab bar: keeps captions and the selection and
// fires the sheet events the way the bar does.
struct TTabModel {
  std::vector<std::string> Captions{"Blatt 1"};
  int Index = 0;
  std::vector<TColor> ActiveColors;

  void Bind() {
    SheetHooks.GetTabCaption = [this](int I) {
      return I >= 0 && I < int(Captions.size()) ? Captions[size_t(I)] : std::string("-");
    };
    SheetHooks.SetTabCaption = [this](int I, const std::string& C) {
      if (I >= 0 && I < int(Captions.size())) Captions[size_t(I)] = C;
    };
    SheetHooks.AddTab = [this] { AddTab(); };
    SheetHooks.SelectTab = [this](int I) { SelectTab(I); };
    SheetHooks.TabIndex = [this] { return Index; };
    SheetHooks.SetActiveColor = [this](TColor C) { ActiveColors.push_back(C); };
  }
  void AddTab() {
    Captions.push_back("Blatt " + std::to_string(Captions.size() + 1));
    TSheet::SheetNew(nullptr);
  }
  void SelectTab(int I) {
    if (I == Index || I < 0 || I >= int(Captions.size())) return;
    Index = I;
    TSheet::SheetChange(nullptr);
  }
  void DeleteTab(int I) {
    if (Captions.size() < 2) return;
    if (I == Index) {
      if (I == 0) {
        SelectTab(1);
        Index = 0;
      } else {
        SelectTab(I - 1);
      }
    } else if (I < Index) {
      --Index;
    }
    Captions.erase(Captions.begin() + I);
    TSheet::SheetDelete(nullptr, I);
  }
  void MoveRight(int I) {
    if (I + 1 >= int(Captions.size())) return;
    if (Index == I)
      ++Index;
    else if (Index == I + 1)
      --Index;
    std::swap(Captions[size_t(I)], Captions[size_t(I) + 1]);
    TSheet::SheetMove(nullptr, I, I + 1);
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
    Tabs.Bind();
    TSheet::CreateFirstSheet();
    TLXElement::ClassInit();
  }

  void TearDown() override {
    EXPECT_EQ(QTestPrivate::qtestMouseButtons, Qt::NoButton) << "a mouse button pressed in the test is still held";
    while (!SheetList.empty()) delete SheetList.back();
    delete RunSheet;
    // Whatever the run sheet still held for the dead sheets goes now.
    QCoreApplication::sendPostedEvents();
    SheetHooks = TSheetHooks();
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
