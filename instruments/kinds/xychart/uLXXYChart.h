#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/uBuffer.h"
#include "core/uFLFont.h"
#include "core/uResString.h"
#include "instruments/kinds/uChartKind.h"
#include "instruments/kinds/uKindParts.h"

namespace ulxxychart {
// Between the name and the unit in the caption ("Temp in °C").
inline TResString scaptionunit{"ulxxychart.scaptionunit", " in "};
}  // namespace ulxxychart

class TLXXYChart;

// The settings schema of every XY chart ("LXXYCHART"), its property page
// (null until the editor builds it) and the element the page is bound to.
inline TFLSet* XYChartSchema = nullptr;
inline TEEListing* XYChartListing = nullptr;
inline TLXXYChart* XYChartEditElement = nullptr;

// Plots up to ten curves of points (x, y): the chart's own formula gives X,
// each curve's hidden input its Y. Every X value adds one point to every
// shown curve, with the Y values received last. One X axis and up to six Y
// axes.
//
// Threads: SetValue runs on the delivering thread under the channel store's
// value lock; it writes RowIn and hands it to Samples. RowIn is touched only
// under that lock, also on the GUI thread. The control sub-element's text
// arrives on the delivering thread; ControlText captures the command with
// the control value and hands it to the GUI thread without waiting.
// Everything else runs on the GUI thread.
class TLXXYChart : public TLXChartKind {
  Q_OBJECT

 public:
  static constexpr int BufferRows = 1000;
  // Per curve; one step beyond drops the oldest tenth at once.
  static constexpr size_t MaxPoints = 1000000;
  static constexpr size_t TrimPoints = MaxPoints / 10;

  explicit TLXXYChart(QWidget* AOwner);
  ~TLXXYChart() override;

  static TLXElement* ElemCreate();
  static void BuildSchema();

  // ---- fields
  int32_t CurveQty = 1;
  std::array<TLXElement*, MaxCurves> YInputs{};
  TAttachedLXElement* ControlElement = nullptr;
  std::unique_ptr<TRealArrayBuffer> Samples;
  std::vector<double> RowIn;   // under the value lock
  std::vector<double> RowOut;  // GUI thread
  TKindLabel* CaptionLabel = nullptr;
  int32_t CaptionHeight = 0;

  // ---- virtual operations of the element base
  void SetValue(double AValue) override;
  void UpdateDisplay() override;
  void ResetToInitial() override;
  void PanelResize(QObject* Sender) override;
  TLXElement* Clone() override;
  void LanguageChanged() override;
  void ShowCompileState() override;

  // ---- operations
  void ResetCurves();
  void ApplyCurveQty();
  void MarkCurveEntries();
  void ApplyXRange();
  void RefreshCaption() override;

  // The doubles of the X range as typed.
  double XMin() const { return FXRange.LoValue(); }
  double XMax() const { return FXRange.HiValue(); }
  double XSpan() const { return FXRange.SpanValue(); }

  // ---- accessors; the indexed ones read IndexedPropertyIndex
  void GetCurveQty(int& V);
  void SetCurveQty(const int& V);
  void GetSourceY(std::string& S) const;
  void SetSourceY(const std::string& S);
  void GetControlSource(std::string& S) const;
  void SetControlSource(const std::string& S);
  void GetLineVisible(bool& B) const;
  void SetLineVisible(const bool& B);
  void GetFont(TFLFont& F) const;
  void SetFont(const TFLFont& F);
  void SetBckGndColor(const TColor& C);
  void SetCurveBackColor(const TColor& C);
  void GetScaleXMin(double& V) const { V = XMin(); }
  void SetScaleXMin(const double& V);
  void GetScaleXMax(double& V) const { V = XMax(); }
  void SetScaleXMax(const double& V);

 protected:
  void ControlReset() override { ResetCurves(); }
  void ControlXMin(double V) override { SetScaleXMin(V); }
  void ControlXMax(double V) override { SetScaleXMax(V); }

 private:
  void AddRows();

  // Set by the range rules only (SetMin, SetMax).
  TTypedRange FXRange{0, 20};
};
