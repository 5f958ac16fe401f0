// Code-page conversions: round trips, sizes, too-small destinations,
// malformed input and characters a code page lacks.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "windows.h"

namespace {

// Converts text between single-byte code pages or UTF-8 and UTF-16, and checks results, sizes and
// error codes. ToWide and ToBytes call the conversion twice: without a destination to learn the
// size, then into a buffer of that size, and both answers must agree. They pass explicit lengths,
// so no terminator is added or counted. Tests about terminators, short buffers and bad arguments
// call the conversion functions directly, because the helpers would hide those details.
std::u16string ToWide(UINT codePage, const std::string& bytes) {
  const int size = MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::u16string wide(static_cast<size_t>(size), u'\0');
  const int written =
      MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), wide.data(), size);
  EXPECT_EQ(size, written);
  return wide;
}

// Both optional pointers go to both calls, so afterwards usedDefault holds what the second call
// left there. For CP_UTF8 the callers leave them null, since a default character is refused with
// that code page.
std::string ToBytes(UINT codePage, const std::u16string& wide, BOOL* usedDefault = nullptr,
                    const char* defaultChar = nullptr) {
  const int size = WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                       defaultChar, usedDefault);
  std::string bytes(static_cast<size_t>(size), '\0');
  const int written = WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()),
                                          bytes.data(), size, defaultChar, usedDefault);
  EXPECT_EQ(size, written);
  return bytes;
}

TEST(TextConversion, RoundTripsPerCodePage) {
  struct Case {
    UINT codePage;
    std::string bytes;
    std::u16string wide;
  };
  // The byte 0x80 tells code pages apart: 1252 makes it the euro sign U+20AC, while 28591 keeps it
  // as U+0080. The UTF-8 case covers sequences of one to four bytes, the longest of which becomes
  // a surrogate pair in UTF-16.
  const Case kCases[] = {
      {1252, "Caf\xe9 \x80 \x9c", u"Caf\u00e9 \u20ac \u0153"},
      {0, "\xe9\x80", u"\u00e9\u20ac"},  // 0 and 1 mean 1252
      {1, "\xe9\x80", u"\u00e9\u20ac"},
      {1250, "\x8a\xe8\xf8", u"\u0160\u010d\u0159"},
      {1251, "\xc0\xe1", u"\u0410\u0431"},
      {1253, "\xc1\xe2\xe3", u"\u0391\u03b2\u03b3"},
      {1254, "\xdd\xfe", u"\u0130\u015f"},
      {28591, "\xe9\x80", u"\u00e9\u0080"},
      {65001, "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", u"a\u00e9\u20ac\U0001F600"},
      {1252, "\x81\x8d", u"\u0081\u008d"},  // bytes the code page leaves undefined stand for themselves
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::Message() << "code page " << c.codePage << " " << c.bytes);
    EXPECT_EQ(c.wide, ToWide(c.codePage, c.bytes));
    // Starts as TRUE so that the check below shows the conversion cleared the flag rather than
    // left it alone.
    BOOL usedDefault = TRUE;
    EXPECT_EQ(c.bytes, ToBytes(c.codePage, c.wide, c.codePage == CP_UTF8 ? nullptr : &usedDefault));
    if (c.codePage != CP_UTF8) {
      EXPECT_FALSE(usedDefault);
    }
  }
}

TEST(TextConversion, EverySingleByteCodePageRoundTripsAllBytes) {
  // Holds the byte values 0 to 255 in order. The zero at the front does not end the text, because
  // the helpers pass lengths.
  std::string all(256, '\0');
  for (int b = 0; b < 256; ++b) all[static_cast<size_t>(b)] = static_cast<char>(b);
  // If two bytes of a page mapped to the same character, one of them would come back as the other,
  // so the round trip also shows that the mapping is one to one.
  for (UINT codePage : {1250u, 1251u, 1252u, 1253u, 1254u, 1255u, 1256u, 1257u, 1258u, 28591u}) {
    SCOPED_TRACE(codePage);
    const std::u16string wide = ToWide(codePage, all);
    ASSERT_EQ(256u, wide.size());
    BOOL usedDefault = TRUE;
    EXPECT_EQ(all, ToBytes(codePage, wide, &usedDefault));
    EXPECT_FALSE(usedDefault);
  }
}

TEST(TextConversion, TerminatorsAndSizes) {
  // A length of -1 means up to and including the terminator, so three letters and the zero make 4.
  EXPECT_EQ(4, MultiByteToWideChar(1252, 0, "abc", -1, nullptr, 0));
  WCHAR wide[4] = {u'x', u'x', u'x', u'x'};
  EXPECT_EQ(4, MultiByteToWideChar(1252, 0, "abc", -1, wide, 4));
  EXPECT_EQ(u"abc", std::u16string(wide));
  EXPECT_EQ(3, MultiByteToWideChar(CP_UTF8, 0, "abc", 3, wide, 3));  // no terminator asked for

  // The euro sign takes three bytes in UTF-8, and the terminator makes 4.
  EXPECT_EQ(4, WideCharToMultiByte(CP_UTF8, 0, u"\u20ac", -1, nullptr, 0, nullptr, nullptr));
  char bytes[4];
  EXPECT_EQ(4, WideCharToMultiByte(CP_UTF8, 0, u"\u20ac", -1, bytes, 4, nullptr, nullptr));
  EXPECT_STREQ("\xe2\x82\xac", bytes);
}

TEST(TextConversion, TooSmallDestinationsFail) {
  struct Case {
    UINT codePage;
    int room;
  };
  // The source has three characters, so room for 2 or 1 is too little. In the other direction the
  // terminator is included, so 4 bytes are needed and the 3 offered fall one short.
  for (const Case& c : {Case{1252, 2}, Case{CP_UTF8, 2}, Case{1253, 1}}) {
    SCOPED_TRACE(c.codePage);
    WCHAR wide[8];
    // Cleared first, so that an error left by an earlier call cannot satisfy the check.
    SetLastError(0);
    EXPECT_EQ(0, MultiByteToWideChar(c.codePage, 0, "abc", 3, wide, c.room));
    EXPECT_EQ(ERROR_INSUFFICIENT_BUFFER, GetLastError());
    char bytes[8];
    SetLastError(0);
    EXPECT_EQ(0, WideCharToMultiByte(c.codePage, 0, u"abc", -1, bytes, 3, nullptr, nullptr));
    EXPECT_EQ(ERROR_INSUFFICIENT_BUFFER, GetLastError());
  }
  // Each of the two letters needs two bytes, 4 in all, so the second one would have to be split to
  // fit into 3.
  char three[3];
  EXPECT_EQ(0, WideCharToMultiByte(CP_UTF8, 0, u"\u00e9\u00e9", 2, three, 3, nullptr, nullptr));
  EXPECT_EQ(ERROR_INSUFFICIENT_BUFFER, GetLastError());
}

TEST(TextConversion, BadArgumentsAreRefused) {
  WCHAR wide[4];
  char bytes[4];
  struct Case {
    const char* what;
    // The calls capture the buffers above by reference and share them, so the table must not
    // outlive them. Only the return value and the error code are checked, not the buffer contents.
    std::function<int()> call;
    DWORD error;
  };
  const Case kCases[] = {
      {"empty source", [&] { return MultiByteToWideChar(1252, 0, "abc", 0, wide, 4); }, ERROR_INVALID_PARAMETER},
      {"null source", [&] { return MultiByteToWideChar(1252, 0, nullptr, 3, wide, 4); }, ERROR_INVALID_PARAMETER},
      {"length -2", [&] { return MultiByteToWideChar(1252, 0, "abc", -2, wide, 4); }, ERROR_INVALID_PARAMETER},
      {"null destination", [&] { return MultiByteToWideChar(1252, 0, "abc", 3, nullptr, 4); },
       ERROR_INVALID_PARAMETER},
      {"unknown code page", [&] { return MultiByteToWideChar(932, 0, "abc", 3, wide, 4); }, ERROR_INVALID_PARAMETER},
      {"flags", [&] { return MultiByteToWideChar(1252, 0x8, "abc", 3, wide, 4); }, ERROR_INVALID_FLAGS},
      {"wide flags", [&] { return WideCharToMultiByte(1252, 0x400, u"abc", 3, bytes, 4, nullptr, nullptr); },
       ERROR_INVALID_FLAGS},
      {"default with UTF-8", [&] { return WideCharToMultiByte(CP_UTF8, 0, u"abc", 3, bytes, 4, "?", nullptr); },
       ERROR_INVALID_PARAMETER},
      {"unknown wide code page", [&] { return WideCharToMultiByte(1259, 0, u"abc", 3, bytes, 4, nullptr, nullptr); },
       ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    SetLastError(0);
    EXPECT_EQ(0, c.call());
    EXPECT_EQ(c.error, GetLastError());
  }
}

TEST(TextConversion, MalformedUtf8BecomesReplacementCharacters) {
  struct Case {
    std::string bytes;
    std::u16string wide;
  };
  // An unfinished but valid start gives one U+FFFD, while bytes that cannot belong together give
  // one each. E2 82 could still become a character and yields one; in ED A0 80 the A0 may not
  // follow ED, so each of the three bytes stands alone. In C3 28 the 28 is no continuation byte
  // and is kept as the bracket.
  const Case kCases[] = {
      {"\xc3\x28", u"\ufffd("},
      {"\xe2\x82", u"\ufffd"},                  // cut short
      {"\xe2\x82x", u"\ufffdx"},                // broken; the breaking byte starts afresh
      {"\xf0\x9f\x98", u"\ufffd"},
      {"\x80", u"\ufffd"},                      // stray continuation
      {"\xc0\xaf", u"\ufffd\ufffd"},            // overlong
      {"\xed\xa0\x80", u"\ufffd\ufffd\ufffd"},  // an encoded surrogate
      {"\xf4\x90\x80\x80", u"\ufffd\ufffd\ufffd\ufffd"},  // past U+10FFFF
      {"\xff", u"\ufffd"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(c.wide, ToWide(CP_UTF8, c.bytes));
  }
  // The literals are split because "a" is a hexadecimal digit and would otherwise be read as part
  // of the escape before it. EF BF BD is U+FFFD in UTF-8.
  EXPECT_EQ("\xef\xbf\xbd" "a", ToBytes(CP_UTF8, u"\xd800" u"a"));  // a lone surrogate
}

TEST(TextConversion, CharactersACodePageLacks) {
  BOOL usedDefault = FALSE;
  EXPECT_EQ("a?b", ToBytes(1252, u"a\u4e2db", &usedDefault));
  EXPECT_TRUE(usedDefault);
  // The caller's own default character takes the place of the question mark, and its use is still
  // reported.
  EXPECT_EQ("a*b", ToBytes(1250, u"a\u4e2db", &usedDefault, "*"));
  EXPECT_TRUE(usedDefault);
  EXPECT_EQ("?", ToBytes(1252, u"\U0001F600", &usedDefault));  // one character, one default
  // The substitution also happens when the caller passes no flag to report it.
  EXPECT_EQ("?", ToBytes(1253, u"\u00e9"));
}

TEST(TextConversion, TablesAreBuiltSafelyFromManyThreads) {
  std::vector<std::thread> threads;
  // Uses int rather than bool elements: a vector of bool packs neighbours into shared storage, so
  // threads writing different elements would race.
  std::vector<int> ok(8, 0);
  for (size_t t = 0; t < ok.size(); ++t) {
    threads.emplace_back([t, &ok] {
      // Four threads use each page, so they meet both on the same table and on different ones.
      const UINT codePage = t % 2 ? 1255 : 1257;
      const std::string bytes = codePage == 1255 ? "\xe0\xf9" : "\xe0\xf0";
      const std::u16string wide = codePage == 1255 ? u"\u05d0\u05e9" : u"\u0105\u0161";
      ok[t] = ToWide(codePage, bytes) == wide && ToBytes(codePage, wide) == bytes;
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(std::vector<int>(8, 1), ok);
}

TEST(TextConversion, CaseInsensitiveAsciiComparison) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  };
  // The last pair differs only in case under code page 1252, yet compares as unequal, because only
  // ASCII letters are folded. A string that is the start of the other one sorts first.
  const Case kCases[] = {{"Arial", "ARIAL", 0}, {"abc", "abd", -1}, {"b", "A", 1},
                         {"ab", "abc", -1},     {"", "", 0},        {"\xc9", "\xe9", -1}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    const int result = _stricmp(c.a, c.b);
    // Only the sign of the result is specified, not its size, so it is reduced to -1, 0 or 1
    // before comparing.
    EXPECT_EQ(c.sign, (result > 0) - (result < 0));
  }
}

}  // namespace
