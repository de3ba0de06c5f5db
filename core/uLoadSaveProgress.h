#pragma once
#include <string>
#include <string_view>

// The progress of a project load or save. The dialog that shows it is a
// view attached by the shell; without one the progress is only counted.
class TLoadSaveView {
 public:
  virtual ~TLoadSaveView() = default;
  // Shown without waiting.
  virtual void ShowProgress(std::string_view Caption) = 0;
  virtual void ShowPosition(int Percent) = 0;
  virtual void CloseProgress() = 0;
};

class TLoadSaveProgress {
 public:
  int StepMax = 1;    // steps of the running operation, at least 1
  int StepCount = 1;  // number of the next step
  int Position = 0;   // the current percentage, 0 to 100
  bool Shown = false;
  std::string Caption = "Datei...";
  TLoadSaveView* View = nullptr;

  // Creates LoadSaveProgress (again), without view.
  static void Init();
  void Show(std::string_view NewCaption);
  void Close();
  // Cuts the percentage to 0..100, shows it and lets pending events run
  // once, so the window stays painted during a long load or save.
  void SetPosition(int Percent);
  void SetSteps(int N);
  void Step();
  // Width of the filled bar inside a panel of PanelWidth pixels.
  static int BarWidth(int PanelWidth, int Percent);
};

extern TLoadSaveProgress* LoadSaveProgress;
