// What the bitmap slider, bitmap button and bitmap switch share: their
// files, their pictures from the user's files and their send flashes.
#include <QFile>

#include "instruments/bmp_fixture.h"
#include "instruments/kinds/bmpbutton/uLXBMPButton.h"
#include "instruments/kinds/bmpslider/uLXBMPSlider.h"
#include "instruments/kinds/bmpswitch/uLXBMPSwitch.h"
#include "widgets/uImageBox.h"

namespace {

using BmpKinds = KindEnv;

// The lines of the first section Name, header included.
std::vector<std::string> SectionLines(const std::vector<std::string>& Lines, const std::string& Name) {
  // Got also serves as the flag for being inside the section: it is empty until the wanted header
  // is pushed. The next header of any name ends the search, so a second section of the same name
  // is not read. Blank lines are dropped, and a missing section gives an empty list.
  std::vector<std::string> Got;
  for (const std::string& L : Lines) {
    if (TFileLoad::IsHeader(L)) {
      if (!Got.empty()) break;
      if (L == Name) Got.push_back(L);
      continue;
    }
    if (!Got.empty() && !L.empty()) Got.push_back(L);
  }
  return Got;
}

std::vector<std::string> SplitLines(const std::string& Text) {
  // A line break at the very end adds no empty line: "a\nb\n" gives two lines. Blank lines inside
  // the text would be kept, while SectionLines drops them, so texts compared with it must not have
  // any.
  std::vector<std::string> Lines;
  std::istringstream In(Text);
  for (std::string L; std::getline(In, L);) Lines.push_back(L);
  return Lines;
}

// Every key of each kind set away from its default, in file order.
struct KindText {
  // The header as it stands in the file, which can differ from the type name: the button's is
  // LXBMPBUTTON, its type LXBmpButton.
  const char* Section;
  const char* Text;
};
// Each text is both the input and the expected output, compared line by line. It must therefore be
// spelled just as saving writes it, with the same key order, decimal comma and eight-digit
// colours. Only the free value that belongs to the chosen mode may appear, so the button has
// freeNumber and the switch freeText.
const KindText EveryKey[] = {
    {"LXBmpSlider",
     "LXBmpSlider\ndisabled true\ndenom \"Regler A\"\nsource \"#7\"\nshowDenom true\nshowSource true\n"
     "position x=30 y=40\norientation horz\nfileImage1 \"bar.png\"\nfileImage2 \"handle.png\"\n"
     "fileImage3 \"barm.png\"\nfileImage4 \"handlem.png\"\nendOffset1 3\nendOffset2 -2\naxialOffset 4\n"
     "slideSteps 10\nminScale -5,5\nmaxScale 250\ndecimal 3\nfixedDecimal true\n"
     "font name=\"DejaVu Serif\" size=14 color=$000000FF style=bold,italic\nframeColor $00112233\n"
     "framewidth 4\nshowAnim false\n"},
    {"LXBMPBUTTON",
     "LXBMPBUTTON\ndisabled true\ndenom \"Start\"\nsource \"#8\"\nshowDenom false\nshowSource true\n"
     "position x=50 y=60\nmode freeNumber\nfreeNumber 2,5\nfileImageUp \"up.png\"\n"
     "fileImageDown \"down.png\"\nfileImageOver \"over.png\"\n"
     "font name=\"DejaVu Sans Mono\" size=9 color=$0000FF00 style=underline\nframeColor $00445566\n"
     "framewidth 2\nshowAnim false\n"},
    {"LXBmpSwitch",
     "LXBmpSwitch\ndisabled true\ndenom \"Pumpe\"\nsource \"#9\"\nshowDenom true\nshowSource true\n"
     "position x=70 y=80\nmode freeText\nfreeText \"LAMP\"\nfileImage1 \"off.png\"\nfileImage2 \"on.png\"\n"
     "fileImage3 \"offm.png\"\nfileImage4 \"onm.png\"\n"
     "font name=\"DejaVu Serif\" size=20 color=$00FF0000 style=strikeout\nframeColor $00778899\n"
     "framewidth 0\nshowAnim false\n"},
};

TEST_F(BmpKinds, EveryKeySurvivesLoadingSavingAndCloning) {
  // The sections name their pictures without a folder, so the files must be there before loading.
  // All are 40x90, which makes the expected size depend on the frame width alone: 48x98 for the
  // slider with 4, 44x94 for the button with 2, and 40x90 for the switch with 0.
  for (const char* Name : {"bar.png", "handle.png", "barm.png", "handlem.png", "up.png", "down.png", "over.png",
                           "off.png", "on.png", "offm.png", "onm.png"})
    WritePicture(Dir, QString::fromLatin1(Name), QSize(40, 90), Qt::darkCyan);
  for (const KindText& K : EveryKey) {
    SCOPED_TRACE(K.Section);
    // Removes the copy left by the section before, so that element 0 is the one just loaded.
    TestHost()->Active->ClearElements();
    ASSERT_TRUE(LoadProjectText(K.Text));
    ASSERT_EQ(TestHost()->Active->ElementList.size(), 1u);
    TLXElement* E = TestHost()->Active->ElementList[0];
    const std::vector<std::string> Expected = SplitLines(K.Text);
    EXPECT_EQ(SectionLines(SaveProjectLines(), K.Section), Expected);
    // The pictures were found in the project's folder.
    EXPECT_EQ(E->size(), QSize(40 + 2 * E->FrameWidth, 90 + 2 * E->FrameWidth));
    TLXElement* Copy = E->Clone();
    ASSERT_NE(Copy, nullptr);
    // A clone does not take over the position. It is moved by hand below because the position line
    // is part of the compared text.
    EXPECT_EQ(Copy->pos(), QPoint(0, 0));
    Copy->move(E->pos());
    // With the original gone, the section saved next can only come from the copy. Otherwise
    // SectionLines might return the original's, as it takes the first match.
    E->Free();
    EXPECT_EQ(SectionLines(SaveProjectLines(), K.Section), Expected);
  }
  EXPECT_NE(BmpSliderEditElement, nullptr);
  EXPECT_NE(BmpButtonEditElement, nullptr);
  EXPECT_NE(BmpSwitchEditElement, nullptr);
  // After the last pass the switch's copy is what remains in the list, so the edit pointer must
  // name the copy and not the freed original.
  EXPECT_EQ(TestHost()->Active->ElementList.back(), BmpSwitchEditElement);
}

TEST_F(BmpKinds, OnlyTheModesOwnFreeValueIsWritten) {
  struct Row {
    const char* What;
    // The type name that Make takes, not the section header.
    const char* Type;
    int Mode;
    bool Text, Number;
  };
  const Row Rows[] = {
      {"button standard", "LXBmpButton", TLXBmpButton::bmStandard, false, false},
      {"button doubleNotify", "LXBmpButton", TLXBmpButton::bmDoubleNotify, false, false},
      {"button freeText", "LXBmpButton", TLXBmpButton::bmFreeText, true, false},
      {"button freeNumber", "LXBmpButton", TLXBmpButton::bmFreeNumber, false, true},
      {"switch standard", "LXBmpSwitch", TLXBmpSwitch::swStandard, false, false},
      {"switch freeText", "LXBmpSwitch", TLXBmpSwitch::swFreeText, true, false},
      {"switch freeNumber", "LXBmpSwitch", TLXBmpSwitch::swFreeNumber, false, true},
  };
  // Both free values are set in every row to something other than empty or 0, so a key that is
  // absent from the file is absent because of the mode.
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.What);
    TestHost()->Active->ClearElements();
    TLXElement* E = Make<TLXElement>(R.Type);
    ASSERT_NE(E, nullptr);
    // Make returns the base type, so the cast finds out which kind the row built and which setters
    // apply.
    if (auto* B = dynamic_cast<TLXBmpButton*>(E)) {
      B->SetFreeText("x");
      B->SetFreeNumber(3);
      B->SetMode(R.Mode);
    } else if (auto* S = dynamic_cast<TLXBmpSwitch*>(E)) {
      S->SetFreeText("x");
      S->SetFreeNumber(3);
      S->SetMode(R.Mode);
    }
    // The section is looked up by the element's own header name, because R.Type would not match
    // the button's header.
    const std::vector<std::string> Keys = SectionKeys(SaveProjectLines(), E->LXFileLoadSet->Name);
    const auto Has = [&Keys](const char* K) { return std::find(Keys.begin(), Keys.end(), K) != Keys.end(); };
    EXPECT_EQ(Has("freeText"), R.Text);
    EXPECT_EQ(Has("freeNumber"), R.Number);
    // The mode line is written for the standard mode as well.
    EXPECT_TRUE(Has("mode"));
  }
  // Whatever the mode, a line that is there is read.
  TestHost()->Active->ClearElements();
  // Both free values come before the mode line, and standard uses neither. They must still be
  // kept, so the order of the lines and the mode do not decide what is read.
  ASSERT_TRUE(LoadProjectText("LXBmpSwitch\nfreeText \"A\"\nfreeNumber 4\nmode standard\n"));
  auto* S = Only<TLXBmpSwitch>();
  ASSERT_NE(S, nullptr);
  EXPECT_EQ(S->FreeText, "A");
  EXPECT_EQ(S->FreeNumber, 4.0);
  EXPECT_EQ(S->Mode, uint32_t(TLXBmpSwitch::swStandard));
}

TEST_F(BmpKinds, FontSurvivesSavingLoadingAndCloning) {
  TFLFont F;
  F.Name = "DejaVu Serif";
  F.Size = 15;
  // The lowest byte of a TColor is red, so 0x0000A0 is the dark red QColor(0xA0, 0, 0) checked
  // below.
  F.Color = 0x0000A0;
  F.Bold = true;
  F.Italic = true;
  const char* Types[] = {"LXBmpSlider", "LXBmpButton", "LXBmpSwitch"};
  for (const char* T : Types) {
    TLXElement* E = Make<TLXElement>(T);
    // For each type just one of the three casts succeeds; the others give null and are skipped.
    if (auto* S = dynamic_cast<TLXBmpSlider*>(E)) S->SetFont(F);
    if (auto* B = dynamic_cast<TLXBmpButton*>(E)) B->SetFont(F);
    if (auto* W = dynamic_cast<TLXBmpSwitch*>(E)) W->SetFont(F);
  }
  Save(QStringLiteral("font.visu"));
  Load(QStringLiteral("font.visu"));
  // Three and not six: loading replaces the elements that were just saved.
  ASSERT_EQ(TestHost()->Active->ElementList.size(), 3u);
  // A copy of the list, because Clone adds the new element to the active one, and walking that
  // list while it grows would break the loop.
  const std::vector<TLXElement*> Loaded = TestHost()->Active->ElementList;
  for (TLXElement* E : Loaded) {
    SCOPED_TRACE(E->TypeName);
    for (TLXElement* Each : {E, E->Clone()}) {
      // All three kinds have a caption label of this type as a child, so one search serves them
      // without a cast to each kind.
      const TKindLabel* Label = Each->findChild<TBmpCaptionLabel*>();
      ASSERT_NE(Label, nullptr);
      const TFLFont Got = Label->GetFLFont();
      EXPECT_EQ(Got.Name, F.Name);
      EXPECT_EQ(Got.Size, F.Size);
      EXPECT_EQ(Got.Color, F.Color);
      EXPECT_TRUE(Got.Bold);
      EXPECT_TRUE(Got.Italic);
      EXPECT_FALSE(Got.Underline);
      // The font must also have reached the Qt widget, not just the stored settings.
      EXPECT_EQ(Label->font().family(), QStringLiteral("DejaVu Serif"));
      EXPECT_EQ(Label->palette().color(QPalette::WindowText), QColor(0xA0, 0, 0));
    }
  }
}

// A file that cannot be read keeps the picture shown before.
TEST_F(BmpKinds, UnreadablePictureKeepsThePreviousOne) {
  // Neither the size nor the colour matches a built-in picture in the table below, so the checks
  // can tell which one is shown.
  const QString Good = WritePicture(Dir, QStringLiteral("good.png"), QSize(50, 120), Qt::red);
  {
    // The block closes the file at its end, so the content is written out before an element tries
    // to read it. The data begins like a PNG file, so neither the file name nor the first bytes
    // give it away; only decoding fails.
    QFile Junk(Dir.filePath(QStringLiteral("junk.png")));
    ASSERT_TRUE(Junk.open(QIODevice::WriteOnly));
    Junk.write("\x89PNG\r\n\x1a\n this is no picture");
  }
  {
    // Half of a picture of another colour and size.
    QFile Whole(WritePicture(Dir, QStringLiteral("whole.png"), QSize(300, 200), Qt::blue));
    // If a partly decoded picture were accepted, it would show by its 300x200 size or its blue
    // colour.
    ASSERT_TRUE(Whole.open(QIODevice::ReadOnly));
    const QByteArray Bytes = Whole.readAll();
    QFile Cut(Dir.filePath(QStringLiteral("cut.png")));
    ASSERT_TRUE(Cut.open(QIODevice::WriteOnly));
    Cut.write(Bytes.left(Bytes.size() / 2));
  }
  WritePicture(Dir, QStringLiteral("other.gif.txt"), QSize(10, 10), Qt::blue);
  const std::string Bad[] = {Dir.filePath(QStringLiteral("missing.png")).toStdString(),
                             Dir.filePath(QStringLiteral("junk.png")).toStdString(),
                             Dir.filePath(QStringLiteral("cut.png")).toStdString(),
                             Dir.filePath(QStringLiteral("other.gif.txt")).toStdString()};
  struct Row {
    const char* Type;
    // Box picks the picture under test and SetFile the setter that belongs to it. Both cast
    // without a check, so they must fit the Type of the same row.
    std::function<TImageBox*(TLXElement*)> Box;
    std::function<void(TLXElement*, const std::string&)> SetFile;
    QSize BuiltIn;
  };
  const Row Rows[] = {
      {"LXBmpSlider",
       [](TLXElement* E) { return static_cast<TLXBmpSlider*>(E)->BarImage; },
       [](TLXElement* E, const std::string& S) { static_cast<TLXBmpSlider*>(E)->SetFileImage1(S); },
       {60, 219}},
      {"LXBmpSlider",
       [](TLXElement* E) { return static_cast<TLXBmpSlider*>(E)->HandleMarkedImage; },
       [](TLXElement* E, const std::string& S) { static_cast<TLXBmpSlider*>(E)->SetFileImage4(S); },
       {30, 71}},
      {"LXBmpButton",
       [](TLXElement* E) { return static_cast<TLXBmpButton*>(E)->UpImage; },
       [](TLXElement* E, const std::string& S) { static_cast<TLXBmpButton*>(E)->SetFileImageUp(S); },
       {86, 28}},
      {"LXBmpButton",
       [](TLXElement* E) { return static_cast<TLXBmpButton*>(E)->OverImage; },
       [](TLXElement* E, const std::string& S) { static_cast<TLXBmpButton*>(E)->SetFileImageOver(S); },
       {86, 28}},
      {"LXBmpSwitch",
       [](TLXElement* E) { return static_cast<TLXBmpSwitch*>(E)->Pos0Image; },
       [](TLXElement* E, const std::string& S) { static_cast<TLXBmpSwitch*>(E)->SetFileImage1(S); },
       {43, 76}},
      {"LXBmpSwitch",
       [](TLXElement* E) { return static_cast<TLXBmpSwitch*>(E)->Pos1MarkedImage; },
       [](TLXElement* E, const std::string& S) { static_cast<TLXBmpSwitch*>(E)->SetFileImage4(S); },
       {43, 76}},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Type);
    TLXElement* E = Make<TLXElement>(R.Type);
    // Held by value, so it keeps the original pixels when the box gets another picture, and serves
    // for the comparison at the end too.
    const QImage BuiltIn = R.Box(E)->Picture();
    EXPECT_EQ(BuiltIn.size(), R.BuiltIn);
    // The first round runs against the built-in picture; the second, after the good file, shows
    // that a failed load keeps the user's picture and does not fall back to the built-in one.
    for (const std::string& B : Bad) {
      SCOPED_TRACE(B);
      R.SetFile(E, B);
      EXPECT_EQ(R.Box(E)->Picture(), BuiltIn);
    }
    R.SetFile(E, Good.toStdString());
    EXPECT_EQ(R.Box(E)->Picture().size(), QSize(50, 120));
    for (const std::string& B : Bad) {
      SCOPED_TRACE(B);
      R.SetFile(E, B);
      EXPECT_EQ(R.Box(E)->Picture().size(), QSize(50, 120));
      EXPECT_EQ(R.Box(E)->Picture().pixelColor(3, 3), QColor(Qt::red));
    }
    // Back to the built-in picture with an empty name.
    R.SetFile(E, "");
    // Compared as whole images, so the built-in picture has to come back pixel for pixel.
    EXPECT_EQ(R.Box(E)->Picture(), BuiltIn);
    E->Free();
  }
}

// The send flash of every kind: yellow while disconnected, red for an
// invalid output, green when a port carried the command.
class BmpKindsNet : public BmpNetEnv {};

TEST_F(BmpKindsNet, FlashSaysWhatBecameOfTheCommand) {
  struct Row {
    const char* Type;
    const char* Source;
    bool Connected;
    // One entry for each flash: 1 is green, 2 yellow and 3 red.
    std::vector<int> Flashes;
  };
  // "#5+#6" is a sum of two channels, which can be calculated but names no single channel to send
  // to, so it is the invalid output.
  const Row Rows[] = {
      {"LXBmpSlider", "#5", false, {2}}, {"LXBmpSlider", "#5+#6", true, {3}}, {"LXBmpSlider", "#5", true, {1}},
      {"LXBmpButton", "#5", false, {2}}, {"LXBmpButton", "#5+#6", true, {3}}, {"LXBmpButton", "#5", true, {1}},
      {"LXBmpSwitch", "#5", false, {2}}, {"LXBmpSwitch", "#5+#6", true, {3}}, {"LXBmpSwitch", "#5", true, {1}},
  };
  std::vector<TLXElement*> Made;
  for (const Row& R : Rows) {
    TLXElement* E = Make<TLXElement>(R.Type);
    E->SetSource(R.Source);
    // Five to a row, so that no element covers another and takes its press: number 7 goes to (2 *
    // 110, 1 * 240) = (220, 240).
    E->move(int(Made.size() % 5) * 110, int(Made.size() / 5) * 240);
    E->show();
    // Made keeps the order of Rows, and PressAndLook relies on both sharing one index.
    Made.push_back(E);
  }
  CompileAndInit();
  // Each flash is looked at right after its press: a flash ends after a
  // while, and the connect in between may take long on a busy machine.
  const auto PressAndLook = [&](bool Connected) {
    for (size_t I = 0; I < std::size(Rows); ++I) {
      if (Rows[I].Connected != Connected) continue;
      QWidget* Label = Made[I]->findChild<TBmpCaptionLabel*>();
      WindowMouse::Press(Label, Qt::LeftButton, QPoint(10, 10));
      // A full click is needed for all kinds to send: the button in its standard mode sends on the
      // release, not on the press.
      WindowMouse::Release(Label, Qt::LeftButton, QPoint(10, 10));
      SCOPED_TRACE(std::string(Rows[I].Type) + " " + Rows[I].Source + (Connected ? " connected" : ""));
      EXPECT_EQ(FlashesOn(Made[I]), Rows[I].Flashes);
    }
  };
  // The disconnected rows have to come first, as the peer stays connected once ConnectPeer has
  // run.
  PressAndLook(false);
  ConnectPeer();
  // Of the nine elements only the three connected ones with source "#5" send, in table order: the
  // slider 100, then the button and the switch 1 each.
  PressAndLook(true);
  // The slider's label Y 10 is its upper end.
  EXPECT_EQ(SentSoFar(), "#5F100;#5F1;#5F1;");
}

}  // namespace
