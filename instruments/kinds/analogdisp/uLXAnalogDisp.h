#pragma once
#include <QLabel>
#include <string>
#include <vector>

#include "core/uFLFont.h"
#include "core/uResString.h"
#include "instruments/base/uLXElementBasis.h"
#include "instruments/kinds/analogdisp/uAnalogDisp.h"

// Texts of the kind, shown by its property page.
inline TResString sanatitel{"ulxanalogdisp.sanatitel", "Analoganzeige/-schieber"};
inline TResString sananumval{"ulxanalogdisp.sananumval", "Numerischen Wert"};
inline TResString sanashowmarks{"ulxanalogdisp.sanashowmarks", "Skalenbeschriftung"};
inline TResString sanadecimal{"ulxanalogdisp.sanadecimal", "Nachkommastellen"};
inline TResString sanafixeddecim{"ulxanalogdisp.sanafixeddecim", "Feste Kommastellen"};
inline TResString sanalimits{"ulxanalogdisp.sanalimits", "Skalenbereich"};
inline TResString sanaspacing{"ulxanalogdisp.sanaspacing", "Teilung"};
inline TResString sanasubspacing{"ulxanalogdisp.sanasubspacing", "Feinteilung"};
inline TResString sanastaerke{"ulxanalogdisp.sanastaerke", "Skalenst\xC3\xA4rke"};
inline TResString sanafein{"ulxanalogdisp.sanafein", "Fein"};
inline TResString sanaslidersteps{"ulxanalogdisp.sanaslidersteps", "Schritte Schieber"};
inline TResString sanazeigercol{"ulxanalogdisp.sanazeigercol", "Zeigerfarbe"};
inline TResString sanaskalencol{"ulxanalogdisp.sanaskalencol", "Skalenfarbe"};
inline TResString sanascalebackcol{"ulxanalogdisp.sanascalebackcol", "Skalenhintergrund"};
inline TResString sanadescr{
    "ulxanalogdisp.sanadescr",
    "Zeigt Zahlenwert, der sich aus der in Eingang definierten Berechnungsvorschrift bestimmt, auf einer "
    "Analogskala an (Modus Eingang). Alternativ kann das Instrument als Schieberegler konfiguriert werden "
    "(Modus Augang) oder beides gemischt (Modus Ein- und Ausgang). Eingangswerte m\xC3\xBCssen als "
    "Zahlenwert (\"F\") formatiert sein. \rBsp: Eingang \"#5\" f\xC3\xBChrt mit Befehl \"#5F12;\" zur "
    "Darstellung des Wertes \"12\" auf der Skala."};

class TLXAnalogDisp;
class TFLSet;

// The kind's file set, property page and the element the page is bound to.
inline TFLSet* AnalogDispSchema = nullptr;
inline TEEListing* AnalogDispListing = nullptr;
inline TLXAnalogDisp* AnalogDispEditElement = nullptr;

// Analog display and slider: a needle on a linear scale driven by the input
// definition and, in modes out and inOut, a handle that sends on the output
// sub-element's channel when released.
class TLXAnalogDisp : public TLXAnimElement {
  Q_OBJECT

 public:
  static constexpr int MaxUnitLength = 10;
  static constexpr int MaxDecimal = 20;
  // The scale's ends as drawn and labelled stay this far inside the range
  // of a double, so the span between them and every step of the labels
  // stay finite; the settings keep what they were given.
  static constexpr double MaxScaleEnd = 1e300;

  explicit TLXAnalogDisp(QWidget* AOwner);
  ~TLXAnalogDisp() override;

  static TLXElement* ElemCreate();
  static void BuildSchema();

  // ---- fields, in declared order
  TAnalogDisp* Scale = nullptr;
  double MinScale = 0.0;
  double MaxScale = 100.0;
  QLabel* NameLabel = nullptr;
  QLabel* OutNameLabel = nullptr;
  QLabel* InValueLabel = nullptr;
  QLabel* OutValueLabel = nullptr;
  int32_t CaptionHeight = 0;
  std::string Unit;
  bool ShowName = false;
  bool ShowUnit = false;
  bool ShowSource = false;
  bool ScaleLabeling = false;
  bool ShowNumeric = false;
  bool ShowOutName = false;
  bool ShowOutSource = false;
  int32_t LabelsTop = 0;
  int32_t LabelsLeft = 0;
  int32_t LabelsWidth = 0;
  int32_t LabelsHeight = 0;
  // Label 0 shows the scale's start; the others, built when first needed,
  // take the main ticks whose labels show in turn, so no more are built
  // than fit along the scale whatever the number of divisions.
  std::vector<QLabel*> ScaleLabels;
  int64_t LabelCount = 0;  // main ticks that may carry a label: divisions + 1
  int32_t Decimal = 2;
  bool FixedDecimal = false;
  TLXElement* OutElement = nullptr;
  int32_t SavedScaleWidth = 0;
  int32_t SavedScaleHeight = 0;
  TFLFont FFont;  // as the file gave it

  // ---- virtual operations
  void UpdateDisplay() override;
  void ResetToInitial() override;
  void UpdateCaption() override;
  void DefinitionChanged() override;
  void PanelResize(QObject* Sender) override;
  TLXElement* Clone() override;
  void ShowCompileState() override;

  // ---- operations
  // The scale's ends as drawn and labelled.
  double ScaleMin() const;
  double ScaleMax() const;
  double ValueToPos(double V) const;
  double PosToValue(double P) const;
  // The scale hands over a released handle position.
  void SendSliderValue(double P);
  // The output value label follows the handle while it moves.
  void ShowSliderValue(double P);
  // A number as the labels show it: decimals cut or padded, no unit.
  std::string NumberText(double V) const;
  void UpdateLabels();
  void RebuildScaleLabels();
  void SaveScaleSize();
  void KeepScaleSize();

  // ---- accessors of the settings
  void GetOutDenom(std::string& S) const { S = OutElement->Denom; }
  void SetOutDenom(const std::string& S);
  void GetOutSource(std::string& S) const { S = OutElement->Source; }
  void SetOutSource(const std::string& S);
  void GetUnit(std::string& S) const { S = Unit; }
  void SetUnit(const std::string& S);
  void GetShowName(bool& B) const { B = ShowName; }
  void SetShowName(const bool& B);
  void GetShowOutName(bool& B) const { B = ShowOutName; }
  void SetShowOutName(const bool& B);
  void GetShowSource(bool& B) const { B = ShowSource; }
  void SetShowSource(const bool& B);
  void GetShowOutSource(bool& B) const { B = ShowOutSource; }
  void SetShowOutSource(const bool& B);
  void GetShowUnit(bool& B) const { B = ShowUnit; }
  void SetShowUnit(const bool& B);
  void GetMode(int& M) const { M = int(Scale->Mode); }
  void SetMode(const int& M);
  void GetOrientation(int& O) const { O = Scale->IsVert ? 1 : 0; }
  void SetOrientation(const int& O);
  void GetShowNumeric(bool& B) const { B = ShowNumeric; }
  void SetShowNumeric(const bool& B);
  void GetScaleLabeling(bool& B) const { B = ScaleLabeling; }
  void SetScaleLabeling(const bool& B);
  void GetDecimal(int& D) const { D = Decimal; }
  void SetDecimal(const int& D);
  void GetFixedDecimal(bool& B) const { B = FixedDecimal; }
  void SetFixedDecimal(const bool& B);
  void GetMinScale(double& V) const { V = MinScale; }
  void SetMinScale(const double& V);
  void GetMaxScale(double& V) const { V = MaxScale; }
  void SetMaxScale(const double& V);
  void GetSpacing(int& S) const { S = Scale->Spacing; }
  void SetSpacing(const int& S);
  void GetSubspacing(int& S) const { S = Scale->Subspacing; }
  void SetSubspacing(const int& S);
  void GetThickness(double& T) const { T = Scale->Thickness; }
  void SetThickness(const double& T);
  void GetSubThickness(double& T) const { T = Scale->SubThickness; }
  void SetSubThickness(const double& T);
  void GetSlideSpacing(int& S) const { S = Scale->SlideSteps; }
  void SetSlideSpacing(const int& S) { Scale->SlideSteps = S; }
  void GetFont(TFLFont& F) const;
  void SetFont(const TFLFont& F);
  void GetScaleBckGndColor(TColor& C) const { C = Scale->BackColor; }
  void SetScaleBckGndColor(const TColor& C);
  void GetNeedleColor(TColor& C) const { C = Scale->NeedleColor; }
  void SetNeedleColor(const TColor& C);
  void GetScaleColor(TColor& C) const { C = Scale->ScaleColor; }
  void SetScaleColor(const TColor& C);

 private:
  QLabel* NewLabel();
  // The label in slot I, built when first needed.
  QLabel* ScaleLabel(size_t I);
  // Calls Each(I, At, V) for the main ticks 1 .. LabelCount − 1 that may
  // take a label, At being the tick's offset along the scale and V its
  // value: the first tick at each pixel, and the last one.
  template <class F>
  void ForEachLabelTick(F&& Each) const;
  // Caption texts as the labels show them.
  std::string InCaption() const;
  std::string OutCaption() const;
  std::string ValueText(double V) const;
  void HideScaleLabels();
  void LabelHorzScale();
  void LabelVertScale();
  void MeasureLabels();
  void SetLabelText(QLabel* L, const std::string& Text);
  // The caption options' common follow-up: the scale keeps its size.
  void RelayoutKeepingScale();
  void SetBoundsAndLayout(int W, int H);
  void ScaleChanged();
};
