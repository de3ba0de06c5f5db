#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "core/uFLFont.h"
#include "instruments/base/uLXElementBasis.h"
#include "instruments/kinds/switch/uSwitch.h"
#include "instruments/kinds/uKindParts.h"

// Captions of the first two switches of a new switch bar. They are the
// bar's own data, saved with the project, so they read the same whatever
// language the program shows.
inline constexpr const char* DefaultSwitchOffCaption = "Aus";
inline constexpr const char* DefaultSwitchOnCaption = "Ein";

class TLXSwitch;

inline TFLSet* SwitchSchema = nullptr;
inline TEEListing* SwitchListing = nullptr;
inline TLXSwitch* SwitchEditElement = nullptr;

// A row or column of 1 to 10 two-state switches that sends one number per
// click: the switch's position ("xor", radio buttons), position * 10 + state
// ("switchbar") or the sum of the pressed switches' bit values
// ("dipSwitch"). A peer sets the switches through the control sub-element,
// coded the same way.
//
// Threads: the switch states and SelectedSwitch belong to the GUI thread.
// A control value arrives on the delivering thread; ControlValue works out
// the switch number there and hands it to the GUI thread, which applies the
// handed-over numbers in the order they came (ApplyControl).
class TLXSwitch : public TLXAnimElement {
  Q_OBJECT

 public:
  enum : int32_t { smXor = 0, smSwitchbar = 1, smDipSwitch = 2 };
  static constexpr int MaxSwitches = 10;

  explicit TLXSwitch(QWidget* AOwner);
  ~TLXSwitch() override;

  static TLXElement* ElemCreate();
  static void BuildSchema();

  // ---- fields, in declared order
  int32_t SwitchQty = 2;
  std::array<TSwitch*, MaxSwitches> Switches{};
  int32_t SelectedSwitch = 0;
  bool IsVert = false;
  int32_t SwitchMode = smXor;
  TKindLabel* CaptionLabel = nullptr;
  bool ShowSource = false;
  bool ShowDenom = false;
  int32_t CaptionHeight = 0;
  TAttachedLXElement* ControlElement = nullptr;

  // ---- accessors bound by the schema
  void GetSwitchQty(int& V) const;
  void SetSwitchQty(const int& V);
  void GetCaption(std::string& S) const;
  void SetCaption(const std::string& S);
  void GetIsVert(int& V) const { V = IsVert ? 1 : 0; }
  void SetIsVert(const int& V);
  void GetMode(int& V) const { V = SwitchMode; }
  void SetMode(const int& V) { SwitchMode = V; }
  void GetFont(TFLFont& F) const;
  void SetFont(const TFLFont& F);
  void GetShowSource(bool& B) const { B = ShowSource; }
  void SetShowSource(const bool& B);
  void GetShowDenom(bool& B) const { B = ShowDenom; }
  void SetShowDenom(const bool& B);
  void GetControlSource(std::string& S) const { S = ControlElement->Source; }
  void SetControlSource(const std::string& S) { ControlElement->Source = CutText(S, MaxSourceLength); }

  // ---- virtual operations
  void UpdateCaption() override;
  void DefinitionChanged() override;
  void PanelResize(QObject* Sender) override;
  TLXElement* Clone() override;

  // ---- operations
  // A click on one of the switches; GUI thread.
  void SwitchClick(TSwitch* Sender);
  // The control sub-element received a value; on the delivering thread.
  void ControlValue(TLXElement* Sender);
  // The switch number a control value stands for: -1 for a value to ignore
  // (negative, NaN, infinite or beyond 32 bits).
  static int32_t ControlNumber(double V);
  // Sets the switches for a control number the way the mode reads it; GUI thread.
  void ApplyControl(int32_t N);
  // The initial value read as a bit pattern; GUI thread (the value reset).
  void ControlReset(TLXElement* Sender);
  // The pressed switches 0 .. SwitchQty - 1 as bits (bit i = switch i).
  uint32_t PressedBits() const;

 private:
  // Caption entries 1 .. SwitchQty - 1 are written, the rest not.
  static void SwitchCaptionEntries(int Qty);
  TFLFont FFont;  // as the file gave it
};
