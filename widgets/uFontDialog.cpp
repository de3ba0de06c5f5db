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

// Font as the dialog is to show it: the face it is drawn in where the
// dialog does not list its own, and the face's own name for its style.
QFont FontDialogStart(const QFont& Font) {
  // The file's font has weight and slant only; a style name from elsewhere
  // (a base font's) would override them.
  QFont F = Font;
  F.setStyleName(QString());
  const QFontInfo Shown(F);
  // A face the dialog does not list (one this machine lacks) shows as the
  // face it is drawn in, where the dialog would take the first of its list.
  if (QFontDatabase::styles(F.family()).isEmpty()) F.setFamily(Shown.family());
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
  if (Chosen.bold() != Shown.bold() || Chosen.italic() != Shown.italic()) {
    Font.Bold = Chosen.bold();
    Font.Italic = Chosen.italic();
  }
  if (Chosen.strikeOut() != Shown.strikeOut()) Font.StrikeOut = Chosen.strikeOut();
  if (Chosen.underline() != Shown.underline()) Font.Underline = Chosen.underline();
  return true;
}
