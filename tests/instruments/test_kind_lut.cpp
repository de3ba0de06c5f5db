// The lookup table: table files in a temporary folder and what their
// lookups give, the grid index against a plain search, the viewer's own
// copy, publication through a real compile with values from a peer, and
// the project file.
#include <QFile>
#include <QTest>
#include <cmath>
#include <random>

#include "common/odd_files.h"
#include "core/uDynaFunctions.h"
#include "core/uFileAccess.h"
#include "instruments/base/uCompileAndInit.h"
#include "instruments/kind_net_fixture.h"
#include "instruments/kinds/lut/uLXLUT.h"
#include "instruments/kinds/numericdisp/uLXNumericDisp.h"

namespace {

// Non-ASCII letters are written as UTF-8 bytes, so the comparison does not depend on the encoding
// the compiler assumes for the source.
const std::string kFulfilled = "Anforderungen erf\xC3\xBCllt.";
const std::string kLoadError = "Fehler beim Laden der Datei";
// The literal is split because a hex escape takes in every hex digit that follows: joined up, the
// two letters f would become part of \x96.
const std::string kOpenError =
    "Fehler beim \xC3\x96"
    "ffnen der Datei.";
const std::string kNoFile = "Keine Datei angegeben!";
const std::string kAscending = "Fehler: Indexwerte m\xC3\xBCssen aufsteigend sein.";

// Points the static project path at the temporary folder, so that table names without a folder are
// found among the files a test writes there. The path is shared by the whole process, so the old
// one is kept and put back before the base class tears down.
class LUTTest : public KindEnv {
 protected:
  void SetUp() override {
    KindEnv::SetUp();
    OldProjectPath = TFileLoad::ProjectPath;
    TFileLoad::ProjectPath = Dir.path().toStdString() + "/";
  }
  void TearDown() override {
    TFileLoad::ProjectPath = OldProjectPath;
    KindEnv::TearDown();
  }

  // Writes the bytes as given, without text translation, so "\r\n" reaches the reader unchanged,
  // and replaces a file of the same name. The file is closed when F goes out of scope, before the
  // caller loads it. A failed ASSERT leaves only this helper, not the calling test.
  void WriteFile(const std::string& Name, const std::string& Text) {
    QFile F(Dir.filePath(QString::fromStdString(Name)));
    ASSERT_TRUE(F.open(QIODevice::WriteOnly | QIODevice::Truncate));
    F.write(Text.data(), qint64(Text.size()));
  }

  std::string OldProjectPath;
};

// The row at or below x found by looking at every row.
int32_t PlainIndex(const std::vector<double>& X, double x) {
  // Starting at 0 makes an argument below the first row, and a NaN, end up at row 0.
  int32_t R = 0;
  // A row counts as reached from 1e-8 below it: for a row at 10, x = 10 - 5e-9 passes because 10 -
  // 1e-8 <= x. The loop runs to the end and the last match wins, which is the nearest row below
  // only if X ascends.
  for (size_t I = 0; I < X.size(); ++I)
    if (X[I] - 1e-8 <= x) R = int32_t(I);
  return R;
}

// Every row of the table goes through the same path: name the file, write it, load it with
// PrepareLUT, then compare status, validity and one lookup. An unusable table has to give NaN from
// Lookup as well as an error text.
TEST_F(LUTTest, FilesArgumentsAndResults) {
  const double NaN = std::nan("");
  const char* Three = "0 0\n10 100\n20 50\n";
  const char* Uneven = "0 1\n97 2\n98 3\n99 4\n100 5\n";
  struct Row {
    const char* Name;
    const char* File;  // null: no file name; "-": a name without a file
    double X;
    bool Interpolate;
    double Want;  // NaN: not published
    std::string Status;
  };
  // Interpolation is linear between neighbours: 15 lies halfway from (10, 100) to (20, 50) and
  // gives 75. Outside the rows the end values hold, so -3 gives 0 and 25 gives 50. Within the
  // tolerance of a row its own value is returned: 10 + 5e-9 must give exactly 100, not a value
  // slightly below. In "TAB and comma" the 0,5 is read as 0.5, so 0.75 lies above the last row and
  // gives 1. A NaN argument gives NaN although the table is valid.
  const Row Rows[] = {
      {"between rows", Three, 5, true, 50, kFulfilled},
      {"falling", Three, 15, true, 75, kFulfilled},
      {"below the first row", Three, -3, true, 0, kFulfilled},
      {"above the last row", Three, 25, true, 50, kFulfilled},
      {"on a row", Three, 10, true, 100, kFulfilled},
      {"rounded down", Three, 5, false, 0, kFulfilled},
      {"rounded down below the last", Three, 19.9, false, 100, kFulfilled},
      {"the last row", Three, 20, false, 50, kFulfilled},
      {"just below a row", Three, 10 - 5e-9, false, 100, kFulfilled},
      {"just above a row", Three, 10 + 5e-9, true, 100, kFulfilled},
      {"uneven, far below", Uneven, 60, false, 1, kFulfilled},
      {"uneven, between", Uneven, 97.5, false, 2, kFulfilled},
      {"uneven, interpolated", Uneven, 97.5, true, 2.5, kFulfilled},
      {"equal X", "1 1\n1 2\n", 1, false, NaN, kAscending},
      {"falling X", "2 1\n1 2\n", 1, false, NaN, kAscending},
      {"no blank", "1;2\n", 1, false, NaN, kLoadError},
      {"a letter", "1 a\n", 1, false, NaN, kLoadError},
      {"rows after an empty line", "0 0\n10 10\n\n20 100\n", 15, false, 10, kFulfilled},
      {"CR LF", "0 0\r\n10 100\r\n", 5, true, 50, kFulfilled},
      {"TAB and comma", "0\t0\n0,5\t1\n", 0.75, false, 1, kFulfilled},
      {"one row, below", "5 7\n", -1e300, true, 7, kFulfilled},
      {"one row, on it", "5 7\n", 5, false, 7, kFulfilled},
      {"one row, above", "5 7\n", 1e300, true, 7, kFulfilled},
      {"an empty file", "", 0, false, NaN, kLoadError},
      {"an empty first line", "\n1 1\n", 0, false, NaN, kLoadError},
      {"NaN", Three, NaN, true, NaN, kFulfilled},
      {"far below", Three, -1e300, true, 0, kFulfilled},
      {"far above", Three, 1e300, false, 50, kFulfilled},
      {"no file name", nullptr, 0, false, NaN, kNoFile},
      {"a missing file", "-", 0, false, NaN, kOpenError},
  };
  int I = 0;
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Name);
    auto* L = static_cast<TLXLUT*>(TLXLUT::ElemCreate());
    // Each case has its own element and file name, so neither a loaded table nor a file on disk
    // can carry over to the next one.
    const std::string Name = "table" + std::to_string(I++) + ".txt";
    if (R.File) L->SetFilename(Name);
    // The null test comes first because std::string must not be built from a null pointer. The
    // conversion is needed because comparing two char pointers would compare addresses, not text.
    if (R.File && std::string(R.File) != "-") WriteFile(Name, R.File);
    L->SetInterpolate(R.Interpolate);
    L->PrepareLUT();
    EXPECT_EQ(L->StatusText, R.Status);
    EXPECT_EQ(L->TableValid, R.Status == kFulfilled);
    const double Got = L->Lookup(R.X);
    // NaN is unequal to itself, so EXPECT_EQ could not confirm it.
    if (std::isnan(R.Want))
      EXPECT_TRUE(std::isnan(Got)) << Got;
    else
      EXPECT_EQ(Got, R.Want);
    L->Free();
  }
}

// Compares GetIndex with the plain search on 10000 rows of differing spacing. PlainIndex visits
// every row, so the 20000 arguments for each of the four spacings cost 800 million comparisons in
// all; larger counts lengthen the test accordingly.
TEST_F(LUTTest, TheGridIndexFindsTheSameRowsAsAPlainSearch) {
  // A fixed seed makes a failure repeatable with the same standard library.
  std::mt19937 Rng(7);
  struct Spacing {
    const char* Name;
    std::function<double(int)> Gap;
  };
  std::uniform_real_distribution<double> U(0, 1);
  // The lambdas hold U and Rng by reference, so both are declared before this array and outlive
  // it. All gaps are positive, which keeps X strictly ascending, and the smallest, 0.001, is far
  // wider than the 1e-8 tolerance, so no argument is close to two rows at once.
  const Spacing Spacings[] = {
      {"even", [](int) { return 0.5; }},
      {"random", [&](int) { return 0.001 + U(Rng); }},
      // A dense cluster, then wide gaps: most grid cells hold no row, one holds thousands.
      {"clustered", [&](int I) { return I < 5000 ? 0.001 : 50 + 100 * U(Rng); }},
      {"growing", [](int I) { return 0.001 * (1 + I) * (1 + I); }},
  };
  for (const Spacing& S : Spacings) {
    SCOPED_TRACE(S.Name);
    TLUTTable T;
    // A negative start puts rows on both sides of zero.
    double X = -123.25;
    for (int I = 0; I < 10000; ++I) {
      T.X.push_back(X);
      T.Y.push_back(I);
      X += S.Gap(I);
    }
    // Runs once all rows are in place, since the index is built from the rows and GetIndex is to
    // be tested with it.
    T.BuildFastIndex();
    // Ten units beyond each end, so that arguments before the first and after the last row are
    // drawn too.
    const double Lo = T.X.front() - 10, Hi = T.X.back() + 10;
    std::uniform_real_distribution<double> Arg(Lo, Hi);
    std::uniform_int_distribution<size_t> Row(0, T.X.size() - 1);
    for (int N = 0; N < 20000; ++N) {
      double x = Arg(Rng);
      // Of four arguments one is exactly a row, one lies 2e-9 below a row, and two are spread over
      // the whole range. The second kind is inside the tolerance, so the row itself is expected
      // and not the one before it.
      if (N % 4 == 0) x = T.X[Row(Rng)];
      if (N % 4 == 1) x = T.X[Row(Rng)] - 2e-9;
      // ASSERT stops at the first difference, which keeps a broken index from printing thousands
      // of failures.
      ASSERT_EQ(T.GetIndex(x), PlainIndex(T.X, x)) << x;
    }
  }
}

TEST_F(LUTTest, TheViewerReadsIntoItsOwnCopy) {
  WriteFile("v.txt", "0 0\n10 100\n");
  auto* L = static_cast<TLXLUT*>(TLXLUT::ElemCreate());
  L->SetFilename("  v.txt \t");
  EXPECT_EQ(L->FileName, "v.txt") << "blanks and control characters around the name go";
  EXPECT_EQ(L->FileLabel->text(), QStringLiteral("v.txt"));
  L->SetInterpolate(true);
  L->PrepareLUT();
  ASSERT_TRUE(L->TableValid);

  // The file now differs from what PrepareLUT loaded, which lets the checks below tell the two
  // sets of rows apart.
  WriteFile("v.txt", "0 0\n1 1\n2 2\n");
  std::string Status;
  // This call reads the file again, and GetXValues and GetYValues then return the rows of that
  // reading. The table used by Lookup must stay untouched: the loaded rows give 50 for 5, whereas
  // the new file ends at 2.
  L->GetTableStatus(Status);
  EXPECT_EQ(Status, "Wertetabelle: " + kFulfilled);
  std::vector<double> Xs, Ys;
  L->GetXValues(Xs);
  L->GetYValues(Ys);
  EXPECT_EQ(Xs, (std::vector<double>{0, 1, 2}));
  EXPECT_EQ(Ys, (std::vector<double>{0, 1, 2}));
  EXPECT_EQ(L->Lookup(5), 50) << "lookups keep what the compile loaded";

  ASSERT_TRUE(QFile::remove(Dir.filePath(QStringLiteral("v.txt"))));
  // A failed reading changes the status only. The viewer keeps its last rows, and the loaded table
  // stays valid.
  L->GetTableStatus(Status);
  EXPECT_EQ(Status, "Wertetabelle: " + kOpenError);
  L->GetXValues(Xs);
  EXPECT_EQ(Xs, (std::vector<double>{0, 1, 2})) << "the values last read stay";
  EXPECT_TRUE(L->TableValid);
  EXPECT_EQ(L->Lookup(5), 50);

  WriteFile("v.txt", "3 0\n1 1\n");
  L->GetTableStatus(Status);
  EXPECT_EQ(Status, "Wertetabelle: " + kAscending);
}

// A table file that is no plain file or far too large cannot be opened: a
// FIFO must not block the compile, /dev/zero must not fill the memory.
TEST_F(LUTTest, OddFilesCannotBeOpened) {
  const std::vector<OddFile> Odd = MakeOddFiles(Dir.path().toStdString(), TFileAccess::MaxTableBytes);
  // Without this check an empty list would let the loop, and with it the test, pass without trying
  // a file.
  ASSERT_FALSE(Odd.empty());
  // Set up before the first PrepareLUT, so that an open during any of the loads below is noticed.
  FifoWatch Watch(Odd);
  auto* L = static_cast<TLXLUT*>(TLXLUT::ElemCreate());
  std::string Status;
  for (const OddFile& F : Odd) {
    SCOPED_TRACE(F.Name);
    L->SetFilename(F.Path);
    L->PrepareLUT();
    EXPECT_EQ(L->StatusText, kOpenError);
    EXPECT_FALSE(L->TableValid);
    // The viewer reads the file on its own path, so it has to refuse the same files as the compile
    // does.
    L->GetTableStatus(Status);
    EXPECT_EQ(Status, "Wertetabelle: " + kOpenError);
  }
  EXPECT_EQ(Watch.Opened(), 0) << "a FIFO was opened";
  // A plain table behind a link is read.
  WriteFile("plain.txt", "0 0\n10 100\n");
  ASSERT_TRUE(QFile::link(Dir.filePath(QStringLiteral("plain.txt")), Dir.filePath(QStringLiteral("link.txt"))));
  L->SetFilename("link.txt");
  L->PrepareLUT();
  EXPECT_EQ(L->StatusText, kFulfilled);
  EXPECT_EQ(L->Lookup(10), 100);
  L->Free();
}

TEST_F(LUTTest, NewTableCaptionAndCompileState) {
  auto* L = static_cast<TLXLUT*>(TLXLUT::ElemCreate());
  EXPECT_EQ(L->Kind, 18u);
  EXPECT_EQ(L->size(), QSize(160, 40));
  EXPECT_EQ(L->Denom, "LUT");
  EXPECT_EQ(L->CaptionLabel->text(), QStringLiteral("LUT"));
  EXPECT_EQ(L->CaptionLabel->geometry(), QRect(28, 0, 157, 20));
  EXPECT_EQ(L->FileLabel->geometry(), QRect(3, 20, 157, 20));
  EXPECT_FALSE(L->Icon->pixmap().isNull()) << "the built-in picture";
  L->SetShowDenom(false);
  EXPECT_TRUE(L->CaptionLabel->text().isEmpty());
  L->SetShowDenom(true);
  L->SetFilename(std::string(50, 'k') + ".txt");
  // The name has 54 characters. Right alignment is tested as a flag, because alignment() may hold
  // a vertical part as well.
  EXPECT_TRUE(L->FileLabel->alignment() & Qt::AlignRight) << "a long name shows its end";

  WriteFile("c.txt", "1 2\n3 4\n");
  struct Row {
    const char* Name;
    const char* Denom;
    bool Disabled;
    const char* File;
    TColor Frame;
  };
  // The frame shows a verdict only for an enabled table with a name. The disabled case names a
  // missing file on purpose: it must get the neutral frame and not the invalid one.
  const Row Rows[] = {{"valid", "kl", false, "c.txt", clCompileValid},
                      {"no table", "kl", false, "none.txt", clCompileInvalid},
                      {"no name", "", false, "c.txt", clElementFrame},
                      {"disabled", "kl", true, "none.txt", clElementFrame}};
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Name);
    L->SetDenom(R.Denom);
    L->SetDisabled(R.Disabled);
    L->SetFilename(R.File);
    // The compile sets the state and ShowCompileState puts it on the frame, so the order matters.
    CompileAndInit();
    L->ShowCompileState();
    EXPECT_EQ(L->Frame->PenColor(), R.Frame);
  }
  L->SetDisabled(false);
  L->SetDenom("LUT");
  L->SetFilename("c.txt");
  Shot(L, QStringLiteral("lut"));
}

TEST_F(LUTTest, EveryKeySurvivesSaveAndLoadAndClone) {
  auto* L = static_cast<TLXLUT*>(TLXLUT::ElemCreate());
  L->SetDisabled(true);
  L->SetDenom("Kennlinie");
  L->SetShowDenom(false);
  L->setGeometry(12, 34, 170, 45);
  L->SetFilename("sub/k l.txt");
  L->SetInterpolate(true);
  L->SetHideInRun(true);
  // The comparison covers the order of the keys as well as their names.
  EXPECT_EQ(SectionKeys(SaveProjectLines(), "LXLUT"),
            (std::vector<std::string>{"disabled", "denom", "showDenom", "position", "size", "filename", "interpolate",
                                      "hideInRun"}));
  const std::string First = Save(QStringLiteral("a.visu"));
  EXPECT_NE(First.find("\nfilename \"sub/k l.txt\"\n"), std::string::npos) << First;
  Load(QStringLiteral("a.visu"));
  auto* Back = Only<TLXLUT>();
  ASSERT_NE(Back, nullptr);
  EXPECT_TRUE(Back->Interpolate.load());
  EXPECT_EQ(Back->FileName, "sub/k l.txt");
  // Saving the loaded project must give the same text as before, which catches a key that is
  // written but not read back, provided its value differs from the default.
  EXPECT_EQ(Save(QStringLiteral("b.visu")), First);
  TLXElement* Copy = Back->Clone();
  EXPECT_EQ(LUTEditElement, Copy);
  // The position is part of the file, so the copy is put where the original was. With the original
  // freed, the saved text must then equal the first one exactly.
  Copy->move(Back->pos());
  Back->Free();
  EXPECT_EQ(Save(QStringLiteral("c.visu")), First);
}

// Formulas of other instruments call the table; values come from a peer on
// a real TCP port on 127.0.0.1.
class LUTNet : public KindNetEnv {
 protected:
  void SetUp() override {
    KindNetEnv::SetUp();
    OldProjectPath = TFileLoad::ProjectPath;
    TFileLoad::ProjectPath = Dir.path().toStdString() + "/";
    OpenPort();
    QFile F(Dir.filePath(QStringLiteral("k.txt")));
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write("0 0\n10 100\n20 50\n");
  }
  void TearDown() override {
    TFileLoad::ProjectPath = OldProjectPath;
    KindNetEnv::TearDown();
  }

  // An empty name leaves the default name of the new element in place, which is "LUT".
  // Interpolation is switched on, so lookups between the rows of k.txt give values between them.
  TLXLUT* MakeTable(const std::string& Name) {
    auto* L = static_cast<TLXLUT*>(TLXLUT::ElemCreate());
    if (!Name.empty()) L->SetDenom(Name);
    L->SetFilename("k.txt");
    L->SetInterpolate(true);
    return L;
  }
  TLXNumericDisp* Display(const std::string& Formula) {
    auto* D = static_cast<TLXNumericDisp*>(TLXNumericDisp::ElemCreate());
    D->SetSource(Formula);
    return D;
  }
  // Waits up to 10 seconds while the event loop runs, so that data from the port can arrive and be
  // processed, and returns as soon as the value matches. The comparison is exact, so V must be a
  // number that the formula yields without rounding.
  static bool Shows(TLXElement* E, double V) {
    return QTest::qWaitFor([&] { return E->Value.load() == V; }, 10000);
  }

  std::string OldProjectPath;
};

TEST_F(LUTNet, FormulasCallTablesByTheirNames) {
  TLXLUT* Default = MakeTable("");
  TLXLUT* Long = MakeTable("Kennlinie_des_Sensors_Nummer_3");
  TLXNumericDisp* Twice = Display("lut(#1)*2");
  TLXNumericDisp* Cut = Display("kennlinie_des_senso(#1)");
  // "Kennlinie_des_Sensor" has exactly 20 characters; the formula above it stops one short. Its
  // lower case is not what fails, since lut finds "LUT" as well.
  TLXNumericDisp* ByFirst20 = Display("Kennlinie_des_Sensor(#1)");
  // Comes after all tables and displays are made, as the definitions are checked right after it.
  ConnectPeer();
  EXPECT_TRUE(Default->DefValid);
  EXPECT_TRUE(Long->DefValid);
  EXPECT_TRUE(Twice->DefValid) << "the default name \"LUT\" is called as lut";
  EXPECT_FALSE(Cut->DefValid) << "nineteen characters are not the name";
  EXPECT_TRUE(ByFirst20->DefValid) << "a long name is called by its first 20 characters";
  // Puts 5 on channel 1: the table gives 50, and the display that doubles it shows 100. With 15
  // the table gives 75 and the doubled value is 150.
  ASSERT_TRUE(Peer.SendString("#1F5;"));
  EXPECT_TRUE(Shows(Twice, 100));
  EXPECT_TRUE(Shows(ByFirst20, 50));
  ASSERT_TRUE(Peer.SendString("#1F15;"));
  EXPECT_TRUE(Shows(Twice, 150));
}

TEST_F(LUTNet, ADisabledTableKeepsItsArraysAndIsNotPublished) {
  TLXLUT* L = MakeTable("");
  TLXNumericDisp* D = Display("lut(#1)");
  CompileAndInit();
  ASSERT_TRUE(D->DefValid);
  ASSERT_EQ(L->Table.X, (std::vector<double>{0, 10, 20}));
  QFile F(Dir.filePath(QStringLiteral("k.txt")));
  ASSERT_TRUE(F.open(QIODevice::WriteOnly | QIODevice::Truncate));
  // One row instead of three, so a table that was read again would show in the array checks at the
  // end.
  F.write("0 1\n");
  // Closed by hand because F lives until the end of the test, and the rows must be on disk before
  // the next compile.
  F.close();
  L->SetDisabled(true);
  ConnectPeer();
  EXPECT_FALSE(D->DefValid) << "no published table of that name";
  EXPECT_TRUE(DynaFunctionList.empty());
  EXPECT_EQ(L->Table.X, (std::vector<double>{0, 10, 20}));
  EXPECT_EQ(L->Table.Y, (std::vector<double>{0, 100, 50}));
}

}  // namespace
