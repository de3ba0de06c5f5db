#pragma once
#include "instruments/base/uElementHost.h"
#include <QLabel>
#include <string>
#include <string_view>

#include "core/uFLFont.h"
#include "core/uTColor.h"
#include "instruments/base/uLXElementKinds.h"

class TLXElement;

// Pieces the instrument kinds share.

// Sets an element's kind number, type name, channel mode, display and stream
// flags and default size from its row of the kinds table.
void ApplyKindInfo(TLXElement& Element, std::string_view TypeName);

// A label on an instrument: plain text only (a peer's text or a name is
// never taken for markup), no automatic sizing, transparent, with its font
// kept as the files give it: a face "default", a size 0 and the colour
// clDefault draw in the system's and are saved back as they came.
class TKindLabel : public QLabel {
  Q_OBJECT

 public:
  explicit TKindLabel(QWidget* Parent);

  TColor FontColor() const { return FFont.Color; }
  void SetFontColor(TColor Color);
  // Face, size, colour and style, both ways.
  const TFLFont& GetFLFont() const { return FFont; }
  void SetFLFont(const TFLFont& Font);
  void SetPointSize(int Size);

 private:
  TFLFont FFont;
};

// The entries a captioned kind opens its schema with: disabled, denom,
// source, showDenom and showSource (C's accessors), position.
template <class C>
void AddCaptionEntries() {
  AddDisabledEntry();
  AddDenomEntry();
  AddSourceEntry();
  TFLEBool::Create<C>("showDenom", &C::GetShowDenom, &C::SetShowDenom);
  TFLEBool::Create<C>("showSource", &C::GetShowSource, &C::SetShowSource);
  AddPositionEntry();
}

// Setters of the caption settings most kinds share: store, show, and tell
// the editor.
void SetCaptionShowFlag(TLXElement& Element, bool& Flag, bool Value);
void SetLabelFont(TLXElement& Element, TKindLabel& Label, const TFLFont& Font);

// The caption of the LED kinds: "N=D" with both flags, "N" or "=D" with one,
// cut to 255 characters.
std::string LEDCaptionText(bool ShowDenom, bool ShowSource, const std::string& Denom, const std::string& Source);

// A file an instrument names, as the project's file handling makes it
// absolute: a name without a folder lies in the project's folder; an empty
// name and any other name stay as they are.
std::string ProjectFilePath(const std::string& Name);
