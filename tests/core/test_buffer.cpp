/*
 * Tests double-buffered queues in which a writer fills one half while a reader empties the other,
 * and Swap exchanges the two. The Kind adapters turn an item number into an entry and back, so the
 * typed tests at the top run the same steps on different buffer classes and compare plain lists of
 * numbers. Growable tells those tests which sizes and drop counts to expect. The tests after them
 * use single classes directly, for capacity limits, growth, row widths, cell types and the lock
 * held during a row.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core/uBuffer.h"

// Each kind is driven through the same two calls: store item number I, read
// one item back as its number. The readers also check that every column of
// an entry belongs to the same item.
namespace {

// Declared without a body, so a buffer type listed in Kinds without an adapter does not compile.
template <class B>
struct Kind;

template <>
struct Kind<TCharBuffer> {
  static constexpr bool Growable = false;
  static void Add(TCharBuffer& Buf, int I) { Buf.Add(char(I & 0xFF)); }
  static bool Get(TCharBuffer& Buf, int& I) {
    // Starts true, so a Get that forgot to clear it at the end would be noticed.
    bool OK = true;
    const char Ch = Buf.Get(OK);
    if (!OK) {
      EXPECT_EQ(Ch, '\0');
    }
    // Goes through unsigned char so that 0xFF becomes 255 and not -1 where char is signed.
    I = static_cast<unsigned char>(Ch);
    return OK;
  }
  // Only the low byte travels.
  static int Wrap(int I) { return I & 0xFF; }
};

// The two kinds holding one text per entry; Get clears its text at the end.
template <class B, bool IsGrowable>
struct TextKind {
  static constexpr bool Growable = IsGrowable;
  static void Add(B& Buf, int I) { Buf.Add(std::to_string(I)); }
  static bool Get(B& Buf, int& I) {
    // The old text must be gone after a failed Get; starting from an empty string would prove
    // nothing.
    std::string Text = "old";
    bool OK;
    if (!Buf.Get(Text, OK)) {
      EXPECT_EQ(Text, "");
      return false;
    }
    I = std::stoi(Text);
    return true;
  }
  static int Wrap(int I) { return I; }
};

template <>
struct Kind<TStringBuffer> : TextKind<TStringBuffer, false> {};

template <>
struct Kind<TStringBoolBuffer> {
  static constexpr bool Growable = false;
  // Items 0 and 3 carry true, 1 and 2 false, so a flag that slipped from one entry to another
  // shows up.
  static void Add(TStringBoolBuffer& Buf, int I) { Buf.Add(std::to_string(I), I % 3 == 0); }
  static bool Get(TStringBoolBuffer& Buf, int& I) {
    std::string Text = "old";
    bool Flag = true, OK;
    if (!Buf.Get(Text, Flag, OK)) {
      EXPECT_EQ(Text, "");
      EXPECT_TRUE(Flag);  // untouched at the end
      return false;
    }
    I = std::stoi(Text);
    EXPECT_EQ(Flag, I % 3 == 0);
    return true;
  }
  static int Wrap(int I) { return I; }
};

template <class B>
struct RowKind {
  static constexpr bool Growable = false;
  static void Add(B& Buf, int I) {
    // The second cell is the first negated, which lets Get see whether both came from the same
    // row.
    const double Row[] = {double(I), -double(I)};
    Buf.Add(Row);
  }
  static bool Get(B& Buf, int& I) {
    std::span<const double> Row;
    bool OK;
    if (!Buf.Get(Row, OK)) return false;
    EXPECT_EQ(Row.size(), 2u);
    I = int(Row[0]);
    EXPECT_EQ(Row[1], -Row[0]);
    return true;
  }
  static int Wrap(int I) { return I; }
};
template <>
struct Kind<TRealArrayBuffer> : RowKind<TRealArrayBuffer> {};
template <>
struct Kind<TDoubleArrayBuffer> : RowKind<TDoubleArrayBuffer> {};

template <>
struct Kind<TStringExtendBuffer> : TextKind<TStringExtendBuffer, true> {};

template <>
struct Kind<TStringIntExtendBuffer> {
  static constexpr bool Growable = true;
  static void Add(TStringIntExtendBuffer& Buf, int I) { Buf.Add("#" + std::to_string(I), I); }
  static bool Get(TStringIntExtendBuffer& Buf, int& I) {
    std::string Text = "old";
    int32_t Value = -5;
    bool OK;
    if (!Buf.Get(Text, Value, OK)) {
      EXPECT_EQ(Text, "");
      EXPECT_EQ(Value, -5);  // untouched at the end
      return false;
    }
    I = Value;
    EXPECT_EQ(Text, "#" + std::to_string(I));
    return true;
  }
  static int Wrap(int I) { return I; }
};

template <>
struct Kind<TKombiArrayExtendBuffer> {
  static constexpr bool Growable = true;
  static void Add(TKombiArrayExtendBuffer& Buf, int I) {
    // A row is written cell by cell between BeginRow and EndRow. Column 0 holds a number and
    // column 1 a text, so both cell types pass through every typed test.
    Buf.BeginRow();
    Buf.SetValue(0, I);
    Buf.SetString(std::to_string(I), 1);
    Buf.EndRow();
  }
  static bool Get(TKombiArrayExtendBuffer& Buf, int& I) {
    if (!Buf.NextRow()) return false;
    EXPECT_TRUE(Buf.IsValue(0));
    EXPECT_FALSE(Buf.IsValue(1));
    I = int(Buf.GetValue(0));
    std::string Text;
    Buf.GetString(Text, 1);
    EXPECT_EQ(Text, std::to_string(I));
    return true;
  }
  static int Wrap(int I) { return I; }
};

// Reads until Get reports the end, so the reader's half is used up afterwards. It does not swap;
// the caller does that first.
template <class B>
std::vector<int> ReadAll(B& Buf) {
  std::vector<int> Out;
  int I;
  while (Kind<B>::Get(Buf, I)) Out.push_back(I);
  return Out;
}

// The numbers From to To - 1 as they look after the trip: for the byte buffer 256 comes back as 0,
// for the others as 256.
template <class B>
std::vector<int> Wrapped(int From, int To) {
  std::vector<int> Out;
  for (int I = From; I < To; ++I) Out.push_back(Kind<B>::Wrap(I));
  return Out;
}

template <class B>
class BufferKind : public ::testing::Test {
 protected:
  // Atomic because drops may be reported from a writer thread.
  std::atomic<int> Fulls{0};
  std::unique_ptr<B> Make(int Capacity, int Limit = 0) {
    auto Buf = std::make_unique<B>(Capacity);
    // Only the growable kinds are asked for a Limit; if constexpr keeps the line from being
    // compiled for the others.
    if constexpr (Kind<B>::Growable) Buf->Limit = Limit;
    // Captures the plain pointer, since the local unique_ptr is gone once Make has returned. The
    // callback also holds the fixture, so the buffer must not outlive the test.
    Buf->OnFull = [this, Raw = Buf.get()](TBufferBase* Sender) {
      EXPECT_EQ(Sender, Raw);
      Fulls.fetch_add(1);
    };
    return Buf;
  }
};

using Kinds = ::testing::Types<TCharBuffer, TStringBuffer, TStringBoolBuffer, TRealArrayBuffer, TDoubleArrayBuffer,
                               TStringExtendBuffer, TStringIntExtendBuffer, TKombiArrayExtendBuffer>;
TYPED_TEST_SUITE(BufferKind, Kinds);

TYPED_TEST(BufferKind, OverfullHalfKeepsTheFirstEntriesAndReportsEachDrop) {
  using K = Kind<TypeParam>;
  // Growable: halves grow by 15 up to 105, and entries are taken until 101 are held, so 150 - 101
  // = 49 drops. Fixed: a half of 100 holds 99, so 150 - 99 = 51 drops.
  auto Buf = this->Make(K::Growable ? 15 : 100, 100);
  for (int I = 0; I < 150; ++I) K::Add(*Buf, I);
  bool OK;
  ASSERT_TRUE(Buf->Swap(OK));
  EXPECT_TRUE(OK);
  if constexpr (K::Growable) {
    EXPECT_EQ(ReadAll(*Buf), Wrapped<TypeParam>(0, 101));
    EXPECT_EQ(this->Fulls, 49);
    EXPECT_EQ(Buf->SizeA, 105);
    EXPECT_EQ(Buf->SizeB, 15);
    // The writer is on half B now. The next swap brings it back to A, which has been read to its
    // end and may be cut from 105 to 15.
    K::Add(*Buf, 500);
    ASSERT_TRUE(Buf->Swap(OK));
    EXPECT_EQ(Buf->SizeA, 15);  // the half the writer moved to shrank back
    EXPECT_EQ(ReadAll(*Buf), Wrapped<TypeParam>(500, 501));
  } else {
    EXPECT_EQ(ReadAll(*Buf), Wrapped<TypeParam>(0, 99));
    EXPECT_EQ(this->Fulls, 51);
  }
}

TYPED_TEST(BufferKind, SwapWithNothingWrittenChangesNothing) {
  using K = Kind<TypeParam>;
  auto Buf = this->Make(10);
  bool OK = true;
  EXPECT_FALSE(Buf->Swap(OK));
  EXPECT_FALSE(OK);
  // A refused swap must leave the writer where it was; after the one successful swap below it
  // stays on B.
  EXPECT_TRUE(Buf->WriterOnA);
  // After a pass the reader's half is empty again, and the writer's half too.
  K::Add(*Buf, 1);
  ASSERT_TRUE(Buf->Swap(OK));
  EXPECT_EQ(ReadAll(*Buf), Wrapped<TypeParam>(1, 2));
  // Set again, so that the refused swap has to clear it.
  OK = true;
  EXPECT_FALSE(Buf->Swap(OK));
  EXPECT_FALSE(OK);
  EXPECT_FALSE(Buf->WriterOnA);
  EXPECT_EQ(Buf->CountA, 0);
  EXPECT_EQ(Buf->CountB, 0);
  EXPECT_EQ(ReadAll(*Buf), std::vector<int>{});
}

TYPED_TEST(BufferKind, ItemsAddedDuringAPassComeAfterTheNextSwapInOrder) {
  using K = Kind<TypeParam>;
  auto Buf = this->Make(10);
  bool OK;
  for (int I = 0; I < 5; ++I) K::Add(*Buf, I);
  ASSERT_TRUE(Buf->Swap(OK));
  std::vector<int> Seen;
  int Item;
  int Next = 5;
  // Each read adds one item, five in all. The loop still ends after five, because the new items go
  // to the other half and stay unseen until the next swap.
  while (K::Get(*Buf, Item)) {
    Seen.push_back(Item);
    K::Add(*Buf, Next++);  // writer keeps going into the other half
  }
  EXPECT_EQ(Seen, Wrapped<TypeParam>(0, 5));
  ASSERT_TRUE(Buf->Swap(OK));
  EXPECT_EQ(ReadAll(*Buf), Wrapped<TypeParam>(5, 10));
  EXPECT_FALSE(Buf->Swap(OK));
  EXPECT_EQ(this->Fulls, 0);
}

TYPED_TEST(BufferKind, ClearDropsBothHalvesAndEndsThePass) {
  using K = Kind<TypeParam>;
  // Capacity 4 holds three entries in the fixed kinds, so the three adds to each half fit without
  // a drop.
  auto Buf = this->Make(4);
  bool OK;
  for (int I = 0; I < 3; ++I) K::Add(*Buf, I);
  ASSERT_TRUE(Buf->Swap(OK));
  int Item;
  // Reads one of three, so Clear meets a pass in progress with two entries unread and three more
  // waiting in the writer's half.
  ASSERT_TRUE(K::Get(*Buf, Item));
  for (int I = 10; I < 13; ++I) K::Add(*Buf, I);
  Buf->Clear();
  EXPECT_FALSE(K::Get(*Buf, Item));
  EXPECT_FALSE(Buf->Swap(OK));
  K::Add(*Buf, 20);
  ASSERT_TRUE(Buf->Swap(OK));
  EXPECT_EQ(ReadAll(*Buf), Wrapped<TypeParam>(20, 21));
  if constexpr (K::Growable) {
    EXPECT_EQ(Buf->SizeA, 4);
    EXPECT_EQ(Buf->SizeB, 4);
  }
}

// One writer thread fills faster than the reader drains; every item is read
// once, in order, or reported through OnFull.
TYPED_TEST(BufferKind, WriterThreadAgainstReaderThreadLosesNothingSilently) {
  using K = Kind<TypeParam>;
  constexpr int Written = 20000;
  // Limit 0 lets the growable kinds grow without bound, so nothing may be dropped. The fixed kinds
  // have no limit to vary and run once, with 100.
  for (const int Limit : {0, 100}) {
    if (!K::Growable && Limit == 0) continue;
    SCOPED_TRACE(Limit);
    this->Fulls = 0;
    auto Buf = this->Make(K::Growable ? 15 : 100, Limit);
    std::atomic<bool> Done{false};
    std::thread Writer([&] {
      for (int I = 0; I < Written; ++I) {
        K::Add(*Buf, I);
        // Items come in bursts of 1000, far more than a bounded half can hold, so drops are
        // expected there; the pauses let the reader get its turn.
        if (I % 1000 == 999) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      Done = true;
    });
    std::vector<int> Read;
    Read.reserve(Written);
    bool OK;
    for (;;) {
      // Must be read before Swap. Read afterwards, the writer could add its last items and set
      // Done between an empty swap and the check, and the loop would end with those items unread.
      const bool Finished = Done;
      if (Buf->Swap(OK)) {
        int Item;
        while (K::Get(*Buf, Item)) Read.push_back(Item);
      } else if (Finished) {
        break;
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    }
    Writer.join();
    // The balance: what was read plus what was reported as dropped makes up all 20000 items.
    EXPECT_EQ(int(Read.size()) + this->Fulls, Written);
    EXPECT_GT(Read.size(), 0u);
    if (!K::Growable || Limit > 0) {
      EXPECT_GT(this->Fulls, 0);
    } else {
      EXPECT_EQ(this->Fulls, 0);
    }
    // Order kept (a byte buffer carries only the low byte of the number).
    if constexpr (!std::is_same_v<TypeParam, TCharBuffer>) {
      // Looks for a neighbour pair whose first number is greater or equal. Finding none means
      // strictly rising numbers: gaps from drops are allowed, repeats and steps back are not.
      EXPECT_EQ(std::adjacent_find(Read.begin(), Read.end(), std::greater_equal<int>()), Read.end());
    }
    if (Limit == 0 && K::Growable) {
      EXPECT_EQ(Read, Wrapped<TypeParam>(0, Written));
    }
  }
}

TEST(CharBuffer, GetReturnsZeroAtTheEnd) {
  TCharBuffer Buf(1000);
  Buf.Add('\xFF');
  // A stored zero byte and the end both return '\0'; only OK tells them apart.
  Buf.Add('\0');
  bool OK;
  ASSERT_TRUE(Buf.Swap(OK));
  EXPECT_EQ(Buf.Get(OK), '\xFF');
  EXPECT_TRUE(OK);
  EXPECT_EQ(Buf.Get(OK), '\0');
  EXPECT_TRUE(OK);
  EXPECT_EQ(Buf.Get(OK), '\0');
  EXPECT_FALSE(OK);
}

TEST(FixedBuffer, CapacityOneTakesNothingReadable) {
  // A fixed half holds one entry less than its capacity, so with 1 there is room for none and both
  // adds count as drops.
  TStringBuffer Buf(1);
  int Fulls = 0;
  Buf.OnFull = [&](TBufferBase*) { ++Fulls; };
  Buf.Add("a");
  Buf.Add("b");
  bool OK;
  EXPECT_FALSE(Buf.Swap(OK));
  EXPECT_EQ(Fulls, 2);
}

TEST(FixedBuffer, NoCallbackSetStillDrops) {
  // Capacity 3 holds two entries; "c" and "d" are dropped with OnFull left unset.
  TStringBuffer Buf(3);
  for (const char* T : {"a", "b", "c", "d"}) Buf.Add(T);
  bool OK;
  ASSERT_TRUE(Buf.Swap(OK));
  std::string Text;
  std::vector<std::string> Got;
  while (Buf.Get(Text, OK)) Got.push_back(Text);
  EXPECT_EQ(Got, (std::vector<std::string>{"a", "b"}));
}

TEST(ExtendBuffer, WithoutLimitGrowsInCapacitySteps) {
  TStringExtendBuffer Buf(4);
  int Fulls = 0;
  Buf.OnFull = [&](TBufferBase*) { ++Fulls; };
  // Nine entries take the half from 4 over 8 to 12. Limit is left alone, so growth is not stopped.
  for (int I = 0; I < 9; ++I) Buf.Add(std::to_string(I));
  EXPECT_EQ(Buf.SizeA, 12);
  EXPECT_EQ(Buf.CountA, 9);
  bool OK;
  ASSERT_TRUE(Buf.Swap(OK));
  std::string Text;
  int N = 0;
  while (Buf.Get(Text, OK)) EXPECT_EQ(Text, std::to_string(N++));
  EXPECT_EQ(N, 9);
  EXPECT_EQ(Fulls, 0);
}

TEST(ExtendBuffer, ClearShrinksGrownHalves) {
  TStringIntExtendBuffer Buf(15);
  Buf.Limit = 100;
  // Forty entries need three steps of 15, that is 45. The twenty added after the swap need two in
  // the other half, that is 30.
  for (int I = 0; I < 40; ++I) Buf.Add("x", I);
  bool OK;
  ASSERT_TRUE(Buf.Swap(OK));
  for (int I = 0; I < 20; ++I) Buf.Add("y", I);
  EXPECT_EQ(Buf.SizeA, 45);
  EXPECT_EQ(Buf.SizeB, 30);
  Buf.Clear();
  EXPECT_EQ(Buf.SizeA, 15);
  EXPECT_EQ(Buf.SizeB, 15);
  std::string Text;
  int32_t Value = 7;
  EXPECT_FALSE(Buf.Get(Text, Value, OK));  // the grown half is gone: no read beyond it
  EXPECT_EQ(Value, 7);
  EXPECT_FALSE(Buf.Swap(OK));
}

// A reader that stops early leaves entries in its half; that half must not be
// cut back to Capacity when the writer moves onto it again.
TEST(ExtendBuffer, HalfWithUnreadEntriesKeepsItsSize) {
  TStringExtendBuffer Buf(2);
  // Five entries in steps of 2 make a half of 6, the size expected further down.
  for (int I = 0; I < 5; ++I) Buf.Add("a" + std::to_string(I));
  bool OK;
  ASSERT_TRUE(Buf.Swap(OK));
  std::string Text;
  ASSERT_TRUE(Buf.Get(Text, OK));
  EXPECT_EQ(Text, "a0");
  Buf.Add("b0");
  ASSERT_TRUE(Buf.Swap(OK));  // writer back on the half still holding a0..a4
  EXPECT_EQ(Buf.SizeA, 6);
  // The new entries go behind the five old ones, which makes seven and forces the half to grow
  // again.
  Buf.Add("c0");
  Buf.Add("c1");
  std::vector<std::string> Got;
  while (Buf.Get(Text, OK)) Got.push_back(Text);
  EXPECT_EQ(Got, (std::vector<std::string>{"b0"}));
  ASSERT_TRUE(Buf.Swap(OK));
  Got.clear();
  while (Buf.Get(Text, OK)) Got.push_back(Text);
  // "a0" comes a second time: the pass that was broken off is not remembered, and a new one starts
  // at the first entry of the half.
  EXPECT_EQ(Got, (std::vector<std::string>{"a0", "a1", "a2", "a3", "a4", "c0", "c1"}));
}

TEST(RealArrayBuffer, SetWidth) {
  TRealArrayBuffer Buf(10);
  EXPECT_EQ(Buf.Width, 2);
  // Four cells for a width of 2: the surplus is cut off, so 1 and 2 come back.
  const std::vector<double> Row{1, 2, 3, 4};
  Buf.Add(Row);
  Buf.Add(Row);
  bool OK;
  ASSERT_TRUE(Buf.Swap(OK));
  // Puts a row into the writer's half while the reader still has its own, so that the change of
  // width has something to discard on both sides.
  Buf.Add(Row);
  // Same width: nothing changes.
  Buf.SetWidth(2);
  std::span<const double> Got;
  ASSERT_TRUE(Buf.Get(Got, OK));
  EXPECT_EQ(std::vector<double>(Got.begin(), Got.end()), (std::vector<double>{1, 2}));
  // New width: what was written and what the reader held are gone.
  Buf.SetWidth(3);
  EXPECT_EQ(Buf.Width, 3);
  EXPECT_FALSE(Buf.Get(Got, OK));
  EXPECT_FALSE(Buf.Swap(OK));
  Buf.Add(Row);
  Buf.Add(std::vector<double>{9});  // a short row is padded
  ASSERT_TRUE(Buf.Swap(OK));
  ASSERT_TRUE(Buf.Get(Got, OK));
  EXPECT_EQ(std::vector<double>(Got.begin(), Got.end()), (std::vector<double>{1, 2, 3}));
  ASSERT_TRUE(Buf.Get(Got, OK));
  EXPECT_EQ(std::vector<double>(Got.begin(), Got.end()), (std::vector<double>{9, 0, 0}));
  EXPECT_FALSE(Buf.Get(Got, OK));
}

TEST(DoubleArrayBuffer, GetReturnsTheSharedEntryArray) {
  TDoubleArrayBuffer Buf(10);
  Buf.SetWidth(3);
  Buf.Add(std::vector<double>{1, 2, 3});
  Buf.Add(std::vector<double>{4, 5, 6});
  bool OK;
  ASSERT_TRUE(Buf.Swap(OK));
  // The spans are views into one array of the buffer, not copies. Whoever needs a row after the
  // next Get has to copy its cells first.
  std::span<const double> First, Second;
  ASSERT_TRUE(Buf.Get(First, OK));
  ASSERT_TRUE(Buf.Get(Second, OK));
  EXPECT_EQ(First.data(), Second.data());
  EXPECT_EQ(First[0], 4.0);  // overwritten by the next Get
}

TEST(KombiArrayExtendBuffer, CellsAndColumns) {
  TKombiArrayExtendBuffer Buf(10);
  Buf.Limit = 100;
  EXPECT_EQ(Buf.Columns, 2);
  Buf.BeginRow();
  Buf.SetValue(0, 1.5);
  Buf.SetString("text", 1);
  Buf.SetValue(2, 99);    // beyond the columns: ignored
  Buf.SetString("x", 2);  // likewise
  Buf.SetValue(-1, 99);
  Buf.EndRow();
  // The second row swaps the types of the two columns, which shows that the type is kept for each
  // cell and not for a column.
  Buf.BeginRow();
  Buf.SetString("first", 0);
  Buf.SetValue(1, -3);
  Buf.EndRow();
  bool OK;
  ASSERT_TRUE(Buf.Swap(OK));
  std::string Text;
  ASSERT_TRUE(Buf.NextRow());
  EXPECT_TRUE(Buf.IsValue(0));
  EXPECT_EQ(Buf.GetValue(0), 1.5);
  EXPECT_FALSE(Buf.IsValue(1));
  Buf.GetString(Text, 1);
  EXPECT_EQ(Text, "text");
  // Reading beyond the columns is harmless as well: no value, 0.0, and an empty text.
  EXPECT_FALSE(Buf.IsValue(2));
  EXPECT_EQ(Buf.GetValue(2), 0.0);
  Buf.GetString(Text, 2);
  EXPECT_EQ(Text, "");
  ASSERT_TRUE(Buf.NextRow());
  EXPECT_FALSE(Buf.IsValue(0));
  Buf.GetString(Text, 0);
  EXPECT_EQ(Text, "first");
  EXPECT_TRUE(Buf.IsValue(1));
  EXPECT_EQ(Buf.GetValue(1), -3.0);
  EXPECT_FALSE(Buf.NextRow());
  EXPECT_EQ(Buf.GetValue(1), 0.0);  // no current row
  // Reaching the end of the pass also empties the half that was read, here A.
  EXPECT_EQ(Buf.CountA, 0);
}

TEST(KombiArrayExtendBuffer, SetColumnsDiscardsAndResizes) {
  TKombiArrayExtendBuffer Buf(5);
  // Seven rows with a capacity of 5 grow the half to 10, so that the return to 5 can be seen after
  // the columns change.
  for (int I = 0; I < 7; ++I) {
    Buf.BeginRow();
    Buf.SetValue(0, I);
    Buf.SetValue(1, I);
    Buf.EndRow();
  }
  EXPECT_EQ(Buf.SizeA, 10);
  Buf.SetColumns(2);  // unchanged: rows stay
  EXPECT_EQ(Buf.CountA, 7);
  Buf.SetColumns(3);
  EXPECT_EQ(Buf.Columns, 3);
  EXPECT_EQ(Buf.CountA, 0);
  EXPECT_EQ(Buf.SizeA, 5);
  bool OK;
  EXPECT_FALSE(Buf.Swap(OK));
  Buf.BeginRow();
  // The cells are 10, 11 and 12; reading column 2 proves that the added column is stored.
  for (int C = 0; C < 3; ++C) Buf.SetValue(C, 10 + C);
  Buf.EndRow();
  ASSERT_TRUE(Buf.Swap(OK));
  ASSERT_TRUE(Buf.NextRow());
  EXPECT_EQ(Buf.GetValue(2), 12.0);
}

// A swap waits for a row in progress: rows are never seen half written.
TEST(KombiArrayExtendBuffer, SwapWaitsForTheRowInProgress) {
  TKombiArrayExtendBuffer Buf(10);
  Buf.BeginRow();
  Buf.SetValue(0, 1);
  Buf.SetValue(1, 1);
  Buf.EndRow();
  Buf.BeginRow();
  // The second row stays open with one cell set, so the Swap in the thread has to wait for EndRow.
  Buf.SetValue(0, 2);
  std::atomic<bool> Swapped{false};
  std::thread Reader([&] {
    bool OK;
    Buf.Swap(OK);
    Swapped = true;
  });
  // Gives the thread time to reach Swap. If it starts late, Swapped is still false and the check
  // holds too.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(Swapped);
  Buf.SetValue(1, 2);
  Buf.EndRow();
  Reader.join();
  EXPECT_TRUE(Swapped);
  std::vector<double> Cells;
  while (Buf.NextRow()) {
    Cells.push_back(Buf.GetValue(0));
    Cells.push_back(Buf.GetValue(1));
  }
  // Both rows arrive whole: the open one was completed before the swap went through.
  EXPECT_EQ(Cells, (std::vector<double>{1, 1, 2, 2}));
}

// The reader works through its half while the writer holds the lock.
TEST(KombiArrayExtendBuffer, ReaderPassNeedsNoLock) {
  TKombiArrayExtendBuffer Buf(10);
  for (int I = 0; I < 3; ++I) {
    Buf.BeginRow();
    Buf.SetValue(0, I);
    Buf.SetString("r" + std::to_string(I), 1);
    Buf.EndRow();
  }
  bool OK;
  ASSERT_TRUE(Buf.Swap(OK));
  // Holding tells the main thread that the row is open; Release lets the writer finish it once the
  // pass is over.
  std::atomic<bool> Release{false}, Holding{false};
  std::thread Writer([&] {
    Buf.BeginRow();  // a row in progress holds the lock
    Holding = true;
    Buf.SetValue(0, 99);
    while (!Release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Buf.SetString("late", 1);
    Buf.EndRow();
  });
  while (!Holding) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::vector<std::string> Got;
  std::string Text;
  // Release is set only after this loop, so if NextRow or GetString took the writer's lock, the
  // test would hang here.
  while (Buf.NextRow()) {
    Buf.GetString(Text, 1);
    Got.push_back(Text);
  }
  Release = true;
  Writer.join();
  EXPECT_EQ(Got, (std::vector<std::string>{"r0", "r1", "r2"}));
  // The row written during the pass went to the other half and appears only after this swap.
  ASSERT_TRUE(Buf.Swap(OK));
  ASSERT_TRUE(Buf.NextRow());
  EXPECT_EQ(Buf.GetValue(0), 99.0);
  Buf.GetString(Text, 1);
  EXPECT_EQ(Text, "late");
}

}  // namespace
