#include <QApplication>
#include <gtest/gtest.h>

#include "common/running_case.h"

// Every test executable runs with a real QApplication on the offscreen
// platform, so widgets, fonts and timers behave as in the program.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  RecordRunningCase();
  return RUN_ALL_TESTS();
}
