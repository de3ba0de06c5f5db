/*
 * Builds the page with the port boxes on the left and a notebook of settings frames on the right,
 * and ties both to the ports. CreateInterfaceSheet makes the sheet, then the frames, and binds the
 * hooks last; from then on a new port calls CreateBox, which picks a box by the port's type. Kinds
 * registered from outside are kept in two lists that outlive the sheet. Size changes travel from
 * the parent inwards through eventFilter and resizeEvent, down to the single boxes.
 */
#include "ports/ui/uInterfaceSheet.h"

#include <QEvent>
#include <QMouseEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <vector>

#include "ports/uComPort.h"
#include "ports/uLXPorts.h"
#include "ports/uTCPConnectionPort.h"
#include "ports/uTCPServerPort.h"
#include "ports/uUDPPort.h"
#include "ports/uURLPort.h"
#include "ports/ui/uFramePortSettingsCOMPort.h"
#include "ports/ui/uFramePortSettingsTCPConn.h"
#include "ports/ui/uFramePortSettingsTCPServ.h"
#include "ports/ui/uFramePortSettingsUDPPort.h"
#include "ports/ui/uFramePortSettingsURLPort.h"
#include "ports/ui/uPortBox.h"
#include "ports/ui/uSettingsFrame.h"
#include "widgets/uDrawHelpers.h"
#include "widgets/uShape.h"

// Set by CreateInterfaceSheet and reset by the destructor of that same sheet; hooks and click
// handlers test it before use.
TInterfaceSheet* InterfaceSheet = nullptr;

// The resources sit in a static library; naming them keeps the linker from
// dropping them.
static void InitPortResources() { Q_INIT_RESOURCE(ports); }

QPixmap PortPicture(const QString& Name) {
  // The comma expression runs the registration on the first call only; the stored true has no
  // other use.
  static const bool Initialised = (InitPortResources(), true);
  (void)Initialised;
  // "44x12_UDP" becomes ":/ports/44x12_UDP.png"; a name without a resource gives a null pixmap.
  return QPixmap(QStringLiteral(":/ports/") + Name + QStringLiteral(".png"));
}

namespace {

struct TFrameKind {
  int Page;
  TSettingsFrameMaker Make;
};

// A function-local static is built on first use, so a registration during static initialisation
// elsewhere already finds a valid list.
std::vector<TFrameKind>& ExtraFrames() {
  static std::vector<TFrameKind> List;
  return List;
}

std::vector<TPortBoxMaker>& ExtraBoxes() {
  static std::vector<TPortBoxMaker> List;
  return List;
}

void SetColorOf(QWidget* W, TColor Color) {
  // A plain child widget does not paint the palette's window colour unless this is set.
  W->setAutoFillBackground(true);
  QPalette Pal = W->palette();
  Pal.setColor(QPalette::Window, TColorToQColor(Color));
  W->setPalette(Pal);
}

// A widget whose left clicks (on itself, not on a child) unselect the boxes.
class TClickArea : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void mousePressEvent(QMouseEvent* Event) override {
    // With no call to the base class the event stays accepted, so a click in the column is not
    // passed on to the widgets around it.
    if (Event->button() == Qt::LeftButton && InterfaceSheet) InterfaceSheet->BackgroundClick();
  }
};

// Registered makers come first, in order of registration, and the first box returned wins, so they
// can also replace a built-in kind. The casts match derived classes too: a port type derived from
// one tested earlier gets that earlier box.
TPortBox* MakeBox(TLXPort& Port) {
  for (const TPortBoxMaker& Make : ExtraBoxes())
    if (TPortBox* Box = Make(Port)) return Box;
  if (dynamic_cast<TComPort*>(&Port)) return new TPBCom();
  if (dynamic_cast<TUDPPort*>(&Port)) return new TPBUDP();
  if (dynamic_cast<TURLPort*>(&Port)) return new TPBURL();
  if (dynamic_cast<TTCPServer*>(&Port)) return new TPBTCPServ();
  if (dynamic_cast<TTCPConnection*>(&Port)) return new TPBTCPConn();
  return nullptr;
}

void BindPortHooks() {
  TPortHooks& H = TLXPort::Hooks;
  H.CreateBox = [](TLXPort& Port) {
    TPortBox* Box = MakeBox(Port);
    // A port of an unknown kind simply stays without a box, which is why the other hooks check
    // PortBox.
    if (!Box) return;
    // Must precede UpdateDisplay, which finds its data through Port and returns early without it.
    Box->Port = &Port;
    Port.PortBox = Box;
    Box->SetChildrenEnabled(!Port.GetDisabled());
    Box->UpdateDisplay();
    Box->show();
  };
  H.FreeBox = [](TLXPort& Port) {
    delete Port.PortBox;
    // Keeps later indicator or disabled changes from reaching the deleted box.
    Port.PortBox = nullptr;
  };
  H.IndicatorChanged = [](TLXPort& Port) {
    if (!Port.PortBox) return;
    TShape* Ind = Port.PortBox->Indicator;
    Ind->SetBrushColor(Port.IndicatorColor);
    Ind->SetPenColor(Port.IndicatorColor);
    Ind->setVisible(Port.IndicatorVisible);
  };
  H.DisabledChanged = [](TLXPort& Port) {
    if (Port.PortBox) Port.PortBox->SetChildrenEnabled(!Port.GetDisabled());
  };
  H.BeforeFreeAll = [] {
    if (InterfaceSheet) InterfaceSheet->NotebookPorts->hide();
    // Dropped before the ports are freed, so the selection cannot point at a deleted box.
    TPortBox::SelectedPortBox = nullptr;
  };
  H.AfterFreeAll = [] { TPortBox::ArrangeAll(); };
}

}  // namespace

TInterfaceSheet::TInterfaceSheet(QWidget* Owner) : QWidget(Owner) {
  setObjectName(QStringLiteral("InterfaceSheet"));
  SetColorOf(this, FormColor);

  Background = new QScrollArea(this);
  Background->setObjectName(QStringLiteral("Background"));
  Background->setFrameShape(QFrame::NoFrame);
  Background->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The content follows the viewport but not below its minimum of 376 + 504 + 16 = 896 pixels; in
  // a narrower window it scrolls sideways.
  Background->setWidgetResizable(true);
  FBackgroundContent = new TClickArea;
  SetColorOf(FBackgroundContent, BackgroundColor);
  // The column and the notebook side by side with their margins.
  FBackgroundContent->setMinimumWidth(376 + 504 + 16);
  Background->setWidget(FBackgroundContent);
  FBackgroundContent->installEventFilter(this);

  PanelPB = new QWidget(FBackgroundContent);
  PanelPB->setObjectName(QStringLiteral("PanelPB"));
  PanelPB->setGeometry(16, 16, 352, 392);
  ScrollBoxPB = new QScrollArea(PanelPB);
  ScrollBoxPB->setObjectName(QStringLiteral("ScrollBoxPB"));
  ScrollBoxPB->setFrameShape(QFrame::NoFrame);
  ScrollBoxPB->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The column is sized by hand in SetFrameHeight and eventFilter, so the scroll area must not do
  // it.
  ScrollBoxPB->setWidgetResizable(false);
  SetColorOf(ScrollBoxPB->viewport(), BackgroundColor);
  FColumn = new TClickArea;
  FColumn->setObjectName(QStringLiteral("ScrollBoxPBContent"));
  SetColorOf(FColumn, BackgroundColor);
  FColumn->resize(352, 1);
  ScrollBoxPB->setWidget(FColumn);
  ScrollBoxPB->viewport()->installEventFilter(this);
  PanelPB->installEventFilter(this);

  // As the first child of the column it lies lowest, and widgets added later are drawn over it.
  Frame = new TShape(FColumn);
  Frame->setObjectName(QStringLiteral("Frame"));
  Frame->SetBrushColor(clGray);
  Frame->SetPenColor(clGray);
  Frame->setGeometry(0, 0, 352, 1);

  NotebookPorts = new QStackedWidget(FBackgroundContent);
  NotebookPorts->setObjectName(QStringLiteral("NotebookPorts"));
  NotebookPorts->setGeometry(376, 16, 504, 392);
  // Names, members and the PageIndex values share one order, because addWidget numbers the pages
  // as they come: index 2 is "PageURLRequest", PageURLRequest and PageIndexURL. A new kind needs
  // an entry in all three.
  const char* PageNames[] = {"PageComPort",   "PageUDPPort", "PageURLRequest",
                             "PageTCPServer", "PageTCPConn", "PageWebVisu"};
  QWidget** Pages[] = {&PageComPort, &PageUDPPort, &PageURLRequest, &PageTCPServer, &PageTCPConn, &PageWebVisu};
  for (int I = 0; I < PageCount; ++I) {
    auto* Page = new QWidget;
    Page->setObjectName(QString::fromLatin1(PageNames[I]));
    auto* Lay = new QVBoxLayout(Page);
    Lay->setContentsMargins(0, 0, 0, 0);
    NotebookPorts->addWidget(Page);
    *Pages[I] = Page;
  }
  NotebookPorts->hide();
}

TInterfaceSheet::~TInterfaceSheet() {
  // A sheet that is no longer the published one must not unbind the hooks of its successor.
  if (InterfaceSheet == this) {
    InterfaceSheet = nullptr;
    TLXPort::Hooks = TPortHooks();
  }
  // Boxes still standing go with the page; their ports keep no pointer.
  while (!TPortBox::PortBoxList.empty()) delete TPortBox::PortBoxList.back();
  TPortBox::SelectedPortBox = TPortBox::CurrentPortBox = nullptr;
}

void TInterfaceSheet::LangUpdate() {
  TSettingsFrame::LangUpdateAll();
  TPortBox::LangUpdateAll();
}

void TInterfaceSheet::UpdateAdresses() { TSettingsFrame::UpdateAdressesAll(); }

void TInterfaceSheet::SetPortPropertiesEnabledDisabled(bool Enabled, QWidget* Sender) {
  if (TPortBox::CurrentPortBox) TPortBox::CurrentPortBox->SetChildrenEnabled(Enabled);
  if (!Sender || !Sender->parentWidget()) return;
  for (QObject* Child : Sender->parentWidget()->children()) {
    // The children may include layouts and other non-widgets; the cast gives null for them and
    // they are skipped.
    auto* W = qobject_cast<QWidget*>(Child);
    if (W && W != Sender) W->setEnabled(Enabled);
  }
}

void TInterfaceSheet::BackgroundClick() { TPortBox::Unselect(); }

void TInterfaceSheet::InterfDeleteMarked() { TPortBox::DeleteSelected(); }

QWidget* TInterfaceSheet::ScrollBoxContent() const { return FColumn; }

// The backdrop gets the exact height, the column at least that of the viewport, so the empty space
// below the boxes still takes clicks. With a viewport of 392, a height of 120 gives a column of
// 392, while 600 gives 600 and scrolls.
void TInterfaceSheet::SetFrameHeight(int Height) {
  Frame->setGeometry(0, 0, FColumn->width(), Height);
  FColumn->resize(FColumn->width(), std::max(Height, ScrollBoxPB->viewport()->height()));
}

void TInterfaceSheet::PlaceFrame(TSettingsFrame* SettingsFrame, int Page) {
  // An index outside the notebook gives null, and the frame then stays where it was.
  QWidget* P = NotebookPorts->widget(Page);
  if (!P || !SettingsFrame) return;
  P->layout()->addWidget(SettingsFrame);
}

void TInterfaceSheet::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  Background->setGeometry(rect());
}

void TInterfaceSheet::LayoutBackground() {
  const QSize S = FBackgroundContent->size();
  // 16 pixels of margin above and below: a content height of 424 gives 392. Very low windows are
  // held at 1.
  PanelPB->setGeometry(16, 16, 352, std::max(1, S.height() - 32));
}

// Each resize sets off the next one: parent, sheet, Background, its content, PanelPB, ScrollBoxPB
// and finally the viewport, which adjusts column, backdrop and boxes. The event is passed on
// afterwards, so the watched widgets still handle it themselves.
bool TInterfaceSheet::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() == QEvent::Resize) {
    if (Watched == parentWidget()) {
      setGeometry(parentWidget()->rect());
    } else if (Watched == FBackgroundContent) {
      LayoutBackground();
    } else if (Watched == PanelPB) {
      ScrollBoxPB->setGeometry(PanelPB->rect());
    } else if (Watched == ScrollBoxPB->viewport()) {
      const int W = ScrollBoxPB->viewport()->width();
      FColumn->resize(W, std::max(Frame->height(), ScrollBoxPB->viewport()->height()));
      Frame->resize(W, Frame->height());
      // A scroll bar must not cover the boxes' indicators.
      for (TPortBox* Box : TPortBox::PortBoxList) Box->resize(W, Box->height());
    }
  } else if (Event->type() == QEvent::MouseButtonPress && Watched == ScrollBoxPB->viewport()) {
    BackgroundClick();
  }
  return QWidget::eventFilter(Watched, Event);
}

void CreateInterfaceSheet(QWidget* Owner, QWidget* Parent) {
  InterfaceSheet = new TInterfaceSheet(Parent);
  InterfaceSheet->hide();
  InterfaceSheet->Init();
  if (Owner) InterfaceSheet->setFont(Owner->font());
  if (Parent) {
    // The filter reports only later resizes, so the first size is set here.
    InterfaceSheet->setGeometry(Parent->rect());
    Parent->installEventFilter(InterfaceSheet);
  }
  // Frames are made with the sheet as parent; PlaceFrame then moves them to their page through its
  // layout.
  framePortSettingsCOMPort = new TframePortSettingsCOMPort(InterfaceSheet);
  InterfaceSheet->PlaceFrame(framePortSettingsCOMPort, TInterfaceSheet::PageIndexCom);
  framePortSettingsUDPPort = new TframePortSettingsUDPPort(InterfaceSheet);
  InterfaceSheet->PlaceFrame(framePortSettingsUDPPort, TInterfaceSheet::PageIndexUDP);
  framePortSettingsURLPort = new TframePortSettingsURLPort(InterfaceSheet);
  InterfaceSheet->PlaceFrame(framePortSettingsURLPort, TInterfaceSheet::PageIndexURL);
  framePortSettingsTCPServ = new TframePortSettingsTCPServ(InterfaceSheet);
  InterfaceSheet->PlaceFrame(framePortSettingsTCPServ, TInterfaceSheet::PageIndexTCPServ);
  framePortSettingsTCPConn = new TframePortSettingsTCPConn(InterfaceSheet);
  InterfaceSheet->PlaceFrame(framePortSettingsTCPConn, TInterfaceSheet::PageIndexTCPConn);
  for (const TFrameKind& K : ExtraFrames()) InterfaceSheet->PlaceFrame(K.Make(InterfaceSheet), K.Page);
  // Bound last, because box constructors copy the frame pointers set above.
  BindPortHooks();
}

void RegisterSettingsFrame(int Page, TSettingsFrameMaker Make) {
  if (!Make) return;
  // The call has to come before the move below, which empties Make. The maker is kept even when
  // used at once, so a sheet built later gets its frame too.
  if (InterfaceSheet) InterfaceSheet->PlaceFrame(Make(InterfaceSheet), Page);
  ExtraFrames().push_back({Page, std::move(Make)});
}

void RegisterPortBoxKind(TPortBoxMaker Make) {
  // Affects only ports made afterwards; existing ones keep their box or stay without.
  if (Make) ExtraBoxes().push_back(std::move(Make));
}
