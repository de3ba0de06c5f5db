// The five ribbon pages of the main window and its popup menus.
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStackedWidget>
#include <algorithm>
#include <array>
#include <vector>

#include "instruments/base/uLXElementKinds.h"
#include "shell/uControlPictures.h"
#include "shell/uMainForm.h"
#include "shell/uMainFormTexts.h"
#include "shell/uRibbonPictures.h"
#include "widgets/IconButton.h"
#include "widgets/uDrawHelpers.h"
#include "widgets/uLangBind.h"
#include "widgets/uFramePanel.h"
#include "widgets/uRibbonButton.h"
#include "widgets/uShape.h"

namespace {

// A ribbon button takes its text through SetCaption, so the binding gets a setter function. The
// setter holds the bare button pointer and the text is passed by reference, so both have to live
// as long as the binding is used.
void BindCaption(TRibbonButton* B, const TResString& Caption) {
  LangBind(B, Caption, [B](const QString& S) { B->SetCaption(S); });
}

constexpr TColor GroupCaptionColor = 0x707070;
constexpr TColor SeparatorColor = 0xB4B4B4;
// These values form the vertical grid of a page. Big buttons cover y 20 to 84, and two small rows
// of 28 with a gap of 6 need 62, so both kinds fit the same band.
constexpr int CaptionTop = 2;
constexpr int ButtonTop = 20;
constexpr int ButtonHeight = 64;
constexpr int SmallHeight = 28;

// Lays out one ribbon page from left to right: groups of controls, each with
// a grey caption above it and a vertical line after it.
class TRibbonBuilder {
 public:
  // Holds the page without owning it. The builder can go away when the page is built, as the
  // controls are children of the page.
  explicit TRibbonBuilder(QWidget* Page) : FPage(Page) {}

  // Must be paired with EndGroup. It remembers where the group starts but leaves FX alone, so the
  // first control stands directly under the left edge of the caption.
  void BeginGroup(const TResString& Caption) {
    FGroupLeft = FX;
    FCaption = new QLabel(FPage);
    QFont F = FCaption->font();
    F.setPixelSize(11);
    FCaption->setFont(F);
    QPalette Pal = FCaption->palette();
    Pal.setColor(QPalette::WindowText, TColorToQColor(GroupCaptionColor));
    FCaption->setPalette(Pal);
    // The font is set before the text is bound, because EndGroup relies on the label's width and
    // that depends on the font.
    LangBindLabel(FCaption, Caption);
    FCaption->move(FX, CaptionTop);
  }

  // Needs an open group, since it reads FCaption. For a group begun at 6 with one button 52 wide,
  // FX is 61; a caption 70 wide pushes it to 76, the line goes to 79 and the next group starts at
  // 84.
  void EndGroup() {
    // The group is at least as wide as its caption.
    FX = std::max(FX, FGroupLeft + FCaption->width());
    auto* Line = new QWidget(FPage);
    Line->setGeometry(FX + 3, 4, 1, 82);
    QPalette Pal = Line->palette();
    Pal.setColor(QPalette::Window, TColorToQColor(SeparatorColor));
    Line->setPalette(Pal);
    // A plain QWidget does not paint its palette's window color by itself; without this the line
    // would not be visible.
    Line->setAutoFillBackground(true);
    FX += 8;
  }

  // A big button: picture above the caption.
  TRibbonButton* Button(const char* Name, const TResString& Caption, const char* Picture) {
    auto* B = new TRibbonButton(FPage);
    B->setObjectName(QString::fromLatin1(Name));
    BindCaption(B, Caption);
    B->SetCustomColor(TMainForm::RibbonColor);
    B->AlignHorz = false;
    B->PicTop = 6;
    B->TextTop = 44;
    B->SetAlpha(RibbonPictureAlpha);
    B->SetPicture(RibbonPicture(Picture));
    // Wide enough for the caption in every language: a switch keeps the layout.
    const int W = std::max(52, LangWidest(Caption, QFontMetrics(B->font())) + 10);
    // A caption whose widest translation takes 60 pixels gives a button 70 wide, while one of 30
    // is raised to the minimum of 52. FX then moves on by the width and a gap of 3.
    B->setGeometry(FX, ButtonTop, W, ButtonHeight);
    FX += W + 3;
    return B;
  }

  // A small button beside its picture, at the given row (0 or 1) of a column.
  // Without a caption only the picture shows.
  TRibbonButton* SmallButton(const char* Name, const TResString* Caption, const char* Picture, int X, int Row, int W) {
    // Unlike Button, this one does not move FX. The caller gives the position itself and calls
    // Advance once for the whole column, so that two rows can share the same stretch.
    auto* B = new TRibbonButton(FPage);
    B->setObjectName(QString::fromLatin1(Name));
    if (Caption) BindCaption(B, *Caption);
    B->SetCustomColor(TMainForm::RibbonColor);
    B->AlignHorz = true;
    B->PicLeft = 4;
    B->PicTop = 2;
    B->TextLeft = 30;
    B->SetAlpha(RibbonPictureAlpha);
    // The picture is forced to 24 by 24, whatever its proportions. With PicTop 2 it sits centered
    // in the 28 pixels of height, and with PicLeft 4 it ends 2 pixels before the text at 30.
    B->SetPicture(RibbonPicture(Picture).scaled(24, 24, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    B->setGeometry(X, RowTop(Row), W, SmallHeight);
    return B;
  }

  // Row 0 starts at 20 and row 1 at 54. It is static and public because the page methods also
  // place labels, edits and frames on these rows without the builder's help.
  static int RowTop(int Row) { return ButtonTop + Row * (SmallHeight + 6); }

  QWidget* Page() const { return FPage; }
  int X() const { return FX; }
  // Accounts for controls placed by hand. A negative width is allowed and takes back room already
  // used, as BuildInterfacePage does.
  void Advance(int W) { FX += W; }

 private:
  QWidget* FPage;
  // Left edge of the next control; it starts with a margin of 6 pixels. All horizontal placing on
  // the page follows from it.
  int FX = 6;
  int FGroupLeft = 6;
  // Caption of the group begun last, null before the first BeginGroup. The page owns the label.
  QLabel* FCaption = nullptr;
};

// Bounds count from Parent, which is the page for some boxes and an indicator frame for others.
QCheckBox* MakeCheckBox(QWidget* Parent, const char* Name, const TResString& Caption, QRect Bounds) {
  auto* Box = new QCheckBox(Parent);
  LangBindText(Box, Caption);
  Box->setObjectName(QString::fromLatin1(Name));
  Box->setGeometry(Bounds);
  return Box;
}

// The framed indicator panel a check box of the console and terminal pages sits on.
TFramePanel* MakeIndicatorFrame(QWidget* Parent, const char* Name, QRect Bounds) {
  auto* Frame = new TFramePanel(Parent);
  Frame->setObjectName(QString::fromLatin1(Name));
  Frame->setGeometry(Bounds);
  Frame->SetColor(0xF0F0F0);
  return Frame;
}

// Only the position is set here. Callers read the label's width straight after this call to place
// what follows, so the binding has to leave the label at its proper size.
QLabel* MakeLabel(QWidget* Parent, const TResString& Caption, QPoint Pos) {
  auto* Label = new QLabel(Parent);
  LangBindLabel(Label, Caption);
  Label->move(Pos);
  return Label;
}

// An empty widget that reserves the place where Flash runs its animation; its width sets the width
// of the bar.
QWidget* MakeFlashStrip(QWidget* Parent, const char* Name, QRect Bounds) {
  auto* Strip = new QWidget(Parent);
  Strip->setObjectName(QString::fromLatin1(Name));
  Strip->setGeometry(Bounds);
  return Strip;
}

// The default is a command and not a caption, so it is set once and not bound to the language.
QLineEdit* MakeEdit(QWidget* Parent, const char* Name, const char* Default, QRect Bounds) {
  auto* Edit = new QLineEdit(QString::fromUtf8(Default), Parent);
  Edit->setObjectName(QString::fromLatin1(Name));
  Edit->setGeometry(Bounds);
  return Edit;
}

}  // namespace

// Fills PageRun, which has to exist already. Controls made through Button move the builder on by
// themselves; the rest are placed from R.X() and followed by Advance, or the next group would
// cover them.
void TMainForm::BuildRunPage() {
  TRibbonBuilder R(PageRun);
  R.BeginGroup(tmainform::GroupInterface);
  ButtonConnect = R.Button("ButtonConnect", tmainform::Connect, "connect");
  ButtonDisconnect = R.Button("ButtonDisconnect", tmainform::Disconnect, "disconnect");
  R.EndGroup();
  ButtonConnect->OnClick = [this] { ButtonConnectClick(); };
  ButtonDisconnect->OnClick = [this] { ButtonDisconnectClick(); };

  R.BeginGroup(tmainform::GroupInstruments);
  ButtonValReset = R.Button("ButtonValReset", tmainform::ValReset, "reset");
  R.EndGroup();
  ButtonValReset->OnClick = [this] { ButtonValResetClick(); };

  R.BeginGroup(tmainform::GroupManual);
  // Kept because everything in this group is placed by hand and the builder stands still until the
  // Advance at its end.
  const int X = R.X();
  QLabel* RecvLabel = MakeLabel(PageRun, tmainform::LabelRecv, QPoint(X, TRibbonBuilder::RowTop(0) + 6));
  QLabel* SendLabel = MakeLabel(PageRun, tmainform::LabelSend, QPoint(X, TRibbonBuilder::RowTop(1) + 6));
  // Both edits start behind the wider of the two labels, so they line up. The widths are measured
  // once, while the page is being built.
  const int EditLeft = X + std::max(RecvLabel->width(), SendLabel->width()) + 6;
  // The strip fills the 6 pixels directly above its edit. For row 1 that is y 48 to 54, exactly
  // the gap between the two rows.
  PanelRecvSimu = MakeFlashStrip(PageRun, "PanelRecvSimu", QRect(EditLeft, TRibbonBuilder::RowTop(0) - 6, 140, 6));
  EditSimulateRecv = MakeEdit(PageRun, "EditSimulateRecv", tmainform::DefaultSimulateRecv,
                              QRect(EditLeft, TRibbonBuilder::RowTop(0), 140, 26));
  PanelSendSimu = MakeFlashStrip(PageRun, "PanelSendSimu", QRect(EditLeft, TRibbonBuilder::RowTop(1) - 6, 140, 6));
  EditSimulateSend = MakeEdit(PageRun, "EditSimulateSend", tmainform::DefaultSimulateSend,
                              QRect(EditLeft, TRibbonBuilder::RowTop(1), 140, 26));
  // Despite its name, this button resets nothing: it feeds the text of EditSimulateRecv to the
  // terminal through BitBtnRecvSimuClick. ButtonValReset2 likewise sends the text of the other
  // edit.
  ButtonValReset1 = new TIconButton(PageRun);
  ButtonValReset1->setObjectName(QStringLiteral("ButtonValReset1"));
  ButtonValReset1->setGeometry(EditLeft + 144, TRibbonBuilder::RowTop(0), 26, 26);
  ButtonValReset1->SetColor(RibbonColor);
  ButtonValReset1->SetAlpha(RibbonPictureAlpha);
  ButtonValReset1->SetPicture(RibbonPicture("receive"));
  ButtonValReset2 = new TIconButton(PageRun);
  ButtonValReset2->setObjectName(QStringLiteral("ButtonValReset2"));
  ButtonValReset2->setGeometry(EditLeft + 144, TRibbonBuilder::RowTop(1), 26, 26);
  ButtonValReset2->SetColor(RibbonColor);
  ButtonValReset2->SetAlpha(RibbonPictureAlpha);
  ButtonValReset2->SetPicture(RibbonPicture("send"));
  // Edit 140, gap 4, button 26 and 4 spare make 174. With X at 100 and a label 50 wide, EditLeft
  // is 156 and the advance 230, which brings the builder to 330.
  R.Advance(EditLeft + 174 - X);
  R.EndGroup();
  ButtonValReset1->OnClick = [this] { BitBtnRecvSimuClick(); };
  ButtonValReset2->OnClick = [this] { BitBtnSendSimuClick(); };
  // The Return key runs the same handler as the button beside the edit, so both ways flash the
  // same strip.
  connect(EditSimulateRecv, &QLineEdit::returnPressed, this, [this] { BitBtnRecvSimuClick(); });
  connect(EditSimulateSend, &QLineEdit::returnPressed, this, [this] { BitBtnSendSimuClick(); });

  R.BeginGroup(tmainform::GroupDisplay);
  CheckBoxCompileState = MakeCheckBox(PageRun, "CheckBoxCompileState", tmainform::CompileState,
                                      QRect(R.X(), TRibbonBuilder::RowTop(0), 130, 26));
  // Ticked before the signal is connected, so building the page does not run
  // CheckBoxCompileStateChange.
  CheckBoxCompileState->setChecked(true);
  R.Advance(130);
  R.EndGroup();
  connect(CheckBoxCompileState, &QCheckBox::toggled, this, [this] { CheckBoxCompileStateChange(); });

  R.BeginGroup(tmainform::GroupView);
  ButtonFullWindow = R.Button("ButtonFullWindow", tmainform::FullWindow, "fullwindow");
  ButtonFullScreen = R.Button("ButtonFullScreen", tmainform::FullScreen, "fullscreen");
  R.EndGroup();
  ButtonFullWindow->OnClick = [this] { ButtonFullWindowClick(); };
  ButtonFullScreen->OnClick = [this] { ButtonFullScreenClick(); };

  R.BeginGroup(tmainform::GroupNotices);
  const int NX = R.X();
  // Three parallel arrays in the same order: the member to fill, its object name and its text. A
  // further notice needs an entry in each of them and a higher loop limit.
  QLabel** Notices[] = {&LabelNotifyRecvLoss, &LabelNotifySendLoss, &LabelNotifyConnLost};
  const char* NoticeNames[] = {"LabelNotifyRecvLoss", "LabelNotifySendLoss", "LabelNotifyConnLost"};
  const TResString* NoticeTexts[] = {&sNotifyRecvLoss, &sNotifySendLoss, &sNotifyConnLost};
  int NoticeWidth = 0;
  for (int I = 0; I < 3; ++I) {
    auto* Label = new QLabel(PageRun);
    Label->setObjectName(QString::fromLatin1(NoticeNames[I]));
    // Red while raised; a disabled label shows grey.
    QPalette Pal = Label->palette();
    // The color is set for the active and inactive groups one by one, because setting it for all
    // groups would color the disabled state as well and a notice would look raised all the time.
    Pal.setColor(QPalette::Active, QPalette::WindowText, TColorToQColor(NoticeColor));
    Pal.setColor(QPalette::Inactive, QPalette::WindowText, TColorToQColor(NoticeColor));
    Label->setPalette(Pal);
    LangBindLabel(Label, *NoticeTexts[I]);
    // Three lines at y 20, 42 and 64, closer together than the two rows of RowTop.
    Label->move(NX, ButtonTop + I * 22);
    Label->setEnabled(false);
    NoticeWidth = std::max(NoticeWidth, Label->width());
    *Notices[I] = Label;
  }
  // The labels stand below each other, so the group takes the width of the widest one and not
  // their sum.
  R.Advance(NoticeWidth);
  R.EndGroup();
}

void TMainForm::BuildEditPage() {
  TRibbonBuilder R(PageEdit);
  R.BeginGroup(tmainform::GroupEdit);
  ButtonDelete = R.Button("ButtonDelete", tmainform::Delete, "delete");
  R.EndGroup();
  ButtonDelete->OnClick = [this] { ButtonDeleteClick(); };

  R.BeginGroup(tmainform::GroupAddInstruments);
  // The seven instrument buttons get no click handler here. BuildInstrumentMenus sets it along
  // with the menu, so it has to run after this method.
  ButtonInstAD = R.Button("ButtonInstAD", tmainform::InstAD, "analog");
  ButtonInstChart = R.Button("ButtonInstChart", tmainform::InstChart, "chart");
  ButtonInstText = R.Button("ButtonInstText", tmainform::InstText, "text");
  ButtonInstSwitches = R.Button("ButtonInstSwitches", tmainform::InstSwitches, "switch");
  ButtonInstOpt = R.Button("ButtonInstOpt", tmainform::InstOpt, "optical");
  ButtonInstExt = R.Button("ButtonInstExt", tmainform::InstExt, "extended");
  ButtonInstBmp = R.Button("ButtonInstBmp", tmainform::InstBmp, "bitmap");
  R.EndGroup();

  R.BeginGroup(tmainform::GroupTools);
  ButtonKanalliste = R.Button("ButtonKanalliste", tmainform::Kanalliste, "channels");
  ButtonHintergrund = R.Button("ButtonHintergrund", tmainform::Hintergrund, "background");
  R.EndGroup();
  ButtonKanalliste->OnClick = [this] { ButtonKanallisteClick(); };
  ButtonHintergrund->OnClick = [this] { ButtonHintergrundClick(); };
}

void TMainForm::BuildConsolePage() {
  TRibbonBuilder R(PageConsole);
  R.BeginGroup(tmainform::GroupAction);
  const int AX = R.X();
  StatusFrame1 = MakeIndicatorFrame(PageConsole, "StatusFrame1", QRect(AX, TRibbonBuilder::RowTop(0), 150, 28));
  // The box is a child of the frame, so (6, 2) counts from the frame's corner. The box ends at 146
  // by 26, inside the frame's 150 by 28.
  CheckBoxConsActive = MakeCheckBox(StatusFrame1, "CheckBoxConsActive", tmainform::ConsActive, QRect(6, 2, 140, 24));
  ButtonClear1 = R.SmallButton("ButtonClear1", &tmainform::ClearDisplay, "clear", AX, 1, 150);
  R.Advance(150);
  R.EndGroup();

  R.BeginGroup(tmainform::GroupInterface);
  ButtonConnect2 = R.Button("ButtonConnect2", tmainform::Connect, "connect");
  ButtonDisconnect2 = R.Button("ButtonDisconnect2", tmainform::Disconnect, "disconnect");
  R.EndGroup();
  // The connect and disconnect buttons of the run, console and terminal pages share one pair of
  // handlers, so a change there reaches all three pages.
  ButtonConnect2->OnClick = [this] { ButtonConnectClick(); };
  ButtonDisconnect2->OnClick = [this] { ButtonDisconnectClick(); };

  R.BeginGroup(tmainform::GroupOptions);
  const int OX = R.X();
  QLabel* FontLabel = MakeLabel(PageConsole, tmainform::FontLabel, QPoint(OX, TRibbonBuilder::RowTop(0) + 6));
  // Running left edge for the upper row. If it starts at 356, the swatches stand at 356 and 390
  // and the font button at 424.
  int SX = OX + FontLabel->width() + 6;
  ConsFontColor = new TShape(PageConsole);
  ConsFontColor->setObjectName(QStringLiteral("ConsFontColor"));
  ConsBackColor = new TShape(PageConsole);
  ConsBackColor->setObjectName(QStringLiteral("ConsBackColor"));
  for (TShape* Swatch : {ConsFontColor, ConsBackColor}) {
    // Being 30 high, the swatch starts 1 pixel above the row, which centers it on the 28 pixels of
    // the font button beside it.
    Swatch->setGeometry(SX, TRibbonBuilder::RowTop(0) - 1, 30, 30);
    Swatch->SetPenColor(SwatchFrame);
    // Makes sure that the swatch receives mouse events itself and does not pass them to the page
    // beneath.
    Swatch->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    SX += 34;
  }
  ConsFontColor->SetBrushColor(clBlack);
  ConsBackColor->SetBrushColor(clWhite);
  ButtonConsFont = R.SmallButton("ButtonConsFont", &tmainform::FontLabel, "font", SX, 0, 110);
  StatusFrameConsRec =
      MakeIndicatorFrame(PageConsole, "StatusFrameConsRec", QRect(OX, TRibbonBuilder::RowTop(1), 170, 28));
  CheckBoxConsRec = MakeCheckBox(StatusFrameConsRec, "CheckBoxConsRec", tmainform::ConsRec, QRect(6, 2, 160, 24));
  // No caption is given, so the width of 32 is just the picture of 24 with 4 pixels on either
  // side.
  ButtonConsFile = R.SmallButton("ButtonConsFile", nullptr, "file", OX + 174, 1, 32);
  // The two rows end at different places, and the one reaching further right counts. With OX 300
  // and SX 424 the ends are 534 and 506, so the group advances by 234.
  R.Advance(std::max(SX + 110, OX + 206) - OX);
  R.EndGroup();

  R.BeginGroup(tmainform::GroupHelp);
  ButtonHelpCons = R.Button("ButtonHelpCons", tmainform::Help, "help");
  R.EndGroup();
  ButtonHelpCons->OnClick = [this] { ButtonHelpConsClick(); };
}

void TMainForm::BuildTerminalPage() {
  TRibbonBuilder R(PageTerm);
  R.BeginGroup(tmainform::GroupAction);
  const int AX = R.X();
  StatusFrame = MakeIndicatorFrame(PageTerm, "StatusFrame", QRect(AX, TRibbonBuilder::RowTop(0), 150, 28));
  CheckBox1 = MakeCheckBox(StatusFrame, "CheckBox1", tmainform::TermActive, QRect(6, 2, 140, 24));
  ButtonClear = R.SmallButton("ButtonClear", &tmainform::ClearDisplay, "clear", AX, 1, 150);
  R.Advance(150);
  R.EndGroup();

  R.BeginGroup(tmainform::GroupInterface);
  ButtonConnect3 = R.Button("ButtonConnect3", tmainform::Connect, "connect");
  ButtonDisconnect3 = R.Button("ButtonDisconnect3", tmainform::Disconnect, "disconnect");
  R.EndGroup();
  ButtonConnect3->OnClick = [this] { ButtonConnectClick(); };
  ButtonDisconnect3->OnClick = [this] { ButtonDisconnectClick(); };

  R.BeginGroup(tmainform::GroupChoice);
  const int CX = R.X();
  // The label's pointer is not kept: the page owns it, and the group's width comes from the combo
  // box below it.
  MakeLabel(PageTerm, tmainform::TermPortLabel, QPoint(CX, TRibbonBuilder::RowTop(0) + 4));
  // Created empty; this method adds no entries.
  ComboPortChoice = new QComboBox(PageTerm);
  ComboPortChoice->setObjectName(QStringLiteral("ComboPortChoice"));
  ComboPortChoice->setGeometry(CX, TRibbonBuilder::RowTop(1), 220, 26);
  R.Advance(220);
  R.EndGroup();

  R.BeginGroup(tmainform::GroupHelp);
  ButtonHelpTerm = R.Button("ButtonHelpTerm", tmainform::Help, "help");
  R.EndGroup();
  ButtonHelpTerm->OnClick = [this] { ButtonHelpTermClick(); };
}

void TMainForm::BuildInterfacePage() {
  TRibbonBuilder R(PageInterface);
  R.BeginGroup(tmainform::GroupEdit);
  BitBtnEntf = R.Button("BitBtnEntf", tmainform::Delete, "delete");
  R.EndGroup();
  BitBtnEntf->OnClick = [this] { BitBtnEntfClick(); };

  R.BeginGroup(tmainform::GroupAddInterface);
  BitBtnCom = R.Button("BitBtnCom", tmainform::PortCom, "serial");
  BitBtnUDP = R.Button("BitBtnUDP", tmainform::PortUDP, "udp");
  BitBtnTCPServ = R.Button("BitBtnTCPServ", tmainform::PortTCPServ, "server");
  BitBtnTCPConn = R.Button("BitBtnTCPConn", tmainform::PortTCPConn, "client");
  BitBtnURL = R.Button("BitBtnURL", tmainform::PortURL, "url");
  // Hidden in the layout: it takes no room.
  const int HiddenX = R.X();
  BitBtnWebVisu = R.Button("BitBtnWebVisu", tmainform::PortWebVisu, "webvisu");
  BitBtnWebVisu->hide();
  // Button has already moved FX on, and this takes it back. With HiddenX at 400 and a button 70
  // wide, FX is 473 and the advance is -73. The hidden button still gets its handler below.
  R.Advance(HiddenX - R.X());
  R.EndGroup();
  BitBtnCom->OnClick = [this] { BitBtnComClick(); };
  BitBtnUDP->OnClick = [this] { BitBtnUDPClick(); };
  BitBtnTCPServ->OnClick = [this] { BitBtnTCPServClick(); };
  BitBtnTCPConn->OnClick = [this] { BitBtnTCPConnClick(); };
  BitBtnURL->OnClick = [this] { BitBtnURLClick(); };
  BitBtnWebVisu->OnClick = [this] { BitBtnWebVisuClick(); };

  R.BeginGroup(tmainform::GroupTools);
  ButtonHelpInterf = R.Button("ButtonHelpInterf", tmainform::Help, "help");
  ButtonTest = R.Button("ButtonTest", tmainform::PortTest, "test");
  R.EndGroup();
  ButtonHelpInterf->OnClick = [this] { ButtonHelpInterfClick(); };
  ButtonTest->OnClick = [this] { ButtonTestClick(); };
}

// Needs the instrument buttons of BuildEditPage, as each menu hangs its opening on the OnClick of
// its button.
void TMainForm::BuildInstrumentMenus() {
  auto MakeMenu = [this](const char* Name, TRibbonButton* Button, TKindMenu Group) {
    auto* Menu = new QMenu(this);
    Menu->setObjectName(QString::fromLatin1(Name));
    // The kind table's items of this menu, in their places.
    std::vector<const TElementKindInfo*> Items;
    // Only pointers into the kind table are collected, so the table itself keeps its order when
    // they are sorted.
    for (const TElementKindInfo& Kind : ElementKinds)
      if (Kind.Menu == Group) Items.push_back(&Kind);
    // MenuPos alone decides the order in the menu. Two kinds of one menu with the same value would
    // come out in an unspecified order.
    std::sort(Items.begin(), Items.end(),
              [](const TElementKindInfo* A, const TElementKindInfo* B) { return A->MenuPos < B->MenuPos; });
    for (const TElementKindInfo* Kind : Items) {
      QAction* Action = Menu->addAction(QString());
      LangBindAction(Action, *Kind->MenuText);
      // A string_view need not end with a zero byte, so the length is passed along.
      Action->setObjectName(QString::fromUtf8(Kind->MenuItem.data(), qsizetype(Kind->MenuItem.size())));
      // The handler captures this view and not a copy of the characters, so the table's names have
      // to outlive the menu.
      const std::string_view Class = Kind->ClassName;
      connect(Action, &QAction::triggered, this, [this, Class] { AddInstrument(Class); });
      // Keeps the class name on the action, where the aboutToShow handler reads it back to ask for
      // availability.
      Action->setData(QString::fromUtf8(Class.data(), qsizetype(Class.size())));
    }
    // A kind that is not built into the program yet cannot be chosen.
    connect(Menu, &QMenu::aboutToShow, Menu, [Menu] {
      // Asked at every opening and not once while building, so a factory registered later still
      // enables its item.
      for (QAction* Action : Menu->actions())
        Action->setEnabled(InstrumentAvailable(Action->data().toString().toStdString()));
    });
    Button->OnClick = [this, Button, Menu] { OpenInstrumentMenu(Button, Menu); };
    return Menu;
  };
  // Each call picks one group out of the kind table. A kind whose Menu value is none of these
  // seven appears in no menu, and a group without kinds gives an empty one.
  Popup_AnalogDigital = MakeMenu("Popup_AnalogDigital", ButtonInstAD, kmAnalogDigital);
  Popup_Diagramme = MakeMenu("Popup_Diagramme", ButtonInstChart, kmCharts);
  Popup_Textinstrum = MakeMenu("Popup_Textinstrum", ButtonInstText, kmText);
  Popup_Schaltinstrum = MakeMenu("Popup_Schaltinstrum", ButtonInstSwitches, kmSwitches);
  Popup_Optische = MakeMenu("Popup_Optische", ButtonInstOpt, kmOptical);
  Popup_Erweitert = MakeMenu("Popup_Erweitert", ButtonInstExt, kmExtended);
  Popup_BmpInstr = MakeMenu("Popup_BmpInstr", ButtonInstBmp, kmBitmap);
}

void TMainForm::BuildExtrasMenu() {
  Popup_Extras = new QMenu(this);
  Popup_Extras->setObjectName(QStringLiteral("Popup_Extras"));
  // A local menu, not the Language object that the click handlers work with. Entries are created
  // without text, which comes from the binding.
  QMenu* Language = Popup_Extras->addMenu(QString());
  LangBindText(Language, tmainform::MenuLanguage);
  Language->setObjectName(QStringLiteral("MenuItem_Language"));
  MenuItem_de = Language->addAction(QString());
  LangBindAction(MenuItem_de, tmainform::MenuGerman);
  MenuItem_de->setObjectName(QStringLiteral("MenuItem_de"));
  MenuItem_en = Language->addAction(QString());
  LangBindAction(MenuItem_en, tmainform::MenuEnglish);
  MenuItem_en->setObjectName(QStringLiteral("MenuItem_en"));
  MenuItem_zh = Language->addAction(QString());
  LangBindAction(MenuItem_zh, tmainform::MenuChinese);
  MenuItem_zh->setObjectName(QStringLiteral("MenuItem_zh"));
  MenuItem_Settings = Popup_Extras->addAction(QString());
  LangBindAction(MenuItem_Settings, tmainform::MenuSettings);
  MenuItem_Settings->setObjectName(QStringLiteral("MenuItem_Settings"));
  MenuItem_About = Popup_Extras->addAction(QString());
  LangBindAction(MenuItem_About, tmainform::MenuAbout);
  MenuItem_About->setObjectName(QStringLiteral("MenuItem_About"));
  connect(MenuItem_de, &QAction::triggered, this, [this] { MenuItem_deClick(); });
  connect(MenuItem_en, &QAction::triggered, this, [this] { MenuItem_enClick(); });
  connect(MenuItem_zh, &QAction::triggered, this, [this] { MenuItem_zhClick(); });
  // The entries for settings and about stay enabled during a connection; their handlers return
  // early in that case.
  connect(MenuItem_Settings, &QAction::triggered, this, [this] { MenuItem_SettingsClick(); });
  connect(MenuItem_About, &QAction::triggered, this, [this] { MenuItem_AboutClick(); });
}
