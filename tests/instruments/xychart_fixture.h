#pragma once
// XY charts on a real sheet among the registered kinds, compiled against the
// real channel store, with the GUI dispatcher running and TCP ports at hand.
#include <string>
#include <utility>
#include <vector>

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

  // As received on the GUI thread.
  static bool Receive(const std::string& Command) { return Terminal->ProcessCommand(Command, nullptr, true); }

  using TPoints = std::vector<std::pair<double, double>>;
  static TPoints Points(const TLXXYChart* C, int Curve) {
    TPoints Out;
    const TChartSeries* S = C->Series[size_t(Curve - 1)];
    for (size_t I = 0; I < S->Count(); ++I) Out.emplace_back(S->X(I), S->Y(I));
    return Out;
  }

  // An indexed getter read with the item number N.
  template <class V>
  static V Indexed(const TLXXYChart* C, void (TLXXYChart::*Get)(V&) const, int N) {
    IndexedPropertyIndex = uint32_t(N);
    V Value{};
    (C->*Get)(Value);
    return Value;
  }

  // An indexed setter called with the item number N.
  template <class V>
  static void SetIndexed(TLXXYChart* C, void (TLXXYChart::*Set)(const V&), int N, const V& Value) {
    IndexedPropertyIndex = uint32_t(N);
    (C->*Set)(Value);
  }

  // The XY charts of the active sheet, in element-list order.
  static std::vector<TLXXYChart*> Charts() { return ElementsOf<TLXXYChart>(); }

  // Loads one "LXXYCHART" section made of Lines; the new chart or null.
  static TLXXYChart* LoadSection(const std::vector<std::string>& Lines) {
    std::string Text = "LXXYCHART\n";
    for (const std::string& L : Lines) Text += L + "\n";
    const size_t Before = ElementsOf<TLXXYChart>().size();
    TFileLoad::SetLines(Text);
    TFileLoad::LoadLines();
    const auto After = ElementsOf<TLXXYChart>();
    return After.size() == Before + 1 ? After.back() : nullptr;
  }
};
