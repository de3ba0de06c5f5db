#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>

class TLXElement;

// The clipboard record of a copied instrument: this process's token
// followed by the instrument's serial. Only the process that wrote it can
// read an instrument back, and only while that instrument lives; an address
// would show the heap to every client of the clipboard and could name a
// newer object after a delete.
class TElementStream {
 public:
  static constexpr qsizetype TokenSize = 16;
  static constexpr qsizetype RecordSize = TokenSize + qsizetype(sizeof(uint64_t));

  QByteArray Data;

  // Empties the stream and writes the element's record.
  void WriteElement(const TLXElement& Element);
  // The living top-level instrument the record names. OK is false, and the
  // result null, for anything but exactly one record of this process.
  TLXElement* ReadElement(bool& OK) const;
  void Clear() { Data.clear(); }

  // Random, made once per process. No secret: any client can read the
  // clipboard; it only tells this process's records from others'.
  static const QByteArray& ProcessToken();
};

// Copy and paste of instruments through the desktop clipboard under the
// private format "CF_LXELEMENT". GUI thread only.
class TCopyPaste {
 public:
  const QString FormatID = QStringLiteral("CF_LXELEMENT");
  TElementStream ElementStream;

  // Replaces whatever the clipboard held with the element's record.
  void Copy(const TLXElement* Element);
  // The instrument the clipboard names, or null with OK false.
  TLXElement* Paste(bool& OK);
};

// Made by the start-up; null before.
extern TCopyPaste* CopyPaste;
