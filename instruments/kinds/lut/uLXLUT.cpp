/*
 * Loads a two-column table from a text file and answers lookups in it, either stepwise or along
 * straight lines between rows. PrepareLUT reads the file, checks that X ascends and builds the
 * grid index; only then does the table return numbers, otherwise its Count is 0 and a lookup gives
 * NaN. Formulas reach Lookup through the callback set in the constructor. The property page's
 * viewer re-reads the file into separate arrays through GetTableStatus, sharing only the file name
 * and the status text with the compiled table.
 */
#include "instruments/kinds/lut/uLXLUT.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>
#include <string_view>

#include "core/uConvert.h"
#include "core/uFileAccess.h"
#include "instruments/base/uLXElementKinds.h"
#include "widgets/uBuiltinImages.h"

namespace {

constexpr std::string_view kTypeName = "LXLUT";
constexpr int kLine = 20;
constexpr double kNear = 1e-8;
// Wider than kNear because grid points are computed from Step and carry rounding error.
constexpr double kGridNear = 1e-6;
// Rows tried one by one before the rest of the table is halved.
constexpr int32_t kLinearSteps = 8;

}  // namespace

// ---------------------------------------------------------------- TLUTTable

void TLUTTable::BuildFastIndex() {
  Count = int32_t(X.size());
  FastIndex.assign(size_t(Count), 0);
  if (Count == 0) return;
  XFirst = X.front();
  XLast = X.back();
  // One row: every argument lies at or beyond its only X, no grid is needed.
  Step = Count > 1 ? (XLast - XFirst) / double(Count - 1) : 0.0;
  if (Count == 1) return;
  // J only moves forward, since both the grid points and X ascend; each search resumes at the
  // previous row. For X = 0, 1, 2, 9 the step is 3 and the grid points 0, 3, 6, 9 get rows 0, 2,
  // 2, 3.
  int32_t J = 0;
  for (int32_t I = 0; I < Count; ++I) {
    const double G = double(I) * Step + XFirst;
    for (int32_t K = J; K < Count; ++K) {
      if (std::fabs(G - X[size_t(K)]) <= kGridNear) {
        FastIndex[size_t(I)] = K;
        J = K;
        break;
      }
      if (G <= X[size_t(K)]) {
        J = std::max<int32_t>(K - 1, 0);
        FastIndex[size_t(I)] = J;
        break;
      }
    }
  }
}

int32_t TLUTTable::GetIndex(double x) const {
  // The two end tests also keep a single-row table, whose Step is 0, away from the division below.
  // The caller must rule out an empty table and NaN, as Lookup does.
  if (x >= XLast - kNear) return Count - 1;
  if (x <= XFirst + kNear) return 0;
  // The grid cell, kept inside the grid whatever rounding or spacing gives.
  const double Cell = (x - XFirst) / Step + kGridNear;
  int32_t G = 0;
  if (Cell >= double(Count - 1))
    G = Count - 1;
  else if (Cell > 0)
    G = int32_t(Cell);
  // With X = 0, 1, 2, 9 and x = 1.5 the cell is 0, so the search starts at row 0, stops at row 2
  // as the first one above x, and returns row 1.
  const int32_t K = FastIndex[size_t(G)];
  if (std::fabs(x - X[size_t(K)]) <= kNear) return K;
  // The first row r from K upwards with x < X[r] - 1e-8 gives r - 1: a few
  // rows one by one, then the rest of the table by halving.
  const auto Above = [x](double Xr) { return x < Xr - kNear; };
  int32_t R = K;
  const int32_t Linear = std::min(Count, K + kLinearSteps);
  while (R < Linear && !Above(X[size_t(R)])) ++R;
  if (R == Linear && R < Count) {
    // Halving works because X ascends: rows at or below x come first, rows above it after them.
    const auto It = std::partition_point(X.begin() + R, X.end(), [&](double Xr) { return !Above(Xr); });
    R = int32_t(It - X.begin());
  }
  if (R >= Count) return Count - 1;
  return std::max<int32_t>(R - 1, 0);
}

int32_t TLUTTable::GetNextGreater(double x, int32_t i) const {
  // The last row has no successor, so the table continues flat beyond its end.
  if (i >= Count - 1) return i;
  // Also holds below the first X, where GetIndex gives 0: Lookup then returns the first Y instead
  // of extending the line.
  if (x <= X[size_t(i)] + kNear) return i;
  if (x < X[size_t(i) + 1]) return i + 1;
  return i;
}

double TLUTTable::Lookup(double x, bool Interpolate) const {
  if (Count <= 0 || std::isnan(x)) return std::nan("");
  const int32_t I = GetIndex(x);
  if (!Interpolate) return Y[size_t(I)];
  const int32_t J = GetNextGreater(x, I);
  if (J == I) return Y[size_t(I)];
  const double X0 = X[size_t(I)], Y0 = Y[size_t(I)];
  return Y0 + (x - X0) * (Y[size_t(J)] - Y0) / (X[size_t(J)] - X0);
}

TLUTRead ReadLUTFile(const std::string& Path, std::vector<double>& X, std::vector<double>& Y) {
  std::string Bytes;
  // Returns before the vectors are cleared, so a failed open leaves them unchanged; a bad line
  // leaves the rows read before it.
  if (!TFileAccess::ReadRegular(Path, TFileAccess::MaxTableBytes, Bytes)) return TLUTRead::OpenFailed;
  X.clear();
  Y.clear();
  std::string_view Rest = Bytes;
  while (!Rest.empty()) {
    const size_t End = Rest.find('\n');
    std::string_view Line = Rest.substr(0, End);
    // A last line without a line feed consumes everything left, which ends the loop.
    Rest.remove_prefix(End == std::string_view::npos ? Rest.size() : End + 1);
    if (!Line.empty() && Line.back() == '\r') Line.remove_suffix(1);
    if (Line.empty()) break;
    const size_t Split = Line.find_first_of(" \t");
    if (Split == std::string_view::npos) return TLUTRead::BadLine;
    bool OK = false;
    const double Xv = StrToFloatCheck2(Line.substr(0, Split), OK);
    if (!OK) return TLUTRead::BadLine;
    const double Yv = StrToFloatCheck2(Line.substr(Split + 1), OK);
    if (!OK) return TLUTRead::BadLine;
    X.push_back(Xv);
    Y.push_back(Yv);
  }
  return TLUTRead::Read;
}

// ---------------------------------------------------------------- TLXLUT

TLXLUT::TLXLUT(QWidget* AOwner) : TLXElement(AOwner) {
  ApplyKindInfo(*this, kTypeName);
  LXFileLoadSet = LUTSchema;
  Denom = CutText(ulxlut::slutdenom.Str(), MaxDenomLength);
  FrameWidth = 4;
  Frame->SetPenWidth(4);
  Frame->SetPenColor(clElementFrame);
  Frame->SetBrushColor(clElementFrame);
  TableValid = false;
  FunctionDef.OwnerCallback = [this](double X) { return Lookup(X); };

  CaptionLabel = new TKindLabel(this);
  CaptionLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  FileLabel = new TKindLabel(this);
  FileLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  Icon = new QLabel(this);
  Icon->setGeometry(0, 0, 24, 20);
  Icon->setPixmap(QPixmap::fromImage(BuiltinImage(QStringLiteral("LXLUT2"))));
  // Mouse events pass through the icon to the element beneath.
  Icon->setAttribute(Qt::WA_TransparentForMouseEvents);
  Icon->show();

  UpdateCaption();
  InstallPanelResize();
  PanelResize(this);
  AcquireEditComp();
}

TLXElement* TLXLUT::ElemCreate() { return new TLXLUT(ActiveSheetOwner()); }
LUMATRA_KIND_CLASS(TLXLUT)

void TLXLUT::BuildSchema() {
  const TElementKindInfo* Info = FindElementKind(kTypeName);
  LUTSchema = TFLSet::Create(Info->Section, [] { return static_cast<TFLObject*>(ElemCreate()); });
  using C = TLXLUT;
  AddDisabledEntry();
  AddDenomEntry();
  TFLEBool::Create<C>("showDenom", &C::GetShowDenom, &C::SetShowDenom);
  AddPositionEntry();
  AddSizeEntry();
  TFLEString::Create("filename")->Bind<C>(&C::GetFilename, &C::SetFilename);
  TFLEBool::Create<C>("interpolate", &C::GetInterpolate, &C::SetInterpolate);
  TFLEBool::Create<C>("hideInRun", &C::GetHideInRun, &C::SetHideInRun);
}

void TLXLUT::SetShowDenom(const bool& B) {
  ShowDenom = B;
  UpdateCaption();
  NotifyChanged();
}

// Strips blanks and control characters at both ends. The unsigned cast keeps UTF-8 bytes above 127
// from counting as such. The table itself is not loaded here but at the next PrepareLUT or
// GetTableStatus.
void TLXLUT::SetFilename(const std::string& S) {
  const auto Trimmed = [](unsigned char C) { return C <= ' '; };
  size_t First = 0, Last = S.size();
  while (First < Last && Trimmed(static_cast<unsigned char>(S[First]))) ++First;
  while (Last > First && Trimmed(static_cast<unsigned char>(S[Last - 1]))) --Last;
  FileName = S.substr(First, Last - First);
  FileLabel->setText(QString::fromStdString(FileName));
  AlignFileLabel();
}

void TLXLUT::AlignFileLabel() {
  const int TextWidth = QFontMetrics(FileLabel->font()).horizontalAdvance(FileLabel->text());
  // A name too long for the panel is aligned right, so its end stays visible and the start of the
  // path is cut off. This depends on text and width, hence the calls from both SetFilename and
  // PanelResize.
  FileLabel->setAlignment((TextWidth > width() - 3 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
}

// ---------------------------------------------------------------- the table

bool TLXLUT::LoadLUTFile(std::vector<double>& X, std::vector<double>& Y) {
  if (FileName.empty()) {
    StatusText = ulxlut::slutkeinedatei.Str();
    return false;
  }
  // Local vectors keep a partly read file out of the caller's arrays. On success StatusText is
  // left alone; both callers then run CheckAscending, which sets it.
  std::vector<double> NewX, NewY;
  switch (ReadLUTFile(ProjectFilePath(FileName), NewX, NewY)) {
    case TLUTRead::OpenFailed: StatusText = ulxlut::slutfehleroeffnen.Str(); return false;
    case TLUTRead::BadLine:
      StatusText = ulxlut::slutfehlerladen.Str();
      X.clear();
      Y.clear();
      return false;
    case TLUTRead::Read: break;
  }
  X = std::move(NewX);
  Y = std::move(NewY);
  return true;
}

bool TLXLUT::CheckAscending(const std::vector<double>& X) {
  if (X.empty()) {
    // An empty table never stays "fulfilled" from an earlier load.
    StatusText = ulxlut::slutfehlerladen.Str();
    return false;
  }
  // The negated comparison rejects equal neighbours and NaN as well as falling values: 1, 2, 2
  // fails at the third row.
  for (size_t I = 1; I < X.size(); ++I)
    if (!(X[I] > X[I - 1])) {
      StatusText = ulxlut::slutfehleraufsteigend.Str();
      return false;
    }
  StatusText = ulxlut::slutanforderfuellt.Str();
  return true;
}

void TLXLUT::PrepareLUT() {
  // CheckAscending runs only after a successful load, so it cannot overwrite the load error in
  // StatusText.
  TableValid = LoadLUTFile(Table.X, Table.Y) && CheckAscending(Table.X);
  // The viewer's arrays are refreshed even for an invalid table, so rows that break the order can
  // still be looked at. Setting Count to 0 is what blocks lookups then, because X and Y may still
  // hold rows.
  ViewXValues = Table.X;
  ViewYValues = Table.Y;
  if (TableValid)
    Table.BuildFastIndex();
  else
    Table.Count = 0;
}

// Leaves Table and TableValid alone, so a file changed since the last compile shows here without
// affecting formulas.
void TLXLUT::GetTableStatus(std::string& Text) {
  if (LoadLUTFile(ViewXValues, ViewYValues)) CheckAscending(ViewXValues);
  Text = ulxlut::slutwertetabelle.Str() + ": " + StatusText;
}

// ---------------------------------------------------------------- virtual operations

void TLXLUT::UpdateCaption() { CaptionLabel->setText(ShowDenom ? QString::fromStdString(Denom) : QString()); }

void TLXLUT::PanelResize(QObject*) {
  CaptionLabel->setGeometry(28, 0, width() - 3, kLine);
  FileLabel->setGeometry(3, kLine, width() - 3, kLine);
  AlignFileLabel();
}

TLXElement* TLXLUT::Clone() {
  auto* Copy = static_cast<TLXLUT*>(ElemCreate());
  LUTEditElement = Copy;
  return CloneInto(Copy);
}

void TLXLUT::ShowCompileState() {
  if (IsNested) return;
  TColor Color = clCompileValid;
  // Tested first: a disabled or unnamed table gets the neutral frame even if its file is bad.
  if (Disabled || Denom.empty())
    Color = clElementFrame;
  else if (!TableValid || !DefValid)
    Color = clCompileInvalid;
  Frame->SetPenColor(Color);
}
