/*
 * Converts between stored font entries and Qt fonts, and colours a control's text through its
 * palette.
 */
#include "instruments/base/uElementFont.h"

#include <QWidget>

#include "widgets/uDrawHelpers.h"

TFLFont FontToFL(const QFont& F, TColor Color) {
  TFLFont R;
  R.Name = F.family().toStdString();
  // A font set in pixels has no point size (-1). It is converted at 96 pixels to 72 points, and
  // the 48 rounds: 13 pixels give 984 / 96 = 10.
  R.Size = F.pointSize() > 0 ? F.pointSize() : (F.pixelSize() * 72 + 48) / 96;
  R.Color = Color;
  R.Bold = F.bold();
  R.Italic = F.italic();
  R.StrikeOut = F.strikeOut();
  R.Underline = F.underline();
  return R;
}

QFont FLToFont(const TFLFont& FL, QFont F) {
  if (!FL.Name.empty() && FL.Name != "default") F.setFamily(QString::fromStdString(FL.Name));
  if (FL.Size > 0) F.setPointSize(FL.Size);
  F.setBold(FL.Bold);
  F.setItalic(FL.Italic);
  F.setStrikeOut(FL.StrikeOut);
  F.setUnderline(FL.Underline);
  return F;
}

void SetTextColor(QWidget* W, TColor Color) {
  QPalette Pal = W->palette();
  const QColor C = TColorToQColor(Color, QPalette::WindowText);
  // Controls draw text with different roles, so all three are set.
  Pal.setColor(QPalette::WindowText, C);
  Pal.setColor(QPalette::ButtonText, C);
  Pal.setColor(QPalette::Text, C);
  W->setPalette(Pal);
}
