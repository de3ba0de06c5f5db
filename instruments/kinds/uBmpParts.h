#pragma once
#include <QPoint>
#include <functional>
#include <string>

#include "instruments/kinds/uKindParts.h"

class TImageBox;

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
