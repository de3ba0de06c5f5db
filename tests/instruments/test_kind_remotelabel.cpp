// The remote label fed by a peer through a real TCP connection on 127.0.0.1.
#include <QTest>

#include "core/uTerminalRun.h"
#include "instruments/base/uCompileAndInit.h"
#include "instruments/kind_net_fixture.h"
#include "ports/uBlockSocket.h"
#include "ports/uLXPorts.h"
#include "ports/uPortKinds.h"
#include "ports/uTCPConnectionPort.h"

namespace {

using RemoteLabel = KindEnv;

TEST_F(RemoteLabel, NewLabelShowsLeerAndInitValAtOnce) {
  auto* R = static_cast<TLXRemoteLabel*>(TLXRemoteLabel::ElemCreate());
  EXPECT_EQ(R->size(), QSize(200, 40));
  EXPECT_EQ(R->TextLabel->text(), QStringLiteral("leer"));
  EXPECT_EQ(R->GetText(), "leer");
  EXPECT_EQ(R->TextLabel->geometry(), QRect(8, 8, 184, 24));
  EXPECT_TRUE(R->TextLabel->wordWrap());
  EXPECT_EQ(R->TextLabel->textFormat(), Qt::PlainText);
  R->SetText("Eins");
  R->UpdateDisplay();
  R->SetInitVal("Anfang");
  EXPECT_EQ(R->TextLabel->text(), QStringLiteral("Anfang"));
  EXPECT_EQ(R->GetText(), "Eins") << "the received text stays";
  // A number stored by SetValue is never shown.
  R->SetValue(5);
  R->UpdateDisplay();
  EXPECT_EQ(R->TextLabel->text(), QStringLiteral("Anfang"));
}

TEST_F(RemoteLabel, LongTextWrapsInsideTheLabel) {
  auto* R = static_cast<TLXRemoteLabel*>(TLXRemoteLabel::ElemCreate());
  R->SetSizeY(120);
  EXPECT_EQ(R->TextLabel->geometry(), QRect(6, 6, 188, 108));
  R->SetText("Ein langer Text, der nicht in eine Zeile passt und umbrochen wird");
  R->UpdateDisplay();
  const QFontMetrics Fm(R->TextLabel->font());
  EXPECT_GT(R->TextLabel->heightForWidth(R->TextLabel->width()), Fm.height() * 2);
  // Ink in the upper and the lower half of the label: more than one line.
  const QImage Img = R->TextLabel->grab().toImage();
  auto InkInRows = [&Img](int From, int To) {
    for (int Y = From; Y < To; ++Y)
      for (int X = 0; X < Img.width(); ++X)
        if (Img.pixelColor(X, Y).lightness() < 128) return true;
    return false;
  };
  EXPECT_TRUE(InkInRows(0, Img.height() / 2));
  EXPECT_TRUE(InkInRows(Img.height() / 2, Img.height()));
  Shot(R, QStringLiteral("remotelabel_wrapped"));
}

// A TCP connection port to a peer listening on 127.0.0.1, the label
// compiled on channel 5, and the real 400-ms pass.
class RemoteLabelNet : public KindNetEnv {
 protected:
  void SetUp() override {
    KindNetEnv::SetUp();
    OpenPort();
  }

  bool Shows(const char* Text) {
    return QTest::qWaitFor([&] { return Label->TextLabel->text() == QString::fromUtf8(Text); }, 10000);
  }

  TLXRemoteLabel* Label = nullptr;
};

TEST_F(RemoteLabelNet, ShowsWhatThePeerSends) {
  Label = static_cast<TLXRemoteLabel*>(TLXRemoteLabel::ElemCreate());
  Label->SetSource("#5");
  CompileAndInit();
  ASSERT_TRUE(Label->DefValid);
  Terminal->Connect();
  ASSERT_TRUE(Terminal->Connected.load());
  AcceptPeer();

  ASSERT_TRUE(Peer.SendString("#5SEins;"));
  // Stored at once, shown by the next pass.
  ASSERT_TRUE(QTest::qWaitFor([&] { return Label->GetText() == "Eins"; }, 10000));
  EXPECT_TRUE(Shows("Eins"));

  ASSERT_TRUE(Peer.SendString("#5SA;#5SB;#5SC;"));
  EXPECT_TRUE(Shows("C"));

  // Markup is shown as it is.
  ASSERT_TRUE(Peer.SendString("#5S<b>x</b>;"));
  EXPECT_TRUE(Shows("<b>x</b>"));
  EXPECT_EQ(Label->TextLabel->textFormat(), Qt::PlainText);
  Shot(Label, QStringLiteral("remotelabel_markup"));

  // The value reset brings back the initial text.
  Label->SetInitVal("initVal");
  Label->ResetToInitial();
  EXPECT_EQ(Label->TextLabel->text(), QStringLiteral("initVal"));
  EXPECT_EQ(Label->GetText(), "initVal");

  // A number on the channel is no text for it.
  ASSERT_TRUE(Peer.SendString("#5F12;#5SZwei;"));
  EXPECT_TRUE(Shows("Zwei"));
}

}  // namespace
