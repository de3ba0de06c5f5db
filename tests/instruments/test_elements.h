#pragma once
// Small element classes derived from the real element base, and a channel
// store around whichever host holds the elements: the test host here, the
// real sheets in the shell's tests. The elements land on its active sheet.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/uFileLoader.h"
#include "core/uTerminal.h"
#include "instruments/base/uAnim.h"
#include "instruments/base/uElementHost.h"
#include "instruments/base/uLXElementBasis.h"

// Records what the base calls through the virtual slots.
class TTestElement : public TLXElement {
 public:
  explicit TTestElement(QWidget* Owner = ActiveSheetOwner()) : TLXElement(Owner) {}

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
  explicit TTestAnimElement(QWidget* Owner = ActiveSheetOwner()) : TLXAnimElement(Owner) {}
};

// A channel store and the sheets MakeSheets makes; FreeSheets frees them
// and their elements before the store goes.
class ElementEnvBase : public ::testing::Test {
 protected:
  virtual void MakeSheets() = 0;
  virtual void FreeSheets() = 0;

  void SetUp() override {
    // QTest remembers the buttons it pressed for the whole process: each
    // test starts with none held, whatever the one before it did.
    QTestPrivate::qtestMouseButtons = Qt::NoButton;
    Terminal = new TTerminal();
    MakeSheets();
    TLXElement::ClassInit();
  }

  void TearDown() override {
    EXPECT_EQ(QTestPrivate::qtestMouseButtons, Qt::NoButton) << "a mouse button pressed in the test is still held";
    FreeSheets();
    // Whatever the event target still held for the dead sheets goes now.
    QCoreApplication::sendPostedEvents();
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
};
