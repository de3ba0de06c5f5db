#pragma once
#include <QLabel>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "core/uResString.h"
#include "instruments/base/uDynaFunctionManager.h"
#include "instruments/base/uLXElementBasis.h"
#include "instruments/kinds/uKindParts.h"

namespace ulxlut {
inline const TResString slutdenom{"ulxlut.slutdenom", "LUT"};
inline const TResString slutkeinedatei{"ulxlut.slutkeinedatei", "Keine Datei angegeben!"};
inline const TResString slutfehleroeffnen{"ulxlut.slutfehleroeffnen",
                                          "Fehler beim \xC3\x96"
                                          "ffnen der Datei."};
inline const TResString slutfehlerladen{"ulxlut.slutfehlerladen", "Fehler beim Laden der Datei"};
inline const TResString slutfehleraufsteigend{"ulxlut.slutfehleraufsteigend",
                                              "Fehler: Indexwerte m\xC3\xBCssen aufsteigend sein."};
inline const TResString slutanforderfuellt{"ulxlut.slutanforderfuellt", "Anforderungen erf\xC3\xBCllt."};
inline const TResString slutwertetabelle{"ulxlut.slutwertetabelle", "Wertetabelle"};
}  // namespace ulxlut

// A value table with strictly ascending X and a grid index over it: grid
// point i (X = XFirst + i * Step) holds the row at or below it, so a lookup
// starts next to its row instead of searching the whole table.
struct TLUTTable {
  std::vector<double> X, Y;
  std::vector<int32_t> FastIndex;
  int32_t Count = 0;
  double XFirst = 0, XLast = 0, Step = 0;

  void BuildFastIndex();
  // The row at or below x (within 1e-8); 0 below the first X.
  int32_t GetIndex(double x) const;
  // The row after i when x lies beyond row i, else i.
  int32_t GetNextGreater(double x, int32_t i) const;
  // The Y of the row at or below x, or the straight line to the next row;
  // NaN for NaN and for a table without an index.
  double Lookup(double x, bool Interpolate) const;
};

// Reads a table file of lines "X Y" (split at the first blank or TAB; ","
// or "." as decimal separator) up to its end or its first empty line. A
// trailing CR is taken off every line.
enum class TLUTRead { OpenFailed, BadLine, Read };
TLUTRead ReadLUTFile(const std::string& Path, std::vector<double>& X, std::vector<double>& Y);

// A two-column table from a file, published at every compile as a formula
// function of one argument under its name.
class TLXLUT : public TLXElement, public TLUTFunctionOwner {
  Q_OBJECT

 public:
  explicit TLXLUT(QWidget* AOwner);

  static TLXElement* ElemCreate();
  static void BuildSchema();

  TKindLabel* CaptionLabel = nullptr;
  TKindLabel* FileLabel = nullptr;
  QLabel* Icon = nullptr;
  bool ShowDenom = true;
  std::string FileName;
  std::string StatusText;
  // What compiling loaded; read by lookups on the evaluating threads.
  TLUTTable Table;
  // The property page's viewer reads and re-reads into its own copy, so a
  // look at the table never changes what lookups use.
  std::vector<double> ViewXValues, ViewYValues;
  std::atomic<bool> Interpolate{false};

  void GetShowDenom(bool& B) const { B = ShowDenom; }
  void SetShowDenom(const bool& B);
  void GetFilename(std::string& S) const { S = FileName; }
  void SetFilename(const std::string& S);
  void GetInterpolate(bool& B) const { B = Interpolate.load(); }
  void SetInterpolate(const bool& B) { Interpolate.store(B); }
  void GetHideInRun(bool& B) const { B = HideInRun; }
  void SetHideInRun(const bool& B) { HideInRun = B; }

  // Loads X and Y from the file: false with StatusText set when there is
  // no name (arrays kept), the file cannot be opened (arrays kept) or a line
  // is no pair of numbers (arrays emptied).
  bool LoadLUTFile(std::vector<double>& X, std::vector<double>& Y);
  // At least one row and X strictly ascending; sets StatusText.
  bool CheckAscending(const std::vector<double>& X);
  void PrepareLUT() override;
  double Lookup(double X) const { return Table.Lookup(X, Interpolate.load(std::memory_order_relaxed)); }
  // The viewer's status line; re-reads the file into the viewer's copy.
  void GetTableStatus(std::string& Text);
  void GetXValues(std::vector<double>& V) const { V = ViewXValues; }
  void GetYValues(std::vector<double>& V) const { V = ViewYValues; }

  void UpdateCaption() override;
  void PanelResize(QObject* Sender) override;
  TLXElement* Clone() override;
  void ShowCompileState() override;

 private:
  void AlignFileLabel();
};

inline TFLSet* LUTSchema = nullptr;
inline TEEListing* LUTListing = nullptr;
inline TLXLUT* LUTEditElement = nullptr;
