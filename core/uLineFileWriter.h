#pragma once
#include <memory>
#include <string>
#include <string_view>

class QSaveFile;

// Writes a text file that replaces the old one only when every byte of the
// new text reached the file. The text goes to a temporary file beside the
// old one; QSaveFile buffers, so a full disk or a file-size limit may show
// only when the buffer is flushed, and its commit() does not always report
// that. Every write and the flush are therefore checked here before commit.
// Only a regular file or a name not yet taken is written; a link leads to
// the file that is replaced, and stays.
class TLineFileWriter {
 public:
  TLineFileWriter();
  ~TLineFileWriter();  // an open, uncommitted text is dropped; the old file stays
  TLineFileWriter(const TLineFileWriter&) = delete;
  TLineFileWriter& operator=(const TLineFileWriter&) = delete;

  // Starts a new text for FileName; false when FileName is no regular file
  // (nor a name not yet taken) or the temporary file cannot be made.
  bool Open(const std::string& FileName);
  bool IsOpen() const { return File != nullptr; }
  // Appends Bytes as they are; after the first failure nothing more is written.
  void Write(std::string_view Bytes);
  // Replaces the old file by the new text; false, with the old file left as
  // it was, when anything failed. Ends the text either way.
  bool Commit();
  // Drops the new text; the old file stays.
  void Discard();

 private:
  std::unique_ptr<QSaveFile> File;
  std::string Target;  // the name File replaces, its links resolved
  bool Failed = false;
};
