// Feeds arbitrary bytes to the project-file reader with sets of every entry
// kind registered, then checks that every object it filled writes a section
// that reads back into a fresh object unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/uFileLoader.h"
#include "core/uLoadSaveProgress.h"
#include "core/uProjectsettings.h"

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
  ObjectSet = TFLSet::Create("LXOBJECT", NewObject);
  TFLEInteger::Create("integer")->Bind<T>(&T::Integer, [](T& O, int V) { O.Integer = V; });
  TFLEReal::Create("real")->Bind<T>(&T::Real, [](T& O, double V) { O.Real = V; });
  TFLEBool::Create<T>("flag", &T::Flag, [](T& O, bool V) { O.Flag = V; });
  TFLEColor::Create("color")->Bind<T>(&T::Color, [](T& O, TColor V) { O.Color = V; });
  TFLEIntXY::Create("position")
      ->Bind<T>(&T::X, [](T& O, int V) { O.X = V; }, &T::Y, [](T& O, int V) { O.Y = V; });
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static const bool Registered = (Register(), true);
  (void)Registered;
  Created.clear();
  CustomLines.clear();
  TFileLoad::SetLines(std::string_view(reinterpret_cast<const char*>(Data), Size));
  TFileLoad::LoadLines();
  TFileLoad::CloseRead();

  // What was read writes a section that reads back the same.
  std::vector<std::unique_ptr<TFuzzObject>> Loaded = std::move(Created);
  for (const auto& Object : Loaded) {
    const std::string First = SectionText(Object.get());
    Created.clear();
    TFileLoad::SetLines(First);
    TFileLoad::LoadLines();
    TFileLoad::CloseRead();
    if (Created.size() != 1) std::abort();
    if (SectionText(Created.front().get()) != First) std::abort();
  }
  Created.clear();
  return 0;
}
