#pragma once
#include <QPointer>
#include <QWidget>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/uFileLoader.h"
#include "core/uIndexedPropertyIndex.h"
#include "core/uLists.h"
#include "core/uTColor.h"
#include "core/uTextScan.h"  // CutText for the kinds
#include "core/uToken.h"
#include "widgets/uShape.h"

class TLXElement;
class TEEListing;

// How compiling treats an element's definition (ChannelMode).
enum : uint32_t {
  cmNoChannel = 0,    // not compiled
  cmNumericIn = 1,    // formula; the result arrives through SetValue
  cmTextIn = 2,       // exactly one channel; its text arrives through SetText
  cmOutput = 3,       // exactly one channel, which becomes OutChannel
  cmNumericText = 4,  // formula; a single channel also delivers its texts
};

// Send flash kinds.
enum : int32_t {
  akSent = 1,     // green: queued and a connected port carries the channel
  akNotSent = 2,  // yellow: not connected, or no connected port carries it
  akInvalid = 3,  // red: the output definition is invalid
};

inline constexpr TColor clElementFrame = 0xC0C0C0;
inline constexpr TColor clCompileValid = 0x85C47D;
inline constexpr TColor clCompileInvalid = 0x2222BD;
inline constexpr int DefaultFrameWidth = 6;
// A wider frame leaves nothing inside an instrument of any usual size and
// grows the picture kinds by twice its width; a negative one as far makes
// the inside as much larger than the instrument.
inline constexpr int MaxFrameWidth = 100;
inline constexpr size_t MaxDenomLength = 32;
inline constexpr size_t MaxSourceLength = 255;
inline constexpr size_t MaxTypeNameLength = 20;
// Positions and sizes above this are ignored.
inline constexpr int MaxElementExtent = 9000;
// The widget is placed no further left or up than this: Qt's moves and
// repaints work on differences of positions, which overflow from about
// -2^31 on. The position the file gives is kept all the same.
inline constexpr int MinPlacedPosition = -(1 << 24);
// A length inside an instrument (clearance, offset) as kept:
// no longer either way than the largest instrument, so the layout's sums
// and differences cannot overflow.
constexpr int BoundExtent(int V) {
  return V < -MaxElementExtent ? -MaxElementExtent : V > MaxElementExtent ? MaxElementExtent : V;
}

// Edit mode's companion factory: asked by every instrument constructor.
using TElementCreatedHook = std::function<QWidget*(TLXElement* Element)>;
// Edit mode's snapshot refresh: called by NotifyChanged.
using TElementChangedHook = void (*)(QWidget* EditComp, TLXElement* Element);
// Web visualisation: a page changed.
using TElementUpdateHook = std::function<void(uint32_t WebPage)>;
// The property editor's registry of pages by kind, bound by the editor.
using TEditListingHook = std::function<TEEListing*(TLXElement* Element)>;

extern TElementCreatedHook ElementCreatedHook;
extern TElementChangedHook ElementChangedHook;
extern TElementUpdateHook ElementUpdateHook;
extern TEditListingHook EditListingHook;

// The elements with IsDisplay, in walk order; rebuilt by BuildDisplayList,
// and a destroyed element leaves it at once. GUI thread only.
extern std::vector<TLXElement*> DisplayList;
// The project setting "showCompileState" and the main window's check box.
extern bool ShowCompileStateOption;
// Compile-state frames are shown now.
extern bool CompileStatesShown;

// Every instrument on a sheet and every hidden sub-element of an instrument.
//
// Threads: SetValue and SetText (and the kinds' overrides) run on whatever
// thread delivers a channel value, under the channel store's value lock.
// They only store and mark: Value, the text, ValueIsNumeric, DisplayPending
// or rows of a kind's exchange buffer; GUI work goes through PostAsyncTrigger
// or waits for the 400-ms pass (RefreshDisplays). Everything else runs on the
// GUI thread.
class TLXElement : public QWidget, public TFLObject {
  Q_OBJECT

 public:
  // AOwner: a sheet (the element lands in its scrolled area), or the
  // instrument that owns a sub-element. The element joins the element list
  // of the active sheet whatever the owner.
  explicit TLXElement(QWidget* AOwner);
  ~TLXElement() override;
  TLXElement(const TLXElement&) = delete;
  TLXElement& operator=(const TLXElement&) = delete;

  // Deletes the element. First it leaves every channel's receiver and sender
  // list, together with its sub-elements, under the value lock, so no
  // delivering thread reaches any part of it any more; only then do the
  // kind's destructors run. Every deletion goes through here.
  void Free();

  // ---- fields, in declared order
  uint32_t Kind = 0;
  TFLSet* LXFileLoadSet = nullptr;  // the kind's schema, not owned
  std::string Denom;                // at most MaxDenomLength characters
  std::string Source;               // at most MaxSourceLength characters
  std::string TypeName;             // at most MaxTypeNameLength bytes
  TShape* Frame = nullptr;          // fills the panel: brush = background, pen = status frame
  int32_t FrameWidth = DefaultFrameWidth;
  TColor FrameColor = clElementFrame;
  QPointer<QWidget> EditComp;  // owned; none for sub-elements
  uint32_t ChannelMode = cmNoChannel;
  bool Disabled = false;
  bool IsDisplay = false;
  bool IsNested = false;
  bool RegisterDeps = true;
  bool HideInRun = false;
  bool IsStream = false;
  double InitialValue = 0.0;
  // Written by compiling only, while the channel store is not connected.
  bool DefValid = false;
  bool DefEmpty = false;
  uint32_t OutChannel = 0;
  bool DefComputed = false;
  TIntList Channels;  // channels the definition reads
  TTokenList Tokens;  // the definition's tokens
  TCodeList Code;     // compiled code; refers to Tokens
  // Written by the delivering threads, read by the GUI thread.
  std::atomic<double> Value{0.0};
  std::atomic<bool> ValueIsNumeric{false};
  std::atomic<bool> DisplayPending{false};
  uint32_t WebPage = 0;
  // Guards the text, which cannot be copied in one store. Not re-entrant.
  std::mutex TextLock;

  // Identifies the element in posted events; never reused.
  const uint64_t Serial;

  // ---- virtual operations, in slot order
  // Stores the value and marks the display pending; nothing else.
  virtual void SetValue(double AValue);
  // Stores the text and marks the display pending; nothing else.
  virtual void SetText(const std::string& AText);
  // Clears DisplayPending. Overrides call it first and then read Value or
  // GetText and draw, so a value arriving meanwhile marks them again.
  virtual void UpdateDisplay();
  // SetValue(InitialValue), then UpdateDisplay, both through the slots.
  virtual void ResetToInitial();
  virtual void BeforeCompile();
  virtual void StreamStart();
  virtual void StreamStop();
  virtual void UpdateCaption();
  virtual void DefinitionChanged();
  // Runs on every resize once InstallPanelResize was called.
  virtual void PanelResize(QObject* Sender);
  // Kinds: ElemCreate, the schema's ValueCopy, position (0, 0), NotifyChanged.
  virtual TLXElement* Clone();
  // The property page of the element's kind, from the editor's registry
  // (EditListingHook); null while no editor is bound.
  virtual TEEListing* GetEditListing();
  virtual void LanguageChanged();
  // The GUI-thread half of PostAsyncTrigger.
  virtual void AsyncTrigger(int32_t Param);
  virtual void ShowCompileState();
  virtual void HideCompileState();

  // ---- element operations
  void NotifyChanged();
  // Any thread. Posts LM_ASYNCTRIGGER to the run sheet; false when there is
  // no run sheet to post to. The event is dropped when the element is gone.
  bool PostAsyncTrigger(int32_t Param);
  std::string GetText();
  void StoreText(const std::string& S);
  // Tells the web visualisation that the element's page looks different;
  // only while connected. The base UpdateDisplay, NotifyChanged, the
  // stream start, the run sheet's AsyncTrigger delivery, DispatchControl and
  // the send flash call it; kinds call it for changes of their own (timers).
  void NotifyUpdateHook();

  // ---- accessors bound by the file entries and the property pages
  void GetPositionX(int& X) const { X = Given(x(), FGivenX); }
  void SetPositionX(const int& X);
  void GetPositionY(int& Y) const { Y = Given(y(), FGivenY); }
  void SetPositionY(const int& Y);
  void GetSizeX(int& W) const { W = width(); }
  void SetSizeX(const int& W);
  void GetSizeY(int& H) const { H = height(); }
  void SetSizeY(const int& H);
  void GetDenom(std::string& S) const { S = Denom; }
  void SetDenom(const std::string& S);
  void GetSource(std::string& S) const { S = Source; }
  void SetSource(const std::string& S);
  void GetDisabled(bool& B) const { B = Disabled; }
  void SetDisabled(const bool& B) { Disabled = B; }
  void GetBckGndColor(TColor& C) const { C = Frame->BrushColor(); }
  void SetBckGndColor(const TColor& C);
  void GetFrameColor(TColor& C) const { C = FrameColor; }
  void SetFrameColor(const TColor& C);
  void GetFrameWidth(int& W) const { W = FrameWidth; }
  void SetFrameWidth(const int& W);
  void GetInitialValue(double& V) const { V = InitialValue; }
  void SetInitialValue(const double& V);
  // InitialValue rounded to the nearest integer, halves to even.
  void GetInitVal(int& V) const;
  void SetInitVal(const int& V);

  // ---- helpers for the kinds' constructors
  // PanelResize becomes the resize handler; it does not run here.
  void InstallPanelResize() { FPanelResizeInstalled = true; }
  // EditComp := ElementCreatedHook(this) when the hook is set.
  void AcquireEditComp();
  // The rest of a Clone once the kind's ElemCreate made Copy: the schema's
  // ValueCopy from this element, position (0, 0), NotifyChanged.
  TLXElement* CloneInto(TLXElement* Copy);
  // A hidden sub-element owned by and placed in this element.
  template <class T = TLXElement>
  T* CreateNested(uint32_t Mode, std::string_view SubTypeName) {
    T* Sub = new T(this);
    Sub->IsNested = true;
    Sub->IsDisplay = false;
    Sub->ChannelMode = Mode;
    Sub->TypeName = std::string(SubTypeName.substr(0, MaxTypeNameLength));
    Sub->hide();
    return Sub;
  }

  // ---- class-level operations (GUI thread)
  static void ClassInit();
  static void BuildDisplayList();
  static void RefreshDisplays();
  static void StartStreams();
  static void StopStreams();
  static void ShowCompileStates();
  static void HideCompileStates();
  // Has the editor hub build or re-caption every kind's property page.
  static void RebuildEditors();
  static inline std::function<void()> RebuildEditorsHook;
  // Runs every registered kind's BuildSchema in the fixed order.
  static void RegisterSchemas();
  // The living element with that serial, or null. GUI thread.
  static TLXElement* FindBySerial(uint64_t Serial);

 protected:
  void resizeEvent(QResizeEvent* Event) override;

 private:
  // Leaves the channel store's lists, with every sub-element.
  void DetachFromStore();
  // The position given beyond MinPlacedPosition: it stands while the
  // widget stays where it was placed for it.
  static int Given(int Placed, int Given) { return Placed == MinPlacedPosition ? Given : Placed; }
  int FGivenX = MinPlacedPosition, FGivenY = MinPlacedPosition;
  std::string FText;
  bool FPanelResizeInstalled = false;
  bool FDetached = false;
};

// An element that sends; shows the send flash.
class TLXAnimElement : public TLXElement {
  Q_OBJECT

 public:
  explicit TLXAnimElement(QWidget* AOwner);

  std::atomic<bool> ShowAnim{true};  // file key "showAnim"

  // Connected and the output definition valid. Otherwise false, with the
  // yellow (not connected) or red (invalid) flash when ShowAnim is on.
  bool CanSend();
  // After a send: green when Ok, else yellow; nothing with ShowAnim off.
  void ShowSendAnim(bool Ok);

  void GetShowAnim(bool& B) const { B = ShowAnim.load(); }
  void SetShowAnim(const bool& B) { ShowAnim.store(B); }

 private:
  // Made here on the GUI thread, posted to the run sheet from any other.
  void Flash(int32_t Kind);
};

// A hidden element that hands what it receives on to its owner instrument.
// The events run on the delivering thread, like SetValue: they only store,
// mark or post.
class TAttachedLXElement : public TLXElement {
  Q_OBJECT

 public:
  using TLXElement::TLXElement;
  using TNotifyEvent = std::function<void(TLXElement* Sender)>;

  TNotifyEvent OnValue;  // after a number was stored
  TNotifyEvent OnText;   // after a text was stored
  TNotifyEvent OnReset;  // after ResetToInitial

  void SetValue(double AValue) override;
  void SetText(const std::string& AText) override;
  void ResetToInitial() override;
};

// Shows (true) or hides the top-level elements that are disabled or hidden
// on the Run page. GUI thread.
void SetHiddenElementsVisible(bool Visible);
