#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/uFLAccessors.h"
#include "core/uFLFont.h"
#include "core/uResString.h"
#include "core/uTColor.h"
#include "editing/uEEChoosers.h"
#include "editing/uEEDecor.h"
#include "editing/uEENumeric.h"
#include "editing/uEEText.h"
#include "editing/uPropertyEditor.h"

// Property pages built from a table of rows. A page's builder runs the same
// table on every build: the first run creates the entries, later runs take
// them again in order (reuse mode) and only re-caption them. GUI thread only.

// The entry kind a row adds.
enum class TEERowKind {
  TitleActive,
  Title,
  SubTitle,
  IndexTitle,
  Line,
  Description,
  Color,
  Font,
  Text,
  TextCheck,
  Input,
  Output,
  InputCheck,
  OutputCheck,
  IntPair,
  RealPair,
  IntField,
  RealField,
  IntRange,
  RealRange,
  Check,
  Choice,
  PictureFile,
  OpenFile,
  SaveFile,
  SubLister,
  InputColorSub,
  ArrayViewer
};
const char* EERowKindName(TEERowKind Kind);
// Whether Entry is of the class a row of Kind adds.
bool EEEntryIsKind(const TEEEintrag* Entry, TEERowKind Kind);

// What a row's rule does after the governing entry loaded or stored.
enum class TEERuleKind {
  None,
  CountFamily,    // show the family's items up to the count, restack
  ModeShows,      // the mode picks the entries shown, restack
  ModeEnables,    // the mode picks the entries enabled
  Redraw,         // redraw the selection frames
  RedrawRefresh,  // redraw, then reload the page
  RefreshRedraw,  // reload the page, then redraw
  HeightField,    // the instrument's height into a disabled field, then redraw
  Refresh,        // reload the page
  Facade          // a method of the page's facade
};

struct TEERule {
  TEERuleKind Kind = TEERuleKind::None;
  // The count or mode the rule follows; the height for HeightField.
  TFLGetter<int> Setting;
  // The family a count governs; the field a height goes to.
  int Target = -1;
  // Items of a count family shown whatever the count.
  int AlwaysShown = 1;
  // A family numbered from 0 by position: a count n shows items 0..n-1.
  bool Below = false;
  // Mode rules: per mode value, the row ids shown or enabled. Every id named
  // for any mode is governed; a mode beyond the table governs none on.
  std::vector<std::vector<int>> ByMode;
  TEECallback Call;
  bool OnLoad = false;   // a facade call also when the page loads
  TEECallback LoadCall;  // a facade call of its own when the page loads
  // Mode rules: a mode beyond the table leaves every entry as it is.
  bool KeepOutside = false;

  // Items From..n of family Target for a count n; the first AlwaysShown
  // items stay whatever the count.
  template <class C, class G>
  static TEERule Count(G Get, int Family, int Always = 1) {
    TEERule R;
    R.Kind = TEERuleKind::CountFamily;
    R.Setting = fl_detail::BindGetter<C, int>(Get);
    R.Target = Family;
    R.AlwaysShown = Always;
    return R;
  }
  // Items numbered below the count n (0..n-1); the first Always stay.
  template <class C, class G>
  static TEERule CountBelow(G Get, int Family, int Always = 1) {
    TEERule R = Count<C>(Get, Family, Always);
    R.Below = true;
    return R;
  }
  template <class C, class G>
  static TEERule ModeShows(G Get, std::vector<std::vector<int>> Rows) {
    TEERule R;
    R.Kind = TEERuleKind::ModeShows;
    R.Setting = fl_detail::BindGetter<C, int>(Get);
    R.ByMode = std::move(Rows);
    return R;
  }
  template <class C, class G>
  static TEERule ModeEnables(G Get, std::vector<std::vector<int>> Rows) {
    TEERule R;
    R.Kind = TEERuleKind::ModeEnables;
    R.Setting = fl_detail::BindGetter<C, int>(Get);
    R.ByMode = std::move(Rows);
    return R;
  }
  template <class C, class G>
  static TEERule Height(G Get, int Field) {
    TEERule R;
    R.Kind = TEERuleKind::HeightField;
    R.Setting = fl_detail::BindGetter<C, int>(Get);
    R.Target = Field;
    return R;
  }
  static TEERule Of(TEERuleKind Kind) {
    TEERule R;
    R.Kind = Kind;
    return R;
  }
  static TEERule FacadeCall(TEECallback F, bool AlsoOnLoad = false) {
    TEERule R;
    R.Kind = TEERuleKind::Facade;
    R.Call = std::move(F);
    R.OnLoad = AlsoOnLoad;
    return R;
  }
  // One facade method when the page loads, another after a change.
  static TEERule FacadeCalls(TEECallback OnLoaded, TEECallback OnChanged) {
    TEERule R = FacadeCall(std::move(OnChanged));
    R.LoadCall = std::move(OnLoaded);
    return R;
  }
};

// The texts a row is added with, in the current language.
struct TEERowTexts {
  QString Caption, Second, Third;
  QStringList Items;
  int Height = 0;
};

// One row of a page table.
struct TEERow {
  TEERowKind Kind = TEERowKind::Line;
  const TResString* Caption = nullptr;
  const TResString* Second = nullptr;  // a pair's labels, a box's text
  const TResString* Third = nullptr;
  std::vector<const TResString*> Items;
  // Calls the entry kind's Add with the bound accessors.
  std::function<TEEEintrag*(const TEERowTexts&)> Add;
  int Height = 0;  // a description's height
  // Kept-handle slot: rules and facades reach the row's entries by it.
  int Id = -1;
  bool UsesIndex = false;
  int AccessorIndex = 0;
  bool HiddenAtBuild = false;
  TEERule Rule;
  // Single input fields of the entry greyed out, bit n for the n-th.
  unsigned GreyMask = 0;
  // A caption put on the entry after the Add.
  const TResString* CaptionAfter = nullptr;
  TColor RowColor = clNone;
  // A family: items From..To, the caption's "%1" replaced by the number,
  // AccessorIndex the number.
  int From = 0, To = -1;
  bool IsFamily() const { return To >= From; }
  // A family's items after its first ShownAtBuild are hidden at each build.
  int ShownAtBuild = -1;
  // Fixed text put after the caption (after CaptionAfter when set), its
  // "%1" replaced by the item number.
  const char* CaptionTail = nullptr;
  // A row that opens a sub-page: its rows; the sub-page goes back to the
  // page the row sits on.
  std::shared_ptr<std::vector<TEERow>> SubRows;

  // ---- the fluent setters a table is written with
  TEERow& Keep(int AId) { return Id = AId, *this; }
  TEERow& Index(int N) { return UsesIndex = true, AccessorIndex = N, *this; }
  TEERow& Hidden() { return HiddenAtBuild = true, *this; }
  TEERow& With(TEERule R) { return Rule = std::move(R), *this; }
  TEERow& Grey(unsigned Mask) { return GreyMask = Mask, *this; }
  TEERow& Recaption(const TResString& S) { return CaptionAfter = &S, *this; }
  TEERow& Colored(TColor C) { return RowColor = C, *this; }
  TEERow& Family(int A, int B) { return From = A, To = B, UsesIndex = true, *this; }
  TEERow& HiddenBeyond(int N) { return ShownAtBuild = N, *this; }
  TEERow& Tail(const char* Text) { return CaptionTail = Text, *this; }
  TEERow& Opens(std::vector<TEERow> Rows) {
    SubRows = std::make_shared<std::vector<TEERow>>(std::move(Rows));
    return *this;
  }
};

// Counts accessor calls made through page rows, so a test can prove that a
// page loads without storing and that no accessor meets a foreign class.
struct TEEAccessorProbe {
  int SetterCalls = 0;
  int GetterRefusals = 0;
};
extern TEEAccessorProbe EEAccessorProbe;

namespace ee_rows {

template <class V>
TFLGetter<V> Probe(TFLGetter<V> G) {
  return [G = std::move(G)](TFLObject* O, V& Value) {
    const bool OK = G(O, Value);
    if (!OK) ++EEAccessorProbe.GetterRefusals;
    return OK;
  };
}
template <class V>
TFLSetter<V> Probe(TFLSetter<V> S) {
  return [S = std::move(S)](TFLObject* O, const V& Value) {
    ++EEAccessorProbe.SetterCalls;
    S(O, Value);
  };
}
template <class C, class V, class G>
TFLGetter<V> BindG(G F) {
  return Probe(fl_detail::BindGetter<C, V>(F));
}
template <class C, class V, class S>
TFLSetter<V> BindS(S F) {
  return Probe(fl_detail::BindSetter<C, V>(F));
}

inline TEERow Make(TEERowKind Kind, const TResString* Caption, std::function<TEEEintrag*(const TEERowTexts&)> Add) {
  TEERow R;
  R.Kind = Kind;
  R.Caption = Caption;
  R.Add = std::move(Add);
  return R;
}

// ---- decoration
template <class C, class G, class S>
TEERow TitleActive(const TResString& Caption, G Get, S Set) {
  return Make(TEERowKind::TitleActive, &Caption,
              [g = BindG<C, bool>(Get), s = BindS<C, bool>(Set)](const TEERowTexts& T) {
                return TEEETitelActive::Add(T.Caption, g, s);
              });
}
inline TEERow Title(const TResString& Caption) {
  return Make(TEERowKind::Title, &Caption, [](const TEERowTexts& T) { return TEEETitel::Add(T.Caption); });
}
inline TEERow SubTitle(const TResString& Caption) {
  return Make(TEERowKind::SubTitle, &Caption, [](const TEERowTexts& T) { return TEEESubTitel::Add(T.Caption); });
}
inline TEERow IndexTitle(const TResString& Caption) {
  return Make(TEERowKind::IndexTitle, &Caption, [](const TEERowTexts& T) { return TEEEIndexTitel::Add(T.Caption); });
}
inline TEERow Line() {
  return Make(TEERowKind::Line, nullptr, [](const TEERowTexts&) { return TEEELinie::Add(); });
}
inline TEERow Description(int Height, const TResString& Text) {
  TEERow R = Make(TEERowKind::Description, &Text,
                  [](const TEERowTexts& T) { return TEEEBeschreibung::Add(T.Height, T.Caption); });
  R.Height = Height;
  return R;
}
inline TEERow SubLister(const TResString& Caption) {
  return Make(TEERowKind::SubLister, &Caption, [](const TEERowTexts& T) { return TEEESubLister::Add(T.Caption); });
}

// ---- one value
template <class C, class G, class S>
TEERow Color(const TResString& Caption, G Get, S Set) {
  return Make(TEERowKind::Color, &Caption,
              [g = BindG<C, TColor>(Get), s = BindS<C, TColor>(Set)](const TEERowTexts& T) {
                return TEEEFarbe::Add(T.Caption, g, s);
              });
}
template <class C, class G, class S>
TEERow Font(const TResString& Caption, G Get, S Set) {
  return Make(TEERowKind::Font, &Caption,
              [g = BindG<C, TFLFont>(Get), s = BindS<C, TFLFont>(Set)](const TEERowTexts& T) {
                return TEEEFont::Add(T.Caption, g, s);
              });
}
template <class C, class G, class S>
TEERow Text(const TResString& Caption, G Get, S Set) {
  return Make(TEERowKind::Text, &Caption,
              [g = BindG<C, std::string>(Get), s = BindS<C, std::string>(Set)](const TEERowTexts& T) {
                return TEEEZeichenfeld::Add(T.Caption, g, s);
              });
}
template <class C, class G, class S>
TEERow Input(G Get, S Set) {
  return Make(TEERowKind::Input, nullptr,
              [g = BindG<C, std::string>(Get), s = BindS<C, std::string>(Set)](const TEERowTexts&) {
                return TEEEEingang::Add(g, s);
              });
}
template <class C, class G, class S>
TEERow Output(G Get, S Set) {
  return Make(TEERowKind::Output, nullptr,
              [g = BindG<C, std::string>(Get), s = BindS<C, std::string>(Set)](const TEERowTexts&) {
                return TEEEAusgang::Add(g, s);
              });
}
template <class C, class G, class S>
TEERow Check(const TResString& Caption, const TResString& Box, G Get, S Set) {
  TEERow R =
      Make(TEERowKind::Check, &Caption, [g = BindG<C, bool>(Get), s = BindS<C, bool>(Set)](const TEERowTexts& T) {
        return TEEEAuswahlFeld::Add(T.Caption, T.Second, g, s);
      });
  R.Second = &Box;
  return R;
}
template <class C, class G, class S>
TEERow Choice(const TResString& Caption, std::vector<const TResString*> Items, G Get, S Set) {
  TEERow R = Make(TEERowKind::Choice, &Caption, [g = BindG<C, int>(Get), s = BindS<C, int>(Set)](const TEERowTexts& T) {
    return TEEEAuswahlbox::Add(T.Caption, T.Items, g, s);
  });
  R.Items = std::move(Items);
  return R;
}
template <class E, TEERowKind K, class C, class G, class S>
TEERow FileRow(const TResString& Caption, G Get, S Set) {
  return Make(K, &Caption, [g = BindG<C, std::string>(Get), s = BindS<C, std::string>(Set)](const TEERowTexts& T) {
    return E::Add(T.Caption, g, s);
  });
}
template <class C, class G, class S>
TEERow PictureFile(const TResString& Caption, G Get, S Set) {
  return FileRow<TEEEBildDatei, TEERowKind::PictureFile, C>(Caption, Get, Set);
}
template <class C, class G, class S>
TEERow OpenFile(const TResString& Caption, G Get, S Set) {
  return FileRow<TEEEDateiOeffnen, TEERowKind::OpenFile, C>(Caption, Get, Set);
}
template <class C, class G, class S>
TEERow SaveFile(const TResString& Caption, G Get, S Set) {
  return FileRow<TEEEDateiauswahl, TEERowKind::SaveFile, C>(Caption, Get, Set);
}
template <class E, TEERowKind K, class C, class V, class G, class S>
TEERow FieldRow(const TResString& Caption, G Get, S Set) {
  return Make(K, &Caption,
              [g = BindG<C, V>(Get), s = BindS<C, V>(Set)](const TEERowTexts& T) { return E::Add(T.Caption, g, s); });
}
template <class C, class G, class S>
TEERow IntField(const TResString& Caption, G Get, S Set) {
  return FieldRow<TEEEIntFeld, TEERowKind::IntField, C, int>(Caption, Get, Set);
}
template <class C, class G, class S>
TEERow RealField(const TResString& Caption, G Get, S Set) {
  return FieldRow<TEEERealFeld, TEERowKind::RealField, C, double>(Caption, Get, Set);
}

// ---- two values
template <class C, class G, class S, class GB, class SB>
TEERow TextCheck(const TResString& Caption, const TResString& Box, G Get, S Set, GB GetB, SB SetB) {
  TEERow R = Make(TEERowKind::TextCheck, &Caption,
                  [g = BindG<C, std::string>(Get), s = BindS<C, std::string>(Set), gb = BindG<C, bool>(GetB),
                   sb = BindS<C, bool>(SetB)](const TEERowTexts& T) {
                    return TEEEZeichenUAuswahl::Add(T.Caption, T.Second, g, s, gb, sb);
                  });
  R.Second = &Box;
  return R;
}
template <class C, class G, class S, class GB, class SB>
TEERow InputCheck(G Get, S Set, GB GetB, SB SetB) {
  return Make(TEERowKind::InputCheck, nullptr,
              [g = BindG<C, std::string>(Get), s = BindS<C, std::string>(Set), gb = BindG<C, bool>(GetB),
               sb = BindS<C, bool>(SetB)](const TEERowTexts&) { return TEEEEingangUAuswahl::Add(g, s, gb, sb); });
}
template <class C, class G, class S, class GB, class SB>
TEERow OutputCheck(G Get, S Set, GB GetB, SB SetB) {
  return Make(TEERowKind::OutputCheck, nullptr,
              [g = BindG<C, std::string>(Get), s = BindS<C, std::string>(Set), gb = BindG<C, bool>(GetB),
               sb = BindS<C, bool>(SetB)](const TEERowTexts&) { return TEEEAusgangUAuswahl::Add(g, s, gb, sb); });
}
// A pair whose labels are fixed texts ("X =") when First/Second are null.
template <class E, TEERowKind K, class C, class V, class G1, class S1, class G2, class S2>
TEERow PairRow(const TResString& Caption, const TResString* First, const TResString* Second, G1 Get1, S1 Set1, G2 Get2,
               S2 Set2) {
  TEERow R = Make(K, &Caption,
                  [g1 = BindG<C, V>(Get1), s1 = BindS<C, V>(Set1), g2 = BindG<C, V>(Get2),
                   s2 = BindS<C, V>(Set2)](const TEERowTexts& T) {
                    return E::Add(T.Caption, T.Second.isNull() ? QStringLiteral("X =") : T.Second,
                                  T.Third.isNull() ? QStringLiteral("Y =") : T.Third, g1, s1, g2, s2);
                  });
  R.Second = First;
  R.Third = Second;
  return R;
}
template <class C, class G1, class S1, class G2, class S2>
TEERow IntPair(const TResString& Caption, const TResString* First, const TResString* Second, G1 Get1, S1 Set1, G2 Get2,
               S2 Set2) {
  return PairRow<TEEEIntPaar, TEERowKind::IntPair, C, int>(Caption, First, Second, Get1, Set1, Get2, Set2);
}
template <class C, class G1, class S1, class G2, class S2>
TEERow RealPair(const TResString& Caption, const TResString* First, const TResString* Second, G1 Get1, S1 Set1, G2 Get2,
                S2 Set2) {
  return PairRow<TEEERealPaar, TEERowKind::RealPair, C, double>(Caption, First, Second, Get1, Set1, Get2, Set2);
}
template <class E, TEERowKind K, class C, class V, class G1, class S1, class G2, class S2>
TEERow RangeRow(const TResString& Caption, const TResString& Second, G1 Get1, S1 Set1, G2 Get2, S2 Set2) {
  TEERow R = Make(K, &Caption,
                  [g1 = BindG<C, V>(Get1), s1 = BindS<C, V>(Set1), g2 = BindG<C, V>(Get2), s2 = BindS<C, V>(Set2)](
                      const TEERowTexts& T) { return E::Add(T.Caption, T.Second, g1, s1, g2, s2); });
  R.Second = &Second;
  return R;
}
template <class C, class G1, class S1, class G2, class S2>
TEERow IntRange(const TResString& Caption, const TResString& Second, G1 Get1, S1 Set1, G2 Get2, S2 Set2) {
  return RangeRow<TEEEIntDoppel, TEERowKind::IntRange, C, int>(Caption, Second, Get1, Set1, Get2, Set2);
}
template <class C, class G1, class S1, class G2, class S2>
TEERow RealRange(const TResString& Caption, const TResString& Second, G1 Get1, S1 Set1, G2 Get2, S2 Set2) {
  return RangeRow<TEEERealDoppel, TEERowKind::RealRange, C, double>(Caption, Second, Get1, Set1, Get2, Set2);
}
template <class C, class G, class S, class GC, class SC>
TEERow InputColorSub(const TResString& Caption, G Get, S Set, GC GetColor, SC SetColor) {
  return Make(
      TEERowKind::InputColorSub, &Caption,
      [g = BindG<C, std::string>(Get), s = BindS<C, std::string>(Set), gc = BindG<C, TColor>(GetColor),
       sc = BindS<C, TColor>(SetColor)](const TEERowTexts& T) { return TEEEEingColSub::Add(T.Caption, g, s, gc, sc); });
}
template <class C, class GT, class GX, class GY>
TEERow ArrayViewer(GT GetTitle, GX GetX, GY GetY) {
  return Make(
      TEERowKind::ArrayViewer, nullptr,
      [gt = BindG<C, std::string>(GetTitle), gx = BindG<C, std::vector<double>>(GetX),
       gy = BindG<C, std::vector<double>>(GetY)](const TEERowTexts&) { return TEEEArrayViewer::Add(gt, gx, gy); });
}

}  // namespace ee_rows

// A kind's page: its table, the listing it fills, the entries kept by id and
// its sub-pages. Kinds derive thin facades from it for callbacks of their own.
class TEEPage {
 public:
  TEEPage(std::string AName, TEEListing*& AListing);
  virtual ~TEEPage() = default;
  TEEPage(const TEEPage&) = delete;
  TEEPage& operator=(const TEEPage&) = delete;

  const std::string Name;
  std::vector<TEERow> Rows;

  // Creates the page on the first run, re-captions it in place later.
  void BuildPage();
  TEEListing* Listing() const { return FListing; }
  // The entries of the row with that id, family items in order.
  const std::vector<TEEEintrag*>& Kept(int Id) const;
  TEEEintrag* KeptOne(int Id) const;
  // The sub-listing a row with that id opens; null before the first build.
  TEESubListing* SubPage(int Id) const;
  // Every sub-listing in creation order.
  const std::vector<TEESubListing*>& SubPages() const { return FSubOrder; }
  // Re-applies the enable rules for the object (after the "active" box).
  void ApplyEnableRules(TFLObject* Object);

 protected:
  // The rows' texts in the current language; a family's item caption.
  static TEERowTexts Texts(const TEERow& Row, int Item);

 private:
  struct TBuilt {
    const TEERow* Row;
    TEEEintrag* Entry;
    int Item;
  };
  void AddRows(const std::vector<TEERow>& Table, TEEListing* Into, std::vector<TBuilt>& Built);
  void AddOne(const TEERow& Row, int Item, TEEListing* Into, std::vector<TBuilt>& Built);
  void BuildSubPages(const std::vector<TEERow>& Table, TEEListing* BackTarget, const std::vector<TBuilt>& Built);
  void Apply(const TEERow& Row, TEEEintrag* Entry, TFLObject* Object);
  void ApplyMode(const TEERule& Rule, TFLObject* Object, bool Enables);
  void Restack(TEEEintrag* Entry);
  bool PageActive() const;

  void Forget();

  TEEListing*& FListing;
  // Context of the watch on the listing: the listing goes with the main
  // window, and a later build starts afresh.
  std::unique_ptr<QObject> FGuard;
  TEEEintrag* FTitle = nullptr;
  std::map<int, std::vector<TEEEintrag*>> FKept;
  std::map<const TEERow*, TEESubListing*> FSub;
  std::vector<TEESubListing*> FSubOrder;
  std::vector<const TEERow*> FEnableRules;
  std::vector<std::pair<const TEERow*, TEEEintrag*>> FBuiltMain;
};
