// Pictures of the controls, the page tabs and the main window, for a person
// to look at; not a test.
//   lumatra_shots FOLDER [--gtest_filter=...]
// The makers are written as GoogleTest cases so that they share the test
// fixtures; a failed save is reported as a failure.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 2 || argv[1][0] == '-') {
    std::fprintf(stderr, "usage: %s FOLDER [--gtest_filter=...]\n", argv[0]);
    return 2;
  }
  const QString Folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
  if (!QDir().mkpath(Folder)) {
    std::fprintf(stderr, "cannot make %s\n", argv[1]);
    return 1;
  }
  qputenv("LUMATRA_SHOTS", Folder.toLocal8Bit());
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The folder is not an option for GoogleTest.
  for (int I = 1; I + 1 < argc; ++I) argv[I] = argv[I + 1];
  --argc;
  QApplication App(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  const int Result = RUN_ALL_TESTS();
  std::printf("pictures in %s\n", Folder.toLocal8Bit().constData());
  return Result;
}
