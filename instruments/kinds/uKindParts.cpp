/*
 * Gives instruments their table defaults and the label and caption behaviour they share. The label
 * setters write FFont first and then pass it to the widget, so the stored font and the drawn one
 * change together. The setters that take an element end with NotifyChanged, after the new value is
 * in place.
 */
#include "instruments/kinds/uKindParts.h"

#include "core/uFileLoader.h"
#include "core/uGlobalSettings.h"

#include "instruments/base/uElementHost.h"
#include "instruments/base/uLXElementBasis.h"
#include "instruments/base/uLXElementKinds.h"
#include "widgets/uDrawHelpers.h"

void ApplyKindInfo(TLXElement& Element, std::string_view TypeName) {
  // An unknown TypeName leaves the element untouched, size included.
  const TElementKindInfo* Info = FindElementKind(TypeName);
  if (!Info) return;
  Element.Kind = Info->Kind;
  Element.TypeName = std::string(Info->TypeName);
  Element.ChannelMode = Info->ChannelMode;
  Element.RegisterDeps = Info->RegisterDeps;
  Element.IsDisplay = Info->IsDisplay;
  Element.IsStream = Info->IsStream;
  Element.HideInRun = false;
  Element.resize(Info->Width, Info->Height);
}

TKindLabel::TKindLabel(QWidget* Parent) : QLabel(Parent) {
  setTextFormat(Qt::PlainText);
  setAttribute(Qt::WA_TranslucentBackground);
  setAutoFillBackground(false);
  // Clicks belong to the instrument underneath.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  // A child added to a shown instrument stays hidden unless told.
  show();
}

void TKindLabel::SetFontColor(TColor Color) {
  FFont.Color = Color;
  SetTextColor(this, Color);
}

void TKindLabel::SetFLFont(const TFLFont& Font) {
  FFont = Font;
  SetControlFont(this, Font);
}

void TKindLabel::SetPointSize(int Size) {
  FFont.Size = Size;
  setFont(InheritingFont(FFont));
}

void SetCaptionShowFlag(TLXElement& Element, bool& Flag, bool Value) {
  // Stored before UpdateCaption, which gets no value passed and can only find the new one in the
  // field behind Flag.
  Flag = Value;
  Element.UpdateCaption();
  Element.NotifyChanged();
}

void SetLabelFont(TLXElement& Element, TKindLabel& Label, const TFLFont& Font) {
  Label.SetFLFont(Font);
  Element.NotifyChanged();
}

std::string LEDCaptionText(bool ShowDenom, bool ShowSource, const std::string& Denom, const std::string& Source) {
  // The "=" counts towards the 255: a Denom of 200 and a Source of 100 characters lose the last
  // 46.
  if (ShowDenom && ShowSource) return CutText(Denom + "=" + Source, 255);
  if (ShowDenom) return CutText(Denom, 255);
  if (ShowSource) return CutText("=" + Source, 255);
  return {};
}

std::string ProjectFilePath(const std::string& Name) {
  // An installed hook decides alone, for empty names too.
  if (TGlobalSettings::Hooks.MakeAbsolute) return TGlobalSettings::Hooks.MakeAbsolute(Name);
  if (Name.empty() || Name.find_first_of("/\\") != std::string::npos) return Name;
  // Joined without a separator, so ProjectPath has to end with one.
  return TFileLoad::ProjectPath + Name;
}
