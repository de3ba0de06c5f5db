// The picture instrument with PNG files made here.
#include <QDir>
#include <QFile>

#include "common/odd_files.h"
#include "core/uFileAccess.h"
#include "instruments/kinds/bmpbutton/uLXBMPButton.h"
#include "instruments/kinds/picture/uLXPicture.h"
#include "instruments/kinds_fixture.h"

namespace {

class Picture : public KindEnv {
 protected:
  // A one-colour PNG of the given size in the folder; returns its path.
  std::string MakePng(const QString &Name, int W, int H, QColor C) {
    QImage Img(W, H, QImage::Format_RGB32);
    Img.fill(C);
    const QString Path = Dir.filePath(Name);
    EXPECT_TRUE(Img.save(Path, "PNG"));
    return Path.toStdString();
  }
  static void SetFile(TLXPicture *P, uint32_t I, const std::string &Name) {
    // SetPicFile takes the number of the picture from this global, not from an argument, so it has
    // to be set before each call. Pictures are counted from 1.
    IndexedPropertyIndex = I;
    P->SetPicFile(Name);
  }
};

TEST_F(Picture, ValueChoosesThePicture) {
  auto *P = static_cast<TLXPicture *>(TLXPicture::ElemCreate());
  EXPECT_EQ(P->size(), QSize(200, 200));
  // Stretched, even a picture of 40 by 30 covers the middle of the element, where the pixel is
  // probed below.
  P->SetViewMode(TLXPicture::vmStretch);
  P->SetPicQty(3);
  const QColor Colors[] = {Qt::red, Qt::green, Qt::blue};
  for (uint32_t I = 1; I <= 3; ++I) SetFile(P, I, MakePng(QStringLiteral("p%1.png").arg(I), 40, 30, Colors[I - 1]));
  struct Row {
    double V;
    uint32_t Pic;  // 0: hidden in run mode, the picture before kept
  };
  // The value is rounded up to a picture number: 0.5 gives 1, 1.2 gives 2, 2.5 gives 3. Above the
  // count the last picture stays, so 7 gives 3, and zero or less hides the element. The last row
  // shows the tolerance: a tiny excess such as 1.000001 still counts as 1 and does not move on to
  // 2.
  const Row Rows[] = {{0.5, 1}, {1, 1}, {1.2, 2}, {2, 2}, {2.5, 3}, {7, 3}, {0, 0}, {-1, 0}, {1.000001, 1}};
  // Carried from row to row, because 0 and -1 must leave the picture of the row before them,
  // number 3, in place.
  uint32_t Shown = 1;
  for (const Row &R : Rows) {
    SCOPED_TRACE(R.V);
    P->SetValue(R.V);
    P->UpdateDisplay();
    EXPECT_EQ(P->HideInRun, R.Pic == 0);
    if (R.Pic) Shown = R.Pic;
    EXPECT_EQ(P->CurrentPic, Shown);
    // isVisibleTo asks whether the image would show if P did, so the answer does not depend on P
    // being hidden itself.
    for (uint32_t I = 1; I <= 3; ++I) EXPECT_EQ(P->Images[I]->isVisibleTo(P), I == Shown) << I;
    const QColor C = Colors[Shown - 1];
    EXPECT_EQ(PixelAt(P, 100, 100), MakeTColor(C.red(), C.green(), C.blue()));
  }
}

TEST_F(Picture, IndexZeroHidesInRunModeAndOneShowsAgain) {
  auto *P = static_cast<TLXPicture *>(TLXPicture::ElemCreate());
  SetFile(P, 1, MakePng(QStringLiteral("a.png"), 50, 50, Qt::yellow));
  // UpdateDisplay only marks the element with HideInRun; it disappears when the hidden elements
  // are switched off. The way back is shorter: with that switch still off, a value of 1 shows the
  // element again in UpdateDisplay itself.
  P->SetValue(0);
  P->UpdateDisplay();
  EXPECT_TRUE(P->HideInRun);
  EXPECT_TRUE(P->isVisible()) << "not at once";
  SetHiddenElementsVisible(false);
  EXPECT_FALSE(P->isVisible());
  P->SetValue(1);
  P->UpdateDisplay();
  EXPECT_TRUE(P->isVisible());
  EXPECT_FALSE(P->HideInRun);
}

TEST_F(Picture, ViewModesSizeTheElement) {
  const std::string Wide = MakePng(QStringLiteral("wide.png"), 400, 200, Qt::darkCyan);
  const std::string Small = MakePng(QStringLiteral("small.png"), 320, 240, Qt::darkMagenta);
  struct Row {
    uint32_t Mode;
    const std::string *File;
    QSize Element, Image;
    const char *Shot;
  };
  // A border of 6 on each side leaves 188 of 200. Fixed width scales 400 by 200 to 188 by 94, and
  // the element becomes 94 + 12 = 106 high. Fixed height scales to 376 by 188, so the width grows
  // to 388. The original size adds 12 to both sides of 320 by 240. Fit and stretch leave the
  // element alone: fit keeps the proportions, stretch gives them up.
  const Row Rows[] = {
      {TLXPicture::vmFixWidth, &Wide, {200, 106}, {188, 94}, "picture_fixwidth"},
      {TLXPicture::vmFixHeight, &Wide, {388, 200}, {376, 188}, "picture_fixheight"},
      {TLXPicture::vmOrig, &Small, {332, 252}, {320, 240}, "picture_orig"},
      {TLXPicture::vmFit, &Wide, {200, 200}, {376, 188}, "picture_fit"},
      {TLXPicture::vmStretch, &Wide, {200, 200}, {188, 188}, "picture_stretch"},
  };
  for (const Row &R : Rows) {
    SCOPED_TRACE(R.Shot);
    auto *P = static_cast<TLXPicture *>(TLXPicture::ElemCreate());
    P->SetViewMode(int(R.Mode));
    SetFile(P, 1, *R.File);
    EXPECT_EQ(P->size(), R.Element);
    EXPECT_EQ(P->Images[1]->size(), R.Image);
    EXPECT_EQ(P->Images[1]->pos(), QPoint(0, 0));
    Shot(P, QString::fromLatin1(R.Shot));
    P->Free();
  }
  // "fit" cuts: the right half of the picture lies beyond the panel.
  auto *P = static_cast<TLXPicture *>(TLXPicture::ElemCreate());
  P->SetViewMode(TLXPicture::vmFit);
  SetFile(P, 1, Wide);
  EXPECT_EQ(P->PicPanel->size(), QSize(188, 188));
  // The picture keeps its full width of 376 inside a panel of 188, so only its columns 0 to 187
  // can be seen.
  EXPECT_EQ(P->Images[1]->PictureRect(), QRect(0, 0, 376, 188));
  EXPECT_EQ(PixelAt(P, 150, 150), MakeTColor(0, 128, 128));
}

TEST_F(Picture, MissingFileIsQuietAndBareNamesLiveInTheProjectFolder) {
  auto *P = static_cast<TLXPicture *>(TLXPicture::ElemCreate());
  P->SetPicQty(2);
  SetFile(P, 1, Dir.filePath(QStringLiteral("none.png")).toStdString());
  EXPECT_FALSE(P->Images[1]->HasPicture());
  // With no picture to measure, the element keeps its size.
  EXPECT_EQ(P->size(), QSize(200, 200));
  EXPECT_EQ(PixelAt(P, 100, 100), 0x808080) << "the grey picture area";
  SetFile(P, 2, MakePng(QStringLiteral("two.png"), 188, 94, Qt::red));
  EXPECT_TRUE(P->Images[2]->HasPicture());
  // A file that is no picture of its extension stays empty as well.
  QFile Bad(Dir.filePath(QStringLiteral("bad.png")));
  ASSERT_TRUE(Bad.open(QIODevice::WriteOnly));
  Bad.write("not a picture");
  Bad.close();
  SetFile(P, 1, Bad.fileName().toStdString());
  EXPECT_FALSE(P->Images[1]->HasPicture());

  // A bare name is opened in the project's folder, wherever the process is.
  MakePng(QStringLiteral("bare.png"), 100, 50, Qt::blue);
  // An empty folder becomes the current one, so a name looked up from there would not be found.
  QTemporaryDir Elsewhere;
  const QString Before = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(Elsewhere.path()));
  TFileLoad::ProjectPath = Dir.path().toStdString() + "/";
  SetFile(P, 1, "bare.png");
  // The old folder is set again before anything is checked, so a failed check cannot leave later
  // tests in a folder that is about to be deleted.
  QDir::setCurrent(Before);
  EXPECT_TRUE(P->Images[1]->HasPicture());
  // 100 by 50 scaled to the inner width of 188 is 94 high, and two borders of 6 make 106.
  EXPECT_EQ(P->size(), QSize(200, 106));
  EXPECT_EQ(P->PicFiles[1], "bare.png") << "stored as given";
}

TEST_F(Picture, EveryKeySurvivesARoundTrip) {
  auto *P = static_cast<TLXPicture *>(TLXPicture::ElemCreate());
  P->SetDisabled(true);
  P->SetDenom("Bild");
  P->SetSource("#3");
  P->SetShowDenom(true);
  P->SetShowSource(true);
  // Stretching leaves the size to setGeometry. A mode that sizes the element by its picture would
  // change the 150 by 120 expected in the file.
  P->SetViewMode(TLXPicture::vmStretch);
  P->setGeometry(12, 14, 150, 120);
  P->SetPicQty(3);
  for (uint32_t I = 1; I <= 3; ++I) SetFile(P, I, MakePng(QStringLiteral("f%1.png").arg(I), 20, 20, Qt::gray));
  P->SetInitialValue(2);
  TFLFont F;
  F.Name = "DejaVu Sans";
  F.Size = 13;
  F.Color = 0x00AAFF;
  F.Bold = true;
  P->SetFont(F);
  P->SetFrameColor(0x112233);
  P->SetFrameWidth(2);
  EXPECT_EQ(P->CurrentPic, 2u) << "init shows its picture at once";
  EXPECT_EQ(P->CaptionLabel->text(), QStringLiteral("Bild=#3"));
  const std::string First = Save(QStringLiteral("a.visu"));
  const std::string D = Dir.path().toStdString();
  // Only pieces of the section are compared. The font entry is checked just for standing between
  // init and frameColor; its details are covered by saving again after loading.
  for (const std::string &Line :
       {std::string("LXPICTURE\ndisabled true\ndenom \"Bild\"\nsource "
                    "\"#3\"\nshowDenom true\nshowSource true\n"
                    "viewMode stretch\nposition x=12 y=14\nsize x=150 "
                    "y=120\npicQty 3\npicFile1 \"") +
            D + "/f1.png\"\n",
        "picFile3 \"" + D + "/f3.png\"\ninit 2\nfont ", std::string("frameColor $00112233\nframewidth 2\n")})
    EXPECT_NE(First.find(Line), std::string::npos) << Line << "\n" << First;
  // There are as many picFile entries as PicQty says, here three.
  EXPECT_EQ(First.find("picFile4"), std::string::npos);
  Load(QStringLiteral("a.visu"));
  auto *G = Only<TLXPicture>();
  ASSERT_NE(G, nullptr);
  EXPECT_EQ(G->CurrentPic, 2u);
  EXPECT_TRUE(G->Images[3]->HasPicture());
  EXPECT_EQ(Save(QStringLiteral("b.visu")), First);
  TLXElement *Copy = G->Clone();
  EXPECT_EQ(PictureEditElement, Copy);
  EXPECT_TRUE(static_cast<TLXPicture *>(Copy)->Images[3]->HasPicture());
  // Only the place may differ between the clone and its source, so it is made equal, and the
  // source goes before saving so that one section remains.
  Copy->move(G->pos());
  G->Free();
  EXPECT_EQ(Save(QStringLiteral("c.visu")), First);

  // Fewer pictures: fewer lines. The count is clamped on reading, and every
  // file line present is read whatever the count says.
  static_cast<TLXPicture *>(Copy)->SetPicQty(1);
  EXPECT_EQ(Save(QStringLiteral("d.visu")).find("picFile2"), std::string::npos);
  // The count is held between 1 and 10: 0 becomes 1 and 11 becomes 10. With a count of 1 the third
  // file name is still read and kept.
  for (const auto &[Line, Kept] : {std::pair{"picQty 0\n", 1}, {"picQty 11\n", 10}}) {
    std::string Changed = First;
    // Nine is the length of the replaced text, its line end included.
    Changed.replace(Changed.find("picQty 3\n"), 9, Line);
    QFile Out(Dir.filePath(QStringLiteral("e.visu")));
    ASSERT_TRUE(Out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    Out.write(Changed.data(), qint64(Changed.size()));
    Out.close();
    Load(QStringLiteral("e.visu"));
    ASSERT_NE(Only<TLXPicture>(), nullptr);
    EXPECT_EQ(Only<TLXPicture>()->PicQty, Kept) << Line;
    EXPECT_EQ(Only<TLXPicture>()->PicFiles[3], D + "/f3.png");
  }
}

// Picture files that are no plain files or far too large are passed over
// at once, as a missing file: a FIFO must not block the window.
TEST_F(Picture, OddFilesAreNotRead) {
  const std::vector<OddFile> Odd = MakeOddFiles(Dir.path().toStdString(), TFileAccess::MaxPictureBytes, ".png");
  // An empty list would let the loop below pass without testing anything.
  ASSERT_FALSE(Odd.empty());
  // The watch has to stand before the first path is handed to an instrument, or an early opening
  // would be missed.
  FifoWatch Watch(Odd);
  auto *P = static_cast<TLXPicture *>(TLXPicture::ElemCreate());
  auto *B = static_cast<TLXBmpButton *>(TLXBmpButton::ElemCreate());
  // The key of a pixmap changes when another picture takes its place. An equal key therefore
  // proves that the button kept its built-in picture, where the picture instrument stays empty.
  const qint64 BuiltIn = B->UpImage->Picture().cacheKey();
  for (const OddFile &F : Odd) {
    SCOPED_TRACE(F.Name);
    SetFile(P, 1, F.Path);
    EXPECT_FALSE(P->Images[1]->HasPicture());
    B->SetFileImageUp(F.Path);
    EXPECT_EQ(B->UpImage->Picture().cacheKey(), BuiltIn);
  }
  EXPECT_EQ(Watch.Opened(), 0) << "a FIFO was opened";
  // A plain picture behind a link is read.
  const std::string Plain = MakePng(QStringLiteral("plain.png"), 12, 7, Qt::red);
  ASSERT_TRUE(QFile::link(QString::fromStdString(Plain), Dir.filePath(QStringLiteral("link.png"))));
  const std::string Link = Dir.filePath(QStringLiteral("link.png")).toStdString();
  SetFile(P, 1, Link);
  // An unusual size such as 12 by 7 tells the linked file from any picture that was there before.
  EXPECT_EQ(P->Images[1]->Picture().size(), QSize(12, 7));
  B->SetFileImageUp(Link);
  EXPECT_EQ(B->UpImage->Picture().size(), QSize(12, 7));
}

}  // namespace
