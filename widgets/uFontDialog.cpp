#include "widgets/uFontDialog.h"

#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>

#include "widgets/uDrawHelpers.h"

namespace {

// The face's first style of the font's weight and slant; empty when it has none.
QString StyleOfWeight(const QString& Family, const QFont& Font) {
  for (const QString& Style : QFontDatabase::styles(Family)) {
    const QFont S = QFontDatabase::font(Family, Style, 12);
    if (S.weight() == Font.weight() && S.italic() == Font.italic()) return Style;
  }
  return {};
}

// Font as the dialog is to show it: the face the text is drawn in, in that
// face's own name for the style it is drawn in. The font's family may be an
// alias ("Sans Serif") or a face this machine lacks; an alias lists styles of
// its own, without the bold one the face is drawn in.
QFont FontDialogStart(const QFont& Font) {
  // The file's font has weight and slant only; a style name from elsewhere
  // (a base font's) would override them.
  QFont F = Font;
  F.setStyleName(QString());
  const QFontInfo Shown(F);
  F.setFamily(Shown.family());
  // Without a style name the dialog looks for "Normal" or "Regular" and
  // else takes the face's first style, which may be a slanted one.
  const QStringList Styles = QFontDatabase::styles(F.family());
  F.setStyleName(Styles.contains(Shown.styleName()) ? Shown.styleName() : StyleOfWeight(F.family(), F));
  return F;
}

}  // namespace

bool ExecFontDialog(QWidget* Parent, TFLFont& Font, const QFont& Drawn) {
  QFontDialog Dialog(Parent);
  Dialog.setCurrentFont(FontDialogStart(FLToFont(Font, Drawn)));
  // What OK gives when nothing is touched; it may differ from Font where
  // the face lacks a style or the machine the face.
  const QFont Shown = Dialog.currentFont();
  if (Dialog.exec() != QDialog::Accepted) return false;
  const QFont Chosen = Dialog.selectedFont();
  if (Chosen.family() != Shown.family()) Font.Name = Chosen.family().toStdString();
  if (Chosen.pointSize() != Shown.pointSize() && Chosen.pointSize() > 0) Font.Size = Chosen.pointSize();
  // A face or style the user picked is taken as the dialog shows it. Left
  // alone, the font keeps its weight and slant even where the face has no
  // such style to show (the text is drawn with a synthetic one).
  if (Chosen.family() != Shown.family() || Chosen.styleName() != Shown.styleName()) {
    Font.Bold = Chosen.bold();
    Font.Italic = Chosen.italic();
  }
  if (Chosen.strikeOut() != Shown.strikeOut()) Font.StrikeOut = Chosen.strikeOut();
  if (Chosen.underline() != Shown.underline()) Font.Underline = Chosen.underline();
  return true;
}
