#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/uFLAccessors.h"
#include "core/uFLFont.h"
#include "core/uIndexedPropertyIndex.h"
#include "core/uResString.h"
#include "core/uTColor.h"

// The sectioned text format of project and settings files: a header line
// holding a section name, then one line per setting ("key value"). Each kind
// of saved object registers one file set whose typed entries are bound to
// the getters and setters of its class.
//
// A set is built once at start-up; each entry joins the set created last:
//   TFLSet::Create("LXBUTTON", [] { return TLXButton::ElemCreate(); });
//   TFLEInteger::Create("decimal")->Bind<TLXButton>(&TLXButton::GetDecimal, &TLXButton::SetDecimal);
//   TFLEBool::Create<TLXButton>("showName", &TLXButton::GetShowName, &TLXButton::SetShowName);
//   TFLEEnum::Create("mode")->Bind<TLXButton>(...)->Names = {"push", "toggle"};
// A getter is V C::Get() const, void C::Get(V&), a data member pointer or a
// callable taking C&; a setter takes C& and the value.

// Every section name begins with this prefix; on reading, a line whose first
// character is its first letter ends the section being read.
inline constexpr std::string_view FLSectionPrefix = "LX";
// Section names and keys hold at most this many characters.
inline constexpr size_t FLMaxNameLength = 16;

class TFLSet;

// One entry of a set: one line made of the key, one blank and the value text.
class TFLEintrag {
 public:
  virtual ~TFLEintrag() = default;
  TFLEintrag(const TFLEintrag&) = delete;
  TFLEintrag& operator=(const TFLEintrag&) = delete;

  std::string Key;  // at most FLMaxNameLength characters
  int Index = 0;    // handed to the accessors through IndexedPropertyIndex
  bool Indexed = false;
  bool Save = true;  // only entries with Save on are written

  // The value text of Object's setting.
  virtual std::string ValueToText(TFLObject* Object) = 0;
  // Line is the whole entry line; its value text is everything after the
  // key and its blank. The setter runs only when the value text parses.
  virtual void TextToValue(TFLObject* Object, std::string_view Line) = 0;
  virtual void ValueCopy(TFLObject* Dest, TFLObject* Source);

 protected:
  explicit TFLEintrag(std::string_view Key);
  std::string_view ValueText(std::string_view Line) const;
  void SelectIndex() const { IndexedPropertyIndex = static_cast<uint32_t>(Index); }
};

// Entry kinds with one value of type V and one accessor pair.
template <class Self, class V>
class TFLEValue : public TFLEintrag {
 public:
  std::function<bool(TFLObject*, V&)> Getter;
  std::function<void(TFLObject*, const V&)> Setter;

  template <class C, class G, class S>
  Self* Bind(G Get, S Set) {
    Getter = fl_detail::BindGetter<C, V>(std::move(Get));
    Setter = fl_detail::BindSetter<C, V>(std::move(Set));
    return static_cast<Self*>(this);
  }

  void ValueCopy(TFLObject* Dest, TFLObject* Source) override {
    V Value{};
    if (!GetValue(Source, Value)) return;
    SetValue(Dest, Value);
  }

 protected:
  using TFLEintrag::TFLEintrag;
  // The value of Object; false (Value untouched) without getter or for an
  // object of another class.
  bool GetValue(TFLObject* Object, V& Value) const {
    if (!Getter) return false;
    SelectIndex();
    return Getter(Object, Value);
  }
  void SetValue(TFLObject* Object, const V& Value) const {
    if (!Setter) return;
    SelectIndex();
    Setter(Object, Value);
  }
};

class TFLEInteger final : public TFLEValue<TFLEInteger, int> {
 public:
  static TFLEInteger* Create(std::string_view Key);
  std::string ValueToText(TFLObject* Object) override;
  void TextToValue(TFLObject* Object, std::string_view Line) override;

 private:
  using TFLEValue::TFLEValue;
};

class TFLEReal final : public TFLEValue<TFLEReal, double> {
 public:
  static TFLEReal* Create(std::string_view Key);
  std::string ValueToText(TFLObject* Object) override;
  void TextToValue(TFLObject* Object, std::string_view Line) override;

 private:
  using TFLEValue::TFLEValue;
};

class TFLEBool final : public TFLEValue<TFLEBool, bool> {
 public:
  // A Boolean entry takes its accessors when it is created.
  template <class C, class G, class S>
  static TFLEBool* Create(std::string_view Key, G Get, S Set) {
    return Create(Key)->template Bind<C>(std::move(Get), std::move(Set));
  }
  static TFLEBool* Create(std::string_view Key);
  std::string ValueToText(TFLObject* Object) override;
  void TextToValue(TFLObject* Object, std::string_view Line) override;

 private:
  using TFLEValue::TFLEValue;
};

class TFLEColor final : public TFLEValue<TFLEColor, TColor> {
 public:
  static TFLEColor* Create(std::string_view Key);
  std::string ValueToText(TFLObject* Object) override;
  void TextToValue(TFLObject* Object, std::string_view Line) override;

 private:
  using TFLEValue::TFLEValue;
};

class TFLEString final : public TFLEValue<TFLEString, std::string> {
 public:
  static TFLEString* Create(std::string_view Key);
  std::string ValueToText(TFLObject* Object) override;
  void TextToValue(TFLObject* Object, std::string_view Line) override;

 private:
  using TFLEValue::TFLEValue;
};

class TFLEFont final : public TFLEValue<TFLEFont, TFLFont> {
 public:
  static TFLEFont* Create(std::string_view Key);
  std::string ValueToText(TFLObject* Object) override;
  void TextToValue(TFLObject* Object, std::string_view Line) override;

 private:
  using TFLEValue::TFLEValue;
};

// The value is the index of a name in Names.
class TFLEEnum final : public TFLEValue<TFLEEnum, int> {
 public:
  std::vector<std::string> Names;

  static TFLEEnum* Create(std::string_view Key);
  std::string ValueToText(TFLObject* Object) override;
  void TextToValue(TFLObject* Object, std::string_view Line) override;

 private:
  using TFLEValue::TFLEValue;
};

// Two integers with an accessor pair each, written 'x=10 y=20'.
class TFLEIntXY final : public TFLEintrag {
 public:
  std::function<bool(TFLObject*, int&)> GetX, GetY;
  std::function<void(TFLObject*, const int&)> SetX, SetY;

  static TFLEIntXY* Create(std::string_view Key);
  template <class C, class GX, class SX, class GY, class SY>
  TFLEIntXY* Bind(GX GetXFn, SX SetXFn, GY GetYFn, SY SetYFn) {
    GetX = fl_detail::BindGetter<C, int>(std::move(GetXFn));
    SetX = fl_detail::BindSetter<C, int>(std::move(SetXFn));
    GetY = fl_detail::BindGetter<C, int>(std::move(GetYFn));
    SetY = fl_detail::BindSetter<C, int>(std::move(SetYFn));
    return this;
  }
  std::string ValueToText(TFLObject* Object) override;
  void TextToValue(TFLObject* Object, std::string_view Line) override;
  void ValueCopy(TFLObject* Dest, TFLObject* Source) override;
  // Parses a pair value text; false leaves X and Y as they were.
  static bool ParsePair(std::string_view Value, int& X, int& Y);

 private:
  using TFLEintrag::TFLEintrag;
  bool Get(TFLObject* Object, int& X, int& Y) const;
  void Set(TFLObject* Object, int X, int Y) const;
};

// One registered section: its name, its entries in writing order and the
// provider of the object they fill while the section is loaded.
class TFLSet {
 public:
  using TObjectProvider = std::function<TFLObject*()>;

  virtual ~TFLSet() = default;
  TFLSet(const TFLSet&) = delete;
  TFLSet& operator=(const TFLSet&) = delete;

  std::string Name;  // at most FLMaxNameLength characters
  std::vector<std::unique_ptr<TFLEintrag>> Entries;
  TObjectProvider ObjectProvider;
  bool CustomIO = false;
  std::function<void()> CustomWriter;
  std::function<void(std::string& Line)> CustomReader;

  // A new project-file set, appended to FLSetList; it becomes CurrFLSet.
  static TFLSet* Create(std::string_view Name, TObjectProvider Provider = {});

  // The writer and reader replace the entries when saving and loading.
  void SetCustomIO(std::function<void()> Writer, std::function<void(std::string& Line)> Reader);
  // Writes the header and the entries of FLObject (set by the caller).
  virtual void SaveSet();
  // Reads the section's lines right after its header: FLObject := the
  // provider's object; the next header is given back to the reader.
  virtual void LoadSet();
  // Hands one entry line to its entry; Index is where the next line is expected.
  void ParseLine(std::string_view Line, int& Index);
  void ValueCopy(TFLObject* Dest, TFLObject* Source);

 protected:
  TFLSet() = default;
  void SetName(std::string_view Text);
  // The lines of the file the set belongs to.
  virtual void PutLine(std::string_view Line);
  virtual bool GetLine(std::string& Line);
  virtual void UngetLine(const std::string& Line);
  // Reads up to the next header into Object; without an object the lines are
  // skipped (a custom reader without provider works on its own data).
  void ReadSection(TFLObject* Object);
};

// Every registered project-file set, in registration order.
extern std::vector<std::unique_ptr<TFLSet>> FLSetList;
extern TFLSet* CurrFLSet;
extern TFLEInteger* CurrFLEInteger;
extern TFLEReal* CurrFLEReal;
extern TFLEBool* CurrFLEBool;
extern TFLEColor* CurrFLEColor;
extern TFLEIntXY* CurrFLEIntXY;
extern TFLEString* CurrFLEString;
extern TFLEFont* CurrFLEFont;
extern TFLEEnum* CurrFLEEnum;
extern TFLObject* FLObject;
extern TFLObject* ValueCopySource;
extern TFLObject* ValueCopyDest;

// One saved object with its set, as the project's owners hand them out.
struct TFLSavedItem {
  TFLObject* Object = nullptr;
  TFLSet* Set = nullptr;
  bool IsNested = false;  // hidden sub-element: saved by its owner
};
struct TFLSavedSheet {
  TFLSavedItem Sheet;
  std::vector<TFLSavedItem> Elements;  // in the sheet's element order
};
// Ports and sheets of the current project in file order.
struct TProjectContent {
  std::vector<TFLSavedItem> Ports;
  std::vector<TFLSavedSheet> Sheets;
};

// What the project file needs from the rest of the program; the start-up
// fills these. Unset hooks are skipped.
struct TFileLoadHooks {
  std::function<TProjectContent()> ProjectContent;  // port list, sheets and their elements
  std::function<void()> ClearProject;               // empties the project before a load
  std::function<void()> BeforeLoad;                 // the property editor lets go
  std::function<void()> BeginUpdate, EndUpdate;     // run sheet suspended until the progress closes
  std::function<void()> AfterLoad;                  // edit overlay's snapshots out of date
  std::function<void(const std::string& Message)> InternalError;
};

// Section names of the project file that the file itself writes in order.
inline constexpr std::string_view sFLGeneralSection = "LXGENERAL";
inline constexpr std::string_view sFLChannelCommentSection = "LXCHANNELCOMMENT";
// Resource strings (key, German text) and the programming-error message.
inline TResString sFLSaveFile{"ufileloader.sflsavefile", "Speichert Datei"};
inline TResString sFLLoadFile{"ufileloader.sflloadfile",
                              "L\xC3\xA4"
                              "dt Datei"};
inline constexpr std::string_view sFLNoSetMessage = "LXFileLoadSet not assigned in Unit uInit!";

class TLineFileWriter;

// Reading and writing the project file ("*.visu") section by section.
class TFileLoad {
 public:
  static inline std::string ProjectFile;  // full name of the current project file
  static inline std::string ProjectPath;  // its folder, ending with a separator
  static inline bool Saving = false;
  static inline bool Loading = false;
  // The last load was stopped because the program is to end: what was read
  // stays, the file name is cleared and the caller leaves the rest to the
  // end of the program.
  static inline bool LoadStopped = false;
  // The file of that stopped load. It is intact, so the settings keep
  // naming it as the last project.
  static inline std::string StoppedFile;
  static inline std::vector<std::string> LineList;  // lines of the file being read
  static inline int LineIndex = 0;
  static inline int LineCount = 0;
  static inline TFileLoadHooks Hooks;

  // Empties FLSetList and the line list.
  static void Init();
  // Writes the whole project to ProjectFile; false when it could not be
  // written completely (the previous file then stays as it was).
  static bool SaveProject();
  // Loads ProjectFile; see LoadProjectFrom.
  static bool LoadProject();
  // Reads FileName completely first: when it cannot be read, nothing changes
  // and the result is false. Otherwise the project is emptied (ClearProject),
  // ProjectFile and ProjectPath take the given names and the sections load.
  // Once the program is asked to end (TCloseRequest), the load stops at
  // the next section, or does not begin: the result is false and
  // LoadStopped is set.
  static bool LoadProjectFrom(std::string FileName, std::string Folder);
  // The same for the file already opened as Fd (TFileAccess::OpenRegular;
  // taken over and closed, -1 when its name was refused), kept under
  // FileName and Folder.
  static bool LoadProjectFrom(int Fd, std::string FileName, std::string Folder);
  // The program ends before the project named by ProjectFile was opened:
  // it stays unopened, as a load stopped before its first section, so that
  // nothing saves the empty project under its name while the settings keep
  // naming it.
  static void LeaveUnopened();
  // The last project as the settings name it: the open project's file, or
  // the file whose load the program's end stopped.
  static const std::string& LastProjectFile() { return ProjectFile.empty() ? StoppedFile : ProjectFile; }

  static bool OpenWrite();
  // Renames the written file over the old one; false when anything failed,
  // and then the old file stays as it was.
  static bool CloseWrite();
  // Reads the file opened as Fd (closed here; -1 reads nothing) into
  // LineList; false when there is none or reading fails.
  static bool OpenRead(int Fd);
  static void CloseRead();
  // The line without trailing blanks and control characters and with its
  // other control characters as blanks, ended by a line feed.
  static void WriteLine(std::string_view Line);
  static bool ReadLine(std::string& Line);
  static void UnreadLine();

  // The first registered set whose name the header line begins with.
  static TFLSet* FindSet(std::string_view Header);
  // The set registered under exactly this name.
  static TFLSet* SetNamed(std::string_view Name);
  // Fills LineList from file bytes: lines end at LF, CR LF or a lone CR.
  static void SetLines(std::string_view Bytes);
  // Dispatches the lines of LineList to the registered sets; false when a
  // request to close the program stopped it.
  static bool LoadLines();
  // A line as WriteLine writes it, without the line feed.
  static std::string CleanLine(std::string_view Line);
  // Whether a text between quotes comes back as it is from a line
  // CleanLine wrote: it holds no control character.
  static bool KeepsText(std::string_view Text);
  // A leading UTF-8 byte-order mark is skipped (other programs write one).
  static std::vector<std::string> SplitLines(std::string_view Bytes);
  // Whether a read line starts a section.
  static bool IsHeader(std::string_view Line) { return !Line.empty() && Line[0] == FLSectionPrefix[0]; }

 private:
  static TLineFileWriter& Writer();
  static void SaveSections();
  static void FinishProgress();
};
