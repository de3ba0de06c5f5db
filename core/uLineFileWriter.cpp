#include "core/uLineFileWriter.h"

#include <QSaveFile>

#include "core/uFileAccess.h"

TLineFileWriter::TLineFileWriter() = default;

TLineFileWriter::~TLineFileWriter() { Discard(); }

bool TLineFileWriter::Open(const std::string& FileName) {
  Discard();
  // The new file is renamed over the old one: only a regular file (behind
  // its links) may be replaced so.
  std::string Resolved = TFileAccess::WriteTarget(FileName);
  if (Resolved.empty()) return false;
  auto New = std::make_unique<QSaveFile>(QString::fromStdString(Resolved));
  if (!New->open(QIODevice::WriteOnly)) return false;
  File = std::move(New);
  Target = std::move(Resolved);
  Failed = false;
  return true;
}

void TLineFileWriter::Write(std::string_view Bytes) {
  if (!File || Failed || Bytes.empty()) return;
  if (File->write(Bytes.data(), qint64(Bytes.size())) != qint64(Bytes.size())) Failed = true;
}

bool TLineFileWriter::Commit() {
  if (!File) return false;
  // A failure in the last flush is lost by commit(); flush first and look.
  bool OK = !Failed && File->flush() && File->error() == QFileDevice::NoError;
  // Whatever took the name meanwhile is replaced only when it is a regular file.
  OK = OK && TFileAccess::WriteTarget(Target) == Target;
  if (OK)
    OK = File->commit();
  else
    File->cancelWriting();
  File.reset();  // without a commit the temporary file is removed
  Failed = false;
  return OK;
}

void TLineFileWriter::Discard() {
  if (!File) return;
  File->cancelWriting();
  File.reset();
  Failed = false;
}
