/*
 * Supplies the property editor's rows for colours, fonts, titles, check boxes, separating lines
 * and descriptions. The value rows follow one pattern: LoadFromElement copies the object's value
 * into the widgets, and a commit, click or confirmed dialog asks StoreTarget for the object, calls
 * the setter and reports through Changed. The colour and font rows also keep their last value in
 * DialogColor or DialogFont, from which their dialogs start. Rows that are not of the standard
 * height correct NextEntryTop, so that the following row sits directly below them.
 */
#include "editing/uEEDecor.h"

#include <QApplication>
#include <algorithm>

#include "core/uConvert.h"
#include "core/uIndexedPropertyIndex.h"
#include "widgets/uDrawHelpers.h"
#include "widgets/uTextFit.h"

namespace {

constexpr TColor LineColor = 0xC0C0C0;
constexpr TColor InactiveCaption = 0x808080;
constexpr int DefaultFontSize = 9;

}  // namespace

// ---------------------------------------------------------------- TEEEFarbe

TEEEFarbe::TEEEFarbe() {
  Caption = MakeLabel({10, 10, 130, 20});
  Field = MakeField({140, 7, 90, 20});
  Swatch = MakeSwatch({235, 7, 92, 28});
  Arrow = MakeArrow({332, 7, 28, 28});
  Field->OnCommit = [this] { StoreTyped(); };
  // Swatch and arrow are two ways into the same dialog.
  Swatch->OnClick = [this] { OpenDialog(); };
  Arrow->OnClick = [this] { OpenDialog(); };
}

TEEEFarbe* TEEEFarbe::Add(const QString& ACaption, TFLGetter<TColor> Get, TFLSetter<TColor> Set) {
  const bool Created = !ReuseMode;
  auto* E = TakeOrCreate<TEEEFarbe>();
  if (Created) {
    E->Getter = std::move(Get);
    E->Setter = std::move(Set);
  }
  E->CaptionCopy = EECaption(ACaption);
  E->Caption->setText(E->CaptionCopy);
  return E;
}

void TEEEFarbe::LoadFromElement(TFLObject* Object) {
  SelectIndex(true);
  TColor C = 0;
  if (Getter && Getter(Object, C)) {
    // Field, swatch and DialogColor are set together, so the dialog later opens on the colour that
    // is shown.
    Field->Load(QString::fromStdString(ColorToText(C)));
    Swatch->SetBrushColor(C);
    DialogColor = C;
  }
  Loaded(Object);
}

void TEEEFarbe::StoreTyped() {
  TFLObject* Target = StoreTarget();
  if (!Target) return;
  SelectIndex(true);
  bool OK = false;
  // Text that cannot be read as a number reaches neither the swatch nor DialogColor nor the
  // setter; the last good colour stays in force.
  const TColor C = StrToIntTry(Field->text().toStdString(), OK);
  if (OK) {
    Swatch->SetBrushColor(C);
    DialogColor = C;
    if (Setter) Setter(Target, C);
  }
  Changed(Target);
}

void TEEEFarbe::OpenDialog() {
  if (!StoreTarget()) return;
  TColor C = DialogColor;
  const bool Confirmed = EEDialogs().PickColor(this, C);
  // The object may have gone while the dialog was open.
  TFLObject* Target = StoreTarget();
  if (!Target) return;
  if (Confirmed) {
    SelectIndex(true);
    DialogColor = C;
    Swatch->SetBrushColor(C);
    // The field is rewritten in the form ColorToText gives, the same as after a load.
    Field->Load(QString::fromStdString(ColorToText(C)));
    if (Setter) Setter(Target, C);
  }
  Changed(Target);
}

// ---------------------------------------------------------------- TEEEFont

TEEEFont::TEEEFont() {
  Caption = MakeLabel({10, 10, 130, 20});
  // The name field takes room from the swatch, so that a face name such as
  // "Lucida Console" shows whole.
  NameField = MakeField({140, 7, 105, 20});
  SizeField = MakeField({250, 7, 35, 20});
  Swatch = MakeSwatch({290, 7, 37, 28});
  Arrow = MakeArrow({332, 7, 28, 28});
  NameField->OnCommit = [this] { StoreTyped(); };
  SizeField->OnCommit = [this] { StoreTyped(); };
  Arrow->OnClick = [this] { OpenFontDialog(); };
  Swatch->OnClick = [this] { OpenColorDialog(); };
}

TEEEFont* TEEEFont::Add(const QString& ACaption, TFLGetter<TFLFont> Get, TFLSetter<TFLFont> Set) {
  const bool Created = !ReuseMode;
  auto* E = TakeOrCreate<TEEEFont>();
  if (Created) {
    E->Getter = std::move(Get);
    E->Setter = std::move(Set);
  }
  E->CaptionCopy = EECaption(ACaption);
  E->Caption->setText(E->CaptionCopy);
  return E;
}

// A face "default" shows as such; a size 0 shows the size it is drawn in.
void TEEEFont::ShowFont(TFLObject* On) {
  NameField->Load(QString::fromStdString(DialogFont.Name));
  // ShownSize remembers exactly what was put into the field, and StoreTyped compares against it to
  // see whether the user changed the size. An object that is no widget gives a null pointer here.
  ShownSize = QString::number(DrawnFLFont(DialogFont, dynamic_cast<QWidget*>(On)).Size);
  SizeField->Load(ShownSize);
  Swatch->SetBrushColor(SwatchColor(DialogFont.Color));
}

void TEEEFont::LoadFromElement(TFLObject* Object) {
  SelectIndex(false);
  TFLFont F;
  if (Getter && Getter(Object, F)) {
    DialogFont = F;
    ShowFont(Object);
  }
  Loaded(Object);
}

// The common end of typing, font dialog and colour dialog. The setter takes the whole font, so
// callers must have brought DialogFont up to date, and Target must not be null.
void TEEEFont::Store(TFLObject* Target) {
  SelectIndex(false);
  if (Setter) Setter(Target, DialogFont);
  Changed(Target);
}

void TEEEFont::StoreTyped() {
  TFLObject* Target = StoreTarget();
  if (!Target) return;
  DialogFont.Name = NameField->text().toStdString();
  // A size left as shown stays as it was, the system's size included.
  if (SizeField->text() != ShownSize) {
    bool OK = false;
    int Size = StrToIntCheck(SizeField->text().toStdString(), OK);
    if (OK) {
      // Zero and negative sizes are replaced, so typing 0 or -3 stores 9.
      if (Size < 1) Size = DefaultFontSize;
      DialogFont.Size = Size;
      ShownSize = QString::number(Size);
    }
    // Puts the valid size back into the field: the earlier one after unreadable text, or 9 after a
    // typed 0.
    SizeField->Load(ShownSize);
  }
  // Both fields were read.
  NameField->MarkStored();
  SizeField->MarkStored();
  Store(Target);
}

void TEEEFont::OpenFontDialog() {
  if (!StoreTarget()) return;
  // A face "default" and a size 0 open on the face and size they are drawn
  // in, and stay as they are unless the user changes them.
  const auto* On = dynamic_cast<const QWidget*>(StoreTarget());
  // The dialog works on a copy, so cancelling leaves DialogFont untouched.
  TFLFont F = DialogFont;
  if (!EEDialogs().PickFont(this, F, On ? On->font() : QApplication::font())) return;
  TFLObject* Target = StoreTarget();
  if (!Target) return;
  if (F.Name.empty()) F.Name = "default";
  DialogFont = F;
  // Shown before storing, which also renews ShownSize; otherwise the next typed commit would
  // compare with the size of the previous font.
  ShowFont(Target);
  Store(Target);
}

void TEEEFont::OpenColorDialog() {
  if (!StoreTarget()) return;
  // The picker opens on the colour the swatch shows, which SwatchColor derives from the font's
  // colour.
  TColor C = SwatchColor(DialogFont.Color);
  if (!EEDialogs().PickColor(this, C)) return;
  TFLObject* Target = StoreTarget();
  if (!Target) return;
  // Only the colour is replaced; face and size go back to the setter as they were.
  DialogFont.Color = C;
  Swatch->SetBrushColor(C);
  Store(Target);
}

// ---------------------------------------------------------------- titles

TEEETitel::TEEETitel() {
  Caption = MakeLabel({10, 10, 200, 20});
  GrowToText(Caption);
}

// Shared by the three kinds of title, which differ in weight and in what they do on loading.
// CaptionCopy keeps the caption without any number, as the index title needs it.
void TEEETitel::Dress(const QString& ACaption, bool Bold) {
  CaptionCopy = EECaption(ACaption);
  Caption->setText(CaptionCopy);
  QFont F = Caption->font();
  F.setBold(Bold);
  Caption->setFont(F);
}

TEEETitel* TEEETitel::Add(const QString& ACaption) {
  auto* E = TakeOrCreate<TEEETitel>();
  E->Dress(ACaption, true);
  return E;
}

TEEEIndexTitel* TEEEIndexTitel::Add(const QString& ACaption) {
  auto* E = TakeOrCreate<TEEEIndexTitel>();
  E->Dress(ACaption, true);
  return E;
}

void TEEEIndexTitel::LoadFromElement(TFLObject*) {
  SelectIndex(false);
  // Built from CaptionCopy and not from the label's present text, so repeated loads do not pile up
  // numbers: "Axis " loaded at index 2 and then at 3 reads "Axis 3", not "Axis 23".
  Caption->setText(CaptionCopy + QString::number(IndexedPropertyIndex));
}

TEEESubTitel* TEEESubTitel::Add(const QString& ACaption) {
  auto* E = TakeOrCreate<TEEESubTitel>();
  E->Dress(ACaption, false);
  return E;
}

// ---------------------------------------------------------------- TEEETitelActive

TEEETitelActive::TEEETitelActive() {
  Caption = MakeLabel({10, 10, 200, 20});
  GrowToText(Caption);
  QFont F = Caption->font();
  F.setBold(true);
  Caption->setFont(F);
  Check = new QCheckBox(this);
  Check->move(340, 10);
  Check->resize(Check->sizeHint());
  Check->setChecked(true);
  // The clicked signal comes from the user only; setChecked during a load does not send it, so
  // loading never stores.
  connect(Check, &QCheckBox::clicked, this, [this] { Toggled(); });
}

TEEETitelActive* TEEETitelActive::Add(const QString& ACaption, TFLGetter<bool> Get, TFLSetter<bool> Set) {
  auto* E = TakeOrCreate<TEEETitelActive>();
  E->Getter = std::move(Get);
  E->Setter = std::move(Set);
  E->CaptionCopy = EECaption(ACaption);
  E->Caption->setText(E->CaptionCopy);
  return E;
}

// Switches the entries of the whole listing, not just this row, and greys the caption to match.
// Used both on loading and on a click.
void TEEETitelActive::ShowActive(bool Active) {
  if (Listing) Listing->SetEntriesEnabled(Active);
  SetTextColor(Caption, Active ? clBlack : InactiveCaption);
}

void TEEETitelActive::LoadFromElement(TFLObject* Object) {
  SelectIndex(false);
  // The bound property means disabled, the box means active, so the value is inverted here and
  // again in Toggled. A stored true shows as an unchecked box with a grey caption.
  bool Disabled = false;
  if (!Getter || !Getter(Object, Disabled)) return;
  Check->setChecked(!Disabled);
  ShowActive(!Disabled);
}

void TEEETitelActive::Toggled() {
  TFLObject* Target = StoreTarget();
  if (!Target) return;
  const bool Active = Check->isChecked();
  ShowActive(Active);
  SelectIndex(false);
  if (Setter) Setter(Target, !Active);
  Changed(Target);
}

// ---------------------------------------------------------------- TEEELinie

TEEELinie::TEEELinie() {
  resize(EEEntryWidth, 1);
  // Takes back the unused part of a standard row: if EEEntryHeight were 40, this adds -39 and
  // leaves one pixel for the line. It stands in the constructor so that a reused line does not
  // shift the layout again.
  NextEntryTop += 1 - EEEntryHeight;
  Line = new TShape(this);
  Line->setGeometry(10, 0, 350, 1);
  Line->SetBrushColor(LineColor);
  Line->SetPenColor(LineColor);
}

TEEELinie* TEEELinie::Add() { return TakeOrCreate<TEEELinie>(); }

// ---------------------------------------------------------------- TEEEAuswahlFeld

TEEEAuswahlFeld::TEEEAuswahlFeld() {
  Caption = MakeLabel({10, 10, 130, 20});
  Check = new QCheckBox(this);
  Check->setGeometry(145, 9, 60, 20);
  GrowToText(Check);
  connect(Check, &QCheckBox::clicked, this, [this] { StoreToElement(); });
}

TEEEAuswahlFeld* TEEEAuswahlFeld::Add(const QString& ACaption, const QString& CheckText, TFLGetter<bool> Get,
                                      TFLSetter<bool> Set) {
  auto* E = TakeOrCreate<TEEEAuswahlFeld>();
  E->Getter = std::move(Get);
  E->Setter = std::move(Set);
  E->Caption->setText(ACaption);
  E->Check->setText(CheckText);
  // A longer box text ("linear interpolieren") widens the box up to the
  // entry's edge instead of being cut.
  E->Check->resize(std::clamp(E->Check->sizeHint().width(), 60, EEEntryWidth - 145 - 10), 20);
  return E;
}

void TEEEAuswahlFeld::LoadFromElement(TFLObject* Object) {
  SelectIndex(false);
  bool B = false;
  if (Getter && Getter(Object, B)) Check->setChecked(B);
  Loaded(Object);
}

void TEEEAuswahlFeld::StoreToElement() {
  TFLObject* Target = StoreTarget();
  if (!Target) return;
  SelectIndex(false);
  if (Setter) Setter(Target, Check->isChecked());
  Changed(Target);
}

// ---------------------------------------------------------------- TEEEBeschreibung

TEEEBeschreibung::TEEEBeschreibung() {
  Memo = new QPlainTextEdit(this);
  Memo->setGeometry(6, 10, 360, 20);
  Memo->setReadOnly(true);
  Memo->setFrameShape(QFrame::NoFrame);
  Memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Neither the memo nor its viewport paints a background, so the text appears to stand directly
  // on the listing.
  Memo->viewport()->setAutoFillBackground(false);
  Memo->setAutoFillBackground(false);
  StaysDisabled = true;
  setEnabled(false);
}

QString TEEEBeschreibung::Lines(const QString& Text) {
  QString T = Text;
  // The pairs must go first. "a\r\nb" becomes "a\nb"; were single returns replaced before them, it
  // would become "a\n\nb" with an empty line between.
  T.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  T.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return T;
}

TEEEBeschreibung* TEEEBeschreibung::Add(int AHeight, const QString& Text) {
  const bool Created = !ReuseMode;
  auto* E = TakeOrCreate<TEEEBeschreibung>();
  E->Memo->setPlainText(Lines(Text));
  E->resize(EEEntryWidth, AHeight);
  E->Memo->resize(E->Memo->width(), AHeight);
  // Moves the following rows by the difference from a standard row: a height of 100 against 40
  // would add 60. A reused entry was already counted when it was made.
  if (Created) NextEntryTop += AHeight - EEEntryHeight;
  E->setEnabled(false);
  return E;
}
