// Switching the language of the running program.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <set>

#include "MainWinFixture.h"
#include "core/uPoCatalog.h"
#include "core/uResString.h"
#include "shell/uAbout.h"
#include "shell/uEmbeddedModalFormManager.h"
#include "shell/uGlobalSettingsForm.h"
#include "shell/uLangStrings.h"
#include "shell/uLanguage.h"
#include "shell/uSheetTabs.h"
#include "widgets/uRibbonButton.h"

using namespace mainwintest;

namespace {

struct TShown {
  QString What;  // object and property
  QString Text;
  bool operator==(const TShown&) const = default;
};

void Add(std::vector<TShown>& Out, const QObject* O, const char* Property, const QString& Text) {
  if (!Text.isEmpty()) Out.push_back({O->objectName() + QLatin1Char('.') + QLatin1String(Property), Text});
}

// Every text the main window shows or will show: controls, hints, menus,
// list items, page tabs and the dialogs' captions and buttons.
std::vector<TShown> ShownTexts() {
  std::vector<TShown> Out;
  QList<QObject*> All = MainForm->findChildren<QObject*>();
  All.prepend(MainForm);
  for (const QObject* O : All) {
    // The dialog bar's buttons show the texts of the item being shown.
    if (O == static_cast<QObject*>(EmbeddedModalFormManager->ButtonOK) ||
        O == static_cast<QObject*>(EmbeddedModalFormManager->ButtonClose))
      continue;
    if (auto* W = qobject_cast<const QWidget*>(O)) Add(Out, O, "toolTip", W->toolTip());
    if (auto* L = qobject_cast<const QLabel*>(O)) Add(Out, O, "text", L->text());
    if (auto* B = qobject_cast<const QAbstractButton*>(O)) Add(Out, O, "text", B->text());
    if (auto* R = qobject_cast<const TRibbonButton*>(O)) Add(Out, O, "caption", R->Caption());
    if (auto* M = qobject_cast<const QMenu*>(O)) {
      Add(Out, O, "title", M->title());
      for (const QAction* A : M->actions()) Add(Out, A, "action", A->text());
    }
    if (auto* T = qobject_cast<const QPlainTextEdit*>(O)) Add(Out, O, "text", T->toPlainText());
    if (auto* C = qobject_cast<const QComboBox*>(O))
      for (int I = 0; I < C->count(); ++I) Add(Out, O, "item", C->itemText(I));
  }
  Add(Out, MainForm, "windowTitle", MainForm->windowTitle());
  for (const QString& Caption : TabBar->Captions) Add(Out, TabBar, "tab", Caption);
  Add(Out, FormGlobalSettings, "ok", GlobalSettingsItem->CaptionOK);
  Add(Out, FormGlobalSettings, "close", GlobalSettingsItem->CaptionClose);
  Add(Out, FormGlobalSettings, "caption", GlobalSettingsItem->CaptionText);
  // Its button reads OK only until the first switch.
  Add(Out, FormAbout, "caption", AboutItem->CaptionText);
  return Out;
}

// German texts that the catalogue of Code translates differently: none of
// them may still show after switching to Code.
std::set<QString> GermanOnly(const char* Code) {
  std::set<QString> Out;
  const TPoCatalog* Cat = BuiltInCatalogue(std::string("Lumatra.") + Code);
  for (const TResString* S : ResStringRegistry())
    if (const std::string* T = Cat->Find(S->Key()); T && *T != S->German()) Out.insert(QString::fromUtf8(S->German()));
  // A German text that is also another text's translation stays legitimately.
  for (const TResString* S : ResStringRegistry())
    if (const std::string* T = Cat->Find(S->Key())) Out.erase(QString::fromStdString(*T));
  return Out;
}

std::vector<QRect> RibbonGeometry() {
  std::vector<QRect> Out;
  for (const QWidget* Page :
       {MainForm->PageRun, MainForm->PageEdit, MainForm->PageConsole, MainForm->PageTerm, MainForm->PageInterface})
    for (const QWidget* W : Page->findChildren<QWidget*>()) Out.push_back(W->geometry());
  return Out;
}

QString SettingsLanguage(const std::string& File) {
  const size_t At = File.find("language \"");
  return At == std::string::npos ? QString()
                                 : QString::fromStdString(File.substr(At + 10, File.find('"', At + 10) - At - 10));
}

class Languages : public MainWinEnv {};

}  // namespace

TEST_F(Languages, EveryTextFollowsTheSwitchAndGermanRestoresTheStart) {
  FormAbout->FillTexts();  // the first idle step does it in the program
  const std::vector<TShown> German = ShownTexts();
  const std::vector<QRect> Layout = RibbonGeometry();
  ASSERT_GT(German.size(), 100u);
  for (const char* Code : {"en", "zh"}) {
    SCOPED_TRACE(Code);
    EXPECT_TRUE(Language->SetLanguage(Code));
    EXPECT_EQ(Language->Code, Code);
    const std::vector<TShown> Now = ShownTexts();
    ASSERT_EQ(Now.size(), German.size());
    const std::set<QString> Untranslated = GermanOnly(Code);
    size_t Changed = 0;
    for (size_t I = 0; I < Now.size(); ++I) {
      EXPECT_EQ(Now[I].What, German[I].What);
      EXPECT_EQ(Untranslated.count(Now[I].Text), 0u)
          << Now[I].What.toStdString() << " still reads " << Now[I].Text.toStdString();
      Changed += Now[I].Text != German[I].Text;
    }
    // Numbers, addresses and names stay; most texts change.
    EXPECT_GT(Changed, German.size() / 2);
    // Every ribbon control keeps its place: they are wide enough for all languages.
    EXPECT_EQ(RibbonGeometry(), Layout);
  }
  EXPECT_TRUE(Language->SetLanguage("de"));
  EXPECT_EQ(ShownTexts(), German);
}

TEST_F(Languages, ControlsMadeAfterASwitchSpeakTheNewLanguage) {
  Language->SetLanguage("en");
  TabBar->SelectTab(TSheetSelect::PageEdit);
  SheetTabs->AddTab();
  EXPECT_EQ(SheetTabs->Tabs.back()->Caption(), QStringLiteral("Sheet 2"));
  EXPECT_EQ(ulangstrings::sok.Q(), QStringLiteral("OK"));
  EXPECT_EQ(ufilehandling::sfilesave.Q(), QStringLiteral("Save as"));
  EXPECT_EQ(FileHandling->SaveTitle, QStringLiteral("Save as"));
}

TEST_F(Languages, AnUnknownCodeChangesNoTextButIsKept) {
  Language->SetLanguage("en");
  const std::vector<TShown> English = ShownTexts();
  EXPECT_FALSE(Language->SetLanguage("xxy"));
  EXPECT_EQ(Language->Code, "xx");
  EXPECT_EQ(ShownTexts(), English);
  MainForm->close();
  EXPECT_EQ(SettingsLanguage(ReadFile(SettingsFile())), QStringLiteral("xx"));
}

TEST_F(Languages, TheMenuSwitchesAndKeepsTheChoiceAtOnce) {
  struct Row {
    QAction* TMainForm::*Item;
    const char* Code;
    const char* Connect;
  };
  const Row Rows[] = {{&TMainForm::MenuItem_en, "en", "Connect"},
                      {&TMainForm::MenuItem_zh, "zh", "连接"},
                      {&TMainForm::MenuItem_de, "de", "Verbinden"}};
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Code);
    (MainForm->*R.Item)->trigger();
    EXPECT_EQ(Language->Code, R.Code);
    EXPECT_EQ(MainForm->ButtonConnect->Caption(), QString::fromUtf8(R.Connect));
    EXPECT_EQ(SettingsLanguage(ReadFile(SettingsFile())), QString::fromLatin1(R.Code)) << "saved before the close";
  }
}

TEST_F(Languages, CommandLineAndSettingsFileChoose) {
  struct Row {
    std::vector<std::string> Args;
    const char* Settings;  // language in the settings file
    const char* Code;      // the language after the first idle step
  };
  const Row Rows[] = {
      {{}, "en", "en"},
      {{"-lang=zh"}, "en", "zh"},
      {{"-LANG=en"}, "nn", "en"},
      // Each present option switches in the order de, en, zh.
      {{"-lang=zh", "-lang=de"}, "nn", "zh"},
      {{"demo.visu", "-lang=en"}, "de", "en"},
      {{"-lang=fr"}, "de", "de"},
      {{}, "nn", "nn"},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Settings + std::string(" ") + (R.Args.empty() ? "" : R.Args.front()));
    TearDown();
    SetUp();
    ASSERT_TRUE(WriteFile(SettingsFile(), std::string("LXGLOBALGENERAL\nlanguage \"") + R.Settings + "\"\n"));
    TCmdArgs::Args = R.Args;
    TBoxAnswerer Boxes;  // the missing demo project
    TGlobal::SecondInit();
    EXPECT_EQ(Language->Code, R.Code);
    const bool English = std::string(R.Code) == "en";
    EXPECT_EQ(MainForm->ButtonDisconnect->Caption() == QStringLiteral("Disconnect"), English);
  }
}

TEST_F(Languages, StandardDialogsSpeakTheChosenLanguage) {
  struct Row {
    const char* Code;
    const char* Cancel;
  };
  // German while none was chosen, as the program's own texts.
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
  for (const Row& R : {Row{"en", "Cancel"}, Row{"zh", "取消"}, Row{"de", "Abbrechen"}}) {
    Language->SetLanguage(R.Code);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8(R.Cancel)) << R.Code;
  }
}
