#pragma once
#include <cstdint>
#include <string>

#include "core/uResString.h"
#include "instruments/base/uLXElementBasis.h"
#include "instruments/kinds/uBmpParts.h"

class TImageBox;
class TFLSet;

inline TResString sbmpsliname{"ulxbmpslider.sbmpsliname", "Schieberegler"};

// A slider drawn from pictures: a bar and a handle the user drags; the
// release sends the handle's position, scaled into MinScale..MaxScale. The
// marked bar and handle are laid over the others while the pointer is over
// the slider. No input. GUI thread only.
class TLXBmpSlider : public TLXBmpElement {
  Q_OBJECT

 public:
  explicit TLXBmpSlider(QWidget* AOwner);

  static TLXElement* ElemCreate();
  static void BuildSchema();

  // ---- fields, in declared order
  TImageBox* BarImage = nullptr;
  TImageBox* HandleImage = nullptr;
  TImageBox* BarMarkedImage = nullptr;
  TImageBox* HandleMarkedImage = nullptr;
  bool IsVert = true;
  double MinScale = 0.0;
  double MaxScale = 100.0;
  double SlidePos = 0.0;  // 0 at the bottom or left end, 1 at the top or right; not saved
  int32_t SlideSteps = 20;
  int32_t Decimal = 20;
  bool FixedDecimal = false;
  int32_t EndOffset1 = 0;
  int32_t EndOffset2 = 0;
  int32_t AxialOffset = 0;
  bool MouseOver = false;
  bool Dragging = false;
  bool BarMarkedEnabled = true;
  bool HandleMarkedEnabled = true;
  std::string FileImage1;  // bar
  std::string FileImage2;  // handle
  std::string FileImage3;  // marked bar
  std::string FileImage4;  // marked handle
  // Element coordinates of the handle's centre at the top (left) and the
  // bottom (right) end of the track.
  int32_t TrackStart = 0;
  int32_t TrackEnd = 0;

  // ---- accessors of the settings
  void GetOrientation(int& V) const { V = IsVert ? 1 : 0; }
  void SetOrientation(const int& V);
  void GetMinScale(double& V) const { V = MinScale; }
  void SetMinScale(const double& V);
  void GetMaxScale(double& V) const { V = MaxScale; }
  void SetMaxScale(const double& V);
  void GetDecimal(int& V) const { V = Decimal; }
  void SetDecimal(const int& V);
  void GetFixedDecimal(bool& B) const { B = FixedDecimal; }
  void SetFixedDecimal(const bool& B);
  void GetSlideSteps(int& V) const { V = SlideSteps; }
  // Kept as given; below 1 the handle snaps as to 1 step.
  void SetSlideSteps(const int& V);
  void GetEndOffset1(int& V) const { V = EndOffset1; }
  void SetEndOffset1(const int& V);
  void GetEndOffset2(int& V) const { V = EndOffset2; }
  void SetEndOffset2(const int& V);
  void GetAxialOffset(int& V) const { V = AxialOffset; }
  void SetAxialOffset(const int& V);
  void GetFileImage1(std::string& S) const { S = FileImage1; }
  void SetFileImage1(const std::string& S);
  void GetFileImage2(std::string& S) const { S = FileImage2; }
  void SetFileImage2(const std::string& S);
  void GetFileImage3(std::string& S) const { S = FileImage3; }
  void SetFileImage3(const std::string& S);
  void GetFileImage4(std::string& S) const { S = FileImage4; }
  void SetFileImage4(const std::string& S);

  // ---- pictures and layout
  void LoadImage1();
  void LoadImage2();
  void LoadImage3();
  void LoadImage4();
  void UpdateMarkedEnabled();
  void UpdateMarked();
  void UpdateTrack();
  void PlaceHandle();
  // The offsets as the layout uses them: kept as given, used no further
  // than the largest instrument reaches, so its sums cannot overflow.
  int EndOffset(int N) const { return BoundExtent(N == 1 ? EndOffset1 : EndOffset2); }
  int Axial() const { return BoundExtent(AxialOffset); }

  // ---- position and value
  double ValueToPos(double V) const;
  double PosToValue(double P) const;
  // X and Y relative to the caption label.
  void PosFromMouse(int X, int Y);
  void LabelMouseDown(Qt::MouseButton Button, int X, int Y);
  void LabelMouseMove(int X, int Y);
  void LabelMouseUp(Qt::MouseButton Button, int X, int Y);
  void LabelMouseEnter();
  void LabelMouseLeave();
  // Sends the value as the text that shows its decimals.
  void SendValueText(const std::string& Text);

  void PanelResize(QObject* Sender) override;
  TLXElement* Clone() override;
};

inline TFLSet* BmpSliderSchema = nullptr;
inline TEEListing* BmpSliderListing = nullptr;
inline TLXBmpSlider* BmpSliderEditElement = nullptr;
