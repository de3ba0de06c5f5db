// The font dialog on the real QFontDialog: it opens on the face, size and
// style a font is drawn in, and OK leaves every part the user did not
// change as the file gives it, "default" and 0 included.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <functional>
#include <string>
#include <utility>

#include "common/font_dialog_answer.h"
#include "widgets/uFontDialog.h"

namespace {

TFLFont FL(const char* Name, int Size, bool Bold = false, bool Italic = false) {
  TFLFont F;
  F.Name = Name;
  F.Size = Size;
  F.Color = 0x0000FF;
  F.Bold = Bold;
  F.Italic = Italic;
  return F;
}

QFont PixelFont(const char* Family, int Pixels) {
  QFont F(QString::fromLatin1(Family));
  F.setPixelSize(Pixels);
  return F;
}

// Built by a constructor: as a plain aggregate inside the case table, GCC 12
// at -O3 takes its string for maybe uninitialized when the table is destroyed.
struct TShown {
  TShown(std::string F, int P, bool B, bool I) : Family(std::move(F)), Points(P), Bold(B), Italic(I) {}
  std::string Family;
  int Points;
  bool Bold, Italic;
};

TEST(FontDialog, OpensOnTheFontAndKeepsWhatTheUserLeft) {
  const std::function<QFont(QFont)> Unchanged;
  const auto Size14 = [](QFont F) {
    F.setPointSize(14);
    return F;
  };
  const auto Mono = [](QFont F) { return QFontDatabase::font(QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Book"), F.pointSize()); };
  const auto Bold = [](QFont F) {
    F.setStyleName(QStringLiteral("Bold"));
    return F;
  };
  const auto Underline = [](QFont F) {
    F.setUnderline(true);
    return F;
  };
  // The sheet's font: 15 pixels are 11 points.
  const QFont Sheet = PixelFont("DejaVu Serif", 15);
  const QString AppFace = QApplication::font().family();
  const int AppPoints = QFontInfo(QApplication::font()).pointSize();
  TFLFont DefaultTo14 = FL("default", 0), DefaultToMono = FL("default", 0), UprightToBold = FL("DejaVu Sans", 10),
          Underlined = FL("DejaVu Sans", 10);
  DefaultTo14.Size = 14;
  DefaultToMono.Name = "DejaVu Sans Mono";
  UprightToBold.Bold = true;
  Underlined.Underline = true;

  const struct {
    const char* Name;
    TFLFont Font;
    QFont Drawn;
    TShown Shown;
    std::function<QFont(QFont)> Change;
    bool Confirm;
    TFLFont Want;
  } Cases[] = {
      {"upright: the face's Book, not its first style", FL("DejaVu Sans", 10), Sheet, {"DejaVu Sans", 10, false, false},
       Unchanged, true, FL("DejaVu Sans", 10)},
      {"bold", FL("DejaVu Sans", 10, true), Sheet, {"DejaVu Sans", 10, true, false}, Unchanged, true,
       FL("DejaVu Sans", 10, true)},
      {"italic: the face's Oblique", FL("DejaVu Sans", 10, false, true), Sheet, {"DejaVu Sans", 10, false, true},
       Unchanged, true, FL("DejaVu Sans", 10, false, true)},
      {"bold italic", FL("DejaVu Sans", 12, true, true), Sheet, {"DejaVu Sans", 12, true, true}, Unchanged, true,
       FL("DejaVu Sans", 12, true, true)},
      {"a face with an Italic", FL("DejaVu Serif", 9, false, true), Sheet, {"DejaVu Serif", 9, false, true}, Unchanged,
       true, FL("DejaVu Serif", 9, false, true)},
      {"\"default\" and 0 show the sheet's face and size", FL("default", 0), Sheet, {"DejaVu Serif", 11, false, false},
       Unchanged, true, FL("default", 0)},
      {"\"default\" and 0 over the application's font", FL("default", 0), QApplication::font(),
       {AppFace.toStdString(), AppPoints, false, false}, Unchanged, true, FL("default", 0)},
      {"a named face of size 0", FL("DejaVu Sans", 0, true), Sheet, {"DejaVu Sans", 11, true, false}, Unchanged, true,
       FL("DejaVu Sans", 0, true)},
      {"\"default\" in a size of its own", FL("default", 12, false, true), Sheet, {"DejaVu Serif", 12, false, true},
       Unchanged, true, FL("default", 12, false, true)},
      {"a face this machine lacks shows the face drawn instead", FL("Lucida Console", 10), Sheet,
       {QFontInfo(QFont(QStringLiteral("Lucida Console"))).family().toStdString(), 10, false, false}, Unchanged, true,
       FL("Lucida Console", 10)},
      {"a face without an italic style keeps the italic", FL("WenQuanYi Micro Hei", 10, false, true), Sheet,
       {"WenQuanYi Micro Hei", 10, false, false}, Unchanged, true, FL("WenQuanYi Micro Hei", 10, false, true)},
      {"cancelled after a change", FL("default", 0), Sheet, {"DejaVu Serif", 11, false, false}, Size14, false,
       FL("default", 0)},
      {"a size chosen", FL("default", 0), Sheet, {"DejaVu Serif", 11, false, false}, Size14, true, DefaultTo14},
      {"a face chosen", FL("default", 0), Sheet, {"DejaVu Serif", 11, false, false}, Mono, true, DefaultToMono},
      {"a style chosen", FL("DejaVu Sans", 10), Sheet, {"DejaVu Sans", 10, false, false}, Bold, true, UprightToBold},
      {"underlined", FL("DejaVu Sans", 10), Sheet, {"DejaVu Sans", 10, false, false}, Underline, true, Underlined},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    TFLFont Font = C.Font;
    bool Confirmed = false;
    {
      TFontDialogAnswer Answer(C.Change, C.Confirm);
      Confirmed = ExecFontDialog(nullptr, Font, C.Drawn);
      ASSERT_EQ(Answer.Opened.size(), 1u);
      const QFont& Shown = Answer.Opened[0];
      EXPECT_EQ(Shown.family().toStdString(), C.Shown.Family);
      EXPECT_EQ(Shown.pointSize(), C.Shown.Points);
      EXPECT_EQ(Shown.bold(), C.Shown.Bold);
      EXPECT_EQ(Shown.italic(), C.Shown.Italic);
    }
    EXPECT_EQ(Confirmed, C.Confirm);
    EXPECT_EQ(Font, C.Want);
  }
}

}  // namespace
