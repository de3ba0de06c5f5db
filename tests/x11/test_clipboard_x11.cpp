// Pasting from the real X clipboard: what another program offers under the
// private format is refused, and a copy of this program comes back whole.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QFile>
#include <QTimer>

#include "common/child_process.h"
#include "shell/EditFixture.h"
#include "x11/clipboard_helper.h"

using namespace edittest;

int RunCopyHelper(uint64_t Serial) {
  // Bare elements until one carries the serial the test asked for.
  std::vector<std::unique_ptr<TLXElement>> Made;
  while (Made.empty() || Made.back()->Serial < Serial) Made.push_back(std::make_unique<TLXElement>(nullptr));
  TCopyPaste Helper;
  Helper.Copy(Made.back().get());
  // Served until another owner takes the clipboard, at most a minute.
  QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, [] { QCoreApplication::quit(); });
  QTimer::singleShot(60000, [] { QCoreApplication::quit(); });
  return QCoreApplication::exec();
}

namespace {

class X11Clipboard : public EditEnv {
 protected:
  // What the clipboard offers under the private format. Only the data
  // counts: a new owner shows before its notice is handled, with the list
  // of formats the last owner had and too early a time to read from it.
  static QByteArray Offered() {
    const QMimeData* M = QGuiApplication::clipboard()->mimeData();
    const QString Format = QStringLiteral("CF_LXELEMENT");
    return M && M->hasFormat(Format) ? M->data(Format) : QByteArray();
  }
  static bool OffersARecord() { return Offered().size() == TElementStream::RecordSize; }
  // Ctrl+V on the sheet; the number of instruments it made.
  static int Paste() {
    const int Before = TopLevelCount();
    ActiveSheet->setFocus();
    Key(Qt::Key_V, Qt::ControlModifier);
    return TopLevelCount() - Before;
  }
};

TEST_F(X11Clipboard, OwnCopyComesBackAndOthersOffersAreRefused) {
  TProbeElement* E = Add(100, 100);
  CopyPaste->Copy(E);
  ASSERT_TRUE(QTest::qWaitFor(OffersARecord, 10000));
  EXPECT_EQ(Paste(), 1) << "a copy of this program, through the X server";

  const struct {
    const char* What;
    QByteArray Data;
  } Garbage[] = {
      {"24 random bytes", QByteArray::fromHex("00112233445566778899aabbccddeeff0102030405060708")},
      {"a short text", QByteArray("garbage")},
  };
  for (const auto& G : Garbage) {
    const QString File = Path(QStringLiteral("offer.bin"));
    ASSERT_TRUE(mainwintest::WriteFile(File, G.Data.toStdString()));
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    TChildProcess Xclip;
    ASSERT_TRUE(
        Xclip.Start({"xclip", "-quiet", "-selection", "clipboard", "-t", "CF_LXELEMENT", "-i", File.toStdString()}));
    ASSERT_TRUE(QTest::qWaitFor([&G] { return Offered() == G.Data; }, 10000)) << G.What;
    EXPECT_EQ(Paste(), 0) << G.What;
  }

  // Another running copy of the program names an instrument by the serial
  // that one of ours has: its token differs. Our text goes first: set after
  // the other starts, it could take the clipboard from the other's copy.
  QGuiApplication::clipboard()->setText(QStringLiteral("before"));
  TChildProcess Other;
  ASSERT_TRUE(Other.Start(
      {QCoreApplication::applicationFilePath().toStdString(), std::string(CopyHelperArg) + std::to_string(E->Serial)}));
  ASSERT_TRUE(QTest::qWaitFor(OffersARecord, 20000));
  EXPECT_EQ(Paste(), 0);
}

}  // namespace
