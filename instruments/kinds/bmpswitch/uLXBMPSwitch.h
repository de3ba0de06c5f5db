#pragma once
#include <cstdint>
#include <string>

#include "core/uResString.h"
#include "instruments/base/uLXElementBasis.h"
#include "instruments/kinds/uBmpParts.h"

class TImageBox;
class TFLSet;

inline TResString sbmpswiname{"ulxbmpswitch.sbmpswiname", "Schalter"};

// A two-position switch drawn from pictures; every click toggles it and
// sends the new position: 0 or 1 (standard), a fixed text followed by the
// position digit (freeText), or a fixed number times 10 plus the position
// (freeNumber). The position is not saved. No input. GUI thread only.
class TLXBmpSwitch : public TLXBmpModeElement {
  Q_OBJECT

 public:
  // Not the button's list: the switch has no "doubleNotify".
  enum TMode : uint32_t { swStandard = 0, swFreeText = 1, swFreeNumber = 2 };

  explicit TLXBmpSwitch(QWidget* AOwner);

  static TLXElement* ElemCreate();
  static void BuildSchema();

  // ---- fields, in declared order
  TImageBox* Pos0Image = nullptr;
  TImageBox* Pos1Image = nullptr;
  TImageBox* Pos0MarkedImage = nullptr;
  TImageBox* Pos1MarkedImage = nullptr;
  bool IsPos0 = true;  // not saved
  bool MouseOver = false;
  bool Pos0MarkedEnabled = true;
  bool Pos1MarkedEnabled = true;
  std::string FileImage1;  // position 0
  std::string FileImage2;  // position 1
  std::string FileImage3;  // position 0 marked
  std::string FileImage4;  // position 1 marked

  // ---- accessors of the settings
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

  void PanelResize(QObject* Sender) override;
  TLXElement* Clone() override;

 private:
  static inline TBmpFreeEntries FreeEntries{nullptr, nullptr, swFreeText, swFreeNumber};
};

inline TFLSet* BmpSwitchSchema = nullptr;
inline TEEListing* BmpSwitchListing = nullptr;
inline TLXBmpSwitch* BmpSwitchEditElement = nullptr;
