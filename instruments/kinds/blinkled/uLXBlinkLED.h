#pragma once
#include <array>
#include <atomic>
#include <chrono>

#include "instruments/base/uLXElementBasis.h"
#include "instruments/kinds/uKindParts.h"

class QTimer;

// Turns received values into flashes: every value above 0.000001 (or NaN)
// while connected lights the LED for OnTime, followed by a dark pause as
// long. Values during a flash or its pause give one more flash after the
// pause.
class TLXBlinkLED : public TLXElement {
  Q_OBJECT

 public:
  explicit TLXBlinkLED(QWidget* AOwner);
  ~TLXBlinkLED() override;

  static TLXElement* ElemCreate();
  static void BuildSchema();

  static constexpr TColor DefaultLedColor = 0x00FF00;
  static constexpr double DimFactor = 0.1;
  static constexpr double MinOnTime = 0.1;
  static constexpr double MaxOnTime = 10000;

  enum : int32_t { bsIdle = 0, bsLit = 1, bsDark = 2 };

  TKindLabel* CaptionLabel = nullptr;
  TColor LedOffColor;
  TColor LedColor = DefaultLedColor;
  bool ShowSource = false;
  bool ShowDenom = false;
  double OnTime = 0.5;
  // Read by the delivering threads, changed on the GUI thread.
  std::atomic<int32_t> BlinkState{bsIdle};
  std::atomic<bool> Retrigger{false};
  // A trigger is on its way to the GUI thread; no second one is posted.
  std::atomic<bool> TriggerPosted{false};
  // Single shot, armed anew as each phase begins: a late tick must not
  // shorten the phase after it.
  QTimer* BlinkTimer = nullptr;
  // When the LED last entered each state, indexed by bsIdle/bsLit/bsDark.
  std::array<std::chrono::steady_clock::time_point, 3> EnteredAt{};

  void GetLedOffColor(TColor& C) const { C = LedOffColor; }
  void SetLedOffColor(const TColor& C);
  void GetLedColor(TColor& C) const { C = LedColor; }
  // The file's and Clone's setter: the LED colour only, so that a stored
  // off colour survives loading and copying.
  void SetLedColor(const TColor& C);
  // The property page's setter: the LED colour, and the off colour becomes
  // the LED colour dimmed to a tenth.
  void SetLedColorAndOff(const TColor& C);
  void GetOnTime(double& V) const { V = OnTime; }
  // Clamps V (the caller's variable) into MinOnTime .. MaxOnTime.
  void SetOnTime(double& V);
  void GetFont(TFLFont& F) const { F = CaptionLabel->GetFLFont(); }
  void SetFont(const TFLFont& F);
  void GetShowSource(bool& B) const { B = ShowSource; }
  void SetShowSource(const bool& B);
  void GetShowDenom(bool& B) const { B = ShowDenom; }
  void SetShowDenom(const bool& B);

  void SetValue(double AValue) override;
  void UpdateCaption() override;
  void DefinitionChanged() override;
  void PanelResize(QObject* Sender) override;
  TLXElement* Clone() override;
  void AsyncTrigger(int32_t Param) override;

  void BlinkTimerTick();

 private:
  // Posts the trigger unless one is on its way already; false when posted
  // by another thread meanwhile.
  bool TryPostTrigger();
  void Light();
  void Enter(int32_t State);
  // The colour of the present state, at once on the GUI thread.
  void ShowState();
};

inline TFLSet* BlinkLEDSchema = nullptr;
inline TEEListing* BlinkLEDListing = nullptr;
inline TLXBlinkLED* BlinkLEDEditElement = nullptr;
