#pragma once
#include <QImage>
#include <QString>
#include <QWidget>

// A picture drawn from the box's top-left corner. Proportional: a picture
// larger than the box in either direction is scaled down to fit, keeping
// its proportions; a smaller one keeps its size. Stretch: scaled to the box.
// Neither: drawn at its own size and cut at the edges.
class TImageBox : public QWidget {
  Q_OBJECT

 public:
  explicit TImageBox(QWidget *Parent);

  bool Proportional = false;
  bool Stretch = false;

  // Reads a PNG, BMP or JPEG file, the decoder chosen by the name's
  // extension. A file that cannot be read leaves the box empty; nothing is
  // reported.
  bool LoadFromFile(const QString &FileName);
  // The same reader alone: a null image when the file cannot be read.
  static QImage ReadFile(const QString &FileName);
  // A picture file of any format Qt reads, the decoder chosen by the content.
  static QImage ReadAnyFile(const QString &FileName);
  void SetPicture(const QImage &Picture);
  void Clear();
  bool HasPicture() const { return !FPicture.isNull(); }
  const QImage &Picture() const { return FPicture; }
  // Where the picture lands inside the box.
  QRect PictureRect() const;
  void SetProportional(bool B);
  void SetStretch(bool B);

 protected:
  void paintEvent(QPaintEvent *Event) override;

 private:
  QImage FPicture;
};
