// A whole project saved, loaded into fresh objects and saved again; damaged
// files; saves that fail part-way.
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "common/disk_limits.h"
#include "core/uFileAccess.h"
#include "core/uProjectsettings.h"
#include "file_test_support.h"

namespace {

// Where the general section's values live in these tests.
struct TGeneralStore {
  // Fill turns ShowCompileState and ConsoleActive to the opposite of these defaults, so an entry
  // that was not loaded into a fresh model shows up as a different second save.
  bool ShowCompileState = true;
  bool ConsoleActive = false;
  bool ConsoleRecActive = false;
  std::string ConsoleRecFile;
  TFLFont ConsoleFont;
  TColor ConsoleBackColor = clWhite;

  // The accessors capture this store's address, so the store must stay alive and in place while
  // they are in use. Binding another store replaces all twelve, which is how the settings move
  // from one model to the next.
  void Bind() {
    TProjectGeneralAccess& A = ProjectGeneralSettings->Access;
    A.GetShowCompileState = [this] { return ShowCompileState; };
    A.SetShowCompileState = [this](bool V) { ShowCompileState = V; };
    A.GetConsoleActive = [this] { return ConsoleActive; };
    A.SetConsoleActive = [this](bool V) { ConsoleActive = V; };
    A.GetConsoleRecActive = [this] { return ConsoleRecActive; };
    A.SetConsoleRecActive = [this](bool V) { ConsoleRecActive = V; };
    A.GetConsoleRecFile = [this] { return ConsoleRecFile; };
    A.SetConsoleRecFile = [this](const std::string& V) { ConsoleRecFile = V; };
    A.GetConsoleFont = [this] { return ConsoleFont; };
    A.SetConsoleFont = [this](const TFLFont& V) { ConsoleFont = V; };
    A.GetConsoleBackColor = [this] { return ConsoleBackColor; };
    A.SetConsoleBackColor = [this](TColor V) { ConsoleBackColor = V; };
  }
};

// Ports, sheets and the elements on them, as the program keeps them: a new
// sheet section adds a sheet, an element section an element on the last one.
struct TModel {
  // Samples sit behind unique_ptr because their raw pointers are handed to the loader and to the
  // saved content; a growing vector moves the owners but leaves the samples where they are.
  std::vector<std::unique_ptr<TSample>> Ports;
  struct TSheetRec {
    std::unique_ptr<TSample> Sheet;
    std::vector<std::unique_ptr<TSample>> Elements;
  };
  std::vector<TSheetRec> Sheets;
  std::vector<std::string> Comments;
  TGeneralStore General;
};

class RoundTrip : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetFileLoad();
    ASSERT_TRUE(Dir.isValid());
    TFileLoad::ProjectFile = (Dir.path() + "/project.visu").toStdString();
    TProjectGeneralSettings::Init();
    // Comments have no objects of their own: saving writes one line per comment, loading appends
    // each line it is given. Going through Current lets one registration serve whichever model is
    // in use.
    TFLSet::Create(sFLChannelCommentSection)
        ->SetCustomIO(
            [this] {
              for (const auto& C : Current->Comments) TFileLoad::WriteLine(C);
            },
            [this](std::string& Line) { Current->Comments.push_back(Line); });
    BuildSampleSet("LXPORTX", [this] {
      Current->Ports.push_back(std::make_unique<TSample>());
      return static_cast<TFLObject*>(Current->Ports.back().get());
    });
    BuildSampleSet("LXSHEETX", [this] {
      Current->Sheets.push_back({std::make_unique<TSample>(), {}});
      return static_cast<TFLObject*>(Current->Sheets.back().Sheet.get());
    });
    BuildSampleSet("LXELEM", [this] {
      // An element section can come before any sheet section, for instance when damage has spoilt
      // the sheet's header. There is then no sheet to hold the element, so no object is given.
      if (Current->Sheets.empty()) return static_cast<TFLObject*>(nullptr);
      auto& Elements = Current->Sheets.back().Elements;
      Elements.push_back(std::make_unique<TSample>());
      return static_cast<TFLObject*>(Elements.back().get());
    });
    // Builds the list anew for each save from the current model. The content borrows raw pointers,
    // so the model must outlive the save. Elements stay grouped under their sheet, matching how
    // loading adds them to the last one.
    TFileLoad::Hooks.ProjectContent = [this] {
      TProjectContent C;
      for (const auto& P : Current->Ports) C.Ports.push_back({P.get(), TFileLoad::SetNamed("LXPORTX")});
      for (const auto& S : Current->Sheets) {
        TFLSavedSheet Sheet{{S.Sheet.get(), TFileLoad::SetNamed("LXSHEETX")}, {}};
        for (const auto& E : S.Elements) Sheet.Elements.push_back({E.get(), TFileLoad::SetNamed("LXELEM")});
        C.Sheets.push_back(std::move(Sheet));
      }
      return C;
    };
    Use(Original);
    Fill(Original);
  }
  void TearDown() override { ResetFileLoad(); }

  // Both switches belong together. With only Current changed, sheets and comments would go to one
  // model and the general settings to another.
  void Use(TModel& M) {
    Current = &M;
    M.General.Bind();
  }

  static void Fill(TModel& M) {
    M.General.ShowCompileState = false;
    M.General.ConsoleActive = true;
    M.General.ConsoleRecFile = "rec/Konsole \"1\".txt";
    M.General.ConsoleFont = {"DejaVu Sans Mono", 11, 0x00ECFFFF, false, true, false, true};
    M.General.ConsoleBackColor = 0x8000000F;
    // The second literal is split because a hex escape takes in every hex digit that follows:
    // written together, \xB0C would be read as a single escape.
    M.Comments = {"1 Sollwert",
                  "12 Temperatur Kessel  \xC2\xB0"
                  "C"};
    for (int P = 0; P < 2; ++P) {
      auto Port = std::make_unique<TSample>();
      Port->Decimal = -P;
      Port->Caption = "COM" + std::to_string(P);
      M.Ports.push_back(std::move(Port));
    }
    for (int S = 0; S < 2; ++S) {
      TModel::TSheetRec Sheet{std::make_unique<TSample>(), {}};
      Sheet.Sheet->Caption = "Sheet " + std::to_string(S + 1);
      // Gives three elements on the first sheet and one on the second, so an element put on the
      // wrong sheet changes the counts.
      for (int E = 0; E < 3 - 2 * S; ++E) {
        auto El = std::make_unique<TSample>();
        // Starts at the lowest 32-bit value, where a reader that parses the digits first and
        // negates afterwards would overflow.
        El->Decimal = INT32_MIN + E;
        // In double arithmetic 0.1 + 0.2 is 0.30000000000000004, which takes 17 significant digits
        // to write exactly.
        El->MinScale = 0.1 + 0.2 + E;
        El->ShowName = E % 2 == 0;
        El->Color = E == 1 ? clDefault : clRed;
        El->X = -10 * E;
        El->Y = 2147483647;
        // The captions cover text that can upset a quoted line: inner quotes, a tab, a trailing
        // blank and UTF-8 bytes, then an empty string, then a lone quote.
        El->Caption = E == 0   ? "Gr\xC3\xB6\xC3\x9F"
                                 "e \"a\" \t end "
                      : E == 1 ? ""
                               : "\"";
        El->Font = {"Sans", 10, clRed, true, false, false, true};
        El->Sep = E;
        El->Sources[1] = E;
        El->Sources[2] = -E;
        Sheet.Elements.push_back(std::move(El));
      }
      M.Sheets.push_back(std::move(Sheet));
    }
  }

  // Makes M the current model first, since the save hook reads Current, and leaves it current
  // afterwards. A failed save is recorded but does not stop the test.
  std::string SaveText(TModel& M) {
    Use(M);
    EXPECT_TRUE(TFileLoad::SaveProject());
    return ReadBytes(QString::fromStdString(TFileLoad::ProjectFile));
  }

  // Loads Bytes into a fresh model and returns what that model saves.
  std::string Reload(std::string_view Bytes) {
    // Lives on the heap so that its address, held by Current and the bound accessors, stays the
    // same when ownership moves into Loaded below.
    auto Fresh = std::make_unique<TModel>();
    Use(*Fresh);
    LoadText(Bytes);
    const std::string Text = SaveText(*Fresh);
    Loaded.push_back(std::move(Fresh));
    return Text;
  }

  static std::vector<std::string> Lines(const std::string& Text) { return TFileLoad::SplitLines(Text); }

  QTemporaryDir Dir;
  TModel Original;
  TModel* Current = nullptr;
  std::vector<std::unique_ptr<TModel>> Loaded;
};

TEST_F(RoundTrip, EveryEntryKindSavesLoadsAndSavesToTheSameBytes) {
  const std::string First = SaveText(Original);
  const std::string Second = Reload(First);
  EXPECT_EQ(Second, First);
  // The loaded objects hold the values, not only the same text.
  const TModel& L = *Loaded.back();
  ASSERT_EQ(L.Sheets.size(), 2u);
  ASSERT_EQ(L.Sheets[0].Elements.size(), 3u);
  EXPECT_EQ(L.Sheets[1].Elements.size(), 1u);
  // The tab comes back as a blank: blank, tab, blank before "end" in the original are three blanks
  // here. The trailing blank is kept.
  EXPECT_EQ(L.Sheets[0].Elements[0]->Caption,
            "Gr\xC3\xB6\xC3\x9F"
            "e \"a\"   end ");
  EXPECT_EQ(L.Sheets[0].Elements[2]->Caption, "\"");
  EXPECT_EQ(L.Sheets[0].Elements[1]->X, -10);
  EXPECT_EQ(L.Sheets[0].Elements[0]->Decimal, INT32_MIN);
  EXPECT_EQ(L.General.ConsoleRecFile, Original.General.ConsoleRecFile);
  EXPECT_TRUE(L.General.ConsoleFont == Original.General.ConsoleFont);
  EXPECT_EQ(L.Comments, (std::vector<std::string>{"1 Sollwert",
                                                  "12 Temperatur Kessel  \xC2\xB0"
                                                  "C"}));
  EXPECT_EQ(First.find('\r'), std::string::npos);
  EXPECT_EQ(First.find('\t'), std::string::npos);
}

TEST_F(RoundTrip, TruncatedFileKeepsEveryCompleteLine) {
  const std::string Full = SaveText(Original);
  const std::vector<std::string> Want = Lines(Full);
  // Tries every length from the empty file to the whole one, so the cut also falls inside headers,
  // numbers, quotes and UTF-8 sequences.
  for (size_t Cut = 0; Cut <= Full.size(); ++Cut) {
    const std::string Part = Full.substr(0, Cut);
    // Counts ended lines only. A line cut in the middle may still parse, but as another value, so
    // neither it nor the defaults saved after it are compared.
    const size_t Complete = size_t(std::count(Part.begin(), Part.end(), '\n'));
    const std::vector<std::string> Got = Lines(Reload(Part));
    for (size_t I = 0; I < Complete; ++I) {
      ASSERT_LT(I, Got.size()) << "cut at " << Cut;
      ASSERT_EQ(Got[I], Want[I]) << "cut at " << Cut;
    }
    Loaded.clear();
  }
}

TEST_F(RoundTrip, StrayLinesUnknownSectionsAndRepeatsLoseNothingElse) {
  const std::string Full = SaveText(Original);
  std::string Damaged;
  int Header = 0;
  for (const std::string& L : Lines(Full)) {
    // The counter moves on headers alone, so the unknown section goes in once, before the fourth
    // one. Its decimal and caption must not end up in the section before it.
    if (TFileLoad::IsHeader(L) && ++Header == 4) Damaged += "LXNOSUCHTHING\ndecimal 5\ncaption \"lost\"\n";
    Damaged += L + "\n";
    // The repeated line carries the same value, so the outcome does not depend on whether the
    // first or the last one counts.
    if (L.rfind("decimal ", 0) == 0) Damaged += "decimal x\n" + L + "\n";  // a bad and a repeated key
    if (L.rfind("caption ", 0) == 0) Damaged += "garbage \x01\x02\xff\n";
  }
  EXPECT_EQ(Reload(Damaged), Full);
}

TEST_F(RoundTrip, TextLookingLikeAHeaderStaysInsideItsLine) {
  Original.Sheets[0].Elements[0]->Caption = "one\nLXELEM\ndecimal 1\rLXSHEETX";
  const std::string First = SaveText(Original);
  EXPECT_NE(First.find("caption \"one LXELEM decimal 1 LXSHEETX\"\n"), std::string::npos);
  EXPECT_EQ(Reload(First), First);
  // Had the line breaks survived the save, the caption would have opened another element and
  // another sheet on loading.
  EXPECT_EQ(Loaded.back()->Sheets.size(), 2u);
  EXPECT_EQ(Loaded.back()->Sheets[0].Elements.size(), 3u);
}

TEST_F(RoundTrip, VeryLongLinesAreReadWhole) {
  Original.Sheets[0].Elements[1]->Caption = std::string(1 << 20, 'x');
  const std::string First = SaveText(Original);
  EXPECT_EQ(Reload(First), First);
  // A long line no entry takes is skipped.
  std::string Junk = "LXSHEETX\n" + std::string(1 << 20, 'q') + "\ndecimal 4\n";
  Reload(Junk);
  // The value comes from the line after the junk, which shows that reading picks up again at the
  // next line.
  EXPECT_EQ(Loaded.back()->Sheets.at(0).Sheet->Decimal, 4);
}

TEST_F(RoundTrip, BinaryGarbageLoadsWithoutHarm) {
  const std::string Full = SaveText(Original);
  // The fixed seed gives the same bytes on each run, so a failing round can be repeated.
  std::mt19937 Random(12345);
  for (int Round = 0; Round < 200; ++Round) {
    std::string Bytes;
    // Even rounds load 0 to 1999 random bytes. Odd rounds overwrite up to 20 places of a good
    // file, which gets past the headers and into the entries.
    if (Round % 2 == 0) {
      Bytes.resize(Random() % 2000);
      for (char& C : Bytes) C = char(Random() % 256);
    } else {
      Bytes = Full;
      for (int Flip = 0; Flip < 20; ++Flip) Bytes[Random() % Bytes.size()] = char(Random() % 256);
    }
    const std::string Saved = Reload(Bytes);
    // What a damaged file gave reads back the same.
    EXPECT_EQ(Reload(Saved), Saved);
    Loaded.clear();
  }
}

// Saving fails part-way: the previous file is kept whole.
TEST_F(RoundTrip, FailedSaveKeepsThePreviousFile) {
  TFileAccess::IgnoreFileSizeSignal();  // as the program's start-up does
  const std::string Old = SaveText(Original);
  // At 200000 bytes this caption alone exceeds the 65536 byte limit set below.
  Original.Sheets[0].Elements[0]->Caption = std::string(200000, 'n');
  // Root writes anywhere, so the failure comes from a file size limit: every
  // write beyond it fails with EFBIG.
  Use(Original);
  bool OK = true;
  {
    FileSizeLimit Small(64 * 1024);
    ASSERT_TRUE(Small.Ok());
    OK = TFileLoad::SaveProject();
  }
  EXPECT_FALSE(OK);
  EXPECT_FALSE(TFileLoad::Saving);
  EXPECT_EQ(ReadBytes(QString::fromStdString(TFileLoad::ProjectFile)), Old);
  // No temporary file is left behind.
  EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList{"project.visu"});
}

TEST_F(RoundTrip, SaveToAPlaceThatCannotHoldTheFileFails) {
  ASSERT_TRUE(WriteBytes(Dir.path() + "/notafolder", "keep"));
  // The targets are a path below a regular file, a folder, an empty name and a single blank.
  for (const std::string& Target :
       {(Dir.path() + "/notafolder/p.visu").toStdString(), Dir.path().toStdString(), std::string(), std::string(" ")}) {
    SCOPED_TRACE(Target);
    TFileLoad::ProjectFile = Target;
    EXPECT_FALSE(TFileLoad::SaveProject());
    EXPECT_FALSE(TFileLoad::Saving);
  }
  EXPECT_EQ(ReadBytes(Dir.path() + "/notafolder"), "keep");
}

}  // namespace
