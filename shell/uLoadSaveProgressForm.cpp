#include "shell/uLoadSaveProgressForm.h"

#include <QApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QTimer>

#include "core/uCloseRequest.h"
#include "core/uResString.h"
#include "shell/uEmbeddedModalFormManager.h"
#include "widgets/uDrawHelpers.h"
#include "widgets/uInputEvents.h"
#include "widgets/uShape.h"

TFormLoadSave* FormLoadSave = nullptr;

namespace {

// Shown only until loading or saving names itself.
TResString sFormLoadSaveCaption{"tformloadsave.caption", "Datei..."};

// The bar pictures: an empty, light groove and the filled, blue bar.
QPixmap BarPicture(bool Filled, int W, int H) {
  QImage Img(W, H, QImage::Format_RGB32);
  QPainter P(&Img);
  QLinearGradient G(0, 0, 0, H);
  if (Filled) {
    G.setColorAt(0, QColor(0x9C, 0xC8, 0xF4));
    G.setColorAt(0.5, QColor(0x3C, 0x8C, 0xE0));
    G.setColorAt(1, QColor(0x1C, 0x5C, 0xB0));
  } else {
    G.setColorAt(0, QColor(0xF8, 0xF8, 0xF8));
    G.setColorAt(1, QColor(0xDC, 0xDC, 0xDC));
  }
  P.fillRect(Img.rect(), G);
  return QPixmap::fromImage(Img);
}

QLabel* MakeImage(QWidget* Parent, const char* Name, bool Filled) {
  auto* Image = new QLabel(Parent);
  Image->setObjectName(QString::fromLatin1(Name));
  Image->setScaledContents(true);
  Image->setGeometry(2, 2, TFormLoadSave::BarWidthPx - 4, TFormLoadSave::BarHeightPx - 4);
  Image->setPixmap(BarPicture(Filled, Image->width(), Image->height()));
  return Image;
}

// User input of every kind, and the request to close a window.
bool IsUserInput(QEvent::Type Type) { return IsInputEvent(Type) || Type == QEvent::Close; }

}  // namespace

TFormLoadSave::TFormLoadSave(TEmbeddedModalFormManager* Manager) {
  setObjectName(QStringLiteral("FormLoadSave"));
  resize(BarWidthPx + 24, BarHeightPx + 24);
  PanelProgressBar = new QWidget(this);
  PanelProgressBar->setObjectName(QStringLiteral("PanelProgressBar"));
  PanelProgressBar->setGeometry(12, 12, BarWidthPx, BarHeightPx);
  QPalette Pal = PanelProgressBar->palette();
  Pal.setColor(QPalette::Window, TColorToQColor(BarColor));
  PanelProgressBar->setPalette(Pal);
  PanelProgressBar->setAutoFillBackground(true);
  ProgbarBckgnd = new TShape(PanelProgressBar);
  ProgbarBckgnd->setObjectName(QStringLiteral("ProgbarBckgnd"));
  ProgbarBckgnd->setGeometry(PanelProgressBar->rect());
  ProgbarBckgnd->SetPenColor(BarFrameColor);
  ProgbarBckgnd->SetPenWidth(2);
  ImageProgDisabled = MakeImage(PanelProgressBar, "ImageProgDisabled", false);
  ImageProgEnabled = MakeImage(PanelProgressBar, "ImageProgEnabled", true);
  ImageProgEnabled->hide();
  ImageProgress = MakeImage(PanelProgressBar, "ImageProgress", true);
  ImageProgress->resize(0, ImageProgress->height());

  Item = std::make_unique<TEmbeddedModalFormItem>(Manager, this);
  Item->ShowOK = false;
  Item->ShowClose = false;
  Item->ShowCaption = true;
  Item->CaptionText = sFormLoadSaveCaption.Q();
}

TFormLoadSave::~TFormLoadSave() {
  if (FBlocking) qApp->removeEventFilter(this);
  if (LoadSaveProgress && LoadSaveProgress->View == this) LoadSaveProgress->View = nullptr;
  if (FormLoadSave == this) FormLoadSave = nullptr;
  // The item lets go of the form before the form goes.
  Item.reset();
}

void TFormLoadSave::Init(TEmbeddedModalFormManager* Manager) {
  if (!LoadSaveProgress) TLoadSaveProgress::Init();
  FormLoadSave = new TFormLoadSave(Manager);
  LoadSaveProgress->View = FormLoadSave;
}

void TFormLoadSave::ShowProgress(std::string_view Caption) {
  Item->CaptionText = QString::fromUtf8(Caption.data(), qsizetype(Caption.size()));
  ShowPosition(0);
  Item->Show();
  if (!FBlocking) {
    FBlocking = true;
    qApp->installEventFilter(this);
  }
}

void TFormLoadSave::ShowPosition(int Percent) {
  ImageProgress->resize(TLoadSaveProgress::BarWidth(PanelProgressBar->width(), Percent), ImageProgress->height());
}

void TFormLoadSave::CloseProgress() {
  if (FBlocking) {
    FBlocking = false;
    qApp->removeEventFilter(this);
  }
  Item->Close();
  // The close asked for meanwhile, once the operation is over and whoever
  // started it has returned.
  if (FCloseWanted) QTimer::singleShot(0, FCloseWanted.data(), &QWidget::close);
  FCloseWanted = nullptr;
}

bool TFormLoadSave::eventFilter(QObject* Watched, QEvent* Event) {
  if (!FBlocking || !IsUserInput(Event->type())) return false;
  // Windows hand their input and close requests on to a widget; they are
  // judged there.
  if (!Watched->isWidgetType()) return false;
  auto* W = static_cast<QWidget*>(Watched);
  // A message box opened meanwhile (an internal error) keeps its input.
  if (W->window()->isModal()) return false;
  // Only windows are asked to close. A main window's request is kept: a
  // load stops at its next section, a save runs to its end, and then the
  // window closes. Popups and the like are closed by Qt itself; they stop
  // nothing.
  if (Event->type() == QEvent::Close && W->isWindow() && W->windowType() == Qt::Window) {
    FCloseWanted = W;
    TCloseRequest::Ask();
  }
  Event->ignore();
  return true;
}
