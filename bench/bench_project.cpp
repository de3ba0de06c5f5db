// Saving and loading a project of 1,000 instruments: one sheet holding 1,000
// sections of 26 entries each, of every entry kind an instrument has.
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

#include "BenchGoals.h"
#include "core/uFileLoader.h"
#include "core/uLoadSaveProgress.h"
#include "core/uProjectsettings.h"

namespace {

// The goal names and limits at the end of the file are written for this count, so a change here
// calls for new ones there.
constexpr int InstrumentCount = 1000;

// What an instrument keeps in the file, roughly a display with a scale.
struct TInstrumentValues {
  int Left = 0, Top = 0, Width = 120, Height = 40;
  int Channel = 0, Decimals = 2, TabOrder = 0, Interval = 400;
  double Minimum = 0, Maximum = 100, Factor = 1, Offset = 0;
  bool ShowName = true, ShowUnit = true, Visible = true, ReadOnly = false;
  TColor Color = 0x00FFFFFF, BackColor = 0x00C0C0C0, AlarmColor = 0x000000FF;
  std::string Name, Caption, Unit, Formula;
  TFLFont Font, CaptionFont;
  int Alignment = 0, Style = 0;

  // Compares every field, the doubles exactly, so BM_LoadProject passes only if each value
  // survives the text in the file unchanged. A new field joins the comparison by itself and needs
  // an entry in RegisterSets once MakeProject gives it a value of its own.
  bool operator==(const TInstrumentValues&) const = default;
};

// The values are a base of their own so that BM_LoadProject can copy and compare them without the
// TFLObject part.
struct TBenchInstrument : TFLObject, TInstrumentValues {};

struct TBenchSheet : TFLObject {
  std::string Caption = "Sheet 1";
};

// These own the objects. The factories hand out plain pointers, which stay good while the vector
// grows, because only the unique_ptrs move, and end with clear().
std::vector<std::unique_ptr<TBenchInstrument>> Instruments;
std::vector<std::unique_ptr<TBenchSheet>> Sheets;
TFLSet* InstrumentSet = nullptr;
TFLSet* SheetSet = nullptr;

TFLObject* NewInstrument() {
  Instruments.push_back(std::make_unique<TBenchInstrument>());
  return Instruments.back().get();
}

TFLObject* NewSheet() {
  Sheets.push_back(std::make_unique<TBenchSheet>());
  return Sheets.back().get();
}

// The entry calls name no set, so keep each group below its own TFLSet::Create: the first caption
// binds to TBenchSheet, everything after LXDISPLAY to TBenchInstrument.
void RegisterSets() {
  using T = TBenchInstrument;
  TLoadSaveProgress::Init();
  TFileLoad::Init();
  TProjectGeneralSettings::Init();
  SheetSet = TFLSet::Create("LXSHEET", NewSheet);
  TFLEString::Create("caption")->Bind<TBenchSheet>(&TBenchSheet::Caption,
                                                   [](TBenchSheet& S, const std::string& V) { S.Caption = V; });
  InstrumentSet = TFLSet::Create("LXDISPLAY", NewInstrument);
// Each macro uses the field twice, as a member pointer to read it and in a lambda that writes it.
#define INT_ENTRY(Key, Field) TFLEInteger::Create(Key)->Bind<T>(&T::Field, [](T& O, int V) { O.Field = V; })
#define REAL_ENTRY(Key, Field) TFLEReal::Create(Key)->Bind<T>(&T::Field, [](T& O, double V) { O.Field = V; })
#define BOOL_ENTRY(Key, Field) TFLEBool::Create<T>(Key, &T::Field, [](T& O, bool V) { O.Field = V; })
#define COLOR_ENTRY(Key, Field) TFLEColor::Create(Key)->Bind<T>(&T::Field, [](T& O, TColor V) { O.Field = V; })
#define TEXT_ENTRY(Key, Field) \
  TFLEString::Create(Key)->Bind<T>(&T::Field, [](T& O, const std::string& V) { O.Field = V; })
#define FONT_ENTRY(Key, Field) TFLEFont::Create(Key)->Bind<T>(&T::Field, [](T& O, const TFLFont& V) { O.Field = V; })
  TFLEIntXY::Create("position")
      ->Bind<T>(
          &T::Left, [](T& O, int V) { O.Left = V; }, &T::Top, [](T& O, int V) { O.Top = V; });
  TFLEIntXY::Create("size")->Bind<T>(
      &T::Width, [](T& O, int V) { O.Width = V; }, &T::Height, [](T& O, int V) { O.Height = V; });
  TEXT_ENTRY("name", Name);
  TEXT_ENTRY("caption", Caption);
  INT_ENTRY("channel", Channel);
  INT_ENTRY("decimal", Decimals);
  INT_ENTRY("tabOrder", TabOrder);
  INT_ENTRY("interval", Interval);
  REAL_ENTRY("minimum", Minimum);
  REAL_ENTRY("maximum", Maximum);
  REAL_ENTRY("factor", Factor);
  REAL_ENTRY("offset", Offset);
  BOOL_ENTRY("showName", ShowName);
  BOOL_ENTRY("showUnit", ShowUnit);
  BOOL_ENTRY("visible", Visible);
  BOOL_ENTRY("readOnly", ReadOnly);
  COLOR_ENTRY("color", Color);
  COLOR_ENTRY("backColor", BackColor);
  COLOR_ENTRY("alarmColor", AlarmColor);
  TEXT_ENTRY("unit", Unit);
  TEXT_ENTRY("formula", Formula);
  FONT_ENTRY("font", Font);
  FONT_ENTRY("captionFont", CaptionFont);
  // Three names for the values 0 to 2 that MakeProject makes with I % 3; style likewise has four
  // for I % 4.
  TFLEEnum::Create("alignment")->Bind<T>(&T::Alignment, [](T& O, int V) { O.Alignment = V; })->Names = {
      "left", "center", "right"};
  TFLEEnum::Create("style")->Bind<T>(&T::Style, [](T& O, int V) { O.Style = V; })->Names = {"flat", "raised", "lowered",
                                                                                            "frame"};
#undef INT_ENTRY
#undef REAL_ENTRY
#undef BOOL_ENTRY
#undef COLOR_ENTRY
#undef TEXT_ENTRY
#undef FONT_ENTRY
}

// A project of InstrumentCount instruments with values that differ from the
// defaults, so every entry writes and parses a real value.
void MakeProject() {
  // Both vectors outlive a TProjectFile, so objects of an earlier run are dropped first.
  Instruments.clear();
  Sheets.clear();
  NewSheet();
  for (int I = 0; I < InstrumentCount; ++I) {
    auto* O = static_cast<TBenchInstrument*>(NewInstrument());
    // A grid of 20 columns, with 10 pixels between displays of the default 120 by 40: I = 999
    // lands in column 19, row 49, at 2480, 2460.
    O->Left = 10 + (I % 20) * 130;
    O->Top = 10 + (I / 20) * 50;
    // Channels run from 1 to 999, so the last instrument, I = 999, wraps round to channel 1.
    O->Channel = 1 + I % 999;
    O->TabOrder = I;
    O->Minimum = -12.5 - I;
    O->Maximum = 1000.25 + I;
    O->Factor = (I + 1) / 1000.0;  // the file keeps 15 digits: values that read back exactly
    O->Offset = I * 0.5;
    O->ReadOnly = I % 2 == 1;
    O->Color = TColor(0x00102030 + I);
    O->Name = "Display" + std::to_string(I + 1);
    O->Caption = "Temperature of zone " + std::to_string(I + 1);
    // The degree sign in UTF-8, then C. The literal is split because a C right after \xB0 would be
    // read as another hex digit of the escape.
    O->Unit =
        "\xC2\xB0"
        "C";
    O->Formula = "(#" + std::to_string(1 + I % 999) + "*0.1)+sin(#2)";
    O->Font.Name = "DejaVu Sans";
    O->Font.Size = 10;
    O->CaptionFont.Name = "DejaVu Sans";
    O->CaptionFont.Size = 8;
    O->Alignment = I % 3;
    O->Style = I % 4;
  }
}

struct TProjectFile {
  QTemporaryDir Dir;
  TProjectFile() {
    RegisterSets();
    MakeProject();
    // The closing slash is needed, as the file name is appended directly.
    TFileLoad::ProjectPath = Dir.path().toStdString() + "/";
    TFileLoad::ProjectFile = TFileLoad::ProjectPath + "bench.visu";
    TFileLoad::Hooks = TFileLoadHooks();
    // Collects the pointers anew at each call, so it sees the objects of the latest load. It needs
    // at least one sheet, since front() on an empty vector is undefined.
    TFileLoad::Hooks.ProjectContent = [] {
      TProjectContent C;
      TFLSavedSheet Sheet;
      Sheet.Sheet = {Sheets.front().get(), SheetSet};
      for (const auto& O : Instruments) Sheet.Elements.push_back({O.get(), InstrumentSet});
      C.Sheets.push_back(std::move(Sheet));
      return C;
    };
    // Destroys the objects, so pointers taken from an earlier ProjectContent call dangle
    // afterwards.
    TFileLoad::Hooks.ClearProject = [] {
      Instruments.clear();
      Sheets.clear();
    };
  }
};

void BM_SaveProject(benchmark::State& state) {
  TProjectFile Project;
  for (auto _ : state)
    if (!TFileLoad::SaveProject()) state.SkipWithError("project not saved");
  state.counters["sections"] = double(Instruments.size());
}
// No fixed iteration count here: Iterations() would add a suffix to the reported name, and the
// goal below looks it up without one.
BENCHMARK(BM_SaveProject)->Unit(benchmark::kMillisecond);

void BM_LoadProject(benchmark::State& state) {
  TProjectFile Project;
  if (!TFileLoad::SaveProject()) {
    state.SkipWithError("project not saved");
    return;
  }
  // Copies of the values, not pointers, because ClearProject destroys the instruments they came
  // from.
  std::vector<TInstrumentValues> Saved;
  for (const auto& O : Instruments) Saved.push_back(*O);
  for (auto _ : state)
    if (!TFileLoad::LoadProject()) state.SkipWithError("project not loaded");
  // The size is compared first, which keeps the index below in range and also catches instruments
  // left over or missing. Only the result of the last load is checked, outside the timed loop.
  bool Same = Instruments.size() == Saved.size();
  for (size_t I = 0; Same && I < Saved.size(); ++I)
    Same = static_cast<const TInstrumentValues&>(*Instruments[I]) == Saved[I];
  if (!Same) state.SkipWithError("project read back wrong");
  state.counters["sections"] = double(Instruments.size());
}
BENCHMARK(BM_LoadProject)->Unit(benchmark::kMillisecond);

}  // namespace

// About five times the 7 ms and 4 ms measured when they were set.
LUMATRA_GOAL("save a project of 1,000 instruments", "ms", 35, false, benchgoals::MillisecondsOf("BM_SaveProject"));
LUMATRA_GOAL("load a project of 1,000 instruments", "ms", 20, false, benchgoals::MillisecondsOf("BM_LoadProject"));
