/*
 * Declares the tone generator element, its settings and the state of its tone. Mode, State and
 * Retrigger are atomic because SetValue reads or sets them off the GUI thread, while the timer,
 * frame and labels are touched on the GUI thread only. Whoever adds a field that SetValue uses has
 * to keep to this split.
 */
#pragma once
#include <QLabel>
#include <atomic>

#include "core/uResString.h"
#include "instruments/base/uLXElementBasis.h"
#include "instruments/kinds/beep/uSoundManager.h"
#include "instruments/kinds/uKindParts.h"

class QTimer;

inline const TResString sBeepDenom{"ulxbeep.sbeepdenom", "Tongeber"};

// The tone generator: while its value is above 0.000001 a tone sounds,
// steadily, in pulses or as single impulses. Values only post triggers;
// the tone is started and stopped on the GUI thread.
class TLXBeep : public TLXElement {
  Q_OBJECT

 public:
  explicit TLXBeep(QWidget* AOwner);
  ~TLXBeep() override;

  static TLXElement* ElemCreate();
  static void BuildSchema();

  // The numbers follow the order of the names in BuildSchema's mode entry; the two have to change
  // together.
  enum : int32_t { bmContinuous = 0, bmPulsed = 1, bmImpuls = 2 };
  // bsPause is the silence after a tone; a generator in it is still busy and takes no new start.
  enum : int32_t { bsIdle = 0, bsSounding = 1, bsPause = 2 };

  static constexpr TColor IdleFrame = 0xC0C0C0;
  static constexpr TColor SoundingFrame = 0xFFFFFF;
  // In seconds; SetOnTime brings other values into this range.
  static constexpr double MinOnTime = 0.1;
  static constexpr double MaxOnTime = 10000;
  static constexpr int MinFrequency = 120;
  static constexpr int MaxFrequency = 15000;

  // Read on the delivering thread.
  std::atomic<int32_t> Mode{bmContinuous};
  TKindLabel* NameLabel = nullptr;
  TKindLabel* SourceLabel = nullptr;
  QLabel* Icon = nullptr;
  bool ShowDenom = true;
  bool ShowAnim = true;
  double OnTime = 0.5;
  std::atomic<int32_t> State{bsIdle};
  // A further impulse is wanted once the present pause ends.
  std::atomic<bool> Retrigger{false};
  QTimer* Timer = nullptr;
  int32_t Frequency = 500;

  void GetShowDenom(bool& B) const { B = ShowDenom; }
  void SetShowDenom(const bool& B);
  void GetMode(int& M) const { M = Mode.load(); }
  void SetMode(const int& M) { Mode.store(M); }
  void GetOnTime(double& V) const { V = OnTime; }
  // Takes a changeable reference so that the caller gets the corrected value back; SetFrequency
  // does the same.
  void SetOnTime(double& V);
  void GetFrequency(int& F) const { F = Frequency; }
  void SetFrequency(int& F);
  void GetHideInRun(bool& B) const { B = HideInRun; }
  void SetHideInRun(const bool& B) { HideInRun = B; }
  void GetShowAnim(bool& B) const { B = ShowAnim; }
  void SetShowAnim(const bool& B) { ShowAnim = B; }

  void SetValue(double AValue) override;
  void StreamStart() override;
  void StreamStop() override;
  void UpdateCaption() override;
  void DefinitionChanged() override;
  void PanelResize(QObject* Sender) override;
  TLXElement* Clone() override;
  void AsyncTrigger(int32_t On) override;

  void TimerTick();

 private:
  void SetFrame(TColor C);
};

// The generator's picture, 24 x 20.
QPixmap BeepIcon();

// Null until BuildSchema has run, which has to come before the first element.
inline TFLSet* BeepSchema = nullptr;
inline TEEListing* BeepListing = nullptr;
inline TLXBeep* BeepEditElement = nullptr;
