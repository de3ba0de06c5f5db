#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <vector>

// Exchange buffers: one writing thread hands items to one reading thread.
// Each buffer has two halves. The writer appends to its half under Lock; the
// reader swaps the halves under Lock and then reads the half it took without
// locking, because the writer never touches that half until the next swap.
// A half that is full drops further items and calls OnFull once per item.
//
// Reader calling convention: Swap and every Get report success through their
// last parameter `bool& OK` and also return it, so a reader writes
//   bool OK; if (Buf.Swap(OK)) while (Buf.Get(Text, OK)) { ... }
// TCharBuffer::Get returns the character instead (0 at the end).
// A reader reads its half to the end: reaching the end empties that half for
// the writer; entries left unread come again after newer ones.
//
// Threads: Add (and BeginRow..EndRow) on the writer's thread; Swap, Get, Next,
// NextRow and the cell readers on the reader's thread. SetWidth, SetColumns and
// the Clear of the growable kinds resize arrays and belong on the reader's
// thread (or to a time when no reader runs); Clear of the fixed kinds may run
// on either side.

class TBufferBase {
 public:
  // Runs on the writer's thread with Lock held: it must only set a flag.
  using TFullEvent = std::function<void(TBufferBase* Sender)>;

  explicit TBufferBase(int Capacity);
  virtual ~TBufferBase() = default;
  TBufferBase(const TBufferBase&) = delete;
  TBufferBase& operator=(const TBufferBase&) = delete;

  TFullEvent OnFull;
  // Entries per half (fixed kinds) or initial size and growth step (growable).
  int Capacity;
  // Counts are atomics: Swap reads the writer's count without the lock.
  std::atomic<int> CountA{0};
  std::atomic<int> CountB{0};
  // Entries in the half being read, taken at the last swap.
  std::atomic<int> ReadCount{0};
  int ReadIndex = -1;
  std::atomic<bool> WriterOnA{true};
  std::recursive_mutex Lock;

  // Both counts 0; the reader's current pass ends too.
  virtual void Clear();
  virtual bool Swap(bool& OK);
  bool Next();
  // Under the lock: counts the entry just stored at the writer's count.
  void IncWrite();
  void DoFull();

 protected:
  std::atomic<int>& WriteCount() { return WriterOnA.load(std::memory_order_relaxed) ? CountA : CountB; }
  // True when the reader's half is A.
  bool ReadingA() const { return !WriterOnA.load(std::memory_order_relaxed); }
  // Index of the writer's next entry (call with Lock held).
  int WritePos() { return WriteCount().load(std::memory_order_relaxed); }
};

class TExtendBufferBase : public TBufferBase {
 public:
  // Each kind's constructor sizes its own arrays to Capacity.
  explicit TExtendBufferBase(int Capacity);

  // 0 = no limit; otherwise the count beyond which a half takes no entries.
  int Limit = 0;
  int SizeA;
  int SizeB;

  virtual void ResizeA(int NewSize);
  virtual void ResizeB(int NewSize);

  void Clear() override;
  bool Swap(bool& OK) override;
  void IncWrite();
};

class TCharBuffer : public TBufferBase {
 public:
  explicit TCharBuffer(int Capacity);
  void Add(char Ch);
  // Both characters in one locked step, or neither (OnFull once) when the
  // half has no room for both: a two-character unit is never split.
  void AddPair(char First, char Second);
  char Get(bool& OK);

 private:
  std::vector<char> FA, FB;
};

class TStringBuffer : public TBufferBase {
 public:
  explicit TStringBuffer(int Capacity);
  void Add(const std::string& Text);
  bool Get(std::string& Text, bool& OK);

 private:
  std::vector<std::string> FA, FB;
};

class TStringBoolBuffer : public TBufferBase {
 public:
  explicit TStringBoolBuffer(int Capacity);
  void Add(const std::string& Text, bool Flag);
  // Flag is left as it was at the end.
  bool Get(std::string& Text, bool& Flag, bool& OK);

 private:
  std::vector<std::string> FTextA, FTextB;
  std::vector<uint8_t> FFlagA, FFlagB;
};

// Rows of Width doubles (Width 2 at creation).
class TDoubleRowBuffer : public TBufferBase {
 public:
  explicit TDoubleRowBuffer(int Capacity);
  int Width = 2;
  // Copies the first Width values; a shorter row is padded with 0.
  void Add(std::span<const double> Values);
  // Values refers to the buffer's one entry array, overwritten by the next
  // Get; left as it was at the end.
  bool Get(std::span<const double>& Values, bool& OK);
  // A new width discards everything written and not yet read.
  void SetWidth(int NewWidth);

 private:
  std::vector<double> FA, FB, FEntry;
};

// XY chart samples.
class TRealArrayBuffer : public TDoubleRowBuffer {
 public:
  using TDoubleRowBuffer::TDoubleRowBuffer;
};

// Time chart samples.
class TDoubleArrayBuffer : public TDoubleRowBuffer {
 public:
  using TDoubleRowBuffer::TDoubleRowBuffer;
};

class TStringExtendBuffer : public TExtendBufferBase {
 public:
  explicit TStringExtendBuffer(int Capacity);
  void Add(const std::string& Text);
  bool Get(std::string& Text, bool& OK);
  void ResizeA(int NewSize) override;
  void ResizeB(int NewSize) override;

 private:
  std::vector<std::string> FA, FB;
};

class TStringIntExtendBuffer : public TExtendBufferBase {
 public:
  explicit TStringIntExtendBuffer(int Capacity);
  void Add(const std::string& Text, int32_t Value);
  // Value is left as it was at the end.
  bool Get(std::string& Text, int32_t& Value, bool& OK);
  void ResizeA(int NewSize) override;
  void ResizeB(int NewSize) override;

 private:
  std::vector<std::string> FTextA, FTextB;
  std::vector<int32_t> FValueA, FValueB;
};

// Rows of Columns cells (2 at creation), each a text or a number. The writer
// holds the lock from BeginRow to EndRow, so a swapped row is always whole;
// it sets every column of a row (an unset cell keeps what the slot held).
class TKombiArrayExtendBuffer : public TExtendBufferBase {
 public:
  explicit TKombiArrayExtendBuffer(int Capacity);
  int Columns = 0;
  // A new column count discards everything written and not yet read.
  void SetColumns(int NewColumns);

  void BeginRow();
  void SetString(const std::string& Text, int Column);
  void SetValue(int Column, double Value);
  void EndRow();

  bool NextRow() { return Next(); }
  // Cells of the current read row; a column out of range reads as an empty text.
  bool IsValue(int Column) const;
  double GetValue(int Column) const;
  void GetString(std::string& Text, int Column) const;

  void ResizeA(int NewSize) override;
  void ResizeB(int NewSize) override;

 private:
  struct THalf {
    std::vector<std::string> Texts;
    std::vector<double> Values;
    std::vector<uint8_t> IsNumber;
  };
  void ResizeHalf(THalf& Half, int NewSize);
  // Index of the cell in the reader's half, or -1.
  int ReadCell(int Column) const;
  THalf FA, FB;
};
