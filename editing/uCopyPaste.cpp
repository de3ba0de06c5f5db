/*
 * Puts an instrument on the desktop clipboard as a token plus a serial number and turns such a
 * record back into a living instrument. Copy writes the record into ElementStream and hands its
 * bytes to the clipboard; Paste refills the same stream from the clipboard and leaves the verdict
 * to ReadElement. The serial is looked up afresh at each paste, so a deleted instrument is simply
 * not found.
 */
#include "editing/uCopyPaste.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QRandomGenerator>
#include <QtEndian>
#include <array>

#include "instruments/base/uLXElementBasis.h"

TCopyPaste* CopyPaste = nullptr;

const QByteArray& TElementStream::ProcessToken() {
  static const QByteArray Token = [] {
    std::array<quint32, TokenSize / 4> Words{};
    QRandomGenerator::system()->fillRange(Words.data(), Words.size());
    return QByteArray(reinterpret_cast<const char*>(Words.data()), TokenSize);
  }();
  return Token;
}

void TElementStream::WriteElement(const TLXElement& Element) {
  Data = ProcessToken();
  const uint64_t Serial = qToLittleEndian(Element.Serial);
  Data.append(reinterpret_cast<const char*>(&Serial), sizeof Serial);
}

TLXElement* TElementStream::ReadElement(bool& OK) const {
  OK = false;
  // The size must be exactly 16 + 8 = 24 bytes; this also guarantees the eight bytes read below,
  // from offset 16 on.
  if (Data.size() != RecordSize || !Data.startsWith(ProcessToken())) return nullptr;
  const uint64_t Serial = qFromLittleEndian<uint64_t>(Data.constData() + TokenSize);
  TLXElement* Element = TLXElement::FindBySerial(Serial);
  // A hidden sub-element is no instrument of its own.
  if (!Element || Element->IsNested) return nullptr;
  OK = true;
  return Element;
}

void TCopyPaste::Copy(const TLXElement* Element) {
  if (!Element) return;
  ElementStream.WriteElement(*Element);
  auto* Mime = new QMimeData;
  Mime->setData(FormatID, ElementStream.Data);
  // The clipboard takes ownership of Mime, so it must not be deleted here.
  QGuiApplication::clipboard()->setMimeData(Mime);
}

TLXElement* TCopyPaste::Paste(bool& OK) {
  OK = false;
  // Only what the clipboard holds now counts, never an earlier copy.
  ElementStream.Clear();
  const QMimeData* Mime = QGuiApplication::clipboard()->mimeData();
  if (!Mime || !Mime->hasFormat(FormatID)) return nullptr;
  ElementStream.Data = Mime->data(FormatID);
  return ElementStream.ReadElement(OK);
}
