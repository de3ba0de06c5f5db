/*
 * Builds and runs the property-page entries that edit a string, with or without a check box beside
 * it. A static Add creates an entry, or takes an earlier one back in reuse mode; it binds the
 * accessors on creation and renews the texts on every run. LoadFromElement carries the value from
 * the object through the getter into the widgets. A committed field or a clicked box goes the
 * other way, through the setter into the object StoreTarget returns, and ends in Changed.
 */
#include "editing/uEEText.h"

#include <algorithm>
#include "widgets/uTextFit.h"

namespace {

// The bytes are read as UTF-8, the encoding toStdString writes back in the store methods: "ü" is
// two bytes in the std::string and one QChar in the field.
QString FromStd(const std::string& S) { return QString::fromStdString(S); }

}  // namespace

// ---------------------------------------------------------------- TEEEZeichenfeld

TEEEZeichenfeld::TEEEZeichenfeld() {
  Caption = MakeLabel({10, 10, 130, 20});
  Field = MakeField({140, 7, 220, 20});
  Field->OnCommit = [this] { Store(); };
}

TEEEZeichenfeld* TEEEZeichenfeld::Add(const QString& ACaption, TFLGetter<std::string> Get, TFLSetter<std::string> Set) {
  // In reuse mode the entry comes from an earlier run and keeps the accessors bound then; the ones
  // passed in this time are dropped.
  const bool Created = !ReuseMode;
  auto* E = TakeOrCreate<TEEEZeichenfeld>();
  if (Created) {
    E->Getter = std::move(Get);
    E->Setter = std::move(Set);
  }
  E->Caption->setText(ACaption);
  return E;
}

void TEEEZeichenfeld::LoadFromElement(TFLObject* Object) {
  SelectIndex(true);
  std::string S;
  // A getter that returns false leaves the field's previous text standing, and Loaded still runs.
  if (Getter && Getter(Object, S)) Field->Load(FromStd(S));
  Loaded(Object);
}

void TEEEZeichenfeld::Store() {
  TFLObject* Target = StoreTarget();
  // With no target nothing is written and Changed is not reached.
  if (!Target) return;
  SelectIndex(true);
  if (Setter) Setter(Target, Field->text().toStdString());
  Changed(Target);
}

// ---------------------------------------------------------------- TEEEZeichenUAuswahl

TEEEZeichenUAuswahl::TEEEZeichenUAuswahl() {
  Caption = MakeLabel({10, 10, 130, 20});
  Field = MakeField({140, 7, 150, 20});
  Check = new QCheckBox(this);
  // The field ends at 140 + 150 = 290. The box starts at 300 and is 60 wide, so it ends at 360
  // like the 220 wide field of the plain text entry, before GrowToText adjusts it.
  Check->setGeometry(300, 9, 60, 20);
  GrowToText(Check);
  Field->OnCommit = [this] { StoreText(); };
  // Only the user's click stores; loading sets the box quietly.
  connect(Check, &QCheckBox::clicked, this, [this] { StoreCheck(); });
}

void TEEEZeichenUAuswahl::Dress(TEEEZeichenUAuswahl* E, bool Created, const QString& ACaption, const QString& CheckText,
                                TFLGetter<std::string> Get, TFLSetter<std::string> Set, TFLGetter<bool> GetB,
                                TFLSetter<bool> SetB) {
  if (Created) {
    E->Getter = std::move(Get);
    E->Setter = std::move(Set);
    E->BoolGetter = std::move(GetB);
    E->BoolSetter = std::move(SetB);
  }
  E->Caption->setText(ACaption);
  E->Check->setText(CheckText);
}

TEEEZeichenUAuswahl* TEEEZeichenUAuswahl::Add(const QString& ACaption, const QString& CheckText,
                                              TFLGetter<std::string> Get, TFLSetter<std::string> Set,
                                              TFLGetter<bool> GetB, TFLSetter<bool> SetB) {
  const bool Created = !ReuseMode;
  auto* E = TakeOrCreate<TEEEZeichenUAuswahl>();
  Dress(E, Created, ACaption, CheckText, std::move(Get), std::move(Set), std::move(GetB), std::move(SetB));
  return E;
}

void TEEEZeichenUAuswahl::LoadFromElement(TFLObject* Object) {
  SelectIndex(true);
  std::string S;
  if (Getter && Getter(Object, S)) Field->Load(FromStd(S));
  bool B = false;
  // setChecked emits toggled but not clicked, so loading does not run StoreCheck. Text and flag
  // load independently: a refused text does not hold back the flag.
  if (BoolGetter && BoolGetter(Object, B)) Check->setChecked(B);
  Loaded(Object);
}

void TEEEZeichenUAuswahl::StoreText() {
  TFLObject* Target = StoreTarget();
  if (!Target) return;
  SelectIndex(true);
  if (Setter) Setter(Target, Field->text().toStdString());
  Changed(Target);
}

void TEEEZeichenUAuswahl::StoreCheck() {
  TFLObject* Target = StoreTarget();
  if (!Target) return;
  SelectIndex(true);
  // Qt changes the box before it emits clicked, so isChecked already gives the new state. The text
  // is not written here; it goes through StoreText when the field commits.
  if (BoolSetter) BoolSetter(Target, Check->isChecked());
  Changed(Target);
}

// ---------------------------------------------------------------- channel entries with a box

TEEEEingangUAuswahl::TEEEEingangUAuswahl() {
  // The base constructor has already made caption, field and box. The sign sits from 128 to 136,
  // inside the caption's 10 to 140 span and just left of the field.
  Equals = MakeLabel({128, 10, 8, 20}, QStringLiteral("="));
  GrowToText(Equals);
}

TEEEEingangUAuswahl* TEEEEingangUAuswahl::Add(TFLGetter<std::string> Get, TFLSetter<std::string> Set,
                                              TFLGetter<bool> GetB, TFLSetter<bool> SetB) {
  const bool Created = !ReuseMode;
  auto* E = TakeOrCreate<TEEEEingangUAuswahl>();
  Dress(E, Created, upropertyeditor::seeinput.Q(), upropertyeditor::seeshow.Q(), std::move(Get), std::move(Set),
        std::move(GetB), std::move(SetB));
  E->SetColor(EEInputColor);
  return E;
}

TEEEAusgangUAuswahl::TEEEAusgangUAuswahl() {
  Arrows = MakeLabel({118, 10, 12, 20}, QStringLiteral(">>"));
  // Never narrower than its two characters.
  Arrows->resize(std::max(12, Arrows->sizeHint().width()), 20);
}

TEEEAusgangUAuswahl* TEEEAusgangUAuswahl::Add(TFLGetter<std::string> Get, TFLSetter<std::string> Set,
                                              TFLGetter<bool> GetB, TFLSetter<bool> SetB) {
  const bool Created = !ReuseMode;
  auto* E = TakeOrCreate<TEEEAusgangUAuswahl>();
  Dress(E, Created, upropertyeditor::seeoutput.Q(), upropertyeditor::seeshow.Q(), std::move(Get), std::move(Set),
        std::move(GetB), std::move(SetB));
  E->SetColor(EEOutputColor);
  return E;
}

// ---------------------------------------------------------------- TEEEEingang, TEEEAusgang

TEEEEingang::TEEEEingang() {
  Caption = MakeLabel({10, 10, 130, 20});
  Equals = MakeLabel({128, 10, 8, 20}, QStringLiteral("="));
  GrowToText(Equals);
  Field = MakeField({140, 7, 220, 20});
  Field->OnCommit = [this] { Store(); };
}

TEEEEingang* TEEEEingang::AddEntry(TFLGetter<std::string> Get, TFLSetter<std::string> Set) {
  const bool Created = !ReuseMode;
  auto* E = TakeOrCreate<TEEEEingang>();
  if (Created) {
    E->Getter = std::move(Get);
    E->Setter = std::move(Set);
  }
  return E;
}

TEEEEingang* TEEEEingang::Add(TFLGetter<std::string> Get, TFLSetter<std::string> Set) {
  TEEEEingang* E = AddEntry(std::move(Get), std::move(Set));
  E->Caption->setText(upropertyeditor::seeinput.Q());
  E->SetColor(EEInputColor);
  return E;
}

// AddEntry makes a TEEEEingang, which becomes an output by its caption, color and arrows alone. No
// TEEEAusgang object exists afterwards, so a cast to that class fails on the result.
TEEEEingang* TEEEAusgang::Add(TFLGetter<std::string> Get, TFLSetter<std::string> Set) {
  TEEEEingang* E = AddEntry(std::move(Get), std::move(Set));
  E->Caption->setText(upropertyeditor::seeoutput.Q());
  E->SetColor(EEOutputColor);
  E->Equals->setText(QStringLiteral(">>"));
  // The text has to be set first because sizeHint measures the current one. A hint of 16 spans 118
  // to 134, short of the field at 140; a hint of 9 is raised to 12.
  E->Equals->setGeometry(118, 10, std::max(12, E->Equals->sizeHint().width()), 20);
  return E;
}

void TEEEEingang::LoadFromElement(TFLObject* Object) {
  SelectIndex(true);
  std::string S;
  if (Getter && Getter(Object, S)) Field->Load(FromStd(S));
  Loaded(Object);
}

void TEEEEingang::Store() {
  TFLObject* Target = StoreTarget();
  if (!Target) return;
  SelectIndex(true);
  if (Setter) Setter(Target, Field->text().toStdString());
  Changed(Target);
}
