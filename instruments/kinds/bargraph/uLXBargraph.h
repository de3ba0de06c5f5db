/*
 * Holds the state of the bargraph instrument and the accessors through which its settings are read
 * and written. Mode, orientation, steps, clearances and colours are kept in the bar alone, and
 * their accessors reach through to it, so they need the bar to exist. Scale, unit, caption and
 * marks belong to the instrument, whose setters lay it out again when the room they need changes.
 */
#pragma once
#include <cstdint>
#include <string>

#include "instruments/base/uLXElementBasis.h"
#include "instruments/kinds/bargraph/uBargraph.h"
#include "instruments/kinds/uKindParts.h"

class TLXBargraph;

// Filled by BuildSchema and handed to each new element by the constructor; null until then.
inline TFLSet* BargraphSchema = nullptr;
inline TEEListing* BargraphListing = nullptr;
// The copy made by the latest Clone, set before its contents are filled in.
inline TLXBargraph* BargraphEditElement = nullptr;

// A number as a bar of lit steps between MinScale and MaxScale; in the
// modes out and inOut also a slider that sends the released position on
// the output sub-element's channel.
class TLXBargraph : public TLXAnimElement {
  Q_OBJECT

 public:
  static constexpr size_t MaxUnitLength = 10;

  explicit TLXBargraph(QWidget* AOwner);
  ~TLXBargraph() override;

  static TLXElement* ElemCreate();
  static void BuildSchema();

  // ---- fields, in declared order
  TBargraph* Bar = nullptr;
  // The setters do not order the limits. A scale from 100 down to 0 runs backwards: the value 25
  // then lies at 0.75.
  double MinScale = 0.0;
  double MaxScale = 100.0;
  TKindLabel* CaptionLabel = nullptr;
  // 0 means that no caption is shown.
  int32_t CaptionHeight = 0;
  std::string Unit;
  bool ShowName = false;
  bool ShowUnit = false;
  bool ShowSource = false;
  bool ShowMarks = false;
  // Room the marks take from the bar, both 0 while they are off. A vertical bar gives up the
  // width, a horizontal one the height.
  int32_t MarksHeight = 0;
  int32_t MarksWidth = 0;
  // Size of the scale labels, kept up to date also while the marks are off; the width is that of
  // the wider label plus 6.
  int32_t LabelHeight = 0;
  int32_t LabelWidth = 0;
  TKindLabel* MinLabel = nullptr;
  TKindLabel* MaxLabel = nullptr;
  // Holds the source, channel and validity of the output side. Made by the constructor and deleted
  // by the destructor.
  TLXElement* OutElement = nullptr;

  // ---- operations the bar uses
  double ValueToFraction(double V) const { return (V - MinScale) / (MaxScale - MinScale); }
  // The reverse of ValueToFraction: on a scale of -50 to 150 a fraction of 0.25 gives 0.
  double FractionToValue(double F) const { return MinScale + F * (MaxScale - MinScale); }
  void SendPosition(double Fraction);

  void UpdateCaptionLabel();
  void ArrangeScaleLabels();

  // ---- virtual operations
  void SetValue(double AValue) override;
  void UpdateDisplay() override;
  void ResetToInitial() override;
  void UpdateCaption() override;
  void DefinitionChanged() override;
  void PanelResize(QObject* Sender) override;
  TLXElement* Clone() override;
  void ShowCompileState() override;

  // ---- accessors
  void GetMode(int& M) const { M = int(Bar->Mode.load()); }
  void SetMode(const int& M) { Bar->Mode.store(uint32_t(M)); }
  void GetOrientation(int& O) const { O = Bar->IsVert ? 1 : 0; }
  void SetOrientation(const int& O);
  void GetMinScale(double& V) const { V = MinScale; }
  void SetMinScale(const double& V);
  void GetMaxScale(double& V) const { V = MaxScale; }
  void SetMaxScale(const double& V);
  void GetStepQty(int& V) const { V = Bar->StepQty; }
  // A number below 1 is stored as 1, and that is what GetStepQty then returns.
  void SetStepQty(const int& V);
  void GetStepClearance(int& V) const { V = Bar->StepClearance; }
  void SetStepClearance(const int& V);
  void GetClearanceX(int& V) const { V = Bar->ClearanceX; }
  void SetClearanceX(const int& V);
  void GetClearanceY(int& V) const { V = Bar->ClearanceY; }
  void SetClearanceY(const int& V);
  void GetEffectA(bool& B) const { B = Bar->EffectA; }
  void SetEffectA(const bool& B);
  void GetEffectB(bool& B) const { B = Bar->EffectB; }
  void SetEffectB(const bool& B);
  void GetScaleBckGndColor(TColor& C) const { C = Bar->ScaleBckGndColor; }
  void SetScaleBckGndColor(const TColor& C);
  void GetLightColor(TColor& C) const { C = Bar->LightColor; }
  void SetLightColor(const TColor& C);
  void GetDarkColor(TColor& C) const { C = Bar->DarkColor; }
  void SetDarkColor(const TColor& C);
  void GetUnit(std::string& S) const { S = Unit; }
  void SetUnit(const std::string& S);
  void GetShowName(bool& B) const { B = ShowName; }
  void SetShowName(const bool& B);
  void GetShowSource(bool& B) const { B = ShowSource; }
  void SetShowSource(const bool& B);
  void GetShowUnit(bool& B) const { B = ShowUnit; }
  void SetShowUnit(const bool& B);
  void GetShowMarks(bool& B) const { B = ShowMarks; }
  void SetShowMarks(const bool& B);
  void GetOutSource(std::string& S) const { S = OutElement->Source; }
  void SetOutSource(const std::string& S);

 private:
  // Stores the caption flag B into Flag; the element grows or shrinks by a
  // caption line when the other flag is off.
  void SetCaptionFlag(bool& Flag, bool Other, bool B);
  // Ends the setters that alter only the bar's look: asks for a repaint and reports the change,
  // with no new layout.
  void BarChanged();
};
