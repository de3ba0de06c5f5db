#include "core/uLineFileWriter.h"

#include <QSaveFile>

TLineFileWriter::TLineFileWriter() = default;

TLineFileWriter::~TLineFileWriter() { Discard(); }

bool TLineFileWriter::Open(const std::string& FileName) {
  Discard();
  auto New = std::make_unique<QSaveFile>(QString::fromStdString(FileName));
  if (!New->open(QIODevice::WriteOnly)) return false;
  File = std::move(New);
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
