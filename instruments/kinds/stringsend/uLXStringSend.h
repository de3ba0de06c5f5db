#pragma once
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <cstdint>
#include <string>

#include "core/uFLFont.h"
#include "instruments/base/uLXElementBasis.h"
#include "instruments/kinds/uKindParts.h"
#include "widgets/uShape.h"

class TLXStringSend;

inline TFLSet* StringSendSchema = nullptr;
inline TEEListing* StringSendListing = nullptr;
inline TLXStringSend* StringSendEditElement = nullptr;

// The picture of the send buttons, and the ground colour of it that the
// buttons leave transparent.
inline constexpr const char* SendGlyphName = "ausgang4";
inline constexpr TColor clSendGlyphGround = 0xDDDDDD;
// Glyph becomes Source resampled to Size x Size (null for a size below 1);
// the result is Glyph with its ground transparent, ready for a button.
QPixmap MakeSendGlyph(const QImage& Source, int Size, QImage& Glyph);
// A button showing Glyph at its full size.
void SetButtonGlyph(QPushButton* Button, const QImage& Source, int Size, QImage& Glyph);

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
  QPushButton* SendButton = nullptr;
  TKindLabel* CaptionLabel = nullptr;
  bool ShowSource = false;
  bool ShowName = false;
  QImage GlyphSource;
  QImage Glyph;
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
