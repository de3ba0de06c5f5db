#pragma once
#include <cstdint>
#include <string>

#include "core/uFLFont.h"
#include "core/uResString.h"
#include "instruments/base/uLXElementBasis.h"
#include "instruments/kinds/uBmpParts.h"

class TImageBox;
class TFLSet;
class TFLEString;
class TFLEReal;

inline TResString sbmpswiname{"ulxbmpswitch.sbmpswiname", "Schalter"};

// A two-position switch drawn from pictures; every click toggles it and
// sends the new position: 0 or 1 (standard), a fixed text followed by the
// position digit (freeText), or a fixed number times 10 plus the position
// (freeNumber). The position is not saved. No input. GUI thread only.
class TLXBmpSwitch : public TLXAnimElement {
  Q_OBJECT

 public:
  // Not the button's list: the switch has no "doubleNotify".
  enum TMode : uint32_t { swStandard = 0, swFreeText = 1, swFreeNumber = 2 };

  explicit TLXBmpSwitch(QWidget* AOwner);

  static TLXElement* ElemCreate();
  static void BuildSchema();
  static void Register();

  // ---- fields, in declared order
  uint32_t Mode = swStandard;
  TImageBox* Pos0Image = nullptr;
  TImageBox* Pos1Image = nullptr;
  TImageBox* Pos0MarkedImage = nullptr;
  TImageBox* Pos1MarkedImage = nullptr;
  TBmpCaptionLabel* CaptionLabel = nullptr;
  bool ShowSource = false;
  bool ShowDenom = false;
  std::string FreeText;
  double FreeNumber = 0.0;
  bool IsPos0 = true;  // not saved
  bool MouseOver = false;
  bool Pos0MarkedEnabled = true;
  bool Pos1MarkedEnabled = true;
  std::string FileImage1;  // position 0
  std::string FileImage2;  // position 1
  std::string FileImage3;  // position 0 marked
  std::string FileImage4;  // position 1 marked

  // ---- accessors of the settings
  void GetFont(TFLFont& F) const { F = CaptionLabel->GetFLFont(); }
  void SetFont(const TFLFont& F);
  void GetShowSource(bool& B) const { B = ShowSource; }
  void SetShowSource(const bool& B);
  void GetShowDenom(bool& B) const { B = ShowDenom; }
  void SetShowDenom(const bool& B);
  // Both also decide whether "freeText" and "freeNumber" are written.
  void GetMode(int& M) const;
  void SetMode(const int& M);
  void GetFreeText(std::string& S) const { S = FreeText; }
  void SetFreeText(const std::string& S) { FreeText = S; }
  void GetFreeNumber(double& V) const { V = FreeNumber; }
  void SetFreeNumber(const double& V) { FreeNumber = V; }
  void GetFileImage1(std::string& S) const { S = FileImage1; }
  void SetFileImage1(const std::string& S);
  void GetFileImage2(std::string& S) const { S = FileImage2; }
  void SetFileImage2(const std::string& S);
  void GetFileImage3(std::string& S) const { S = FileImage3; }
  void SetFileImage3(const std::string& S);
  void GetFileImage4(std::string& S) const { S = FileImage4; }
  void SetFileImage4(const std::string& S);

  // ---- pictures
  void LoadImage1();
  void LoadImage2();
  void LoadImage3();
  void LoadImage4();
  void UpdateMarkedEnabled();
  void UpdateImages();

  // ---- mouse and sending
  void SwitchClick();
  void SendFloat(double V);
  void SendText(const std::string& S);

  void UpdateCaption() override;
  void DefinitionChanged() override;
  void PanelResize(QObject* Sender) override;
  TLXElement* Clone() override;
  TEEListing* GetEditListing() override;

 private:
  void UpdateModeEntries() const;
  static inline TFLEString* FreeTextEntry = nullptr;
  static inline TFLEReal* FreeNumberEntry = nullptr;
};

inline TFLSet* BmpSwitchSchema = nullptr;
inline TEEListing* BmpSwitchListing = nullptr;
inline TLXBmpSwitch* BmpSwitchEditElement = nullptr;
