// Loads arbitrary bytes as a project with the real instrument kinds on the
// real sheets and run sheet, then lays out and paints what it loaded
// (offscreen): on the Run page, through one display pass as while connected
// with extreme values on the channels, and on the Edit page.
//
// The harness bounds the pixels of an input: an instrument's width and height
// are cut so that all of an input's instruments together cover at most
// PixelBudget pixels. Whatever costs more time or memory than pixels that
// many do follows some key's value, and libFuzzer's -timeout and
// -rss_limit_mb catch it. The replay of the seed corpus as a test keeps a
// small budget so that it stays quick; a fuzz run takes a larger one, where a
// cost that grows faster than the pixels shows too.
#include <QApplication>
#include <QFontDatabase>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>

#include "core/uChannelComments.h"
#include "core/uFileLoader.h"
#include "core/uLoadSaveProgress.h"
#include "core/uProjectsettings.h"
#include "core/uTerminal.h"
#include "editing/uEditMode.h"
#include "instruments/base/uCompileAndInit.h"
#include "instruments/base/uLXElementBasis.h"
#include "instruments/kinds/beep/uSoundManager.h"
#include "instruments/kinds/timechart/uLXTimeChart.h"
#include "instruments/uKinds.h"
#include "instruments/uSoundDevice.h"
#include "shell/uEditModeStart.h"
#include "shell/uFileHandling.h"
#include "shell/uRunSheet.h"
#include "shell/uSheet.h"
#include "shell/uSheetTabs.h"
#include "widgets/uGuiDispatcher.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUMATRA_LSAN 1
#endif
#elif defined(__SANITIZE_ADDRESS__)
#define LUMATRA_LSAN 1
#endif
#ifdef LUMATRA_LSAN
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// Pixels all instruments of one input may cover together: a replay's, and a
// fuzz run's (LLVMFuzzerInitialize runs only there).
constexpr double ReplayPixelBudget = 512.0 * 512.0;
constexpr double FuzzPixelBudget = 1024.0 * 1024.0;
double PixelBudget = ReplayPixelBudget;
// The width and height an instrument of the input in hand may have.
int EdgeLimit = MaxElementExtent;

// The values a peer sends on the channels during the display pass.
constexpr std::string_view Commands[] = {"F1",           "F-1",          "F0",        "F2147483647",
                                         "F-2147483648", "F1E300",       "F-1E300",   "F0,5",
                                         "SA",           "S-2147483648", "F4,9E-324", "S"};
constexpr int Channels = 10;

class TSilence final : public TSoundDevice {
 public:
  void StartTone(int) override {}
  void StopTone() override {}
  TKind Kind() const override { return skSilent; }
};

QApplication* App = nullptr;

// The folder the loaded project lies in, with a small picture and a lookup
// table that the seeds name by their file names; removed at the end.
std::string Folder;

void MakeFolder() {
  char Name[] = "/tmp/fuzz_projectpaint-XXXXXX";
  if (!mkdtemp(Name)) std::abort();
  Folder = std::string(Name) + "/";
  std::atexit([] { std::filesystem::remove_all(Folder); });
  QImage Picture(16, 12, QImage::Format_RGB32);
  Picture.fill(Qt::darkCyan);
  Picture.save(QString::fromStdString(Folder + "p.png"));
  Picture.save(QString::fromStdString(Folder + "p.bmp"));
  std::ofstream(Folder + "t.txt") << "0 0\n1 10\n2 15\n";
}

// An instrument's size and the sheet picture's, cut to EdgeLimit; a size
// the setter ignores stays as it is.
int Cut(int V) { return V > MaxElementExtent ? V : std::min(V, EdgeLimit); }

template <class TSetter>
TSetter Cutting(TSetter Set) {
  return [Set](TFLObject* Object, const auto& V) { Set(Object, Cut(V)); };
}

void BoundSizeEntries() {
  for (const auto& Set : FLSetList)
    for (const auto& Entry : Set->Entries) {
      if (auto* Size = dynamic_cast<TFLEIntXY*>(Entry.get()); Size && Size->Key == sKeySize && Size->SetX) {
        Size->SetX = Cutting(Size->SetX);
        Size->SetY = Cutting(Size->SetY);
      }
      auto* Picture = dynamic_cast<TFLEInteger*>(Entry.get());
      if (Picture && Set->Name == TSheet::SectionName && (Picture->Key == "picWidth" || Picture->Key == "picHeight"))
        Picture->Setter = Cutting(Picture->Setter);
    }
}

void Register() {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int Argc = 1;
  static char Name[] = "fuzz_projectpaint";
  static char* Argv[] = {Name, nullptr};
  App = new QApplication(Argc, Argv);
  {
    // fontconfig leaves a block of its configuration unreferenced; an
    // input's leak check would find it.
#ifdef LUMATRA_LSAN
    __lsan::ScopedDisabler Quiet;
#endif
    (void)QFontDatabase::families();
  }
  MakeFolder();

  InstallGuiDispatcher();
  SetSoundDevice(std::make_unique<TSilence>());
  TSoundManager::MessageHook = [](const std::string&) {};
  Terminal = new TTerminal();
  new TRunSheet();
  RunSheet->resize(640, 480);
  RunSheet->show();
  BindEditMode();
  TSheet::CreateFirstSheet();
  auto* Tabs = new TSheetTabs(RunSheet);
  Tabs->BindSheets();
  Tabs->show();

  // The project file as the start-up registers it, without the ports.
  TLoadSaveProgress::Init();
  TFileLoad::Init();
  TSheet::RegisterFileSet();
  TChannelComments::RegisterFileSet();
  TProjectGeneralSettings::Init();
  ProjectGeneralSettings->Access.GetShowCompileState = [] { return ShowCompileStateOption; };
  ProjectGeneralSettings->Access.SetShowCompileState = [](bool Value) { ShowCompileStateOption = Value; };
  TLXElement::ClassInit();
  RegisterAllKinds();
  TLXElement::RegisterSchemas();
  InitFormulaBindings();
  BoundSizeEntries();

  FileHandling = new TFileHandling();
  TFileLoad::Hooks.ClearProject = [] { FileHandling->New(); };
  TFileLoad::Hooks.BeginUpdate = [] { RunSheet->BeginUpdate(); };
  TFileLoad::Hooks.EndUpdate = [] { RunSheet->EndUpdate(); };
  TFileLoad::Hooks.AfterLoad = [] {
    if (ActiveSheet) ActiveSheet->EditPanel->RefreshComps();
  };
}

// The instruments' pixel share: the budget over the number of sections.
void ChooseEdgeLimit(std::string_view Bytes) {
  size_t Sections = 1;
  for (const std::string& Line : TFileLoad::SplitLines(Bytes))
    if (TFileLoad::IsHeader(Line)) ++Sections;
  EdgeLimit = int(std::clamp(std::sqrt(PixelBudget / double(Sections)), 1.0, double(MaxElementExtent)));
}

// What a new project leaves: one empty sheet, disconnected.
void ClearProject() {
  FileHandling->New();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool Load(std::string_view Bytes) {
  const int Fd = memfd_create("project", 0);
  if (Fd < 0) std::abort();
  if (write(Fd, Bytes.data(), Bytes.size()) != ssize_t(Bytes.size()) || lseek(Fd, 0, SEEK_SET) != 0) std::abort();
  return TFileLoad::LoadProjectFrom(Fd, Folder + "fuzz.visu", Folder);
}

// Paints the run sheet as the window shows it, and every instrument of
// every sheet whole.
void PaintAll() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  (void)RunSheet->grab();
  for (TSheet* Sheet : SheetList)
    for (TLXElement* E : Sheet->ElementList)
      if (!E->IsNested) (void)E->grab();
}

// The streams that run by themselves: not the file recorder's, which would
// write a file the input names, nor the time chart's sampling thread, whose
// ticks the pass gives by hand.
void ForEachStream(void (TLXElement::*Step)()) {
  for (TSheet* Sheet : SheetList)
    for (TLXElement* E : std::vector<TLXElement*>(Sheet->ElementList))
      if (E->IsStream && !E->Disabled && E->TypeName != "LXFileRec" && !dynamic_cast<TLXTimeChart*>(E)) (E->*Step)();
}

// The 400-ms passes while values arrive on the channels.
void RunPass() {
  Terminal->SetConnected(true);
  ForEachStream(&TLXElement::StreamStart);
  int64_t Elapsed = 0;
  for (std::string_view Value : Commands) {
    for (int C = 1; C <= Channels; ++C)
      Terminal->ProcessCommand("#" + std::to_string(C) + std::string(Value) + ";", nullptr, true);
    Elapsed += 400;
    for (TSheet* Sheet : SheetList)
      for (TLXElement* E : Sheet->ElementList)
        if (auto* Chart = dynamic_cast<TLXTimeChart*>(E)) Chart->TimerTick(Elapsed);
    TLXElement::RefreshDisplays();
  }
  PaintAll();
  ForEachStream(&TLXElement::StreamStop);
  Terminal->SetConnected(false);
}

// At the process's end, before the globals Qt made during the start-up:
// the sheets, the run sheet and the application.
void Unregister() {
  ClearProject();
  while (!SheetList.empty()) delete SheetList.back();
  delete RunSheet;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  SetSoundDevice(nullptr);
  delete Terminal;
  Terminal = nullptr;
  delete FileHandling;
  FileHandling = nullptr;
  TFileLoad::Init();
  delete App;
  App = nullptr;
}

// One input: loaded, then shown on the Run page, run, and shown on the Edit
// page.
void RunOne(std::string_view Bytes) {
  ChooseEdgeLimit(Bytes);
  ClearProject();
  Load(Bytes);

  SetHiddenElementsVisible(false);
  CompileAndInit();
  if (ShowCompileStateOption) TLXElement::ShowCompileStates();
  PaintAll();
  RunPass();
  TLXElement::HideCompileStates();

  SetHiddenElementsVisible(true);
  TSheet::EnterEditMode();
  PaintAll();
  TSheet::LeaveEditMode();
  SetHiddenElementsVisible(false);
  ClearProject();
}

// Once, before the first input, with one small project run through: what
// the start-up and a first paint make for good (the font database, the
// style's pictures) is not taken for an input's leak.
bool Registered() {
  static const bool Done = [] {
    Register();
    RunOne("LXSHEET\nLXLED\nsource \"#1\"\n");
    // After that run: Qt's globals made by then go after this.
    std::atexit(Unregister);
    return true;
  }();
  return Done;
}

}  // namespace

#ifdef LUMATRA_LIBFUZZER
// Qt's font fallback drops fontconfig's patterns unfreed as the application
// goes, so a check at the process's end would find them in every run;
// libFuzzer's check after each input still finds what an input leaks.
// Allocations keep full stacks: Qt and fontconfig keep no frame pointers, and
// the suppression of that leak (tools/lsan.supp) names a function of Qt's.
extern "C" const char* __lsan_default_options() { return "leak_check_at_exit=0:fast_unwind_on_malloc=0"; }
#endif

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  PixelBudget = FuzzPixelBudget;
  Registered();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  (void)Registered();
  RunOne(std::string_view(reinterpret_cast<const char*>(Data), Size));
  return 0;
}
