#pragma once
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <cstdint>
#include <string>

#include "core/uFLFont.h"
#include "instruments/base/uLXElementBasis.h"
#include "instruments/kinds/stringsend/uLXStringSend.h"
#include "instruments/kinds/uKindParts.h"

class TLXNumericOut;

inline TFLSet* NumericOutSchema = nullptr;
inline TEEListing* NumericOutListing = nullptr;
inline TLXNumericOut* NumericOutEditElement = nullptr;

// An entry field for a number with a send button: Enter or a click parses
// the field's text and sends the number on the output channel. The field
// takes only the characters a number is typed with; the text as a whole is
// checked when it is sent. GUI thread only.
class TLXNumericOut : public TLXAnimElement {
  Q_OBJECT

 public:
  static constexpr size_t MaxUnitLength = 10;
  static constexpr int DefaultFontSize = 9;

  explicit TLXNumericOut(QWidget* AOwner);
  ~TLXNumericOut() override;

  static TLXElement* ElemCreate();
  static void BuildSchema();

  // Whether the field takes a typed text: digits, "-" and Backspace always,
  // "," "." "e" "E" unless IntOnly. Keys that type nothing (arrows, Delete,
  // shortcuts) are no characters and pass.
  static bool KeyAllowed(const QString& Typed, bool IntOnly);

  // ---- fields, in declared order
  TKindLabel* UnitLabel = nullptr;
  TKindLabel* NameLabel = nullptr;
  QLineEdit* EntryField = nullptr;
  TSendButton* SendButton = nullptr;
  std::string UnitText;
  bool ShowName = false;
  bool ShowUnit = false;
  bool ShowSource = false;
  int32_t UnitWidth = 0;
  bool IntOnly = false;
  QImage GlyphSource;

  // ---- accessors bound by the schema
  void GetUnit(std::string& S) const { S = UnitText; }
  void SetUnit(const std::string& S);
  void GetShowName(bool& B) const { B = ShowName; }
  void SetShowName(const bool& B);
  void GetShowSource(bool& B) const { B = ShowSource; }
  void SetShowSource(const bool& B);
  void GetShowUnit(bool& B) const { B = ShowUnit; }
  void SetShowUnit(const bool& B);
  void GetIntOnly(bool& B) const { B = IntOnly; }
  void SetIntOnly(const bool& B) { IntOnly = B; }
  void GetFont(TFLFont& F) const;
  void SetFont(const TFLFont& F);
  void GetEditText(std::string& S) const { S = EntryField->text().toStdString(); }
  void SetEditText(const std::string& S);

  // ---- virtual operations
  void ResetToInitial() override;
  void UpdateCaption() override;
  void DefinitionChanged() override;
  void PanelResize(QObject* Sender) override;
  TLXElement* Clone() override;

  // The button's click, also run by Enter in the field.
  void SendClick();

 protected:
  // The key filter on the field; Enter sends and never reaches the field.
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  TFLFont FFont{.Size = DefaultFontSize};  // as the file gave it
};
