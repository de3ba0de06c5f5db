#pragma once
// The real run sheet with real sheets, a channel store and the sheet tab
// bar.
#include <string>
#include <vector>

#include "core/uFunctions.h"
#include "instruments/test_elements.h"
#include "shell/uRunSheet.h"
#include "shell/uSheet.h"
#include "shell/uSheetTabs.h"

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

class SheetEnv : public ElementEnvBase {
 protected:
  void MakeSheets() override {
    new TRunSheet();
    RunSheet->resize(640, 480);
    RunSheet->show();
    TSheet::CreateFirstSheet();
    Tabs.Bind();
  }
  void FreeSheets() override {
    while (!SheetList.empty()) delete SheetList.back();
    delete RunSheet;
    TFunctionBase::SheetSelectHook = nullptr;
  }

  TTabModel Tabs;
};
