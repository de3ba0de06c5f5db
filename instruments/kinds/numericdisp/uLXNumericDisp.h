#pragma once
#include <string>

#include "instruments/base/uLXElementBasis.h"
#include "instruments/kinds/uKindParts.h"

// Shows its formula's value as text: cut to Decimal decimals, optionally
// padded and followed by a unit, right-aligned, with an optional caption
// "name=definition=" at the left.
class TLXNumericDisp : public TLXElement {
  Q_OBJECT

 public:
  explicit TLXNumericDisp(QWidget* AOwner);

  static TLXElement* ElemCreate();
  static void BuildSchema();

  // The value text for a value with these settings (the process-wide
  // decimal separator).
  static std::string ValueText(double V, int Decimal, bool FixedDecimal, bool ShowUnit, const std::string& Unit);
  // "Name=" and/or "Definition=".
  static std::string CaptionText(bool ShowName, bool ShowSource, const std::string& Denom, const std::string& Source);

  static constexpr size_t MaxUnitLength = 10;
  static constexpr int MaxDecimal = 20;

  TKindLabel* ValueLabel = nullptr;
  TKindLabel* CaptionLabel = nullptr;
  int32_t Decimal = 2;
  bool FixedDecimal = false;
  std::string Unit;
  bool ShowName = false;
  bool ShowUnit = false;
  bool ShowSource = false;

  void GetDecimal(int& V) const { V = Decimal; }
  void SetDecimal(const int& V);
  void GetFixedDecimal(bool& B) const { B = FixedDecimal; }
  void SetFixedDecimal(const bool& B);
  void GetUnit(std::string& S) const { S = Unit; }
  void SetUnit(const std::string& S);
  void GetShowName(bool& B) const { B = ShowName; }
  void SetShowName(const bool& B);
  void GetShowSource(bool& B) const { B = ShowSource; }
  void SetShowSource(const bool& B);
  void GetShowUnit(bool& B) const { B = ShowUnit; }
  void SetShowUnit(const bool& B);
  void GetFont(TFLFont& F) const { F = ValueLabel->GetFLFont(); }
  void SetFont(const TFLFont& F);

  void UpdateDisplay() override;
  void ResetToInitial() override;
  void UpdateCaption() override;
  void DefinitionChanged() override;
  void PanelResize(QObject* Sender) override;
  TLXElement* Clone() override;
};

inline TFLSet* NumericDispSchema = nullptr;
inline TEEListing* NumericDispListing = nullptr;
inline TLXNumericDisp* NumericDispEditElement = nullptr;
