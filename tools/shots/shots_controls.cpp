// Pictures of every control in every state, for a person to look at.
#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QTimer>

#include "ModalFixture.h"
#include "ShellTestUtil.h"
#include "ShotFolder.h"
#include "shell/uControlPictures.h"
#include "shell/uLangStrings.h"
#include "widgets/IconButton.h"
#include "widgets/uFramePanel.h"
#include "widgets/uRibbonButton.h"
#include "widgets/uTabBar.h"

using namespace shelltest;

namespace {

// Puts controls on a plain grey window, drives them with simulated mouse and key events, and saves
// a picture after each step. A picture shows whatever state the earlier steps left behind, so the
// order of moves, presses and saves within a case matters. The first fixture holds single controls
// on its own window; the second builds on the modal fixture and pictures its owner window with a
// dialog laid over it. A failed save is recorded without ending the case, so the remaining
// pictures are still made.
class Shots : public ::testing::Test {
 protected:
  void SetUp() override {
    QFont F = TestFont();
    // A size in pixels keeps the text the same height whatever the screen's DPI.
    F.setPixelSize(13);
    Top.setFont(F);
    // Large enough that (700, 400) lies clear of the controls; the cases park the pointer there to
    // get pictures without hover.
    Top.resize(760, 420);
    Top.setAutoFillBackground(true);
    QPalette Pal = Top.palette();
    Pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    Top.setPalette(Pal);
  }

  // Grabs only W and its children, so passing a button crops the picture to that button, while
  // passing &Top takes the whole window.
  void Save(QWidget* W, const QString& Name) {
    const QString File = ShotFile(Name);
    EXPECT_TRUE(W->grab().save(File, "PNG")) << File.toStdString();
  }

  // GoogleTest builds a new fixture object for each case, so each starts with an empty window.
  // Controls made with it as their parent are deleted along with it.
  QWidget Top;
};

TEST_F(Shots, TabBar) {
  TTabBar* Bar = MakePageTabBar(&Top, QRect(0, 0, 600, 30));
  ASSERT_TRUE(ShowActive(Top));
  Save(Bar, QStringLiteral("tabbar_first_selected"));
  // The picture's name relies on x = 250 falling inside the third tab; check it when tab widths
  // change.
  Click(Bar, QPoint(250, 15));
  Save(Bar, QStringLiteral("tabbar_third_selected"));
  Bar->Tabs[1]->setEnabled(false);
  Save(Bar, QStringLiteral("tabbar_edit_disabled"));
  // Asks for the disabled tab from code instead of by a click, for the picture of a tab that is
  // both disabled and selected.
  Bar->SelectTab(1);
  Save(Bar, QStringLiteral("tabbar_disabled_selected"));
}

TEST_F(Shots, IconButtons) {
  const char* Names[] = {"new",     "open",       "saveas",         "save",           "extras",
                         "connect", "disconnect", "stopfullwindow", "stopfullscreen", "close"};
  std::vector<TIconButton*> Buttons;
  int x = 0;
  for (const char* Name : Names) {
    auto* B = new TIconButton(&Top);
    B->setGeometry(x, 0, 29, 29);
    B->SetColor(clSilver);
    B->SetAlpha(clSilver);
    B->SetPicture(ControlPicture(QString::fromLatin1(Name)));
    Buttons.push_back(B);
    // Buttons 29 wide at a step of 30 leave a gap of one pixel; the tenth starts at 270 and ends
    // before 299.
    x += 30;
  }
  ASSERT_TRUE(ShowActive(Top));
  // Takes the pointer off the buttons, so that none is drawn hovered in the normal pictures.
  Move(&Top, QPoint(700, 400));
  for (size_t i = 0; i < Buttons.size(); ++i)
    Save(Buttons[i], QStringLiteral("iconbutton_%1_normal").arg(QString::fromLatin1(Names[i])));
  TIconButton* B = Buttons[0];
  Move(B, QPoint(14, 14));
  Save(B, QStringLiteral("iconbutton_new_hover"));
  Press(B, QPoint(14, 14));
  Save(B, QStringLiteral("iconbutton_new_pressed"));
  Release(B, QPoint(14, 14));
  // The pointer leaves before the button is disabled, so no hover carries over into that picture.
  Move(&Top, QPoint(700, 400));
  B->setEnabled(false);
  Save(B, QStringLiteral("iconbutton_new_disabled"));
  // Enabled again so that the row shows the first button like its neighbours.
  B->setEnabled(true);
  // Shrinks the window around the row: ten steps of 30 take 300 of the 320 pixels, so the picture
  // has little empty space.
  Top.resize(320, 40);
  Save(&Top, QStringLiteral("iconbutton_row"));
}

TEST_F(Shots, RibbonButtons) {
  auto* B = new TRibbonButton(&Top);
  B->setGeometry(10, 10, 110, 50);
  B->SetCaption(QStringLiteral("Verbinden"));
  B->SetPicture(ControlPicture(QStringLiteral("connect")));
  B->SetAlpha(clSilver);
  // The picture starts at 4 and the text at 34, which leaves 30 pixels for the picture and its
  // gap.
  B->TextLeft = 34;
  B->PicLeft = 4;
  B->PicTop = 11;
  auto* Stacked = new TRibbonButton(&Top);
  Stacked->setGeometry(130, 10, 80, 60);
  // Not aligned horizontally: the picture goes at 5 from the top and the text below it at 36.
  Stacked->AlignHorz = false;
  Stacked->PicTop = 5;
  Stacked->TextTop = 36;
  Stacked->SetCaption(QStringLiteral("Hilfe"));
  Stacked->SetPicture(ControlPicture(QStringLiteral("extras")));
  Stacked->SetAlpha(clSilver);
  auto* Custom = new TRibbonButton(&Top);
  Custom->setGeometry(220, 10, 110, 50);
  Custom->SetCustomColor(0xF0E9E3);
  Custom->TextCentreAligned = true;
  Custom->SetCaption(QStringLiteral("Vollbild"));
  auto* Sink = new QLineEdit(&Top);  // takes the focus away from the buttons
  Sink->setGeometry(400, 10, 100, 24);
  ASSERT_TRUE(ShowActive(Top));
  // Done after the window is active, since a widget only holds the keyboard focus in an active
  // window.
  Sink->setFocus();
  Move(&Top, QPoint(700, 400));

  Save(B, QStringLiteral("ribbon_normal"));
  Save(Stacked, QStringLiteral("ribbon_stacked_normal"));
  Save(Custom, QStringLiteral("ribbon_custom_normal"));
  Move(B, QPoint(50, 25));
  Save(B, QStringLiteral("ribbon_hover"));
  Press(B, QPoint(50, 25));
  Save(B, QStringLiteral("ribbon_pressed"));
  Release(B, QPoint(50, 25));
  Save(B, QStringLiteral("ribbon_focused_hover"));
  // The press above is what gave the button the focus; moving the pointer away now leaves the
  // focus as the only highlight.
  Move(&Top, QPoint(700, 400));
  Save(B, QStringLiteral("ribbon_focused"));
  // Press and release are sent separately so that the picture in between catches the key held
  // down.
  QTest::keyPress(B, Qt::Key_Return);
  Save(B, QStringLiteral("ribbon_enter_held"));
  QTest::keyRelease(B, Qt::Key_Return);
  Sink->setFocus();
  B->setEnabled(false);
  Save(B, QStringLiteral("ribbon_disabled"));
  Move(Custom, QPoint(50, 25));
  Save(Custom, QStringLiteral("ribbon_custom_hover"));
  Press(Custom, QPoint(50, 25));
  Save(Custom, QStringLiteral("ribbon_custom_pressed"));
  // Ends the press, so the case does not finish with a button still held.
  Release(Custom, QPoint(50, 25));
}

TEST_F(Shots, FramePanel) {
  auto* Panel = new TFramePanel(&Top);
  Panel->setGeometry(10, 10, 200, 40);
  Panel->SetColor(0xF0E9E3);
  ASSERT_TRUE(ShowActive(Top));
  Save(Panel, QStringLiteral("framepanel"));
}

// The overlay over a window that holds a tab bar and some buttons.
class DialogShots : public ModalFixture {
 protected:
  // The base part runs first because the lines below use its Owner, Manager and Form.
  void SetUp() override {
    ModalFixture::SetUp();
    QPalette Pal = Owner.palette();
    Pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    Owner.setPalette(Pal);
    auto* Bar = new TTabBar(&Owner, 5);
    Bar->setGeometry(120, 0, 600, 30);
    for (int i = 0; i < 5; ++i) {
      Bar->Captions[i] = QStringLiteral("Seite %1").arg(i);
      Bar->Widths[i] = 100;
    }
    Bar->SetColor(clSilver);
    Bar->SetTabColor(0xFCF5EF);
    // Called once the captions and widths are filled in, so that the layout is worked out from
    // them.
    Bar->Arrange();
    // A child added to a window that is already visible stays hidden until it is shown itself; the
    // buttons below need the same.
    Bar->show();
    for (int i = 0; i < 4; ++i) {
      auto* B = new TRibbonButton(&Owner);
      // Left edges fall at 10, 120, 230 and 340, with ten pixels between buttons.
      B->setGeometry(10 + 110 * i, 40, 100, 50);
      B->SetCustomColor(0xF0E9E3);
      B->SetCaption(QStringLiteral("Knopf %1").arg(i));
      B->show();
    }
    Manager->SetBarColor(0xE9E4E0);
    Form->setAutoFillBackground(true);
  }

  void Save(QWidget* W, const QString& Name) { EXPECT_TRUE(W->grab().save(ShotFile(Name), "PNG")); }
};

TEST_F(DialogShots, FormAndMessageBox) {
  Item->ShowClose = true;
  Item->ShowCaption = true;
  Item->CaptionOK = QStringLiteral("OK");
  Item->CaptionClose = QStringLiteral("Abbrechen");
  Item->CaptionText = QStringLiteral("Globale Einstellungen");
  Item->Show();
  Save(&Owner, QStringLiteral("dialog_form_caption_ok_close"));
  Item->Close();

  // The same item is used again; its switches are changed while it is closed, so the next Show
  // starts with them.
  Item->ShowClose = false;
  Item->ShowCaption = false;
  Item->Show();
  Save(&Owner, QStringLiteral("dialog_form_ok_only"));
  Item->Close();

  TTestForm* Tall = MakeForm(300, 700, QStringLiteral("Lang"));
  Tall->setAutoFillBackground(true);
  // Lives on the stack and refers to Tall, so it is closed before the case goes on to the message
  // box.
  TEmbeddedModalFormItem TallItem(Manager, Tall);
  TallItem.ShowCaption = true;
  TallItem.Show();
  Save(&Owner, QStringLiteral("dialog_form_scrolling"));
  TallItem.Close();

  // The message call does not return until it is answered, so the picture and the click on OK come
  // from the first callback, which runs meanwhile. The picture has to be taken before the click,
  // which ends the message.
  RunWhileTicking(
      [&] {
        Save(&Owner, QStringLiteral("dialog_message"));
        Manager->ButtonOKClick();
      },
      [&] {
        Manager->ShowMessage(QStringLiteral("Hilfe"),
                             QStringLiteral("Wenn aktiviert, zeigt die Konsole alle Werte und Zeichenketten an, die "
                                            "über Kanal 0 eingehen. Kanal 0 ist reserviert für die Konsole.\n"
                                            "Bsp: \"#0F12,3;\" (=\"12,3\")."));
      });
}

}  // namespace
