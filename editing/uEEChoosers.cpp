/*
 * Builds the property editor's rows for file names, fixed choices, sub-listings, coloured
 * definitions and value tables. Add binds getter and setter only to an entry it creates, while
 * captions and item texts can be set again on a reused one. LoadFromElement brings the object's
 * value into the widgets; a user's action goes the other way, from StoreTarget through SelectIndex
 * and the setter to Changed. SelectIndex runs before each getter or setter, so that an indexed
 * property is addressed at this entry's index. The file entries share one routine for opening
 * dialogs and differ in the dialog they supply.
 */
#include "editing/uEEChoosers.h"

#include <QDir>
#include <QHeaderView>
#include <QScrollArea>
#include <algorithm>

#include "core/uConvert.h"
#include "core/uIndexedPropertyIndex.h"
#include "core/uFileLoader.h"
#include "core/uGlobalSettings.h"
#include "widgets/uTextFit.h"

// Both become null by themselves when the scroll box that owns the dialog is destroyed. The next
// entry of that kind then makes a new dialog, and until that happens OpenDialog finds none and
// returns.
QPointer<TEEFileDialogObject> FileOpenDialog;
QPointer<TEEFileDialogObject> PictureOpenDialog;

namespace {

// The grid is made while its entry is still one row high, so its height,
// the entry's less 300, comes to nothing and its bottom edge sits on the
// entry's: anchored on all sides it then fills the entry below the title.
constexpr int GridTop = 40;

// A dialog owned by the scroll box of the listing being built, opening in
// the folder that is current now.
TEEFileDialogObject* MakeDialog(bool Save, bool MustExist) {
  // The Qt parent deletes the dialog together with its listing. With no listing in build the
  // parent is null and nothing owns the object.
  auto* D = new TEEFileDialogObject(ListingInBuild ? static_cast<QObject*>(ListingInBuild->ScrollBox) : nullptr);
  D->Settings.InitialDir = QDir::currentPath();
  D->Settings.Save = Save;
  D->Settings.MustExist = MustExist;
  return D;
}

// A name chosen in a dialog: bare when it lies in the project's folder.
std::string Relative(const std::string& Path) {
  const auto& Hook = TGlobalSettings::Hooks.MakeRelative;
  return Hook ? Hook(Path) : Path;
}

}  // namespace

// ---------------------------------------------------------------- file entries

TEEEFileEntry::TEEEFileEntry() {
  Caption = MakeLabel({10, 10, 130, 20});
  Field = MakeField({140, 7, 187, 20});
  Arrow = MakeArrow({332, 7, 28, 28});
  Field->OnCommit = [this] { StoreTyped(); };
  Arrow->OnClick = [this] { OpenDialog(); };
}

// A getter that reports failure leaves both FileName and the field as they were; Loaded is called
// in either case.
void TEEEFileEntry::LoadFromElement(TFLObject* Object) {
  SelectIndex(true);
  std::string S;
  if (Getter && Getter(Object, S)) {
    FileName = S;
    Field->Load(QString::fromStdString(FileName));
  }
  Loaded(Object);
}

// Runs when the field commits its text. Without a target nothing is stored and FileName keeps its
// old value.
void TEEEFileEntry::StoreTyped() {
  TFLObject* Target = StoreTarget();
  if (!Target) return;
  SelectIndex(true);
  // Typed names are taken as typed, not made relative.
  FileName = Field->text().toStdString();
  if (Setter) Setter(Target, FileName);
  Changed(Target);
}

void TEEEFileEntry::OpenDialog() {
  TEEFileDialog* D = Dialog();
  if (!D || !StoreTarget()) return;
  // A known project folder replaces the start folder at every opening; otherwise the dialog keeps
  // the one it was made with, the current folder of that time.
  if (!TFileLoad::ProjectPath.empty()) D->InitialDir = QString::fromStdString(TFileLoad::ProjectPath);
  QString Chosen;
  if (!EEDialogs().PickFile(this, *D, Chosen)) return;
  // The target is asked for again, because the object may have gone while the dialog was open. The
  // pointer tested before the dialog must not be used here.
  TFLObject* Target = StoreTarget();
  if (!Target) return;
  SelectIndex(true);
  // The field, FileName and the setter all get the same shortened name, so a later load shows no
  // different text from the one shown now.
  FileName = Relative(Chosen.toStdString());
  Field->Load(QString::fromStdString(FileName));
  if (Setter) Setter(Target, FileName);
  Changed(Target);
}

// A save dialog belongs to one entry alone, unlike the shared open dialogs, so each entry can
// title its own. The file need not exist yet, as it is about to be written.
TEEEDateiauswahl::TEEEDateiauswahl() { SaveDialog = MakeDialog(true, false); }

TEEEDateiauswahl* TEEEDateiauswahl::Add(const QString& ACaption, TFLGetter<std::string> Get,
                                        TFLSetter<std::string> Set) {
  auto* E = AddFile<TEEEDateiauswahl>(ACaption, std::move(Get), std::move(Set));
  E->SaveDialog->Settings.Title = upropertyeditor::seefilename.Q();
  return E;
}

TEEEDateiOeffnen::TEEEDateiOeffnen() {
  // Only the first entry makes the dialog; later ones find the pointer set and share it, including
  // its settings.
  if (!FileOpenDialog) FileOpenDialog = MakeDialog(false, true);
}

TEEEDateiOeffnen* TEEEDateiOeffnen::Add(const QString& ACaption, TFLGetter<std::string> Get,
                                        TFLSetter<std::string> Set) {
  auto* E = AddFile<TEEEDateiOeffnen>(ACaption, std::move(Get), std::move(Set));
  if (FileOpenDialog) FileOpenDialog->Settings.Title = upropertyeditor::seefileopentitle.Q();
  return E;
}

TEEEBildDatei::TEEEBildDatei() {
  // Pictures have a dialog apart from FileOpenDialog, so the picture filter set in Add does not
  // reach the entries for other files.
  if (!PictureOpenDialog) PictureOpenDialog = MakeDialog(false, true);
}

TEEEBildDatei* TEEEBildDatei::Add(const QString& ACaption, TFLGetter<std::string> Get, TFLSetter<std::string> Set) {
  auto* E = AddFile<TEEEBildDatei>(ACaption, std::move(Get), std::move(Set));
  if (PictureOpenDialog) {
    PictureOpenDialog->Settings.Title = upropertyeditor::seepicfiletitle.Q();
    PictureOpenDialog->Settings.Filter =
        upropertyeditor::seebildformate.Q() + QStringLiteral("|*.png;*.bmp;*.jpg;*.jpeg|");
  }
  return E;
}

// ---------------------------------------------------------------- TEEEAuswahlbox

TEEEAuswahlbox::TEEEAuswahlbox() {
  Caption = MakeLabel({10, 10, 130, 20});
  Choice = new QComboBox(this);
  Choice->setGeometry(140, 6, 220, 28);
  Choice->setEditable(false);
  Choice->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  // Only the user's pick stores; loading selects quietly.
  connect(Choice, &QComboBox::activated, this, [this](int Index) { Store(Index); });
}

TEEEAuswahlbox* TEEEAuswahlbox::Add(const QString& ACaption, const QStringList& Items, TFLGetter<int> Get,
                                    TFLSetter<int> Set) {
  const bool Created = !ReuseMode;
  auto* E = TakeOrCreate<TEEEAuswahlbox>();
  if (Created) {
    E->Getter = std::move(Get);
    E->Setter = std::move(Set);
  }
  // The selection is read before clear(), which resets it to -1. Index 2 survives a refill with
  // three items but becomes -1 with two. A new box starts at -1 and is put back to it, since Qt
  // selects the first item by itself when items are added to an empty box.
  const int Selected = E->Choice->currentIndex();
  E->Choice->clear();
  E->Choice->addItems(Items);
  E->Choice->setCurrentIndex(Selected < E->Choice->count() ? Selected : -1);
  E->Caption->setText(ACaption);
  return E;
}

void TEEEAuswahlbox::LoadFromElement(TFLObject* Object) {
  SelectIndex(true);
  int Index = -1;
  // An index outside the list shows as no selection: with three items 0 to 2 are taken, while 3 or
  // -5 gives -1. If the getter fails, the present selection stays.
  if (Getter && Getter(Object, Index)) Choice->setCurrentIndex(Index >= 0 && Index < Choice->count() ? Index : -1);
  Loaded(Object);
}

// Index comes straight from the combo box signal and is the stored value itself; there is no
// mapping between item and number.
void TEEEAuswahlbox::Store(int Index) {
  TFLObject* Target = StoreTarget();
  if (!Target) return;
  SelectIndex(true);
  if (Setter) Setter(Target, Index);
  Changed(Target);
}

// ---------------------------------------------------------------- TEEESubLister

TEEESubLister::TEEESubLister() {
  // The caption names the sub-page, often by its number at the end
  // ("Einstellungen Y-Achse  3"): it takes the room up to the arrow.
  Caption = MakeLabel({10, 10, 320, 20});
  Arrow = MakeArrow({332, 7, 28, 28});
  Arrow->OnClick = [this] { Open(); };
}

TEEESubLister* TEEESubLister::Add(const QString& ACaption) {
  auto* E = TakeOrCreate<TEEESubLister>();
  E->Caption->setText(ACaption);
  return E;
}

// Does nothing until a sub-listing has been attached to the entry, nor while there is no object to
// edit.
void TEEESubLister::Open() {
  if (!SubListing || !StoreTarget()) return;
  SelectIndex(true);
  SubListing->Show();
}

// ---------------------------------------------------------------- TEEEEingColSub

TEEEEingColSub::TEEEEingColSub() {
  Caption = MakeLabel({10, 10, 130, 20});
  Equals = MakeLabel({128, 10, 8, 20}, QStringLiteral("="));
  GrowToText(Equals);
  Field = MakeField({140, 7, 151, 20});
  Swatch = MakeSwatch({290, 7, 37, 28});
  // Here the arrow opens the sub-listing and only the swatch opens the colour dialog. Text and
  // colour are stored separately, each through its own setter.
  Arrow = MakeArrow({332, 7, 28, 28});
  Field->OnCommit = [this] { StoreTyped(); };
  Swatch->OnClick = [this] { OpenDialog(); };
  Arrow->OnClick = [this] { Open(); };
}

TEEEEingColSub* TEEEEingColSub::Add(const QString& ACaption, TFLGetter<std::string> Get, TFLSetter<std::string> Set,
                                    TFLGetter<TColor> GetColor, TFLSetter<TColor> SetColor) {
  const bool Created = !ReuseMode;
  auto* E = TakeOrCreate<TEEEEingColSub>();
  if (Created) {
    E->Getter = std::move(Get);
    E->Setter = std::move(Set);
    E->ColorGetter = std::move(GetColor);
    E->ColorSetter = std::move(SetColor);
  }
  E->Caption->setText(ACaption);
  E->SetColor(EEInputColor);
  return E;
}

void TEEEEingColSub::LoadFromElement(TFLObject* Object) {
  SelectIndex(true);
  std::string S;
  if (Getter && Getter(Object, S)) Field->Load(QString::fromStdString(S));
  // Selected once more, so that the colour getter does not depend on what the text getter left
  // selected.
  SelectIndex(true);
  TColor C = 0;
  if (ColorGetter && ColorGetter(Object, C)) Swatch->SetBrushColor(C);
  Loaded(Object);
}

void TEEEEingColSub::StoreTyped() {
  TFLObject* Target = StoreTarget();
  if (!Target) return;
  SelectIndex(true);
  if (Setter) Setter(Target, Field->text().toStdString());
  Changed(Target);
}

void TEEEEingColSub::OpenDialog() {
  if (!StoreTarget()) return;
  TColor C = DialogColor;
  if (!EEDialogs().PickColor(this, C)) return;
  // Fetched a second time for the same reason as in the file entries: the object can vanish during
  // the dialog. DialogColor and the swatch change only after this test, so a cancelled or orphaned
  // dialog leaves no trace.
  TFLObject* Target = StoreTarget();
  if (!Target) return;
  DialogColor = C;
  Swatch->SetBrushColor(C);
  SelectIndex(true);
  if (ColorSetter) ColorSetter(Target, C);
  Changed(Target);
}

void TEEEEingColSub::Open() {
  if (!SubListing || !StoreTarget()) return;
  SelectIndex(true);
  SubListing->Show();
}

// ---------------------------------------------------------------- TEEEArrayViewer

TEEEArrayViewer::TEEEArrayViewer() {
  FillsListing = true;
  Title = MakeLabel({10, 10, 130, 20}, upropertyeditor::seevaluetable.Q());
  Grid = new QTableWidget(this);
  Grid->setColumnCount(2);
  Grid->verticalHeader()->hide();
  Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Grid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid->setColumnWidth(0, 80);
  Grid->setColumnWidth(1, 290);
  Grid->horizontalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // The cells take the window's background colour, which makes the table look like part of the
  // listing and not like an input area.
  QPalette Pal = Grid->palette();
  Pal.setColor(QPalette::Base, Pal.color(QPalette::Window));
  Grid->setPalette(Pal);
  // Placeholder texts until the first load: a title and the row numbers 0 to 3, with a value
  // column that has only its title. ShowColumns fills the missing values with empty cells.
  FirstColumn = {upropertyeditor::seeindex.Q(), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                 QStringLiteral("3")};
  SecondColumn = {upropertyeditor::seevalue.Q()};
  ShowColumns();
}

TEEEArrayViewer* TEEEArrayViewer::Add(TFLGetter<std::string> GetTitle, TFLGetter<std::vector<double>> GetX,
                                      TFLGetter<std::vector<double>> GetY) {
  const bool Created = !ReuseMode;
  auto* E = TakeOrCreate<TEEEArrayViewer>();
  if (Created) {
    E->TitleGetter = std::move(GetTitle);
    E->XGetter = std::move(GetX);
    E->YGetter = std::move(GetY);
  }
  // The captions are renewed only while the entry still shows its own texts. After a load the
  // columns hold the object's values, and resetting index 0 would overwrite their X and Y titles.
  if (!E->FLoaded) {
    E->Title->setText(upropertyeditor::seevaluetable.Q());
    E->FirstColumn[0] = upropertyeditor::seeindex.Q();
    E->SecondColumn[0] = upropertyeditor::seevalue.Q();
    E->ShowColumns();
  }
  return E;
}

void TEEEArrayViewer::resizeEvent(QResizeEvent* Event) {
  TEEEintrag::resizeEvent(Event);
  // The grid takes everything below the title: an entry 340 high gives it 300. An entry lower than
  // 40 gives 0, not a negative height.
  Grid->setGeometry(0, GridTop, width(), std::max(height() - GridTop, 0));
}

// Rebuilds the grid from the two text lists. Entry 0 of each list is the column title, so list
// entry R lands in grid row R - 1. The lists may differ in length, because value() returns an
// empty string past the end.
void TEEEArrayViewer::ShowColumns() {
  const qsizetype Rows = std::max(FirstColumn.size(), SecondColumn.size());
  Grid->clearContents();
  // Row 0 of the texts is the grid's title row.
  Grid->setHorizontalHeaderLabels({FirstColumn.value(0), SecondColumn.value(0)});
  // Five texts in the longer column make four rows; two empty lists make none instead of -1.
  Grid->setRowCount(int(std::max<qsizetype>(Rows - 1, 0)));
  for (qsizetype R = 1; R < Rows; ++R) {
    const QString Cells[] = {FirstColumn.value(R), SecondColumn.value(R)};
    for (int C = 0; C < 2; ++C) {
      auto* Item = new QTableWidgetItem(Cells[C]);
      Item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      // The grid takes ownership of the item and deletes it at the next clearContents.
      Grid->setItem(int(R - 1), C, Item);
    }
  }
}

void TEEEArrayViewer::LoadFromElement(TFLObject* Object) {
  SelectIndex(true);
  std::string T;
  if (TitleGetter && TitleGetter(Object, T)) {
    Title->setText(QString::fromStdString(T));
    // The status line ("Wertetabelle: Fehler beim Öffnen der Datei.") is
    // read in full, so its label grows with it.
    Title->resize(std::clamp(Title->sizeHint().width(), 130, EEEntryWidth - 20), 20);
  }
  std::vector<double> X, Y;
  SelectIndex(true);
  if (XGetter) XGetter(Object, X);
  SelectIndex(true);
  if (YGetter) YGetter(Object, Y);
  // Only complete pairs are shown: five X and three Y values give three rows. A getter that is
  // unset or puts nothing in leaves its vector empty, which makes N 0.
  const size_t N = std::min(X.size(), Y.size());
  FirstColumn = {QStringLiteral("X")};
  SecondColumn = {QStringLiteral("Y")};
  for (size_t I = 0; I < N; ++I) {
    FirstColumn << QString::fromStdString(FloatToStrGeneral(X[I]));
    SecondColumn << QString::fromStdString(FloatToStrGeneral(Y[I]));
  }
  // Without pairs the table gets one row that says so, instead of showing bare column titles.
  if (N == 0) {
    FirstColumn << QStringLiteral(" ");
    SecondColumn << upropertyeditor::seenovalues.Q();
  }
  ShowColumns();
  // From here on Add leaves title and columns alone when it reuses this entry.
  FLoaded = true;
  Loaded(Object);
}
