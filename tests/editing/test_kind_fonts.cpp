// Every font entry of every kind: a project loaded and saved with nothing
// changed comes back byte for byte, whether its fonts name a face or leave
// face, size and colour to the system ("default", 0, $20000000); a new
// instrument saves the fonts it starts with, the same on every machine.
#include <QFontInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/font_dialog_answer.h"
#include "core/uFileLoader.h"
#include "editing/page_test_helpers.h"
#include "editing/uEEDecor.h"
#include "instruments/base/uLXElementKinds.h"
#include "instruments/kinds/button/uLXButton.h"
#include "instruments/kinds/console/uLXConsole.h"
#include "instruments/kinds/numericdisp/uLXNumericDisp.h"
#include "instruments/kinds/numericout/uLXNumericOut.h"
#include "shell/uSheetSelect.h"

namespace {

constexpr const char* SystemFont = R"(name="default" size=0 color=$20000000)";

// What a new instrument saves for each of its font entries, by section; a
// key without a row of its own takes the section's "font" row.
const std::map<std::string, std::string> NewFonts = {
    {"LXANALOGDISP", SystemFont},
    {"LXNUMERICDISP", R"(name="default" size=12 color=$20000000)"},
    {"LXTIMECHART", SystemFont},
    {"LXXYCHART", SystemFont},
    {"LXREMOTELABEL", R"(name="default" size=12 color=$20000000)"},
    {"LXSTRINGSEND", SystemFont},
    {"LXBUTTON", SystemFont},
    {"LXLED", R"(name="default" size=0 color=$00808080)"},
    {"LXBLINKLED", R"(name="default" size=0 color=$00808080)"},
    {"LXPICTURE", R"(name="default" size=0 color=$0000FF00)"},
    {"LXSWITCH", SystemFont},
    {"LXNUMERICOUT", R"(name="default" size=9 color=$20000000)"},
    {"LXMultiLED", SystemFont},
    {"LXBMPBUTTON", SystemFont},
    {"LXBmpSwitch", SystemFont},
    {"LXBmpSlider", SystemFont},
    {"LXCONSOLE", R"(name="Lucida Console" size=10 color=$00ECFFFF)"},
};

bool IsKindSection(std::string_view Section) {
  for (const TElementKindInfo& K : ElementKinds)
    if (K.Section == Section) return true;
  return false;
}

bool IsFontKey(std::string_view Section, const std::string& Key) {
  TFLSet* Set = TFileLoad::SetNamed(std::string(Section));
  if (!Set) return false;
  for (const auto& E : Set->Entries)
    if (E->Key == Key) return dynamic_cast<TFLEFont*>(E.get()) != nullptr;
  return false;
}

struct TFontLine {
  std::string Section, Key, Value;
};

// The font lines of the instruments' sections in a project file, in order.
std::vector<TFontLine> FontLines(const std::string& File) {
  std::vector<TFontLine> Found;
  std::istringstream In(File);
  std::string Line, Section;
  while (std::getline(In, Line)) {
    if (Line.rfind("LX", 0) == 0) {
      Section = Line;
      continue;
    }
    const size_t Blank = Line.find(' ');
    if (Blank == std::string::npos || !IsKindSection(Section)) continue;
    const std::string Key = Line.substr(0, Blank);
    if (IsFontKey(Section, Key)) Found.push_back({Section, Key, Line.substr(Blank + 1)});
  }
  return Found;
}

// File with the value of every instrument's font line replaced by Value.
std::string WithFonts(const std::string& File, const std::string& Value) {
  std::istringstream In(File);
  std::string Out, Line, Section;
  while (std::getline(In, Line)) {
    if (Line.rfind("LX", 0) == 0) Section = Line;
    const size_t Blank = Line.find(' ');
    if (Blank != std::string::npos && IsKindSection(Section) && IsFontKey(Section, Line.substr(0, Blank)))
      Line = Line.substr(0, Blank + 1) + Value;
    Out += Line + '\n';
  }
  return Out;
}

class KindFonts : public edtest::TQuietLoadEnv {
 protected:
  // A new project with one new instrument of every kind, saved.
  std::string NewInstrumentsSaved() {
    FileHandling->New();
    for (const TElementKindInfo& K : ElementKinds) {
      const TElemCreateFn Create = ElementFactory(K.TypeName);
      EXPECT_NE(Create, nullptr) << K.TypeName;
      if (Create) Create();
    }
    return SavedFile(Path(QStringLiteral("new.visu")));
  }

  // File loaded, shown on the Run page and saved again with Ctrl+S's save.
  std::string LoadedAndSaved(const std::string& File) {
    const QString Name = Path(QStringLiteral("fonts.visu"));
    EXPECT_TRUE(mainwintest::WriteFile(Name, File));
    EXPECT_TRUE(FileHandling->OpenFile(Name.toStdString()));
    TabBar->SelectTab(TSheetSelect::PageRun);
    FileHandling->Save();
    TabBar->SelectTab(TSheetSelect::PageEdit);
    return mainwintest::ReadFile(Name);
  }

  template <class T>
  static T* Loaded() {
    for (TLXElement* E : ActiveSheet->ElementList)
      if (auto* Each = dynamic_cast<T*>(E)) return Each;
    return nullptr;
  }
};

TEST_F(KindFonts, ANewInstrumentSavesTheFontsItStartsWith) {
  const std::vector<TFontLine> Lines = FontLines(NewInstrumentsSaved());
  std::map<std::string, int> Seen;
  for (const TFontLine& L : Lines) {
    SCOPED_TRACE(L.Section + " " + L.Key);
    ++Seen[L.Section];
    const auto Want = NewFonts.find(L.Section);
    ASSERT_NE(Want, NewFonts.end()) << "a kind with a font but no row here";
    // The charts' axis fonts are drawn in the chart's own font.
    EXPECT_EQ(L.Value, L.Key == "font" ? Want->second : std::string(SystemFont));
  }
  for (const auto& [Section, Value] : NewFonts) EXPECT_GT(Seen[Section], 0) << Section;
}

// Each value stands on every font line of every kind at once; the charts
// show all six axes, so that every axis font is written.
TEST_F(KindFonts, EveryFontLineIsSavedBackAsItCame) {
  std::string Base = NewInstrumentsSaved();
  for (size_t At = 0; (At = Base.find("\naxisQty 1\n", At)) != std::string::npos;) Base.replace(At, 11, "\naxisQty 6\n");
  Base = LoadedAndSaved(Base);
  ASSERT_EQ(FontLines(Base).size(), 17u + 2 * (2 + 2 * 6));

  const struct {
    const char* Name;
    const char* Value;
  } Cases[] = {
      {"the system's face, size and colour", SystemFont},
      {"the system's face in a size of its own", R"(name="default" size=12 color=$00808080)"},
      {"the system's face with styles", R"(name="default" size=0 color=$20000000 style=bold,underline)"},
      {"a named face as earlier versions wrote it", R"(name="DejaVu Serif" size=14 color=$000000FF style=italic)"},
      {"a named face in the system's size", R"(name="DejaVu Sans Mono" size=0 color=$20000000)"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    const std::string File = WithFonts(Base, C.Value);
    EXPECT_EQ(LoadedAndSaved(File), File);
  }
}

// "default" and 0 draw in the face and size an instrument takes from its
// sheet, not in the size a new one starts with; a named face draws in it.
TEST_F(KindFonts, AFontLineDrawsInWhatItNames) {
  const std::string Sections =
      "LXSHEET\nLXNUMERICDISP\nfont %\nLXBUTTON\nfont %\nLXNUMERICOUT\nfont %\nLXCONSOLE\nfont %\n";
  const struct {
    const char* Value;
    bool OwnFace;
  } Cases[] = {{SystemFont, false}, {R"(name="DejaVu Serif" size=20 color=$20000000)", true}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Value);
    std::string File = Sections;
    for (size_t At = 0; (At = File.find('%', At)) != std::string::npos;) File.replace(At, 1, C.Value);
    LoadedAndSaved(File);
    const QFont Sheet = ActiveSheet->font();
    auto* D = Loaded<TLXNumericDisp>();
    auto* B = Loaded<TLXButton>();
    auto* O = Loaded<TLXNumericOut>();
    auto* K = Loaded<TLXConsole>();
    ASSERT_TRUE(D && B && O && K);
    for (const QWidget* W : std::vector<const QWidget*>{D->ValueLabel, B->Button, O->EntryField, K->Memo}) {
      SCOPED_TRACE(W->metaObject()->className());
      if (C.OwnFace) {
        EXPECT_EQ(W->font().family(), QStringLiteral("DejaVu Serif"));
        EXPECT_EQ(W->font().pointSize(), 20);
      } else {
        EXPECT_EQ(W->font().family(), Sheet.family());
        EXPECT_EQ(QFontInfo(W->font()).pixelSize(), QFontInfo(Sheet).pixelSize());
      }
    }
    // The console's lines are drawn in its document's font, whatever the
    // memo's own says; its font row shows the size they are drawn in.
    K->AppendLine("Zeile", 0);
    const QFont Drawn = K->Memo->document()->firstBlock().begin().fragment().charFormat().font();
    if (C.OwnFace) {
      EXPECT_EQ(Drawn.family(), QStringLiteral("DejaVu Serif"));
      EXPECT_EQ(Drawn.pointSize(), 20);
    } else {
      EXPECT_EQ(Drawn.family(), Sheet.family());
      EXPECT_EQ(QFontInfo(Drawn).pixelSize(), QFontInfo(Sheet).pixelSize());
    }
    Click(Mid(K));
    ASSERT_EQ(CurrentElement.Get(), static_cast<TFLObject*>(K));
    TEEEFont* Row = nullptr;
    for (TEEEintrag* E : CurrentListing->Entries)
      if (auto* F = qobject_cast<TEEEFont*>(E)) Row = F;
    ASSERT_NE(Row, nullptr);
    EXPECT_EQ(Row->SizeField->text().toInt(), FontToFL(Drawn, clDefault).Size);
    Click(EmptySpot());
  }
}

// The font row's dialog, answered as a user would: OK with nothing touched
// leaves the line byte for byte, whatever the face calls its upright style
// and whether the line names a face and size or leaves them to the sheet;
// Cancel never changes it; a size or style the user does pick is taken, also
// the upright style of a bold or italic "default".
TEST_F(KindFonts, TheFontDialogConfirmedUnchangedKeepsTheLine) {
  const TFontDialogAction Size14 = PickInFontLists({{TFontList::Size, "14"}});
  const TFontDialogAction Book = PickInFontLists({{TFontList::Style, "Book"}});
  const TFontDialogAction SansBook = PickInFontLists({{TFontList::Face, "DejaVu Sans"}, {TFontList::Style, "Book"}});
  const TFontDialogAction Bold = PickInFontLists({{TFontList::Style, "Bold"}});
  const struct {
    const char* Section;
    const char* Line;
    TFontDialogAction Act;
    bool Confirm;
    const char* Want;  // null: the line as it came
  } Cases[] = {
      {"LXBUTTON", R"(name="DejaVu Sans" size=10 color=$20000000)", {}, true, nullptr},
      {"LXBUTTON", R"(name="DejaVu Sans" size=10 color=$000000FF style=bold)", {}, true, nullptr},
      {"LXBUTTON", R"(name="DejaVu Sans" size=10 color=$20000000 style=italic)", {}, true, nullptr},
      {"LXBUTTON", SystemFont, {}, true, nullptr},
      {"LXBUTTON", R"(name="DejaVu Serif" size=0 color=$20000000 style=underline)", {}, true, nullptr},
      {"LXNUMERICDISP", R"(name="default" size=12 color=$20000000 style=bold,italic)", {}, true, nullptr},
      {"LXCONSOLE", R"(name="Lucida Console" size=10 color=$00ECFFFF)", {}, true, nullptr},
      {"LXCONSOLE", SystemFont, {}, true, nullptr},
      {"LXBUTTON", SystemFont, Size14, false, nullptr},
      {"LXBUTTON", SystemFont, Size14, true, R"(name="default" size=14 color=$20000000)"},
      {"LXNUMERICDISP", R"(name="default" size=0 color=$20000000 style=bold)", {}, true, nullptr},
      {"LXNUMERICDISP", R"(name="default" size=0 color=$20000000 style=bold)", Book, true, SystemFont},
      {"LXNUMERICDISP", R"(name="default" size=0 color=$20000000 style=bold)", SansBook, true, SystemFont},
      {"LXNUMERICDISP", R"(name="default" size=0 color=$20000000 style=italic)", {}, true, nullptr},
      {"LXNUMERICDISP", R"(name="default" size=0 color=$20000000 style=italic)", Book, true, SystemFont},
      {"LXNUMERICDISP", SystemFont, Bold, true, R"(name="default" size=0 color=$20000000 style=bold)"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(std::string(C.Section) + " " + C.Line);
    const std::string File = std::string("LXSHEET\n") + C.Section + "\nfont " + C.Line + "\n";
    LoadedAndSaved(File);
    ASSERT_EQ(ActiveSheet->ElementList.size(), 1u);
    TLXElement* E = ActiveSheet->ElementList.front();
    Click(Mid(E));
    ASSERT_EQ(CurrentElement.Get(), static_cast<TFLObject*>(E));
    TEEEFont* Row = nullptr;
    for (TEEEintrag* Each : CurrentListing->Entries)
      if (auto* F = qobject_cast<TEEEFont*>(Each); F && !Row) Row = F;
    ASSERT_NE(Row, nullptr);
    {
      TFontDialogAnswer Answer(C.Act, C.Confirm);
      Row->Arrow->Click();
      EXPECT_EQ(Answer.Opened.size(), 1u);
    }
    Click(EmptySpot());
    FileHandling->Save();
    const std::vector<TFontLine> Lines = FontLines(mainwintest::ReadFile(Path(QStringLiteral("fonts.visu"))));
    ASSERT_EQ(Lines.size(), 1u);
    EXPECT_EQ(Lines[0].Value, C.Want ? C.Want : C.Line);
  }
}

}  // namespace
