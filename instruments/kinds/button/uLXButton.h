#pragma once
#include <QPushButton>
#include <string>

#include "core/uFLFont.h"
#include "core/uResString.h"
#include "instruments/base/uLXElementBasis.h"

// Texts of the kind.
inline TResString sbuttitel{"ulxbutton.sbuttitel", "Taster"};
inline TResString sbutstandard{"ulxbutton.sbutstandard", "Standard (F1)"};
inline TResString sbutonoff{"ulxbutton.sbutonoff", "Ein-Aus-Signal (F1+F0)"};
inline TResString sbutfreitext{"ulxbutton.sbutfreitext", "Freitext Zeichen (S)"};
inline TResString sbutfreizahl{"ulxbutton.sbutfreizahl", "Freitext Zahl (F)"};
inline TResString sbutausgabetext{"ulxbutton.sbutausgabetext", "Ausgabetext (S):"};
inline TResString sbutausgabewert{"ulxbutton.sbutausgabewert", "Ausgabewert (F):"};
// The page's help text; the CR LF puts the example on a line of its own.
inline TResString sbutdescr{
    "ulxbutton.sbutdescr",
    "Sendet beim Dr\xC3\xBC"
    "cken des Tasters den Wert 1 als Zahlenwert (\"F\"). Im Modus \"Ein-Aus-Signal\" wird beim "
    "Durchdr\xC3\xBC"
    "cken des Tasters der Wert 1 und beim Loslassen der Wert 0 gesendet.\r\nBsp: Mit Ausgang \"#5\" erzeugt ein "
    "Dr\xC3\xBC"
    "cken den Befehl \"#5F1;\""};

class TLXButton;
class TFLSet;
class TFLEString;
class TFLEReal;

inline TFLSet* ButtonSchema = nullptr;
inline TEEListing* ButtonListing = nullptr;
inline TLXButton* ButtonEditElement = nullptr;

// A push button that sends on its output channel: 1 on a click (standard),
// 1 on press and 0 on release (doubleNotify), a fixed text (freeText) or a
// fixed number (freeNumber). GUI thread only.
class TLXButton : public TLXAnimElement {
  Q_OBJECT

 public:
  enum : uint32_t { bmStandard = 0, bmDoubleNotify = 1, bmFreeText = 2, bmFreeNumber = 3 };

  explicit TLXButton(QWidget* AOwner);
  ~TLXButton() override;

  static TLXElement* ElemCreate();
  static void BuildSchema();

  // ---- fields, in declared order
  uint32_t Mode = bmStandard;
  QPushButton* Button = nullptr;
  bool ShowSource = false;
  bool ShowDenom = true;
  std::string FreeText;
  double FreeNumber = 0.0;
  TFLFont FFont;  // as the file gave it

  void UpdateCaption() override;
  void DefinitionChanged() override;
  void PanelResize(QObject* Sender) override;
  TLXElement* Clone() override;

  void SendNumber(double V);
  void SendText(const std::string& S);
  void ButtonClick();
  void ButtonMouseDown();
  void ButtonMouseUp();

  // ---- accessors of the settings
  void GetShowDenom(bool& B) const { B = ShowDenom; }
  void SetShowDenom(const bool& B);
  void GetShowSource(bool& B) const { B = ShowSource; }
  void SetShowSource(const bool& B);
  // Both also decide whether "freeText" and "freeNumber" are written.
  void GetMode(int& M) const;
  void SetMode(const int& M);
  void GetFreeText(std::string& S) const { S = FreeText; }
  void SetFreeText(const std::string& S) { FreeText = S; }
  void GetFreeNumber(double& V) const { V = FreeNumber; }
  void SetFreeNumber(const double& V) { FreeNumber = V; }
  void GetFont(TFLFont& F) const;
  void SetFont(const TFLFont& F);

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void SwitchSaveFlags() const;
  bool FLastWasPress = false;
  static inline TFLEString* FreeTextEntry = nullptr;
  static inline TFLEReal* FreeNumberEntry = nullptr;
};
