#include "instruments/kinds/stringsend/uLXStringSend.h"

#include <QIcon>
#include <QKeyEvent>
#include <algorithm>
#include <limits>
#include <vector>

#include "core/uTerminal.h"
#include "instruments/base/uLXElementKinds.h"
#include "widgets/uBuiltinImages.h"
#include "widgets/uDrawHelpers.h"

namespace {

constexpr std::string_view kTypeName = "LXStringSend";
constexpr TColor kFieldColor = 0x707070;

}  // namespace

QPixmap MakeSendGlyph(const QImage& Source, int Size, QImage& Glyph) {
  if (Size < 1 || Source.isNull()) {
    Glyph = QImage();
    return {};
  }
  // Buttons of one size show the same glyph: it is resampled once and
  // shared. GUI thread only, as the buttons.
  struct TMade {
    qint64 Source;
    int Size;
    QImage Glyph;
    QImage Shown;
  };
  static std::vector<TMade> Made;
  for (const TMade& M : Made) {
    if (M.Source == Source.cacheKey() && M.Size == Size) {
      Glyph = M.Glyph;
      return QPixmap::fromImage(M.Shown);
    }
  }
  Glyph = QImage(Size, Size, QImage::Format_RGB32);
  Glyph.fill(TColorToQColor(clSendGlyphGround));
  ResampleBitmap(Source, Glyph);
  QImage Shown = Glyph.convertToFormat(QImage::Format_ARGB32);
  const QRgb Ground = TColorToQColor(clSendGlyphGround).rgb();
  for (int Y = 0; Y < Shown.height(); ++Y) {
    auto* Row = reinterpret_cast<QRgb*>(Shown.scanLine(Y));
    for (int X = 0; X < Shown.width(); ++X)
      if ((Row[X] | 0xFF000000u) == Ground) Row[X] = 0;
  }
  constexpr size_t KeptSizes = 8;
  if (Made.size() >= KeptSizes) Made.erase(Made.begin());
  Made.push_back(TMade{Source.cacheKey(), Size, Glyph, Shown});
  return QPixmap::fromImage(Shown);
}

void SetButtonGlyph(QPushButton* Button, const QImage& Source, int Size, QImage& Glyph) {
  const QPixmap P = MakeSendGlyph(Source, Size, Glyph);
  Button->setIcon(P.isNull() ? QIcon() : QIcon(P));
  Button->setIconSize(QSize(std::max(Size, 0), std::max(Size, 0)));
}

TLXStringSend::TLXStringSend(QWidget* AOwner) : TLXAnimElement(AOwner) {
  ApplyKindInfo(*this, kTypeName);
  LXFileLoadSet = StringSendSchema;
  FieldShape = new TShape(this);
  FieldShape->SetBrushColor(kFieldColor);
  FieldShape->SetPenColor(kFieldColor);
  FieldShape->setGeometry(6, 6, width() - 12, height() - 12);
  FieldShape->show();
  EntryField = new QLineEdit(this);
  EntryField->setFrame(false);
  // No limit on what can be typed and sent.
  EntryField->setMaxLength(std::numeric_limits<int>::max());
  EntryField->setGeometry(8, 8, width() - 16, height() - 16);
  EntryField->installEventFilter(this);
  EntryField->show();
  SendButton = new QPushButton(this);
  SendButton->setGeometry(8, 8, width() - 16, height() - 16);
  connect(SendButton, &QPushButton::clicked, this, [this] { SendClick(); });
  SendButton->show();
  CaptionLabel = new TKindLabel(this);
  CaptionLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  CaptionLabel->hide();
  GlyphSource = BuiltinImage(QString::fromLatin1(SendGlyphName));
  InstallPanelResize();
  PanelResize(this);
  AcquireEditComp();
}

TLXStringSend::~TLXStringSend() = default;

TLXElement* TLXStringSend::ElemCreate() { return new TLXStringSend(ActiveSheetOwner()); }
LUMATRA_KIND_CLASS(TLXStringSend)

void TLXStringSend::BuildSchema() {
  const TElementKindInfo* Info = FindElementKind(kTypeName);
  StringSendSchema = TFLSet::Create(Info->Section, [] { return static_cast<TFLObject*>(ElemCreate()); });
  using C = TLXStringSend;
  AddDisabledEntry();
  AddDenomEntry();
  AddSourceEntry();
  TFLEBool::Create<C>("showName", &C::GetShowName, &C::SetShowName);
  TFLEBool::Create<C>("showSource", &C::GetShowSource, &C::SetShowSource);
  AddPositionEntry();
  AddSizeEntry();
  TFLEFont::Create("font")->Bind<C>(&C::GetFont, &C::SetFont);
  AddBckGndColorEntry();
  TFLEColor::Create("editBackColor")->Bind<C>(&C::GetEditBackColor, &C::SetEditBackColor);
  AddFrameColorEntry();
  AddFrameWidthEntry();
  TFLEString::Create("edittext")->Bind<C>(&C::GetEditText, &C::SetEditText);
  AddShowAnimEntry();
}

// ---------------------------------------------------------------- accessors

void TLXStringSend::SetShowName(const bool& B) {
  ShowName = B;
  UpdateCaption();
  NotifyChanged();
}

void TLXStringSend::SetShowSource(const bool& B) {
  ShowSource = B;
  UpdateCaption();
  NotifyChanged();
}

void TLXStringSend::GetFont(TFLFont& F) const { F = FFont; }

void TLXStringSend::SetFont(const TFLFont& F) {
  FFont = F;
  SetControlFont(EntryField, F);
  NotifyChanged();
}

void TLXStringSend::SetEditBackColor(const TColor& C) {
  FEditBackColor = C;
  QPalette Pal = EntryField->palette();
  Pal.setColor(QPalette::Base, TColorToQColor(C, QPalette::Base));
  EntryField->setPalette(Pal);
  NotifyChanged();
}

void TLXStringSend::SetEditText(const std::string& S) {
  EntryField->setText(QString::fromStdString(S));
  NotifyChanged();
}

// ---------------------------------------------------------------- virtual operations

void TLXStringSend::UpdateCaption() {
  std::string Text;
  if (ShowName && !Denom.empty()) Text = Denom + " ";
  if (ShowSource && !Source.empty()) Text += ">> " + Source;
  CaptionLabel->setText(QString::fromStdString(Text));
  // The line is kept while a flag is on, even with nothing to show in it.
  if (ShowName || ShowSource) {
    CaptionHeight = GetTextHeight(CaptionLabel->font());
    CaptionLabel->show();
  } else {
    CaptionHeight = 0;
    CaptionLabel->hide();
  }
  PanelResize(this);
}

void TLXStringSend::DefinitionChanged() { UpdateCaption(); }

void TLXStringSend::PanelResize(QObject*) {
  if (!CaptionLabel) return;
  const int W = width();
  const int H = height();
  const int Fw = FrameWidth;
  CaptionLabel->setGeometry(Fw + 6, Fw + 3, std::max(W - 2 * Fw - 6, 0), CaptionHeight);
  const int ShapeTop = CaptionHeight > 0 ? Fw + CaptionHeight + 5 : Fw;
  const int ShapeH = std::max(CaptionHeight > 0 ? H - ShapeTop - Fw : H - 2 * Fw, 0);
  const int ShapeW = std::max(W - 2 * Fw, 0);
  FieldShape->setGeometry(Fw, ShapeTop, ShapeW, ShapeH);
  const int FieldW = std::max(ShapeW - ShapeH - 1, 0);
  EntryField->setGeometry(Fw + 1, ShapeTop + 1, FieldW, std::max(ShapeH - 2, 0));
  const int ButtonW = ShapeH + 2;
  SendButton->setGeometry(FieldW + Fw, ShapeTop - 1, ButtonW, ButtonW);
  SetButtonGlyph(SendButton, GlyphSource, ButtonW - 4, Glyph);
}

TLXElement* TLXStringSend::Clone() {
  auto* Copy = static_cast<TLXStringSend*>(ElemCreate());
  StringSendEditElement = Copy;
  return CloneInto(Copy);
}

// ---------------------------------------------------------------- sending

void TLXStringSend::SendClick() {
  if (!CanSend()) return;
  // Sent as typed: the text is not escaped and the field keeps it.
  ShowSendAnim(Terminal->SendString(OutChannel, EntryField->text().toStdString()));
}

bool TLXStringSend::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == EntryField && Event->type() == QEvent::KeyPress) {
    const auto* Key = static_cast<QKeyEvent*>(Event);
    const bool Enter = Key->key() == Qt::Key_Return || Key->key() == Qt::Key_Enter;
    if (Enter) {
      SendClick();
      return true;
    }
  }
  return TLXAnimElement::eventFilter(Watched, Event);
}
