#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Lumatra"));
  QWidget window;
  window.setWindowTitle(QStringLiteral("Lumatra"));
  window.resize(1024, 700);
  window.show();
  return app.exec();
}
