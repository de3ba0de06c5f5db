#pragma once
#include <QLabel>
#include <QObject>
#include <cstdint>
#include <functional>

#include "core/uResString.h"
#include "instruments/base/uLXElementBasis.h"
#include "instruments/kinds/uKindParts.h"

class QTimer;

inline const TResString sclkdenom{"ulxclock.sclkdenom", "Taktausgabe"};

// A periodic GUI timer for periods beyond what one QTimer run can hold
// (about 24.8 days): it waits in chunks against a deadline on its clock.
class TLongTimer : public QObject {
  Q_OBJECT

 public:
  // Milliseconds on a steady clock; tests put their own in.
  using TClock = std::function<int64_t()>;
  static constexpr int64_t MaxChunkMs = 24LL * 3600 * 1000;

  explicit TLongTimer(QObject *Parent);

  TClock Now;
  std::function<void()> OnTimer;

  void SetInterval(int64_t Ms) { FInterval = Ms; }
  int64_t Interval() const { return FInterval; }
  bool IsActive() const { return FActive; }
  // The first period begins now.
  void Start();
  void Stop();
  // The wait of the present chunk, in ms.
  int ChunkMs() const;
  // The end of one chunk: fires when the deadline is reached, else waits on.
  void ChunkElapsed();

 private:
  void Arm();
  QTimer *FChunk = nullptr;
  int64_t FInterval = 1000;
  int64_t FDeadline = 0;
  bool FActive = false;
};

// Sends its formula's value at a fixed interval while connected.
class TLXClock : public TLXAnimElement {
  Q_OBJECT

 public:
  explicit TLXClock(QWidget *AOwner);

  static TLXElement *ElemCreate();
  static void BuildSchema();

  static constexpr double MinInterval = 0.1;
  static constexpr double MaxInterval = 2592000.0;

  bool ShowOutValue = false;
  TKindLabel *NameLabel = nullptr;
  TKindLabel *FormulaLabel = nullptr;
  TKindLabel *ValueLabel = nullptr;
  TKindLabel *OutputLabel = nullptr;
  bool ShowDenom = true;
  bool ShowInSource = true;
  bool ShowOutSource = true;
  TLXElement *FormulaElement = nullptr;
  QLabel *Icon = nullptr;
  TLongTimer *Timer = nullptr;
  double Interval = 1.0;
  int32_t Decimals = 20;
  bool FixedDecimal = false;

  // The timer's period for an interval in seconds: to the nearest whole ms.
  static int64_t PeriodMs(double Seconds);

  void GetInSource(std::string &S) const { S = FormulaElement->Source; }
  void SetInSource(const std::string &S);
  void GetInterval(double &V) const { V = Interval; }
  void SetInterval(const double &V);
  void GetShowDenom(bool &B) const { B = ShowDenom; }
  void SetShowDenom(const bool &B);
  void GetShowInSource(bool &B) const { B = ShowInSource; }
  void SetShowInSource(const bool &B);
  void GetShowOutSource(bool &B) const { B = ShowOutSource; }
  void SetShowOutSource(const bool &B);
  void GetShowOutValue(bool &B) const { B = ShowOutValue; }
  void SetShowOutValue(const bool &B);
  void GetHideInRun(bool &B) const { B = HideInRun; }
  void SetHideInRun(const bool &B) { HideInRun = B; }
  void GetDecimal(int &V) const { V = Decimals; }
  void SetDecimal(const int &V);
  void GetFixedDecimal(bool &B) const { B = FixedDecimal; }
  void SetFixedDecimal(const bool &B);

  void Tick();
  void ShowValueText();
  void LayoutLabels();
  void AdjustHeight();

  void ResetToInitial() override {}
  void StreamStart() override;
  void StreamStop() override;
  void UpdateCaption() override;
  void DefinitionChanged() override;
  void PanelResize(QObject *Sender) override;
  TLXElement *Clone() override;
  void ShowCompileState() override;
};

// The clock's icon, 24 x 20.
QImage ClockPicture();

inline TFLSet *ClockSchema = nullptr;
inline TEEListing *ClockListing = nullptr;
inline TLXClock *ClockEditElement = nullptr;
