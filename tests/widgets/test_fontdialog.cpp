// The font dialog on the real QFontDialog: it opens on the face, size and
// style a font is drawn in, and OK leaves every part the user did not
// change as the file gives it, "default" and 0 included; a style the user
// picks is what the font then has.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <ostream>
#include <string>

#include "common/font_dialog_answer.h"
#include "widgets/uFontDialog.h"

// A font in a failed expectation, as its line would say it.
void PrintTo(const TFLFont& F, std::ostream* Out) {
  *Out << '"' << F.Name << "\" " << F.Size << (F.Bold ? " bold" : "") << (F.Italic ? " italic" : "")
       << (F.StrikeOut ? " strikeout" : "") << (F.Underline ? " underline" : "");
}

namespace {

// The colour is the same in each font made here, so two of them differ only by name, size, bold
// and italic. Strikeout and underline stay as TFLFont sets them up.
TFLFont FL(const char* Name, int Size, bool Bold = false, bool Italic = false) {
  TFLFont F;
  F.Name = Name;
  F.Size = Size;
  F.Color = 0x0000FF;
  F.Bold = Bold;
  F.Italic = Italic;
  return F;
}

// QFont::pointSize() is -1 for a font sized in pixels, so a point size shown for it has to be
// worked out: at 96 dots per inch, 15 pixels are 15 * 72 / 96 = 11.25 points, shown as 11.
QFont PixelFont(const char* Family, int Pixels) {
  QFont F(QString::fromLatin1(Family));
  F.setPixelSize(Pixels);
  return F;
}

// Each case opens the dialog once, compares what it shows on opening, lets the case's action
// change something or nothing, closes it by OK or Cancel, and compares the font that comes back.
TEST(FontDialog, OpensOnTheFontAndKeepsWhatTheUserLeft) {
  const TFontDialogAction Unchanged;
  const TFontDialogAction Size14 = PickInFontLists({{TFontList::Size, "14"}});
  const TFontDialogAction Mono = PickInFontLists({{TFontList::Face, "DejaVu Sans Mono"}});
  const TFontDialogAction Bold = PickInFontLists({{TFontList::Style, "Bold"}});
  const TFontDialogAction Book = PickInFontLists({{TFontList::Style, "Book"}});
  // The face stands before the style because QFontDialog refills its style list when the face
  // changes.
  const TFontDialogAction SansBook = PickInFontLists({{TFontList::Face, "DejaVu Sans"}, {TFontList::Style, "Book"}});
  // The sheet's font: 15 pixels are 11 points. "Sans Serif" is an alias
  // that lists styles of its own; the text is drawn in the face it stands for.
  const QFont Sheet = PixelFont("DejaVu Serif", 15), SansSheet = PixelFont("Sans Serif", 15);
  // QFontInfo names the face the system really matched, where QFont::family() would only repeat
  // the name asked for. That way the expected faces follow the machine the test runs on.
  const std::string AppFace = QFontInfo(QApplication::font()).family().toStdString(),
                    StandIn = QFontInfo(QFont(QStringLiteral("Lucida Console"))).family().toStdString();
  const int AppPoints = QFontInfo(QApplication::font()).pointSize();
  // Expected results where one part alone changes: a chosen size leaves the name "default", and a
  // chosen face leaves the size 0.
  TFLFont DefaultTo14 = FL("default", 0), DefaultToMono = FL("default", 0), Underlined = FL("DejaVu Sans", 10);
  DefaultTo14.Size = 14;
  DefaultToMono.Name = "DejaVu Sans Mono";
  Underlined.Underline = true;

  // Shown: the face, size and style the dialog's lists show on opening.
  const struct {
    const char* Name;
    TFLFont Font;
    // Passed to ExecFontDialog beside Font. It supplies what Font leaves open: "default" takes its
    // face and 0 its size, so over the 15 pixel serif sheet the dialog shows DejaVu Serif at 11.
    QFont Drawn;
    // Some rows point into AppFace and StandIn, so those strings must outlive the table.
    const char *ShownFace, *ShownStyle;
    int ShownPoints;
    TFontDialogAction Act;
    bool Confirm;
    // A part counts as changed only against what the dialog showed, not against the stored text.
    // Picking DejaVu Sans and Book for a bold "default" already drawn in DejaVu Sans therefore
    // clears the bold but keeps "default". Likewise an italic font shown as "Regular", its face
    // having no slanted style, stays italic until another choice is made.
    TFLFont Want;
  } Cases[] = {
      {"upright: the face's Book, not its first style", FL("DejaVu Sans", 10), Sheet, "DejaVu Sans", "Book", 10,
       Unchanged, true, FL("DejaVu Sans", 10)},
      {"bold", FL("DejaVu Sans", 10, true), Sheet, "DejaVu Sans", "Bold", 10, Unchanged, true,
       FL("DejaVu Sans", 10, true)},
      {"italic: the face's Oblique", FL("DejaVu Sans", 10, false, true), Sheet, "DejaVu Sans", "Oblique", 10, Unchanged,
       true, FL("DejaVu Sans", 10, false, true)},
      {"bold italic", FL("DejaVu Sans", 12, true, true), Sheet, "DejaVu Sans", "Bold Oblique", 12, Unchanged, true,
       FL("DejaVu Sans", 12, true, true)},
      {"a face with an Italic", FL("DejaVu Serif", 9, false, true), Sheet, "DejaVu Serif", "Italic", 9, Unchanged, true,
       FL("DejaVu Serif", 9, false, true)},
      {"\"default\" and 0 show the sheet's face and size", FL("default", 0), Sheet, "DejaVu Serif", "Book", 11,
       Unchanged, true, FL("default", 0)},
      {"\"default\" and 0 over the application's font show the face it is drawn in", FL("default", 0),
       QApplication::font(), AppFace.c_str(), "Book", AppPoints, Unchanged, true, FL("default", 0)},
      {"a named face of size 0", FL("DejaVu Sans", 0, true), Sheet, "DejaVu Sans", "Bold", 11, Unchanged, true,
       FL("DejaVu Sans", 0, true)},
      {"\"default\" in a size of its own", FL("default", 12, false, true), Sheet, "DejaVu Serif", "Italic", 12,
       Unchanged, true, FL("default", 12, false, true)},
      {"a face this machine lacks shows the face drawn instead", FL("Lucida Console", 10), Sheet, StandIn.c_str(),
       "Book", 10, Unchanged, true, FL("Lucida Console", 10)},
      {"a face without an italic style keeps the italic", FL("WenQuanYi Micro Hei", 10, false, true), Sheet,
       "WenQuanYi Micro Hei", "Regular", 10, Unchanged, true, FL("WenQuanYi Micro Hei", 10, false, true)},
      {"an upright face and style chosen over a face drawn slanted without a slanted style",
       FL("WenQuanYi Micro Hei", 10, false, true), Sheet, "WenQuanYi Micro Hei", "Regular", 10, SansBook, true,
       FL("DejaVu Sans", 10)},
      {"cancelled after a change", FL("default", 0), Sheet, "DejaVu Serif", "Book", 11, Size14, false,
       FL("default", 0)},
      {"a size chosen", FL("default", 0), Sheet, "DejaVu Serif", "Book", 11, Size14, true, DefaultTo14},
      {"a face chosen", FL("default", 0), Sheet, "DejaVu Serif", "Book", 11, Mono, true, DefaultToMono},
      {"a style chosen", FL("DejaVu Sans", 10), Sheet, "DejaVu Sans", "Book", 10, Bold, true,
       FL("DejaVu Sans", 10, true)},
      {"underlined", FL("DejaVu Sans", 10), Sheet, "DejaVu Sans", "Book", 10, TickFontUnderline, true, Underlined},
      {"a bold \"default\" over an alias shows the face's Bold", FL("default", 0, true), SansSheet, "DejaVu Sans",
       "Bold", 11, Unchanged, true, FL("default", 0, true)},
      {"a bold \"default\" made upright", FL("default", 0, true), SansSheet, "DejaVu Sans", "Bold", 11, Book, true,
       FL("default", 0)},
      {"a bold \"default\" with the face it is drawn in picked again", FL("default", 0, true), SansSheet, "DejaVu Sans",
       "Bold", 11, SansBook, true, FL("default", 0)},
      {"an italic \"default\" over an alias shows the face's Oblique", FL("default", 0, false, true), SansSheet,
       "DejaVu Sans", "Oblique", 11, Unchanged, true, FL("default", 0, false, true)},
      {"an italic \"default\" made upright", FL("default", 0, false, true), SansSheet, "DejaVu Sans", "Oblique", 11,
       Book, true, FL("default", 0)},
      {"an upright \"default\" made bold", FL("default", 0), SansSheet, "DejaVu Sans", "Book", 11, Bold, true,
       FL("default", 0, true)},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    // ExecFontDialog changes the font in place, so it works on a copy and the table row stays as
    // it was.
    TFLFont Font = C.Font;
    bool Confirmed = false;
    {
      // Must exist before ExecFontDialog is called, since that call returns only once the dialog
      // has been answered. The block ends its life before the next case sets up its own.
      TFontDialogAnswer Answer(C.Act, C.Confirm);
      Confirmed = ExecFontDialog(nullptr, Font, C.Drawn);
      // Guards the index below. A failed ASSERT leaves the whole test, so the remaining cases
      // would not run.
      ASSERT_EQ(Answer.Opened.size(), 1u);
      const QFont& Shown = Answer.Opened[0];
      EXPECT_EQ(Shown.family().toStdString(), C.ShownFace);
      EXPECT_EQ(Shown.styleName().toStdString(), C.ShownStyle);
      EXPECT_EQ(Shown.pointSize(), C.ShownPoints);
    }
    EXPECT_EQ(Confirmed, C.Confirm);
    // After Cancel this shows that the size picked in the dialog did not reach the font: "default"
    // and 0 come back although 14 was chosen.
    EXPECT_EQ(Font, C.Want);
  }
}

}  // namespace
