/*
 * Expands the kind list uKindList.h several times at compile time, each time with another meaning
 * of LUMATRA_KIND, to get menu captions, a row count and the table of kinds. The table is kept in
 * row order for building schemas and in number order for lookups and walks. What a class adds at
 * run time, its factory and schema builder, goes into a separate map keyed by type name, which has
 * to be filled before RegisterSchemas walks it. The remaining functions create file entries bound
 * to the element base's accessors, for the kinds' schemas to share.
 */
#include "instruments/base/uLXElementKinds.h"

#include <map>
#include <string>

namespace {

// The kind table's sub-element column.
constexpr TElementSubKind None{};
constexpr TElementSubKind Output(std::string_view Name) { return {Name, cmOutput, 1, 0, false, true}; }
constexpr TElementSubKind Control(std::string_view Name, uint32_t Mode) { return {Name, Mode, 1, 0, true, true}; }
// Family("x", Mode, 3, 1, true) stands for the sub-elements x1, x2 and x3.
constexpr TElementSubKind Family(std::string_view Name, uint32_t Mode, int Count, int First, bool Registered) {
  return {Name, Mode, Count, First, false, Registered};
}
// A slot left out stays None, whose Count of 0 tells it from a real sub-element.
constexpr std::array<TElementSubKind, 2> Subs(TElementSubKind A = None, TElementSubKind B = None) { return {A, B}; }

struct TKindClasses {
  TElemCreateFn ElemCreate = nullptr;
  TBuildSchemaFn BuildSchema = nullptr;
};

// The map is made on the first call, so registering works even from another file's start-up code.
// The transparent std::less<> lets find take a string_view without building a string.
std::map<std::string, TKindClasses, std::less<>>& Registered() {
  static std::map<std::string, TKindClasses, std::less<>> Map;
  return Map;
}

// The menu items' captions.
#define LUMATRA_KIND(Class, Id, Number, TypeName, Section, Mode, W, H, Frame, Flags, SubKinds, Menu, Pos, Item, Key, \
                     Text)                                                                                           \
  TResString Id##MenuText{Key, Text};
#include "instruments/kinds/uKindList.h"
#undef LUMATRA_KIND

// Each row adds one +1, so three rows give 0 +1 +1 +1 = 3.
constexpr size_t KindCount = 0
#define LUMATRA_KIND(...) +1
#include "instruments/kinds/uKindList.h"
#undef LUMATRA_KIND
    ;

// The flags column is split into bools here: kfAnim | kfDisplay (5) sets AnimBase and IsDisplay
// and leaves RegisterDeps and IsStream false.
constexpr std::array<TElementKindInfo, KindCount> InRowOrder{{
// clang-format off
#define LUMATRA_KIND(Class, Id, Number, TypeName, Section, Mode, W, H, Frame, Flags, SubKinds, Menu, Pos, Item, Key, \
                     Text)                                                                                           \
  {Number, #Class, ((Flags) & kfAnim) != 0, TypeName, Section, Mode, ((Flags) & kfDeps) != 0,                        \
   ((Flags) & kfDisplay) != 0, ((Flags) & kfStream) != 0, W, H, Frame, SubKinds, #Id, Menu, Pos, Item, &Id##MenuText},
// clang-format on
#include "instruments/kinds/uKindList.h"
#undef LUMATRA_KIND
}};

// Stable, so the in/out forwarder stays before the clock (both kind 0).
constexpr std::array<TElementKindInfo, KindCount> ByNumber(std::array<TElementKindInfo, KindCount> A) {
  // Insertion sort: a row moves left only past a strictly greater number, so 2, 0, 0 becomes 0, 0,
  // 2 with the two zeros in their old order.
  for (size_t I = 1; I < A.size(); ++I)
    for (size_t J = I; J > 0 && A[J].Kind < A[J - 1].Kind; --J) std::swap(A[J], A[J - 1]);
  return A;
}

constexpr std::array<std::string_view, KindCount> TypeNames(const std::array<TElementKindInfo, KindCount>& A) {
  std::array<std::string_view, KindCount> Names;
  for (size_t I = 0; I < A.size(); ++I) Names[I] = A[I].TypeName;
  return Names;
}

constexpr std::array<TElementKindInfo, KindCount> KindsByNumber = ByNumber(InRowOrder);
constexpr std::array<std::string_view, KindCount> TypeNamesInRowOrder = TypeNames(InRowOrder);

}  // namespace

// Constant: other files' start-up code may walk them.
constinit const std::span<const TElementKindInfo> ElementKinds{KindsByNumber};
constinit const std::span<const std::string_view> SchemaOrder{TypeNamesInRowOrder};

// The result points into the constant table, so it stays valid and must not be freed.
const TElementKindInfo* FindElementKind(std::string_view TypeName) {
  for (const TElementKindInfo& Info : ElementKinds)
    if (Info.TypeName == TypeName) return &Info;
  return nullptr;
}

// Registering a name again replaces its earlier pair of functions.
bool RegisterElementKind(std::string_view TypeName, TElemCreateFn ElemCreate, TBuildSchemaFn BuildSchema) {
  if (!FindElementKind(TypeName)) return false;
  Registered()[std::string(TypeName)] = TKindClasses{ElemCreate, BuildSchema};
  return true;
}

// Uses find, not operator[], so that asking for an unregistered kind adds no empty entry.
TElemCreateFn ElementFactory(std::string_view TypeName) {
  const auto It = Registered().find(TypeName);
  return It == Registered().end() ? nullptr : It->second.ElemCreate;
}

void TLXElement::RegisterSchemas() {
  // Kinds not built yet have no class to register and are left out.
  for (std::string_view TypeName : SchemaOrder) {
    const auto It = Registered().find(TypeName);
    if (It != Registered().end() && It->second.BuildSchema) It->second.BuildSchema();
  }
}

// ---------------------------------------------------------------- shared entries

TFLEBool* AddDisabledEntry() {
  return TFLEBool::Create<TLXElement>(sKeyDisabled, &TLXElement::GetDisabled, &TLXElement::SetDisabled);
}

TFLEString* AddDenomEntry() {
  return TFLEString::Create(sKeyDenom)->Bind<TLXElement>(&TLXElement::GetDenom, &TLXElement::SetDenom);
}

TFLEString* AddSourceEntry(std::string_view Key) {
  return TFLEString::Create(Key)->Bind<TLXElement>(&TLXElement::GetSource, &TLXElement::SetSource);
}

// For a position beyond MinPlacedPosition the getters return the given value, not the widget's, so
// saving keeps it.
TFLEIntXY* AddPositionEntry() {
  return TFLEIntXY::Create(sKeyPosition)
      ->Bind<TLXElement>(&TLXElement::GetPositionX, &TLXElement::SetPositionX, &TLXElement::GetPositionY,
                         &TLXElement::SetPositionY);
}

TFLEIntXY* AddSizeEntry() {
  return TFLEIntXY::Create(sKeySize)->Bind<TLXElement>(&TLXElement::GetSizeX, &TLXElement::SetSizeX,
                                                       &TLXElement::GetSizeY, &TLXElement::SetSizeY);
}

// The colour is read from the brush of Frame, which must exist by then.
TFLEColor* AddBckGndColorEntry(std::string_view Key) {
  return TFLEColor::Create(Key)->Bind<TLXElement>(&TLXElement::GetBckGndColor, &TLXElement::SetBckGndColor);
}

TFLEColor* AddFrameColorEntry() {
  return TFLEColor::Create(sKeyFrameColor)->Bind<TLXElement>(&TLXElement::GetFrameColor, &TLXElement::SetFrameColor);
}

TFLEInteger* AddFrameWidthEntry() {
  return TFLEInteger::Create(sKeyFrameWidth)->Bind<TLXElement>(&TLXElement::GetFrameWidth, &TLXElement::SetFrameWidth);
}

// Only for schemas of classes derived from TLXAnimElement, as the accessors belong to that class.
TFLEBool* AddShowAnimEntry() {
  return TFLEBool::Create<TLXAnimElement>(sKeyShowAnim, &TLXAnimElement::GetShowAnim, &TLXAnimElement::SetShowAnim);
}

// Integer view of the double InitialValue: 2.5 is read as 2 and 3.5 as 4.
TFLEInteger* AddInitValEntry() {
  return TFLEInteger::Create(sKeyInitVal)->Bind<TLXElement>(&TLXElement::GetInitVal, &TLXElement::SetInitVal);
}
