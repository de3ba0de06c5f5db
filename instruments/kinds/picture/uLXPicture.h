/*
 * Declares the picture element along with its view modes, its per-picture slots and the class-wide
 * pointers for its schema and editing. Callers set a file through the indexed property and change
 * the picture through the value; the loading and sizing methods then keep CurrentPic, the boxes
 * and the element's size in step.
 */
#pragma once
#include <array>
#include <string>

#include "instruments/base/uLXElementBasis.h"
#include "instruments/kinds/uKindParts.h"
#include "widgets/uImageBox.h"

// Shows one of up to ten picture files, chosen by its formula's value; index
// 0 marks it hidden in run mode.
class TLXPicture : public TLXElement {
  Q_OBJECT

 public:
  explicit TLXPicture(QWidget *AOwner);

  static TLXElement *ElemCreate();
  static void BuildSchema();

  static constexpr int MaxPics = 10;
  enum : uint32_t { vmFit = 0, vmStretch = 1, vmFixWidth = 2, vmFixHeight = 3, vmOrig = 4 };

  uint32_t ViewMode = vmFixWidth;
  int32_t PicQty = 1;
  TKindLabel *CaptionLabel = nullptr;
  QWidget *PicPanel = nullptr;
  // One slot more than MaxPics, so an index from the value is used without subtracting 1; slot 0
  // stays unused.
  std::array<TImageBox *, MaxPics + 1> Images{};  // 1 .. 10
  std::array<std::string, MaxPics + 1> PicFiles;  // 1 .. 10, as given
  bool ShowSource = false;
  bool ShowDenom = false;
  // Stays within 1 to MaxPics, since it indexes Images unchecked; ShowPicture checks the range
  // before changing it.
  uint32_t CurrentPic = 1;

  void GetViewMode(int &V) const { V = int(ViewMode); }
  void SetViewMode(const int &V);
  void GetPicQty(int &V) const;
  void SetPicQty(const int &V);
  void GetPicFile(std::string &S) const;
  void SetPicFile(const std::string &S);
  void SetInitialValue(const double &V);
  void GetFont(TFLFont &F) const { F = CaptionLabel->GetFLFont(); }
  void SetFont(const TFLFont &F);
  void GetShowSource(bool &B) const { B = ShowSource; }
  void SetShowSource(const bool &B);
  void GetShowDenom(bool &B) const { B = ShowDenom; }
  void SetShowDenom(const bool &B);

  void LoadPicture(uint32_t I);
  void ResizePicture(uint32_t I);
  void AdaptSize();
  void ShowPicture(uint32_t I);
  // Where a file name is opened: a bare name in the project's folder.
  static std::string PictureFilePath(const std::string &Name);

  void UpdateDisplay() override;
  void UpdateCaption() override;
  void DefinitionChanged() override;
  void PanelResize(QObject *Sender) override;
  TLXElement *Clone() override;

 private:
  // Static because the save flags belong to the shared schema, not to one element.
  static void SwitchFileEntries(int Qty);
};

inline TFLSet *PictureSchema = nullptr;
inline TEEListing *PictureListing = nullptr;
inline TLXPicture *PictureEditElement = nullptr;
