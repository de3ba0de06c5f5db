#include <QCoreApplication>

#include "BenchGoals.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  return benchgoals::Main(argc, argv);
}
