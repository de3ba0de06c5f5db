#pragma once
// A paint device that draws nothing and keeps the size of the largest
// picture a drawing call took its pixels from. A widget that makes a picture
// of its whole size to show a part of itself shows here when that part is
// rendered onto the probe.
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPixmap>
#include <QSize>
#include <algorithm>
#include <climits>
#include <cstdint>

class TDrawProbe : public QPaintDevice {
 public:
  explicit TDrawProbe(QSize Size) : FSize(Size) {}
  ~TDrawProbe() override = default;

  QPaintEngine* paintEngine() const override { return &FEngine; }
  // Pixels of the largest picture drawn from so far.
  int64_t Largest() const { return FEngine.Largest; }

 protected:
  int metric(PaintDeviceMetric Metric) const override {
    switch (Metric) {
      case PdmWidth: return FSize.width();
      case PdmHeight: return FSize.height();
      case PdmWidthMM: return FSize.width() * 254 / 960;
      case PdmHeightMM: return FSize.height() * 254 / 960;
      case PdmNumColors: return INT_MAX;
      case PdmDepth: return 32;
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY: return 96;
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
      default: return 0;
    }
  }

 private:
  class TEngine : public QPaintEngine {
   public:
    TEngine() : QPaintEngine(AllFeatures) {}
    int64_t Largest = 0;
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    Type type() const override { return User; }
    void drawPixmap(const QRectF&, const QPixmap& Pm, const QRectF&) override { Note(Pm.size()); }
    void drawImage(const QRectF&, const QImage& Image, const QRectF&, Qt::ImageConversionFlags) override {
      Note(Image.size());
    }
    void drawTiledPixmap(const QRectF&, const QPixmap& Pm, const QPointF&) override { Note(Pm.size()); }
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF&, const QTextItem&) override {}

   private:
    void Note(QSize S) { Largest = std::max(Largest, int64_t(S.width()) * S.height()); }
  };
  QSize FSize;
  mutable TEngine FEngine;
};
