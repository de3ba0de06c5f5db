/*
 * Queues entries from writers to a reader through two halves: Add stores into the writer's half
 * under Lock and then counts the entry, while the reader drains the other half without the lock.
 * Swap exchanges the halves once the writer's has entries and puts the reader before the first
 * one. Get or Next is then called until it reports the end, which empties that half for the
 * writer; swapping earlier leaves its entries to be read again. Fixed buffers reuse their last
 * slot when full, extending ones grow by Capacity and shrink back on a swap or clear.
 */
#include "core/uBuffer.h"

#include <algorithm>

namespace {
// Relaxed is enough because entries change hands in Swap under Lock: the mutex, not the counters,
// orders the stored data between the threads.
constexpr auto Relaxed = std::memory_order_relaxed;
// A half needs room for at least one entry, else the writer would store out of range.
int AtLeastOne(int N) { return N < 1 ? 1 : N; }
}  // namespace

// ---------------------------------------------------------------- TBufferBase

TBufferBase::TBufferBase(int Capacity) : Capacity(AtLeastOne(Capacity)) {}

// Only the counts are reset. The entries stay in their slots until later ones overwrite them, and
// the writer keeps its half.
void TBufferBase::Clear() {
  std::lock_guard<std::recursive_mutex> G(Lock);
  CountA.store(0, Relaxed);
  CountB.store(0, Relaxed);
  // The reader's half may be resized after a clear: its pass must not go on.
  ReadCount.store(0, Relaxed);
}

bool TBufferBase::Swap(bool& OK) {
  OK = false;
  // Cheap test without the lock: only the writer raises this count.
  if (WriteCount().load(Relaxed) == 0) return false;
  std::lock_guard<std::recursive_mutex> G(Lock);
  // Read again under the lock, and before WriterOnA flips, because WriteCount() follows that flag
  // and would then name the other half.
  const int N = WriteCount().load(Relaxed);
  if (N == 0) return false;  // cleared meanwhile
  ReadCount.store(N, Relaxed);
  WriterOnA.store(!WriterOnA.load(Relaxed), Relaxed);
  // One before the first entry, since Next advances before it reports.
  ReadIndex = -1;
  OK = true;
  return true;
}

// With ReadCount 3 the index goes from -1 to 0, 1 and 2 with true, then to 3 with false. It stops
// there, so further calls keep returning false until the next swap.
bool TBufferBase::Next() {
  const int N = ReadCount.load(Relaxed);
  if (ReadIndex < N) ++ReadIndex;
  if (ReadIndex < N) return true;
  // Read to the end: the writer finds this half empty after the next swap.
  (ReadingA() ? CountA : CountB).store(0, Relaxed);
  return false;
}

// Counts the entry already stored at the write position. With Capacity 4 the count goes 1, 2, 3
// and stays at 3: three entries can be read, and each later one lands in slot 3 and calls DoFull.
// A Capacity of 1 therefore never yields an entry.
void TBufferBase::IncWrite() {
  std::lock_guard<std::recursive_mutex> G(Lock);
  std::atomic<int>& C = WriteCount();
  const int N = C.load(Relaxed) + 1;
  if (N >= Capacity) {
    // The last slot is never read: it takes the overflow.
    C.store(Capacity - 1, Relaxed);
    DoFull();
  } else {
    C.store(N, Relaxed);
  }
}

// Runs with Lock held by its callers. The mutex is recursive, so a handler may use the buffer from
// the same thread, but it must not wait for another thread that needs this buffer.
void TBufferBase::DoFull() {
  if (OnFull) OnFull(this);
}

// ---------------------------------------------------------- TExtendBufferBase

TExtendBufferBase::TExtendBufferBase(int Capacity)
    : TBufferBase(Capacity), SizeA(this->Capacity), SizeB(this->Capacity) {}

// Records the size only; the derived buffers call this and then resize their own arrays to match.
void TExtendBufferBase::ResizeA(int NewSize) { SizeA = NewSize; }
void TExtendBufferBase::ResizeB(int NewSize) { SizeB = NewSize; }

void TExtendBufferBase::Clear() {
  std::lock_guard<std::recursive_mutex> G(Lock);
  // Comes before the resizing, so that no count points beyond the end of a half that shrinks.
  TBufferBase::Clear();
  if (SizeA > Capacity) ResizeA(Capacity);
  if (SizeB > Capacity) ResizeB(Capacity);
}

bool TExtendBufferBase::Swap(bool& OK) {
  OK = false;
  if (WriteCount().load(Relaxed) == 0) return false;
  std::lock_guard<std::recursive_mutex> G(Lock);
  if (!TBufferBase::Swap(OK)) return false;
  // Shrink the half the writer moves to. A half with unread entries beyond
  // Capacity keeps its size so that none of them is cut off.
  if (WriterOnA.load(Relaxed)) {
    // WriterOnA has already flipped, so this is the half just handed to the writer. With Capacity
    // 100, a half grown to 300 goes back to 100 once it was read to the end; with 250 entries
    // unread it stays at 300.
    if (SizeA > Capacity && CountA.load(Relaxed) < Capacity) ResizeA(Capacity);
  } else {
    if (SizeB > Capacity && CountB.load(Relaxed) < Capacity) ResizeB(Capacity);
  }
  return true;
}

// Unlike the fixed buffers this one makes room for the next entry after counting the current one,
// because Add stores before it counts.
void TExtendBufferBase::IncWrite() {
  std::lock_guard<std::recursive_mutex> G(Lock);
  std::atomic<int>& C = WriteCount();
  const int Count = C.load(Relaxed);
  // A Limit below 1 means no limit. With Limit 10 the count still reaches 11; entries after that
  // share slot 11 and are not counted.
  if (Limit >= 1 && Count > Limit) {
    // The entry just stored is overwritten by the next one.
    DoFull();
    return;
  }
  C.store(Count + 1, Relaxed);
  if (WriterOnA.load(Relaxed)) {
    // With Capacity 4 the fourth entry makes the count 4 and the half grows to 8, so slot 4 exists
    // before the next Add writes to it.
    if (Count + 1 >= SizeA) ResizeA(SizeA + Capacity);
  } else {
    if (Count + 1 >= SizeB) ResizeB(SizeB + Capacity);
  }
}

// ---------------------------------------------------------------- TCharBuffer

TCharBuffer::TCharBuffer(int Capacity) : TBufferBase(Capacity), FA(this->Capacity), FB(this->Capacity) {}

void TCharBuffer::Add(char Ch) {
  std::lock_guard<std::recursive_mutex> G(Lock);
  (WriterOnA.load(Relaxed) ? FA : FB)[WritePos()] = Ch;
  IncWrite();
}

// Stores both characters or neither, so the reader never gets half a pair. With Capacity 8 a half
// holds 7: at position 5 the pair fits into slots 5 and 6, at position 6 it is discarded and
// DoFull is called.
void TCharBuffer::AddPair(char First, char Second) {
  std::lock_guard<std::recursive_mutex> G(Lock);
  // The last slot takes the overflow, so a half holds Capacity - 1 entries.
  if (WritePos() + 2 > Capacity - 1) {
    DoFull();
    return;
  }
  // The reference stays right for both characters because the lock keeps Swap from changing halves
  // between them.
  std::vector<char>& Half = WriterOnA.load(Relaxed) ? FA : FB;
  Half[WritePos()] = First;
  IncWrite();
  Half[WritePos()] = Second;
  IncWrite();
}

// A stored '\0' looks like the end of the data, so callers have to go by OK and not by the result.
char TCharBuffer::Get(bool& OK) {
  OK = Next();
  return OK ? (ReadingA() ? FA : FB)[ReadIndex] : '\0';
}

// -------------------------------------------------------------- TStringBuffer

TStringBuffer::TStringBuffer(int Capacity) : TBufferBase(Capacity), FA(this->Capacity), FB(this->Capacity) {}

void TStringBuffer::Add(const std::string& Text) {
  std::lock_guard<std::recursive_mutex> G(Lock);
  (WriterOnA.load(Relaxed) ? FA : FB)[WritePos()] = Text;
  IncWrite();
}

// At the end Text is empty, as it is for an empty entry; OK and the result tell the two apart.
bool TStringBuffer::Get(std::string& Text, bool& OK) {
  Text.clear();
  OK = Next();
  if (OK) Text = (ReadingA() ? FA : FB)[ReadIndex];
  return OK;
}

// ---------------------------------------------------------- TStringBoolBuffer

TStringBoolBuffer::TStringBoolBuffer(int Capacity)
    : TBufferBase(Capacity),
      FTextA(this->Capacity),
      FTextB(this->Capacity),
      FFlagA(this->Capacity),
      FFlagB(this->Capacity) {}

void TStringBoolBuffer::Add(const std::string& Text, bool Flag) {
  std::lock_guard<std::recursive_mutex> G(Lock);
  // One index for both arrays keeps text and flag together; IncWrite moves it on only after both
  // are stored.
  const int I = WritePos();
  if (WriterOnA.load(Relaxed)) {
    FTextA[I] = Text;
    FFlagA[I] = Flag;
  } else {
    FTextB[I] = Text;
    FFlagB[I] = Flag;
  }
  IncWrite();
}

// At the end Text is emptied but Flag keeps the caller's value.
bool TStringBoolBuffer::Get(std::string& Text, bool& Flag, bool& OK) {
  Text.clear();
  OK = Next();
  if (OK) {
    const bool A = ReadingA();
    Text = (A ? FTextA : FTextB)[ReadIndex];
    Flag = (A ? FFlagA : FFlagB)[ReadIndex] != 0;
  }
  return OK;
}

// ----------------------------------------------------------- TDoubleRowBuffer

TDoubleRowBuffer::TDoubleRowBuffer(int Capacity)
    : TBufferBase(Capacity), FA(size_t(this->Capacity) * 2), FB(size_t(this->Capacity) * 2), FEntry(2) {}

// Every row takes exactly Width cells: with Width 3, two values are stored with a 0 behind them,
// and of five values the last two are left out.
void TDoubleRowBuffer::Add(std::span<const double> Values) {
  std::lock_guard<std::recursive_mutex> G(Lock);
  std::vector<double>& Half = WriterOnA.load(Relaxed) ? FA : FB;
  const size_t W = size_t(Width);
  const size_t N = std::min(W, Values.size());
  // With no columns there is nothing to store, but the row still counts and Get returns it as an
  // empty span.
  if (W == 0) {
    IncWrite();
    return;
  }
  double* Row = Half.data() + size_t(WritePos()) * W;
  std::copy_n(Values.data(), N, Row);
  std::fill(Row + N, Row + W, 0.0);
  IncWrite();
}

// The span points into FEntry, so it is good only until the next Get or a change of width; at the
// end Values is left as it was.
bool TDoubleRowBuffer::Get(std::span<const double>& Values, bool& OK) {
  OK = Next();
  if (OK) {
    const size_t W = size_t(Width);
    const std::vector<double>& Half = ReadingA() ? FA : FB;
    if (W > 0) std::copy_n(Half.data() + size_t(ReadIndex) * W, W, FEntry.data());
    Values = std::span<const double>(FEntry.data(), W);
  }
  return OK;
}

// A new width drops all entries, because rows are found by multiplying with Width and old rows
// would be cut at the wrong places. The same width keeps them. Get takes no lock, so this must not
// run beside it.
void TDoubleRowBuffer::SetWidth(int NewWidth) {
  NewWidth = std::max(0, NewWidth);
  std::lock_guard<std::recursive_mutex> G(Lock);
  if (NewWidth == Width) return;
  TBufferBase::Clear();
  Width = NewWidth;
  FA.assign(size_t(Capacity) * size_t(NewWidth), 0.0);
  FB.assign(size_t(Capacity) * size_t(NewWidth), 0.0);
  FEntry.assign(size_t(NewWidth), 0.0);
}

// -------------------------------------------------------- TStringExtendBuffer

TStringExtendBuffer::TStringExtendBuffer(int Capacity) : TExtendBufferBase(Capacity) {
  // The base constructor has only noted the sizes; the arrays get their first slots here.
  ResizeA(this->Capacity);
  ResizeB(this->Capacity);
}

void TStringExtendBuffer::ResizeA(int NewSize) {
  TExtendBufferBase::ResizeA(NewSize);
  FA.resize(size_t(NewSize));
}

void TStringExtendBuffer::ResizeB(int NewSize) {
  TExtendBufferBase::ResizeB(NewSize);
  FB.resize(size_t(NewSize));
}

// The text is stored before IncWrite, which may resize the half; vector growth keeps the entries
// already in it.
void TStringExtendBuffer::Add(const std::string& Text) {
  std::lock_guard<std::recursive_mutex> G(Lock);
  (WriterOnA.load(Relaxed) ? FA : FB)[WritePos()] = Text;
  TExtendBufferBase::IncWrite();
}

bool TStringExtendBuffer::Get(std::string& Text, bool& OK) {
  Text.clear();
  OK = Next();
  if (OK) Text = (ReadingA() ? FA : FB)[ReadIndex];
  return OK;
}

// ----------------------------------------------------- TStringIntExtendBuffer

TStringIntExtendBuffer::TStringIntExtendBuffer(int Capacity) : TExtendBufferBase(Capacity) {
  ResizeA(this->Capacity);
  ResizeB(this->Capacity);
}

// Text and value arrays always get the same length, since one index addresses both.
void TStringIntExtendBuffer::ResizeA(int NewSize) {
  TExtendBufferBase::ResizeA(NewSize);
  FTextA.resize(size_t(NewSize));
  FValueA.resize(size_t(NewSize));
}

void TStringIntExtendBuffer::ResizeB(int NewSize) {
  TExtendBufferBase::ResizeB(NewSize);
  FTextB.resize(size_t(NewSize));
  FValueB.resize(size_t(NewSize));
}

void TStringIntExtendBuffer::Add(const std::string& Text, int32_t Value) {
  std::lock_guard<std::recursive_mutex> G(Lock);
  const int I = WritePos();
  if (WriterOnA.load(Relaxed)) {
    FTextA[I] = Text;
    FValueA[I] = Value;
  } else {
    FTextB[I] = Text;
    FValueB[I] = Value;
  }
  TExtendBufferBase::IncWrite();
}

// At the end Text is emptied, while Value is left as the caller had it.
bool TStringIntExtendBuffer::Get(std::string& Text, int32_t& Value, bool& OK) {
  Text.clear();
  OK = Next();
  if (OK) {
    const bool A = ReadingA();
    Text = (A ? FTextA : FTextB)[ReadIndex];
    Value = (A ? FValueA : FValueB)[ReadIndex];
  }
  return OK;
}

// ---------------------------------------------------- TKombiArrayExtendBuffer

TKombiArrayExtendBuffer::TKombiArrayExtendBuffer(int Capacity) : TExtendBufferBase(Capacity) { SetColumns(2); }

void TKombiArrayExtendBuffer::ResizeHalf(THalf& Half, int NewSize) {
  // Cells lie row after row, so 3 columns and 100 rows take 300 cells, and adding rows leaves the
  // existing ones in place.
  const size_t Cells = size_t(Columns) * size_t(NewSize);
  Half.Texts.resize(Cells);
  Half.Values.resize(Cells);
  Half.IsNumber.resize(Cells);
}

void TKombiArrayExtendBuffer::ResizeA(int NewSize) {
  TExtendBufferBase::ResizeA(NewSize);
  ResizeHalf(FA, NewSize);
}

void TKombiArrayExtendBuffer::ResizeB(int NewSize) {
  TExtendBufferBase::ResizeB(NewSize);
  ResizeHalf(FB, NewSize);
}

void TKombiArrayExtendBuffer::SetColumns(int NewColumns) {
  NewColumns = std::max(0, NewColumns);
  std::lock_guard<std::recursive_mutex> G(Lock);
  if (NewColumns == Columns) return;
  TExtendBufferBase::Clear();
  Columns = NewColumns;
  // Cells move with a new column count: start both halves afresh.
  FA = THalf();
  FB = THalf();
  ResizeA(Capacity);
  ResizeB(Capacity);
}

// Keeps Lock until EndRow, so no swap can come between the cells of a row. The two calls must be
// paired on the same thread. A column not set in between keeps what its slot held before.
void TKombiArrayExtendBuffer::BeginRow() { Lock.lock(); }

void TKombiArrayExtendBuffer::SetString(const std::string& Text, int Column) {
  std::lock_guard<std::recursive_mutex> G(Lock);
  if (Column < 0 || Column >= Columns) return;
  THalf& H = WriterOnA.load(Relaxed) ? FA : FB;
  // In a buffer of 3 columns, row 2 and column 1 give cell 2 * 3 + 1 = 7.
  const size_t I = size_t(WritePos()) * size_t(Columns) + size_t(Column);
  H.Texts[I] = Text;
  // The number stored here earlier stays in Values; this mark alone tells the reader which of the
  // two is current.
  H.IsNumber[I] = 0;
}

// Leaves the cell's text untouched, so the reader should ask IsValue before choosing between
// GetValue and GetString.
void TKombiArrayExtendBuffer::SetValue(int Column, double Value) {
  std::lock_guard<std::recursive_mutex> G(Lock);
  if (Column < 0 || Column >= Columns) return;
  THalf& H = WriterOnA.load(Relaxed) ? FA : FB;
  const size_t I = size_t(WritePos()) * size_t(Columns) + size_t(Column);
  H.Values[I] = Value;
  H.IsNumber[I] = 1;
}

void TKombiArrayExtendBuffer::EndRow() {
  // Counted before the lock is released, so the reader gets the row only as a whole.
  TExtendBufferBase::IncWrite();
  Lock.unlock();
}

// Gives -1 for a column out of range and when no row is current: before the first Next, after the
// last row, or once a clear has set ReadCount to 0. The getters turn that into false, 0.0 or an
// empty text.
int TKombiArrayExtendBuffer::ReadCell(int Column) const {
  if (Column < 0 || Column >= Columns) return -1;
  if (ReadIndex < 0 || ReadIndex >= ReadCount.load(Relaxed)) return -1;
  return ReadIndex * Columns + Column;
}

bool TKombiArrayExtendBuffer::IsValue(int Column) const {
  const int I = ReadCell(Column);
  return I >= 0 && (ReadingA() ? FA : FB).IsNumber[size_t(I)] != 0;
}

double TKombiArrayExtendBuffer::GetValue(int Column) const {
  const int I = ReadCell(Column);
  return I >= 0 ? (ReadingA() ? FA : FB).Values[size_t(I)] : 0.0;
}

void TKombiArrayExtendBuffer::GetString(std::string& Text, int Column) const {
  const int I = ReadCell(Column);
  if (I >= 0)
    Text = (ReadingA() ? FA : FB).Texts[size_t(I)];
  else
    Text.clear();
}
