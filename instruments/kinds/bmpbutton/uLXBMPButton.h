#pragma once
#include <cstdint>
#include <string>

#include "core/uResString.h"
#include "instruments/base/uLXElementBasis.h"
#include "instruments/kinds/uBmpParts.h"

class TImageBox;
class TFLSet;

inline TResString sbmpbutname{"ulxbmpbutton.sbmpbutname", "Taster"};

// A push button drawn from pictures: up, down (pressed) and over (up with
// the pointer over it). It sends 1 on a click (standard), 1 on the press and
// 0 on the release (doubleNotify), a fixed text (freeText) or a fixed number
// (freeNumber). No input. GUI thread only.
class TLXBmpButton : public TLXBmpModeElement {
  Q_OBJECT

 public:
  enum TMode : uint32_t { bmStandard = 0, bmDoubleNotify = 1, bmFreeText = 2, bmFreeNumber = 3 };

  explicit TLXBmpButton(QWidget* AOwner);

  static TLXElement* ElemCreate();
  static void BuildSchema();

  // ---- fields, in declared order
  TImageBox* UpImage = nullptr;
  TImageBox* DownImage = nullptr;
  TImageBox* OverImage = nullptr;
  bool Pressed = false;
  bool DownEnabled = true;
  bool OverEnabled = true;
  std::string FileImageUp;
  std::string FileImageDown;
  std::string FileImageOver;

  // ---- accessors of the settings
  void GetFileImageUp(std::string& S) const { S = FileImageUp; }
  void SetFileImageUp(const std::string& S);
  void GetFileImageDown(std::string& S) const { S = FileImageDown; }
  void SetFileImageDown(const std::string& S);
  void GetFileImageOver(std::string& S) const { S = FileImageOver; }
  void SetFileImageOver(const std::string& S);

  // ---- pictures
  void LoadImage1();
  void LoadImage2();
  void LoadImage3();
  void UpdateImagesEnabled();
  // Shows exactly one of the three pictures.
  void UpdateImages();

  // ---- mouse and sending
  void ButtonMouseDown();
  void ButtonMouseUp();
  void ButtonClick();

  void PanelResize(QObject* Sender) override;
  TLXElement* Clone() override;

 protected:
  // The pointer leaving the frame around the label ends the over picture too.
  void leaveEvent(QEvent* Event) override;

 private:
  static inline TBmpFreeEntries FreeEntries{nullptr, nullptr, bmFreeText, bmFreeNumber};
};

inline TFLSet* BmpButtonSchema = nullptr;
inline TEEListing* BmpButtonListing = nullptr;
inline TLXBmpButton* BmpButtonEditElement = nullptr;
