#pragma once
#include <QDir>

namespace runner {
// Writes Background.png (144 x 118) and RunCheetah1.png .. RunCheetah8.png
// (133 x 63, each the background's part at 6, 28 with the animal in one
// phase of its gait) into Out; 0 on success.
int Write(const QDir& Out);
}  // namespace runner
