// Each kind drawn in a few states: probes of what the pictures show, and the
// pictures themselves for a person when LUMATRA_SHOTS names a folder.
#include "instruments/kinds_fixture.h"

namespace {

using KindPictures = KindEnv;

// Whether any pixel of the widget's rectangle R is darker than Limit.
bool HasInk(QWidget* W, const QRect& R, int Limit = 128) {
  // The grabbed image includes the child widgets. R is in widget coordinates, matches the image
  // only at a device pixel ratio of 1, and has to lie inside it; right() and bottom() are the last
  // column and row, so both loops include them.
  const QImage Img = W->grab().toImage();
  for (int Y = R.top(); Y <= R.bottom(); ++Y)
    for (int X = R.left(); X <= R.right(); ++X)
      if (Img.pixelColor(X, Y).lightness() < Limit) return true;
  return false;
}

TEST_F(KindPictures, NumericDisplay) {
  UseSeparator(',');
  auto* D = static_cast<TLXNumericDisp*>(TLXNumericDisp::ElemCreate());
  D->move(10, 10);
  D->SetValue(12.3456);
  D->UpdateDisplay();
  // The number stands at the right edge, the left is empty.
  EXPECT_TRUE(HasInk(D, QRect(140, 10, 50, 20)));
  EXPECT_FALSE(HasInk(D, QRect(8, 8, 60, 24)));
  Shot(D, QStringLiteral("numericdisp_value"));

  D->SetDenom("Druck");
  D->SetSource("#5*2");
  D->SetShowName(true);
  D->SetShowSource(true);
  D->SetUnit(" bar");
  D->SetShowUnit(true);
  D->SetBckGndColor(0xE0FFFF);
  // The same corner was empty before; the setters draw the caption at once, without UpdateDisplay.
  EXPECT_TRUE(HasInk(D, QRect(9, 10, 30, 20)));
  EXPECT_EQ(PixelAt(D, 100, 7), 0xE0FFFF);
  Shot(D, QStringLiteral("numericdisp_caption_unit"));
}

TEST_F(KindPictures, LEDColoursAndCaption) {
  auto* L = static_cast<TLXLED*>(TLXLED::ElemCreate());
  L->resize(80, 80);
  L->SetColorQty(3);
  L->SetDenom("Pumpe");
  L->SetShowDenom(true);
  // Zero gives the colour for off. A value above the number of colours takes the last one, so 7
  // shows the third.
  for (const auto& [V, Color, Name] : {std::tuple{0.0, 0x001122, "led_off"},
                                       {1.0, 0x07F113, "led_1"},
                                       {2.0, 0x0000FF, "led_2"},
                                       {7.0, 0x00FFFF, "led_3"}}) {
    L->SetValue(V);
    L->UpdateDisplay();
    // This point lies above the caption, so the text cannot change its colour.
    EXPECT_EQ(PixelAt(L, 40, 10), TColor(Color)) << Name;
    EXPECT_EQ(PixelAt(L, 2, 2), 0xC0C0C0) << "the frame";
    Shot(L, QString::fromLatin1(Name));
  }
  // The grey caption in the middle.
  const QImage Img = L->grab().toImage();
  bool Grey = false;
  for (int X = 6; X < 74 && !Grey; ++X)
    for (int Y = 30; Y < 50 && !Grey; ++Y) {
      const QColor C = Img.pixelColor(X, Y);
      // Grey means a medium red with green and blue close to it. The lit colour behind the text,
      // 0x00FFFF, has channels 255 apart and cannot pass for it.
      Grey = C.red() > 100 && C.red() < 160 && std::abs(C.red() - C.green()) < 20 && std::abs(C.red() - C.blue()) < 20;
    }
  EXPECT_TRUE(Grey);
}

TEST_F(KindPictures, BlinkLEDLitAndDark) {
  auto* B = static_cast<TLXBlinkLED*>(TLXBlinkLED::ElemCreate());
  B->SetDenom("Takt");
  B->SetShowDenom(true);
  EXPECT_EQ(PixelAt(B, 25, 8), 0x001900);
  Shot(B, QStringLiteral("blinkled_dark"));
  B->AsyncTrigger(0);
  EXPECT_EQ(PixelAt(B, 25, 8), 0x00FF00);
  Shot(B, QStringLiteral("blinkled_lit"));
  // No further tick should switch the LED once the pictures are taken.
  B->BlinkTimer->stop();
}

TEST_F(KindPictures, RemoteLabelTexts) {
  auto* R = static_cast<TLXRemoteLabel*>(TLXRemoteLabel::ElemCreate());
  EXPECT_TRUE(HasInk(R, QRect(8, 8, 184, 24)));
  Shot(R, QStringLiteral("remotelabel_new"));
  R->resize(200, 90);
  // The two escapes are one letter in UTF-8; they end at the t because that is no hexadecimal
  // digit.
  R->SetText("Ein langer Text vom Ger\xC3\xA4t, der mehrere Zeilen braucht");
  R->UpdateDisplay();
  EXPECT_TRUE(HasInk(R, QRect(6, 6, 188, 30)));
  // Ink in a second band well below the first shows that the text was wrapped.
  EXPECT_TRUE(HasInk(R, QRect(6, 50, 188, 30)));
  Shot(R, QStringLiteral("remotelabel_long"));
}

}  // namespace
