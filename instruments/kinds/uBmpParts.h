#pragma once
#include <QPoint>
#include <QRect>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/uFLFont.h"
#include "instruments/base/uLXElementBasis.h"
#include "instruments/kinds/uKindParts.h"

class TImageBox;
class TFLEString;
class TFLEReal;

// What the bitmap slider, bitmap button and bitmap switch share.

// The caption label laid over the pictures: it covers the area inside the
// frame and takes every mouse event of the instrument. A click is a left
// press and a left release with the pointer still on the label. Qt holds the
// label's leave back while a button is held on it and sends it after the
// release.
class TBmpCaptionLabel : public TKindLabel {
  Q_OBJECT

 public:
  explicit TBmpCaptionLabel(QWidget* Parent);

  // Positions are the label's own coordinates.
  std::function<void(Qt::MouseButton Button, QPoint At)> OnMouseDown;
  std::function<void(QPoint At)> OnMouseMove;
  std::function<void(Qt::MouseButton Button, QPoint At)> OnMouseUp;
  std::function<void()> OnClick;
  std::function<void()> OnMouseEnter;
  std::function<void()> OnMouseLeave;

 protected:
  void mousePressEvent(QMouseEvent* Event) override;
  // A quick second press arrives as a double click; it is a press all the same.
  void mouseDoubleClickEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void enterEvent(QEnterEvent* Event) override;
  void leaveEvent(QEvent* Event) override;

 private:
  bool FLeftDown = false;
};

// Loads a picture control from a file (a bare name in the project's folder)
// or, for an empty name, from the built-in picture. A file that cannot be
// read (missing, an extension no reader handles, damaged) leaves the picture
// shown before; nothing is reported. True when a file was tried.
bool LoadBmpPicture(TImageBox* Box, const std::string& FileName, const char* BuiltinName);

// The caption of the bitmap kinds: "Name >> Source", "Name", ">> Source" or
// empty, as the two flags say.
std::string BmpCaptionText(bool ShowDenom, bool ShowSource, const std::string& Denom, const std::string& Source);

// The background around and behind the pictures.
inline constexpr TColor clBmpBack = 0x707070;

// An alternative picture (pressed, marked) shows unless the first picture
// comes from a file and the alternative does not: a built-in alternative
// would not fit a picture of the user's.
inline bool BmpAltPictureEnabled(const std::string& FirstFile, const std::string& AltFile) {
  return FirstFile.empty() || !AltFile.empty();
}

// The base of the bitmap kinds: the caption label over the pictures with its
// two flags and font, the settings all of them save, and the sending.
class TLXBmpElement : public TLXAnimElement {
  Q_OBJECT

 public:
  explicit TLXBmpElement(QWidget* AOwner);

  TBmpCaptionLabel* CaptionLabel = nullptr;
  bool ShowSource = false;
  bool ShowDenom = false;

  void GetFont(TFLFont& F) const { F = CaptionLabel->GetFLFont(); }
  void SetFont(const TFLFont& F);
  void GetShowSource(bool& B) const { B = ShowSource; }
  void SetShowSource(const bool& B);
  void GetShowDenom(bool& B) const { B = ShowDenom; }
  void SetShowDenom(const bool& B);

  void SendFloat(double V);
  void SendText(const std::string& S);

  void UpdateCaption() override;
  void DefinitionChanged() override;

 protected:
  // The label goes over whatever the kind created before it.
  void CreateCaptionLabel(Qt::Alignment Align);
  // Takes the first picture's size plus the frame; the area inside the frame.
  QRect FitToPicture(QSize Picture);
  // Stores a picture's file name and loads it. The first picture sets the
  // size, so the layout follows it.
  void SetPictureFile(std::string& Field, const std::string& S, bool First, const std::function<void()>& Load);

  // The entries before each kind's own: disabled, denom, source, showDenom,
  // showSource, position.
  static void AddLeadingEntries();
  // The entries after them: font, frame colour and width, showAnim.
  static void AddTrailingEntries();
};

// The "freeText" and "freeNumber" entries of one kind: each is written only
// in its own mode.
struct TBmpFreeEntries {
  TFLEString* Text = nullptr;
  TFLEReal* Number = nullptr;
  uint32_t TextMode = 0;
  uint32_t NumberMode = 0;
};

// A bitmap kind that sends in one of several modes, two of them a fixed text
// and a fixed number.
class TLXBmpModeElement : public TLXBmpElement {
  Q_OBJECT

 public:
  TLXBmpModeElement(QWidget* AOwner, TBmpFreeEntries& Entries);

  uint32_t Mode = 0;
  std::string FreeText;
  double FreeNumber = 0.0;

  // Both also decide whether "freeText" and "freeNumber" are written.
  void GetMode(int& M) const;
  void SetMode(const int& M);
  void GetFreeText(std::string& S) const { S = FreeText; }
  void SetFreeText(const std::string& S) { FreeText = S; }
  void GetFreeNumber(double& V) const { V = FreeNumber; }
  void SetFreeNumber(const double& V) { FreeNumber = V; }

 protected:
  // "mode" with the kind's names, then "freeText" and "freeNumber".
  static void AddModeEntries(TBmpFreeEntries& Entries, std::vector<std::string> ModeNames);

 private:
  void UpdateModeEntries() const;
  TBmpFreeEntries& FEntries;
};
