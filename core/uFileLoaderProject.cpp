// Reading and writing the project file as a whole.
#include <unistd.h>

#include <QThread>
#include <algorithm>
#include <utility>

#include "core/uCloseRequest.h"
#include "core/uFileAccess.h"
#include "core/uFileLoader.h"
#include "core/uHook.h"
#include "core/uLineFileWriter.h"
#include "core/uLoadSaveProgress.h"

namespace {

bool OnlyBlanks(std::string_view Text) {
  for (char C : Text)
    if (C != ' ' && C != '\t') return false;
  return true;
}

TLoadSaveProgress& Progress() {
  if (!LoadSaveProgress) TLoadSaveProgress::Init();
  return *LoadSaveProgress;
}

}  // namespace

void TFileLoad::Init() {
  FLSetList.clear();
  CurrFLSet = nullptr;
  CurrFLEInteger = nullptr;
  CurrFLEReal = nullptr;
  CurrFLEBool = nullptr;
  CurrFLEColor = nullptr;
  CurrFLEIntXY = nullptr;
  CurrFLEString = nullptr;
  CurrFLEFont = nullptr;
  CurrFLEEnum = nullptr;
  FLObject = nullptr;
  LineList.clear();
  LineIndex = 0;
  LineCount = 0;
  Loading = false;
  LoadStopped = false;
  StoppedFile.clear();
}

namespace {
bool IsControl(char C) { return static_cast<unsigned char>(C) < 32 || C == 127; }
}  // namespace

std::string TFileLoad::CleanLine(std::string_view Line) {
  std::string Out(Line);
  // A control character inside a text must not split the line or start a
  // false header on the next one.
  for (char& C : Out)
    if (IsControl(C)) C = ' ';
  while (!Out.empty() && Out.back() == ' ') Out.pop_back();
  return Out;
}

bool TFileLoad::KeepsText(std::string_view Text) { return std::none_of(Text.begin(), Text.end(), IsControl); }

std::vector<std::string> TFileLoad::SplitLines(std::string_view Bytes) {
  constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
  if (Bytes.substr(0, ByteOrderMark.size()) == ByteOrderMark) Bytes.remove_prefix(ByteOrderMark.size());
  std::vector<std::string> Lines;
  size_t Start = 0;
  size_t I = 0;
  while (I < Bytes.size()) {
    const char C = Bytes[I];
    if (C == '\n' || C == '\r') {
      Lines.emplace_back(Bytes.substr(Start, I - Start));
      ++I;
      if (C == '\r' && I < Bytes.size() && Bytes[I] == '\n') ++I;
      Start = I;
    } else {
      ++I;
    }
  }
  if (Start < Bytes.size()) Lines.emplace_back(Bytes.substr(Start));
  return Lines;
}

void TFileLoad::SetLines(std::string_view Bytes) {
  LineList = SplitLines(Bytes);
  LineIndex = 0;
  LineCount = int(LineList.size());
}

TFLSet* TFileLoad::FindSet(std::string_view Header) {
  for (const auto& Set : FLSetList)
    if (!Set->Name.empty() && Header.substr(0, Set->Name.size()) == Set->Name) return Set.get();
  return nullptr;
}

TFLSet* TFileLoad::SetNamed(std::string_view Name) {
  for (const auto& Set : FLSetList)
    if (Set->Name == Name) return Set.get();
  return nullptr;
}

// ---------------------------------------------------------------- writing

TLineFileWriter& TFileLoad::Writer() {
  static TLineFileWriter W;
  return W;
}

bool TFileLoad::OpenWrite() {
  Writer().Discard();
  if (ProjectFile.empty() || OnlyBlanks(ProjectFile)) return false;
  // The new text goes to a temporary file beside the old one and replaces it
  // only when it was written completely.
  return Writer().Open(ProjectFile);
}

bool TFileLoad::CloseWrite() { return Writer().Commit(); }

void TFileLoad::WriteLine(std::string_view Line) {
  if (!Writer().IsOpen()) return;
  std::string Out = CleanLine(Line);
  Out += '\n';
  Writer().Write(Out);
}

void TFileLoad::SaveSections() {
  const TProjectContent Content = Hooks.ProjectContent ? Hooks.ProjectContent() : TProjectContent();
  int ElementCount = 0;
  for (const auto& Sheet : Content.Sheets) ElementCount += int(Sheet.Elements.size());
  Progress().SetSteps(int(Content.Ports.size()) + 1 + ElementCount);

  if (TFLSet* General = SetNamed(sFLGeneralSection)) {
    FLObject = General->ObjectProvider ? General->ObjectProvider() : nullptr;
    General->SaveSet();
  }
  Progress().Step();
  if (TFLSet* Comments = SetNamed(sFLChannelCommentSection)) {
    FLObject = nullptr;
    Comments->SaveSet();
  }
  for (const auto& Port : Content.Ports) {
    FLObject = Port.Object;
    if (Port.Set) Port.Set->SaveSet();
    Progress().Step();
  }
  for (const auto& Sheet : Content.Sheets) {
    FLObject = Sheet.Sheet.Object;
    if (Sheet.Sheet.Set) Sheet.Sheet.Set->SaveSet();
    for (const auto& Element : Sheet.Elements) {
      Progress().Step();
      FLObject = Element.Object;
      if (Element.IsNested) continue;
      if (!Element.Set) {
        CallIfSet(Hooks.InternalError, std::string(sFLNoSetMessage));
        continue;
      }
      Element.Set->SaveSet();
    }
  }
  FLObject = nullptr;
}

void TFileLoad::FinishProgress() {
  Progress().SetPosition(100);
  // Only a shown bar needs the moment at 100 %.
  if (Progress().View) QThread::msleep(200);
  Progress().Close();
}

bool TFileLoad::SaveProject() {
  if (Saving || Loading) return false;
  Saving = true;
  bool OK = OpenWrite();
  if (OK) {
    Progress().Show(sFLSaveFile.Str());
    SaveSections();
    OK = CloseWrite();
    FinishProgress();
  }
  Saving = false;
  return OK;
}

// ---------------------------------------------------------------- reading

bool TFileLoad::OpenRead(int Fd) {
  LineList.clear();
  LineIndex = 0;
  LineCount = 0;
  std::string Bytes;
  if (!TFileAccess::ReadOpened(Fd, TFileAccess::MaxProjectBytes, Bytes)) return false;
  SetLines(Bytes);
  return true;
}

void TFileLoad::CloseRead() {
  LineList.clear();
  LineIndex = 0;
  LineCount = 0;
}

bool TFileLoad::ReadLine(std::string& Line) {
  if (LineIndex < 0 || LineIndex >= int(LineList.size())) {
    Line.clear();
    return false;
  }
  Line = LineList[size_t(LineIndex)];
  ++LineIndex;
  return true;
}

void TFileLoad::UnreadLine() {
  if (LineIndex > 0) --LineIndex;
}

bool TFileLoad::LoadLines() {
  std::string Line;
  bool Whole = true;
  while (ReadLine(Line)) {
    if (!IsHeader(Line)) continue;
    Progress().SetPosition(int(int64_t(LineIndex) * 95 / std::max(LineCount, 1) + 5));
    // The program is to end: a load stops at the next section.
    if (TCloseRequest::Asked()) {
      Whole = false;
      break;
    }
    if (TFLSet* Set = FindSet(Line)) Set->LoadSet();
  }
  FLObject = nullptr;
  return Whole;
}

bool TFileLoad::LoadProject() { return LoadProjectFrom(ProjectFile, ProjectPath); }

void TFileLoad::LeaveUnopened() {
  if (ProjectFile.empty()) return;
  StoppedFile = std::exchange(ProjectFile, {});
  LoadStopped = true;
}

bool TFileLoad::LoadProjectFrom(std::string FileName, std::string Folder) {
  const int Fd = FileName.empty() || OnlyBlanks(FileName)
                     ? -1
                     : TFileAccess::OpenRegular(FileName, TFileAccess::MaxProjectBytes);
  return LoadProjectFrom(Fd, std::move(FileName), std::move(Folder));
}

bool TFileLoad::LoadProjectFrom(int Fd, std::string FileName, std::string Folder) {
  const auto DropFile = [Fd] {
    if (Fd >= 0) ::close(Fd);
    return false;
  };
  if (Saving || Loading) return DropFile();
  LoadStopped = false;
  StoppedFile.clear();
  if (TCloseRequest::Asked()) {
    DropFile();
    // Asked before it began: stopped before its first section. The file
    // stays the last project.
    StoppedFile = FileName;
    LoadStopped = true;
    return false;
  }
  Loading = true;
  Progress().Show(sFLLoadFile.Str());
  Progress().SetPosition(5);
  CallIfSet(Hooks.BeforeLoad);
  // The file is read before anything changes: a file that cannot be read
  // leaves the current project as it is.
  if (!OpenRead(Fd)) {
    Progress().Close();
    Loading = false;
    return false;
  }
  // Emptying the project forgets its file name; the new one comes after.
  CallIfSet(Hooks.ClearProject);
  ProjectFile = FileName;
  ProjectPath = Folder;
  CallIfSet(Hooks.BeginUpdate);
  const bool Whole = LoadLines();
  if (!Whole) {
    CallIfSet(Hooks.EndUpdate);
    // The program ends: nothing more to show, and the half that was read is
    // not the project the file holds, so nothing may save it under that
    // name. The file itself is whole and stays the last project.
    CloseRead();
    Progress().Close();
    StoppedFile = ProjectFile;
    ProjectFile.clear();
    LoadStopped = true;
    Loading = false;
    return false;
  }
  CloseRead();
  // The bar finishes while the sheets still wait: the events it lets run
  // paint nothing of them, so what the page after the load does not show
  // (the Edit page's snapshots when the Run page follows) is never made.
  FinishProgress();
  CallIfSet(Hooks.EndUpdate);
  CallIfSet(Hooks.AfterLoad);
  Loading = false;
  return true;
}
