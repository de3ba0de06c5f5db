// Every text on every page fits the room its widget gives it, in each
// language: labels, check boxes, radio buttons, push buttons, ribbon
// buttons, tabs, group captions and the values that fields and choice boxes
// show (a new instrument's font, colours and file names, every item of a
// choice). A text wider than its room is cut on the screen. All cuts are
// collected and reported together, each naming the page, the widget and the
// language.
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTextDocument>

#include "MainWinFixture.h"
#include "ShellTestUtil.h"
#include "core/uIndexedPropertyIndex.h"
#include "core/uPoCatalog.h"
#include "editing/uEELXControls.h"
#include "editing/uEEPage.h"
#include "editing/uChannelTable.h"
#include "editing/uPropertyEditor.h"
#include "instruments/base/uLXElementKinds.h"
#include "ports/uPortKinds.h"
#include "ports/ui/uInterfaceSheet.h"
#include "ports/ui/uPortBox.h"
#include "shell/uConnectionStatus.h"
#include "shell/uLanguage.h"
#include "shell/uSheet.h"
#include "shell/uSheetBckgnd.h"
#include "webvisu/uWebVisuPort.h"
#include "widgets/uRibbonButton.h"
#include "widgets/uShape.h"
#include "widgets/uTabBar.h"

namespace {

using namespace shelltest;
using mainwintest::MainWinEnv;

// The text as drawn: a mnemonic's "&" is not shown.
QString Drawn(const QString& Text) {
  QString S;
  for (qsizetype I = 0; I < Text.size(); ++I) {
    if (Text[I] == QLatin1Char('&') && I + 1 < Text.size()) ++I;
    S += Text[I];
  }
  return S;
}

int WidestLine(const QFontMetrics& FM, const QString& Text) {
  int W = 0;
  for (const QString& Line : Text.split(QLatin1Char('\n'))) W = std::max(W, FM.horizontalAdvance(Line));
  return W;
}

// The part of W's rectangle its ancestors show, in W's coordinates; a
// scrolled area counts whole, since scrolling brings it into view.
QRect Shown(const QWidget* W) {
  QRect R = W->rect();
  for (const QWidget* P = W->parentWidget(); P && !P->isWindow(); P = P->parentWidget()) {
    const QWidget* Up = P->parentWidget();
    if (Up && qobject_cast<const QAbstractScrollArea*>(Up->parentWidget()) &&
        static_cast<const QAbstractScrollArea*>(Up->parentWidget())->viewport() == Up)
      break;  // P is the scrolled content
    R &= QRect(-W->mapTo(P, QPoint(0, 0)), P->size());
  }
  return R;
}

struct TNeed {
  int Text = 0;
  int Room = 0;
  QString Shown;
};

// What the label's text needs and the room the label gives it; Text 0 for
// labels whose text wraps.
TNeed LabelNeed(const QLabel* L) {
  TNeed N;
  N.Shown = L->text();
  if (N.Shown.isEmpty() || L->wordWrap()) return N;
  const QFontMetrics FM(L->font());
  if (L->textFormat() == Qt::RichText || (L->textFormat() == Qt::AutoText && Qt::mightBeRichText(N.Shown))) {
    QTextDocument Doc;
    Doc.setDefaultFont(L->font());
    Doc.setDocumentMargin(0);
    Doc.setHtml(N.Shown);
    N.Text = int(std::ceil(Doc.idealWidth()));
  } else {
    N.Text = WidestLine(FM, Drawn(N.Shown));
  }
  int Indent = L->indent();
  if (Indent < 0) Indent = L->frameWidth() > 0 ? FM.horizontalAdvance(QLatin1Char('x')) / 2 : 0;
  const QRect Room = L->contentsRect() & Shown(L);
  N.Room = Room.width() - 2 * L->margin() - Indent;
  // A label laid over a framed shape of its size: the text stays inside the
  // frame and clear of it.
  if (const QWidget* P = L->parentWidget())
    for (const auto* S : P->findChildren<const TShape*>(QString(), Qt::FindDirectChildrenOnly))
      if (S->isVisible() && S->geometry() == L->geometry()) N.Room = std::min(N.Room, L->width() - 2 * 2);
  return N;
}

TNeed ButtonNeed(const QAbstractButton* B) {
  TNeed N;
  N.Shown = B->text();
  if (N.Shown.isEmpty()) return N;
  N.Text = WidestLine(QFontMetrics(B->font()), Drawn(N.Shown));
  QStyleOptionButton Opt;
  Opt.initFrom(B);
  Opt.text = B->text();
  Opt.icon = B->icon();
  Opt.iconSize = B->iconSize();
  QStyle::SubElement Contents = QStyle::SE_PushButtonContents;
  if (qobject_cast<const QCheckBox*>(B)) Contents = QStyle::SE_CheckBoxContents;
  if (qobject_cast<const QRadioButton*>(B)) Contents = QStyle::SE_RadioButtonContents;
  const QRect Room = B->style()->subElementRect(Contents, &Opt, B) & Shown(B);
  N.Room = Room.width();
  if (!B->icon().isNull()) N.Room -= B->iconSize().width() + 4;
  return N;
}

// A field's text scrolls instead of being cut, but a value shown without
// its end looks like another value. The room is what the line edit paints
// into: its contents less the text margins and its own two pixels a side.
TNeed FieldNeed(const QLineEdit* E) {
  TNeed N;
  N.Shown = E->displayText();
  if (N.Shown.isEmpty()) return N;
  N.Text = QFontMetrics(E->font()).horizontalAdvance(N.Shown);
  QStyleOptionFrame Opt;
  Opt.initFrom(E);
  Opt.rect = E->contentsRect();
  Opt.lineWidth = E->hasFrame() ? E->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &Opt, E) : 0;
  Opt.state |= QStyle::State_Sunken;
  const QRect Contents = E->style()->subElementRect(QStyle::SE_LineEditContents, &Opt, E);
  const QMargins M = E->textMargins();
  const int LineEditMargin = 2;
  N.Room = (Contents & Shown(E)).width() - M.left() - M.right() - 2 * LineEditMargin;
  return N;
}

// The closed box shows one item, but each item is a value it can show.
std::vector<TNeed> ChoiceNeeds(const QComboBox* C) {
  QStyleOptionComboBox Opt;
  Opt.initFrom(C);
  Opt.editable = C->isEditable();
  Opt.frame = C->hasFrame();
  Opt.iconSize = C->iconSize();
  const QRect Edit = C->style()->subControlRect(QStyle::CC_ComboBox, &Opt, QStyle::SC_ComboBoxEditField, C);
  // The label is drawn one pixel inside the edit field on either side.
  const int Room = (Edit & Shown(C)).width() - 2;
  std::vector<TNeed> Needs;
  for (int I = 0; I < C->count(); ++I) {
    TNeed N;
    N.Shown = C->itemText(I);
    if (N.Shown.isEmpty()) continue;
    N.Text = QFontMetrics(C->font()).horizontalAdvance(N.Shown);
    N.Room = Room;
    Needs.push_back(N);
  }
  return Needs;
}

TNeed RibbonNeed(const TRibbonButton* B) {
  TNeed N;
  N.Shown = B->Caption();
  if (N.Shown.isEmpty()) return N;
  N.Text = QFontMetrics(B->font()).horizontalAdvance(N.Shown);
  const QRect R = Shown(B);
  // The caption starts at TextLeft when aligned left, else it is centred
  // inside the one-pixel frame.
  N.Room = B->AlignHorz && !B->TextCentreAligned ? R.right() - B->TextLeft : R.width() - 2;
  return N;
}

class TextRoom : public MainWinEnv {
 protected:
  QString Lang;
  QStringList Cuts;
  int Checked = 0;

  void Report(const QString& Page, const QWidget* W, const TNeed& N) {
    ++Checked;
    if (N.Text <= N.Room) return;
    QString Name = W->objectName().isEmpty() ? QString::fromLatin1(W->metaObject()->className()) : W->objectName();
    // A page's field is found by its entry.
    if (W->objectName().isEmpty() && W->parentWidget())
      Name += QStringLiteral(" in ") + QString::fromLatin1(W->parentWidget()->metaObject()->className());
    Cuts << QStringLiteral("[%1] %2: %3 \"%4\" needs %5 px, has %6")
                .arg(Lang, Page, Name, N.Shown)
                .arg(N.Text)
                .arg(N.Room);
  }

  // Every visible text inside Root.
  void Walk(const QString& Page, QWidget* Root) {
    ASSERT_NE(Root, nullptr) << Page.toStdString();
    QCoreApplication::processEvents();
    QList<QWidget*> All = Root->findChildren<QWidget*>();
    All.prepend(Root);
    for (QWidget* W : All) {
      if (!W->isVisible()) continue;
      if (auto* L = qobject_cast<QLabel*>(W)) {
        const TNeed N = LabelNeed(L);
        if (N.Text > 0) Report(Page, W, N);
      } else if (auto* B = qobject_cast<QAbstractButton*>(W)) {
        if (!B->text().isEmpty()) Report(Page, W, ButtonNeed(B));
      } else if (auto* E = qobject_cast<QLineEdit*>(W)) {
        // A combo box's own editor is judged with the box.
        if (!E->displayText().isEmpty() && !qobject_cast<QComboBox*>(E->parentWidget())) Report(Page, W, FieldNeed(E));
      } else if (auto* C = qobject_cast<QComboBox*>(W)) {
        for (const TNeed& N : ChoiceNeeds(C)) Report(Page, W, N);
      } else if (auto* R = qobject_cast<TRibbonButton*>(W)) {
        if (!R->Caption().isEmpty()) Report(Page, W, RibbonNeed(R));
      } else if (auto* T = qobject_cast<TTabBar*>(W)) {
        for (int I = 0; I < T->TabCount; ++I) {
          TNeed N;
          N.Shown = T->Captions[size_t(I)];
          N.Text = QFontMetrics(T->font()).horizontalAdvance(N.Shown);
          N.Room = T->Widths[size_t(I)] - 2;
          Report(Page, W, N);
        }
      } else if (auto* Q = qobject_cast<QTabBar*>(W)) {
        for (int I = 0; I < Q->count(); ++I) {
          TNeed N;
          N.Shown = Q->tabText(I);
          N.Text = QFontMetrics(Q->font()).horizontalAdvance(Drawn(N.Shown));
          N.Room = Q->tabRect(I).width() - Q->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, Q);
          Report(Page, W, N);
        }
      } else if (auto* G = qobject_cast<QGroupBox*>(W)) {
        if (G->title().isEmpty()) continue;
        TNeed N;
        N.Shown = G->title();
        N.Text = QFontMetrics(G->font()).horizontalAdvance(Drawn(N.Shown));
        N.Room = Shown(G).width() - 16;
        Report(Page, W, N);
      }
    }
  }

  // Runs Look while the embedded dialog Show opens is up.
  void WhileUp(const std::function<void()>& Show, const std::function<void()>& Look) {
    mainwintest::WhileDialogUp(
        [&] {
          Look();
          EmbeddedModalFormManager->Close();
        },
        Show);
  }

  void WalkMainPages() {
    const char* Names[] = {"Run page", "Edit page", "Console page", "Terminal page", "Interface page"};
    // Anchored controls keep what they grew to when the window is resized.
    MainForm->resize(MainForm->width() + 20, MainForm->height() + 10);
    for (int Page : {0, 2, 3, 4, 1}) {
      TabBar->SelectTab(Page);
      Walk(QLatin1String(Names[Page]), MainForm);
    }
    // Every connection state the status box can name.
    for (int State : {csDisconnected, csConnecting, csConnected}) {
      MainForm->ShowStatus(ConnectionStatus(State));
      Walk(QStringLiteral("status box"), MainForm->StatusLabel);
    }
    MainForm->ShowStatus(ConnectionStatus(csDisconnected));
  }

  void WalkPorts() {
    TabBar->SelectTab(TSheetSelect::PageInterface);
    for (TPortBox* Box : TPortBox::PortBoxList) {
      Box->Port->SetFilterActive(true);
      TPortBox::BoxClick(Box);
      Walk(QStringLiteral("interface: %1").arg(QString::fromStdString(Box->Port->GetDescription())), InterfaceSheet);
    }
  }

  void WalkListing(const QString& Page, TEEListing* L, TFLObject* Object) {
    ASSERT_NE(L, nullptr) << Page.toStdString();
    TPropertyEditor::ShowListing(L, Object);
    Walk(Page, EditorPanel);
    int N = 0;
    for (TEESubListing* Sub : L->SubListings) {
      IndexedPropertyIndex = 1;
      Sub->Show();
      Walk(QStringLiteral("%1, sub-page %2").arg(Page).arg(++N), EditorPanel);
      TEESubListing::HideAll();
    }
  }

  void WalkEditing(const std::vector<TLXElement*>& Elements) {
    TabBar->SelectTab(TSheetSelect::PageEdit);
    for (TLXElement* E : Elements)
      WalkListing(QStringLiteral("property page %1").arg(QString::fromStdString(E->TypeName)), E->GetEditListing(), E);
    MainForm->ButtonHintergrundClick();
    Walk(QStringLiteral("background page"), EditorPanel);
    TPropertyEditor::Clear();
    MainForm->ButtonKanallisteClick();
    ASSERT_NE(ChannelTable, nullptr);
    Walk(QStringLiteral("channel table"), ChannelTable->Area);
    ChannelTable->Hide();
  }

  void WalkDialogs() {
    TabBar->SelectTab(TSheetSelect::PageEdit);
    WhileUp([] { MainForm->MenuItem_AboutClick(); },
            [&] { Walk(QStringLiteral("about box"), EmbeddedModalFormManager); });
    WhileUp([] { MainForm->MenuItem_SettingsClick(); },
            [&] { Walk(QStringLiteral("settings dialog"), EmbeddedModalFormManager); });
  }
};

TEST_F(TextRoom, EveryTextOfEveryPageFitsItsWidgetInEachLanguage) {
  MainForm->resize(1280, 800);
  ASSERT_TRUE(ShowActive(*MainForm));
  for (TPortKind Kind : {TPortKind::UDP, TPortKind::URL, TPortKind::TCPServer, TPortKind::TCPConnection})
    ASSERT_NE(NewPortOfKind(Kind), nullptr);
  ASSERT_NE(TWebVisuPort::NewPort(), nullptr);
  ASSERT_EQ(TPortBox::PortBoxList.size(), 6u);
  TabBar->SelectTab(TSheetSelect::PageEdit);
  std::vector<TLXElement*> Elements;
  for (const TElementKindInfo& K : ElementKinds) {
    TElemCreateFn Make = ElementFactory(K.TypeName);
    ASSERT_NE(Make, nullptr) << K.TypeName;
    Elements.push_back(Make());
  }
  // As the start-up leaves it (no language chosen yet), then after each
  // switch.
  for (const char* Code : {"nn", "de", "en", "zh"}) {
    Lang = QLatin1String(Code);
    if (Lang != QLatin1String("nn")) Language->SetLanguage(Code);
    WalkMainPages();
    WalkPorts();
    WalkEditing(Elements);
    WalkDialogs();
  }
  // A walk that saw nothing would pass every time.
  EXPECT_GT(Checked, 3000);
  EXPECT_TRUE(Cuts.isEmpty()) << Cuts.size() << " texts are cut:\n" << Cuts.join(QLatin1Char('\n')).toStdString();
}

// A page title keeps 32 characters; a translation longer than that would be
// cut in the middle of a word. (The German defaults are the program's own.)
TEST_F(TextRoom, TranslatedPageTitlesKeepWithinTheCaptionLength) {
  std::vector<const TResString*> Titles;
  std::function<void(const std::vector<TEERow>&)> Collect = [&](const std::vector<TEERow>& Rows) {
    for (const TEERow& R : Rows) {
      if (R.Caption && (R.Kind == TEERowKind::Title || R.Kind == TEERowKind::TitleActive ||
                        R.Kind == TEERowKind::SubTitle || R.Kind == TEERowKind::IndexTitle))
        Titles.push_back(R.Caption);
      if (R.SubRows) Collect(*R.SubRows);
    }
  };
  for (TEEPage* Page : EELXControls.Registered()) Collect(Page->Rows);
  ASSERT_GT(Titles.size(), ElementKinds.size());
  for (const char* Code : {"en", "zh"}) {
    const TPoCatalog* Cat = BuiltInCatalogue(std::string("Lumatra.") + Code);
    ASSERT_NE(Cat, nullptr);
    for (const TResString* T : Titles) {
      const std::string* Text = Cat->Find(T->Key());
      ASSERT_NE(Text, nullptr) << T->Key();
      EXPECT_LE(size_t(QString::fromStdString(*Text).size()), EECaptionLength)
          << Code << " " << T->Key() << ": " << *Text;
    }
  }
}

}  // namespace
