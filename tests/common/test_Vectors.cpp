/*
 * Pins down the growable vectors of pointers and of values: how capacity grows, how indices map to
 * slots, who deletes the elements, and which error each bad call raises. Failing calls go through
 * Thrown, whose text is compared whole: after the error number come count, slot position, capacity
 * and growth step. Pointer vectors may hold empty slots, while value vectors refuse an insert that
 * would leave one. Deletions are seen through the instance count of Tracked.
 */
#include "Vectors.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>

#include "CommonTesting.h"
#include "DString.h"
#include "LogWriter.h"

namespace {

// Counts live instances, so that ownership shows.
struct Tracked {
  // Shared by all tests in the process, so tests compare it with a value taken beforehand, not
  // with zero.
  static int live;
  int value;
  explicit Tracked(int v = 0) : value(v) { ++live; }
  Tracked(const Tracked& o) : value(o.value) { ++live; }
  virtual ~Tracked() { --live; }
};
int Tracked::live = 0;

// A vector of count 3, capacity 5, growth step 2.
struct ThreeOfFive : ::testing::Test {
  // Owns its elements by default, so the objects made in SetUp are deleted along with it.
  VectorP<Tracked> v{5, 2};
  void SetUp() override {
    for (int i = 0; i < 3; ++i) v.Insert(new Tracked(i));
  }
};

}  // namespace

TEST_F(ThreeOfFive, CheckedAccessReportsCountPositionCapacityStep) {
  EXPECT_EQ(v.At(2)->value, 2);
  EXPECT_EQ(v.Last()->value, 2);
  EXPECT_EQ(Thrown([&] { v.At(3); }), "VDGerr:7--3,3,5,2");
  EXPECT_EQ(Thrown([&] { v.At(-1); }), "VDGerr:7--3,-1,5,2");
  // Slot 6 needs 7 places; the new capacity is that plus step 2 plus 2, the 11 in the message
  // below.
  v.Insert(new Tracked(9), 6);  // leaves null slots 3..5
  // An empty slot inside the count gives error 8, a position outside it error 7; IsValid answers
  // false for both.
  EXPECT_EQ(Thrown([&] { v.At(4); }), "VDGerr:8--7,4,11,2");
  EXPECT_FALSE(v.IsValid(4));
  EXPECT_TRUE(v.IsValid(6));
  EXPECT_FALSE(v.IsValid(7));
}

TEST_F(ThreeOfFive, SparseInsertAndFillingAnEmptySlot) {
  Tracked* far = new Tracked(7);
  EXPECT_EQ(v.Insert(far, 5), 5);
  EXPECT_EQ(v.Count(), 6);
  EXPECT_FALSE(v.IsValid(3));
  EXPECT_FALSE(v.IsValid(4));
  // Filling a hole moves nothing and keeps the count.
  Tracked* hole = new Tracked(4);
  EXPECT_EQ(v.Insert(hole, 4), 4);
  EXPECT_EQ(v.Count(), 6);
  EXPECT_EQ(v.At(5), far);
  // Inserting at an occupied slot moves the rest up.
  Tracked* front = new Tracked(-1);
  // The element at slot 5 goes to 6, so the shift does not stop at the empty slot on the way.
  EXPECT_EQ(v.Insert(front, 0), 0);
  EXPECT_EQ(v.Count(), 7);
  EXPECT_EQ(v.At(1)->value, 0);
  EXPECT_EQ(v.At(6), far);
}

TEST_F(ThreeOfFive, RemoveAtShiftsAndOwnerDeletes) {
  const int before = Tracked::live;
  v.RemoveAt(1);
  EXPECT_EQ(Tracked::live, before - 1);
  ASSERT_EQ(v.Count(), 2);
  EXPECT_EQ(v.At(1)->value, 2);
  v.RemoveAt(5);  // outside: nothing
  v.RemoveAt(-1);
  EXPECT_EQ(v.Count(), 2);
}

TEST_F(ThreeOfFive, SwapChecksItsIndices) {
  // The result is 1 when two elements changed places and 0 when both indices are the same.
  EXPECT_EQ(v.Swap(0, 2), 1);
  EXPECT_EQ(v.At(0)->value, 2);
  EXPECT_EQ(v.Swap(1, 1), 0);
  EXPECT_EQ(Thrown([&] { v.Swap(0, 3); }), "VDGerr:7--3,3,5,2");
  EXPECT_EQ(v.At(0)->value, 2);
  v.Insert(new Tracked(9), 5);  // leaves null slots 3 and 4
  // Either index may be the empty one; the message names the empty slot, 4 here and 3 below, and
  // nothing has moved.
  EXPECT_EQ(Thrown([&] { v.Swap(4, 0); }), "VDGerr:8--6,4,10,2");
  EXPECT_EQ(Thrown([&] { v.Swap(5, 3); }), "VDGerr:8--6,3,10,2");
  EXPECT_EQ(v.At(0)->value, 2);
  EXPECT_EQ(v.At(5)->value, 9);
}

TEST(Vectors, GrowthAddsStepPlusTwo) {
  VectorS<int> v(2, 3);
  v.Insert(1);
  v.Insert(2);
  EXPECT_EQ(v.Capacity(), 2);
  v.Insert(3);
  EXPECT_EQ(v.Capacity(), 8);  // the 3rd element: 2 + one + step 3 + 2
  EXPECT_EQ(*v.At(2), 3);
}

TEST(Vectors, FixedSizeRefusesToGrowUntilCleared) {
  // A growth step of 0 fixes the capacity at 2.
  VectorP<Tracked> v(2, 0);
  v.Insert(new Tracked);
  v.Insert(new Tracked);
  // Lives on the stack: the refused insert must not take ownership, or Clear would delete an
  // object that never came from new.
  Tracked extra;
  EXPECT_EQ(Thrown([&] { v.Insert(&extra); }), "VDGerr:6--2,1,2,0");
  EXPECT_EQ(v.Count(), 2);
  v.Clear(true);
  EXPECT_EQ(v.Count(), 0);
  EXPECT_EQ(v.Capacity(), 0);
  // Clear replaces the step 0 by 2, so the vector can grow from now on; the next insert gives 1 +
  // 2 + 2 = 5.
  EXPECT_EQ(v.GrowthStep(), 2);
  v.Insert(new Tracked);
  EXPECT_EQ(v.Capacity(), 5);
}

TEST(Vectors, NegativeGrowthStepStillMakesRoom) {
  // Simply adding the step would fail: the second element would get 2 - 3 + 2 = 1 place, too few
  // for two.
  VectorS<int> v(1, -3);
  for (int i = 0; i < 4; ++i) v.Insert(i);
  ASSERT_EQ(v.Count(), 4);
  EXPECT_GE(v.Capacity(), 4);
  EXPECT_EQ(*v.Last(), 3);
}

TEST(Vectors, BaseIndexShiftsEveryIndex) {
  VectorP<Tracked> v(4, 4);
  v.SetBaseIndex(1);
  Tracked* a = new Tracked(1);
  Tracked* b = new Tracked(2);
  EXPECT_EQ(v.Insert(a), 0);
  EXPECT_EQ(v.Insert(b, 2), 1);  // slot position, base not added
  EXPECT_EQ(v.IndexOf(a), 1);
  EXPECT_EQ(v.IndexOf(b), 2);
  EXPECT_EQ(v.IndexOf(nullptr), -1);
  EXPECT_EQ(v.At(1), a);
  // Index 0 less base 1 is slot -1, and it is the slot that the message shows.
  EXPECT_EQ(Thrown([&] { v.At(0); }), "VDGerr:7--2,-1,4,4");
  Tracked c;
  EXPECT_EQ(Thrown([&] { v.Insert(&c, 0); }), "VDGerr:14--2,-1,4,4");
  EXPECT_EQ(v.Count(), 2);
}

TEST(Vectors, NullElementsAreRefused) {
  VectorP<Tracked> v(1, 1);
  EXPECT_EQ(Thrown([&] { v.Insert(nullptr, -1); }), "VDGerr:16--0,-1,1,1");
  // This check is given only two numbers, so capacity and step appear as -1.
  EXPECT_EQ(Thrown([] { Verifica_Ptr(nullptr, 8, 3); }), "VDGerr:15--8,3,-1,-1");
  VectorI<Tracked> empty(0, 1);
  EXPECT_EQ(Thrown([&] { empty.Last(); }), "VDGerr:7--0,-1,0,1");
  EXPECT_EQ(empty.IndexOf(nullptr), -1);
}

TEST(Vectors, ValueInsertOutsideTheVectorLeavesItUnchanged) {
  VectorS<int> v(4, 4);
  v.SetBaseIndex(1);
  v.Insert(10);
  EXPECT_EQ(Thrown([&] { v.Insert(5, 0); }), "VDGerr:12--1,-1,4,4");
  // With base 1, index 3 means slot 2, but the single element fills slot 0 and the next free slot
  // is 1.
  EXPECT_EQ(Thrown([&] { v.Insert(5, 3); }), "VDGerr:12--1,2,4,4");
  EXPECT_EQ(v.Count(), 1);
  EXPECT_EQ(*v.Last(), 10);
  EXPECT_EQ(v.Insert(5, 1), 0);  // in front
  EXPECT_EQ(*v.At(1), 5);
  EXPECT_EQ(*v.At(2), 10);
}

TEST(Vectors, ExtremeIndicesAreRefusedAndChangeNothing) {
  // With a base index of -1 the largest index lies one past the int range.
  VectorP<Tracked> pointers(2, 2);
  VectorS<int> values(2, 2);
  pointers.SetBaseIndex(-1);
  values.SetBaseIndex(-1);
  // The lowest index less base 1 would fall below the int range, so the message must show the
  // lowest int and not a wrapped positive number.
  VectorI<Tracked> based(2, 2);
  based.SetBaseIndex(1);
  Tracked element;
  struct Case { const char* what; std::function<void()> call; const char* error; };
  const Case cases[] = {
      {"pointer far past the end", [&] { pointers.Insert(&element, INT_MAX); },
       "VDGerr:15--8,2147483647,-1,-1"},
      {"value far past the end", [&] { values.Insert(1, INT_MAX); }, "VDGerr:12--0,2147483647,2,2"},
      {"access far below the base", [&] { based.At(INT_MIN); }, "VDGerr:7--0,-2147483648,2,2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Thrown(c.call), c.error);
  }
  EXPECT_EQ(pointers.Count(), 0);
  // The capacity is unchanged too, so the index was refused before any growth.
  EXPECT_EQ(pointers.Capacity(), 2);
  EXPECT_EQ(values.Count(), 0);
}

TEST(Vectors, OwnershipDecidesWhoDeletes) {
  const int before = Tracked::live;
  {
    VectorP<Tracked> owning(2, 2);
    VectorP<Tracked> borrowing(2, 2, false);
    Tracked* shared = new Tracked;
    owning.Insert(shared);
    borrowing.Insert(shared);
    // Neither this removal nor the Clear below may delete the element, because owning still holds
    // it and deletes it at the end of the block.
    borrowing.RemoveAt(0);
    borrowing.Insert(shared);
    borrowing.Clear(false);
    EXPECT_EQ(Tracked::live, before + 1);
    VectorPO<Tracked> rules(100, 10);
    rules.Insert(new Tracked);
    rules.Insert(new Tracked);
    rules.Clear(true);
    EXPECT_EQ(Tracked::live, before + 1);
    // Left in place on purpose, so that the destructor of rules has an element to delete.
    rules.Insert(new Tracked);
  }
  EXPECT_EQ(Tracked::live, before);
}

TEST(Vectors, ValueVectorsHoldIndependentCopies) {
  VectorS<DString> names(1, 1);
  DString name("Zürich");
  name.SetCodepage(1252);
  names.Insert(name);
  name = "other";
  EXPECT_STREQ(names.At(0)->Get_str(), "Zürich");
  EXPECT_EQ(names.At(0)->GetCodepage(), 1252);

  names.SetBaseIndex(3);
  names.Insert(DString("b"));
  VectorS<DString> copy(1, 1);
  copy.Insert(DString("old"));
  // Replaces the old contents and takes over the base index, so the copied elements start at 3.
  // The addresses compared below show that the copy has storage of its own.
  copy.Assign(names);
  ASSERT_EQ(copy.Count(), 2);
  EXPECT_EQ(copy.BaseIndex(), 3);
  EXPECT_STREQ(copy.At(3)->Get_str(), "Zürich");
  EXPECT_STREQ(copy.At(4)->Get_str(), "b");
  EXPECT_NE(copy.At(3), names.At(3));
}

TEST(Vectors, OnlyTheFirstErrorsAreLogged) {
  TempFolder folder;
  TLogWriter::Install(
      std::make_shared<TLogWriter>(WinPath(folder, "v.log").Get_str(), TLogWriterOptions{}));
  VectorS<int> v(1, 1);
  // Error numbers carry the process-wide error count, so each line tells
  // which error it was.
  for (int i = 0; i < 300; ++i) {
    // Other tests may have raised errors already, so the number is taken from the running count
    // and used as the bad index. The checks below need fewer than 255 errors before this loop; its
    // 300 rounds then pass the limit.
    const int number = Vectores_ErrorCount() + 1;
    EXPECT_EQ(Thrown([&] { v.At(number); }), "VDGerr:7--0," + std::to_string(number) + ",1,1");
  }
  // The writer is installed for more than this test, so it is taken out here, before the log is
  // read.
  TLogWriter::Install(nullptr);
  const std::string text = folder.Read("v.log");
  // The 255th error is the last one logged; later ones are still thrown, as the loop has checked.
  EXPECT_NE(text.find("VDGerr:7--0,255,1,1"), std::string::npos);
  EXPECT_EQ(text.find("VDGerr:7--0,256,1,1"), std::string::npos);
  EXPECT_EQ(text.find("VDGerr:7--0,299,1,1"), std::string::npos);
}
