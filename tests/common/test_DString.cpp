/*
 * Exercises the string class DString through its public calls and, where block layout matters,
 * through the header bytes in front of its text. Many tests walk a table of inputs and expected
 * results, with SCOPED_TRACE naming the row that failed. The later part covers interned texts,
 * where several strings share one block: a table of edits runs on an ordinary and on an interned
 * string side by side, and both must end up equal while the shared block stays as it was. The
 * tests keep no data for one another, so they can run in any order.
 */
#include "DString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "CommonTesting.h"
#include "Vectors.h"

namespace {

// The header fields in front of the text.
int32_t CapacityOf(const DString& s) {
  // Capacity is a 32-bit value 8 bytes before the text and the code page a 16-bit value 4 bytes
  // before it, so both helpers must change together with the header layout. memcpy reads them
  // without assuming anything about the alignment of the char pointer.
  int32_t v;
  std::memcpy(&v, s.Get_str() - 8, 4);
  return v;
}
// Gives the stored number, which may differ from GetCodepage: a stored 0 is reported there as
// 65001. The tests call it only after a setter has given the string a block.
uint16_t RawCodepageOf(const DString& s) {
  uint16_t v;
  std::memcpy(&v, s.Get_str() - 4, 2);
  return v;
}

// Turns the list into std::string values so that EXPECT_EQ can compare and print whole lists;
// comparing the char pointers would compare addresses.
std::vector<std::string> Words(const VectorS<DString>& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.Count(); ++i) out.push_back(list.At(i)->Get_str());
  return out;
}

}  // namespace

// An empty string points at the shared text of Get_str_null instead of owning a block, yet its
// getters must still answer with the defaults, 65001 and one decimal.
TEST(DString, EmptyStringAndItsBlock) {
  // With room for one pointer only, the capacity, code page and decimals have to live in the
  // block, which is why copies and shared blocks need care over those settings.
  static_assert(sizeof(DString) == sizeof(void*), "one pointer");
  DString s;
  // Indexing through a const reference picks the reading operator[]. On s itself the writable one
  // would be chosen, and that one can allocate or grow a block.
  const DString& read = s;
  EXPECT_STREQ(read.Get_str(), "");
  EXPECT_EQ(read.Get_str(), CDString::Get_str_null());
  EXPECT_EQ(read.Length(), 0);
  EXPECT_EQ(read[0], 0);
  EXPECT_EQ(read.LastChar(), 0);
  EXPECT_EQ(read.GetCodepage(), 65001);
  EXPECT_EQ(read.GetPrecision_Floats(), 1);
  // Sets the value the getter already reports, so what this call changes is the storage: the
  // settings now sit in a header that RawCodepageOf can read.
  s.SetPrecision_Floats(1);
  EXPECT_EQ(RawCodepageOf(s), 65001);  // stored explicitly in a new block
  EXPECT_EQ(s.GetPrecision_Floats(), 1);
  EXPECT_STREQ(s.Get_str(), "");
}

TEST(DString, ReserveSizes) {
  DString s("abc");  // growing reserve of the length
  EXPECT_EQ(CapacityOf(s), 3 + 15);
  s << "0123456789abcd";  // 17 characters + 2 no longer fit 18
  EXPECT_EQ(CapacityOf(s), 39);
  DString t;
  // Four is the three characters plus the terminator, with none of the 15 spare bytes the
  // constructor adds.
  t = "abc";  // assignments reserve exactly
  EXPECT_EQ(CapacityOf(t), 4);
  // A request below the present capacity changes nothing; a larger one is met exactly and keeps
  // the text.
  t.Reserve(2);
  EXPECT_EQ(CapacityOf(t), 4);
  t.Reserve(40);
  EXPECT_EQ(CapacityOf(t), 40);
  EXPECT_STREQ(t.Get_str(), "abc");
}

// A new block is clear to its end whatever the heap held there before,
// small or large: text written into reserved room stays terminated.
TEST(DString, NewBlocksAreClearToTheirEnd) {
  const int kCapacities[] = {1, 24, 200, 1000, 1001, 5000};
  // Capacity 1 is the edge case: the block holds nothing but a terminator, and Fill is asked for
  // zero characters.
  for (const int capacity : kCapacities) {
    SCOPED_TRACE(capacity);
    {
      // The inner scope ends before s exists, so the allocator can hand the same dirty bytes back.
      // With both strings alive together, s might get memory that was zero anyway and the test
      // would show nothing.
      DString dirty;
      dirty.Fill('x', capacity - 1);  // leaves its bytes in the freed block
    }
    DString s;
    s.Reserve(capacity);
    // This must be an ASSERT, because the count below reads that many bytes and would run past a
    // smaller block.
    ASSERT_EQ(CapacityOf(s), capacity);
    const char* text = s.Get_str();
    EXPECT_EQ(std::count(text, text + capacity, 0), capacity);
  }
}

TEST(DString, CopiesCarryCodepageAssignmentsKeepDecimals) {
  DString src("x");
  src.SetCodepage(1252);
  src.SetPrecision_Floats(4);
  // The copy constructor takes the code page, 1252, but starts with the default of one decimal and
  // not the source's four.
  DString copy(src);
  EXPECT_EQ(copy.GetCodepage(), 1252);
  EXPECT_EQ(copy.GetPrecision_Floats(), 1);

  // Assignment from another DString replaces the code page and leaves the target's decimals alone:
  // 3 stays 3 although the source has 4.
  DString target;
  target.SetPrecision_Floats(3);
  target = src;
  EXPECT_EQ(target.GetCodepage(), 1252);
  EXPECT_EQ(target.GetPrecision_Floats(), 3);
  // Taking over the temporary's block as it stands would lose the 3 decimals, so moving has to
  // respect the target's setting.
  target = DString("moved");  // a temporary keeps the rules of a copy
  EXPECT_STREQ(target.Get_str(), "moved");
  EXPECT_EQ(target.GetPrecision_Floats(), 3);
  EXPECT_EQ(target.GetCodepage(), 65001);

  // Plain text carries no code page, so assigning it leaves 1253 in place, unlike assigning a
  // DString. Null text acts like empty text, and the cast selects the narrow text overload.
  target = "";  // empties, keeps code page and decimals
  target.SetCodepage(1253);
  target = static_cast<const char*>(nullptr);
  EXPECT_STREQ(target.Get_str(), "");
  EXPECT_EQ(target.GetCodepage(), 1253);
  EXPECT_EQ(target.GetPrecision_Floats(), 3);

  target = -42;
  EXPECT_STREQ(target.Get_str(), "-42");
  // Back to UTF-8 before the wide text is assigned, since the expected bytes below spell each
  // accented letter as two UTF-8 bytes.
  target.SetCodepage(65001);
  target = u"\u00e9t\u00e9";
  EXPECT_STREQ(target.Get_str(), "\xC3\xA9t\xC3\xA9");
}

TEST(DString, CodepageNormalisation) {
  struct Case { int set; int raw; int read; };
  // Negative values and 2 are replaced by 65001 when stored. Zero is stored as it is and turned
  // into 65001 only on reading, while 1 and 1252 pass through both ways.
  const Case cases[] = {{-5, 65001, 65001}, {2, 65001, 65001}, {0, 0, 65001}, {1252, 1252, 1252}, {1, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    DString s("a");
    s.SetCodepage(c.set);
    EXPECT_EQ(RawCodepageOf(s), c.raw);
    EXPECT_EQ(s.GetCodepage(), c.read);
  }
}

TEST(DString, AppendingDoublesCutsDigits) {
  struct Case { double value; int decimals; const char* text; };
  const Case cases[] = {
      {3.14159, -1, "3.1"}, {3.14159, 3, "3.141"}, {3.14159, 0, "3"}, {-0.5, 1, "-0.5"},
      {2.5, 0, "2"},        {0.99, 1, "0.9"},      {-12.75, 2, "-12.75"}, {1e12, 1, "1000000000000.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    DString s;
    // A row with -1 leaves the setting untouched and so tests the default of one decimal.
    if (c.decimals >= 0) s.SetPrecision_Floats(c.decimals);
    s << c.value;
    EXPECT_STREQ(s.Get_str(), c.text);
  }
  DString f;
  // 2.75 is exact in a float, so 2.7 can only come from cutting; rounding would give 2.8.
  f << 2.75f;
  EXPECT_STREQ(f.Get_str(), "2.7");
}

// Large values give every digit of the double, however long.
TEST(DString, AppendingHugeDoubles) {
  // The expected digits are the exact value of the nearest double, not the round decimal number in
  // the source, so 1e63 does not print as a one followed by zeros.
  struct Case { double value; std::string text; };
  const Case cases[] = {
      {1e63, "1000000000000000057857959942726969827393378689175040438172647424.0"},
      {1e70, "10000000000000000725314363815292351261583744096465219555182101554790400.0"},
      {-1e70, "-10000000000000000725314363815292351261583744096465219555182101554790400.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Starting from text shows that the digits go behind what is there and do not overwrite it.
    DString s("x=");
    s.SetPrecision_Floats(1);
    s << c.value;
    EXPECT_EQ(std::string(s.Get_str()), "x=" + c.text);
  }
  DString big;
  big << 1e300 << ';' << -1.7976931348623157e308;
  const std::string text = big.Get_str();
  // 1e300 has 301 digits plus ".0", then comes the semicolon, then a minus sign with 309 digits
  // and ".0": 616 characters in all. The offsets 301 and 304 below follow from this sum.
  ASSERT_EQ(text.size(), 301 + 2 + 1 + 310 + 2);
  EXPECT_EQ(text.substr(0, 30), "100000000000000005250476025520");
  EXPECT_EQ(text.substr(301, 3), ".0;");
  EXPECT_EQ(text.substr(304, 20), "-1797693134862315708");
}

// Sizes past what a block can hold are refused before anything is written.
TEST(DString, SizesBeyondABlockAreRefused) {
  DString s("abc");
  // An index this high needs room for itself and a terminator, a sum that no longer fits in 32
  // bits. It must be caught before it wraps to a small or negative size.
  EXPECT_THROW(s[INT_MAX] = 'x', std::bad_alloc);
  EXPECT_THROW(s[INT_MAX - 8] = 'x', std::bad_alloc);
  EXPECT_THROW(s.Fill('y', INT_MAX), std::bad_alloc);
  // The size has to be checked as 64 bits. The low 32 bits of this value are zero, so narrowing it
  // first would turn the request into a harmless Reserve(0).
  EXPECT_THROW(s.Reserve(int64_t{1} << 40), std::bad_alloc);
  // Text and usability survive the refused calls: "abc" is still there and the next Fill works as
  // usual.
  EXPECT_STREQ(s.Get_str(), "abc");
  s.Fill('z', 3);
  EXPECT_STREQ(s.Get_str(), "zzz");
}

TEST(DString, AppendingOtherKinds) {
  DString s;
  // Null text and a zero character add nothing, so -7 follows "ab" directly. Numbers bring no
  // separator of their own, and bool is written as a word, not as 0 or 1.
  s << "a" << static_cast<const char*>(nullptr) << 'b' << '\0' << -7 << ' ' << 4000000000u << ' '
    << static_cast<short>(-3) << ' ' << 5000000000L << ' ' << true << ' ' << false;
  EXPECT_STREQ(s.Get_str(), "ab-7 4000000000 -3 5000000000 true false");

  DString latin("\xE9");
  latin.SetCodepage(1252);
  DString empty;
  empty << latin;  // an empty target takes the source's code page
  EXPECT_EQ(empty.GetCodepage(), 1252);
  // A target that already holds text keeps its own code page, since one label has to serve the
  // whole string.
  DString full("x");
  full << latin;
  EXPECT_EQ(full.GetCodepage(), 65001);

  EXPECT_STREQ((DString("ab") + "cd").Get_str(), "abcd");
  EXPECT_STREQ((DString("ab") + DString("cd")).Get_str(), "abcd");
}

TEST(DString, AppendingFromItself) {
  DString s("abcdefghijklm");  // capacity 28: the next appends move the block
  // Source and target are the same object, so the length to copy must be fixed before the text
  // grows; otherwise the append would chase its own end.
  s << s;
  EXPECT_STREQ(s.Get_str(), "abcdefghijklmabcdefghijklm");
  // Offset 20 of the 26 characters is the second 'h', so "hijklm" is added. The pointer leads into
  // the block being extended, which may not be released before those bytes are read.
  s << s.Get_str() + 20;
  EXPECT_STREQ(s.Get_str(), "abcdefghijklmabcdefghijklmhijklm");
  // Offset 30 of the 32 characters is "lm". Making room at index 1 shifts the very bytes to be
  // inserted, so they have to be saved or found again after the shift.
  s.Inserta(s.Get_str() + 30, 1);
  EXPECT_STREQ(s.Get_str(), "almbcdefghijklmabcdefghijklmhijklm");
}

TEST(DString, DsprintfHasNoLengthLimit) {
  const std::string big(5000, 'x');
  DString s;
  // The result is the length written: two brackets, 5000 characters and the two digits of 12.
  EXPECT_EQ(s.Dsprintf("<%s>%d", big.c_str(), 12), 5004);
  EXPECT_EQ(std::string(s.Get_str()), "<" + big + ">12");
  // Offset 5001 is the '>' behind the 5000 characters, so the argument reads ">12". The new text
  // must be complete before the old one is overwritten or freed.
  s.Dsprintf("[%s]", s.Get_str() + 5001);  // an argument inside the target
  EXPECT_STREQ(s.Get_str(), "[>12]");
}

TEST(DString, WritableAccess) {
  DString s("abc");
  // Thrown runs the lambda and returns the text it threw. A negative index is refused before the
  // write, so the string is unchanged.
  EXPECT_EQ(Thrown([&] { s[-1] = 'x'; }), "Error DString n<0");
  EXPECT_STREQ(s.Get_str(), "abc");
  s[1] = 'B';
  EXPECT_STREQ(s.Get_str(), "aBc");
  // The bytes between the old end and index 40 are zero, so the string still reads as "aBc" until
  // the caller fills the gap.
  s[40] = 'z';  // grows; the caller places the terminator
  EXPECT_GE(CapacityOf(s), 41);
  EXPECT_STREQ(s.Get_str(), "aBc");
  // The last character is the one before the first terminator, not the 'z' written at index 40.
  EXPECT_EQ(s.Ultimo_Caracter(), 'c');
  s.Ultimo_Caracter() = 'C';
  EXPECT_STREQ(s.Get_str(), "aBC");
  DString empty;
  // An empty string answers 0 here, so the caller need not test for emptiness before reading.
  EXPECT_EQ(empty.Ultimo_Caracter(), 0);
}

TEST(DString, Searching) {
  const DString s("abcabc");
  const DString none;
  EXPECT_EQ(s.FindChar('c'), 2);
  // Searching for the zero character finds the terminator, so the result equals the length: 6 here
  // and 0 for the empty string.
  EXPECT_EQ(s.FindChar(0), 6);
  EXPECT_EQ(none.FindChar(0), 0);
  EXPECT_EQ(none.FindChar('a'), -1);
  // The start index is included in the search and the result counts from the beginning of the
  // text. A start past the end, such as 9, finds nothing and is no error.
  EXPECT_EQ(s.strchr(3, 'a'), 3);
  EXPECT_EQ(s.strchr(4, 'a'), -1);
  EXPECT_EQ(s.strchr(9, 'a'), -1);
  EXPECT_EQ(none.strchr(0, 'a'), -1);
  EXPECT_EQ(s.strchr_inv('b'), 4);
  EXPECT_EQ(s.strchr_inv('z'), -1);
  EXPECT_EQ(none.strchr_inv(0), 0);
  EXPECT_EQ(s.strstr("ca"), 2);
  EXPECT_EQ(s.strstr("cb"), -1);
  EXPECT_EQ(none.strstr("a"), -1);
}

TEST(DString, SearchingWithOptions) {
  struct Case { const char* text; int cp; const char* needle; int start; bool whole, upper, simplify; int found; };
  // Without whole words the second "cat" is found inside "concat" at 7; with them the search goes
  // on to 11. Underscores and digits belong to a word, so "a_cat" and "cat2" do not match. The
  // upper flag ignores case and simplify folds accents, which also makes a hyphen equal to a
  // blank, as in the last row.
  const Case cases[] = {
      {"cat concat cat", 65001, "cat", 1, false, false, false, 7},
      {"cat concat cat", 65001, "cat", 1, true, false, false, 11},
      {"a_cat cat2 cat", 65001, "cat", 0, true, false, false, 11},
      {"Der Bär", 65001, "BAR", 0, false, true, true, 4},
      {"Der Bär", 65001, "BAR", 0, false, true, false, -1},
      {"Der B\xE4r", 1252, "BAR", 0, false, true, true, 4},
      {"\xC9t\xE9", 1252, "ETE", 0, true, true, true, 0},
      {"Ça va", 65001, "CA", 0, true, true, true, 0},
      {"x-y", 65001, "X Y", 0, false, true, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    DString s(c.text);
    // SetCodepage relabels the bytes without converting them, so that 0xE4 or 0xC9 is taken as one
    // accented letter when it is folded.
    s.SetCodepage(c.cp);
    EXPECT_EQ(s.strstrpos(c.needle, c.start, c.whole, c.upper, c.simplify), c.found);
  }
  EXPECT_EQ(DString().strstrpos("a"), -1);
  EXPECT_EQ(DString("a").strstrpos(nullptr), -1);
}

TEST(DString, Comparisons) {
  const DString empty, a("a"), b("B");
  // Against Strcmp, null and empty text are the same thing, and an empty string sorts before text.
  EXPECT_EQ(empty.Strcmp(""), 0);
  EXPECT_EQ(empty.Strcmp(nullptr), 0);
  EXPECT_EQ(empty.Strcmp("a"), -1);
  EXPECT_EQ(a.Strcmp(""), 1);
  EXPECT_EQ(a.Strcmp("a"), 0);
  EXPECT_LT(a.Strcmp("b"), 0);
  // strncmp has its own results for empty strings: 1 against empty text, 0 against null.
  // CompareNoCase likewise gives 1 for empty against "a", so its sign does not tell the order
  // there.
  EXPECT_EQ(empty.strncmp("", 0), 1);
  EXPECT_EQ(empty.strncmp(nullptr, 3), 0);
  EXPECT_EQ(a.strncmp(nullptr, 3), 1);
  EXPECT_EQ(DString("abcd").strncmp("abXX", 2), 0);
  // A length of -1 compares without a limit, so the difference at the third character counts.
  EXPECT_NE(DString("abcd").strncmp("abX", -1), 0);
  EXPECT_EQ(empty.CompareNoCase(empty), 0);
  EXPECT_EQ(empty.CompareNoCase(a), 1);
  EXPECT_EQ(DString("b").CompareNoCase(b), 0);
  EXPECT_EQ(Dstrnicmp("HELLO", "help", 3), 0);
  // With -1, a first text that is the beginning of the second compares equal. "Hex" fails because
  // it differs within its own three characters.
  EXPECT_EQ(Dstrnicmp("Hel", "hello", -1), 0);
  EXPECT_NE(Dstrnicmp("Hex", "hello", -1), 0);
}

TEST(DString, Substrings) {
  struct Case { int start, end; const char* text; };
  // The end index is exclusive, so 1 to 3 gives "bc", and an end past the text is cut back to it.
  // A negative start, a start past the end or an end before the start gives an empty string, not
  // an exception.
  const Case cases[] = {{1, 3, "bc"}, {2, 99, "cdef"}, {-1, 3, ""}, {7, 9, ""}, {3, 2, ""}, {6, 6, ""}};
  DString s("abcdef");
  s.SetCodepage(1252);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const DString sub = s.SubString(c.start, c.end);
    EXPECT_STREQ(sub.Get_str(), c.text);
    // The result does not inherit 1252 from s; a caller who needs the code page has to set it
    // again.
    EXPECT_EQ(sub.GetCodepage(), 65001);
  }
  EXPECT_STREQ(s.SubString(4).Get_str(), "ef");
  // CopyChars takes a start and a count where SubString takes a start and an end, so the same pair
  // of numbers means different text. Too large a count stops at the end.
  EXPECT_STREQ(s.CopyChars(1, 2).Get_str(), "bc");
  EXPECT_STREQ(s.CopyChars(4, 10).Get_str(), "ef");
  const DString empty;
  EXPECT_STREQ(empty.SubString(0).Get_str(), "");
  EXPECT_STREQ(empty.SubString(0, 5).Get_str(), "");
}

TEST(DString, Editing) {
  DString s("hello");
  s.Inserta("XY", 2);
  EXPECT_STREQ(s.Get_str(), "heXYllo");
  // Seven is the length of the text, so inserting there appends. Index 9 lies beyond the eight
  // characters that result and is ignored, whereas a negative index throws.
  s.Inserta("!", 7);
  EXPECT_STREQ(s.Get_str(), "heXYllo!");
  s.Inserta("?", 9);
  EXPECT_STREQ(s.Get_str(), "heXYllo!");
  EXPECT_EQ(Thrown([&] { s.Inserta("?", -1); }), "Error DString n<0");
  // The arguments are a position and a count. A count reaching past the end cuts the rest, while a
  // negative one throws and leaves the text alone.
  s.Elimina(2, 2);
  EXPECT_STREQ(s.Get_str(), "hello!");
  s.Elimina(4, 50);
  EXPECT_STREQ(s.Get_str(), "hell");
  EXPECT_EQ(Thrown([&] { s.Elimina(0, -1); }), "Error DString n<0");
  EXPECT_STREQ(s.Get_str(), "hell");
  s.SkipFirsts(1);
  EXPECT_STREQ(s.Get_str(), "ell");
  s.DropLast(1);
  EXPECT_STREQ(s.Get_str(), "el");
  // Dropping or skipping more characters than there are empties the string without an error.
  s.DropLast(5);
  EXPECT_STREQ(s.Get_str(), "");
  s.Fill('z', 3);
  EXPECT_STREQ(s.Get_str(), "zzz");
  s.SkipFirsts(10);
  EXPECT_STREQ(s.Get_str(), "");
  DString amp("&File &&Edit");
  // A doubled ampersand disappears completely; it is not reduced to a single one.
  amp.Elimina_Umpersand();
  EXPECT_STREQ(amp.Get_str(), "File Edit");
}

TEST(DString, Replacing) {
  struct Case { const char* text; const char* from; const char* to; bool whole; const char* result; int count; };
  // Replaced text is not searched again, so "a" to "aa" ends after two replacements. An empty
  // search text, or a replacement equal to it, counts as zero. Null deletes: "a,b,c" becomes
  // "abc". In the last row ",22," shrinks to one comma, leaving ",1,".
  const Case cases[] = {
      {"aXa", "a", "aa", false, "aaXaa", 2},   {"aXa", "", "b", false, "aXa", 0},
      {"aXa", "a", "a", false, "aXa", 0},      {"cat concat", "cat", "dog", true, "dog concat", 1},
      {"a,b,c", ",", nullptr, false, "abc", 2}, {",1,22,", ",22,", ",", false, ",1,", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    DString s(c.text);
    EXPECT_EQ(s.Sustituye(c.from, c.to, c.whole), c.count);
    EXPECT_STREQ(s.Get_str(), c.result);
  }
  DString path("a/b/c");
  EXPECT_EQ(path.Sustituye('/', '\\'), 2);
  EXPECT_STREQ(path.Get_str(), "a\\b\\c");
}

TEST(DString, Trimming) {
  struct Case { const char* text; void (DString::*op)(); const char* result; };
  // The blanks-only trim stops at a tab, so "\t a\t" stays as it is even though a blank follows
  // the first tab. CollapseSpaces shortens inner runs to one blank.
  const Case cases[] = {
      {"  a b  ", &DString::Saca_Espacios_AntesDespues, "a b"},
      {"\t a\t", &DString::Saca_Espacios_AntesDespues, "\t a\t"},
      {"\t a b\t ", &DString::Saca_EspaciosTabs_AntesDespues, "a b"},
      {"\r\nline\n\n", &DString::TrimNewlines, "line"},
      {"a   b  c", &DString::CollapseSpaces, "a b c"},
      {"   ", &DString::Saca_Espacios_AntesDespues, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    DString s(c.text);
    (s.*c.op)();
    EXPECT_STREQ(s.Get_str(), c.result);
  }
}

TEST(DString, Unquote) {
  struct Case { const char* text; char q; bool done; const char* result; };
  // A quote character of 0 stands for the double quote, and blanks outside the quotes go too. Both
  // quotes must be present: a lone quote or a missing opening one returns false and leaves the
  // text unchanged.
  const Case cases[] = {
      {"  \"abc\" ", 0, true, "abc"}, {"'x'", '\'', true, "x"}, {"\"", 0, false, "\""},
      {"abc\"", 0, false, "abc\""},    {"\"\"", 0, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    DString s(c.text);
    EXPECT_EQ(s.Unquote(c.q), c.done);
    EXPECT_STREQ(s.Get_str(), c.result);
  }
}

TEST(DString, KeyValueSplitting) {
  struct Case { const char* text; bool ok; const char* key; const char* value; };
  // A separator in first place is not taken as one: "=ab" fails and "=a=b" splits at its second
  // '=', giving the key "=a". Later separators stay in the value, as in "v=w". "ab=" is accepted
  // with an empty value, while the two characters of "a=" are refused.
  const Case cases[] = {{"ab=", true, "ab", ""}, {"=ab", false, "", ""}, {"a=", false, "", ""},
                        {"k=v=w", true, "k", "v=w"}, {"=a=b", true, "=a", "b"}, {"abc", false, "", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    DString key, value;
    EXPECT_EQ(DString(c.text).SplitKeyValue(key, value), c.ok);
    EXPECT_STREQ(key.Get_str(), c.key);
    EXPECT_STREQ(value.Get_str(), c.value);
  }
  DString key, value;
  EXPECT_TRUE(DString("x:y").SplitAt(key, value, ':'));
  EXPECT_STREQ(value.Get_str(), "y");
}

TEST(DString, Parameters) {
  // A value runs from the end of its name to the given closing text, so "/msg=" can contain blanks
  // by closing with "!@". If the closing text does not occur, the value is the rest of the string.
  const DString params("/service=Maps /msg=Hello you!@/command=12 /flag");
  EXPECT_STREQ(params.GetParam("/service=", " ").Get_str(), "Maps");
  EXPECT_STREQ(params.GetParam("/msg=", "!@").Get_str(), "Hello you");
  EXPECT_STREQ(params.GetParam("/command=", " ").Get_str(), "12");
  // A flag without a value and a missing name both give an empty string, so GetParam cannot tell
  // whether a flag is there.
  EXPECT_STREQ(params.GetParam("/flag", " ").Get_str(), "");
  EXPECT_STREQ(params.GetParam("/missing=", " ").Get_str(), "");
  EXPECT_STREQ(params.GetParam("/command=", "#@#").Get_str(), "12 /flag");
}

TEST(DString, SplittingIntoWords) {
  struct Case { const char* text; const char* seps; int max; bool keepEmpty; std::vector<std::string> words; };
  // A limit of 2 gives two words, the last holding the unsplit rest; 0 keeps the text whole and -1
  // sets no limit. Each character of seps separates on its own. Separators inside double quotes do
  // not split, and the quotes stay in the word.
  const Case cases[] = {
      {"a b c d", " ", 2, false, {"a", "b c d"}},
      {"x,,y", ",", -1, false, {"x", "y"}},
      {"x,,y", ",", -1, true, {"x", "", "y"}},
      {"\"a b\" c", " ", -1, false, {"\"a b\"", "c"}},
      {",x;y,", ",;", -1, false, {"x", "y"}},
      {"a b", " ", 0, false, {"a b"}},
      {"", " ", -1, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    VectorS<DString> list(2, 2);
    // The stale entry must be gone afterwards, which shows that splitting clears the list first,
    // even when the text yields no words.
    list.Insert(DString("stale"));
    EXPECT_TRUE(DString(c.text).Separa_En_Palabras(c.seps, list, c.max, c.keepEmpty, 1252));
    EXPECT_EQ(Words(list), c.words);
    // The empty text leaves an empty list, which has no first element to ask.
    if (list.Count() > 0) {
      EXPECT_EQ(list.At(0)->GetCodepage(), 1252);
    }
  }
  VectorS<DString> list;
  // This variant also strips the blanks around each word, so "  22 " becomes "22", and the empty
  // piece between the two commas is dropped.
  DString("1,  22 ,, 3 ").Separa_En_Palabras_SinEspacios(",", list);
  EXPECT_EQ(Words(list), (std::vector<std::string>{"1", "22", "3"}));
}

TEST(DString, Numbers) {
  EXPECT_EQ(DString().atoi(), 0);
  // A 0x prefix switches atoi to hexadecimal; otherwise decimal digits are read up to the first
  // other character. ahextoi needs no prefix, and its full 32-bit value wraps to -1 in an int.
  EXPECT_EQ(DString("0x1F").atoi(), 31);
  EXPECT_EQ(DString("0xff").atoi(), 255);
  EXPECT_EQ(DString("-17abc").atoi(), -17);
  EXPECT_EQ(DString("1F").ahextoi(), 31);
  EXPECT_EQ(DString("0xFFFFFFFF").ahextoi(), -1);
  // The 2 limits the digits read: "a0" is 160, and "zz" is not looked at.
  EXPECT_EQ(HexToInt("a0zz", 2), 160u);
  EXPECT_TRUE(DString("0x1aF").ishex(2));
  EXPECT_FALSE(DString("0x1g").ishex(2));
  // A prefix alone is not a number; at least one hexadecimal digit has to follow it.
  EXPECT_FALSE(DString("0x").ishex(2));

  struct Case { const char* text; bool comma; double value; };
  // The flag makes the comma the decimal mark, so "1,5.25" stops at the point and gives 1.5.
  // Without it "-12,75" stops at the comma. In "-0.5" the sign must survive an integer part of
  // zero.
  const Case cases[] = {
      {"  -12,75", true, -12.75}, {"  -12,75", false, -12}, {"3.25", false, 3.25}, {"1,5.25", true, 1.5},
      {"7", true, 7},            {"-0.5", false, -0.5},    {".125", false, 0.125},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_DOUBLE_EQ(ParseDouble(c.text, c.comma), c.value);
    EXPECT_DOUBLE_EQ(DString(c.text).atof(c.comma), c.value);
  }
  EXPECT_EQ(DString().atof(true), 0);
  // With 400 decimals, a divisor built as a power of ten would pass the range of a double, near
  // 1e308, and spoil the result. The digits beyond its precision must do no harm.
  const std::string longFraction = "1." + std::string(400, '9');
  EXPECT_NEAR(ParseDouble(longFraction.c_str(), false), 2.0, 1e-9);
}

TEST(DString, CaseAndFolding) {
  DString s("\xC3\xA9l\xC3\xA8ve ı");  // "élève ı"
  s.A_Mayusculas();
  EXPECT_STREQ(s.Get_str(), "\xC3\x89L\xC3\x88VE I");
  s.A_Minusculas();
  EXPECT_STREQ(s.Get_str(), "\xC3\xA9l\xC3\xA8ve i");
  s.Primera_Letra_Mayusculas();
  EXPECT_STREQ(s.Get_str(), "\xC3\x89l\xC3\xA8ve i");

  DString folded("Ça-ñ_ü©");
  folded.SimplificaAcentosEnyesEtc();
  EXPECT_STREQ(folded.Get_str(), "Ca n u©");
  DString safe("Ça-ñ_ü©");
  safe.SimplificaAcentosEnyesEtc(true);
  EXPECT_STREQ(safe.Get_str(), "Ca-n_u-");

  DString latin("\xC7\xE0-");
  latin.SetCodepage(1252);
  latin.SimplificaAcentosEnyesEtc();
  EXPECT_STREQ(latin.Get_str(), "Ca ");
  // Assigning plain text keeps code page 1252, so these bytes are two accented letters. The
  // capital of 0xFF is 0x9F, outside the fixed distance of 0x20 that holds for 0xE0, so it needs a
  // case of its own.
  latin = "\xE0\xFF";
  latin.A_Mayusculas(true);
  EXPECT_STREQ(latin.Get_str(), "\xC0\x9F");
}

TEST(DString, WideTextAndCodepageConversion) {
  DString s;
  // The last character is a surrogate pair and must come out as one four-byte sequence, not two
  // three-byte ones. A length of -1 reads up to the terminator, while 2 stops after two units.
  s.Lee_Unicode(u"A\u00e9\U0001F600", -1);
  EXPECT_STREQ(s.Get_str(), "A\xC3\xA9\xF0\x9F\x98\x80");
  s.Lee_Unicode(u"xyz", 2);
  EXPECT_STREQ(s.Get_str(), "xy");
  s.Lee_Unicode(u"", -1);
  EXPECT_STREQ(s.Get_str(), "");

  DString t("\xC3\xA9t\xC3\xA9");
  // Unlike SetCodepage, this rewrites the bytes as well as the label: each accented letter shrinks
  // from two bytes to one and grows back on return.
  t.ConvertCodepage(1252);
  EXPECT_STREQ(t.Get_str(), "\xE9t\xE9");
  EXPECT_EQ(t.GetCodepage(), 1252);
  t.ConvertCodepage(65001);
  EXPECT_STREQ(t.Get_str(), "\xC3\xA9t\xC3\xA9");

  // Arabic letters survive a round trip unchanged: no display shaping.
  DString arabic("\xD8\xA8\xD8\xA7");  // U+0628 U+0627
  arabic.ConvertCodepage(1256);
  EXPECT_STREQ(arabic.Get_str(), "\xC8\xC7");
  arabic.ConvertCodepage(65001);
  EXPECT_STREQ(arabic.Get_str(), "\xD8\xA8\xD8\xA7");
}

// ---- interned texts ------------------------------------------------------------

namespace {

// A text whose edits below all change something: blanks, quotes, an
// ampersand, an accent and a newline.
constexpr const char kSharedText[] = "  \"\xC3\x81rbol & m\xC3\xA1s  a\"\n";

// One named edit. The plain function pointer accepts only lambdas without captures, so a row has
// to bring its own data.
struct TEdit {
  const char* what;
  void (*apply)(DString&);
};

// A new method that changes a string needs a row here, or nothing checks that it leaves shared
// blocks alone. The unquote row trims newlines first, because the text ends with a line break
// behind its closing quote.
const TEdit kEdits[] = {
    {"assign text", [](DString& s) { s = "other"; }},
    {"assign empty", [](DString& s) { s = ""; }},
    {"assign null", [](DString& s) { s = static_cast<const char*>(nullptr); }},
    {"assign number", [](DString& s) { s = 7; }},
    {"assign wide", [](DString& s) { s = u"w\u00e9"; }},
    {"append text", [](DString& s) { s << "tail"; }},
    {"append itself", [](DString& s) { s << s; }},
    {"append char", [](DString& s) { s << 'c'; }},
    {"append double", [](DString& s) { s << 2.75; }},
    {"write a char", [](DString& s) { s[1] = 'Z'; }},
    {"write past the end", [](DString& s) { s[40] = 'Z'; }},
    {"write the last char", [](DString& s) { s.Ultimo_Caracter() = 'Q'; }},
    {"insert", [](DString& s) { s.Inserta("ab", 3); }},
    {"remove", [](DString& s) { s.Elimina(2, 3); }},
    {"cut the end", [](DString& s) { s.Elimina(4, 100); }},
    {"skip firsts", [](DString& s) { s.SkipFirsts(2); }},
    {"drop last", [](DString& s) { s.DropLast(2); }},
    {"fill", [](DString& s) { s.Fill('-', 3); }},
    {"replace longer", [](DString& s) { s.Sustituye("&", "and"); }},
    {"replace shorter", [](DString& s) { s.Sustituye("  ", " "); }},
    {"replace char", [](DString& s) { s.Sustituye('a', 'b'); }},
    {"drop ampersands", [](DString& s) { s.Elimina_Umpersand(); }},
    {"trim blanks", [](DString& s) { s.Saca_Espacios_AntesDespues(); }},
    {"trim blanks and tabs", [](DString& s) { s.Saca_EspaciosTabs_AntesDespues(); }},
    {"trim newlines", [](DString& s) { s.TrimNewlines(); }},
    {"collapse spaces", [](DString& s) { s.CollapseSpaces(); }},
    {"unquote", [](DString& s) { s.TrimNewlines(); s.Unquote(); }},
    {"upper case", [](DString& s) { s.A_Mayusculas(); }},
    {"lower case", [](DString& s) { s.A_Minusculas(); }},
    {"first letter", [](DString& s) { s.Primera_Letra_Mayusculas(); }},
    {"fold accents", [](DString& s) { s.SimplificaAcentosEnyesEtc(); }},
    {"set code page", [](DString& s) { s.SetCodepage(1252); }},
    {"convert code page", [](DString& s) { s.ConvertCodepage(1252); }},
    {"read wide", [](DString& s) { s.Lee_Unicode(u"abc", 2); }},
    {"set decimals", [](DString& s) { s.SetPrecision_Floats(3); s << 1.23456; }},
    {"reserve", [](DString& s) { s.Reserve(100); s << "x"; }},
    {"format", [](DString& s) { s.Dsprintf("%s|%d", s.Get_str(), 5); }},
};

}  // namespace

TEST(DString, AnInternedTextIsSharedByItsCopies) {
  const DString a = DString::Interned("label");
  // The length cuts "labelX" down to "label", so both calls name the same text. EXPECT_EQ on two
  // char pointers compares addresses, which is how sharing is proved here and below.
  const DString b = DString::Interned("labelX", 5);
  EXPECT_STREQ(a.Get_str(), "label");
  EXPECT_EQ(a.Get_str(), b.Get_str());  // one block for the text
  EXPECT_EQ(a.GetCodepage(), 65001);
  EXPECT_EQ(a.GetPrecision_Floats(), 1);

  const DString copy(a);
  DString assigned("old");
  assigned = a;
  DString moved(DString::Interned("label"));
  DString moveAssigned("old");
  moveAssigned = DString::Interned("label");
  for (const DString* s : {&copy, static_cast<const DString*>(&assigned), static_cast<const DString*>(&moved),
                           static_cast<const DString*>(&moveAssigned)}) {
    // Copying and moving, by construction or assignment, must pass on the shared block; equal text
    // at another address would mean that it was duplicated.
    EXPECT_EQ(s->Get_str(), a.Get_str());
  }

  // A target with decimals of its own keeps them, as with any copy.
  DString precise;
  precise.SetPrecision_Floats(3);
  precise = a;
  EXPECT_STREQ(precise.Get_str(), "label");
  // The decimals live in the block, so a setting of 3 cannot sit in the shared one and the target
  // needs its own.
  EXPECT_NE(precise.Get_str(), a.Get_str());
  EXPECT_EQ(precise.GetPrecision_Floats(), 3);
}

TEST(DString, TextsThatCannotBeInternedAreOrdinaryCopies) {
  const std::string longest(DString::kMaxInternedLength, 'n');
  const std::string tooLong(DString::kMaxInternedLength + 1, 'n');
  // The longest permitted text still gets one shared block; one character more, in the table
  // below, does not.
  EXPECT_EQ(DString::Interned(longest.c_str()).Get_str(), DString::Interned(longest.c_str()).Get_str());
  const struct {
    const char* text;
    size_t n;
  } kCases[] = {{tooLong.c_str(), tooLong.size()}, {"a\0b", 3}, {"", 0}, {nullptr, 0}};
  // The length travels with the text because "a\0b" is three characters with a zero inside. Such a
  // text reads back only up to that zero, as "a".
  for (const auto& c : kCases) {
    const DString first = DString::Interned(c.text, c.n);
    const DString second = DString::Interned(c.text, c.n);
    EXPECT_STREQ(first.Get_str(), c.n == 0 ? "" : std::string(c.text, std::strlen(c.text)).c_str());
    // Empty strings can all point at the same static text, so different addresses can be expected
    // only where there is text.
    if (!first.IsEmpty()) {
      EXPECT_NE(first.Get_str(), second.Get_str());
    }
  }
  EXPECT_STREQ(DString::Interned(nullptr).Get_str(), "");
}

TEST(DString, EveryEditOfAnInternedTextActsOnACopyOfItsOwn) {
  for (const TEdit& edit : kEdits) {
    SCOPED_TRACE(edit.what);
    // The ordinary string serves as the reference for the edit, which spares the table a column of
    // expected results.
    DString ordinary(kSharedText);
    DString shared = DString::Interned(kSharedText);
    const DString kept = DString::Interned(kSharedText);
    // If the two did not share a block at this point, the checks below would pass without proving
    // anything.
    ASSERT_EQ(shared.Get_str(), kept.Get_str());
    edit.apply(ordinary);
    edit.apply(shared);
    EXPECT_STREQ(shared.Get_str(), ordinary.Get_str());
    EXPECT_EQ(shared.GetCodepage(), ordinary.GetCodepage());
    EXPECT_EQ(shared.GetPrecision_Floats(), ordinary.GetPrecision_Floats());
    // The shared block itself is untouched and still the one handed out.
    EXPECT_STREQ(kept.Get_str(), kSharedText);
    EXPECT_EQ(kept.GetCodepage(), 65001);
    EXPECT_EQ(kept.GetPrecision_Floats(), 1);
    EXPECT_EQ(DString::Interned(kSharedText).Get_str(), kept.Get_str());
  }
}

TEST(DString, ThreadsInterningTheSameNamesShareOneBlockEach) {
  constexpr int kThreads = 4;
  constexpr int kNames = 300;
  std::vector<std::vector<const char*>> seen(kThreads, std::vector<const char*>(kNames));
  std::vector<std::thread> threads;
  // The threads use the same 300 names in the same order, so they are likely to meet on a name
  // that is just being entered.
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &seen] {
      for (int i = 0; i < kNames; ++i) {
        const std::string name = "thread-name-" + std::to_string(i);
        const DString interned = DString::Interned(name.c_str());
        const DString copy(interned);  // copies read the shared block
        EXPECT_EQ(copy.Length(), static_cast<int>(name.size()));
        // Each thread writes only its own row, so no lock is needed. Just the address is kept, and
        // it is compared but not read once the strings are gone.
        seen[t][i] = interned.Get_str();
      }
    });
  }
  // Joining comes before the comparison, both to finish the writes and because the threads hold a
  // reference to seen.
  for (std::thread& thread : threads) thread.join();
  for (int t = 1; t < kThreads; ++t) EXPECT_EQ(seen[t], seen[0]);
}
