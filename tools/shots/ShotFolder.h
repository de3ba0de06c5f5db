#pragma once
#include <QDir>
#include <QString>

// The folder the pictures go to; shots_main.cpp makes sure it is set.
inline QString ShotFolder() { return qEnvironmentVariable("LUMATRA_SHOTS"); }
inline QString ShotFile(const QString& Name) { return QDir(ShotFolder()).filePath(Name + QStringLiteral(".png")); }
