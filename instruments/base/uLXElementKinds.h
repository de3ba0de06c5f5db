#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "core/uResString.h"
#include "core/uFileLoader.h"
#include "instruments/base/uLXElementBasis.h"

// The instrument kinds (one row each in instruments/kinds/uKindList.h), the
// registration of their classes and the file entries their schemas share.

// Hidden sub-elements a kind makes for further definitions. Count > 1 means
// a numbered family: the type name followed by FirstNumber, FirstNumber + 1, ...
struct TElementSubKind {
  std::string_view TypeName;
  uint32_t ChannelMode = 0;
  int Count = 0;
  int FirstNumber = 0;
  bool Attached = false;
  bool Registered = true;  // RegisterDeps
};

// The kind table's flags column.
enum : uint32_t {
  kfAnim = 1,     // derives from TLXAnimElement
  kfDeps = 2,     // RegisterDeps
  kfDisplay = 4,  // IsDisplay
  kfStream = 8,   // IsStream
};

// The instrument menus of the main window.
enum TKindMenu : int { kmAnalogDigital, kmCharts, kmText, kmSwitches, kmOptical, kmExtended, kmBitmap };

struct TElementKindInfo {
  uint32_t Kind;
  std::string_view ClassName;
  bool AnimBase;  // derives from TLXAnimElement
  std::string_view TypeName;
  std::string_view Section;
  uint32_t ChannelMode;
  bool RegisterDeps;
  bool IsDisplay;
  bool IsStream;
  int Width;
  int Height;
  int FrameWidth;  // 4 for the kinds without "frameColor" and "framewidth"
  std::array<TElementSubKind, 2> SubKinds;
  std::string_view Id;  // folder instruments/kinds/<id in lower case>/, page TEE<Id>
  TKindMenu Menu;
  int MenuPos;                 // place in its menu
  std::string_view MenuItem;   // the menu item's object name
  const TResString* MenuText;  // the menu item's caption
};

// Both are counted and filled in uLXElementKinds.cpp alone: a new row of the
// table recompiles the files that expand it, not every user of this header.
// In the order of kind numbers; kind 12 is not used, the in/out forwarder
// and the clock keep kind 0.
extern const std::span<const TElementKindInfo> ElementKinds;
// Type names in the order RegisterSchemas builds the schemas (the kind
// table's row order).
extern const std::span<const std::string_view> SchemaOrder;

const TElementKindInfo* FindElementKind(std::string_view TypeName);

using TElemCreateFn = TLXElement* (*)();
using TBuildSchemaFn = void (*)();
// RegisterAllKinds registers each kind's class once, before RegisterSchemas
// runs. An unknown type name is refused (false).
bool RegisterElementKind(std::string_view TypeName, TElemCreateFn ElemCreate, TBuildSchemaFn BuildSchema);
// The registered factory of a kind, or null.
TElemCreateFn ElementFactory(std::string_view TypeName);

// The kind table reaches a kind's ElemCreate and BuildSchema through two
// functions named after its class, so it needs no kind's header. The kind's
// .cpp defines them with LUMATRA_KIND_CLASS(<its class>).
#define LUMATRA_KIND_CLASS(Class)                                 \
  TLXElement* Class##ElemCreate() { return Class::ElemCreate(); } \
  void Class##BuildSchema() { Class::BuildSchema(); }

// File keys of the shared entries.
inline constexpr std::string_view sKeyDisabled = "disabled";
inline constexpr std::string_view sKeyDenom = "denom";
inline constexpr std::string_view sKeySource = "source";
inline constexpr std::string_view sKeyInSource = "inSource";
inline constexpr std::string_view sKeySourceX = "sourceX";
inline constexpr std::string_view sKeyOutSource = "outSource";
inline constexpr std::string_view sKeyPosition = "position";
inline constexpr std::string_view sKeySize = "size";
inline constexpr std::string_view sKeyBckGndColor = "bckGndColor";
inline constexpr std::string_view sKeyBackGndColor = "backGndColor";
inline constexpr std::string_view sKeyFrameColor = "frameColor";
inline constexpr std::string_view sKeyFrameWidth = "framewidth";
inline constexpr std::string_view sKeyShowAnim = "showAnim";
inline constexpr std::string_view sKeyInitVal = "initVal";
inline constexpr std::string_view sKeyInit = "init";

// The shared entries, added to the set being built (CurrFLSet) and bound to
// the element base's accessors. A kind's BuildSchema adds them in its own
// order among its other entries.
TFLEBool* AddDisabledEntry();
TFLEString* AddDenomEntry();
TFLEString* AddSourceEntry(std::string_view Key = sKeySource);
TFLEIntXY* AddPositionEntry();
TFLEIntXY* AddSizeEntry();
TFLEColor* AddBckGndColorEntry(std::string_view Key = sKeyBckGndColor);
TFLEColor* AddFrameColorEntry();
TFLEInteger* AddFrameWidthEntry();
TFLEBool* AddShowAnimEntry();  // TLXAnimElement kinds
TFLEInteger* AddInitValEntry();

// Captions that the property pages of all kinds share.
inline TResString slxname{"ulxelementbasis.slxname", "Name"};
inline TResString slxin{"ulxelementbasis.slxin", "Eingang"};
inline TResString slxout{"ulxelementbasis.slxout", "Ausgang"};
inline TResString slxinout{"ulxelementbasis.slxinout", "Ein- und Ausgang"};
inline TResString slxunit{"ulxelementbasis.slxunit", "Einheit"};
inline TResString slxshow{"ulxelementbasis.slxshow", "zeigen"};
inline TResString slxaktiv{"ulxelementbasis.slxaktiv", "aktiv"};
inline TResString slxnameout{"ulxelementbasis.slxnameout", "Name Ausgang"};
inline TResString slxpos{"ulxelementbasis.slxpos", "Position"};
inline TResString slxsize{"ulxelementbasis.slxsize",
                          "Abma\xC3\x9F"
                          "e"};
inline TResString slxwidth{"ulxelementbasis.slxwidth", "Breite"};
inline TResString slxheight{"ulxelementbasis.slxheight", "H\xC3\xB6he"};
inline TResString slxinitval{"ulxelementbasis.slxinitval", "Initialwert"};
inline TResString slxmodus{"ulxelementbasis.slxmodus", "Modus"};
inline TResString slxorient{"ulxelementbasis.slxorient", "Ausrichtung"};
inline TResString slxhorz{"ulxelementbasis.slxhorz", "Horizontal"};
inline TResString slxvert{"ulxelementbasis.slxvert", "Vertikal"};
inline TResString slxfont{"ulxelementbasis.slxfont", "Schriftart"};
inline TResString slxbackcol{"ulxelementbasis.slxbackcol", "Hintergrundfarbe"};
inline TResString slxframecol{"ulxelementbasis.slxframecol", "Rahmenfarbe"};
inline TResString slxframewidth{"ulxelementbasis.slxframewidth", "Rahmenbreite"};
inline TResString slxsendanim{"ulxelementbasis.slxsendanim", "Sendeanimation"};
inline TResString slxbmpdarstellung{"ulxelementbasis.slxbmpdarstellung",
                                    "Bitmapdateien f\xC3\xBCr Instrumentendarstellung"};
inline TResString slxdecimal{"ulxelementbasis.slxdecimal", "Nachkommastellen"};
inline TResString slxfixeddecim{"ulxelementbasis.slxfixeddecim", "Feste Kommastellen"};
inline TResString slxanimation{"ulxelementbasis.slxanimation", "Sendeanimation"};
inline TResString slxsteuerkanal{"ulxelementbasis.slxsteuerkanal", "Steuerkanal"};
