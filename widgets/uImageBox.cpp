/*
 * Holds one image and draws it scaled or at its own size. Loading goes through a static reader
 * that picks the decoder from the file extension, and a failure at any step comes back as a null
 * image. The flags and the picture are read at paint time, so the setters only store a value and
 * request a repaint.
 */
#include "widgets/uImageBox.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include "core/uFileAccess.h"

TImageBox::TImageBox(QWidget *Parent) : QWidget(Parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  show();
}

bool TImageBox::LoadFromFile(const QString &FileName) {
  Clear();
  const QImage Img = ReadFile(FileName);
  if (Img.isNull()) return false;
  SetPicture(Img);
  return true;
}

QImage TImageBox::ReadFile(const QString &FileName) {
  // The comparison ignores case: "Photo.JPG" is read as jpeg. An extension outside the list
  // returns a null image before the file is opened.
  const QString Ext = QFileInfo(FileName).suffix().toLower();
  QByteArray Format;
  if (Ext == QLatin1String("png"))
    Format = "png";
  else if (Ext == QLatin1String("bmp"))
    Format = "bmp";
  else if (Ext == QLatin1String("jpg") || Ext == QLatin1String("jpeg") || Ext == QLatin1String("jpe"))
    Format = "jpeg";
  else
    return {};
  // Qt gets the file only once it is known to be a regular file of a
  // sensible size.
  QFile File;
  if (!TFileAccess::OpenRegular(File, FileName.toStdString(), TFileAccess::MaxPictureBytes)) return {};
  // Only the format the name promises.
  QImageReader Reader(&File, Format);
  Reader.setDecideFormatFromContent(false);
  QImage Img;
  if (!Reader.read(&Img)) return {};
  return Img;
}

QImage TImageBox::ReadAnyFile(const QString &FileName) {
  QFile File;
  if (!TFileAccess::OpenRegular(File, FileName.toStdString(), TFileAccess::MaxPictureBytes)) return {};
  QImage Img;
  if (!Img.load(&File, nullptr)) return {};
  return Img;
}

void TImageBox::SetPicture(const QImage &Picture) {
  FPicture = Picture;
  update();
}

void TImageBox::Clear() {
  FPicture = QImage();
  update();
}

void TImageBox::SetProportional(bool B) {
  Proportional = B;
  update();
}

void TImageBox::SetStretch(bool B) {
  Stretch = B;
  update();
}

QRect TImageBox::PictureRect() const {
  if (FPicture.isNull()) return {};
  const QSize Own = FPicture.size();
  // Stretch is tested first and so wins when both flags are set.
  if (Stretch) return rect();
  // A 400x300 picture in a 200x200 box becomes 200x150; a 100x50 one stays as it is.
  if (Proportional && (Own.width() > width() || Own.height() > height()))
    return QRect(QPoint(0, 0), Own.scaled(size(), Qt::KeepAspectRatio));
  return QRect(QPoint(0, 0), Own);
}

void TImageBox::paintEvent(QPaintEvent *) {
  if (FPicture.isNull()) return;
  QPainter P(this);
  P.setRenderHint(QPainter::SmoothPixmapTransform);
  P.drawImage(PictureRect(), FPicture);
}
