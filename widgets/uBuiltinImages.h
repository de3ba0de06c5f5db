#pragma once
#include <QImage>
#include <QString>

// The pictures the instruments carry with them, by name ("ausgang4", ...),
// as drawn by tools/make_icons --builtin. An unknown name gives a null image.
QImage BuiltinImage(const QString& Name);
