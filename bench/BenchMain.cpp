#include <QApplication>

#include "BenchGoals.h"

// A widget application, so benchmarks can measure the real window too; it
// runs on the offscreen platform unless another one is asked for.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  return benchgoals::Main(argc, argv);
}
