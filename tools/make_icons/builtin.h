#pragma once
#include <QDir>
#include <QImage>
#include <utility>
#include <vector>

// The built-in pictures the instruments name (BuiltinImage in the program),
// one PNG per name.
namespace builtin {

using TPictures = std::vector<std::pair<const char*, QImage>>;

// One function per group of instruments; each adds its own pictures.
TPictures SenderPictures();
TPictures BitmapControlPictures();
TPictures FilePictures();
TPictures TrayPictures();
TPictures EditorPictures();

int Write(const QDir& Out);

}  // namespace builtin
