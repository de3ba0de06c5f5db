// The numeric output: its layout and caption, the key filter of its field,
// what it sends over a real port, and its project-file section.
#include <QSignalSpy>
#include <QTest>
#include <string>

#include "instruments/kinds/numericout/uLXNumericOut.h"
#include "instruments/kinds_fixture.h"
#include "instruments/sender_net_fixture.h"
#include "widgets/uDrawHelpers.h"

namespace {

using NumericOut = KindEnv;

TLXNumericOut* NewOut() { return MakeKind<TLXNumericOut>("LXNumericOut"); }

TEST_F(NumericOut, NewFieldAndItsLayout) {
  TLXNumericOut* N = NewOut();
  ASSERT_NE(N, nullptr);
  // The values from here to the last line of the test belong to an instrument nobody has changed,
  // so a new default must be entered here too.
  EXPECT_EQ(N->Kind, 14u);
  EXPECT_EQ(N->size(), QSize(200, 40));
  EXPECT_EQ(N->Frame->BrushColor(), TColor(0xF0F0F0));
  EXPECT_EQ(N->EntryField->text(), QStringLiteral("0"));
  EXPECT_EQ(N->EntryField->font().pointSize(), 9);
  EXPECT_TRUE(N->EntryField->alignment() & Qt::AlignRight);
  EXPECT_TRUE(N->ValueIsNumeric.load());
  // The button is a square of 28 in a border of 6: 200 - 6 - 28 = 166 across, and 40 - 2 * 6 = 28
  // high. With no caption and no unit the field takes all that is left, from 6 to 166, which makes
  // its width 160.
  EXPECT_EQ(N->SendButton->geometry(), QRect(166, 6, 28, 28));
  EXPECT_EQ(N->EntryField->geometry(), QRect(6, 6, 160, 28));
  EXPECT_EQ(N->SendButton->GlyphSize(), 24);
  // The glyph is centred in the button: (28 - 24) / 2 = 2 on each side.
  EXPECT_EQ(N->SendButton->GlyphRect(), QRect(2, 2, 24, 24));
}

TEST_F(NumericOut, NameAndUnitBesideTheField) {
  TLXNumericOut* N = NewOut();
  N->resize(240, 40);
  struct Row {
    const char* Denom;
    const char* Source;
    bool ShowName, ShowSource, ShowUnit;
    const char* Unit;
    const char* Name;
    const char* UnitShown;
  };
  // Name and source each bring their own "=", so both together read "Speed=#5=". An empty name
  // brings none, even with ShowName on. "Umdrehungen" has eleven letters and loses its last one.
  // In the last row a unit is set but not shown, so both labels must be empty.
  const Row Rows[] = {
      {"Speed", "#5", true, false, false, "", "Speed=", ""},
      {"Speed", "#5", true, true, false, "", "Speed=#5=", ""},
      {"Speed", "#5", false, true, true, "km/h", "#5=", "km/h"},
      {"", "#5", true, false, true, "Umdrehungen", "", "Umdrehunge"},
      {"Speed", "#5", false, false, false, "m", "", ""},
  };
  // One instrument goes through all rows, so each row has to set all six properties; one left out
  // would carry over from the row before.
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Name);
    N->SetDenom(R.Denom);
    N->SetSource(R.Source);
    N->SetShowName(R.ShowName);
    N->SetShowSource(R.ShowSource);
    N->SetUnit(R.Unit);
    N->SetShowUnit(R.ShowUnit);
    EXPECT_EQ(N->NameLabel->text().toStdString(), R.Name);
    EXPECT_EQ(N->UnitLabel->text().toStdString(), R.UnitShown);
    const int Nw = GetTextWidth(N->NameLabel->text(), N->NameLabel->font());
    // A hidden unit counts as width 0, whatever text was set for it.
    const int Uw = R.ShowUnit ? GetTextWidth(N->UnitLabel->text(), N->UnitLabel->font()) : 0;
    EXPECT_EQ(N->UnitWidth, Uw);
    EXPECT_EQ(N->NameLabel->geometry(), QRect(9, 9, Nw, 25));
    EXPECT_EQ(N->SendButton->geometry(), QRect(206, 6, 28, 28));
    // The unit ends three pixels before the button. With Uw = 30 it starts at 240 - 6 - 3 - 30 -
    // 28 = 173 and ends at 203, while the button starts at 206.
    EXPECT_EQ(N->UnitLabel->geometry(), QRect(240 - 6 - 3 - Uw - 28, 9, Uw, 25));
    // The field fills the gap between caption and unit, with 5 pixels of air on either side that
    // has a text. For Nw = 40 and Uw = 30 it runs from 9 + 40 + 5 = 54 to 173 - 5 = 168 and is 114
    // wide. Without the texts it falls back to the border at 6 and to the button at 206.
    const int Left = Nw < 1 ? 6 : 9 + Nw + 5;
    const int Right = Uw < 1 ? 206 : N->UnitLabel->x() - 5;
    EXPECT_EQ(N->EntryField->geometry(), QRect(Left, 6, Right - Left, 28));
  }
  // A unit is cut to ten characters, however many bytes.
  N->SetUnit("µm/s² je Takt");
  std::string Unit;
  N->GetUnit(Unit);
  EXPECT_EQ(Unit, "µm/s² je T");
  // Here the tenth character takes two bytes in UTF-8. A cut after ten bytes would leave half of
  // it behind, so the cut has to count characters.
  N->SetUnit("abcdefghiäb");
  N->GetUnit(Unit);
  EXPECT_EQ(Unit, "abcdefghiä");
  // A narrow instrument leaves the field no room rather than a negative one.
  N->SetShowName(true);
  N->SetDenom("Ein sehr langer Name");
  // At a width of 60 the button starts at 60 - 6 - 28 = 26, but the long caption alone pushes the
  // left edge of the field well past that. The plain difference of the two edges would be below
  // zero.
  N->resize(60, 40);
  EXPECT_EQ(N->EntryField->width(), 0);
}

TEST_F(NumericOut, KeyFilterTakesOnlyCharactersOfNumbers) {
  TLXNumericOut* N = NewOut();
  // QLineEdit emits returnPressed when it handles Return or Enter itself, so a count of zero shows
  // that the filter took the key before the field saw it.
  QSignalSpy Returned(N->EntryField, &QLineEdit::returnPressed);
  struct Row {
    bool IntOnly;
    const char* Typed;
    const char* Field;
  };
  // With IntOnly just digits and the minus pass; otherwise comma, point and e or E pass too.
  // Dropping characters does not round: "-1.5e3" typed into an integer field becomes -153, not
  // -1500.
  const Row Rows[] = {
      {true, "1,5", "15"},
      {true, "-1.5e3", "-153"},
      {false, "1e-3", "1e-3"},
      {false, "-1,5E3", "-1,5E3"},
      {false, "12.50", "12.50"},
      {false, "a1 b2+x", "12"},
      // Only characters are judged, not where they stand.
      {false, "--3", "--3"},
      {false, "1e2e3", "1e2e3"},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Typed);
    N->SetIntOnly(R.IntOnly);
    // Typed keys add to what is there, and a new field already holds "0".
    N->EntryField->clear();
    QTest::keyClicks(N->EntryField, QString::fromLatin1(R.Typed));
    EXPECT_EQ(N->EntryField->text().toStdString(), R.Field);
  }
  // Backspace and the keys that type nothing pass; Enter never arrives.
  N->SetIntOnly(true);
  // setText leaves the cursor at the end. Backspace makes "12", Home goes to the front, Delete
  // takes the 1 away, and the minus lands before the 2.
  N->EntryField->setText(QStringLiteral("123"));
  QTest::keyClick(N->EntryField, Qt::Key_Backspace);
  QTest::keyClick(N->EntryField, Qt::Key_Home);
  QTest::keyClick(N->EntryField, Qt::Key_Delete);
  QTest::keyClick(N->EntryField, Qt::Key_Minus);
  EXPECT_EQ(N->EntryField->text(), QStringLiteral("-2"));
  // Return is the main key and Enter the one on the keypad; both have to be caught.
  QTest::keyClick(N->EntryField, Qt::Key_Return);
  QTest::keyClick(N->EntryField, Qt::Key_Enter);
  EXPECT_EQ(Returned.count(), 0);
  EXPECT_EQ(N->EntryField->text(), QStringLiteral("-2"));
}

class NumericOutNet : public SenderNetEnv {};

TEST_F(NumericOutNet, TheNumberGoesOutInTheConfiguredFormat) {
  TLXNumericOut* N = NewOut();
  N->SetSource("#5");
  ConnectPeer();
  struct Row {
    const char* Field;
    char Separator;
    bool Enter;
    const char* Sent;
  };
  // The field may use comma or point whatever the setting says; the setting decides only how the
  // number is written to the port. The text is read as a number and formatted anew, which is why
  // "12,50" goes out as 12.5 and "1e3" as 1000. Enter and the button must give the same result.
  const Row Rows[] = {
      {"12,3", ',', true, "#5F12,3;"},   {"12,3", '.', true, "#5F12.3;"},  {"12.3", ',', false, "#5F12,3;"},
      {"12,50", '.', false, "#5F12.5;"}, {"1e-3", '.', true, "#5F0.001;"}, {"1e3", ',', true, "#5F1000;"},
      {"-7", '.', false, "#5F-7;"},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(std::string(R.Field) + " " + R.Separator);
    UseSeparator(R.Separator);
    N->SetEditText(R.Field);
    // Flashes of the row before would otherwise be counted with this one.
    ClearFlashes(N);
    if (R.Enter)
      QTest::keyClick(N->EntryField, Qt::Key_Return);
    else
      QTest::mouseClick(N->SendButton, Qt::LeftButton);
    // The flash is over after a few ticks: it is looked at before the wait
    // for the peer, which runs the event loop.
    EXPECT_EQ(FlashesOn(N), std::vector<int>{1});
    // Comparing the whole of what was read also shows that nothing from an earlier row came in
    // front of it.
    EXPECT_EQ(ReadUntil(R.Sent), R.Sent);
    // The field keeps its text.
    EXPECT_EQ(N->EntryField->text().toStdString(), R.Field);
  }
}

TEST_F(NumericOutNet, NothingGoesOutForNoNumber) {
  // Off and Bad keep the "0" of a new field, a valid number, so their flashes can only come from
  // the missing connection and from the source with two channels.
  TLXNumericOut* Off = NewOut();
  Off->SetSource("#5");
  TLXNumericOut* Bad = NewOut();
  Bad->SetSource("#5+#6");
  TLXNumericOut* N = NewOut();
  N->SetSource("#6");
  CompileAndInit();
  // This click has to come before ConnectPeer, while the port is still closed. Flash 2 stands for
  // a command that could not be passed on, 3 for one that could not be formed.
  QTest::mouseClick(Off->SendButton, Qt::LeftButton);
  EXPECT_EQ(FlashesOn(Off), std::vector<int>{2});
  ConnectPeer();
  QTest::keyClick(Bad->EntryField, Qt::Key_Return);
  EXPECT_EQ(FlashesOn(Bad), std::vector<int>{3});
  // Some of these can be typed, as the key filter looks at single characters only, so the check
  // has to be made again when sending. "1e999" is well formed but too large for a double.
  for (const char* Field : {"--3", "", "-", "1e", "1,2,3", "1e999", " "}) {
    SCOPED_TRACE(Field);
    ClearFlashes(N);
    N->SetEditText(Field);
    QTest::mouseClick(N->SendButton, Qt::LeftButton);
    EXPECT_EQ(FlashesOn(N), std::vector<int>{3});
  }
  // The field still holds the blank of the last round, so the next click is refused again, this
  // time without a flash.
  N->SetShowAnim(false);
  ClearFlashes(N);
  QTest::mouseClick(N->SendButton, Qt::LeftButton);
  EXPECT_TRUE(FlashesOn(N).empty());
  // None of them went out: the first number sent is the first the peer reads.
  N->SetEditText("4");
  // ShowAnim is still off here: it silences the flash but does not keep the number from going out.
  QTest::mouseClick(N->SendButton, Qt::LeftButton);
  EXPECT_EQ(ReadUntil("#6F4;"), "#6F4;");
}

TEST_F(NumericOut, ResetKeepsTheText) {
  TLXNumericOut* N = NewOut();
  N->SetEditText("17");
  // The stored value and the typed text are separate. The reset takes the 3 back to 0 and leaves
  // no display update waiting, while the 17 belongs to the user and stays.
  N->SetValue(3);
  N->ResetToInitial();
  EXPECT_EQ(N->Value.load(), 0);
  EXPECT_FALSE(N->DisplayPending.load());
  EXPECT_EQ(N->EntryField->text(), QStringLiteral("17"));
}

TEST_F(NumericOut, EveryKeySurvivesARoundTripAndAClone) {
  TLXNumericOut* N = NewOut();
  N->SetDisabled(true);
  N->SetDenom("Sollwert");
  N->SetSource("#12");
  N->SetUnit("bar");
  N->setGeometry(30, 40, 260, 44);
  N->SetShowName(true);
  N->SetShowSource(true);
  N->SetShowUnit(true);
  N->SetIntOnly(true);
  TFLFont F;
  N->GetFont(F);
  F.Size = 12;
  F.Color = 0x800000;
  N->SetFont(F);
  N->SetBckGndColor(0x102030);
  N->SetFrameColor(0x405060);
  N->SetFrameWidth(3);
  // Quotation marks inside a quoted entry are the hard case for writing and reading. SetEditText
  // does not go through the key filter, so they get in although IntOnly is on.
  N->SetEditText("\"42\"");
  N->SetShowAnim(false);
  const std::vector<std::string> Lines = SaveProjectLines();
  // The order of the keys is checked as well as their names, so a new key has to be added here at
  // its place in the section.
  EXPECT_EQ(SectionKeys(Lines, "LXNUMERICOUT"),
            (std::vector<std::string>{"disabled", "denom", "source", "unit", "position", "size", "showName",
                                      "showSource", "showUnit", "intOnly", "font", "bckGndColor", "frameColor",
                                      "framewidth", "edittext", "showAnim"}));
  const std::string First = Save(QStringLiteral("a.visu"));
  Load(QStringLiteral("a.visu"));
  TLXNumericOut* G = Only<TLXNumericOut>();
  ASSERT_NE(G, nullptr);
  EXPECT_EQ(G->EntryField->text(), QStringLiteral("\"42\""));
  EXPECT_EQ(G->NameLabel->text(), QStringLiteral("Sollwert=#12="));
  EXPECT_EQ(G->UnitLabel->font().pointSize(), 12);
  EXPECT_TRUE(G->IntOnly);
  EXPECT_EQ(Save(QStringLiteral("b.visu")), First);
  TLXElement* Copy = G->Clone();
  EXPECT_EQ(NumericOutEditElement, Copy);
  // The position is part of the section, so the clone must stand where its source stood. The
  // source is then freed, as a second section would make the files differ.
  Copy->move(G->pos());
  G->Free();
  EXPECT_EQ(Save(QStringLiteral("c.visu")), First);
}

TEST_F(NumericOut, DefaultsAreWrittenAsTheyAre) {
  NewOut();
  const std::vector<std::string> Lines = SaveProjectLines();
  bool Found = false;
  // The default text gets a line of its own too, rather than being left out.
  for (const std::string& L : Lines) Found = Found || L == "edittext \"0\"";
  EXPECT_TRUE(Found);
}

TEST_F(NumericOut, Pictures) {
  TLXNumericOut* N = NewOut();
  N->SetEditText("12,5");
  Shot(N, QStringLiteral("numericout"));
  N->SetDenom("Drehzahl");
  N->SetShowName(true);
  N->SetUnit("U/min");
  N->SetShowUnit(true);
  N->resize(260, 40);
  Shot(N, QStringLiteral("numericout_name_unit"));
  // The field must keep some room between the caption and the unit, and must end before the unit
  // starts.
  EXPECT_GT(N->EntryField->width(), 0);
  EXPECT_LT(N->EntryField->x() + N->EntryField->width(), N->UnitLabel->x());
}

}  // namespace
