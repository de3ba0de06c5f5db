// Every numeric entry of every kind, read from a project file at the ends of
// the 32-bit range and at 100,000, loads, paints on the Run and the Edit page
// and ends within the bounds its setter keeps; an entry without bounds keeps
// the value as read. A value that hangs the drawing or the layout runs into
// the test's time-out.
#include <cctype>
#include <climits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/uFileLoader.h"
#include "editing/page_test_helpers.h"
#include "instruments/base/uLXElementKinds.h"
#include "shell/uSheetSelect.h"

namespace {

struct TBounds {
  double Lo, Hi;
  bool Taken = true;  // false: ignored beyond the axis count, as on its own here
};

constexpr double Extent = MaxElementExtent;

// The bounded entries: by section and key, each run of digits in the key
// (the curve or axis number) written '#'; an empty section stands for every
// kind with that key.
const std::map<std::pair<std::string, std::string>, TBounds> Bounded = {
    {{"", "position"}, {INT_MIN, Extent}},  // above the largest extent ignored
    {{"", "size"}, {0, Extent}},
    {{"", "framewidth"}, {-MaxFrameWidth, MaxFrameWidth}},
    {{"", "decimal"}, {0, 20}},
    {{"LXBEEP", "frequency"}, {120, 15000}},
    {{"LXBEEP", "onTime"}, {0.1, 10000}},
    {{"LXBLINKLED", "onTime"}, {0.1, 10000}},
    {{"LXBarGraph", "stepQty"}, {1, INT_MAX}},
    {{"LXBarGraph", "clearance"}, {-Extent, Extent}},
    {{"LXCLOCK", "interval"}, {0.1, 2592000}},
    {{"LXCONSOLE", "maxLineQty"}, {1, INT_MAX}},
    {{"LXFILEREC", "channelQty"}, {1, 10}},
    {{"LXLED", "colorQty"}, {1, 10}},
    {{"LXMultiLED", "bits"}, {2, 32}},
    {{"LXPICTURE", "picQty"}, {1, 10}},
    {{"LXSWITCH", "switchQty"}, {1, 10}},
    {{"LXTrayIcon", "iconQty"}, {1, 10}},
    {{"LXTIMECHART", "dutycycle"}, {0.01, 60}},
    {{"LXTIMECHART", "curveQty"}, {1, 10}},
    {{"LXTIMECHART", "curve#Strength"}, {1, 50}},
    {{"LXTIMECHART", "curve#axis"}, {1, 6}},
    {{"LXTIMECHART", "axisQty"}, {1, 6}},
    {{"LXTIMECHART", "spacingX"}, {1, INT_MAX}},
    {{"LXTIMECHART", "axis#YSpacing"}, {1, INT_MAX, false}},
    {{"LXTIMECHART", "axisXDecimal"}, {0, 20}},
    {{"LXTIMECHART", "axis#Decimal"}, {0, 20}},
    {{"LXXYCHART", "curveQty"}, {1, 10}},
    {{"LXXYCHART", "curve#Strength"}, {1, 50}},
    {{"LXXYCHART", "curve#axis"}, {1, 6}},
    {{"LXXYCHART", "axisQty"}, {1, 6}},
    {{"LXXYCHART", "spacingX"}, {1, INT_MAX}},
    {{"LXXYCHART", "axis#YSpacing"}, {1, INT_MAX, false}},
    {{"LXXYCHART", "axisXDecimal"}, {0, 20}},
    {{"LXXYCHART", "axis#Decimal"}, {0, 20}},
};

std::string Pattern(const std::string& Key) {
  std::string P;
  for (const char C : Key)
    if (!std::isdigit(static_cast<unsigned char>(C)))
      P += C;
    else if (P.empty() || P.back() != '#')
      P += '#';
  return P;
}

TBounds BoundsOf(std::string_view Section, const std::string& Key) {
  for (const std::string& S : {std::string(Section), std::string()}) {
    const auto At = Bounded.find({S, Pattern(Key)});
    if (At != Bounded.end()) return At->second;
  }
  return {-1e308, 1e308};  // unbounded: the value stays as read
}

// The numeric entries of a set: integers, reals and integer pairs.
std::vector<TFLEintrag*> NumericEntries(TFLSet* Set) {
  std::vector<TFLEintrag*> Found;
  for (const auto& E : Set->Entries)
    if (dynamic_cast<TFLEInteger*>(E.get()) || dynamic_cast<TFLEReal*>(E.get()) || dynamic_cast<TFLEIntXY*>(E.get()))
      Found.push_back(E.get());
  return Found;
}

// What the entry's getters give for Object: one value, or x and y.
std::vector<double> ValuesOf(TFLEintrag* Entry, TFLObject* Object) {
  IndexedPropertyIndex = uint32_t(Entry->Index);
  if (auto* I = dynamic_cast<TFLEInteger*>(Entry)) {
    int V = 0;
    EXPECT_TRUE(I->Getter(Object, V));
    return {double(V)};
  }
  if (auto* R = dynamic_cast<TFLEReal*>(Entry)) {
    double V = 0;
    EXPECT_TRUE(R->Getter(Object, V));
    return {V};
  }
  auto* P = static_cast<TFLEIntXY*>(Entry);
  int X = 0, Y = 0;
  EXPECT_TRUE(P->GetX(Object, X));
  EXPECT_TRUE(P->GetY(Object, Y));
  return {double(X), double(Y)};
}

using EntryExtremes = edtest::TQuietLoadEnv;

TEST_F(EntryExtremes, EveryNumericEntryOfEveryKindEndsWithinItsBounds) {
  const char* Values[] = {"2147483647", "-2147483648", "100000"};
  for (const TElementKindInfo& K : ElementKinds) {
    TFLSet* Set = TFileLoad::SetNamed(std::string(K.Section));
    ASSERT_NE(Set, nullptr) << K.Section;
    const std::vector<TFLEintrag*> Entries = NumericEntries(Set);
    for (const char* Value : Values) {
      SCOPED_TRACE(std::string(K.Section) + " " + Value);
      // One instrument for each entry, each with that entry alone.
      std::string Text = "LXSHEET\n";
      for (TFLEintrag* E : Entries) {
        const bool Pair = dynamic_cast<TFLEIntXY*>(E) != nullptr;
        Text +=
            std::string(K.Section) + "\n" + E->Key + (Pair ? " x=" + std::string(Value) + " y=" : " ") + Value + "\n";
      }
      ASSERT_TRUE(mainwintest::WriteFile(Path("extreme.visu"), Text));
      ASSERT_TRUE(FileHandling->OpenFile(PathStd("extreme.visu")));
      std::vector<TLXElement*> Loaded;
      for (TLXElement* E : ActiveSheet->ElementList)
        if (!E->IsNested) Loaded.push_back(E);
      ASSERT_EQ(Loaded.size(), Entries.size());

      // Each instrument painted as the Run page shows it and as the Edit
      // page's overlay takes its picture, wherever it stands.
      TabBar->SelectTab(TSheetSelect::PageRun);
      for (TLXElement* E : Loaded) E->grab();
      TabBar->SelectTab(TSheetSelect::PageEdit);
      for (TLXElement* E : Loaded) {
        ASSERT_NE(Comp(E), nullptr);
        Comp(E)->Picture();
      }
      Panel()->grab();

      const double Read = std::stod(Value);
      for (size_t I = 0; I < Entries.size(); ++I) {
        const TBounds B = BoundsOf(K.Section, Entries[I]->Key);
        for (const double Got : ValuesOf(Entries[I], Loaded[I])) {
          EXPECT_GE(Got, B.Lo) << Entries[I]->Key;
          EXPECT_LE(Got, B.Hi) << Entries[I]->Key;
          // A value within the bounds is taken as it is.
          if (B.Taken && Read >= B.Lo && Read <= B.Hi) {
            EXPECT_EQ(Got, Read) << Entries[I]->Key;
          }
        }
      }
    }
  }
}

}  // namespace
