/*
 * Saves the pictures of five groups as PNG files named after their entries; the first failed save
 * ends the run with 1, leaving the files already written in place.
 */
#include "builtin.h"

#include <cstdio>

namespace builtin {

int Write(const QDir& Out) {
  std::vector<TPictures> Groups;
  Groups.push_back(SenderPictures());
  Groups.push_back(BitmapControlPictures());
  Groups.push_back(FilePictures());
  Groups.push_back(TrayPictures());
  Groups.push_back(EditorPictures());
  for (const TPictures& Group : Groups)
    for (const auto& [Name, Img] : Group) {
      const QString File = Out.filePath(QString::fromLatin1(Name) + QStringLiteral(".png"));
      if (!Img.save(File, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(File));
        return 1;
      }
    }
  return 0;
}

}  // namespace builtin
