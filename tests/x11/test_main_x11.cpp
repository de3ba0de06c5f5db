// The window-manager checks run on a real X server (tools/with_wm.sh), not
// on the offscreen platform of the other tests.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstring>

#include "common/running_case.h"
#include "x11/clipboard_helper.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "xcb");
  QApplication App(argc, argv);
  // Started again by a test as a second program that copies an instrument.
  for (int I = 1; I < argc; ++I)
    if (std::strncmp(argv[I], CopyHelperArg, std::strlen(CopyHelperArg)) == 0)
      return RunCopyHelper(std::strtoull(argv[I] + std::strlen(CopyHelperArg), nullptr, 10));
  testing::InitGoogleTest(&argc, argv);
  RecordRunningCase();
  return RUN_ALL_TESTS();
}
