// The data-pages text: entries, heads, layouts and field lists read as
// stored, damaged texts loaded as far as they are sound, and the edits of
// the editor and the field chooser.
#include <gtest/gtest.h>

#include <string>

#include "pages/data/DataPagesText.h"

namespace {

std::string Fields(const DString& list) {
  VectorS<int32_t> ids(8, 8);
  TDataPagesText::FieldIds(list, ids);
  std::string text;
  for (int i = 0; i < ids.Count(); ++i) text += (i > 0 ? "," : "") + std::to_string(*ids.At(i));
  return text;
}

// The entries as "name|layout|fields" joined by ";".
std::string ReadBack(const char* stored, int& dropped) {
  VectorS<TDataPagesText::Entry> entries(8, 8);
  TDataPagesText::Read(DString(stored), entries, dropped);
  std::string text;
  for (int i = 0; i < entries.Count(); ++i) {
    const TDataPagesText::Entry& e = *entries.At(i);
    text += (i > 0 ? ";" : "") + std::string(e.name.Get_str()) + "|" + std::to_string(e.layout) + "|" +
            e.fields.Get_str();
  }
  return text;
}

}  // namespace

TEST(DataPagesText, EntriesHeadsAndLayoutsAreReadAsStored) {
  struct Case {
    const char* stored;
    const char* entries;
  };
  const Case kCases[] = {
      {"-", ""},
      {"", ""},
      {"1,2;Dist_8:5,7", "|1|1,2;Dist|8|5,7"},
      {"1,2;5,7", "|1|1,2;|1|5,7"},
      {"1,2;X:5", "|1|1,2;X|1|5"},
      {"a_13:5", "a|13|5"},
      {"{H166}_2:21", "{H166}|2|21"},
      // The layout is read as atoi reads it; one that does not fit is 0.
      {"a_4x:5;b_:6;c_99999999999:7", "a|4|5;b|0|6;c|0|7"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.stored);
    int dropped = -1;
    EXPECT_EQ(ReadBack(c.stored, dropped), c.entries);
    EXPECT_EQ(dropped, 0);
  }
}

TEST(DataPagesText, DamagedTextsLoadWhatIsSoundAndCountTheRest) {
  struct Case {
    const char* stored;
    const char* entries;
    int dropped;
  };
  const Case kCases[] = {
      // Separators only: the data bar stays (empty), the empty pages go.
      {";;;", "|1|", 3},
      {"21;a_b_3:x:y", "|1|21;a|0|", 1},
      {",,,;,,", "|1|,,,;|1|,,", 0},
      // Field ids that are no numbers, out of range or too big to read.
      {"21;A_2:99999999999,5", "|1|21;A|2|5", 1},
      {"21;A_2:abc,-7,70000,86", "|1|21;A|2|86", 3},
      {"21;A_2:5x,0,-1", "|1|21;A|2|-1", 1},
      {"21;x;B_2:5", "|1|21;B|2|5", 1},
      // A quote in a name does not swallow the pages after it.
      {"21;\"A_2:5;B_3:7", "|1|21;\"A|2|5;B|3|7", 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.stored);
    int dropped = -1;
    EXPECT_EQ(ReadBack(c.stored, dropped), c.entries);
    EXPECT_EQ(dropped, c.dropped);
  }
}

TEST(DataPagesText, TooManyPagesAreCutAtTheLimit) {
  std::string stored = "21";
  for (int i = 0; i < TDataPagesText::kMaxEntries + 9; ++i) stored += ";P_2:21";
  VectorS<TDataPagesText::Entry> entries(8, 8);
  int dropped = 0;
  TDataPagesText::Read(DString(stored.c_str()), entries, dropped);
  EXPECT_EQ(entries.Count(), TDataPagesText::kMaxEntries);
  EXPECT_EQ(dropped, 10);
}

TEST(DataPagesText, FieldListsSkipZeroAndKeepEmptyBoxes) {
  EXPECT_EQ(Fields(DString("0,5")), "5");
  EXPECT_EQ(Fields(DString("-1,21,-1")), "-1,21,-1");
  EXPECT_EQ(Fields(DString("-")), "");
  EXPECT_EQ(Fields(DString(" 21 , 47")), "21,47");
  int32_t value = 0;
  EXPECT_FALSE(TDataPagesText::ParseNumber(DString("2147483648"), value));
  EXPECT_TRUE(TDataPagesText::ParseNumber(DString("-2147483648"), value));
  EXPECT_EQ(value, INT32_MIN);
}

TEST(DataPagesText, LayoutsHaveTheirFieldCountsAndBoxes) {
  const int kCounts[] = {4, 8, 1, 2, 3, 3, 4, 4, 5, 6, 7, 8, 3};
  for (int n = 0; n <= 12; ++n) EXPECT_EQ(TDataPagesText::FieldCount(n), kCounts[n]) << n;
  EXPECT_EQ(TDataPagesText::FieldCount(13), 8);
  EXPECT_EQ(TDataPagesText::FieldCount(-4), 8);
  EXPECT_STREQ(TDataPagesText::TemplateBoxId(12).Get_str(), "boxPageTemplate12");
  EXPECT_STREQ(TDataPagesText::TemplateBoxId(13).Get_str(), "boxPageTemplate0");
  EXPECT_STREQ(TDataPagesText::TemplateBoxId(0).Get_str(), "boxPageTemplate0");
}

TEST(DataPagesText, NewPageNamesLoseTheSeparators) {
  EXPECT_STREQ(TDataPagesText::CleanName(DString("  a:b_c\t")).Get_str(), "a b c");
  EXPECT_STREQ(TDataPagesText::CleanName(DString("x;y,z=w")).Get_str(), "x y z w");
  EXPECT_TRUE(TDataPagesText::CleanName(DString(" \t ")).IsEmpty());
}

TEST(DataPagesText, RemovingAFieldKeepsTheOthersInOrder) {
  struct Case {
    const char* list;
    int32_t field;
    const char* result;
  };
  const Case kCases[] = {{"5", 5, ""},          {"21,47,86", 47, "21,86"}, {"121,21,210", 21, "121,210"},
                         {"21,21,5", 21, "5"}, {"5,7", 9, "5,7"}};
  for (const Case& c : kCases) {
    EXPECT_STREQ(TDataPagesText::RemoveField(DString(c.list), c.field).Get_str(), c.result) << c.list;
  }
}

TEST(DataPagesText, TheFieldChooserReplacesByPositionOrByValue) {
  struct Case {
    const char* stored;
    int32_t position;
    int32_t oldField;
    const char* result;
    bool replaced;
  };
  const Case kCases[] = {
      // Box 3 of page 1: the list is padded with empty boxes first.
      {"21;A_8:5", 1 * 256 + 3, 5, "21;A_8:5,-1,99", true},
      {"21;A_8:5,6,7", 1 * 256 + 2, 6, "21;A_8:5,99,7", true},
      // Box 0: the first occurrence of the old field, the entries after it untouched.
      {"21;A_2:5;B_2:5", 2 * 256, 5, "21;A_2:99;B_2:5", true},
      {"21;A_2:5;B_2:5", -1, 5, "21;A_2:99;B_2:5", true},
      {"21;A_2:5", 256, 7, "21;A_2:5", false},
      // Entries without a head are written as bare lists.
      {"21,5;7", -1, 7, "21,5;99", true},
      // Pages are counted as they were built, from the sound entries: an
      // empty or unsound entry before the page does not shift it.
      {"21;;A_2:5;B_2:6", 2 * 256 + 1, 6, "21;A_2:5;B_2:99", true},
      {"21;x;B_2:6", 1 * 256 + 1, 6, "21;B_2:99", true},
      {"21;A_2:5,abc;B_2:6", 2 * 256 + 1, 6, "21;A_2:5;B_2:99", true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.stored);
    bool replaced = !c.replaced;
    const DString text = TDataPagesText::ReplaceField(DString(c.stored), c.position, c.oldField, 99, replaced);
    EXPECT_STREQ(text.Get_str(), c.result);
    EXPECT_EQ(replaced, c.replaced);
  }
}

TEST(DataPagesText, TheFieldChooserWritesBackTheFirstTenEntries) {
  std::string stored = "21";
  for (int i = 1; i < 12; ++i) stored += ";P" + std::to_string(i) + "_2:5";
  bool replaced = false;
  const DString text = TDataPagesText::ReplaceField(DString(stored.c_str()), -1, 5, 7, replaced);
  EXPECT_TRUE(replaced);
  EXPECT_STREQ(text.Get_str(), "21;P1_2:7;P2_2:5;P3_2:5;P4_2:5;P5_2:5;P6_2:5;P7_2:5;P8_2:5;P9_2:5");
}
