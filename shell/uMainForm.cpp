// The main window's frame: top panel, page area, side panels, the two bars
// of the window modes, and what the connection run shows in it.
#include "shell/uMainForm.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QStackedWidget>

#include "core/uFileLoader.h"
#include "shell/uAnchors.h"
#include "shell/uControlPictures.h"
#include "shell/uFileHandling.h"
#include "shell/uGlobal.h"
#include "shell/uMainFormTexts.h"
#include "widgets/IconButton.h"
#include "widgets/uDrawHelpers.h"
#include "widgets/uLangBind.h"
#include "widgets/uRibbonButton.h"
#include "widgets/uShape.h"

TMainForm* MainForm = nullptr;

namespace {

void SetColor(QWidget* W, TColor Color) {
  QPalette Pal = W->palette();
  Pal.setColor(QPalette::Window, TColorToQColor(Color));
  W->setPalette(Pal);
  // A child widget does not paint its palette's window colour by itself; without this the colour
  // would have no effect.
  W->setAutoFillBackground(true);
}

QWidget* MakePanel(QWidget* Parent, const char* Name, QRect Bounds, TColor Color) {
  auto* Panel = new QWidget(Parent);
  Panel->setObjectName(QString::fromLatin1(Name));
  Panel->setGeometry(Bounds);
  SetColor(Panel, Color);
  return Panel;
}

TIconButton* MakeIconButton(QWidget* Parent, const char* Name, const char* Picture, QRect Bounds, TColor Color,
                            const TResString* Hint = nullptr) {
  auto* B = new TIconButton(Parent);
  B->setObjectName(QString::fromLatin1(Name));
  B->setGeometry(Bounds);
  B->SetColor(Color);
  B->SetAlpha(TMainForm::FormColor);
  B->SetPicture(ControlPicture(QString::fromLatin1(Picture)));
  // Without a hint nothing is bound, as with the buttons of the full window and full screen bars.
  if (Hint) LangBindHint(B, *Hint);
  return B;
}

}  // namespace

TMainForm::TMainForm(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("MainForm"));
  // Set before anything is built, so code called from the build steps can already reach the window
  // through the global.
  MainForm = this;
  resize(DesignWidth, DesignHeight);
  SetColor(this, FormColor);
  // The font has to be set before BuildTopPanel, which derives the ribbon pages' font from it and
  // measures the status texts with the font the label inherits.
  QFont F = font();
  F.setPixelSize(15);
  setFont(F);
  setWindowTitle(QString::fromLatin1(sAppTitle));

  // Comes first among the build steps because it creates the ribbon pages, which are null until
  // then. FormCreate comes last, since it needs the finished colour swatches.
  BuildTopPanel();
  BuildAreas();
  BuildRunPage();
  BuildEditPage();
  BuildConsolePage();
  BuildTerminalPage();
  BuildInterfacePage();
  BuildInstrumentMenus();
  BuildExtrasMenu();
  FormCreate();
}

TMainForm::~TMainForm() {
  // The global is cleared only if it still points here, so another window's entry would survive.
  if (MainForm == this) MainForm = nullptr;
}

void TMainForm::BuildTopPanel() {
  const int W = DesignWidth;
  Menue = MakePanel(this, "Menue", QRect(0, 0, W, MenueHeight), FormColor);
  SetAnchors(Menue, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge);

  IconButtonNeu = MakeIconButton(Menue, "IconButtonNeu", "new", QRect(0, 0, 29, 29), FormColor, &tmainform::HintNeu);
  IconButtonOeffnen =
      MakeIconButton(Menue, "IconButtonOeffnen", "open", QRect(30, 0, 29, 29), FormColor, &tmainform::HintOeffnen);
  IconButtonSaveAs =
      MakeIconButton(Menue, "IconButtonSaveAs", "saveas", QRect(60, 0, 29, 29), FormColor, &tmainform::HintSaveAs);
  IconButtonSave =
      MakeIconButton(Menue, "IconButtonSave", "save", QRect(90, 0, 29, 29), FormColor, &tmainform::HintSave);
  IconButtonNeu->OnClick = [this] { NewClick(); };
  IconButtonOeffnen->OnClick = [this] { OpenClick(); };
  IconButtonSaveAs->OnClick = [this] { SaveAsClick(); };
  IconButtonSave->OnClick = [this] { SaveClick(); };

  ConnectStatus3 = new TShape(Menue);
  ConnectStatus3->setObjectName(QStringLiteral("ConnectStatus3"));
  // At the design width of 954 the box covers x = 824 to 923 and so ends just before the extras
  // button at 925. The label gets the same rectangle and is created later, which puts its text on
  // top of the shape.
  ConnectStatus3->setGeometry(W - 130, 4, 100, 22);
  ConnectStatus3->SetBrushColor(ConnectionStatus(csDisconnected).ShapeColor);
  ConnectStatus3->SetPenColor(0x808080);
  SetAnchors(ConnectStatus3, Qt::RightEdge | Qt::TopEdge);
  StatusLabel = new QLabel(Menue);
  StatusLabel->setObjectName(QStringLiteral("StatusLabel"));
  StatusLabel->setGeometry(W - 130, 4, 100, 22);
  StatusLabel->setAlignment(Qt::AlignCenter);
  // Keeps the text object and not its wording, so that the switch handler below can read the same
  // state's text again in the new language.
  FStatusText = ConnectionStatus(csDisconnected).Text;
  // LangOnSwitch waits for a switch; the label reads "Getrennt" from the start.
  StatusLabel->setText(FStatusText->Q());
  LangOnSwitch(StatusLabel, [this] {
    StatusLabel->setText(FStatusText->Q());
    FitStatusBox();
  });
  SetAnchors(StatusLabel, Qt::RightEdge | Qt::TopEdge);
  FitStatusBox();
  // Lies inside the right end of the status box, at x = 918 to 921, and is created after the label
  // so that it is drawn above it. FitStatusBox may widen the box only to the left, or this square
  // would no longer sit in its corner.
  Alive = MakePanel(Menue, "Alive", QRect(W - 36, 6, 4, 4), AliveWhite);
  Alive->hide();
  SetAnchors(Alive, Qt::RightEdge | Qt::TopEdge);

  IconButtonExtras =
      MakeIconButton(Menue, "IconButtonExtras", "extras", QRect(W - 29, 0, 29, 29), FormColor, &tmainform::HintExtras);
  IconButtonExtras->OnClick = [this] { IconButtonExtrasClick(); };
  SetAnchors(IconButtonExtras, Qt::RightEdge | Qt::TopEdge);

  MenueBar = new QStackedWidget(Menue);
  MenueBar->setObjectName(QStringLiteral("MenueBar"));
  // The ribbon takes y = 30 to 119, below the row of 29 pixel buttons. PanelPropertiesResize
  // calculates from this position and height.
  MenueBar->setGeometry(0, 30, W, 90);
  SetColor(MenueBar, RibbonColor);
  SetAnchors(MenueBar, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge);
  const char* PageNames[] = {"PageRun", "PageEdit", "PageConsole", "PageTerm", "PageInterface"};
  QWidget** Pages[] = {&PageRun, &PageEdit, &PageConsole, &PageTerm, &PageInterface};
  for (int I = 0; I < 5; ++I) {
    auto* Page = new QWidget;
    Page->setObjectName(QString::fromLatin1(PageNames[I]));
    SetColor(Page, RibbonColor);
    // The ribbon's controls use a smaller font than the window.
    QFont PageFont = font();
    PageFont.setPixelSize(RibbonFontPixels);
    Page->setFont(PageFont);
    // The page was created without a parent; the stack becomes its parent here and deletes it
    // later.
    MenueBar->addWidget(Page);
    *Pages[I] = Page;
  }
}

void TMainForm::BuildAreas() {
  const int W = DesignWidth, H = DesignHeight;
  Panel1 = MakePanel(this, "Panel1", QRect(0, MenueHeight, W, H - MenueHeight), FormColor);
  SetAnchors(Panel1, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge);

  PanelProperties = MakePanel(this, "PanelProperties", QRect(W - 400, 120, 400, H - 120), clBtnFace);
  PanelProperties->hide();
  SetAnchors(PanelProperties, Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge);
  // Lets eventFilter see the panel's resize events and correct its height through
  // PanelPropertiesResize.
  PanelProperties->installEventFilter(this);

  // Has the same bounds as PanelProperties, so the two cover each other when both are visible.
  // Both start hidden.
  PanelChannelArea = MakePanel(this, "PanelChannelArea", QRect(W - 400, 120, 400, H - 120), clBtnFace);
  PanelChannelArea->hide();
  SetAnchors(PanelChannelArea, Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge);
  ScrollBox1 = new QScrollArea(PanelChannelArea);
  ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
  ScrollBox1->setGeometry(PanelChannelArea->rect());
  ScrollBox1->setFrameShape(QFrame::NoFrame);
  ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  SetColor(ScrollBox1, 0xF0F0F0);
  SetAnchors(ScrollBox1, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge);

  // The bars of full window and full screen; the window modes show them.
  FullWindowMenu = MakePanel(this, "FullWindowMenu", QRect(W - 94, 130, 90, 29), FormColor);
  FullWindowMenu->hide();
  SetAnchors(FullWindowMenu, Qt::TopEdge | Qt::RightEdge);
  ButtonFWConnect = MakeIconButton(FullWindowMenu, "ButtonFWConnect", "connect", QRect(0, 0, 29, 29), FormColor);
  ButtonFWDisconnect =
      MakeIconButton(FullWindowMenu, "ButtonFWDisconnect", "disconnect", QRect(30, 0, 29, 29), FormColor);
  ButtonStopFullWindow =
      MakeIconButton(FullWindowMenu, "ButtonStopFullWindow", "stopfullwindow", QRect(60, 0, 29, 29), FormColor);
  ButtonFWConnect->OnClick = [this] { ButtonFWConnectClick(); };
  ButtonFWDisconnect->OnClick = [this] { ButtonFWDisconnectClick(); };
  ButtonStopFullWindow->OnClick = [this] { ButtonStopFullWindowClick(); };

  // One button wider than the full window bar, for closing the program window. Buttons stand every
  // 30 pixels, so four need 3 * 30 + 29 = 119. Both bars end 4 pixels before the right edge: 831 +
  // 119 = 950 of 954.
  FullScreenMenu = MakePanel(this, "FullScreenMenu", QRect(W - 123, 170, 119, 29), FormColor);
  FullScreenMenu->hide();
  SetAnchors(FullScreenMenu, Qt::TopEdge | Qt::RightEdge);
  ButtonFSConnect = MakeIconButton(FullScreenMenu, "ButtonFSConnect", "connect", QRect(0, 0, 29, 29), FormColor);
  ButtonFSDisconnect =
      MakeIconButton(FullScreenMenu, "ButtonFSDisconnect", "disconnect", QRect(30, 0, 29, 29), FormColor);
  ButtonStopFullScreen =
      MakeIconButton(FullScreenMenu, "ButtonStopFullScreen", "stopfullscreen", QRect(60, 0, 29, 29), FormColor);
  ButtonFSClose = MakeIconButton(FullScreenMenu, "ButtonFSClose", "close", QRect(90, 0, 29, 29), FormColor);
  // Connecting and disconnecting use the handlers of the full window bar; only the other two
  // buttons have their own.
  ButtonFSConnect->OnClick = [this] { ButtonFWConnectClick(); };
  ButtonFSDisconnect->OnClick = [this] { ButtonFWDisconnectClick(); };
  ButtonStopFullScreen->OnClick = [this] { ButtonStopFullScreenClick(); };
  ButtonFSClose->OnClick = [this] { ButtonFSCloseClick(); };
}

void TMainForm::FormCreate() {
  // The console page's swatches change their frame under the pointer; what a
  // click on them does comes with the console page.
  for (TShape* Swatch : {ConsFontColor, ConsBackColor})
    if (Swatch) Swatch->installEventFilter(this);
}

bool TMainForm::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == PanelProperties && Event->type() == QEvent::Resize) {
    // The resize made in there sends another resize event through this filter. It ends because the
    // height then matches and nothing is resized again.
    PanelPropertiesResize();
  } else if (Watched == ConsFontColor || Watched == ConsBackColor) {
    // The cast is valid because Watched was just compared with the two swatch pointers.
    auto* Swatch = static_cast<TShape*>(Watched);
    if (Event->type() == QEvent::Enter) Swatch->SetPenColor(SwatchHoverFrame);
    if (Event->type() == QEvent::Leave) Swatch->SetPenColor(SwatchFrame);
  }
  // The base class returns false, so the watched widgets still handle these events themselves.
  return QWidget::eventFilter(Watched, Event);
}

void TMainForm::PanelPropertiesResize() {
  // The space from the ribbon's lower edge to the bottom of the window, plus one pixel. At the
  // design size this is 524 - (30 + 90) + 1 = 405.
  const int Wanted = height() - (MenueBar->y() + MenueBar->height()) + 1;
  if (PanelProperties->height() != Wanted) PanelProperties->resize(PanelProperties->width(), Wanted);
}

void TMainForm::closeEvent(QCloseEvent* Event) {
  // Closing is never refused and asks nothing about the project.
  TGlobal::Close();
  // Qt hides the window only after this handler returns, so TGlobal::Close has run before that.
  // While TFormLoadSave blocks input, its filter holds the close event back, and this handler runs
  // once loading or saving has ended.
  Event->accept();
}

// ---------------------------------------------------------------- connection display

void TMainForm::ShowStatus(const TConnectionStatus& Status) {
  ConnectStatus3->SetBrushColor(Status.ShapeColor);
  // The box needs no new fit here, because FitStatusBox has already allowed for the texts of all
  // three states.
  FStatusText = Status.Text;
  StatusLabel->setText(FStatusText->Q());
  Alive->setVisible(Status.AliveVisible);
}

void TMainForm::FitStatusBox() {
  // Wide enough for every state's text in this language, with a gap to the
  // frame on both sides; the box keeps its right edge.
  const QFontMetrics FM(StatusLabel->font());
  int Need = 0;
  for (int State : {csDisconnected, csConnecting, csConnected})
    Need = std::max(Need, FM.horizontalAdvance(ConnectionStatus(State).Text->Q()));
  // Never narrower than StatusBoxWidth: a widest text of 80 pixels gives 88 and the box stays at
  // 100, while one of 110 gives 118.
  const int W = std::max(StatusBoxWidth, Need + 2 * StatusBoxGap);
  QRect R = ConnectStatus3->geometry();
  // QRect::right() is the last column inside the rectangle, hence the + 1. With the box at 824 to
  // 923 and W = 118 the left edge moves to 924 - 118 = 806, and the right edge stays at 923.
  R.setLeft(R.right() + 1 - W);
  ConnectStatus3->setGeometry(R);
  StatusLabel->setGeometry(R);
  // The anchors were set for the old bounds, so both are anchored again after the change.
  SetAnchors(ConnectStatus3, Qt::RightEdge | Qt::TopEdge);
  SetAnchors(StatusLabel, Qt::RightEdge | Qt::TopEdge);
}

// Changes the colour only; whether the square is visible is decided by ShowStatus.
void TMainForm::SetAliveColor(TColor Color) { SetColor(Alive, Color); }

QLabel* TMainForm::NoticeLabel(TDataLossNotice Notice) const {
  switch (Notice) {
    case dlnSendLoss: return LabelNotifySendLoss;
    case dlnRecvLoss: return LabelNotifyRecvLoss;
    case dlnConnLost: return LabelNotifyConnLost;
  }
  // Reached only by a value outside the three notices. The result can also be null while a label
  // has not been created, so callers must check it.
  return nullptr;
}

void TMainForm::ShowNotice(TDataLossNotice Notice, bool Raised) {
  // A notice is shown through the label's enabled state, not its visibility, so the label keeps
  // its place on the page while nothing is raised.
  if (QLabel* Label = NoticeLabel(Notice)) Label->setEnabled(Raised);
}
