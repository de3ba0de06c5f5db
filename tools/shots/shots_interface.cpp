// The Interface page with one box of each port kind and the TCP connection's
// settings frame open, in German and in English.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPainter>

#include "MainWinFixture.h"
#include "ShellTestUtil.h"
#include "ShotFolder.h"
#include "ports/uPortKinds.h"
#include "ports/ui/uInterfaceSheet.h"
#include "ports/ui/uPortBox.h"
#include "shell/uLanguage.h"

using namespace shelltest;
using mainwintest::MainWinEnv;

namespace {

// Adds four ports to the one the window already has, opens the settings frames of several boxes by
// clicking them, and saves the window each time. Ports and boxes are addressed by their position,
// so the order in which the ports are made decides which frame each picture shows. The language
// changes on the way, and the port pictures are saved last as an enlarged strip.
TEST_F(MainWinEnv, InterfaceShots) {
  MainForm->resize(1100, 640);
  MainForm->show();
  for (TPortKind Kind : {TPortKind::UDP, TPortKind::URL, TPortKind::TCPServer, TPortKind::TCPConnection})
    NewPortOfKind(Kind);
  TLXPort::PortList[1]->SetIndicator(true);
  TLXPort::PortList[2]->SetIndicator(false);
  TabBar->SelectTab(TSheetSelect::PageInterface);
  // Fatal on purpose: the clicks below index the list up to 4.
  ASSERT_EQ(TPortBox::PortBoxList.size(), 5u);
  Click(TPortBox::PortBoxList[4], QPoint(100, 40));
  // Lets queued layout and paint events run before the window is grabbed.
  QCoreApplication::processEvents();
  EXPECT_TRUE(MainForm->grab().save(ShotFile(QStringLiteral("interface-tcpconn"))));
  // The filter rows shown.
  Click(TPortBox::PortBoxList[0], QPoint(100, 40));
  TLXPort::PortList[0]->SetFilterActive(true);
  // The filter was switched on in the port itself, so the open frame is loaded again to show it.
  TPortBox::PortBoxList[0]->LoadFrame();
  QCoreApplication::processEvents();
  EXPECT_TRUE(MainForm->grab().save(ShotFile(QStringLiteral("interface-com-filter"))));
  Language->SetLanguage("en");
  Click(TPortBox::PortBoxList[2], QPoint(100, 40));
  QCoreApplication::processEvents();
  EXPECT_TRUE(MainForm->grab().save(ShotFile(QStringLiteral("interface-url-en"))));
  Language->SetLanguage("zh");
  Click(TPortBox::PortBoxList[1], QPoint(100, 40));
  QCoreApplication::processEvents();
  EXPECT_TRUE(MainForm->grab().save(ShotFile(QStringLiteral("interface-udp-zh"))));
  // A big copy of the five pictures.
  QImage Strip(44, 5 * 14, QImage::Format_ARGB32);
  Strip.fill(Qt::white);
  {
    // The inner block ends the painter before the image is read for scaling.
    QPainter P(&Strip);
    int Y = 0;
    for (const char* Name : {"44x12_COM", "44x12_UDP", "44x12_TCP", "44x12_URL", "44x12_Web"}) {
      P.drawPixmap(0, Y, PortPicture(QString::fromLatin1(Name)));
      // Rows of 14 for pictures 12 high leave two pixels between them.
      Y += 14;
    }
  }
  EXPECT_TRUE(Strip.scaled(44 * 6, 70 * 6).save(ShotFile(QStringLiteral("port-pictures_x6"))));
}

}  // namespace
