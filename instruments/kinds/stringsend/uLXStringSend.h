#pragma once
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRect>
#include <cstdint>
#include <string>

#include "core/uFLFont.h"
#include "instruments/base/uLXElementBasis.h"
#include "instruments/kinds/uKindParts.h"
#include "widgets/uShape.h"

class QStyleOptionButton;
class TLXStringSend;

inline TFLSet* StringSendSchema = nullptr;
inline TEEListing* StringSendListing = nullptr;
inline TLXStringSend* StringSendEditElement = nullptr;

// The picture of the send buttons, and the ground colour of it that the
// buttons leave transparent.
inline constexpr const char* SendGlyphName = "ausgang4";
inline constexpr TColor clSendGlyphGround = 0xDDDDDD;

// The send button of the string send and the numeric output: a push button
// showing its picture, Source resampled to a square of the glyph's side with
// its ground transparent, where a push button shows its icon. The picture is
// made when painted and only where painted, a band at a time, so a button of
// any size costs what is painted of it and a change of size costs nothing.
class TSendButton : public QPushButton {
  Q_OBJECT

 public:
  explicit TSendButton(QWidget* Parent);

  // The picture, and its side; below 1 none is shown.
  void SetGlyph(const QImage& Source, int Size);
  int GlyphSize() const { return FSize; }
  // Where the picture lands in the button.
  QRect GlyphRect() const;
  // The part Part, in the picture's own coordinates, of Source resampled to
  // Size x Size with its ground transparent. ARGB32.
  static QImage GlyphPart(const QImage& Source, int Size, const QRect& Part);
  // Pixels of pictures made so far by all send buttons (GUI thread).
  static inline int64_t PixelsMade = 0;
  // The largest part made at once.
  static constexpr int64_t BandPixels = int64_t(1) << 20;

 protected:
  void paintEvent(QPaintEvent* Event) override;

 private:
  QRect GlyphRect(const QStyleOptionButton& Option) const;
  QImage FSource;
  int FSize = 0;
};

// An entry field with a send button: Enter or a click sends the field's text
// unchanged as a text command on the output channel. GUI thread only.
class TLXStringSend : public TLXAnimElement {
  Q_OBJECT

 public:
  explicit TLXStringSend(QWidget* AOwner);
  ~TLXStringSend() override;

  static TLXElement* ElemCreate();
  static void BuildSchema();

  // ---- fields, in declared order
  TShape* FieldShape = nullptr;
  QLineEdit* EntryField = nullptr;
  TSendButton* SendButton = nullptr;
  TKindLabel* CaptionLabel = nullptr;
  bool ShowSource = false;
  bool ShowName = false;
  QImage GlyphSource;
  int32_t CaptionHeight = 0;

  // ---- accessors bound by the schema
  void GetShowName(bool& B) const { B = ShowName; }
  void SetShowName(const bool& B);
  void GetShowSource(bool& B) const { B = ShowSource; }
  void SetShowSource(const bool& B);
  void GetFont(TFLFont& F) const;
  void SetFont(const TFLFont& F);
  void GetEditBackColor(TColor& C) const { C = FEditBackColor; }
  void SetEditBackColor(const TColor& C);
  void GetEditText(std::string& S) const { S = EntryField->text().toStdString(); }
  void SetEditText(const std::string& S);

  // ---- virtual operations
  void UpdateCaption() override;
  void DefinitionChanged() override;
  void PanelResize(QObject* Sender) override;
  TLXElement* Clone() override;

  // The button's click, also run by Enter in the field.
  void SendClick();

 protected:
  // The field's key presses: Enter sends and never reaches the field.
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  TColor FEditBackColor = clDefault;
  TFLFont FFont;  // as the file gave it
};
