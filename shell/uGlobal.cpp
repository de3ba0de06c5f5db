#include "shell/uGlobal.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <memory>

#include "core/uChannelComments.h"
#include "core/uCloseRequest.h"
#include "core/uDataLossNotify.h"
#include "core/uFileAccess.h"
#include "core/uFileLoader.h"
#include "core/uFormatSettings.h"
#include "core/uGlobalSettings.h"
#include "core/uLoadSaveProgress.h"
#include "core/uProjectsettings.h"
#include "core/uSettingLoader.h"
#include "core/uTerminal.h"
#include "core/uTerminalRun.h"
#include "core/uVirtualTickCount64.h"
#include "editing/pages/uEEPages.h"
#include "editing/uChannelTable.h"
#include "editing/uEELXControls.h"
#include "editing/uEditMode.h"
#include "editing/uPropertyEditor.h"
#include "instruments/base/uCompileAndInit.h"
#include "instruments/base/uLXElementBasis.h"
#include "instruments/uKinds.h"
#include "instruments/uSoundDevice.h"
#include "ports/uComPort.h"
#include "ports/uLXPorts.h"
#include "ports/uPortKinds.h"
#include "ports/ui/uPortBox.h"
#include "shell/uAbout.h"
#include "shell/uAnchors.h"
#include "shell/uCmdArgs.h"
#include "shell/uEditModeStart.h"
#include "shell/uEmbeddedModalFormManager.h"
#include "shell/uFileHandling.h"
#include "shell/uGlobalSettingsForm.h"
#include "shell/uLangStrings.h"
#include "shell/uLanguage.h"
#include "shell/uWindowMode.h"
#include "shell/uLoadSaveProgressForm.h"
#include "shell/uMainForm.h"
#include "shell/uRunSheet.h"
#include "shell/uSheet.h"
#include "shell/uSheetBckgnd.h"
#include "shell/uSheetSelect.h"
#include "shell/uSheetTabs.h"
#include "shell/uConsoleSheet.h"
#include "shell/uTermSheet.h"
#include "shell/uWebVisuStart.h"
#include "widgets/uTabBar.h"

QWidget* TerminalSheet = nullptr;
QWidget* ConsoleSheet = nullptr;
TEmbeddedModalFormManager* EmbeddedModalFormManager = nullptr;

namespace {

constexpr TColor ModalBarColor = 0xE9E4E0;
constexpr TColor TabBarColor = 0xC0C0C0;
constexpr TColor TabAccentColor = 0xFCF5EF;
constexpr int PageTabWidth = 100;

// Waits for the main window to be shown, then runs SecondInit on the next
// pass of the event loop, so the pages have the shown window's sizes.
class TIdleHook : public QObject {
 public:
  explicit TIdleHook(QWidget* Window) : QObject(Window), FWindow(Window) {
    if (Window->isVisible())
      Arm();
    else
      Window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Watched == FWindow && Event->type() == QEvent::Show) {
      FWindow->removeEventFilter(this);
      Arm();
    }
    return false;
  }

 private:
  void Arm() {
    QTimer::singleShot(0, this, [] { TGlobal::SecondInit(); });
  }
  QWidget* FWindow;
};

QPointer<TIdleHook> IdleHook;

// The window's close has run since the start; a signal has been taken.
bool WindowClosed = false;
bool SignalTaken = false;

// One object the start-up makes, reached under its global name: the name is
// set when the object is made and cleared before it goes.
template <class T>
class TOwned {
 public:
  TOwned() = default;
  TOwned(const TOwned&) = delete;
  TOwned& operator=(const TOwned&) = delete;
  ~TOwned() { Reset(); }

  T* Make(T*& Name, auto&&... Args) {
    Reset();
    FObject = std::make_unique<T>(std::forward<decltype(Args)>(Args)...);
    FName = &Name;
    return Name = FObject.get();
  }
  void Reset() {
    if (FName && *FName == FObject.get()) *FName = nullptr;
    FName = nullptr;
    FObject.reset();
  }

 private:
  std::unique_ptr<T> FObject;
  T** FName = nullptr;
};

// The main window with everything parented to it, handed over at the end.
struct TWindowPart {
  std::unique_ptr<TMainForm> Window;
  TWindowPart() = default;
  TWindowPart(const TWindowPart&) = delete;
  TWindowPart& operator=(const TWindowPart&) = delete;
  ~TWindowPart() {
    Window.reset();
    // Whatever was still posted to the run sheet or its elements goes now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Once the tone generators are gone: the tone stops, its thread is joined.
    ShutdownSoundDevice();
    FormAbout = nullptr;
    FormGlobalSettings = nullptr;
    FormLoadSave = nullptr;
    EmbeddedModalFormManager = nullptr;
    TerminalSheet = ConsoleSheet = InterfaceSheet = nullptr;
    TabBar = nullptr;
  }
};

// What the start-up makes, in the order it makes it, so it is destroyed in
// reverse. Two places differ from the making order: the window is made before
// the start-up runs, and the dialogs' items before the channel store. The
// window goes before the objects above it, which its instruments and pages
// still use, and after the ones below it: the items let go of its dialog
// manager, the window mode of its window state.
struct TStartup {
  TOwned<TLanguage> Language;
  TOwned<TVirtualTickcount64> Tickcount;
  TOwned<TSheetSelect> SheetSelect;
  TOwned<TTerminal> Terminal;
  TOwned<TFileHandling> FileHandling;
  TWindowPart Window;
  TOwned<TEmbeddedModalFormItem> AboutItem;
  TOwned<TEmbeddedModalFormItem> GlobalSettingsItem;
  TOwned<TWindowMode> WindowMode;
};
std::unique_ptr<TStartup> Startup;

void MakeRunSheet() {
  auto* Sheet = new TRunSheet(MainForm->Panel1);
  Sheet->setObjectName(QStringLiteral("RunSheet"));
  Sheet->setFont(MainForm->font());
  Sheet->setGeometry(MainForm->Panel1->rect());
  SetAnchors(Sheet, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge);
  Sheet->show();
  Sheet->SaveCommand = [] {
    if (FileHandling) FileHandling->Save();
  };
  Sheet->OpenCommand = [] {
    if (FileHandling) FileHandling->Open();
  };
}

void MakePageTabBar() {
  const QString Captions[] = {ulangstrings::stabrun.Q(), ulangstrings::stabedit.Q(), ulangstrings::stabcons.Q(),
                              ulangstrings::stabterm.Q(), ulangstrings::stabinterf.Q()};
  TabBar = new TTabBar(MainForm->Menue, 5);
  TabBar->setObjectName(QStringLiteral("TabBar"));
  TabBar->setGeometry(120, 0, MainForm->width() - 255, 30);
  SetAnchors(TabBar, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge);
  for (int I = 0; I < 5; ++I) {
    TabBar->Widths[size_t(I)] = PageTabWidth;
    TabBar->Captions[size_t(I)] = Captions[I];
  }
  // Tab 0 is selected while no handler is bound, so no page handler runs.
  TabBar->TabIndex = 0;
  TabBar->SetColor(TabBarColor);
  TabBar->SetTabColor(TabAccentColor);
  TabBar->Arrange();
  TabBar->OnChange = [](TTabBar* Sender) {
    if (SheetSelect) SheetSelect->TabChange(Sender);
  };
  TabBar->show();
}

void MakeDialogs() {
  EmbeddedModalFormManager = new TEmbeddedModalFormManager(MainForm);
  EmbeddedModalFormManager->setObjectName(QStringLiteral("EmbeddedModalFormManager"));
  EmbeddedModalFormManager->SetBarColor(ModalBarColor);
  // The sheets take Ctrl+S and Ctrl+O.
  EmbeddedModalFormManager->FocusHome = RunSheet;

  FormAbout = new TFormAbout(MainForm);
  Startup->AboutItem.Make(AboutItem, EmbeddedModalFormManager, FormAbout);
  AboutItem->ShowOK = true;
  AboutItem->CaptionOK = ulangstrings::sok.Q();
  AboutItem->ShowClose = false;
  AboutItem->ShowCaption = true;
  AboutItem->CaptionText = uabout::saboutlumatra.Q();

  FormGlobalSettings = new TFormGlobalSettings(MainForm);
  Startup->GlobalSettingsItem.Make(GlobalSettingsItem, EmbeddedModalFormManager, FormGlobalSettings);
  GlobalSettingsItem->ShowOK = true;
  GlobalSettingsItem->CaptionOK = ulangstrings::sok.Q();
  GlobalSettingsItem->ShowClose = true;
  GlobalSettingsItem->CaptionClose = ulangstrings::sabbrechen.Q();
  GlobalSettingsItem->ShowCaption = true;
  GlobalSettingsItem->CaptionText = ulangstrings::sglobaleeinst.Q();

  TLoadSaveProgress::Init();
  TFormLoadSave::Init(EmbeddedModalFormManager);
}

// What the project file needs of the program.
void BindFileHooks() {
  TFileLoad::Hooks.ProjectContent = [] {
    TProjectContent Content;
    Content.Ports = TLXPort::SavedItems();
    Content.Sheets = TSheet::SavedSheets();
    return Content;
  };
  TFileLoad::Hooks.ClearProject = [] {
    if (FileHandling) FileHandling->New();
  };
  TFileLoad::Hooks.BeforeLoad = [] { TPropertyEditor::Clear(); };
  TFileLoad::Hooks.BeginUpdate = [] {
    if (RunSheet) RunSheet->BeginUpdate();
  };
  TFileLoad::Hooks.EndUpdate = [] {
    if (RunSheet) RunSheet->EndUpdate();
  };
  TFileLoad::Hooks.AfterLoad = [] {
    if (ActiveSheet) ActiveSheet->EditPanel->RefreshComps();
  };
  TFileLoad::Hooks.InternalError = [](const std::string& Message) {
    QMessageBox::critical(MainForm, TFileHandling::ApplicationTitle(), QString::fromStdString(Message));
  };
}

void BindProjectGeneralSettings() {
  TProjectGeneralAccess& A = ProjectGeneralSettings->Access;
  A.GetShowCompileState = [] { return ShowCompileStateOption; };
  A.SetShowCompileState = [](bool Value) {
    ShowCompileStateOption = Value;
    // Only the box follows; the frames change at the next compile.
    if (MainForm) {
      const QSignalBlocker Quiet(MainForm->CheckBoxCompileState);
      MainForm->CheckBoxCompileState->setChecked(Value);
    }
  };
}

void BindSettingsHooks() {
  TGlobalSettingsHooks& H = TGlobalSettings::Hooks;
  H.GetLanguage = [] { return Language->Code; };
  H.SetLanguage = [](const std::string& Code) { Language->SetLanguage(Code); };
  H.SetDialogFolder = [](const std::string& Folder) {
    if (FileHandling) FileHandling->DialogFolder = QString::fromStdString(Folder);
  };
  H.MakeRelative = &TFileHandling::MakeRelative;
  H.MakeAbsolute = &TFileHandling::MakeAbsolute;
  H.SelectRunPage = [] {
    if (TabBar) TabBar->SelectTab(TSheetSelect::PageRun);
  };
}

void BindRunHooks(TTerminal& Store) {
  TTerminalRunHooks& H = *Store.RunHooks;
  H.HideCompileStates = [] { TLXElement::HideCompileStates(); };
  H.StartStreams = [] { TLXElement::StartStreams(); };
  H.StopStreams = [] { TLXElement::StopStreams(); };
  H.ShowStatus = [](int State) {
    if (MainForm) MainForm->ShowStatus(ConnectionStatus(State));
  };
  H.SetAliveColor = [](TColor Color) {
    if (MainForm) MainForm->SetAliveColor(Color);
  };
  H.SetEditTabEnabled = [](bool Enabled) {
    if (TabBar && TabBar->Tabs.size() > size_t(TSheetSelect::PageEdit))
      TabBar->Tabs[TSheetSelect::PageEdit]->setEnabled(Enabled);
  };
  H.ShowInterfacePage = [] {
    if (TabBar) TabBar->SelectTab(TSheetSelect::PageInterface);
  };
  DataLossNotify.ShowNotice = [](TDataLossNotice Notice, bool Raised) {
    if (MainForm) MainForm->ShowNotice(Notice, Raised);
  };
}

// The property editor on the main window's panel, and the hooks that reach it.
void BindPropertyEditor() {
  TPropertyEditor::Init(MainForm->PanelProperties);
  TPropertyEditor::OnPlaced = [](bool AtLeft) {
    if (!MainForm) return;
    SetAnchors(MainForm->PanelProperties, Qt::TopEdge | Qt::BottomEdge | (AtLeft ? Qt::LeftEdge : Qt::RightEdge));
    MainForm->PanelPropertiesResize();
  };
  TLXElement::RebuildEditorsHook = [] { EELXControls.BuildAll(); };
  TPropertyEditor::Clear();
  // The channel table shares the place at the right with the editor.
  ChannelTable = new TChannelTable(MainForm->PanelChannelArea, MainForm->ScrollBox1);
}

}  // namespace

void TGlobal::GlobalInit() {
  // Before anything is written: a file-size limit must fail a save, not end
  // the program with the user's edits.
  TFileAccess::IgnoreFileSizeSignal();
  // The close request stays as it is: a signal that came since the handlers
  // were installed belongs to this start (Done clears it at the end).
  WindowClosed = SignalTaken = false;
  if (!Startup) Startup = std::make_unique<TStartup>();
  Startup->Language.Make(Language);
  TFileHandling::SetWindowTitle(false);
  Startup->Tickcount.Make(VirtualTickcount64, MainForm);
  MakeRunSheet();
  BindEditMode();
  TSheet::CreateFirstSheet();
  BindPropertyEditor();
  auto* Tabs = new TSheetTabs(RunSheet);
  Tabs->setObjectName(QStringLiteral("SheetTabs"));
  Tabs->BindSheets();
  Tabs->show();
  Startup->SheetSelect.Make(SheetSelect);
  MakePageTabBar();
  CreateInterfaceSheet(MainForm, MainForm->Panel1);
  TerminalSheet = TTerm::MakePage(MainForm->Panel1);
  ConsoleSheet = TCons::MakePage(MainForm->Panel1);
  MakeDialogs();

  // The project file: its registry, then its sections in file order.
  TFileLoad::Init();
  TSheet::RegisterFileSet();
  TChannelTable::RegisterFileSet();
  TProjectGeneralSettings::Init();
  BindProjectGeneralSettings();
  RegisterAllPortKinds();
  InitWebVisu();
  // A fresh program has one port.
  NewPortOfKind(TPortKind::Com);
  TLXElement::ClassInit();
  TGlobalSettings::Init();
  // The background's page first; the instruments' pages after it.
  TSheetBckgnd::BuildEditListing();
  RegisterAllPages();
  TLXElement::RebuildEditors();
  RegisterAllKinds();
  TLXElement::RegisterSchemas();

  Startup->Terminal.Make(Terminal);
  TLXPort::Install(*Terminal);
  // The formula language reads the channel store, so it is bound after it.
  InitFormulaBindings();
  BindRunHooks(*Terminal);
  TTerm::Install(*Terminal);
  TCons::Install(*Terminal);
  Startup->FileHandling.Make(FileHandling);
  BindFileHooks();
  BindSettingsHooks();
  Language->Code = std::string(sNoLanguage);
  Language->LoadQtTranslation();
  FormatSettings.LongTimeFormat = "hh:nn.ss";
  FormatSettings.ThousandSeparator = '\'';
  FormatSettings.ShortDateFormat = "DD.MM.YYYY";

  TabBar->SelectTab(TSheetSelect::PageEdit);
  if (ActiveSheet) {
    ActiveSheet->EditPanel->RefreshComps();
    ActiveSheet->update();
  }
  Startup->WindowMode.Make(WindowMode);
  WindowMode->Init();
  BindTrayHooks();
  IdleHook = new TIdleHook(MainForm);
}

bool TGlobal::SecondInitPending() { return !IdleHook.isNull(); }

void TGlobal::SecondInit() {
  if (!IdleHook) return;
  delete IdleHook.data();
  if (ActiveSheet) {
    ActiveSheet->EditPanel->RefreshComps();
    ActiveSheet->update();
  }
  if (FormAbout) FormAbout->FillTexts();
  TSettingLoad::LoadSettings();
  if (TCloseRequest::Asked()) {
    // Asked to end before this step (a signal, or the window's close that
    // runs it): the settings stay as they were read, to be written back so,
    // and neither the start options nor the command line apply.
    TFileLoad::LeaveUnopened();
  } else {
    TGlobalSettings::ApplyOnStart();
    // A project reopened here shows its name like any opened one.
    if (!TFileLoad::ProjectFile.empty()) TFileHandling::SetWindowTitle(true);
    TCmdArgs::Proceed();
  }
  // The stacking order of the instruments is their order in the list.
  if (ActiveSheet) {
    for (TLXElement* E : ActiveSheet->ElementList)
      if (!E->IsNested) E->raise();
    TSheet::EditPanelToFront();
  }
}

void TGlobal::Close() {
  // Whatever waits below (a question, a message, the start-up) starts
  // nothing more once it returns.
  TCloseRequest::Ask();
  WindowClosed = true;
  // Closed before the first idle step: the settings file is read first, so
  // that it is written back as it was; the rest of the start-up (the start
  // options, the last project, the command line) is skipped.
  if (SecondInitPending()) SecondInit();
  if (Terminal) Terminal->Disconnect();
  TSettingLoad::SaveSettings();
}

void TGlobal::CloseOnSignal() {
  if (SignalTaken) return;
  SignalTaken = true;
  TCloseRequest::Ask();
  // During a load or a save the window's close waits for its end; Exec
  // carries it out then.
  if (MainForm) MainForm->close();
  // Every event loop ends, a question's or a dialog's too, also when the
  // window was hidden in the tray and its close alone would end none.
  QCoreApplication::exit(0);
}

int TGlobal::Exec() {
  const int Result = QApplication::exec();
  if (TCloseRequest::Asked() && !WindowClosed && MainForm) MainForm->close();
  return Result;
}

void TGlobal::Done(std::unique_ptr<TMainForm> Window) {
  delete IdleHook.data();
  // The value being typed is stored while its object still exists; then
  // nothing is edited any more while the sheets go.
  TPropertyEditor::Clear();
  TPropertyEditor::Done();
  if (Terminal) Terminal->Disconnect();
  TTerm::Free();
  TCons::Free();
  TLXPort::FreeAll();
  DoneWebVisu();
  if (LoadSaveProgress) LoadSaveProgress->View = nullptr;
  // The dialogs' items let go of the manager before it goes.
  delete FormLoadSave;
  UnbindTrayHooks();
  // The start-up's objects in reverse order, the window among them (TStartup).
  if (!Startup) Startup = std::make_unique<TStartup>();
  Startup->Window.Window = std::move(Window);
  Startup.reset();
  TFileLoad::Hooks = TFileLoadHooks();
  TGlobalSettings::Hooks = TGlobalSettingsHooks();
  DataLossNotify.ShowNotice = nullptr;
  ElementCreatedHook = nullptr;
  ElementChangedHook = nullptr;
  ElementUpdateHook = nullptr;
  TFileLoad::Init();
  TFileLoad::ProjectFile.clear();
  TFileLoad::ProjectPath.clear();
  TCloseRequest::Clear();
  // The next start speaks German again.
  for (TResString* S : ResStringRegistry()) S->SetCurrent(nullptr);
}
