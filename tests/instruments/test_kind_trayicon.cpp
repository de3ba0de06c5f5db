// The tray icon with a recording notification-area icon in place of the
// desktop's, the window half of the shell recorded, and real sends over a
// TCP port on 127.0.0.1.
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QTest>
#include <chrono>
#include <limits>
#include <string>
#include <string_view>

#include "common/odd_files.h"
#include "core/uFileAccess.h"
#include "core/uPoCatalog.h"
#include "core/uTerminalRun.h"
#include "instruments/kind_net_fixture.h"
#include "instruments/kinds/trayicon/uLXTrayIcon.h"

namespace {

// Keeps what the instrument showed in the notification area.
class TRecordingTray final : public TTrayIconHandle {
 public:
  void SetIcon(const QImage& Picture) override { Icons.push_back(Picture); }
  void Show() override { Shown = true; }
  void SetCloseCaption(const QString& Caption) override { CloseCaption = Caption; }
  std::vector<QImage> Icons;
  bool Shown = false;
  QString CloseCaption;
};

QImage Filled(QRgb C) {
  QImage I(16, 16, QImage::Format_RGB32);
  I.fill(C);
  return I;
}

class TrayIcon : public KindNetEnv {
 protected:
  void SetUp() override {
    KindNetEnv::SetUp();
    Terminal->RunHooks->StartStreams = [] { TLXElement::StartStreams(); };
    Terminal->RunHooks->StopStreams = [] { TLXElement::StopStreams(); };
    TrayHooks.CreateIcon = [this] {
      auto T = std::make_unique<TRecordingTray>();
      Trays.push_back(T.get());
      return std::unique_ptr<TTrayIconHandle>(std::move(T));
    };
    TrayHooks.Available = [this] { return HostThere; };
    TrayHooks.TrayModeHeld = [this] { return Held; };
    TrayHooks.TrayModeOn = [this] { Held = true; };
    TrayHooks.TrayModeOff = [this] { Held = false; };
    TrayHooks.ShowFromTray = [this] { ++ShownFromTray; };
    TrayHooks.CloseMainWindow = [this] { ++Closed; };
    TFileLoad::ProjectPath = Dir.path().toStdString() + "/";
  }
  void TearDown() override {
    KindNetEnv::TearDown();
    TrayHooks = TTrayHooks();
    TFileLoad::ProjectPath.clear();
  }

  TLXTrayIcon* NewTray() {
    auto* T = static_cast<TLXTrayIcon*>(TLXTrayIcon::ElemCreate());
    Fake = Trays.back();
    return T;
  }
  // The picture the notification area shows now, by its top-left pixel.
  QRgb ShownColor() const { return Fake->Icons.empty() ? 0 : Fake->Icons.back().pixel(0, 0); }
  bool ShowsDefault(const QImage& Default) const {
    return !Fake->Icons.empty() && Fake->Icons.back().cacheKey() == Default.cacheKey();
  }

  void ConnectPeer() {
    OpenPort();
    KindNetEnv::ConnectPeer();
  }
  std::string Read(size_t Count) {
    std::string Got;
    const auto Until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Got.size() < Count && std::chrono::steady_clock::now() < Until) Got += Peer.RecvPacket(50);
    return Got;
  }

  std::vector<TRecordingTray*> Trays;
  TRecordingTray* Fake = nullptr;
  bool HostThere = true;
  bool Held = false;
  int ShownFromTray = 0;
  int Closed = 0;
};

TEST_F(TrayIcon, ShownAtOnceWithTheOfflinePicture) {
  TLXTrayIcon* T = NewTray();
  EXPECT_TRUE(Fake->Shown);
  EXPECT_EQ(Fake->CloseCaption, QStringLiteral("Schlie\u00DFen"));
  EXPECT_TRUE(ShowsDefault(TLXTrayIcon::DefaultOfflinePicture()));
  EXPECT_FALSE(TLXTrayIcon::DefaultOfflinePicture().isNull());
  EXPECT_FALSE(TLXTrayIcon::DefaultOnlinePicture().isNull());
  EXPECT_EQ(T->Denom, "Taskleistensymbol");
  EXPECT_FALSE(T->SymbolImage->pixmap().isNull());
  T->SetSource("#3");
  EXPECT_EQ(T->SourceLabel->text(), QStringLiteral("=#3"));
  Shot(T, QStringLiteral("trayicon_sheet"));
  T->SetShowSource(false);
  EXPECT_EQ(T->SourceLabel->text(), QString());
  T->SetShowDenom(false);
  EXPECT_EQ(T->DenomLabel->text(), QString());
  // The popup's item closes the main window once the popup has returned.
  Fake->OnClose();
  EXPECT_EQ(Closed, 0);
  QCoreApplication::processEvents();
  EXPECT_EQ(Closed, 1);
}

// A new icon is 160 x 40 whatever the sheet's font, so that a project
// stores the same size on every machine. Its name shows whole, in a font at
// most a tenth smaller, or ends in an ellipsis with the whole name as the
// instrument's tool tip; in the sheet's own font it is whole in every
// language.
TEST_F(TrayIcon, ANewIconKeepsItsSizeInAnyFontWithItsNameWholeOrElided) {
  struct TRestore {
    QWidget* Host;
    QFont Font;
    ~TRestore() {
      straydenom.SetCurrent(nullptr);
      Host->setFont(Font);
    }
  } Restore{Host, Host->font()};
  struct TFontCase {
    const char* Family;
    int Pixels;
  };
  // The sheet's own font first.
  const TFontCase Fonts[] = {{"DejaVu Sans", 15},
                             {"DejaVu Sans", 9},
                             {"DejaVu Serif", 26},
                             {"DejaVu Sans Mono", 15},
                             {"WenQuanYi Micro Hei", 20}};
  int Whole = 0, Elided = 0;
  for (const char* Code : {"de", "en", "zh"}) {
    const std::string* Text = nullptr;  // the German default
    if (std::string_view(Code) != "de") {
      const TPoCatalog* Cat = BuiltInCatalogue(std::string("Lumatra.") + Code);
      ASSERT_NE(Cat, nullptr) << Code;
      Text = Cat->Find(straydenom.Key());
      ASSERT_NE(Text, nullptr) << Code;
    }
    straydenom.SetCurrent(Text);
    const QString Name = straydenom.Q();
    for (const TFontCase& F : Fonts) {
      SCOPED_TRACE(std::string(Code) + " " + F.Family + " " + std::to_string(F.Pixels));
      QFont Font{QString::fromLatin1(F.Family)};
      Font.setPixelSize(F.Pixels);
      Host->setFont(Font);
      TLXTrayIcon* T = NewTray();
      EXPECT_EQ(T->width(), 160);
      EXPECT_EQ(T->height(), 40);
      EXPECT_EQ(T->Denom, Name.toStdString());
      const QString Shown = T->DenomLabel->text();
      EXPECT_LE(T->DenomLabel->fontMetrics().horizontalAdvance(Shown), T->width() - 4 - T->DenomLabel->x())
          << Shown.toStdString();
      EXPECT_GE(QFontInfo(T->DenomLabel->font()).pixelSize() * 10, F.Pixels * 9);
      if (Shown == Name) {
        ++Whole;
        EXPECT_EQ(T->toolTip(), QString());
      } else {
        ++Elided;
        ASSERT_TRUE(Shown.endsWith(QChar(0x2026))) << Shown.toStdString();
        EXPECT_TRUE(Name.startsWith(Shown.chopped(1))) << Shown.toStdString();
        EXPECT_GE(Shown.size(), 4) << "still readable";
        EXPECT_EQ(T->toolTip(), Name);
        // Widened, it shows the whole name in the sheet's font without a
        // tool tip.
        T->resize(400, 40);
        EXPECT_EQ(T->DenomLabel->text(), Name);
        EXPECT_EQ(QFontInfo(T->DenomLabel->font()).pixelSize(), F.Pixels);
        EXPECT_EQ(T->toolTip(), QString());
      }
      if (&F == &Fonts[0]) {
        EXPECT_EQ(Shown, Name);
      }
      delete T;
    }
  }
  EXPECT_GT(Whole, 0);
  EXPECT_GT(Elided, 0);
}

TEST_F(TrayIcon, ValueChoosesTheIcon) {
  TLXTrayIcon* T = NewTray();
  T->SetPicQty(3);
  const double Rows[][2] = {{-2, 0},  {0, 0}, {0.0000005, 0}, {0.5, 1}, {1, 1},
                            {1.7, 2}, {2, 2}, {2.5, 2},       {100, 2}, {std::numeric_limits<double>::quiet_NaN(), 2}};
  for (const auto& R : Rows) {
    T->SetValue(R[0]);
    T->UpdateDisplay();
    EXPECT_EQ(T->IconIndex, int(R[1])) << R[0];
  }
  for (const auto& [In, Kept] : {std::pair{0, 1}, {11, 10}, {-4, 1}, {4, 4}}) {
    T->SetPicQty(In);
    EXPECT_EQ(T->IconQty, Kept) << In;
  }
}

TEST_F(TrayIcon, OnlineAndOfflinePicturesWithTheirFallbacks) {
  ASSERT_TRUE(Filled(qRgb(255, 0, 0)).save(Dir.filePath(QStringLiteral("red.png"))));
  ASSERT_TRUE(Filled(qRgb(0, 0, 255)).save(Dir.filePath(QStringLiteral("blue.png"))));
  TLXTrayIcon* T = NewTray();
  T->SetPicQty(2);
  // A bare name lies in the project's folder; a missing file loads nothing.
  IndexedPropertyIndex = 0;
  T->SetIconFile("red.png");
  IndexedPropertyIndex = 1;
  T->SetIconFile("missing.png");
  EXPECT_FALSE(T->IconPictures[0].isNull());
  EXPECT_TRUE(T->IconPictures[1].isNull());
  EXPECT_TRUE(ShowsDefault(TLXTrayIcon::DefaultOfflinePicture())) << "not connected: the offline picture";
  T->SetOfflineIconFile(Dir.filePath(QStringLiteral("blue.png")).toStdString());
  EXPECT_EQ(ShownColor(), qRgb(0, 0, 255));
  T->SetValue(1);
  T->UpdateDisplay();
  EXPECT_EQ(ShownColor(), qRgb(0, 0, 255)) << "offline whatever the value";
  T->SetValue(0);
  T->UpdateDisplay();
  // Connecting shows the online picture of the index chosen last at once.
  ConnectPeer();
  EXPECT_EQ(ShownColor(), qRgb(255, 0, 0));
  T->SetValue(1);
  T->UpdateDisplay();
  EXPECT_TRUE(ShowsDefault(TLXTrayIcon::DefaultOnlinePicture())) << "icon 1 has no file";
  Terminal->Disconnect();
  EXPECT_EQ(ShownColor(), qRgb(0, 0, 255));
  T->SetOfflineIconFile("nothing-here.png");
  EXPECT_TRUE(ShowsDefault(TLXTrayIcon::DefaultOfflinePicture()));
}

// Icon files that are no plain files or far too large are passed over at
// once, as a missing file.
TEST_F(TrayIcon, OddFilesAreNotRead) {
  const std::vector<OddFile> Odd = MakeOddFiles(Dir.path().toStdString(), TFileAccess::MaxPictureBytes, ".png");
  ASSERT_FALSE(Odd.empty());
  FifoWatch Watch(Odd);
  TLXTrayIcon* T = NewTray();
  IndexedPropertyIndex = 0;
  for (const OddFile& F : Odd) {
    SCOPED_TRACE(F.Name);
    T->SetIconFile(F.Path);
    EXPECT_TRUE(T->IconPictures[0].isNull());
    T->SetOfflineIconFile(F.Path);
    EXPECT_TRUE(ShowsDefault(TLXTrayIcon::DefaultOfflinePicture()));
  }
  EXPECT_EQ(Watch.Opened(), 0) << "a FIFO was opened";
  ASSERT_TRUE(Filled(qRgb(0, 0, 255)).save(Dir.filePath(QStringLiteral("blue.png"))));
  ASSERT_TRUE(QFile::link(Dir.filePath(QStringLiteral("blue.png")), Dir.filePath(QStringLiteral("link.png"))));
  T->SetOfflineIconFile("link.png");
  EXPECT_EQ(ShownColor(), qRgb(0, 0, 255));
}

TEST_F(TrayIcon, ClickSendsOneOrBringsTheWindowBack) {
  TLXTrayIcon* T = NewTray();
  T->SetOutSource("#7");
  TRecordingTray* First = Fake;
  TLXTrayIcon* NoOut = NewTray();
  NoOut->SetSource("#2");
  TRecordingTray* Second = Fake;
  // Not connected: yellow, nothing sent.
  First->OnClick();
  EXPECT_EQ(FlashesOn(T), std::vector<int>{2});
  ConnectPeer();
  // Tray mode on: the click only shows the window.
  T->SetTrayMode(true);
  ASSERT_TRUE(T->TrayModeActive);
  First->OnClick();
  EXPECT_EQ(ShownFromTray, 1);
  // Off: the click sends 1, with an empty input definition.
  T->SetTrayMode(false);
  EXPECT_FALSE(Held);
  ClearFlashes(T);
  First->OnClick();
  // Looked at before the wait for the peer, which runs the event loop.
  EXPECT_EQ(FlashesOn(T), std::vector<int>{1});
  EXPECT_EQ(Read(5), "#7F1;") << "the first command the peer sees";
  // An empty click output: red, nothing sent.
  Second->OnClick();
  EXPECT_EQ(FlashesOn(NoOut), std::vector<int>{3});
  EXPECT_EQ(ShownFromTray, 1);
}

TEST_F(TrayIcon, OnlyOneHoldsTheTrayMode) {
  ASSERT_TRUE(LoadProjectText("LXTrayIcon\ntrayMode true\nLXTrayIcon\ntrayMode true\n"));
  const std::vector<TLXTrayIcon*> T = ElementsOf<TLXTrayIcon>();
  ASSERT_EQ(T.size(), 2u);
  bool B = false;
  T[0]->GetTrayMode(B);
  EXPECT_TRUE(B);
  T[1]->GetTrayMode(B);
  EXPECT_FALSE(B);
  EXPECT_TRUE(Held);
  // The holder gives it back when it goes; then the other may take it.
  T[0]->Free();
  EXPECT_FALSE(Held);
  T[1]->SetTrayMode(true);
  EXPECT_TRUE(T[1]->TrayModeActive);
  T[1]->SetTrayMode(false);
  // Without a notification area the window could never come back.
  HostThere = false;
  T[1]->SetTrayMode(true);
  EXPECT_FALSE(T[1]->TrayModeActive);
  EXPECT_FALSE(Held);
}

// Refused where the desktop has no notification area, yet what the project
// stores: a load and a save there keep "trayMode true" for a desktop that
// has one. Unticking clears it.
TEST_F(TrayIcon, WithoutANotificationAreaTheProjectKeepsItsTrayMode) {
  TrayHooks.Available = nullptr;  // Qt's answer: the offscreen platform has none
  ASSERT_FALSE(TrayAvailable());
  ASSERT_TRUE(LoadProjectText("LXTrayIcon\ntrayMode true\n"));
  const std::vector<TLXTrayIcon*> T = ElementsOf<TLXTrayIcon>();
  ASSERT_EQ(T.size(), 1u);
  EXPECT_FALSE(T[0]->TrayModeActive);
  EXPECT_FALSE(Held);
  auto TrayModeLine = [this] {
    for (const std::string& L : SaveProjectLines())
      if (L.rfind("trayMode ", 0) == 0) return L;
    return std::string();
  };
  EXPECT_EQ(TrayModeLine(), "trayMode true");
  T[0]->SetTrayMode(false);
  EXPECT_EQ(TrayModeLine(), "trayMode false");
  T[0]->SetTrayMode(true);
  EXPECT_FALSE(T[0]->TrayModeActive);
  EXPECT_FALSE(Held);
  EXPECT_EQ(TrayModeLine(), "trayMode true");
}

TEST_F(TrayIcon, CompileStateJudgesBothDefinitionsInTrayMode) {
  struct Row {
    bool Tray;
    const char* In;
    const char* Out;
    TColor Frame;
  };
  const Row Rows[] = {
      {false, "#1", "", clCompileValid},  {false, "", "#7", clElementFrame},     {false, "#1+", "#7", clCompileInvalid},
      {true, "#1", "#7", clCompileValid}, {true, "", "#7", clCompileValid},      {true, "#1", "", clCompileValid},
      {true, "", "", clElementFrame},     {true, "#1+", "#7", clCompileInvalid}, {true, "#1", "#7+", clCompileInvalid},
  };
  TLXTrayIcon* T = NewTray();
  for (const Row& R : Rows) {
    SCOPED_TRACE(testing::Message() << R.Tray << " '" << R.In << "' '" << R.Out << "'");
    T->SetTrayMode(R.Tray);
    T->SetSource(R.In);
    T->SetOutSource(R.Out);
    CompileAndInit();
    T->ShowCompileState();
    EXPECT_EQ(T->Frame->PenColor(), R.Frame);
  }
}

TEST_F(TrayIcon, EveryKeyRoundTrips) {
  const std::string Section =
      "LXTrayIcon\n"
      "disabled true\n"
      "denom \"Pumpe\"\n"
      "source \"#3\"\n"
      "outSource \"#7\"\n"
      "showDenom false\n"
      "showSource false\n"
      "trayMode true\n"
      "position x=20 y=30\n"
      "size x=170 y=44\n"
      "offlineIconFile \"off.png\"\n"
      "iconQty 3\n"
      "iconFile0 \"a.png\"\n"
      "iconFile1 \"b.png\"\n"
      "iconFile2 \"/tmp/c.png\"\n";
  ASSERT_TRUE(LoadProjectText(Section));
  ASSERT_EQ(ElementsOf<TLXTrayIcon>().size(), 1u);
  EXPECT_EQ(SavedSection("LXTrayIcon"), Section);
  // "iconQty 2": the first two files only; lines beyond the count still load.
  TestHost()->Active->ClearElements();
  QCoreApplication::sendPostedEvents();
  ASSERT_TRUE(LoadProjectText("LXTrayIcon\niconQty 2\niconFile5 \"x.png\"\n"));
  TLXTrayIcon* T = ElementsOf<TLXTrayIcon>()[0];
  EXPECT_EQ(T->IconFiles[5], "x.png");
  const std::vector<std::string> Keys = SectionKeys(SaveProjectLines(), "LXTrayIcon");
  const std::vector<std::string> Want = {"disabled",   "denom",     "source",   "outSource", "showDenom",
                                         "showSource", "trayMode",  "position", "size",      "offlineIconFile",
                                         "iconQty",    "iconFile0", "iconFile1"};
  EXPECT_EQ(Keys, Want);
  auto* C = static_cast<TLXTrayIcon*>(T->Clone());
  EXPECT_EQ(TrayIconEditElement, C);
  EXPECT_EQ(C->IconQty, 2);
  EXPECT_EQ(C->IconFiles[5], "x.png");
}

}  // namespace
