// Every instrument kind on a sheet with a connected web visualisation: what
// a change does to the instrument, the page a browser loads shows too.
#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <chrono>
#include <functional>
#include <set>

#include "instruments/base/uAnim.h"
#include "instruments/base/uLXElementKinds.h"
#include "instruments/kinds/beep/uLXBeep.h"
#include "instruments/kinds/blinkled/uLXBlinkLED.h"
#include "instruments/kinds/bmpbutton/uLXBMPButton.h"
#include "instruments/kinds/bmpslider/uLXBMPSlider.h"
#include "instruments/kinds/bmpswitch/uLXBMPSwitch.h"
#include "instruments/kinds/button/uLXButton.h"
#include "instruments/kinds/clock/uLXClock.h"
#include "instruments/kinds/filerec/uLXFileRec.h"
#include "instruments/kinds/inout/uLXInOut.h"
#include "instruments/kinds/numericout/uLXNumericOut.h"
#include "instruments/kinds/picture/uLXPicture.h"
#include "instruments/kinds/stringsend/uLXStringSend.h"
#include "instruments/kinds/switch/uLXSwitch.h"
#include "instruments/kinds/switch/uSwitch.h"
#include "instruments/kinds/timechart/uLXTimeChart.h"
#include "instruments/kinds/trayicon/uLXTrayIcon.h"
#include "instruments/kinds/xychart/uLXXYChart.h"
#include "instruments/uSoundDevice.h"
#include "shell/ShellTestUtil.h"
#include "webvisu_fixture.h"

namespace webkinds {

using namespace webvisutest;
using Clock = std::chrono::steady_clock;

// What a change does to the instrument's picture.
enum TLook {
  lkShows,   // it looks different afterwards
  lkPasses,  // it changes for a while (a flash, a blink) and ends as before
  lkStays,   // the sheet's picture cannot change this way
};

struct KindRow {
  const char* TypeName;
  const char* Change;
  TLook Look;
  bool ByInput;                            // needs the run sheet on screen
  std::function<void(TLXElement*)> Setup;  // at edit time
  std::function<void(TLXElement*)> Act;    // while connected
  // The change has run its course; null: as soon as it is made.
  std::function<bool(TLXElement*)> Done = nullptr;
  std::function<void(TLXElement*)> After = nullptr;  // undoes what Act holds
};

class QuietDevice final : public TSoundDevice {
 public:
  void StartTone(int) override {}
  void StopTone() override {}
};

bool Receive(const std::string& Command) { return Terminal->ProcessCommand(Command, nullptr, true); }

template <class T>
T* As(TLXElement* E) {
  return static_cast<T*>(E);
}

QImage Opaque(const QImage& Image) { return Image.convertToFormat(QImage::Format_ARGB32); }

// The instrument as it is drawn now.
QImage Look(TLXElement* E) { return Opaque(E->grab(E->rect()).toImage()); }

QPoint Middle(QWidget* W) { return W->rect().center(); }

// Notes that a control got a flash: a posted one arrives later through the
// run sheet's queue, so "no flash left" alone holds before it has begun.
class FlashWatch final : public QObject {
 public:
  explicit FlashWatch(TLXElement* E) : QObject(E) { E->installEventFilter(this); }
  bool Began = false;

 protected:
  bool eventFilter(QObject*, QEvent* Ev) override {
    if (Ev->type() == QEvent::ChildAdded) Began = true;
    return false;
  }
};

void MouseAway() {
  QWidget* Top = MainForm;
  QTest::mouseMove(Top->windowHandle(), QPoint(Top->width() - 2, Top->height() - 2));
}

class WebKinds : public WebVisuEnv {
 protected:
  void SetUp() override {
    WebVisuEnv::SetUp();
    MainForm->resize(1200, 800);
    ASSERT_TRUE(shelltest::ShowActive(*MainForm));
    // A cursor that blinks would make two pictures of one entry field differ.
    OldFlash = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0);
    // Frames that turn from the compile state to their own colour on connect
    // would change every picture at once.
    OldCompileState = ShowCompileStateOption;
    ShowCompileStateOption = false;
    SetSoundDevice(std::make_unique<QuietDevice>());
  }

  void TearDown() override {
    Terminal->Disconnect();
    SetSoundDevice(nullptr);
    ShowCompileStateOption = OldCompileState;
    QApplication::setCursorFlashTime(OldFlash);
    WebVisuEnv::TearDown();
  }

  static QImage Served(int Page) {
    const std::string Png = BodyOf(Get("/page/" + std::to_string(Page) + ".png"));
    return Opaque(QImage::fromData(reinterpret_cast<const uchar*>(Png.data()), int(Png.size()), "PNG"));
  }

  static long long Serial(int Page) { return SerialOf(BodyOf(Get("/pages")), Page); }

  QString Picture(const QString& Name, QColor Color) const {
    QImage Img(40, 40, QImage::Format_RGB32);
    Img.fill(Color);
    const QString P = Path(Name);
    Img.save(P);
    return P;
  }

  std::vector<KindRow> Rows();
  void Run(const KindRow& R, bool OnRunPage);

  static inline Clock::time_point ActedAt;
  int OldFlash = 0;
  bool OldCompileState = true;
};

// Places the kind alone on the sheet, connects the web port first (the first
// pictures), then the channel store, makes the change and waits until the
// page's serial has risen and its picture is the instrument's.
void WebKinds::Run(const KindRow& R, bool OnRunPage) {
  SCOPED_TRACE(std::string(R.TypeName) + ": " + R.Change + (OnRunPage ? " (run page)" : " (terminal page)"));
  TWebVisuPort* Port = AddWebPort();
  ASSERT_NE(Port, nullptr);
  const TElemCreateFn Create = ElementFactory(R.TypeName);
  ASSERT_NE(Create, nullptr);
  TLXElement* E = Create();
  ASSERT_NE(E, nullptr);
  E->move(20, 20);
  if (R.Setup) R.Setup(E);
  TabBar->SelectTab(OnRunPage ? TSheetSelect::PageRun : TSheetSelect::PageTerminal);
  ASSERT_EQ(RunSheet->isVisible(), OnRunPage);
  Port->Connect();
  ASSERT_TRUE(GUIServer->Running);
  ASSERT_EQ(E->WebPage, 1u);
  const long long Before = Serial(1);
  ASSERT_GE(Before, 1);
  const QImage First = Served(1);
  EXPECT_EQ(First, Look(E)) << "the first picture";

  Terminal->Connect();
  ASSERT_TRUE(Terminal->Connected.load());
  long long From = Before;
  if (R.Look == lkPasses && E->IsStream) {
    // The picture of the stream's start is not the one asked for: a passing
    // change must be rendered after it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Serial(1) > Before; }, 20000));
    From = Serial(1);
  }
  ActedAt = Clock::now();
  if (R.Act) R.Act(E);
  const auto Finished = [&] { return !R.Done || R.Done(E); };
  if (R.Look == lkStays) {
    ASSERT_TRUE(QTest::qWaitFor(Finished, 20000));
    EXPECT_EQ(Served(1), Look(E));
    EXPECT_EQ(Look(E), First);
  } else {
    // Pictures in between may be out of date already; the last one is not.
    const auto Shown = [&] { return Finished() && (R.Look == lkShows) == (Look(E) != First); };
    const bool Followed = QTest::qWaitFor([&] { return Shown() && Serial(1) > From && Served(1) == Look(E); }, 20000);
    EXPECT_TRUE(Shown()) << "the window " << (R.Look == lkShows ? "shows the change" : "shows it has passed");
    EXPECT_TRUE(Followed) << "serial " << From << " -> " << Serial(1);
  }
  if (R.After) R.After(E);
  MouseAway();
  Terminal->Disconnect();
  EXPECT_FALSE(GUIServer->Running);
}

std::vector<KindRow> WebKinds::Rows() {
  const auto Source = [](const char* S) { return [S](TLXElement* E) { E->SetSource(S); }; };
  const auto Send = [](std::vector<std::string> Commands) {
    return [Commands](TLXElement*) {
      // The answer tells whether an instrument listens; a clock reads the
      // channel only when it ticks.
      for (const std::string& C : Commands) Receive(C);
    };
  };
  const auto NoFlash = [](TLXElement* E) { static_cast<TLXAnimElement*>(E)->SetShowAnim(false); };
  const auto NoFlashAnd = [NoFlash](std::function<void(TLXElement*)> F) {
    return [NoFlash, F](TLXElement* E) {
      NoFlash(E);
      F(E);
    };
  };
  const auto ControlChart = [](TLXElement* E) {
    if (auto* T = dynamic_cast<TLXTimeChart*>(E)) {
      T->SetControlSource("#7");
      // No sample during the row: the axes alone change.
      T->SetDutycycle(TLXTimeChart::MaxDutycycle);
    } else {
      As<TLXXYChart>(E)->SetControlSource("#7");
    }
  };
  const auto Watched = [](std::function<void(TLXElement*)> F) {
    return [F](TLXElement* E) {
      new FlashWatch(E);
      F(E);
    };
  };
  const auto FlashEnded = [](TLXElement* E) {
    bool Began = false;
    for (const QObject* C : E->children())
      if (const auto* W = dynamic_cast<const FlashWatch*>(C)) Began = W->Began;
    return Began && E->findChildren<TAnim*>().isEmpty();
  };
  const auto Click = [](auto Widget) {
    return [Widget](TLXElement* E) {
      QWidget* W = Widget(E);
      shelltest::Click(W, Middle(W));
    };
  };
  const auto Press = [](auto Widget) {
    return [Widget](TLXElement* E) {
      QWidget* W = Widget(E);
      shelltest::Move(W, Middle(W));
      shelltest::Press(W, Middle(W));
    };
  };
  const auto Release = [](auto Widget) {
    return [Widget](TLXElement* E) {
      QWidget* W = Widget(E);
      shelltest::Release(W, Middle(W));
    };
  };
  const auto ButtonOf = [](TLXElement* E) -> QWidget* { return As<TLXButton>(E)->Button; };
  const auto BmpLabel = [](TLXElement* E) -> QWidget* { return static_cast<TLXBmpElement*>(E)->CaptionLabel; };
  const auto Type = [](auto Field, const char* Text) {
    return [Field, Text](TLXElement* E) { QTest::keyClicks(Field(E), QString::fromLatin1(Text)); };
  };
  const QString PicOne = Picture(QStringLiteral("one.png"), Qt::red);
  const QString PicTwo = Picture(QStringLiteral("two.png"), Qt::blue);
  const std::string Unwritable = PathStd(QStringLiteral("missing/rec.txt"));

  return {
      {"LXInOut", "a forwarded value flashes", lkPasses, true,
       [](TLXElement* E) {
         E->SetSource("#1");
         As<TLXInOut>(E)->SetOutSource("#2");
         As<TLXInOut>(E)->SetShowAnim(true);
       },
       Watched(Send({"#1F5;"})), FlashEnded},
      {"LXClock", "the value it sent is shown", lkShows, false, NoFlashAnd([](TLXElement* E) {
         auto* C = As<TLXClock>(E);
         C->SetInSource("#1");
         C->SetSource("#5");
         C->SetInterval(0.1);
         C->SetShowOutValue(true);
       }),
       Send({"#1F42;"})},
      {"LXAnalogDisp", "a value moves the needle", lkShows, false, Source("#1"), Send({"#1F42;"})},
      {"LXNumericDisp", "a value is shown", lkShows, false, Source("#1"), Send({"#1F42;"})},
      {"LXNumericDisp", "a colour is set", lkShows, false, nullptr, [](TLXElement* E) { E->SetBckGndColor(0x0000FF); }},
      {"LXTimeChart", "a command sets the Y range", lkShows, false, ControlChart, Send({"#7F15;", "#7Symin;"})},
      {"LXXYChart", "a command sets the Y range", lkShows, false, ControlChart, Send({"#7F15;", "#7Symin;"})},
      {"LXRemoteLabel", "a text is shown", lkShows, false, Source("#1"), Send({"#1SHallo Welt;"})},
      {"LXStringSend", "typing", lkShows, true, nullptr,
       Type([](TLXElement* E) { return As<TLXStringSend>(E)->EntryField; }, "abc")},
      {"LXSwitch", "a click on the second switch", lkShows, true, NoFlash,
       Click([](TLXElement* E) -> QWidget* { return As<TLXSwitch>(E)->Switches[1]; })},
      {"LXSwitch", "the control channel picks the second switch", lkShows, false,
       [](TLXElement* E) { As<TLXSwitch>(E)->SetControlSource("#7"); }, Send({"#7F1;"})},
      {"LXButton", "pressed", lkShows, true, NoFlash, Press(ButtonOf), nullptr, Release(ButtonOf)},
      {"LXLed", "a value lights it", lkShows, false, Source("#1"), Send({"#1F1;"})},
      {"LXFileRec", "a file that cannot be written shows red", lkShows, false,
       [Unwritable](TLXElement* E) {
         E->SetSource("#1");
         As<TLXFileRec>(E)->SetFile(Unwritable);
       },
       nullptr},
      {"LXPicture", "a value picks another picture", lkShows, false,
       [PicOne, PicTwo](TLXElement* E) {
         auto* P = As<TLXPicture>(E);
         E->SetSource("#1");
         P->SetPicQty(2);
         IndexedPropertyIndex = 1;
         P->SetPicFile(PicOne.toStdString());
         IndexedPropertyIndex = 2;
         P->SetPicFile(PicTwo.toStdString());
         P->SetInitialValue(1);
       },
       Send({"#1F2;"})},
      {"LXBarGraph", "a value moves the bar", lkShows, false, Source("#1"), Send({"#1F42;"})},
      {"LXNumericOut", "typing", lkShows, true, nullptr,
       Type([](TLXElement* E) { return As<TLXNumericOut>(E)->EntryField; }, "12")},
      {"LXBlinkLed", "a value lights it", lkShows, false,
       [](TLXElement* E) {
         E->SetSource("#1");
         double OnTime = 600;
         As<TLXBlinkLED>(E)->SetOnTime(OnTime);
       },
       Send({"#1F1;"})},
      {"LXBlinkLed", "the blink ends", lkPasses, false,
       [](TLXElement* E) {
         E->SetSource("#1");
         double OnTime = 0.1;
         As<TLXBlinkLED>(E)->SetOnTime(OnTime);
       },
       Send({"#1F1;"}),
       [](TLXElement* E) {
         auto* B = As<TLXBlinkLED>(E);
         return B->BlinkState.load() == TLXBlinkLED::bsIdle && B->EnteredAt[TLXBlinkLED::bsDark] > ActedAt;
       }},
      {"LXBeep", "sounding colours the frame", lkShows, false, Source("#1"), Send({"#1F1;"})},
      {"LXMultiLed", "a value lights LEDs", lkShows, false, Source("#1"), Send({"#1F5;"})},
      {"LXLUT", "nothing of it changes while running", lkStays, false, nullptr, nullptr},
      {"LXBmpButton", "pressed", lkShows, true, NoFlash, Press(BmpLabel), nullptr, Release(BmpLabel)},
      {"LXBmpSwitch", "a click", lkShows, true, NoFlash, Click(BmpLabel)},
      {"LXBmpSlider", "a click on the track", lkShows, true, NoFlash,
       [](TLXElement* E) {
         QWidget* W = As<TLXBmpSlider>(E)->CaptionLabel;
         const QPoint At(W->width() / 2, W->height() / 5);
         shelltest::Move(W, At);
         shelltest::Click(W, At);
       }},
      {"LXTrayIcon", "a value picks the notification area's icon only", lkStays, false,
       [](TLXElement* E) {
         E->SetSource("#1");
         As<TLXTrayIcon>(E)->SetPicQty(2);
       },
       Send({"#1F1;"}), [](TLXElement* E) { return As<TLXTrayIcon>(E)->IconIndex == 1; }},
      {"LXTrayIcon", "a click on the icon flashes", lkPasses, false,
       [](TLXElement* E) { As<TLXTrayIcon>(E)->SetOutSource("#3"); },
       Watched([](TLXElement* E) { As<TLXTrayIcon>(E)->TrayClick(); }), FlashEnded},
      {"LXConsole", "a value is written", lkShows, false, Source("#1"), Send({"#1F42;"})},
  };
}

TEST_F(WebKinds, EveryKindsPageFollowsWhatItShows) {
  const std::vector<KindRow> Table = Rows();
  std::set<std::string> Covered;
  for (const KindRow& R : Table) Covered.insert(R.TypeName);
  for (const TElementKindInfo& K : ElementKinds)
    EXPECT_TRUE(Covered.count(std::string(K.TypeName))) << K.TypeName << " has no row";
  for (const KindRow& R : Table) Run(R, true);
}

// The user may sit on another page while connected: the pages follow all
// the same, by everything but input.
TEST_F(WebKinds, PagesFollowWhileTheRunSheetIsNotShown) {
  for (const KindRow& R : Rows())
    if (!R.ByInput) Run(R, false);
}

}  // namespace webkinds
