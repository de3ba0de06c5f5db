// Feeds arbitrary bytes to the project-file reader with sets of every entry
// kind registered, then checks that every object it filled writes a section
// that reads back into a fresh object unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/uChannelComments.h"
#include "core/uFileLoader.h"
#include "core/uLoadSaveProgress.h"
#include "core/uProjectsettings.h"
#include "core/uTerminal.h"

namespace {

struct TFuzzObject : TFLObject {
  int Integer = 0;
  double Real = 0;
  bool Flag = false;
  TColor Color = 0;
  int X = 0, Y = 0;
  std::string Text;
  TFLFont Font;
  int Choice = 0;
  int Items[4] = {0, 0, 0, 0};
};

std::vector<std::unique_ptr<TFuzzObject>> Created;
std::vector<std::string> CustomLines;
TFLSet* ObjectSet = nullptr;

TFLObject* NewObject() {
  if (Created.size() >= 1000) return nullptr;  // an input of endless sections
  Created.push_back(std::make_unique<TFuzzObject>());
  return Created.back().get();
}

void Register() {
  using T = TFuzzObject;
  TLoadSaveProgress::Init();
  TFileLoad::Init();
  TProjectGeneralSettings::Init();
  static TTerminal Store;
  Terminal = &Store;
  TChannelComments::RegisterFileSet();
  ObjectSet = TFLSet::Create("LXOBJECT", NewObject);
  TFLEInteger::Create("integer")->Bind<T>(&T::Integer, [](T& O, int V) { O.Integer = V; });
  TFLEReal::Create("real")->Bind<T>(&T::Real, [](T& O, double V) { O.Real = V; });
  TFLEBool::Create<T>("flag", &T::Flag, [](T& O, bool V) { O.Flag = V; });
  TFLEColor::Create("color")->Bind<T>(&T::Color, [](T& O, TColor V) { O.Color = V; });
  TFLEIntXY::Create("position")
      ->Bind<T>(
          &T::X, [](T& O, int V) { O.X = V; }, &T::Y, [](T& O, int V) { O.Y = V; });
  TFLEString::Create("text")->Bind<T>(&T::Text, [](T& O, const std::string& V) { O.Text = V; });
  TFLEFont::Create("font")->Bind<T>(&T::Font, [](T& O, const TFLFont& V) { O.Font = V; });
  TFLEEnum::Create("choice")->Bind<T>(&T::Choice, [](T& O, int V) { O.Choice = V; })->Names = {"one", "Two", "THREE"};
  for (int I = 1; I <= 3; ++I) {
    TFLEInteger* E = TFLEInteger::Create("item" + std::to_string(I));
    E->Bind<T>([](T& O) { return O.Items[IndexedPropertyIndex]; },
               [](T& O, int V) { O.Items[IndexedPropertyIndex & 3] = V; });
    E->Index = I;
  }
  TFLSet::Create("LXNOTHING", [] { return static_cast<TFLObject*>(nullptr); });
  TFLEInteger::Create("integer");
  TFLSet::Create("LXCUSTOM")->SetCustomIO([] {}, [](std::string& Line) { CustomLines.push_back(Line); });
}

// The section as SaveSet writes it, without the file.
std::string SectionText(TFLObject* Object) {
  std::string Text = ObjectSet->Name + "\n";
  for (const auto& Entry : ObjectSet->Entries)
    if (Entry->Save) Text += TFileLoad::CleanLine(Entry->Key + ' ' + Entry->ValueToText(Object)) + "\n";
  return Text;
}

// The comment section as its writer writes it.
std::string CommentText() {
  std::string Text = std::string(sFLChannelCommentSection) + "\n";
  for (int N = TChannelComments::FirstChannel; N <= TChannelComments::LastChannel; ++N) {
    const std::string& Comment = Terminal->Kanal[size_t(N)].Comment;
    if (!Comment.empty()) Text += TFileLoad::CleanLine(std::to_string(N) + ' ' + Comment) + "\n";
  }
  return Text;
}

void LoadBytes(std::string_view Bytes) {
  TFileLoad::SetLines(Bytes);
  TFileLoad::LoadLines();
  TFileLoad::CloseRead();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static const bool Registered = (Register(), true);
  (void)Registered;
  Created.clear();
  CustomLines.clear();
  Terminal->ClearComments();
  LoadBytes(std::string_view(reinterpret_cast<const char*>(Data), Size));

  // The comments read write a section that reads back the same, except a
  // comment of blanks only: its line is the bare number, which reads as none.
  const std::string Comments = CommentText();
  std::string Expected;
  for (const std::string& Line : TFileLoad::SplitLines(Comments))
    if (TFileLoad::IsHeader(Line) || Line.find(' ') != std::string::npos) Expected += Line + "\n";
  Terminal->ClearComments();
  LoadBytes(Comments);
  if (CommentText() != Expected) std::abort();

  // What was read writes a section that reads back the same.
  std::vector<std::unique_ptr<TFuzzObject>> Loaded = std::move(Created);
  for (const auto& Object : Loaded) {
    const std::string First = SectionText(Object.get());
    Created.clear();
    LoadBytes(First);
    if (Created.size() != 1) std::abort();
    if (SectionText(Created.front().get()) != First) std::abort();
  }
  Created.clear();
  return 0;
}
