#pragma once
// Time charts on a real sheet, compiled against the real channel store, with
// the GUI dispatcher running and the chart's section registered.
#include <QTest>
#include <cmath>
#include <string>
#include <vector>

#include "core/uDynaFunctions.h"
#include "core/uMemFunction.h"
#include "instruments/base/uCompileAndInit.h"
#include "instruments/chart_kind_fixture.h"
#include "instruments/element_fixture.h"
#include "instruments/kinds/timechart/uLXTimeChart.h"
#include "widgets/uGuiDispatcher.h"

class TimeChartEnv : public ElementEnv {
 protected:
  void SetUp() override {
    ElementEnv::SetUp();
    InitFormulaBindings();
    InstallGuiDispatcher();
    TFileLoad::Init();
    TLXTimeChart::BuildSchema();
  }

  void TearDown() override {
    ElementEnv::TearDown();
    TMemFunction::FreeAll();
    ClearDynaFunctions();
  }

 public:
  static TLXTimeChart* NewChart() { return static_cast<TLXTimeChart*>(TLXTimeChart::ElemCreate()); }

  static void SetCurve(TLXTimeChart* C, int N, const std::string& Definition) {
    IndexedPropertyIndex = uint32_t(N);
    C->SetCurveSource(Definition);
  }

  static bool Receive(const std::string& Command) { return chartenv::Receive(Command); }

  // Ticks as the sampling timer would (Dutycycle apart) until Seconds of
  // sampling have passed, with a display pass every PassEvery ticks and one
  // at the end.
  static void Sample(TLXTimeChart* C, double Seconds, int PassEvery = 10) {
    const int Ticks = int(std::lround(Seconds / C->Dutycycle.load()));
    for (int I = 1; I <= Ticks; ++I) {
      C->TimerTick(int64_t(std::llround(C->CurrentSampleTime() * 1000 + C->Dutycycle.load() * 1000)));
      if (I % PassEvery == 0 || I == Ticks) C->UpdateDisplay();
    }
  }

  // A place on the time axis in plot units as seconds, and back.
  static double Seconds(const TLXTimeChart* C, double Plot) { return C->XAxis->Data.FromAxis(Plot); }
  static double PlotAt(const TLXTimeChart* C, double Seconds) { return C->XAxis->Data.ToAxis(Seconds); }

  // The time charts of the active sheet, in element-list order.
  static std::vector<TLXTimeChart*> Charts() { return chartenv::ChartsOf<TLXTimeChart>(); }
};
