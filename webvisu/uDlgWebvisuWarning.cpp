/*
 * Builds a widget with a bold red heading above a read-only text, both filled through language
 * bindings. The constructor makes the two children with the widget as parent, so Qt deletes them
 * with it; resizeEvent then refits the text alone.
 */
#include "webvisu/uDlgWebvisuWarning.h"

#include <QLabel>
#include <QPlainTextEdit>

#include "widgets/uLangBind.h"

TDlgWebvisuWarning* DlgWebvisuWarning = nullptr;

TDlgWebvisuWarning::TDlgWebvisuWarning(QWidget* Parent) : QWidget(Parent) {
  using namespace udlgwebvisuwarning;
  setObjectName(QStringLiteral("DlgWebvisuWarning"));
  LangBindTitle(this, caption);
  // On a widget not yet shown, Qt holds the resize event back until showing, so MemoVersion exists
  // when resizeEvent uses it.
  resize(720, 313);

  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  QFont Bold = Label1->font();
  Bold.setBold(true);
  Label1->setFont(Bold);
  Label1->setStyleSheet(QStringLiteral("color: #FF0000;"));
  LangBindLabel(Label1, label1);
  Label1->move(16, 26);

  MemoVersion = new QPlainTextEdit(this);
  MemoVersion->setObjectName(QStringLiteral("MemoVersion"));
  MemoVersion->setReadOnly(true);
  MemoVersion->setFrameShape(QFrame::NoFrame);
  MemoVersion->setFocusPolicy(Qt::NoFocus);
  // In the form's colour.
  QPalette Pal = MemoVersion->palette();
  Pal.setColor(QPalette::Base, palette().color(QPalette::Window));
  MemoVersion->setPalette(Pal);
  MemoVersion->setGeometry(16, 56, 690, 244);
  LangBind(MemoVersion, memoversion, [this](const QString& Text) { MemoVersion->setPlainText(Text); });
}

// Margins are 16 left, 14 right, 56 above and 13 below: 720 x 313 gives 690 x 244, as in the
// constructor.
void TDlgWebvisuWarning::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  // Anchored on all four sides.
  MemoVersion->setGeometry(16, 56, std::max(0, width() - 30), std::max(0, height() - 69));
}
