#pragma once
#include <array>

#include "instruments/base/uLXElementBasis.h"
#include "instruments/kinds/uKindParts.h"

// Shows its formula's value as one of up to eleven colours: the off colour
// (index 0) and ColorQty "on" colours, filling the panel inside the frame.
class TLXLED : public TLXElement {
  Q_OBJECT

 public:
  explicit TLXLED(QWidget* AOwner);

  static TLXElement* ElemCreate();
  static void BuildSchema();

  static constexpr int MaxColorQty = 10;
  static constexpr std::array<TColor, MaxColorQty + 1> DefaultColors{
      0x001122, 0x07F113, 0x0000FF, 0x00FFFF, 0x0080FF, 0xFF5413, 0x8000FF, 0xFFFF00, 0x008080, 0x008000, 0xF5F5F5};

  int32_t ColorQty = 1;
  TKindLabel* CaptionLabel = nullptr;
  std::array<TColor, MaxColorQty + 1> LedColors = DefaultColors;
  bool ShowSource = false;
  bool ShowDenom = false;

  // The colour a value selects with the present colours and count.
  TColor ChooseColor(double V) const;

  void GetColorQty(int& V) const;
  void SetColorQty(const int& V);
  void GetLedOff(TColor& C) const { C = LedColors[0]; }
  void SetLedOff(const TColor& C);
  void GetLedColor(TColor& C) const;
  void SetLedColor(const TColor& C);
  void GetFont(TFLFont& F) const { F = CaptionLabel->GetFLFont(); }
  void SetFont(const TFLFont& F);
  void GetShowSource(bool& B) const { B = ShowSource; }
  void SetShowSource(const bool& B);
  void GetShowDenom(bool& B) const { B = ShowDenom; }
  void SetShowDenom(const bool& B);

  void UpdateDisplay() override;
  void UpdateCaption() override;
  void DefinitionChanged() override;
  void PanelResize(QObject* Sender) override;
  TLXElement* Clone() override;

 private:
  // Colour entries 2 .. ColorQty are written, the rest not.
  static void SwitchColorEntries(int Qty);
  // A colour change shows at once on the GUI thread, else at the next pass.
  void ColorChanged();
};

inline TFLSet* LEDSchema = nullptr;
inline TEEListing* LEDListing = nullptr;
inline TLXLED* LEDEditElement = nullptr;
