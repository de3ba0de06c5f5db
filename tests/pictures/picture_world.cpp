/*
 * Turns project texts into pictures and judges them against stored PNGs. One global environment
 * builds a run sheet with its terminal, sheets and file hooks for the whole process. Draw empties
 * that sheet, loads a case's text into it, sends channel values, chart ticks and clicks, and grabs
 * an element or the sheet. CheckAll compares what Draw returns with the PNG of the case's name and
 * then writes a new reference or a set of failure pictures. Draw takes its folder from World and
 * its sheets from globals, so it works only between the environment's SetUp and TearDown.
 */
#include "pictures/picture_world.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QPainter>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "common/tree_paths.h"
#include "core/uChannelComments.h"
#include "core/uConvert.h"
#include "core/uFileLoader.h"
#include "core/uLoadSaveProgress.h"
#include "core/uProjectsettings.h"
#include "core/uTerminal.h"
#include "editing/uEditMode.h"
#include "instruments/base/uCompileAndInit.h"
#include "instruments/base/uLXElementBasis.h"
#include "instruments/kinds/beep/uSoundManager.h"
#include "instruments/kinds/timechart/uLXTimeChart.h"
#include "instruments/uKinds.h"
#include "instruments/uSoundDevice.h"
#include "shell/uEditModeStart.h"
#include "shell/uFileHandling.h"
#include "shell/uRunSheet.h"
#include "shell/uSheet.h"
#include "shell/uSheetTabs.h"
#include "widgets/uGuiDispatcher.h"

namespace pictures {
namespace {

// Levels a channel may differ by: what rounding in a scaler may change.
constexpr int Tolerance = 2;

// Drops the tones, so that a case which triggers a beep makes no noise during a run.
class TSilence final : public TSoundDevice {
 public:
  void StartTone(int) override {}
  void StopTone() override {}
  TKind Kind() const override { return skSilent; }
};

// The pictures the cases name, drawn here so that they are the same for
// every build: small ones for the instruments, a pattern and a line
// diagram for the sheet's background.
void MakePictures(const QString& Folder) {
  // ASSERT_TRUE returns from this lambda alone: a failed save is recorded, and the pictures after
  // it are still drawn.
  const auto Save = [&Folder](const QImage& Image, const char* Name) {
    // Uncompressed: written and read fast, and lossless all the same.
    ASSERT_TRUE(Image.save(Folder + QLatin1Char('/') + QLatin1String(Name), "PNG", 100)) << Name;
  };
  // The frame shows cropping, the diagonal scaling, and the bar which way is up: at 48x36 it
  // covers rows 9 to 17, above the middle.
  const auto Plain = [](int W, int H, QColor Fill, QColor Mark) {
    QImage Image(W, H, QImage::Format_RGB32);
    Image.fill(Fill);
    QPainter P(&Image);
    P.setPen(Mark);
    P.drawRect(0, 0, W - 1, H - 1);
    P.drawLine(0, 0, W - 1, H - 1);
    P.fillRect(W / 4, H / 4, W / 2, H / 4, Mark);
    return Image;
  };
  Save(Plain(48, 36, Qt::darkCyan, Qt::yellow), "p1.png");
  Save(Plain(48, 36, Qt::darkMagenta, Qt::white), "p2.png");
  Save(Plain(98, 40, QColor(200, 200, 200), Qt::darkBlue), "up.png");
  Save(Plain(98, 40, QColor(120, 120, 120), Qt::yellow), "down.png");
  Save(Plain(98, 40, QColor(220, 220, 160), Qt::darkBlue), "over.png");
  Save(Plain(55, 88, QColor(60, 160, 60), Qt::white), "s1.png");
  Save(Plain(55, 88, QColor(160, 60, 60), Qt::white), "s2.png");
  Save(Plain(55, 88, QColor(60, 60, 160), Qt::white), "s3.png");
  Save(Plain(55, 88, QColor(160, 160, 60), Qt::black), "s4.png");
  Save(Plain(30, 180, QColor(90, 90, 90), Qt::lightGray), "track.png");
  Save(Plain(24, 24, QColor(40, 40, 200), Qt::white), "knob.png");
  Save(Plain(16, 16, Qt::red, Qt::white), "i0.png");
  Save(Plain(16, 16, Qt::green, Qt::black), "i1.png");

  // A pattern with a colour for every pixel.
  QImage Pattern(160, 120, QImage::Format_RGB32);
  // Red runs over its full range from column 0 (0) to column 159 (255), green likewise down the
  // rows. Blue, X ^ Y, jumps between neighbours, so a shift or a smoothing by a scaler shows.
  for (int Y = 0; Y < Pattern.height(); ++Y)
    for (int X = 0; X < Pattern.width(); ++X)
      Pattern.setPixel(X, Y, qRgb(X * 255 / 159, Y * 255 / 119, (X ^ Y) & 0xFF));
  Save(Pattern, "bg.png");
  QFile Table(Folder + QStringLiteral("/t.txt"));
  ASSERT_TRUE(Table.open(QIODevice::WriteOnly));
  Table.write("0 0\n1 10\n2 15\n");
}

// A line diagram: one-pixel lines on white, as drawings are scanned. Made
// only for the cases that show it, being large.
void MakeLineDiagram(const QString& Folder) {
  const QString Path = Folder + QStringLiteral("/lines.png");
  // The folder lasts as long as the process, so later cases reuse the file drawn for the first.
  if (QFile::exists(Path)) return;
  QImage Lines(2400, 1600, QImage::Format_RGB32);
  Lines.fill(Qt::white);
  {
    // The inner block ends the painter before the image is saved.
    QPainter P(&Lines);
    P.setPen(QPen(Qt::black, 1));
    // Shown 600 wide, the picture shrinks to a quarter: a scaler that merely skips pixels would
    // lose some of these one-pixel lines.
    for (int X = 0; X < 2400; X += 50) P.drawLine(X, 0, X, 1599);
    for (int Y = 0; Y < 1600; Y += 50) P.drawLine(0, Y, 2399, Y);
    P.setPen(QPen(Qt::blue, 1));
    for (int I = 0; I < 40; ++I) P.drawLine(I * 60, 0, 2399 - I * 60, 1599);
    P.setPen(QPen(Qt::red, 3));
    P.drawEllipse(300, 200, 1800, 1200);
  }
  ASSERT_TRUE(Lines.save(Path, "PNG", 100));
}

// The run sheet with its sheets and the project file's sections, as the
// start-up makes them (without the ports), once per process.
class TWorld : public ::testing::Environment {
 public:
  void SetUp() override {
    // The faces the project installs, not whatever fontconfig prefers.
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans")));
    // Kept for TearDown. The case texts and commands write numbers with a point, whatever the
    // machine's locale uses.
    OldProcess = ProcessDecimalSeparator();
    OldSetting = SettingDecimalSeparator();
    SetProcessDecimalSeparator('.');
    SetSettingDecimalSeparator('.');
    ASSERT_TRUE(Dir.isValid());
    MakePictures(Dir.path());

    InstallGuiDispatcher();
    SetSoundDevice(std::make_unique<TSilence>());
    TSoundManager::MessageHook = [](const std::string&) {};
    Terminal = new TTerminal();
    // The pointer is not kept here: construction sets RunSheet, which the lines below use.
    new TRunSheet();
    RunSheet->resize(400, 300);
    RunSheet->show();
    BindEditMode();
    TSheet::CreateFirstSheet();
    Tabs = new TSheetTabs(RunSheet);
    Tabs->BindSheets();
    Tabs->show();

    TLoadSaveProgress::Init();
    TFileLoad::Init();
    TSheet::RegisterFileSet();
    TChannelComments::RegisterFileSet();
    TProjectGeneralSettings::Init();
    ProjectGeneralSettings->Access.GetShowCompileState = [] { return ShowCompileStateOption; };
    ProjectGeneralSettings->Access.SetShowCompileState = [](bool Value) { ShowCompileStateOption = Value; };
    TLXElement::ClassInit();
    RegisterAllKinds();
    TLXElement::RegisterSchemas();
    InitFormulaBindings();

    FileHandling = new TFileHandling();
    // The hooks capture nothing and read the globals when called, so they hold only as long as
    // FileHandling and RunSheet exist.
    TFileLoad::Hooks.ClearProject = [] { FileHandling->New(); };
    TFileLoad::Hooks.BeginUpdate = [] { RunSheet->BeginUpdate(); };
    TFileLoad::Hooks.EndUpdate = [] { RunSheet->EndUpdate(); };
    TFileLoad::Hooks.AfterLoad = [] {
      if (ActiveSheet) ActiveSheet->EditPanel->RefreshComps();
    };
  }

  void TearDown() override {
    // Clear works through FileHandling and the sheets and so must come before their deletion. The
    // loop after it relies on a deleted sheet leaving SheetList; otherwise it would not end.
    Clear();
    while (!SheetList.empty()) delete SheetList.back();
    delete RunSheet;
    // Objects released with deleteLater wait for an event loop, and none runs here. They go now,
    // while the terminal and the sound device still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SetSoundDevice(nullptr);
    TSoundManager::MessageHook = nullptr;
    delete Terminal;
    Terminal = nullptr;
    delete FileHandling;
    FileHandling = nullptr;
    // Drops the lambdas that would reach through the pointers deleted above.
    TFileLoad::Hooks = TFileLoadHooks();
    TFileLoad::Init();
    SetProcessDecimalSeparator(OldProcess);
    SetSettingDecimalSeparator(OldSetting);
  }

  // What a new project leaves: one empty sheet, disconnected.
  static void Clear() {
    FileHandling->New();
    // Carries out pending deleteLater calls, so that no widget of the last case lives on into the
    // next.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // Holds the drawn pictures, the table and the current case.visu; the folder is removed with this
  // object.
  QTemporaryDir Dir;
  TSheetTabs* Tabs = nullptr;
  char OldProcess = '.';
  char OldSetting = '.';
};

// googletest owns the environment and deletes it; this pointer only lends it to Draw.
TWorld* World = nullptr;
// The initialiser runs before main, which registers the environment in time. The widgets are made
// later, in SetUp.
[[maybe_unused]] const ::testing::Environment* const Registered = [] {
  World = new TWorld();
  return ::testing::AddGlobalTestEnvironment(World);
}();

// "size x=300 y=60" gives "size". Without a space, find returns npos and the whole line is the
// key.
std::string Key(const std::string& Line) { return Line.substr(0, Line.find(' ')); }

// Empty lines are dropped, so an empty State or a doubled line break adds nothing to a section.
std::vector<std::string> Lines(const std::string& Text) {
  std::vector<std::string> Out;
  std::istringstream In(Text);
  for (std::string L; std::getline(In, L);)
    if (!L.empty()) Out.push_back(L);
  return Out;
}

// Without the variable the folder lies in the source tree, so a rewrite changes the references
// there and not a copy beside the program.
QString ReferenceFolder() {
  const QString Given = qEnvironmentVariable("LUMATRA_PICTURES_REFS");
  if (!Given.isEmpty()) return Given;
  return QString::fromUtf8(treepaths::SourceDir) + QStringLiteral("/tests/pictures/refs");
}

// Only the exact text "1" turns rewriting on; "true" or "yes" does not.
bool Rewriting() { return qEnvironmentVariable("LUMATRA_PICTURES_REWRITE") == QLatin1String("1"); }

// Whether the two pictures agree within the tolerance; Diff marks where not
// (red) on the expected picture, lightened.
bool Agree(const QImage& Expected, const QImage& Actual, QImage* Diff, int* Differing) {
  // The larger size of each direction is walked, so that a change of size counts as a difference:
  // 300x60 against 300x62 gives at least 600 pixels.
  const int W = std::max(Expected.width(), Actual.width());
  const int H = std::max(Expected.height(), Actual.height());
  *Diff = QImage(W, H, QImage::Format_ARGB32);
  // Pixels that lie in one picture only are skipped below and keep this red.
  Diff->fill(Qt::red);
  *Differing = 0;
  for (int Y = 0; Y < H; ++Y)
    for (int X = 0; X < W; ++X) {
      if (X >= Expected.width() || Y >= Expected.height() || X >= Actual.width() || Y >= Actual.height()) {
        ++*Differing;
        continue;
      }
      const QRgb E = Expected.pixel(X, Y), A = Actual.pixel(X, Y);
      // The largest difference of the four channels decides, not their sum: 100 against 102 in
      // every channel passes, 100 against 103 in one fails.
      const int D = std::max({std::abs(qRed(E) - qRed(A)), std::abs(qGreen(E) - qGreen(A)),
                              std::abs(qBlue(E) - qBlue(A)), std::abs(qAlpha(E) - qAlpha(A))});
      if (D > Tolerance) {
        ++*Differing;
        Diff->setPixel(X, Y, qRgb(255, 0, 0));
      } else {
        // Grey is squeezed into 128 to 255, black becoming 128, so the red marks stand out.
        Diff->setPixel(X, Y, qRgb(128 + qGray(E) / 2, 128 + qGray(E) / 2, 128 + qGray(E) / 2));
      }
    }
  return *Differing == 0;
}

// A failed write is recorded without ending the test, so the remaining cases still run.
void SavePicture(const QImage& Image, const QString& Path) {
  // The highest compression: the references stay small in the tree.
  EXPECT_TRUE(Image.save(Path, "PNG", 0)) << Path.toStdString();
}

}  // namespace

// Keys "mode out" and "size x=9 y=9" with State "size x=20 y=20" and "unit V" give mode, the new
// size, then unit. A key repeated within State replaces its earlier line as well, as the search
// covers lines already added.
std::string Section(const std::string& Header, const std::string& Keys, const std::string& State) {
  std::vector<std::string> Out = Lines(Keys);
  for (const std::string& L : Lines(State)) {
    const auto At = std::find_if(Out.begin(), Out.end(), [&L](const std::string& O) { return Key(O) == Key(L); });
    if (At != Out.end())
      *At = L;
    else
      Out.push_back(L);
  }
  std::string Text = Header + "\n";
  for (const std::string& L : Out) Text += L + "\n";
  return Text;
}

// Sections must end with a line break, as the result of Section does, so that several can be
// joined.
std::string Project(const std::string& Sections) {
  return "LXGENERAL\nshowCompileState false\nLXSHEET\nname \"Blatt 1\"\n" + Sections;
}

// What the values handed to the GUI thread (through the dispatcher's queue
// and the run sheet's events) and the layout still have to do.
static void Settle() {
  // Handling one event may post another; each round takes up what the round before left. A chain
  // longer than the three rounds would still be pending.
  for (int I = 0; I < 3; ++I) {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
  }
}

QImage Draw(const TCase& Case) {
  TWorld::Clear();
  // Must precede the load, which looks for the file in this folder.
  if (Case.Text.find("\"lines.png\"") != std::string::npos) MakeLineDiagram(World->Dir.path());
  const std::string File = World->Dir.filePath(QStringLiteral("case.visu")).toStdString();
  {
    // The inner block closes the stream, so the whole text is on disk before it is loaded.
    std::ofstream Out(File, std::ios::binary | std::ios::trunc);
    Out << Case.Text;
  }
  if (!TFileLoad::LoadProjectFrom(File, World->Dir.path().toStdString() + "/")) return {};
  SetHiddenElementsVisible(false);
  CompileAndInit();
  Settle();

  // Nested elements are passed over; the picture is of the first one standing on the sheet itself.
  // With no such element, First stays null and the result is a null picture.
  TLXElement* First = nullptr;
  if (ActiveSheet)
    for (TLXElement* E : ActiveSheet->ElementList)
      if (!E->IsNested) {
        First = E;
        break;
      }

  Terminal->SetConnected(true);
  for (const std::string& V : Case.Values) Terminal->ProcessCommand(V + ";", nullptr, true);
  // For another kind the cast gives null and Ticks has no effect.
  if (auto* Chart = dynamic_cast<TLXTimeChart*>(First))
    for (int I = 1; I <= Case.Ticks; ++I) {
      // A curve that rises and falls, sampled once a second.
      Terminal->ProcessCommand("#1F" + std::to_string((I * 37) % 100) + ";", nullptr, true);
      // The time is passed in milliseconds, tick 20 as 20000, so the picture does not depend on
      // the clock. The value goes in first, so that the tick finds it.
      Chart->TimerTick(int64_t(I) * 1000);
      if (I % 10 == 0) TLXElement::RefreshDisplays();
    }
  // Brings in what came after the last tenth tick: of 45 ticks, those from 41 on.
  TLXElement::RefreshDisplays();
  Settle();
  for (const auto& [FX, FY] : Case.Clicks) {
    if (!First) break;
    // Painted once, as the Run page shows it before a user presses.
    (void)First->grab();
    // (0.5, 0.25) on a 200x100 element is the pixel (100, 25). Fractions must stay below 1, as 1
    // lies just outside.
    const QPoint At(int(FX * First->width()), int(FY * First->height()));
    // The click goes to the child under the point, as a real one would, in that child's own
    // coordinates; bare ground belongs to the element itself.
    QWidget* Target = First->childAt(At);
    if (!Target) Target = First;
    QTest::mouseClick(Target, Qt::LeftButton, {}, Target->mapFrom(First, At));
    Settle();
  }
  Terminal->SetConnected(false);

  QImage Image;
  if (Case.Sheet) {
    if (ActiveSheet) Image = ActiveSheet->grab().toImage();
  } else if (First) {
    Image = First->grab().toImage();
  }
  // CheckAll converts the reference to the same format, so pixels compare channel by channel. A
  // null picture stays null.
  return Image.convertToFormat(QImage::Format_ARGB32);
}

void CheckAll(const std::vector<TCase>& Cases) {
  const QString Refs = ReferenceFolder();
  const QString Failed = QCoreApplication::applicationDirPath() + QStringLiteral("/pictures-failed");
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const QImage Actual = Draw(Case);
    if (Actual.isNull()) {
      ADD_FAILURE() << Case.Name << ": nothing drawn (the project did not load, or holds no instrument)";
      continue;
    }
    const QString Name = QString::fromStdString(Case.Name);
    const QString RefPath = Refs + QLatin1Char('/') + Name + QStringLiteral(".png");
    // A missing or unreadable file gives a null picture, which is treated as having no reference.
    QImage Expected(RefPath);
    if (!Expected.isNull()) Expected = Expected.convertToFormat(QImage::Format_ARGB32);
    QImage Diff;
    int Differing = 0;
    const bool Same = !Expected.isNull() && Agree(Expected, Actual, &Diff, &Differing);
    // A matching picture writes nothing, even when rewriting, so unchanged references stay
    // untouched.
    if (Same) continue;
    if (Rewriting()) {
      QDir().mkpath(Refs);
      SavePicture(Actual, RefPath);
      std::printf("rewrote %s\n", RefPath.toLocal8Bit().constData());
      continue;
    }
    QDir().mkpath(Failed);
    const QString Base = Failed + QLatin1Char('/') + Name;
    SavePicture(Actual, Base + QStringLiteral("-actual.png"));
    if (Expected.isNull()) {
      ADD_FAILURE() << Case.Name << ": no reference " << RefPath.toStdString() << "; drawn: " << Base.toStdString()
                    << "-actual.png (LUMATRA_PICTURES_REWRITE=1 writes it)";
      continue;
    }
    SavePicture(Expected, Base + QStringLiteral("-expected.png"));
    SavePicture(Diff, Base + QStringLiteral("-diff.png"));
    ADD_FAILURE() << Case.Name << ": " << Differing << " pixels differ by more than " << Tolerance
                  << " levels (expected " << Expected.width() << "x" << Expected.height() << ", drawn "
                  << Actual.width() << "x" << Actual.height() << ")\n  reference: " << RefPath.toStdString()
                  << "\n  expected: " << Base.toStdString() << "-expected.png\n  actual:   " << Base.toStdString()
                  << "-actual.png\n  diff:     " << Base.toStdString() << "-diff.png";
  }
}

}  // namespace pictures
