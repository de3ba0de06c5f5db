#pragma once
#include <QImage>
#include <QWidget>
#include <atomic>
#include <cstdint>

#include "core/uTColor.h"
#include "instruments/base/uLXElementBasis.h"
#include "instruments/kinds/uKindParts.h"

class QPainter;

// A row of LEDs, one per bit, the lowest bit at the right. Each LED and each
// gap is a band as high as the row, so a paint fills a few rectangles of
// the part shown and keeps no picture of its own.
class TLEDBar : public QWidget {
  Q_OBJECT

 public:
  explicit TLEDBar(QWidget *Parent);

  TColor SeparatorColor = 0xC0C0C0;
  TColor LedColor = 0xFFFFFF;
  TColor LedOffColor = 0x808080;
  int32_t Bits = 0;
  int64_t LedValue = 0;

  void SetValue(int64_t AValue);
  // The row as it is painted now, at the control's size.
  QImage Render() const;

 protected:
  void paintEvent(QPaintEvent *Event) override;

 private:
  void Draw(QPainter &P) const;
};

// Shows the bits of its formula's whole value on a TLEDBar.
class TLXMultiLED : public TLXElement {
  Q_OBJECT

 public:
  explicit TLXMultiLED(QWidget *AOwner);

  static TLXElement *ElemCreate();
  static void BuildSchema();

  TKindLabel *CaptionLabel = nullptr;
  TKindLabel *ValueLabel = nullptr;
  bool ShowSource = false;
  bool ShowDenom = false;
  bool ShowValue = false;
  TLEDBar *LEDBar = nullptr;

  // The LEDs' number for a value: the nearest whole number (halves to even),
  // 0 for a negative one, NaN or one beyond 64 bits, cut to its low 32 bits.
  static int64_t LedNumber(double V);
  // An update is posted and has not run yet.
  bool UpdatePending() const { return FUpdatePosted.load(); }

  void GetShowDenom(bool &B) const { B = ShowDenom; }
  void SetShowDenom(const bool &B);
  void GetShowSource(bool &B) const { B = ShowSource; }
  void SetShowSource(const bool &B);
  void GetShowValue(bool &B) const { B = ShowValue; }
  void SetShowValue(const bool &B);
  void GetBits(int &V) const { V = LEDBar->Bits; }
  void SetBits(const int &V);
  void GetLedColor(TColor &C) const { C = LEDBar->LedColor; }
  void SetLedColor(const TColor &C);
  void GetLedOffColor(TColor &C) const { C = LEDBar->LedOffColor; }
  void SetLedOffColor(const TColor &C);
  void GetFont(TFLFont &F) const { F = CaptionLabel->GetFLFont(); }
  void SetFont(const TFLFont &F);
  void SetFrameColor(const TColor &C);
  void UpdateCaptionArea();

  void SetValue(double AValue) override;
  void UpdateCaption() override;
  void DefinitionChanged() override;
  void PanelResize(QObject *Sender) override;
  TLXElement *Clone() override;
  void AsyncTrigger(int32_t Param) override;

 private:
  bool AnyShown() const { return ShowDenom || ShowSource || ShowValue; }
  std::atomic<bool> FUpdatePosted{false};
};

inline TFLSet *MultiLEDSchema = nullptr;
inline TEEListing *MultiLEDListing = nullptr;
inline TLXMultiLED *MultiLEDEditElement = nullptr;
