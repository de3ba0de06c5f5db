#pragma once
// The real run sheet with real sheets, a channel store and a stand-in for
// the sheet tab bar.
#include <string>
#include <vector>

#include "instruments/test_elements.h"
#include "shell/uRunSheet.h"
#include "shell/uSheet.h"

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

class SheetEnv : public ElementEnvBase {
 protected:
  void MakeSheets() override {
    new TRunSheet();
    RunSheet->resize(640, 480);
    RunSheet->show();
    Tabs.Bind();
    TSheet::CreateFirstSheet();
  }
  void FreeSheets() override {
    while (!SheetList.empty()) delete SheetList.back();
    delete RunSheet;
    SheetHooks = TSheetHooks();
  }

  TTabModel Tabs;
};
