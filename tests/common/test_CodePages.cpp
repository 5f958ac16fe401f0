/*
 * Checks conversion between UTF-8, code pages and UTF-16, together with the accent folding, case
 * mapping and Arabic joining forms that go with it. Many tests walk a table of inputs and expected
 * results, with SCOPED_TRACE naming the row that failed in most of them. The free conversion
 * functions run through small helpers that size the buffers, while the code-page functions run on
 * the table that CodePageTable() returns. The last test fills a table of its own, so its made-up
 * records do not reach the other tests. Where a buffer is read right after a conversion, ASSERT_EQ
 * often stops the test first if the count is wrong.
 */
#include "CodePages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "DString.h"

namespace {

std::u16string Decode(const std::string& bytes) {
  // One unit per input byte is enough: a 4-byte sequence gives two units, and malformed input
  // gives at most one U+FFFD per byte. The extra unit leaves room for a terminator.
  std::vector<WCHAR> out(bytes.size() + 1);
  const int n = Utf8ToUtf16(bytes.data(), static_cast<int>(bytes.size()), out.data(), static_cast<int>(out.size()));
  return std::u16string(out.data(), static_cast<size_t>(n));
}

std::string Encode(const std::u16string& wide) {
  // A unit below the surrogates or above them needs at most three bytes, and a surrogate pair
  // needs four for its two units, so three per unit covers both.
  std::vector<char> out(wide.size() * 3 + 1);
  const int n = Utf16ToUtf8(wide.data(), static_cast<int>(wide.size()), out.data(), static_cast<int>(out.size()));
  return std::string(out.data(), static_cast<size_t>(n));
}

// Works on its own copy, in place, so the number of units stays the same. Going back to base
// letters first lets text that is already shaped come out right: U+FE91 U+FE8E becomes U+0628
// U+0627 and then the same two forms again.
std::u16string Shaped(std::u16string text) {
  UnshapeArabic(text.data(), static_cast<int>(text.size()));
  ShapeArabic(text.data(), static_cast<int>(text.size()));
  return text;
}

}  // namespace

TEST(CodePages, Utf8Decoding) {
  struct Case { std::string bytes; std::u16string wide; };
  // A lead byte without its continuation costs only itself: in C3 28 the 28 is kept as "(". A
  // sequence cut off by the end, such as E2 82, gives a single U+FFFD for both bytes.
  const Case cases[] = {
      {"\xC3\x28", u"\uFFFD("},
      {"\xE2\x82\xAC", u"\u20AC"},
      {"a\x80z", u"a\uFFFDz"},
      {"ab\xE2\x82", u"ab\uFFFD"},
      {"\xF8x", u"\uFFFDx"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},
      {"\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(Decode(c.bytes), c.wide);
    // Length -1 reads up to the terminating NUL, and a null destination of size 0 only counts. The
    // count leaves the terminator out: the three bytes of U+20AC give 1.
    EXPECT_EQ(Utf8ToUtf16(c.bytes.c_str(), -1, nullptr, 0), static_cast<int>(c.wide.size()));
  }
}

// Every malformed form gives U+FFFD per maximal malformed part, never the
// character an overlong or surrogate form would spell.
TEST(CodePages, Utf8DecodingRefusesMalformedForms) {
  struct Case { const char* name; std::string bytes; std::u16string wide; };
  // The number of U+FFFD depends on how far the bytes could still begin a valid character. E2 82
  // could, so it is one part; E0 80 AF fails at its second byte, because E0 must be followed by A0
  // to BF, so each of its three bytes counts alone. ED allows only 80 to 9F next and F4 only 80 to
  // 8F, which rules out surrogates and values beyond U+10FFFF.
  const Case cases[] = {
      {"overlong 2 '/'", "\xC0\xAF", u"\uFFFD\uFFFD"},
      {"overlong 2 NUL", std::string("\xC0\x80x", 3), u"\uFFFD\uFFFDx"},
      {"overlong 2 top", "\xC1\xBF", u"\uFFFD\uFFFD"},
      {"overlong 3 '/'", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
      {"overlong 3 U+7FF", "\xE0\x9F\xBF", u"\uFFFD\uFFFD\uFFFD"},
      {"overlong 4 '/'", "\xF0\x80\x80\xAF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"overlong 4 U+FFFF", "\xF0\x8F\xBF\xBF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"high surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"low surrogate", "\xED\xBF\xBF", u"\uFFFD\uFFFD\uFFFD"},
      {"surrogate pair as two", "\xED\xA0\xBD\xED\xB8\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"F5 lead", "\xF5\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"FF byte", "\xFF" "a", u"\uFFFD" "a"},
      {"truncated 3 by end", "\xE2\x82", u"\uFFFD"},
      {"truncated 4 by ASCII", "\xF0\x9F\x98z", u"\uFFFDz"},
      {"stray continuations", "\x80\xBF" "a", u"\uFFFD\uFFFD" "a"},
      {"last valid", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
      {"smallest 3-byte", "\xE0\xA0\x80", u"\u0800"},
      {"before surrogates", "\xED\x9F\xBF", u"\uD7FF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Decode(c.bytes), c.wide);
    EXPECT_EQ(Utf8ToUtf16(c.bytes.data(), static_cast<int>(c.bytes.size()), nullptr, 0),
              static_cast<int>(c.wide.size()));
    // The conversions of the code-page table go the same way.
    std::vector<WCHAR> out(c.bytes.size() + 1);
    const int n = CodePageTable().ToUnicodeNoShaping(65001, c.bytes.data(), static_cast<int>(c.bytes.size()),
                                                      out.data(), static_cast<int>(out.size()));
    EXPECT_EQ(std::u16string(out.data(), static_cast<size_t>(n)), c.wide);
  }
}

TEST(CodePages, Utf8Encoding) {
  struct Case { std::u16string wide; std::string bytes; };
  // A lone surrogate becomes "?" here, unlike decoding, which marks errors with U+FFFD. The
  // literal is split after \xD800 because the hex escape would otherwise take the "a" as another
  // digit. U+07FF and U+0800 are the last 2-byte and the first 3-byte character.
  const Case cases[] = {
      {u"\U0001F600", "\xF0\x9F\x98\x80"}, {u"\u00E9\u20AC", "\xC3\xA9\xE2\x82\xAC"},
      {u"\xD800" u"a", "?a"},              {u"a\xDC00", "a?"},
      {u"\x07FF\x0800", "\xDF\xBF\xE0\xA0\x80"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(Encode(c.wide), c.bytes);
  }
}

TEST(CodePages, DestinationRules) {
  // Filled with ones so that a zero found in wide[3] must have been written by the conversion.
  WCHAR wide[4] = {1, 1, 1, 1};
  EXPECT_EQ(Utf8ToUtf16("abcd", -1, wide, 3), 0);  // does not fit
  EXPECT_EQ(Utf8ToUtf16("abc", -1, wide, 4), 3);
  EXPECT_EQ(wide[3], 0);  // terminated when there is room
  // The character needs a surrogate pair, so room for one unit gives 0 and not half a pair.
  EXPECT_EQ(Utf8ToUtf16("\xF0\x9F\x98\x80", -1, wide, 1), 0);
  char bytes[3];
  EXPECT_EQ(Utf16ToUtf8(u"\u20AC", -1, bytes, 2), 0);
  EXPECT_EQ(Utf16ToUtf8(u"\u20AC", -1, nullptr, 0), 3);

  TCodePageTable& table = CodePageTable();
  char out[4] = {'x', 'x', 'x', 'x'};
  // A result of 1 for empty text keeps it apart from the 0 that reports a failure, although the
  // buffer then holds only the terminator.
  EXPECT_EQ(table.FromUnicode(65001, u"", -1, out, 4), 1);  // empty is not a failure
  EXPECT_EQ(out[0], 0);
  // An explicit length stops before the "c". The comparison below reads up to a zero, so it also
  // needs the terminator at wide[2], where the earlier "abc" left a letter.
  EXPECT_EQ(table.ToUnicode(65001, "abc", 2, wide, 4), 2);
  EXPECT_EQ(std::u16string(wide), u"ab");
}

TEST(CodePages, OperatingSystemAndFallbacks) {
  TCodePageTable& table = CodePageTable();
  WCHAR wide[8];
  // Byte 80 tells the code page from Latin-1: 1252 has the euro sign there, while Latin-1 would
  // give U+0080.
  ASSERT_EQ(table.ToUnicode(1252, "\x80\xE9", -1, wide, 8), 2);
  EXPECT_EQ(std::u16string(wide), u"\u20AC\u00E9");
  char bytes[8];
  ASSERT_EQ(table.FromUnicode(1253, u"\u03A9", -1, bytes, 8), 1);
  EXPECT_EQ(bytes[0], '\xD9');
  // A code page the system does not know: bytes as Latin-1, units by their low byte.
  ASSERT_EQ(table.ToUnicode(4711, "\xE9", -1, wide, 8), 1);
  EXPECT_EQ(wide[0], 0x00E9);
  // U+0141 keeps its low byte 41, which is "A". The low byte of U+0100 is zero and would end the
  // string, so "?" stands in its place.
  ASSERT_EQ(table.FromUnicode(4711, u"\u0141\u0100a", -1, bytes, 8), 3);
  EXPECT_EQ(std::string(bytes), "A?a");
}

TEST(CodePages, AccentFolding) {
  struct Case { unsigned char c; int cp; bool nameSafe; unsigned char folded; };
  // The result depends on the code page as well as the byte: DF folds to "s" under 1252 but stays
  // as it is under 1254. The name-safe flag changes the treatment of punctuation and symbols: "-"
  // is kept instead of becoming a space, and A9 becomes "-" instead of staying.
  const Case cases[] = {
      {0xE9, 1252, false, 'e'}, {'-', 1252, false, ' '}, {'-', 1252, true, '-'},   {0xA9, 1252, false, 0xA9},
      {0xA9, 1252, true, '-'},  {0x8A, 1252, false, 'S'}, {0xDE, 1252, false, 'y'}, {'A', 1252, true, 'A'},
      {0xDD, 1254, false, 'I'}, {0xF0, 1254, false, 'g'}, {0xDF, 1254, false, 0xDF}, {0xDF, 1252, false, 's'},
      {0xC5, 1255, false, ' '}, {0xC5, 1255, true, ' '},  {0xEA, 1255, true, '-'},   {0xCA, 1255, false, 0xCA},
      {0xE9, 1256, false, 0xE9}, {'_', 1256, false, ' '}, {0xE9, 65001, false, 'e'},
  };
  TCodePageTable& table = CodePageTable();
  for (const Case& c : cases) {
    // The cast makes the stream print the byte as a number and not as a character; std::dec then
    // puts the code page back into decimal.
    SCOPED_TRACE(testing::Message() << std::hex << int(c.c) << " cp " << std::dec << c.cp);
    EXPECT_EQ(table.SimplifyChar(c.c, c.cp, c.nameSafe), c.folded);
  }
}

TEST(CodePages, UpperCase) {
  struct Case { const char* text; int cp; bool flag; const char* upper; };
  // For 1252 the flag decides whether bytes above 7F are mapped: 9A becomes 8A with it and stays
  // without it. The UTF-8 rows map accented letters with the flag off. F7 must stay F7, since it
  // is the division sign and has no capital, although it lies among the accented letters.
  const Case cases[] = {
      {"\xC3\xA9", 65001, false, "\xC3\x89"},           // é -> É
      {"a\xC4\xB1z", 65001, false, "AIZ"},              // dotless i narrows
      {"\xC9\x90", 65001, false, "\xE2\xB1\xAF"},       // U+0250 widens to U+2C6F
      {"\xC5\x93\xC7\x86", 65001, false, "\xC5\x92\xC7\x84"},
      {"\xCE\xB1", 65001, false, "\xCE\xB1"},           // beyond the mapped range
      {"abc", 1252, false, "ABC"},  {"abc", 1254, false, "ABC"}, {"abc", 1255, false, "ABC"},
      {"abc", 1256, false, "ABC"},
      {"\x9A\xFF\xE9\xF7", 1252, true, "\x8A\x9F\xC9\xF7"},
      {"\x9A\xFF\xE9", 1252, false, "\x9A\xFF\xE9"},
      {"\xFD\xF0", 1254, true, "\xDD\xD0"},
      {"\xE9", 1255, true, "\xE9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    DString s(c.text);
    // The string is changed in place and its length may change too: "a", C4 B1, "z" shrinks from
    // four bytes to three, and C9 90 grows from two to three.
    CodePageTable().ToUpper(s, c.cp, c.flag);
    EXPECT_STREQ(s.Get_str(), c.upper);
  }
}

TEST(CodePages, LowerCase) {
  struct Case { const char* text; int cp; const char* lower; };
  // Both the capital U+01C4 and the title-case U+01C5 go to U+01C6. Under 1252, D7 is the
  // multiplication sign and stays.
  const Case cases[] = {
      {"\xC3\x89T\xC3\x89", 65001, "\xC3\xA9t\xC3\xA9"}, {"I\xC7\x84\xC7\x85", 65001, "i\xC7\x86\xC7\x86"},
      {"\xC5\xB8", 65001, "\xC3\xBF"},                   {"\x8A\xC9\xD7Z", 1252, "\x9A\xE9\xD7z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    DString s(c.text);
    CodePageTable().ToLower(s, c.cp);
    EXPECT_STREQ(s.Get_str(), c.lower);
  }
}

TEST(CodePages, ArabicShaping) {
  struct Case { std::u16string in; std::u16string out; };
  const Case cases[] = {
      {u"\u0628\u0627", u"\uFE91\uFE8E"},                // initial beh, final alef
      {u"\u0628", u"\uFE8F"},                            // isolated
      {u"\u0628\u0628\u0628", u"\uFE91\uFE92\uFE90"},    // initial, medial, final
      {u"\u0627\u0628", u"\uFE8D\uFE8F"},                // alef does not join forward
      {u"\uFE91\uFE8E", u"\uFE91\uFE8E"},                // already shaped: unchanged
      {u"\uFBE8 x", u"\uFEEF x"},                        // alef maksura form, isolated
      {u"a\u0644b", u"a\uFEDDb"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Shaped(c.in), c.out);
  }
  // Unshaping alone: the initial, final and medial forms each return to their base letter.
  std::u16string forms = u"\uFE91\uFE8E\uFEF4";
  UnshapeArabic(forms.data(), static_cast<int>(forms.size()));
  EXPECT_EQ(forms, u"\u0628\u0627\u064A");
}

TEST(CodePages, DisplayConversionShapesPlainConversionDoesNot) {
  TCodePageTable& table = CodePageTable();
  const char* text = "\xD8\xA8\xD8\xA7";  // U+0628 U+0627
  WCHAR wide[4];
  ASSERT_EQ(table.ToUnicode(65001, text, -1, wide, 4), 2);
  EXPECT_EQ(std::u16string(wide), u"\uFE91\uFE8E");
  ASSERT_EQ(table.ToUnicodeNoShaping(65001, text, -1, wide, 4), 2);
  EXPECT_EQ(std::u16string(wide), u"\u0628\u0627");

  // Arabic found anywhere in a longer text; other high units left alone.
  struct Case { const char* utf8; std::u16string shaped; };
  // U+0660 is an Arabic digit without joining forms, and U+FEFF lies in the block of the
  // presentation forms without being a letter, so neither may change.
  const Case cases[] = {
      {"abcdefgh\xD8\xA8\xD8\xA7", u"abcdefgh\uFE91\uFE8E"},
      {"abcde\xD8\xA8\xD8\xA7xyz", u"abcde\uFE91\uFE8Exyz"},
      {"\xE4\xB8\xAD\xCE\xA9\xD7\x90\xD9\xA0" "abc\xEF\xBB\xBF", u"\u4E2D\u03A9\u05D0\u0660abc\uFEFF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    WCHAR out[16];
    ASSERT_EQ(table.ToUnicode(65001, c.utf8, -1, out, 16), static_cast<int>(c.shaped.size()));
    EXPECT_EQ(std::u16string(out), c.shaped);
  }
}

TEST(CodePages, NamesOfCodePages) {
  struct Case { const char* name; int cp; };
  const Case cases[] = {{"utf-8", 65001}, {"UTF-8", 65001}, {"iso-8859-1", 28591}, {"latin1", -1}, {"", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CodePageFromName(c.name), c.cp);
  }
  EXPECT_EQ(CodePageFromName(nullptr), -1);
}

TEST(CodePages, LoadedRecordsTakePrecedence) {
  // A separate, empty table: Find gives -1 until a record is inserted, and Insert returns the new
  // record's index.
  TCodePageTable table;
  EXPECT_EQ(table.Find(1252), -1);
  TCodePageRecord r{};
  r.codePage = 1252;  // found for code page 0 too
  r.kind = 1;
  // The tables cover only bytes from 128 up, hence the offset: 81 is entry 1. Bytes below 128,
  // such as "a", pass through unchanged.
  r.tables[0][0x81 - 128] = 0x0411;
  // Each array gets its own marker, so a result shows which one was read. Only "q" has a capital
  // here, so "aq" must give "aQ"; ordinary upper-casing would give "AQ".
  for (int i = 0; i < 256; ++i) {
    r.fold[i] = 'f';
    r.foldNameSafe[i] = 'n';
    r.upper[i] = static_cast<uint8_t>(i == 'q' ? 'Q' : i);
  }
  EXPECT_EQ(table.Insert(r), 0);
  EXPECT_EQ(table.Find(0), 0);

  WCHAR wide[4];
  ASSERT_EQ(table.ToUnicode(1252, "a\x81", -1, wide, 4), 2);
  EXPECT_EQ(std::u16string(wide), u"a\u0411");
  char bytes[4];
  // The record is searched in reverse: U+0411 is found at 81, while U+0412 is not in it and
  // becomes "?".
  ASSERT_EQ(table.FromUnicode(1252, u"\u0411\u0412z", -1, bytes, 4), 3);
  EXPECT_EQ(std::string(bytes), "\x81?z");
  EXPECT_EQ(table.SimplifyChar('x', 1252, false), 'f');
  EXPECT_EQ(table.SimplifyChar('x', 1252, true), 'n');
  DString s("aq");
  table.ToUpper(s, 1252, false);
  EXPECT_STREQ(s.Get_str(), "aQ");

  // Arabic record: a byte's form follows its neighbours.
  TCodePageRecord arabic{};
  arabic.codePage = 1256;
  arabic.kind = 5;
  arabic.tables[0][0xC8 - 128] = 0x0628;
  arabic.tables[0][0xC7 - 128] = 0x0627;
  // Rows are the isolated, initial, medial and final forms, stored in tables 1 to 4 behind the
  // base letters in table 0; columns are beh and alef. Alef does not join forward, so its two
  // forms fill four rows.
  const WCHAR forms[4][2] = {{0xFE8F, 0xFE8D}, {0xFE91, 0xFE8D}, {0xFE92, 0xFE8E}, {0xFE90, 0xFE8E}};
  for (int f = 0; f < 4; ++f) {
    arabic.tables[1 + f][0xC8 - 128] = forms[f][0];
    arabic.tables[1 + f][0xC7 - 128] = forms[f][1];
  }
  EXPECT_EQ(table.Insert(arabic), 1);
  // Beh is followed by a letter it joins, so it takes its initial form from table 2, and alef
  // after it takes the final form.
  ASSERT_EQ(table.ToUnicode(1256, "\xC8\xC7", -1, wide, 4), 2);
  EXPECT_EQ(std::u16string(wide), u"\uFE91\uFE8E");
  // The way back accepts a shaped form too: U+FE91 gives C8, the same byte as its base letter
  // U+0628.
  ASSERT_EQ(table.FromUnicode(1256, u"\uFE91", -1, bytes, 4), 1);
  EXPECT_EQ(bytes[0], '\xC8');
}
