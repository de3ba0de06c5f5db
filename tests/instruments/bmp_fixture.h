#pragma once
// The bitmap kinds operated through the window system (so Qt's mouse grab
// and its enter and leave events behave as for a user) and heard by a peer
// on 127.0.0.1 through a TCP connection port of the project.
#include <QTest>
#include <QWindow>
#include <chrono>
#include <string>

#include "instruments/sender_net_fixture.h"

// Mouse actions at positions given in W's own coordinates, delivered to the
// top-level window that holds W.
struct WindowMouse {
  static QWindow* Top(QWidget* W) { return W->window()->windowHandle(); }
  static QPoint At(QWidget* W, QPoint P) { return W->mapTo(W->window(), P); }
  static void Move(QWidget* W, QPoint P) { QTest::mouseMove(Top(W), At(W, P)); }
  static void Press(QWidget* W, Qt::MouseButton B, QPoint P) { QTest::mousePress(Top(W), B, {}, At(W, P)); }
  static void Release(QWidget* W, Qt::MouseButton B, QPoint P) { QTest::mouseRelease(Top(W), B, {}, At(W, P)); }
  // Somewhere on the window far from the instruments.
  static void Away(QWidget* W) {
    QTest::mouseMove(Top(W), QPoint(W->window()->width() - 2, W->window()->height() - 2));
  }
};

class BmpNetEnv : public SenderNetEnv {
 protected:
  // Everything the peer receives before the marker command on channel 999,
  // which goes out after whatever the instruments queued before it.
  std::string SentSoFar() {
    const std::string Marker = "#999F" + std::to_string(++Marks) + ";";
    EXPECT_TRUE(Terminal->SendFloat(999, Marks));
    const auto Until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Received.find(Marker) == std::string::npos && std::chrono::steady_clock::now() < Until)
      Received += Peer.RecvPacket(50);
    const size_t At = Received.find(Marker);
    if (At == std::string::npos) return "(no marker) " + Received;
    std::string Before = Received.substr(0, At);
    Received.erase(0, At + Marker.size());
    return Before;
  }

  std::string Received;
  int Marks = 0;
};

// Writes a picture file of one colour into Dir; its path.
inline QString WritePicture(const QTemporaryDir& Dir, const QString& Name, QSize Size, QColor Color) {
  QImage Img(Size, QImage::Format_RGB32);
  Img.fill(Color);
  const QString Path = Dir.filePath(Name);
  Img.save(Path);
  return Path;
}
