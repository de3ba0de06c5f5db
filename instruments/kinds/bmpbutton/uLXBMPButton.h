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

inline TResString sbmpbutname{"ulxbmpbutton.sbmpbutname", "Taster"};

// A push button drawn from pictures: up, down (pressed) and over (up with
// the pointer over it). It sends 1 on a click (standard), 1 on the press and
// 0 on the release (doubleNotify), a fixed text (freeText) or a fixed number
// (freeNumber). No input. GUI thread only.
class TLXBmpButton : public TLXAnimElement {
  Q_OBJECT

 public:
  enum TMode : uint32_t { bmStandard = 0, bmDoubleNotify = 1, bmFreeText = 2, bmFreeNumber = 3 };

  explicit TLXBmpButton(QWidget* AOwner);

  static TLXElement* ElemCreate();
  static void BuildSchema();
  static void Register();

  // ---- fields, in declared order
  TImageBox* UpImage = nullptr;
  TImageBox* DownImage = nullptr;
  TImageBox* OverImage = nullptr;
  TBmpCaptionLabel* CaptionLabel = nullptr;
  uint32_t Mode = bmStandard;
  bool ShowSource = false;
  bool ShowDenom = true;
  std::string FreeText;
  double FreeNumber = 0.0;
  bool Pressed = false;
  bool DownEnabled = true;
  bool OverEnabled = true;
  std::string FileImageUp;
  std::string FileImageDown;
  std::string FileImageOver;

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
  void SendFloat(double V);
  void SendText(const std::string& S);

  void UpdateCaption() override;
  void DefinitionChanged() override;
  void PanelResize(QObject* Sender) override;
  TLXElement* Clone() override;
  TEEListing* GetEditListing() override;

 protected:
  // The pointer leaving the frame around the label ends the over picture too.
  void leaveEvent(QEvent* Event) override;

 private:
  void UpdateModeEntries() const;
  static inline TFLEString* FreeTextEntry = nullptr;
  static inline TFLEReal* FreeNumberEntry = nullptr;
};

inline TFLSet* BmpButtonSchema = nullptr;
inline TEEListing* BmpButtonListing = nullptr;
inline TLXBmpButton* BmpButtonEditElement = nullptr;
