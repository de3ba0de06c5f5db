#pragma once
#include <QImage>
#include <QString>

// The pictures of the icon buttons, 27 x 27 on silver ($C0C0C0, their Alpha):
// "new", "open", "save", "saveas", "extras", "connect", "disconnect",
// "stopfullwindow", "stopfullscreen", "close". An unknown name gives a null image.
QImage ControlPicture(const QString& Name);
