#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>

#include "common/waiting.h"
#include "core/uLoadSaveProgress.h"
#include "SheetFixture.h"
#include "editing/uEditMode.h"
#include "shell/uSheetBckgnd.h"
#include "widgets/uDrawHelpers.h"

namespace {

using Sheets = SheetEnv;

std::vector<TSheet*> Visible() {
  std::vector<TSheet*> Out;
  for (TSheet* S : SheetList)
    if (!S->isHidden()) Out.push_back(S);
  return Out;
}

TEST_F(Sheets, StartsWithOneVisibleActiveSheet) {
  ASSERT_EQ(SheetList.size(), 1u);
  EXPECT_EQ(ActiveSheet, SheetList[0]);
  EXPECT_EQ(Visible(), SheetList);
  EXPECT_TRUE(FirstSheetFree);
  EXPECT_EQ(ActiveSheet->geometry(), QRect(0, 0, 640, 480 - 21));
  EXPECT_EQ(ActiveSheet->Background->Color, 0xE9DCD1);
}

TEST_F(Sheets, AddSwitchMoveAndDelete) {
  TSheet* First = ActiveSheet;
  auto* E0 = new TTestElement();

  Tabs.AddTab();  // a new sheet, hidden; the active one stays
  ASSERT_EQ(SheetList.size(), 2u);
  TSheet* Second = SheetList[1];
  EXPECT_EQ(ActiveSheet, First);
  EXPECT_TRUE(Second->isHidden());

  Second->Background->Color = 0x112233;
  Tabs.SelectTab(1);
  EXPECT_EQ(ActiveSheet, Second);
  EXPECT_EQ(Visible(), std::vector<TSheet*>{Second});
  EXPECT_EQ(Tabs.ActiveColor(), 0x112233);
  auto* E1 = new TTestElement();  // lands on the active sheet
  EXPECT_EQ(TSheet::SheetOfElement(E1), 1);

  // Moving keeps the selected sheet active at its new place.
  Tabs.AddTab();
  TSheet* Third = SheetList[2];
  Tabs.MoveRight(1);
  EXPECT_EQ(SheetList, (std::vector<TSheet*>{First, Third, Second}));
  EXPECT_EQ(Tabs.Index(), 2);
  EXPECT_EQ(ActiveSheet, Second);
  EXPECT_EQ(TSheet::SheetOfElement(E1), 2);
  EXPECT_EQ(TSheet::SheetOfElement(E0), 0);

  // Deleting the selected first tab makes the former second sheet active.
  Tabs.SelectTab(0);
  QPointer<TLXElement> Freed = E0;
  Tabs.DeleteTab(0);
  EXPECT_EQ(SheetList, (std::vector<TSheet*>{Third, Second}));
  EXPECT_EQ(ActiveSheet, Third);
  EXPECT_EQ(Visible(), std::vector<TSheet*>{Third});
  EXPECT_TRUE(Freed.isNull());
  EXPECT_EQ(Tabs.Captions(), (std::vector<std::string>{"Blatt 3", "Blatt 2"}));
}

TEST_F(Sheets, DeletingASheetFreesEachElementOnce) {
  Tabs.AddTab();
  Tabs.SelectTab(1);
  auto* Owner = new TTestElement();
  QPointer<TLXElement> Sub = Owner->CreateNested(cmOutput, "Out");
  QPointer<TLXElement> Attached = Owner->CreateNested<TAttachedLXElement>(cmNumericIn, "Cntrl");
  QPointer<TLXElement> Other = new TTestElement();
  TLXElement* Raw = Other.data();
  EXPECT_EQ(TSheet::TotalElementCount(), 4);
  Tabs.SelectTab(0);
  Tabs.DeleteTab(1);
  EXPECT_TRUE(Sub.isNull());
  EXPECT_TRUE(Attached.isNull());
  EXPECT_TRUE(Other.isNull());
  EXPECT_EQ(TSheet::SheetOfElement(Raw), -1);
  EXPECT_EQ(TSheet::TotalElementCount(), 0);
}

TEST_F(Sheets, EditModeAndLanguageWalks) {
  auto* A = new TTestElement();
  Tabs.AddTab();
  Tabs.SelectTab(1);
  auto* B = new TTestElement();
  // Every sheet's overlay shows in edit mode, hidden ones included; the tab
  // takes the active sheet's colour on the way in and out.
  Tabs.Bar->SetActiveColor(0x123456);
  TSheet::EnterEditMode();
  EXPECT_TRUE(EditMode.Active);
  for (TSheet* S : SheetList) EXPECT_FALSE(S->EditPanel->isHidden());
  EXPECT_EQ(Tabs.ActiveColor(), 0xE9DCD1);
  Tabs.Bar->SetActiveColor(0x123456);
  TSheet::LeaveEditMode();
  EXPECT_FALSE(EditMode.Active);
  for (TSheet* S : SheetList) EXPECT_TRUE(S->EditPanel->isHidden());
  EXPECT_EQ(Tabs.ActiveColor(), 0xE9DCD1);
  TSheet::LanguageChangedAll();
  EXPECT_EQ(A->Log, std::vector<std::string>{"language"});
  EXPECT_EQ(B->Log, std::vector<std::string>{"language"});
}

TEST_F(Sheets, TheScrolledAreaReachesEveryElement) {
  QWidget* Area = ActiveSheet->Client();
  auto Extent = [Area] { return QSize(Area->minimumWidth(), Area->minimumHeight()); };
  auto* Near = new TTestElement();
  Near->setGeometry(100, 200, 60, 40);
  auto* Far = new TTestElement();
  Far->setGeometry(1500, 900, 60, 40);
  EXPECT_EQ(Extent(), QSize(1560, 940));
  // Whatever held the extent moves back, shrinks, hides or goes: the area
  // follows once the event loop has come round.
  Far->move(300, 100);
  EXPECT_TRUE(WaitFor([&] { return Extent() == QSize(360, 240); })) << Extent().width() << "x" << Extent().height();
  Near->resize(400, 400);
  EXPECT_EQ(Extent(), QSize(500, 600));
  Near->resize(10, 10);
  EXPECT_TRUE(WaitFor([&] { return Extent() == QSize(360, 210); })) << Extent().width() << "x" << Extent().height();
  Far->hide();
  EXPECT_TRUE(WaitFor([&] { return Extent() == QSize(110, 210); })) << Extent().width() << "x" << Extent().height();
  Far->show();
  EXPECT_EQ(Extent(), QSize(360, 210));
  Far->Free();
  EXPECT_TRUE(WaitFor([&] { return Extent() == QSize(110, 210); })) << Extent().width() << "x" << Extent().height();
}

// Writes the project, empties it the way a new project does and reads it back.
class SheetFile : public SheetEnv {
 protected:
  void SetUp() override {
    SheetEnv::SetUp();
    ASSERT_TRUE(Dir.isValid());
    TSheet::RegisterFileSet();
    TFileLoad::Hooks.ProjectContent = [] {
      TProjectContent C;
      C.Sheets = TSheet::SavedSheets();
      return C;
    };
    TFileLoad::Hooks.ClearProject = [this] { NewProject(); };
    TFileLoad::ProjectFile = Dir.filePath("p.visu").toStdString();
  }
  void TearDown() override {
    TFileLoad::Hooks = TFileLoadHooks();
    SheetEnv::TearDown();
  }
  void NewProject() {
    ActiveSheet->hide();
    for (int I = int(SheetList.size()) - 1; I >= 1; --I) TSheet::SheetDelete(nullptr, I);
    SheetList[0]->ClearElements();
    Tabs.Bar->Clear();
    ActiveSheet = SheetList[0];
    ActiveSheet->Background->Clear();
    ActiveSheet->show();
    FirstSheetFree = true;
  }
  bool Load() { return TFileLoad::LoadProjectFrom(TFileLoad::ProjectFile, Dir.path().toStdString() + "/"); }
  std::string FileText() {
    QFile F(QString::fromStdString(TFileLoad::ProjectFile));
    if (!F.open(QIODevice::ReadOnly)) return {};
    return F.readAll().toStdString();
  }
  void WriteFile(const std::string& Text) {
    QFile F(QString::fromStdString(TFileLoad::ProjectFile));
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(Text.data(), qint64(Text.size()));
  }
  QTemporaryDir Dir;
};

TEST_F(SheetFile, ThreeSheetsRoundTrip) {
  Tabs.SetCaption(0, "Pumpen");
  ActiveSheet->Background->SetColor(0x0000AA);
  ActiveSheet->Background->SetPicMode(TSheetBckgnd::pmStretch);
  ActiveSheet->Background->SetPicWidth(1024);
  ActiveSheet->Background->SetPicHeight(768);
  Tabs.AddTab();
  Tabs.AddTab();
  Tabs.SetCaption(1, "Ventile");
  SheetList[1]->Background->SetColor(0x00BB00);
  SheetList[2]->Background->SetPicMode(TSheetBckgnd::pmOrig);
  ASSERT_TRUE(TFileLoad::SaveProject());
  const std::string Text = FileText();
  EXPECT_NE(
      Text.find("LXSHEET\nname \"Pumpen\"\npicFile \"\"\npicMode stretch\npicWidth 1024\npicHeight 768\nbckColor "),
      std::string::npos)
      << Text;

  NewProject();
  ASSERT_EQ(SheetList.size(), 1u);
  ASSERT_TRUE(Load());
  ASSERT_EQ(SheetList.size(), 3u);
  EXPECT_EQ(Tabs.Captions(), (std::vector<std::string>{"Pumpen", "Ventile", "Blatt 3"}));
  EXPECT_EQ(SheetList[0]->Background->Color, 0x0000AA);
  EXPECT_EQ(SheetList[0]->Background->PicMode, TSheetBckgnd::pmStretch);
  EXPECT_EQ(SheetList[0]->Background->PicWidth, 1024);
  EXPECT_EQ(SheetList[0]->Background->PicHeight, 768);
  EXPECT_EQ(SheetList[1]->Background->Color, 0x00BB00);
  EXPECT_EQ(SheetList[2]->Background->PicMode, TSheetBckgnd::pmOrig);
  // The sheet of the last section read is the active one.
  EXPECT_EQ(ActiveSheet, SheetList[2]);
  EXPECT_EQ(Tabs.ActiveColor(), SheetList[2]->Background->Color);
}

TEST_F(SheetFile, PictureSizeLimitAndFilesWithoutSheets) {
  WriteFile("LXSHEET\nname \"A\"\npicWidth 9001\npicHeight 9000\n");
  const int32_t Before = ActiveSheet->Background->PicWidth;
  ASSERT_TRUE(Load());
  EXPECT_EQ(ActiveSheet->Background->PicWidth, Before);
  EXPECT_EQ(ActiveSheet->Background->PicHeight, 9000);
  EXPECT_EQ(Tabs.Captions(), std::vector<std::string>{"A"});

  // Without any sheet section everything lands on the first sheet.
  WriteFile("LXGENERAL\n");
  ASSERT_TRUE(Load());
  EXPECT_EQ(SheetList.size(), 1u);
  EXPECT_EQ(FirstSheetFree, true);
}

TEST_F(SheetFile, ElementsFollowTheirSheetSection) {
  TFLSet::Create("LXTESTELEM", [] { return static_cast<TFLObject*>(new TTestElement()); });
  TFLEString::Create("denom")->Bind<TLXElement>(&TLXElement::GetDenom, &TLXElement::SetDenom);
  TFLSet* ElemSet = TFileLoad::SetNamed("LXTESTELEM");
  auto Make = [&](const char* Name) {
    auto* E = new TTestElement();
    E->LXFileLoadSet = ElemSet;
    E->SetDenom(Name);
    return E;
  };
  Make("a");
  TLXElement* B = Make("b");
  B->CreateNested(cmOutput, "Out");  // saved by its owner, never on its own
  Tabs.AddTab();
  Tabs.SelectTab(1);
  Make("c");
  ASSERT_TRUE(TFileLoad::SaveProject());
  const std::string Text = FileText();
  EXPECT_EQ(Text.find("Out"), std::string::npos);

  ASSERT_TRUE(Load());
  ASSERT_EQ(SheetList.size(), 2u);
  auto Names = [](TSheet* S) {
    std::vector<std::string> N;
    for (TLXElement* E : S->ElementList) N.push_back(E->Denom);
    return N;
  };
  EXPECT_EQ(Names(SheetList[0]), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(Names(SheetList[1]), std::vector<std::string>{"c"});
}

// A picture file of the given size in the temporary folder.
std::string Picture(const QTemporaryDir& Dir, int W, int H) {
  QImage Image(W, H, QImage::Format_RGB32);
  Image.fill(Qt::red);
  const QString Name = Dir.filePath(QString("pic%1x%2.png").arg(W).arg(H));
  Image.save(Name);
  return Name.toStdString();
}

// A background set as given, then pointed at a fresh picture of PicW x PicH.
std::unique_ptr<TSheetBckgnd> Loaded(const QTemporaryDir& Dir, int PicW, int PicH, int Mode, int Width, int Height) {
  auto B = std::make_unique<TSheetBckgnd>();
  B->PicWidth = Width;
  B->PicHeight = Height;
  B->PicMode = Mode;
  B->SetPicFile(Picture(Dir, PicW, PicH));
  return B;
}

TEST(SheetBackground, PictureScaling) {
  QTemporaryDir Dir;
  ASSERT_TRUE(Dir.isValid());
  struct Case {
    const char* What;
    int PicW, PicH, Mode, Width, Height, DrawW, DrawH;
  };
  const Case Cases[] = {
      {"fixWidth 300", 400, 200, TSheetBckgnd::pmFixWidth, 300, 0, 300, 150},
      {"fixHeight 100", 400, 200, TSheetBckgnd::pmFixHeight, 0, 100, 200, 100},
      {"fixHeight 101", 400, 200, TSheetBckgnd::pmFixHeight, 0, 101, 202, 101},
      {"2.5 goes to 2", 4, 2, TSheetBckgnd::pmFixWidth, 5, 0, 5, 2},
      {"3.5 goes to 4", 4, 2, TSheetBckgnd::pmFixWidth, 7, 0, 7, 4},
      {"stretch", 4, 2, TSheetBckgnd::pmStretch, 30, 40, 30, 40},
      {"orig", 4, 2, TSheetBckgnd::pmOrig, 30, 40, 4, 2},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.What);
    const auto B = Loaded(Dir, C.PicW, C.PicH, C.Mode, C.Width, C.Height);
    EXPECT_EQ(B->DrawWidth, C.DrawW);
    EXPECT_EQ(B->DrawHeight, C.DrawH);
    EXPECT_EQ(B->DrawnBitmap().size(), QSize(C.DrawW, C.DrawH));
  }
  TSheetBckgnd B;
  B.SetPicFile(Dir.filePath("missing.png").toStdString());
  EXPECT_TRUE(B.Picture.isNull());
  EXPECT_TRUE(B.DrawnBitmap().isNull());
  EXPECT_EQ(B.PicFile, Dir.filePath("missing.png").toStdString());  // kept and saved again
}

// The settings a project file gives one after the other, each a new drawn
// size, scale the picture once, when it is painted, and only as far as the
// painted area shows it.
TEST(SheetBackground, ThePictureIsScaledOnceWhenPaintedAndOnlyAsFarAsItShows) {
  QTemporaryDir Dir;
  ASSERT_TRUE(Dir.isValid());
  TSheetBckgnd B;
  B.SetPicFile(Picture(Dir, 40, 30));
  B.SetPicMode(TSheetBckgnd::pmStretch);
  B.SetPicWidth(9000);
  B.SetPicHeight(9000);
  EXPECT_TRUE(B.Bitmap.isNull()) << "scaled before it was painted";
  const auto Paint = [&B](QSize Area) {
    QImage Target(Area, QImage::Format_RGB32);
    Target.fill(Qt::white);
    QPainter P(&Target);
    PaintSheetBackground(P, B, Target.rect());
    P.end();
    return Target;
  };
  const struct {
    QSize Area, Made;
    bool Anew;
  } Cases[] = {
      {{300, 200}, {300, 200}, true},   // the part shown
      {{300, 200}, {300, 200}, false},  // kept
      {{200, 100}, {300, 200}, false},  // a smaller area shows part of it
      {{500, 400}, {500, 400}, true},   // a larger one needs more
      {{9500, 50}, {9000, 400}, true},  // never wider than drawn
  };
  qint64 Made = 0;
  for (const auto& C : Cases) {
    SCOPED_TRACE(std::to_string(C.Area.width()) + "x" + std::to_string(C.Area.height()));
    const QImage Shown = Paint(C.Area);
    EXPECT_EQ(Shown.pixel(C.Area.width() / 2, C.Area.height() / 2), qRgb(255, 0, 0));
    EXPECT_EQ(B.Bitmap.size(), C.Made);
    EXPECT_EQ(B.Bitmap.cacheKey() != Made, C.Anew);
    Made = B.Bitmap.cacheKey();
  }
  // A picture drawn smaller than the area is made whole, as before.
  B.SetPicHeight(600);
  B.SetPicWidth(900);
  Paint({1000, 700});
  EXPECT_EQ(B.Bitmap.size(), QSize(900, 600));
}

// A line diagram: one-pixel lines at many spacings, a few coloured strokes
// and a ramp, as a plan drawn for a background; thin lines show any change
// of filter.
QImage LineDiagram(int W, int H) {
  QImage Img(W, H, QImage::Format_RGB32);
  Img.fill(Qt::white);
  QPainter P(&Img);
  for (int x = 0, Gap = 1; x < W; x += Gap, Gap = Gap % 9 + 1) P.fillRect(x, 0, 1, H / 3, Qt::black);
  for (int y = H / 3, Gap = 2; y < H; y += Gap, Gap = Gap % 7 + 2) P.fillRect(0, y, W / 2, 1, QColor(200, 0, 40));
  P.setPen(QColor(0, 90, 255));
  P.drawLine(W / 2, H / 3, W - 1, H - 1);
  P.drawLine(W - 1, H / 3, W / 2, H - 1);
  for (int x = W / 2; x < W; ++x) P.fillRect(x, H - H / 8, 1, H / 8, QColor(x * 255 / W, 128, 255 - x * 255 / W));
  return Img;
}

// The largest difference of one channel between two pictures of one size.
int MaxChannelDiff(const QImage& A, const QImage& B) {
  if (A.size() != B.size()) return 256;
  int Most = 0;
  for (int y = 0; y < A.height(); ++y)
    for (int x = 0; x < A.width(); ++x) {
      const QRgb P = A.pixel(x, y), Q = B.pixel(x, y);
      Most = std::max({Most, std::abs(qRed(P) - qRed(Q)), std::abs(qGreen(P) - qGreen(Q)), std::abs(qBlue(P) - qBlue(Q))});
    }
  return Most;
}

// A picture drawn larger than the sheet shows only the part it shows, and
// that part is as the whole picture smoothly scaled would show there: thin
// lines keep their grey, within 2 levels a channel, shrunk or grown.
TEST(SheetBackground, APartShowsAsTheWholeScaledPictureWould) {
  QTemporaryDir Dir;
  ASSERT_TRUE(Dir.isValid());
  const struct {
    const char* What;
    int PicW, PicH, Mode, Width, Height;
    QSize Area;
  } Cases[] = {
      {"line diagram at fixWidth 1280", 2400, 1600, TSheetBckgnd::pmFixWidth, 1280, 0, {1280, 720}},
      {"shrunk at fixHeight, wider than shown", 1200, 900, TSheetBckgnd::pmFixHeight, 0, 700, {640, 459}},
      {"grown by stretching", 300, 200, TSheetBckgnd::pmStretch, 2000, 1500, {1024, 768}},
      {"grown across, shrunk along", 900, 300, TSheetBckgnd::pmStretch, 1800, 200, {800, 600}},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.What);
    const QString File = Dir.filePath(QString("diagram%1x%2.png").arg(C.PicW).arg(C.PicH));
    ASSERT_TRUE(LineDiagram(C.PicW, C.PicH).save(File));
    TSheetBckgnd B;
    B.PicWidth = C.Width;
    B.PicHeight = C.Height;
    B.PicMode = C.Mode;
    B.SetPicFile(File.toStdString());
    const QSize Drawn(B.DrawWidth, B.DrawHeight);
    const auto Paint = [&](const QImage* Whole) {
      QImage Target(C.Area, QImage::Format_RGB32);
      QPainter P(&Target);
      if (Whole) {
        P.fillRect(Target.rect(), TColorToQColor(B.Color));
        P.drawImage(0, 0, *Whole);
      } else {
        PaintSheetBackground(P, B, Target.rect());
      }
      P.end();
      return Target;
    };
    const QImage Shown = Paint(nullptr);
    EXPECT_NE(B.Bitmap.size(), Drawn) << "made whole";
    const QImage Whole = QImage(File).scaled(Drawn, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    EXPECT_LE(MaxChannelDiff(Shown, Paint(&Whole)), 2);
  }
}

// What the property page's fields were told, in order.
struct TRecordedFields : TSizeFields {
  std::vector<TSizeFieldState> Shown;
  void Show(const TSizeFieldState& State) override { Shown.push_back(State); }
};

TEST(SheetBackground, SizeFieldsFollowTheMode) {
  QTemporaryDir Dir;
  ASSERT_TRUE(Dir.isValid());
  TRecordedFields Fields;
  SizeEntry = &Fields;
  TSheetBckgnd B;
  B.PicWidth = 300;
  B.PicHeight = 100;
  B.SetPicFile(Picture(Dir, 400, 200));  // fixWidth: drawn 300 x 150
  struct Case {
    int Mode;
    TSizeFieldState Fields;
  };
  const Case Cases[] = {
      {TSheetBckgnd::pmStretch, {true, true, 300, 100}},
      {TSheetBckgnd::pmOrig, {false, false, 400, 200}},
      // Orig left the configured sizes alone.
      {TSheetBckgnd::pmStretch, {true, true, 300, 100}},
      {TSheetBckgnd::pmFixWidth, {true, false, 300, 150}},
      {TSheetBckgnd::pmFixHeight, {false, true, 200, 100}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Mode);
    Fields.Shown.clear();
    B.SetPicMode(C.Mode);
    ASSERT_EQ(Fields.Shown.size(), 1u);
    EXPECT_EQ(Fields.Shown.back(), C.Fields);
    EXPECT_EQ(B.GetShownWidth(), C.Fields.Width);
    EXPECT_EQ(B.GetShownHeight(), C.Fields.Height);
  }
  // The same mode again neither rescales nor tells the fields.
  Fields.Shown.clear();
  B.Bitmap = QImage();
  B.SetPicMode(TSheetBckgnd::pmFixHeight);
  EXPECT_TRUE(Fields.Shown.empty());
  EXPECT_TRUE(B.Bitmap.isNull());
  // The same file name again reloads it: the picture changed on disk.
  QFile::remove(QString::fromStdString(B.PicFile));
  QImage(800, 200, QImage::Format_RGB32).save(QString::fromStdString(B.PicFile));
  B.SetPicFile(B.PicFile);
  EXPECT_EQ(B.Picture.size(), QSize(800, 200));
  EXPECT_EQ(Fields.Shown.back(), (TSizeFieldState{false, true, 400, 100}));
  SizeEntry = nullptr;
}

TEST(SheetBackground, SizesWithoutAPictureToMakeGiveNoneAndNoCrash) {
  QTemporaryDir Dir;
  ASSERT_TRUE(Dir.isValid());
  struct Case {
    const char* What;
    int PicW, PicH, Mode, Width, Height;
  };
  const Case Cases[] = {
      {"zero width", 40, 20, TSheetBckgnd::pmStretch, 0, 20},
      {"negative height", 40, 20, TSheetBckgnd::pmStretch, 20, -5},
      {"most negative width", 40, 20, TSheetBckgnd::pmFixWidth, INT32_MIN, 0},
      // 9000 wide at a ratio of 1:2000 would be 18 million rows.
      {"too large to make", 1, 2000, TSheetBckgnd::pmFixWidth, 9000, 0},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.What);
    const auto B = Loaded(Dir, C.PicW, C.PicH, C.Mode, C.Width, C.Height);
    EXPECT_FALSE(B->Picture.isNull());
    EXPECT_TRUE(B->DrawnBitmap().isNull());
    QImage Target(50, 50, QImage::Format_RGB32);
    QPainter P(&Target);
    PaintSheetBackground(P, *B, Target.rect());
    P.end();
    EXPECT_EQ(Target.pixel(0, 0), TColorToQColor(TSheetBckgnd::DefaultColor).rgb());
  }
}

TEST_F(Sheets, ThePictureIsPaintedOneToOneAndCutAtTheEdge) {
  QTemporaryDir Dir;
  ASSERT_TRUE(Dir.isValid());
  TSheetBckgnd& B = *ActiveSheet->Background;
  B.PicMode = TSheetBckgnd::pmOrig;
  B.SetColor(0x00FF00);
  B.SetPicFile(Picture(Dir, 120, 80));  // red
  ActiveSheet->Client()->resize(100, 200);
  const QImage Shown = ActiveSheet->Client()->grab().toImage();
  struct Probe {
    QPoint At;
    QColor Colour;
  };
  const Probe Probes[] = {
      {{0, 0}, Qt::red}, {{99, 79}, Qt::red}, {{50, 80}, Qt::green}, {{99, 81}, Qt::green}, {{0, 199}, Qt::green}};
  for (const Probe& Pr : Probes) EXPECT_EQ(Shown.pixelColor(Pr.At), Pr.Colour) << Pr.At.x() << "," << Pr.At.y();
}

}  // namespace
