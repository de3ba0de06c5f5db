/*
 * Counts the steps of a load or save and passes caption, percentage and closing on to the attached
 * view, if there is one.
 */
#include "core/uLoadSaveProgress.h"

#include <QCoreApplication>
#include <algorithm>
#include <memory>

TLoadSaveProgress* LoadSaveProgress = nullptr;

namespace {
std::unique_ptr<TLoadSaveProgress>& ProgressInstance() {
  static std::unique_ptr<TLoadSaveProgress> Owned;
  return Owned;
}
}  // namespace

void TLoadSaveProgress::Init() {
  // Destroys the previous object, so pointers to it must not be kept across Init.
  ProgressInstance() = std::make_unique<TLoadSaveProgress>();
  LoadSaveProgress = ProgressInstance().get();
}

void TLoadSaveProgress::Show(std::string_view NewCaption) {
  Caption = std::string(NewCaption);
  Shown = true;
  if (View) View->ShowProgress(NewCaption);
}

void TLoadSaveProgress::Close() {
  if (!Shown) return;
  Shown = false;
  if (View) View->CloseProgress();
}

void TLoadSaveProgress::SetPosition(int Percent) {
  Position = std::clamp(Percent, 0, 100);
  if (View) View->ShowPosition(Position);
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

void TLoadSaveProgress::SetSteps(int N) {
  StepMax = std::max(N, 1);
  StepCount = 1;
  // Already shows the first step: with N = 4 the bar starts at 1 * 100 / 4 + 1 = 26, and step 4
  // gives 101, cut to 100.
  Step();
}

void TLoadSaveProgress::Step() {
  SetPosition(int(int64_t(StepCount) * 100 / StepMax + 1));
  ++StepCount;
}

int TLoadSaveProgress::BarWidth(int PanelWidth, int Percent) {
  return std::max(0, PanelWidth * std::clamp(Percent, 0, 100) / 100 - 4);
}
