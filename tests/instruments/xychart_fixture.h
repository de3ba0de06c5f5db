#pragma once
// XY charts on a real sheet among the registered kinds, compiled against the
// real channel store, with the GUI dispatcher running and TCP ports at hand.
#include <string>
#include <utility>
#include <vector>

#include "instruments/chart_kind_fixture.h"
#include "instruments/kind_net_fixture.h"
#include "instruments/kinds/xychart/uLXXYChart.h"
#include "widgets/uGuiDispatcher.h"

class XYChartEnv : public KindNetEnv {
 protected:
  void SetUp() override {
    KindNetEnv::SetUp();
    InstallGuiDispatcher();
  }

 public:
  static TLXXYChart* NewChart() { return static_cast<TLXXYChart*>(TLXXYChart::ElemCreate()); }

  static void SetY(TLXXYChart* C, int Curve, const std::string& Definition) {
    IndexedPropertyIndex = uint32_t(Curve);
    C->SetSourceY(Definition);
  }

  static bool Receive(const std::string& Command) { return chartenv::Receive(Command); }

  using TPoints = std::vector<std::pair<double, double>>;
  static TPoints Points(const TLXXYChart* C, int Curve) {
    TPoints Out;
    const TChartSeries* S = C->Series[size_t(Curve - 1)];
    for (size_t I = 0; I < S->Count(); ++I) Out.emplace_back(S->X(I), S->Y(I));
    return Out;
  }

  // An indexed getter read, an indexed setter called with the item number N.
  template <class K, class V>
  static V Indexed(const TLXXYChart* C, void (K::*Get)(V&) const, int N) {
    return chartenv::Indexed(C, Get, N);
  }
  template <class K, class V>
  static void SetIndexed(TLXXYChart* C, void (K::*Set)(const V&), int N, const V& Value) {
    chartenv::SetIndexed(C, Set, N, Value);
  }

  // The XY charts of the active sheet, in element-list order.
  static std::vector<TLXXYChart*> Charts() { return chartenv::ChartsOf<TLXXYChart>(); }

  // Loads one "LXXYCHART" section made of Lines; the new chart or null.
  static TLXXYChart* LoadSection(const std::vector<std::string>& Lines) {
    return chartenv::LoadSection<TLXXYChart>("LXXYCHART", Lines);
  }
};
