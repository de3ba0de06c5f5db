#pragma once
#include <QLabel>
#include <atomic>
#include <cstdint>
#include <vector>

#include "core/uResString.h"
#include "instruments/base/uLXElementBasis.h"
#include "instruments/kinds/uKindParts.h"

inline const TResString siodenom{"ulxinout.siodenom", "E/A-Kanal"};

// Computes its input whenever a value arrives and sends the result at once
// on its output channel, from the delivering thread.
class TLXInOut : public TLXElement {
  Q_OBJECT

 public:
  explicit TLXInOut(QWidget *AOwner);
  ~TLXInOut() override;

  static TLXElement *ElemCreate();
  static void BuildSchema();

  TKindLabel *NameLabel = nullptr;
  TKindLabel *InSourceLabel = nullptr;
  TKindLabel *OutSourceLabel = nullptr;
  bool ShowDenom = true;
  std::atomic<bool> ShowAnim{false};
  TLXElement *OutElement = nullptr;
  QLabel *ArrowImage = nullptr;

  // The loop guard of one cascade, shared by all forwarders; guarded by the
  // channel store's value lock, under which every forwarding runs.
  static inline bool ForwardGuard = false;
  static inline std::vector<uint32_t> ForwardedChannels;
  static bool IsForwarded(uint32_t Channel);

  void GetOutSource(std::string &S) const;
  void SetOutSource(const std::string &S);
  void GetShowDenom(bool &B) const { B = ShowDenom; }
  void SetShowDenom(const bool &B);
  void GetHideInRun(bool &B) const { B = HideInRun; }
  void SetHideInRun(const bool &B) { HideInRun = B; }
  void GetShowAnim(bool &B) const { B = ShowAnim.load(); }
  void SetShowAnim(const bool &B) { ShowAnim.store(B); }

  void SetValue(double AValue) override;
  void SetText(const std::string &AText) override;
  void ResetToInitial() override {}
  void StreamStart() override;
  void UpdateCaption() override;
  void DefinitionChanged() override;
  void PanelResize(QObject *Sender) override;
  TLXElement *Clone() override;
  void ShowCompileState() override;

 protected:
  void showEvent(QShowEvent *Event) override;
  void hideEvent(QHideEvent *Event) override;

 private:
  template <class TStore, class TSend>
  void Forward(TStore Store, TSend Send);
  // Whether the element shows on screen; kept by the GUI thread so the
  // delivering thread never asks a widget.
  std::atomic<bool> FShown{false};
};

// The arrow between input and output, 20 x 28 on the frame grey.
QImage ForwardPicture();

inline TFLSet *InOutSchema = nullptr;
inline TEEListing *InOutListing = nullptr;
inline TLXInOut *InOutEditElement = nullptr;
