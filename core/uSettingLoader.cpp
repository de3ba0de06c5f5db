/*
 * Saves and loads the settings file as a run of sections, one per registered set. Create puts a
 * set in SLSetList; saving opens a file and lets the sets write in list order, while loading reads
 * the whole file into memory and hands each recognised header's section to its set. Sets reach the
 * file through TSettingLoad's line functions, which share one file state. That state serves either
 * reading or writing, and CloseFile must end a save because only it commits.
 */
#include "core/uSettingLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "core/uFileAccess.h"
#include "core/uLineFileWriter.h"

namespace {

// NextLine is the index of the next unread entry of Lines. HasPushedLine is kept apart from
// PushedLine because an empty line can be pushed back too.
struct TSettingFileState {
  TLineFileWriter Writer;
  std::vector<std::string> Lines;
  size_t NextLine = 0;
  bool Reading = false;
  std::string PushedLine;
  bool HasPushedLine = false;
};

TSettingFileState& State() {
  static TSettingFileState S;
  return S;
}

// "/a" and "/a/" both give "/a/b" for the name "b"; an empty folder gives the bare name, which is
// relative to the working directory.
std::string JoinPath(const std::string& Folder, std::string_view Name) {
  if (Folder.empty()) return std::string(Name);
  std::string Path = Folder;
  if (Path.back() != '/') Path += '/';
  Path += Name;
  return Path;
}

bool FolderWritable(const std::string& Folder) {
  const QFileInfo Info(QString::fromStdString(Folder));
  return Info.isDir() && Info.isWritable();
}

bool FileExists(const std::string& Path) { return QFileInfo(QString::fromStdString(Path)).isFile(); }

bool OpenSaveFile(const std::string& Path) { return State().Writer.Open(Path); }

std::string TrimRight(std::string_view Text) {
  size_t End = Text.size();
  while (End > 0 && (Text[End - 1] == ' ' || Text[End - 1] == '\t')) --End;
  return std::string(Text.substr(0, End));
}

}  // namespace

// ---------------------------------------------------------------- sets

TSLSet* TSLSet::Create(std::string_view Name, TFLObject* Owner) {
  std::unique_ptr<TSLSet> Set(new TSLSet());
  Set->SetName(Name);
  Set->Owner = Owner;
  // The raw pointer is taken before the move empties Set; it stays valid because the move passes
  // on ownership without relocating the object.
  CurrFLSet = Set.get();
  TSettingLoad::SLSetList.push_back(std::move(Set));
  return static_cast<TSLSet*>(CurrFLSet);
}

void TSLSet::LoadSet() {
  FLObject = Owner;
  ReadSection(Owner);
}

void TSLSet::PutLine(std::string_view Line) { TSettingLoad::WriteLine(Line); }

bool TSLSet::GetLine(std::string& Line) { return TSettingLoad::ReadLine(Line); }

void TSLSet::UngetLine(const std::string& Line) { TSettingLoad::UnreadLine(Line); }

// ---------------------------------------------------------------- file

void TSettingLoad::Init() {
  // CurrFLSet may point into the list, so it is cleared before the sets are destroyed and would
  // otherwise dangle.
  for (const auto& Set : SLSetList)
    if (CurrFLSet == Set.get()) CurrFLSet = nullptr;
  SLSetList.clear();
}

std::string TSettingLoad::EffectiveProgramFolder() {
  if (!ProgramFolder.empty()) return ProgramFolder;
  if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath().toStdString();
  // Without an application object Qt cannot give its folder, so the link to the running executable
  // is resolved; canonicalPath returns the folder without the file name.
  return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath().toStdString();
}

std::string TSettingLoad::EffectiveConfigFolder() {
  if (!ConfigFolder.empty()) return ConfigFolder;
  const QString Xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
  // Relative values are to be ignored.
  if (!Xdg.isEmpty() && QDir::isAbsolutePath(Xdg)) return (Xdg + QStringLiteral("/lumatra")).toStdString();
  return (QDir::homePath() + QStringLiteral("/.config/lumatra")).toStdString();
}

std::string TSettingLoad::SettingsFileForWriting() {
  const std::string Program = EffectiveProgramFolder();
  if (FolderWritable(Program)) return JoinPath(Program, sSettingsFileName);
  return JoinPath(EffectiveConfigFolder(), sSettingsFileName);
}

std::string TSettingLoad::SettingsFileForReading() {
  const std::string Program = EffectiveProgramFolder();
  const std::string InProgram = JoinPath(Program, sSettingsFileName);
  const std::string InConfig = JoinPath(EffectiveConfigFolder(), sSettingsFileName);
  // Read from where the last save went, so settings saved in the user's
  // folder are not hidden by a copy in a read-only program folder.
  if (FolderWritable(Program) && FileExists(InProgram)) return InProgram;
  if (FileExists(InConfig)) return InConfig;
  // This path may not exist; OpenRead then fails and LoadSettings leaves everything as it was.
  return InProgram;
}

bool TSettingLoad::OpenWrite() {
  CloseFile();
  const std::string Program = EffectiveProgramFolder();
  if (FolderWritable(Program) && OpenSaveFile(JoinPath(Program, sSettingsFileName))) return true;
  // Reached also when the program folder looks writable but the file there could not be opened.
  const std::string Config = EffectiveConfigFolder();
  if (!QDir().mkpath(QString::fromStdString(Config))) return false;
  return OpenSaveFile(JoinPath(Config, sSettingsFileName));
}

bool TSettingLoad::OpenRead() {
  // Closing first commits a file still open for writing and drops a pushed-back line, so nothing
  // of an earlier pass shows up in this one.
  CloseFile();
  std::string Bytes;
  if (!TFileAccess::ReadRegular(SettingsFileForReading(), TFileAccess::MaxSettingsBytes, Bytes)) return false;
  auto& S = State();
  S.Lines = TFileLoad::SplitLines(Bytes);
  S.NextLine = 0;
  S.Reading = true;
  return true;
}

bool TSettingLoad::CloseFile() {
  auto& S = State();
  // With no file open for writing there is nothing to commit, so ending a read gives true.
  const bool OK = S.Writer.IsOpen() ? S.Writer.Commit() : true;
  S.Lines.clear();
  S.NextLine = 0;
  S.Reading = false;
  S.HasPushedLine = false;
  S.PushedLine.clear();
  return OK;
}

void TSettingLoad::WriteLine(std::string_view Line) {
  auto& S = State();
  if (!S.Writer.IsOpen()) return;
  std::string Out = TFileLoad::CleanLine(Line);
  Out += '\n';
  S.Writer.Write(Out);
}

bool TSettingLoad::ReadLine(std::string& Line) {
  auto& S = State();
  // The pushed line comes before the file's next line and is delivered once, even when Lines is
  // used up.
  if (S.HasPushedLine) {
    S.HasPushedLine = false;
    Line = std::move(S.PushedLine);
    S.PushedLine.clear();
    return true;
  }
  if (!S.Reading || S.NextLine >= S.Lines.size()) {
    Line.clear();
    return false;
  }
  Line = S.Lines[S.NextLine++];
  return true;
}

void TSettingLoad::UnreadLine(const std::string& Line) {
  auto& S = State();
  S.PushedLine = Line;
  S.HasPushedLine = true;
}

bool TSettingLoad::SaveSettings() {
  if (!OpenWrite()) return false;
  for (const auto& Set : SLSetList) {
    FLObject = Set->Owner;
    Set->SaveSet();
  }
  // Owners may be destroyed after the save, so no pointer to the last one is kept.
  FLObject = nullptr;
  return CloseFile();
}

void TSettingLoad::LoadSettings() {
  if (!OpenRead()) return;
  std::string Line;
  while (ReadLine(Line)) {
    if (!TFileLoad::IsHeader(Line)) continue;
    for (const auto& Set : SLSetList) {
      const std::string Name = TrimRight(Set->Name);
      // Only the start of the header is compared, and the first match in list order wins: with
      // sets "AB" and "ABC" in that order, a header starting with "ABC" goes to "AB". An empty
      // name would match every header and is skipped.
      if (!Name.empty() && Line.compare(0, Name.size(), Name) == 0) {
        Set->LoadSet();
        // LoadSet has moved the shared read position, so the search for the next header goes on
        // from there; the lines of a header without a set are passed over by the outer loop.
        break;
      }
    }
  }
  FLObject = nullptr;
  CloseFile();
}
