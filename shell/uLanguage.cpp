/*
 * Carries out a language switch in a fixed order: shorten the code, replace the texts from the
 * catalogue, exchange Qt's translator, then let the parts that hold copied captions fetch them
 * again. SetLanguage drives this and goes through the later steps even when no catalogue was
 * found. Windows reached through global pointers are checked for null first, so one that does not
 * exist is passed over.
 */
#include "shell/uLanguage.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "core/uPoCatalog.h"
#include "core/uResString.h"
#include "editing/uChannelTable.h"
#include "editing/uPropertyEditor.h"
#include "shell/uSheetBckgnd.h"
#include "shell/uAbout.h"
#include "shell/uEmbeddedModalFormManager.h"
#include "shell/uFileHandling.h"
#include "shell/uGlobalSettingsForm.h"
#include "shell/uLangStrings.h"
#include "shell/uMainForm.h"
#include "instruments/base/uLXElementBasis.h"
#include "ports/ui/uInterfaceSheet.h"
#include "shell/uSheet.h"
#include "shell/uSheetSelect.h"
#include "shell/uSheetTabs.h"
#include "widgets/uLangBind.h"
#include "widgets/uTabBar.h"

TLanguage* Language = nullptr;

namespace {

QString QtCatalogueName(const std::string& Code) {
  if (Code == "en") return {};  // Qt speaks English itself
  if (Code == "zh") return QStringLiteral("qtbase_zh_CN");
  // Any other code ends here, also the initial "nn".
  return QStringLiteral("qtbase_de");
}

}  // namespace

TLanguage::TLanguage() = default;

TLanguage::~TLanguage() {
  if (FQtTranslator) {
    QCoreApplication::removeTranslator(FQtTranslator);
    delete FQtTranslator;
  }
}

bool TLanguage::SetLanguage(const std::string& NewCode) {
  // Only the first two characters count: "en_US" becomes "en" and selects "Lumatra.en".
  Code = NewCode.substr(0, 2);
  // No entry may be edited while its page is rebuilt.
  TPropertyEditor::Clear();
  const bool OK = LoadTranslation("Lumatra." + Code);
  LoadQtTranslation();
  UpdateAll();
  return OK;
}

bool TLanguage::LoadTranslation(const std::string& Name) {
  const TPoCatalog* Cat = BuiltInCatalogue(Name);
  if (!Cat) return false;
  // A key the catalogue lacks leaves its text as it was.
  for (TResString* S : ResStringRegistry())
    if (const std::string* T = Cat->Find(S->Key())) S->SetCurrent(T);
  // Must follow the loop, because the bound controls take the texts as they are now.
  LangApplyAll();
  return true;
}

void TLanguage::LoadQtTranslation() {
  const QString Name = QtCatalogueName(Code);
  // The name alone is not enough: after a failed load FQtCode already holds it while FQtTranslator
  // is null, and the next call then tries again.
  if (Name.toStdString() == FQtCode && FQtTranslator) return;
  if (FQtTranslator) {
    QCoreApplication::removeTranslator(FQtTranslator);
    delete FQtTranslator;
    FQtTranslator = nullptr;
  }
  FQtCode = Name.toStdString();
  if (Name.isEmpty()) return;
  auto* T = new QTranslator;
  if (T->load(Name, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(T);
    FQtTranslator = T;
  } else {
    delete T;
  }
}

void TLanguage::UpdateAll() {
  if (FileHandling) FileHandling->LangUpdate();
  MenueLangUpdate();
  TLXElement::RebuildEditors();
  TSheetBckgnd::BuildEditListing();
  TPropertyEditor::LangUpdate();
  if (ChannelTable) ChannelTable->LangUpdate();
  if (InterfaceSheet) InterfaceSheet->LangUpdate();
  if (FormAbout) FormAbout->FillTexts();
  if (MainForm) MainForm->update();
  TSheet::LanguageChangedAll();
  if (FormGlobalSettings) FormGlobalSettings->LangUpdate();
}

void TLanguage::MenueLangUpdate() {
  if (TabBar) {
    const TResString* Tabs[] = {&ulangstrings::stabrun, &ulangstrings::stabedit, &ulangstrings::stabcons,
                                &ulangstrings::stabterm, &ulangstrings::stabinterf};
    // Bounded by both lengths: a bar with three captions takes the first three texts.
    for (size_t I = 0; I < std::size(Tabs) && I < TabBar->Captions.size(); ++I) TabBar->Captions[I] = Tabs[I]->Q();
    TabBar->Arrange();
    TabBar->update();
  }
  if (SheetTabs) SheetTabs->LangUpdate();
  // Before any switch the about box says OK, after one Schließen.
  if (AboutItem) {
    AboutItem->CaptionOK = ulangstrings::sschliessen.Q();
    AboutItem->CaptionText = uabout::saboutlumatra.Q();
  }
  if (GlobalSettingsItem) {
    GlobalSettingsItem->CaptionOK = ulangstrings::sok.Q();
    GlobalSettingsItem->CaptionClose = ulangstrings::sabbrechen.Q();
    GlobalSettingsItem->CaptionText = ulangstrings::sglobaleeinst.Q();
  }
  // Copy: a procedure may register another.
  const std::vector<TUpdateProc> Procs = UpdateProcs;
  for (TUpdateProc P : Procs) P();
}

void TLanguage::AddUpdateProc(TUpdateProc Proc) {
  // Null is dropped here, so MenueLangUpdate can call each entry unchecked. A procedure added
  // twice runs twice.
  if (Proc) UpdateProcs.push_back(Proc);
}
