/*
 * Lets the user drag a picture handle along a picture bar and sends the scaled position on
 * release. The path runs from the label's mouse events through PosFromMouse, which turns a point
 * into the fraction SlidePos, to PlaceHandle, which turns the fraction back into pixels;
 * LabelMouseUp then scales it with PosToValue, stores Value and sends. Both directions share
 * TrackStart and TrackEnd from UpdateTrack, which therefore has to run after a change of picture
 * size, orientation or end offset and before PlaceHandle. BuildSchema must precede the first
 * construction, which copies the schema pointer.
 */
#include "instruments/kinds/bmpslider/uLXBMPSlider.h"

#include <algorithm>
#include <cmath>

#include "core/uConvert.h"
#include "core/uFileLoader.h"
#include "core/uTerminal.h"
#include "instruments/base/uElementHost.h"
#include "instruments/base/uLXElementKinds.h"
#include "widgets/uImageBox.h"

namespace {

constexpr std::string_view kTypeName = "LXBmpSlider";

TImageBox* NewPicture(QWidget* Parent, bool Visible) {
  auto* Box = new TImageBox(Parent);
  // Set explicitly in both cases: a child hidden this way stays hidden when its parent is shown.
  Box->setVisible(Visible);
  return Box;
}

// The control takes its picture's size after every load.
void SizeToPicture(TImageBox* Box) {
  // Without a picture the box keeps its former size, and UpdateTrack then calculates with that.
  if (Box->HasPicture()) Box->resize(Box->Picture().size());
}

}  // namespace

TLXBmpSlider::TLXBmpSlider(QWidget* AOwner) : TLXBmpElement(AOwner) {
  ApplyKindInfo(*this, kTypeName);
  LXFileLoadSet = BmpSliderSchema;
  // Creation order is the stacking order: the marked pictures cover the
  // normal ones, the label covers everything.
  BarImage = NewPicture(this, true);
  BarMarkedImage = NewPicture(this, false);
  HandleImage = NewPicture(this, true);
  HandleMarkedImage = NewPicture(this, false);
  for (TImageBox* Box : {BarImage, BarMarkedImage, HandleImage, HandleMarkedImage}) Box->move(6, 6);
  // All four boxes exist by now, but the label does not, so PanelResize returns early during these
  // loads. The explicit PanelResize call below does the layout with the final picture sizes.
  LoadImage1();
  LoadImage2();
  LoadImage3();
  LoadImage4();
  CreateCaptionLabel(Qt::AlignLeft | Qt::AlignTop);
  CaptionLabel->OnMouseDown = [this](Qt::MouseButton B, QPoint At) { LabelMouseDown(B, At.x(), At.y()); };
  CaptionLabel->OnMouseMove = [this](QPoint At) { LabelMouseMove(At.x(), At.y()); };
  CaptionLabel->OnMouseUp = [this](Qt::MouseButton B, QPoint At) { LabelMouseUp(B, At.x(), At.y()); };
  CaptionLabel->OnMouseEnter = [this] { LabelMouseEnter(); };
  CaptionLabel->OnMouseLeave = [this] { LabelMouseLeave(); };
  Frame->SetBrushColor(clBmpBack);
  Denom = CutText(sbmpsliname.Str(), MaxDenomLength);
  UpdateCaption();
  IsVert = true;
  // The loaders above have already set this flag and the next through UpdateMarkedEnabled; these
  // values hold until it runs again.
  BarMarkedEnabled = true;
  HandleMarkedEnabled = true;
  InstallPanelResize();
  PanelResize(this);
  AcquireEditComp();
  NotifyChanged();
}

TLXElement* TLXBmpSlider::ElemCreate() { return new TLXBmpSlider(ActiveSheetOwner()); }
LUMATRA_KIND_CLASS(TLXBmpSlider)

void TLXBmpSlider::BuildSchema() {
  BmpSliderSchema =
      TFLSet::Create(FindElementKind(kTypeName)->Section, [] { return static_cast<TFLObject*>(ElemCreate()); });
  using C = TLXBmpSlider;
  AddLeadingEntries();
  // The position of a name is the number GetOrientation gives: 0 is horz, 1 is vert.
  TFLEEnum::Create("orientation")->Bind<C>(&C::GetOrientation, &C::SetOrientation)->Names = {"horz", "vert"};
  TFLEString::Create("fileImage1")->Bind<C>(&C::GetFileImage1, &C::SetFileImage1);
  TFLEString::Create("fileImage2")->Bind<C>(&C::GetFileImage2, &C::SetFileImage2);
  TFLEString::Create("fileImage3")->Bind<C>(&C::GetFileImage3, &C::SetFileImage3);
  TFLEString::Create("fileImage4")->Bind<C>(&C::GetFileImage4, &C::SetFileImage4);
  TFLEInteger::Create("endOffset1")->Bind<C>(&C::GetEndOffset1, &C::SetEndOffset1);
  TFLEInteger::Create("endOffset2")->Bind<C>(&C::GetEndOffset2, &C::SetEndOffset2);
  TFLEInteger::Create("axialOffset")->Bind<C>(&C::GetAxialOffset, &C::SetAxialOffset);
  TFLEInteger::Create("slideSteps")->Bind<C>(&C::GetSlideSteps, &C::SetSlideSteps);
  TFLEReal::Create("minScale")->Bind<C>(&C::GetMinScale, &C::SetMinScale);
  TFLEReal::Create("maxScale")->Bind<C>(&C::GetMaxScale, &C::SetMaxScale);
  TFLEInteger::Create("decimal")->Bind<C>(&C::GetDecimal, &C::SetDecimal);
  TFLEBool::Create<C>("fixedDecimal", &C::GetFixedDecimal, &C::SetFixedDecimal);
  AddTrailingEntries();
}

// ---------------------------------------------------------------- accessors

void TLXBmpSlider::SetOrientation(const int& V) {
  IsVert = V != 0;
  UpdateTrack();
  PlaceHandle();
  UpdateCaption();
  // Comes last because PlaceHandle moves the handle along the track only; centring it across the
  // new direction is done in PanelResize.
  PanelResize(this);
}

void TLXBmpSlider::SetMinScale(const double& V) {
  // SlidePos is a fraction of the track, so the handle stays where it is. The new scale counts for
  // the next value sent and when PosFromMouse goes back to the stored Value.
  MinScale = V;
  PlaceHandle();
  NotifyChanged();
}

void TLXBmpSlider::SetMaxScale(const double& V) {
  MaxScale = V;
  PlaceHandle();
  NotifyChanged();
}

void TLXBmpSlider::SetDecimal(const int& V) {
  // V is const, so the limiting to 0..20 is done on a copy; 25 is kept as 20.
  int D = V;
  ClampInt(D, 0, 20);
  Decimal = D;
  NotifyChanged();
}

void TLXBmpSlider::SetFixedDecimal(const bool& B) {
  FixedDecimal = B;
  NotifyChanged();
}

void TLXBmpSlider::SetSlideSteps(const int& V) {
  // SlidePos is not snapped to the new steps here; they take effect the next time PosFromMouse
  // runs.
  SlideSteps = V;
  PlaceHandle();
  NotifyChanged();
}

void TLXBmpSlider::SetEndOffset1(const int& V) {
  EndOffset1 = V;
  UpdateTrack();
  PlaceHandle();
  NotifyChanged();
}

void TLXBmpSlider::SetEndOffset2(const int& V) {
  EndOffset2 = V;
  UpdateTrack();
  PlaceHandle();
  NotifyChanged();
}

void TLXBmpSlider::SetAxialOffset(const int& V) {
  AxialOffset = V;
  // PlaceHandle would not do: the axial offset works across the track, and only PanelResize
  // applies it.
  PanelResize(this);
  NotifyChanged();
}

void TLXBmpSlider::SetFileImage1(const std::string& S) {
  SetPictureFile(FileImage1, S, true, [this] { LoadImage1(); });
}

void TLXBmpSlider::SetFileImage2(const std::string& S) {
  SetPictureFile(FileImage2, S, false, [this] { LoadImage2(); });
}

void TLXBmpSlider::SetFileImage3(const std::string& S) {
  SetPictureFile(FileImage3, S, false, [this] { LoadImage3(); });
}

void TLXBmpSlider::SetFileImage4(const std::string& S) {
  SetPictureFile(FileImage4, S, false, [this] { LoadImage4(); });
}

// ---------------------------------------------------------------- pictures and layout

void TLXBmpSlider::LoadImage1() {
  const bool Tried = LoadBmpPicture(BarImage, FileImage1, "LXBmpSliderBar");
  SizeToPicture(BarImage);
  if (Tried) PanelResize(this);
  // PanelResize calls this too, but not when it returns early for want of a label, nor when it was
  // skipped above.
  UpdateTrack();
  UpdateMarkedEnabled();
}

void TLXBmpSlider::LoadImage2() {
  LoadBmpPicture(HandleImage, FileImage2, "LXBmpSliderHandle");
  SizeToPicture(HandleImage);
  UpdateMarkedEnabled();
  // The whole layout, so that a handle of another width (height) is centred
  // on the bar again, not only moved along the track.
  PanelResize(this);
}

void TLXBmpSlider::LoadImage3() {
  LoadBmpPicture(BarMarkedImage, FileImage3, "LXBmpSliderMarked");
  SizeToPicture(BarMarkedImage);
  UpdateMarkedEnabled();
}

void TLXBmpSlider::LoadImage4() {
  LoadBmpPicture(HandleMarkedImage, FileImage4, "LXBmpSliderHandleMarked");
  SizeToPicture(HandleMarkedImage);
  UpdateMarkedEnabled();
}

// Both marked pictures are judged against the bar's file name, so a new bar file can switch either
// of them on or off.
void TLXBmpSlider::UpdateMarkedEnabled() {
  BarMarkedEnabled = BmpAltPictureEnabled(FileImage1, FileImage3);
  HandleMarkedEnabled = BmpAltPictureEnabled(FileImage1, FileImage4);
  UpdateMarked();
}

void TLXBmpSlider::UpdateMarked() {
  if (!BarMarkedImage || !HandleMarkedImage) return;
  BarMarkedImage->setVisible(MouseOver && BarMarkedEnabled);
  HandleMarkedImage->setVisible(MouseOver && HandleMarkedEnabled);
}

// The ends are positions of the handle's centre, half a handle inside the bar. Vertical, with a
// bar 200 high, a handle 20 high, a frame of 6 and no offsets: A is 16, TrackEnd 196 and
// TrackStart 16. A positive offset moves its end towards the high value, which is up or to the
// right; hence the opposite signs in the two branches.
void TLXBmpSlider::UpdateTrack() {
  if (!BarImage || !HandleImage) return;
  const int Fw = FrameWidth;
  if (IsVert) {
    const int A = HandleImage->height() / 2 + Fw;
    TrackEnd = BarImage->height() + A - HandleImage->height() - EndOffset(1);
    TrackStart = A - EndOffset(2);
  } else {
    const int A = HandleImage->width() / 2 + Fw;
    TrackEnd = BarImage->width() + A - HandleImage->width() + EndOffset(2);
    TrackStart = A + EndOffset(1);
  }
  // PosFromMouse divides by the difference of the two. A bar as long as its handle, without
  // offsets, would make it zero.
  if (TrackStart == TrackEnd) ++TrackEnd;
}

void TLXBmpSlider::PlaceHandle() {
  if (!HandleImage || !HandleMarkedImage) return;
  const int R = TrackEnd - TrackStart;
  const QSize Pic = HandleImage->Picture().size();
  if (IsVert) {
    // Vertical positions count upwards from TrackEnd. With a track from 16 to 196, a handle 20
    // high and SlidePos 0.25: 196 - 45 - 10 puts the top edge at 141.
    const int Y = TrackEnd - int(std::trunc(R * SlidePos)) - Pic.height() / 2;
    HandleImage->move(HandleImage->x(), Y);
    HandleMarkedImage->move(HandleMarkedImage->x(), Y);
  } else {
    const int X = TrackStart + int(std::trunc(R * SlidePos)) - Pic.width() / 2;
    HandleImage->move(X, HandleImage->y());
    HandleMarkedImage->move(X, HandleMarkedImage->y());
  }
}

void TLXBmpSlider::PanelResize(QObject*) {
  if (!BarImage || !CaptionLabel) return;
  const QSize Bar = BarImage->Picture().size();
  const QSize Handle = HandleImage->Picture().size();
  const QRect Inside = FitToPicture(Bar);
  const int Fw = FrameWidth;
  // Needed before PlaceHandle at the end, which reads the track. In between, the handle is only
  // centred across the track, and the marked handle takes over that coordinate.
  UpdateTrack();
  BarImage->move(Fw, Fw);
  BarMarkedImage->move(Fw, Fw);
  if (IsVert) {
    HandleImage->move(BarImage->x() + Bar.width() / 2 - Handle.width() / 2 + Axial(), HandleImage->y());
    HandleMarkedImage->move(HandleImage->x(), HandleMarkedImage->y());
  } else {
    HandleImage->move(HandleImage->x(), BarImage->y() + Bar.height() / 2 - Handle.height() / 2 + Axial());
    HandleMarkedImage->move(HandleMarkedImage->x(), HandleImage->y());
  }
  CaptionLabel->setGeometry(Inside);
  PlaceHandle();
}

// ---------------------------------------------------------------- position and value

double TLXBmpSlider::ValueToPos(double V) const { return (V - MinScale) / (MaxScale - MinScale); }

// The inverse of ValueToPos. It also works with the scale turned round: MinScale 100, MaxScale 0
// and P 0.25 give 75.
double TLXBmpSlider::PosToValue(double P) const { return MinScale + (MaxScale - MinScale) * P; }

void TLXBmpSlider::PosFromMouse(int X, int Y) {
  const double Range = double(TrackEnd - TrackStart);
  double T = 0.0;
  bool Off = false;
  if (IsVert) {
    T = double(TrackEnd - Y) / Range;
    // Only leaving sideways counts as off; running past an end of the track is clamped below.
    Off = X < 0 || X > width();
  } else {
    T = double(X - TrackStart) / Range;
    Off = Y < 0 || Y > height();
  }
  if (Off) {
    // Back to the value sent last, kept on the track so that the value sent
    // again lies in the range; without a range the handle stays.
    const double P = ValueToPos(Value.load());
    // A stored 150 on a scale of 0..100 gives 1.5 and is held at 1. Equal scale ends divide by
    // zero, and the infinity or NaN is rejected here.
    if (std::isfinite(P)) SlidePos = std::clamp(P, 0.0, 1.0);
    return;
  }
  T = std::clamp(T, 0.0, 1.0);
  const int Steps = std::max(SlideSteps, 1);
  // Snaps down to a step: with a track from 16 to 196, Y 100 gives T 0.533, times 20 is 10.67, cut
  // to 10, so SlidePos becomes 0.5. The top position is reached only with T at exactly 1.
  SlidePos = std::trunc(T * Steps) / Steps;
}

void TLXBmpSlider::LabelMouseDown(Qt::MouseButton Button, int X, int Y) {
  if (Button != Qt::LeftButton) {
    // Pressing another button during a drag cancels it, so the release that follows sends nothing.
    Dragging = false;
    return;
  }
  Dragging = true;
  PosFromMouse(X, Y);
  PlaceHandle();
}

void TLXBmpSlider::LabelMouseMove(int X, int Y) {
  if (!Dragging) return;
  PosFromMouse(X, Y);
  PlaceHandle();
}

void TLXBmpSlider::LabelMouseUp(Qt::MouseButton, int X, int Y) {
  if (!Dragging) return;
  Dragging = false;
  PosFromMouse(X, Y);
  PlaceHandle();
  const double V = PosToValue(SlidePos);
  // Stored before sending and whether or not sending is possible, since PosFromMouse falls back to
  // this value when the pointer strays off sideways. A release out there sends the earlier value
  // again, limited to the scale.
  Value.store(V);
  SendValueText(FormatDecimals(FloatToStrSep(V), Decimal, FixedDecimal));
}

void TLXBmpSlider::LabelMouseEnter() {
  MouseOver = true;
  UpdateMarked();
}

void TLXBmpSlider::LabelMouseLeave() {
  MouseOver = false;
  UpdateMarked();
}

void TLXBmpSlider::SendValueText(const std::string& Text) {
  // A refusal here leaves Value and the handle as the release set them.
  if (!CanSend()) return;
  ShowSendAnim(Terminal->SendFloatStr(OutChannel, Text));
}

// ---------------------------------------------------------------- virtual operations

TLXElement* TLXBmpSlider::Clone() {
  TLXElement* Copy = CloneInto(ElemCreate());
  // The cast relies on CloneInto returning the slider that ElemCreate made.
  BmpSliderEditElement = static_cast<TLXBmpSlider*>(Copy);
  return Copy;
}
