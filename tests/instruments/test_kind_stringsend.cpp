// The string send: its layout and caption, what Enter and the button send
// over a real port, and its project-file section.
#include <QSignalSpy>
#include <QTest>
#include <string>

#include "common/draw_probe.h"
#include "instruments/kinds/numericout/uLXNumericOut.h"
#include "instruments/kinds/stringsend/uLXStringSend.h"
#include "instruments/kinds_fixture.h"
#include "instruments/sender_net_fixture.h"
#include "widgets/uButtonStyle.h"
#include "widgets/uDrawHelpers.h"

namespace {

using StringSend = KindEnv;

// Builds the element through the fixture's MakeKind by its type name. It can yield null, which the
// layout test asserts before it reads a field.
TLXStringSend* NewSend() { return MakeKind<TLXStringSend>("LXStringSend"); }

// Pins the geometry of a new 200 x 40 field, then the same geometry after a change of frame width,
// so the offsets between field, text and button are checked at two sizes.
TEST_F(StringSend, NewFieldAndItsLayout) {
  TLXStringSend* S = NewSend();
  ASSERT_NE(S, nullptr);
  EXPECT_EQ(S->Kind, 6u);
  EXPECT_EQ(S->ChannelMode, uint32_t(cmOutput));
  EXPECT_EQ(S->size(), QSize(200, 40));
  EXPECT_EQ(S->Frame->BrushColor(), TColor(0xFFFFFF));
  EXPECT_TRUE(S->EntryField->text().isEmpty());
  EXPECT_FALSE(S->EntryField->hasFrame());
  EXPECT_EQ(S->FieldShape->BrushColor(), TColor(0x707070));
  // The field is inset by 6 on each side: 200 - 12 = 188 and 40 - 12 = 28. The text sits one pixel
  // further in, and the square button is 28 + 2 = 30 high and ends one pixel past the field: 6 +
  // 188 + 1 - 30 = 165.
  EXPECT_EQ(S->FieldShape->geometry(), QRect(6, 6, 188, 28));
  EXPECT_EQ(S->EntryField->geometry(), QRect(7, 7, 159, 26));
  EXPECT_EQ(S->SendButton->geometry(), QRect(165, 5, 30, 30));
  // The picture leaves a 2 pixel rim within the button: 30 - 4 = 26.
  EXPECT_EQ(S->SendButton->GlyphSize(), 26);
  EXPECT_EQ(S->SendButton->GlyphRect(), QRect(2, 2, 26, 26));
  // The picture's ground shows the button through it.
  QImage Whole(26, 26, QImage::Format_RGB32);
  // Scaling the whole source to the shown size gives the reference that the keyed-out part and the
  // painted button are compared with.
  ResampleBitmap(S->GlyphSource, Whole);
  EXPECT_EQ(PixelColor(Whole, 0, 0), clSendGlyphGround);
  const QImage Shown = TSendButton::GlyphPart(S->GlyphSource, 26, QRect(0, 0, 26, 26));
  // The corner has the ground colour, so GlyphPart makes it fully transparent; the centre pixel
  // belongs to the drawing and has to stay opaque and unchanged.
  EXPECT_EQ(qAlpha(Shown.pixel(0, 0)), 0);
  EXPECT_EQ(qAlpha(Shown.pixel(13, 13)), 255);
  EXPECT_EQ(Shown.pixel(13, 13), Whole.pixel(13, 13));
  const QImage Button = S->SendButton->grab().toImage();
  // Button pixel (2, 2) is picture pixel (0, 0) because of the 2 pixel rim, and (15, 15) below is
  // picture pixel (13, 13).
  EXPECT_NE(PixelColor(Button, 2, 2), clSendGlyphGround);
  EXPECT_EQ(Button.pixel(15, 15), Whole.pixel(13, 13));
  // Frame width 4 gives an inset of 4: the field becomes 40 - 8 = 32 high, the button 34, its x 4
  // + 192 + 1 - 34 = 163, and the picture 34 - 4 = 30.
  S->SetFrameWidth(4);
  EXPECT_EQ(S->FieldShape->geometry(), QRect(4, 4, 192, 32));
  EXPECT_EQ(S->SendButton->geometry(), QRect(163, 3, 34, 34));
  EXPECT_EQ(S->SendButton->GlyphSize(), 30);
}

// The send button of the string send and of the numeric output, at any
// size: the setters a file's lines run make none of its picture, a paint
// makes only the part it shows, a band at a time, and the parts are the
// whole picture's.
TEST_F(StringSend, TheSendButtonsPictureIsMadeOnlyWhereItIsPainted) {
  // The rectangles cut through large buttons, and in the 9000 x 2000 row also through the area
  // left of the button. The last two rows are small enough for a comparison with the whole
  // picture.
  const struct {
    const char* Section;
    QSize Size;
    QRect Painted;  // in the instrument
  } Cases[] = {
      {"LXSTRINGSEND", {9000, 9000}, {4000, 4000, 300, 300}}, {"LXSTRINGSEND", {200, 9000}, {0, 4000, 200, 300}},
      {"LXNUMERICOUT", {9000, 9000}, {4000, 4000, 300, 300}}, {"LXNUMERICOUT", {9000, 2000}, {6000, 500, 2000, 1000}},
      {"LXSTRINGSEND", {300, 400}, {150, 100, 120, 150}},     {"LXNUMERICOUT", {200, 40}, {0, 0, 200, 40}},
  };
  // The test window's area is the most that one paint of what it shows may make, however large the
  // instrument is.
  const int64_t Shown = int64_t(TestHost()->width()) * TestHost()->height();
  for (const auto& C : Cases) {
    SCOPED_TRACE(std::string(C.Section) + " " + std::to_string(C.Size.width()) + "x" + std::to_string(C.Size.height()));
    // Each case starts from an empty sheet, since exactly one element is expected after loading.
    TestHost()->Active->ClearElements();
    // PixelsMade is a running total shared by the buttons, so each check works with the difference
    // from a value noted just before.
    const int64_t Before = TSendButton::PixelsMade;
    // Loading from text runs the setters in the order of the lines, with the frame width after the
    // size, so a button that built its picture in a setter would show in the count.
    ASSERT_TRUE(LoadProjectText("LXSHEET\n" + std::string(C.Section) + "\nshowName true\ndenom \"Ventil\"\nsize x=" +
                                std::to_string(C.Size.width()) + " y=" + std::to_string(C.Size.height()) +
                                "\nfont name=\"DejaVu Sans\" size=12\nframewidth 4\n"));
    ASSERT_EQ(TestHost()->Active->ElementList.size(), 1u);
    TLXElement* E = TestHost()->Active->ElementList[0];
    ASSERT_NE(E->findChild<TSendButton*>(), nullptr);
    ASSERT_EQ(E->size(), C.Size);
    // The window has shown the instrument: what it shows was made, once.
    QCoreApplication::processEvents();
    EXPECT_LE(TSendButton::PixelsMade - Before, Shown);
    // Settings changed one after the other make nothing; the next paint
    // makes what the window shows once.
    const int64_t Settled = TSendButton::PixelsMade;
    E->SetFrameWidth(3);
    E->SetDenom("Pumpe");
    E->SetFrameWidth(4);
    // This has to be read before events are processed, because the repaint that the setters ask
    // for happens there.
    EXPECT_EQ(TSendButton::PixelsMade, Settled);
    QCoreApplication::processEvents();
    EXPECT_LE(TSendButton::PixelsMade - Settled, Shown);

    const int64_t Painted = TSendButton::PixelsMade;
    const int64_t Area = int64_t(C.Painted.width()) * C.Painted.height();
    TDrawProbe Probe(C.Painted.size());
    // Renders only the chosen part into the probe, without regard to what the window shows.
    E->render(&Probe, QPoint(), QRegion(C.Painted));
    // Something must have been made, or the upper bound on the next line would also hold for a
    // button that draws no picture.
    EXPECT_GT(TSendButton::PixelsMade, Painted);
    EXPECT_LE(TSendButton::PixelsMade - Painted, Area);
    const int64_t Panel = int64_t(TButtonStyle::MaxPanel) * TButtonStyle::MaxPanel;
    // A small part may be drawn in one piece, a larger one in pieces of at most BandPixels. The
    // button's panel is drawn too, so its greatest size is the lower limit of the bound.
    EXPECT_LE(Probe.Largest(), std::max(std::min(Area, TSendButton::BandPixels), Panel));
    // 300 x 400 and 200 x 40 pass this limit. Grabbing a 9000 x 9000 instrument whole would take
    // 81 million pixels.
    if (C.Size.width() * C.Size.height() <= 400 * 400) {
      EXPECT_EQ(E->grab(C.Painted).toImage(), E->grab().toImage().copy(C.Painted));
    }
  }
}

// The rows run on one instrument, so they also check that the layout returns to its plain form
// once both parts of the caption are off.
TEST_F(StringSend, CaptionLineAboveTheField) {
  TLXStringSend* S = NewSend();
  S->resize(200, 70);
  const int Line = GetTextHeight(S->CaptionLabel->font());
  struct Row {
    const char* Denom;
    const char* Source;
    bool ShowName, ShowSource;
    const char* Caption;
  };
  // The name brings the space after it and the source brings the \">> \" before it, hence \"Valve
  // \" for the name alone and no leading space when the name is empty.
  const Row Rows[] = {
      {"Valve", "#5", true, true, "Valve >> #5"},
      {"Valve", "#5", true, false, "Valve "},
      {"Valve", "", false, true, ""},
      {"", "#5", true, true, ">> #5"},
      {"Valve", "#5", false, false, ""},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Caption);
    S->SetDenom(R.Denom);
    S->SetSource(R.Source);
    S->SetShowName(R.ShowName);
    S->SetShowSource(R.ShowSource);
    // The flags alone decide whether the line takes up room: in the third row the caption is
    // empty, yet its height is still reserved.
    const bool Shown = R.ShowName || R.ShowSource;
    EXPECT_EQ(S->CaptionLabel->text().toStdString(), R.Caption);
    EXPECT_EQ(S->CaptionLabel->isVisibleTo(S), Shown);
    EXPECT_EQ(S->CaptionHeight, Shown ? Line : 0);
    // The instrument keeps its size; the field moves down under the line.
    EXPECT_EQ(S->size(), QSize(200, 70));
    if (Shown) {
      EXPECT_EQ(S->CaptionLabel->geometry(), QRect(12, 9, 182, Line));
      // With a line of 15 the field starts at 26 and is 38 high, so it still ends at 64, 6 above
      // the lower edge of 70.
      EXPECT_EQ(S->FieldShape->geometry(), QRect(6, 11 + Line, 188, 70 - 17 - Line));
    } else {
      EXPECT_EQ(S->FieldShape->geometry(), QRect(6, 6, 188, 58));
    }
    EXPECT_EQ(S->SendButton->y(), S->FieldShape->y() - 1);
    EXPECT_EQ(S->SendButton->width(), S->FieldShape->height() + 2);
  }
}

// A googletest suite can use only one fixture class, so the tests that need a peer get a suite of
// their own.
class StringSendNet : public SenderNetEnv {};

// A command is the source, an S, the text and a semicolon. An empty field still sends \"#5S;\",
// and text outside ASCII goes out as UTF-8.
TEST_F(StringSendNet, EnterAndTheButtonSendTheTextAsTyped) {
  TLXStringSend* S = NewSend();
  S->SetSource("#5");
  ConnectPeer();
  // QLineEdit emits returnPressed when it handles Enter itself. The count must stay 0, which shows
  // that the instrument takes the key before the field does.
  QSignalSpy Returned(S->EntryField, &QLineEdit::returnPressed);
  struct Row {
    const char* Typed;
    bool Enter;  // else the button
    const char* Sent;
  };
  const Row Rows[] = {
      {"Test12", true, "#5STest12;"},
      {"", false, "#5S;"},
      {"", true, "#5S;"},
      {"\xC3\xA4nderung", false, "#5S\xC3\xA4nderung;"},
      // No escaping: what the field holds goes out as it is.
      {"a;b#c", true, "#5Sa;b#c;"},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Typed);
    // The text stays in the field after a send, so without this the next row's keys would be added
    // to it.
    S->EntryField->clear();
    S->EntryField->setFocus();
    const QString Typed = QString::fromUtf8(R.Typed);
    // The test's key maker knows ASCII only; the rest is put in as a paste would.
    bool Ascii = true;
    for (const QChar C : Typed) Ascii = Ascii && C.unicode() < 0x80;
    if (Ascii)
      QTest::keyClicks(S->EntryField, Typed);
    else
      S->EntryField->insert(Typed);
    // Drops the flashes of the row before, so that the list checked below holds this send alone.
    ClearFlashes(S);
    if (R.Enter)
      QTest::keyClick(S->EntryField, Qt::Key_Return);
    else
      QTest::mouseClick(S->SendButton, Qt::LeftButton);
    // The flash is over after a few ticks: it is looked at before the wait
    // for the peer, which runs the event loop.
    EXPECT_EQ(FlashesOn(S), std::vector<int>{1});
    EXPECT_EQ(ReadUntil(R.Sent), R.Sent);
    EXPECT_EQ(S->EntryField->text(), QString::fromUtf8(R.Typed));
  }
  // Again, the same text once more.
  QTest::keyClick(S->EntryField, Qt::Key_Enter);
  // The field still holds the last row's text, and this time the keypad's Enter sends it instead
  // of Return.
  EXPECT_EQ(ReadUntil("#5Sa;b#c;"), "#5Sa;b#c;");
  EXPECT_EQ(Returned.count(), 0) << "Enter reached the field";
}

// Tells the outcomes apart by flash number: 1 for a sent command, 2 without a connection, 3 for a
// source that is a formula and so names no single channel to send to.
TEST_F(StringSendNet, FlashWhenNothingCanBeSent) {
  TLXStringSend* Off = NewSend();
  Off->SetSource("#5");
  Off->SetEditText("x");
  TLXStringSend* Bad = NewSend();
  Bad->SetSource("#5+#6");
  TLXStringSend* Quiet = NewSend();
  Quiet->SetSource("#5+#6");
  Quiet->SetShowAnim(false);
  TLXStringSend* Good = NewSend();
  Good->SetSource("#6");
  Good->SetEditText("ok");
  CompileAndInit();
  // This runs before ConnectPeer, so a valid source still cannot send. The text has to survive the
  // failed attempt.
  QTest::keyClick(Off->EntryField, Qt::Key_Return);
  EXPECT_EQ(FlashesOn(Off), std::vector<int>{2});
  EXPECT_EQ(Off->EntryField->text(), QStringLiteral("x"));
  ConnectPeer();
  struct Row {
    TLXStringSend* Send;
    std::vector<int> Flashes;
  };
  // Bad and Quiet have the same source; only ShowAnim keeps Quiet from flashing.
  for (const Row& R : {Row{Bad, {3}}, Row{Quiet, {}}, Row{Good, {1}}}) {
    QTest::mouseClick(R.Send->SendButton, Qt::LeftButton);
    EXPECT_EQ(FlashesOn(R.Send), R.Flashes);
  }
  EXPECT_EQ(ReadUntil("#6Sok;"), "#6Sok;");
}

// Sets each saved key, then compares whole file texts: saved, loaded and saved again, and saved
// from a clone.
TEST_F(StringSend, EveryKeySurvivesARoundTripAndAClone) {
  TLXStringSend* S = NewSend();
  S->SetDisabled(true);
  S->SetDenom("Befehl");
  S->SetSource("#12");
  S->SetShowName(true);
  S->SetShowSource(true);
  S->setGeometry(30, 40, 220, 60);
  TFLFont F;
  S->GetFont(F);
  F.Size = 12;
  F.Color = 0x00C000;
  S->SetFont(F);
  S->SetBckGndColor(0x102030);
  S->SetEditBackColor(0xE0F0FF);
  S->SetFrameColor(0x405060);
  S->SetFrameWidth(3);
  // Quotes, a semicolon and a hash inside the text show that the file's quoting restores them
  // unchanged.
  S->SetEditText("say \"hi\"; #1");
  S->SetShowAnim(false);
  const std::vector<std::string> Lines = SaveProjectLines();
  EXPECT_EQ(
      SectionKeys(Lines, "LXSTRINGSEND"),
      (std::vector<std::string>{"disabled", "denom", "source", "showName", "showSource", "position", "size", "font",
                                "bckGndColor", "editBackColor", "frameColor", "framewidth", "edittext", "showAnim"}));
  const std::string First = Save(QStringLiteral("a.visu"));
  Load(QStringLiteral("a.visu"));
  TLXStringSend* G = Only<TLXStringSend>();
  ASSERT_NE(G, nullptr);
  EXPECT_EQ(G->EntryField->text(), QStringLiteral("say \"hi\"; #1"));
  EXPECT_EQ(G->size(), QSize(220, 60));
  EXPECT_EQ(G->CaptionLabel->text(), QStringLiteral("Befehl >> #12"));
  TColor Back = 0;
  G->GetEditBackColor(Back);
  EXPECT_EQ(Back, TColor(0xE0F0FF));
  EXPECT_EQ(Save(QStringLiteral("b.visu")), First);
  TLXElement* Copy = G->Clone();
  // Cloning leaves the copy in this global, where code that sets up a new element can reach it.
  EXPECT_EQ(StringSendEditElement, Copy);
  // The position is a saved key, so the copy must stand where the original stood, and the original
  // must be gone, for the files to match.
  Copy->move(G->pos());
  G->Free();
  EXPECT_EQ(Save(QStringLiteral("c.visu")), First);
}

TEST_F(StringSend, Pictures) {
  TLXStringSend* S = NewSend();
  S->SetEditText("Hallo Welt");
  Shot(S, QStringLiteral("stringsend"));
  S->SetDenom("Befehl");
  S->SetSource("#5");
  S->SetShowName(true);
  S->SetShowSource(true);
  S->resize(220, 60);
  Shot(S, QStringLiteral("stringsend_caption"));
  // The field's dark band shows left of and around the button.
  EXPECT_EQ(PixelAt(S, 6, S->FieldShape->y() + 3), TColor(0x707070));
}

}  // namespace
