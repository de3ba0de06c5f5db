/*
 * Lays out the about page and fills its three read-only text fields. The constructor leaves those
 * fields empty, while the window title and the heading are bound to their language texts, so
 * FillTexts has to run before the page is complete and again when its texts change.
 */
#include "shell/uAbout.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QtGlobal>

#include "core/uGlobalSettings.h"
#include "core/uTColor.h"
#include "shell/uAnchors.h"
#include "shell/uRunningCheetah.h"
#include "widgets/uDrawHelpers.h"
#include "widgets/uLangBind.h"

TFormAbout* FormAbout = nullptr;
TEmbeddedModalFormItem* AboutItem = nullptr;

namespace {

constexpr TColor FormColor = 0xF0F0F0;

// Parent owns the field. Its base colour is set to that of the form, so it looks like text printed
// on the page.
QPlainTextEdit* MakeMemo(QWidget* Parent, const char* Name, QRect Bounds) {
  auto* Memo = new QPlainTextEdit(Parent);
  Memo->setObjectName(QString::fromLatin1(Name));
  Memo->setGeometry(Bounds);
  Memo->setFrameShape(QFrame::NoFrame);
  Memo->setReadOnly(true);
  // Out of the tab order; a click may still select text to copy.
  Memo->setFocusPolicy(Qt::ClickFocus);
  QPalette Pal = Memo->palette();
  Pal.setColor(QPalette::Base, TColorToQColor(FormColor));
  Memo->setPalette(Pal);
  return Memo;
}

}  // namespace

TFormAbout::TFormAbout(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("FormAbout"));
  resize(720, 616);
  setAutoFillBackground(true);
  QPalette Pal = palette();
  Pal.setColor(QPalette::Window, TColorToQColor(FormColor));
  setPalette(Pal);
  LangBindTitle(this, uabout::caption);

  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  QFont Big = Label1->font();
  Big.setBold(true);
  Big.setPixelSize(30);
  Label1->setFont(Big);
  LangBindLabel(Label1, uabout::label1);
  Label1->move(16, 8);

  MemoVersion = MakeMemo(this, "MemoVersion", QRect(16, 48, 691, 88));
  SetAnchors(MemoVersion, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge);
  // QRect's bottom() is the last row inside, hence the + 1. The first field covers 48 to 135, this
  // one starts at 136 and ends at 290, and the next runs from 291 to 605, inside the form's 616.
  MemoLibs = MakeMemo(this, "MemoLibs", QRect(16, MemoVersion->geometry().bottom() + 1, 693, 155));
  QFont Small = MemoLibs->font();
  Small.setPixelSize(LibsPixelSize);
  MemoLibs->setFont(Small);
  SetAnchors(MemoLibs, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge);
  MemoLizenz = MakeMemo(this, "MemoLizenz", QRect(16, MemoLibs->geometry().bottom() + 1, 691, 315));

  // Created last, so it lies above the right end of MemoVersion.
  RunningCheetah1 = new TRunningCheetah(this);
  RunningCheetah1->setObjectName(QStringLiteral("RunningCheetah1"));
  RunningCheetah1->move(568, 8);
  SetAnchors(RunningCheetah1, Qt::TopEdge | Qt::RightEdge);
}

// The settings version is passed with its length, so it needs no terminating zero. Pointers of 8
// bytes give "Linux64". qVersion() names the Qt library loaded at run time, which can differ from
// the one built against.
QString TFormAbout::VersionLine() {
  return uabout::saboutversion.Q() + QString::fromLatin1(sSettingsVersion.data(), qsizetype(sSettingsVersion.size())) +
         QStringLiteral(" (Linux%1, Qt %2)").arg(QT_POINTER_SIZE * 8).arg(QString::fromLatin1(qVersion()));
}

// Each field is cleared before it is filled, so a repeated call replaces the text instead of
// adding to it. Every append makes a paragraph of its own, and markup in a text would show as
// plain characters.
void TFormAbout::FillTexts() {
  MemoVersion->clear();
  MemoVersion->appendPlainText(VersionLine());
  MemoVersion->appendPlainText(uabout::saboutdate.Q() + QString::fromLatin1(ProgramDate));
  MemoVersion->appendPlainText(uabout::sproduct1.Q());
  MemoVersion->appendPlainText(uabout::sproduct2.Q());
  MemoLibs->clear();
  MemoLibs->appendPlainText(uabout::slibs.Q());
  MemoLibs->appendPlainText(uabout::slibsdoc.Q());
  MemoLizenz->clear();
  MemoLizenz->appendPlainText(uabout::snowarranty.Q());
  MemoLizenz->appendPlainText(uabout::sdevices.Q());
}
