/*
 * Checks the file stream TFicheroITV and its in-memory counterpart TFicheroITVdatos by comparing
 * exact bytes with the values written or read. Tests on disk prepare files in the fixture's
 * folder, open them with a mode made of bits, transfer data and close with CierraEx, whose
 * argument decides whether a temporary file replaces its target. Several tests repeat one body
 * with both file back ends, or with and without cache and pushed-back characters, since the
 * results must agree. The error paths matter as much: texts, return values and what is left on
 * disk are pinned.
 */
#include "FicheroITV.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <windows.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "CommonTesting.h"
#include "FitxUtils.h"

namespace {

namespace fs = std::filesystem;

using FicheroITVTest = TempFolderTest;

// The two file back ends (plain and system), each for reading and writing.
struct BackEnd { const char* name; int32_t extra; };
// The extra bits are or-ed into the open mode, so a test looping over this table must expect the
// same bytes and results from both.
const BackEnd kBackEnds[] = {{"stdio", 0}, {"system", kFitxWinCE}};

TEST_F(FicheroITVTest, BinaryValuesHaveFixedLittleEndianBytes) {
  for (const BackEnd& b : kBackEnds) {
    SCOPED_TRACE(b.name);
    TFicheroITV out;
    ASSERT_TRUE(out.Abre(Path("v.bin"), 18 | b.extra));
    // A long takes four bytes in the file whatever its size in memory. Text is stored as a 16-bit
    // length, its characters and a terminating zero, so "ab" takes five bytes.
    out << true << 'A' << static_cast<unsigned char>(200) << static_cast<short>(-2)
        << static_cast<unsigned short>(0xBEEF) << 0x01020304 << 0xF1F2F3F4u << -2L << 0x11223344UL
        << 1.0f << "ab" << static_cast<signed char>(-3);
    ASSERT_TRUE(out.CierraEx(true));
    // The explicit size of 33 is needed because the data contains zeros. The literal is split so
    // that a hexadecimal escape does not swallow the letter after it, as \x01 followed by A would.
    const std::string expected(
        "\x01" "A" "\xC8" "\xFE\xFF" "\xEF\xBE" "\x04\x03\x02\x01" "\xF4\xF3\xF2\xF1"
        "\xFE\xFF\xFF\xFF" "\x44\x33\x22\x11" "\x00\x00\x80\x3F" "\x02\x00" "ab\x00" "\xFD",
        33);
    EXPECT_EQ(Get("v.bin"), expected);

    TFicheroITV in;
    ASSERT_TRUE(in.Abre(Path("v.bin"), 17 | b.extra));
    bool flag = false; char c = 0; unsigned char uc = 0; short s = 0; unsigned short us = 0;
    int i = 0; unsigned int ui = 0; long l = 0; unsigned long ul = 0; float f = 0; DString text;
    signed char sc = 0;
    in >> flag >> c >> uc >> s >> us >> i >> ui >> l >> ul >> f >> text >> sc;
    EXPECT_TRUE(flag);
    EXPECT_EQ(c, 'A');
    EXPECT_EQ(uc, 200);
    EXPECT_EQ(s, -2);
    EXPECT_EQ(us, 0xBEEF);
    EXPECT_EQ(i, 0x01020304);
    EXPECT_EQ(ui, 0xF1F2F3F4u);
    // Only four bytes were stored, so a wider long must get its sign extended; filling with zeros
    // would give 4294967294.
    EXPECT_EQ(l, -2L);
    EXPECT_EQ(ul, 0x11223344UL);
    EXPECT_EQ(f, 1.0f);
    EXPECT_STREQ(text.Get_str(), "ab");
    EXPECT_EQ(sc, -3);
    // This has to be checked before the next line reads past the end on purpose. There ReadChar
    // gives 0, so only Eof tells the end from a stored zero.
    EXPECT_FALSE(in.Failed());
    EXPECT_EQ(in.ReadChar(), 0);
    EXPECT_TRUE(in.Eof());
  }
}

TEST_F(FicheroITVTest, AppendingWritesAtTheEnd) {
  for (const BackEnd& b : kBackEnds) {
    SCOPED_TRACE(b.name);
    Put("ap.bin", "ab");
    TFicheroITV f;
    ASSERT_TRUE(f.Abre(Path("ap.bin"), kFitxAppend | kFitxBinary | b.extra));
    // The old content must stay and the new byte follow it, without any seek by the caller.
    f << 'c';
    ASSERT_TRUE(f.CierraEx());
    EXPECT_EQ(Get("ap.bin"), "abc");
  }
}

TEST_F(FicheroITVTest, TextValuesAreSeparatedTokens) {
  TFicheroITV out;
  ASSERT_TRUE(out.Abre(Path("t.txt"), 10));
  out << "name" << -12 << 0x7FFFFFFF << 4000000000u << static_cast<short>(-300) << 2.5f << false
      << 'x';
  ASSERT_TRUE(out.CierraEx(true));
  // Each value is followed by a blank, the last one too. A bool is written as 0 or 1 and a char as
  // its number, 120 for 'x', so characters such as blanks cannot be mistaken for separators.
  EXPECT_EQ(Get("t.txt"), "\xEF\xBB\xBFname -12 2147483647 4000000000 -300 2.5 0 120 ");

  TFicheroITV in;
  ASSERT_TRUE(in.Abre(Path("t.txt"), 9));
  // The mark decides the code page and is skipped, so it does not stick to the first token.
  EXPECT_EQ(in.Codepage(), 65001);
  DString name; int a = 0, b = 0; unsigned int u = 0; short s = 0; float f = 0; bool flag = true;
  char c = 0;
  in >> name >> a >> b >> u >> s >> f >> flag >> c;
  EXPECT_STREQ(name.Get_str(), "name");
  EXPECT_EQ(a, -12);
  EXPECT_EQ(b, 0x7FFFFFFF);
  EXPECT_EQ(u, 4000000000u);
  EXPECT_EQ(s, -300);
  EXPECT_EQ(f, 2.5f);
  EXPECT_FALSE(flag);
  EXPECT_EQ(c, 'x');
  EXPECT_FALSE(in.Failed());
  in >> a;
  // Reading a number when no token is left marks the stream as failed.
  EXPECT_TRUE(in.Failed());
}

TEST_F(FicheroITVTest, TokensEndAtSeparatorsAndTheEndOfTheData) {
  // The same tokens must come out with each of these modes.
  const int32_t modes[] = {9, 9 | kFitxWinCE, 0x1009};
  Put("n.txt", "12 34");
  // The size of 20 is given because of the zeros inside, which separate tokens just as blanks,
  // tabs and line ends do.
  Put("mixed.txt", std::string("\r\n\t a\tb\r\nc  0x1F\0 \0d", 20));
  for (int32_t mode : modes) {
    SCOPED_TRACE(mode);
    TFicheroITV in;
    ASSERT_TRUE(in.Abre(Path("n.txt"), mode));
    int a = 0, b = 0;
    in >> a >> b;
    EXPECT_EQ(a, 12);
    // "34" ends with the data and has no separator behind it, yet it is a complete token.
    EXPECT_EQ(b, 34);
    DString token("kept");
    // At the end the call returns false and leaves the caller's string as it was, so a loop can
    // test the result alone.
    EXPECT_FALSE(in.get_dato_texto(token));
    EXPECT_STREQ(token.Get_str(), "kept");
    // Closing is required before the same object can open the next file; a second open is refused.
    in.CierraEx();

    ASSERT_TRUE(in.Abre(Path("mixed.txt"), mode));
    std::vector<std::string> tokens;
    while (in.get_dato_texto(token)) tokens.push_back(token.Get_str());
    EXPECT_EQ(tokens, (std::vector<std::string>{"a", "b", "c", "0x1F", "d"}));
  }
  TFicheroITV hex;
  Put("h.txt", "0x1F");
  ASSERT_TRUE(hex.Abre(Path("h.txt"), 9));
  int value = 0;
  hex >> value;
  EXPECT_EQ(value, 31);
}

TEST_F(FicheroITVTest, TokensNeedAFileOpenForTextReading) {
  Put("f.bin", "12");
  // One mode reads but is binary, the other is text but writes, so each misses one of the two
  // conditions.
  const int32_t modes[] = {17, 10};
  for (int32_t mode : modes) {
    TFicheroITV f;
    ASSERT_TRUE(f.Abre(Path("f.bin"), mode));
    DString token;
    try {
      f.get_dato_texto(token);
      ADD_FAILURE() << "no throw for mode " << mode;
    } catch (const char* text) {
      EXPECT_STREQ(text, "Error en get_dato_texto");
    }
  }
  TFicheroITV closed;
  DString token;
  EXPECT_THROW(closed.get_dato_texto(token), const char*);
}

TEST_F(FicheroITVTest, ModeWithoutExactlyOneAccessIsRefused) {
  Put("m.txt", "x");
  // 3, 5, 6 and 7 set two or three of the lowest three bits, while 128 and 16 set none of them.
  // Just one must be set.
  const int32_t bad[] = {3, 5, 6, 7, 128, 16};
  for (int32_t mode : bad) {
    SCOPED_TRACE(mode);
    TFicheroITV plain;
    try {
      plain.Abre(Path("m.txt"), mode);
      ADD_FAILURE() << "no throw";
    } catch (const char* text) {
      // With the plain back end a bad mode throws; with the system one below, the same mode only
      // returns false. Either way the object stays closed.
      EXPECT_STREQ(text, "Error en TFicheroITV::Abre");
    }
    EXPECT_FALSE(plain.IsOpen());
    TFicheroITV system;
    DString error;
    EXPECT_FALSE(system.Abre(Path("m.txt"), mode | kFitxWinCE, &error));
    EXPECT_FALSE(system.IsOpen());
  }
  // Some of the refused modes include the writing bit, so the refusal has to come before the file
  // is created or emptied.
  EXPECT_EQ(Get("m.txt"), "x");
}

TEST_F(FicheroITVTest, OpeningFailuresExplainThemselves) {
  TFicheroITV f;
  // This text is replaced by the message, whereas the message for a second open is added behind
  // what the string holds.
  DString error("before:");
  EXPECT_FALSE(f.Abre(Path("missing.txt"), 9, &error));
  EXPECT_EQ(std::string(error.Get_str()), "Error: " + std::string(Path("missing.txt").Get_str()) +
                                               " File not found");
  EXPECT_FALSE(f.IsOpen());

  Put("ro.txt", "old");
  ASSERT_TRUE(SetFileAttributesW(TWideText(Path("ro.txt")), FILE_ATTRIBUTE_READONLY));
  // Asking for a temporary write counts as writing even when the mode reads, so the second row
  // meets the same refusal.
  const int32_t writeModes[] = {18, 17 | kFitxTempWrite};
  for (int32_t mode : writeModes) {
    EXPECT_FALSE(f.Abre(Path("ro.txt"), mode, &error));
    EXPECT_EQ(std::string(error.Get_str()),
              "Error writing " + std::string(Path("ro.txt").Get_str()) +
                  " file. Error, file is ReadOnly.");
  }
  EXPECT_EQ(Get("ro.txt"), "old");

  // The file is not read-only here, so the message stops after the path and gives no reason.
  EXPECT_FALSE(f.Abre(Path("no_such_folder\\x.bin"), 18, &error));
  EXPECT_EQ(std::string(error.Get_str()),
            "Error writing " + std::string(Path("no_such_folder\\x.bin").Get_str()) + " file.");
}

TEST_F(FicheroITVTest, SecondOpenFailsAndLeavesTheOpenFile) {
  Put("a.txt", "1 2");
  Put("b.txt", "9");
  TFicheroITV f;
  ASSERT_TRUE(f.Abre(Path("a.txt"), 9));
  DString error("x");
  EXPECT_FALSE(f.Abre(Path("b.txt"), 9, &error));
  EXPECT_STREQ(error.Get_str(), "x file already oppened.");
  // The first file must still be readable from its start; the refused call may not close it or
  // move its position.
  int a = 0, b = 0;
  f >> a >> b;
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);

  // A refused second open must not redirect the pending replacement.
  TFicheroITV w;
  ASSERT_TRUE(w.Abre(Path("a.txt"), 18 | kFitxTempWrite));
  w << 5;
  // If the refused call stored the new name before failing, closing would put the data over b.txt.
  EXPECT_FALSE(w.Abre(Path("b.txt"), 18 | kFitxTempWrite, &error));
  EXPECT_TRUE(w.CierraEx(true));
  EXPECT_EQ(Get("a.txt"), std::string("\x05\0\0\0", 4));
  EXPECT_EQ(Get("b.txt"), "9");
  EXPECT_FALSE(Exists("b.txt.$$$"));
}

TEST_F(FicheroITVTest, TemporaryWriteReplacesTheTargetOnlyOnCommit) {
  // The data goes into a file with ".$$$" added to the name, so readers of the target see the old
  // content until the commit. Closing with false deletes that file and still returns true, because
  // discarding is not an error.
  Put("c.dat", "old");
  {
    TFicheroITV f;
    ASSERT_TRUE(f.Abre(Path("c.dat"), 18 | kFitxTempWrite));
    f << 7;
    EXPECT_EQ(Get("c.dat"), "old");
    EXPECT_TRUE(Exists("c.dat.$$$"));
    EXPECT_TRUE(f.CierraEx(false));
  }
  EXPECT_EQ(Get("c.dat"), "old");
  EXPECT_FALSE(Exists("c.dat.$$$"));

  TFicheroITV f;
  ASSERT_TRUE(f.Abre(Path("c.dat"), 18 | kFitxTempWrite | kFitxBackupExt));
  f << 7;
  EXPECT_TRUE(f.CierraEx(true));
  EXPECT_EQ(Get("c.dat"), std::string("\x07\0\0\0", 4));
  // This backup bit replaces the extension, so c.dat is kept as c.BAK.
  EXPECT_EQ(Get("c.BAK"), "old");
  EXPECT_FALSE(Exists("c.dat.$$$"));
}

TEST_F(FicheroITVTest, FailedCommitLeavesTheTargetUntouched) {
  // A missing temporary.
  Put("d.dat", "old");
  TFicheroITV f;
  ASSERT_TRUE(f.Abre(Path("d.dat"), 18 | kFitxTempWrite));
  // Taking the temporary away while it is open makes the commit fail at its first step, before the
  // target is touched.
  fs::remove(Native("d.dat.$$$"));
  DString error;
  EXPECT_FALSE(f.CierraEx(true, &error));
  EXPECT_STREQ(error.Get_str(), "Error TFicheroITV close 1");
  EXPECT_EQ(Get("d.dat"), "old");

  // A target that cannot be replaced (a folder with content).
  fs::create_directories(Native("e.dat/inner"));
  // Opening succeeds although a folder has the target's name, since only the temporary is created
  // now. The clash shows up at the commit.
  ASSERT_TRUE(f.Abre(Path("e.dat"), 18 | kFitxTempWrite));
  f << "new";
  EXPECT_FALSE(f.CierraEx(true, &error));
  const std::string text = error.Get_str();
  // The error number depends on the system, so the text is checked only before and after it.
  EXPECT_EQ(text.rfind("Error TFicheroITV close 2. err=", 0), 0u) << text;
  EXPECT_NE(text.find(" ex=0 file=" + std::string(Path("e.dat").Get_str())), std::string::npos)
      << text;
  EXPECT_TRUE(fs::is_directory(Native("e.dat/inner")));
  // After a failed replacement the complete new data stays in the temporary; it is not deleted
  // along with the error.
  EXPECT_TRUE(Exists("e.dat.$$$"));
}

// Writes that would make a file longer than the limit fail while the object
// lives, as they do on a full storage card.
class FileSizeLimit {
 public:
  // SIGXFSZ ends the process by default. It is ignored before the limit drops, so that a write
  // that is too long returns an error instead.
  explicit FileSizeLimit(rlim_t bytes) : handler_(signal(SIGXFSZ, SIG_IGN)) {
    getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limit = previous_;
    // Only the soft limit is lowered; an ordinary process could not raise a reduced hard limit
    // again in the destructor.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    // The limit goes back before the signal handler, so there is no moment with a low limit and a
    // deadly signal.
    setrlimit(RLIMIT_FSIZE, &previous_);
    signal(SIGXFSZ, handler_);
  }

 private:
  sighandler_t handler_;
  rlimit previous_{};
};

TEST_F(FicheroITVTest, FailedWritesAreReportedAndNeverReplaceTheTarget) {
  const std::vector<char> data(100000, 'n');
  for (const BackEnd& b : kBackEnds) {
    SCOPED_TRACE(b.name);
    Put("t.dat", "old");
    // The limit holds for the whole process, so the object lives for one pass of the loop only,
    // and the old file is written before it.
    FileSizeLimit limit(50000);
    TFicheroITV temporary;
    ASSERT_TRUE(temporary.Abre(Path("t.dat"), 18 | kFitxTempWrite | b.extra));
    EXPECT_FALSE(temporary.WriteBlock(data.data(), 100000));
    // The commit is asked for but must be refused because a write has failed. The temporary is
    // then removed, since it holds only part of the data.
    EXPECT_FALSE(temporary.CierraEx(true));
    const std::string target = Get("t.dat");
    // Comparing inside EXPECT_TRUE and printing the size keeps a failure from filling the log with
    // up to 100000 characters.
    EXPECT_TRUE(target == "old") << target.size() << " bytes";
    EXPECT_FALSE(Exists("t.dat.$$$"));

    TFicheroITV plain;
    ASSERT_TRUE(plain.Abre(Path("p.dat"), 18 | b.extra));
    // 20000 values of four bytes make 80000 bytes, past the limit of 50000. No single write is
    // checked, so the stream has to remember the failure and report it on closing.
    for (int i = 0; i < 20000; ++i) plain << i;
    EXPECT_FALSE(plain.CierraEx(true));
  }
}

TEST_F(FicheroITVTest, BackupsKeepTheOldestContent) {
  struct Case { int32_t bit; const char* backup; };
  const Case cases[] = {{kFitxBackupExt, "f.BAK"}, {kFitxBackupName, "f.txt.BAK"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.backup);
    Put("f.txt", "first");
    // The second save finds a backup already there and must leave it alone; otherwise it would
    // hold "second".
    for (const char* text : {"second", "third"}) {
      TFicheroITV f;
      ASSERT_TRUE(f.Abre(Path("f.txt"), 2 | kFitxText | kFitxNoBom | c.bit));
      // Without a separator and without a mark the file holds just the text, so it can be compared
      // directly.
      f.SetSeparator(0);
      f << text;
      ASSERT_TRUE(f.CierraEx());
    }
    EXPECT_EQ(Get("f.txt"), "third");
    EXPECT_EQ(Get(c.backup), "first");
  }
}

TEST_F(FicheroITVTest, WholeTextIsConvertedFromTheFileEncoding) {
  struct Case { const char* name; std::string bytes; int codePage; int32_t count; const char* text; };
  // The count is the number of file bytes after the mark, not the length of the result: "caf\xE9"
  // counts 4 and becomes 5 bytes of UTF-8, and the eight UTF-16 bytes count 6. Without a mark the
  // code page reads as 1. Two bytes of a UTF-8 mark are no mark and are converted as characters.
  const Case cases[] = {
      {"utf8 mark", "\xEF\xBB\xBF" "caf\xC3\xA9", 65001, 5, "caf\xC3\xA9"},
      {"no mark", "caf\xE9", 1, 4, "caf\xC3\xA9"},
      {"utf16le", std::string("\xFF\xFE" "c\0\xE9\0\xAC\x20", 8), kCodepageUtf16LE, 6,
       "c\xC3\xA9\xE2\x82\xAC"},
      {"utf16be", std::string("\xFE\xFF\0c\0\xE9\x20\xAC", 8), kCodepageUtf16BE, 6,
       "c\xC3\xA9\xE2\x82\xAC"},
      {"empty", "", 1, 0, ""},
      {"cut mark", "\xEF\xBB", 1, 2, "\xC3\xAF\xC2\xBB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Put("w.txt", c.bytes);
    TFicheroITV f;
    ASSERT_TRUE(f.Abre(Path("w.txt"), 0x1009));
    EXPECT_EQ(f.Codepage(), c.codePage);
    // The old text and its code page must both be replaced, since the result is UTF-8 whatever the
    // string was before.
    DString text("previous");
    text.SetCodepage(1252);
    EXPECT_EQ(f.Lee_Todo_Str(text), c.count);
    EXPECT_STREQ(text.Get_str(), c.text);
    EXPECT_EQ(text.GetCodepage(), 65001);
  }
}

TEST_F(FicheroITVTest, NewTextFileStartsWithAMarkUnlessTold) {
  const struct { int32_t mode; const char* bytes; } cases[] = {
      {10, "\xEF\xBB\xBFhi "}, {10 | kFitxNoBom, "hi "}, {138, "\xEF\xBB\xBFhi "}};
  // The rows write the same file one after another, and the reopening below relies on the last row
  // leaving a mark and "hi ".
  for (const auto& c : cases) {
    TFicheroITV f;
    ASSERT_TRUE(f.Abre(Path("n.txt"), c.mode));
    f << "hi";
    f.CierraEx();
    EXPECT_EQ(Get("n.txt"), c.bytes);
  }
  // Reopened for update, the existing file is read, not marked again.
  TFicheroITV f;
  ASSERT_TRUE(f.Abre(Path("n.txt"), 137));
  EXPECT_EQ(f.Codepage(), 65001);
  // Moving to the end keeps the existing text from being overwritten. With C file streams a
  // positioning call is also required between reading and writing.
  ASSERT_TRUE(f.Posicionate64(f.FileSize64()));
  f << "there";
  f.CierraEx();
  EXPECT_EQ(Get("n.txt"), "\xEF\xBB\xBFhi there ");
}

TEST_F(FicheroITVTest, LongBinaryTextKeeps32767AndReadsAsFailed) {
  const std::string big(40000, 'q');
  TFicheroITV out;
  ASSERT_TRUE(out.Abre(Path("long.bin"), 18));
  out << big.c_str();
  out.CierraEx();
  const std::string bytes = Get("long.bin");
  // The length field says 32767, stored as FF 7F, and 32768 bytes follow. The last of them is
  // still a 'q' where the reader expects the terminating zero.
  ASSERT_EQ(bytes.size(), 2u + 32768u);
  EXPECT_EQ(bytes.substr(0, 2), "\xFF\x7F");

  TFicheroITV in;
  ASSERT_TRUE(in.Abre(Path("long.bin"), 17));
  DString text;
  in >> text;
  EXPECT_TRUE(in.Failed());
  // The reader keeps that extra character and marks the stream as failed, so the text is usable
  // but known to be incomplete.
  EXPECT_EQ(text.Length(), 32768);
}

TEST(FicheroITVdatos, MalformedBinaryReadsFailCleanly) {
  struct Case { const char* name; std::string bytes; const char* text; bool failed; };
  // A text with all its bytes but no final zero is kept and marked as failed. If the length
  // promises more than the block holds, as 5 with two bytes left, the result is empty.
  const Case cases[] = {
      {"whole", std::string("\x02\x00" "ab\x00", 5), "ab", false},
      {"empty text", std::string("\x00\x00\x00", 3), "", false},
      {"no terminator", std::string("\x02\x00" "abc", 5), "abc", true},
      {"cut text", std::string("\x05\x00" "ab", 4), "", true},
      {"cut length", std::string("\x05", 1), "", true},
      {"huge length", std::string("\xFF\xFF" "ab", 4), "", true},
      {"nothing", std::string(), "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A heap copy of the exact size lets a memory checker notice a read of even one byte too many,
    // which a longer literal would hide.
    std::vector<char> block(c.bytes.begin(), c.bytes.end());
    TFicheroITVdatos f(17, block.data(), static_cast<int64_t>(block.size()));
    // Unlike get_dato_texto, this read replaces the old text even when it fails.
    DString text("previous");
    f >> text;
    EXPECT_STREQ(text.Get_str(), c.text);
    EXPECT_EQ(f.Failed(), c.failed);
  }
}

TEST(FicheroITVdatos, TypedReadsKeepPositionAndGivenBackCharacters) {
  const unsigned char block[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06};
  TFicheroITVdatos f(17, block, sizeof block);
  short first = 0;
  f >> first;
  EXPECT_EQ(first, 0x0201);
  EXPECT_EQ(f.PosActual64(), 2);
  // A character given back comes first, then the block goes on where it was.
  f.UngetChar(static_cast<char>(0x7F));
  int value = 0;
  f >> value;
  // The bytes are 7F, 03, 04 and 05, lowest first: one from the push-back and three from the
  // block, so a single value can span both sources.
  EXPECT_EQ(value, 0x0504037F);
  EXPECT_EQ(f.ReadChar(), 6);
  EXPECT_FALSE(f.Failed());
}

// Typed reads of a binary memory stream take their bytes straight from the
// block only while nothing else stands between: a character given back or a
// read cache must still come first, in every state the stream can be in.
TEST(FicheroITVdatos, TypedReadsAgreeWithAndWithoutGivenBackCharactersOrCache) {
  // The 25 bytes are nine values, among them an empty text, which still takes a zero length and
  // its terminator.
  const std::string record(
      "\x01" "\xC8" "\xFE\xFF" "\x04\x03\x02\x01" "\xFE\xFF\xFF\xFF" "\x00\x00\x80\x3F"
      "\x00\x00\x00" "\x02\x00" "ab\x00" "\xFD",
      25);
  enum Setup { kPlain, kGivenBack, kCached, kCacheOff };
  const Setup setups[] = {kPlain, kGivenBack, kCached, kCacheOff};
  for (Setup setup : setups) {
    SCOPED_TRACE(setup);
    // A leading byte that the given-back case reads and returns.
    const std::string bytes = "\x55" + record;
    TFicheroITVdatos f(17, bytes.data(), static_cast<int64_t>(bytes.size()));
    const char lead = f.ReadChar();
    if (setup == kGivenBack) f.UngetChar(lead);
    // The cache is switched on after one byte has been read, so it must begin at position 1.
    // Switching it off again must drop what it read ahead without losing the position.
    if (setup == kCached || setup == kCacheOff) f.SetMemoryCache(true);
    if (setup == kCacheOff) f.SetMemoryCache(false);
    if (setup == kGivenBack) {
      // The returned byte must come out first; after it each setup stands at the same place in the
      // record.
      EXPECT_EQ(f.ReadChar(), 0x55);
    }
    bool flag = false; unsigned char uc = 0; short s = 0; int i = 0; long l = 0; float x = 0;
    DString empty("previous"), text;
    signed char sc = 0;
    f >> flag >> uc >> s >> i >> l >> x >> empty >> text >> sc;
    EXPECT_TRUE(flag);
    EXPECT_EQ(uc, 200);
    EXPECT_EQ(s, -2);
    EXPECT_EQ(i, 0x01020304);
    EXPECT_EQ(l, -2L);
    EXPECT_EQ(x, 1.0f);
    EXPECT_STREQ(empty.Get_str(), "");
    EXPECT_STREQ(text.Get_str(), "ab");
    EXPECT_EQ(sc, -3);
    EXPECT_FALSE(f.Failed());
    // The record has been used up exactly: the end is reached, but nothing has failed until one
    // more value is read.
    EXPECT_TRUE(f.Eof());
    // Past the end a value reads as 0 and marks the stream.
    f >> i;
    EXPECT_EQ(i, 0);
    EXPECT_TRUE(f.Failed());
  }
}

TEST(FicheroITVdatos, ReadsTheCallerBlockAndNeverPastIt) {
  const unsigned char block[] = {0x2A, 0x00, 0x00, 0x00, 0x07};
  TFicheroITVdatos f(17, block, sizeof block);
  EXPECT_TRUE(f.IsOpen());
  EXPECT_EQ(f.FileSize64(), 5);
  int value = 0;
  f >> value;
  EXPECT_EQ(value, 42);
  EXPECT_FALSE(f.Eof());
  // An int needs four bytes, so the result is 0 and not the 7 that is left.
  f >> value;  // only one byte left
  EXPECT_EQ(value, 0);
  EXPECT_TRUE(f.Failed());
  EXPECT_TRUE(f.Eof());
  // The block has five bytes, so 6 lies outside. A valid position works even after the failed
  // read, and the last byte can still be fetched.
  EXPECT_FALSE(f.Posicionate64(6));
  EXPECT_TRUE(f.Posicionate64(4));
  EXPECT_EQ(f.ReadChar(), 7);
  EXPECT_FALSE(f.WriteBlock("x", 1));
  EXPECT_TRUE(f.CierraEx(true));
  EXPECT_EQ(block[0], 0x2A);

  // The block is const memory of the caller, so modes that write or update are refused in the
  // constructor.
  EXPECT_THROW(TFicheroITVdatos(18, block, sizeof block), const char*);
  EXPECT_THROW(TFicheroITVdatos(17 | kFitxUpdate, block, sizeof block), const char*);
}

TEST(FicheroITVdatos, TextModeReadsTokensAndMarks) {
  const char text[] = "\xEF\xBB\xBF" "5 six";
  // The size leaves out the terminator of the literal, which would otherwise count as data.
  TFicheroITVdatos f(9 | kFitxLeadingInt, text, sizeof text - 1);
  EXPECT_EQ(f.Codepage(), 65001);
  // The number is read while opening, together with the blank behind it, so the remaining text is
  // "six" with a count of 3.
  EXPECT_EQ(f.LeadingInt(), 5);
  DString rest;
  EXPECT_EQ(f.Lee_Todo_Str(rest), 3);
  EXPECT_STREQ(rest.Get_str(), "six");
}

TEST(FicheroITV, PushedBackCharactersComeFirstInOrder) {
  const char text[] = "xyz";
  TFicheroITVdatos f(9, text, 3);
  EXPECT_EQ(f.GetChar(), 'x');
  // What is given back later comes out earlier, but a string keeps its own order, so "ab" precedes
  // 'x'.
  f.UngetChar('x');
  f.UngetString("ab");
  // The position was 1 after the first read. Three characters given back bring it to -2, so
  // callers may not assume that it is at least zero.
  EXPECT_EQ(f.PosActual64(), -2);
  std::string read;
  for (int i = 0; i < 5; ++i) read += f.GetChar();
  EXPECT_EQ(read, "abxyz");
  EXPECT_TRUE(f.Eof());
  f.UngetChar('q');
  // A character given back after the end makes the stream readable again, and alone it is enough
  // for a token.
  EXPECT_FALSE(f.Eof());
  DString token;
  EXPECT_TRUE(f.get_dato_texto(token));
  EXPECT_STREQ(token.Get_str(), "q");
}

TEST_F(FicheroITVTest, CachedReadingMatchesTheFile) {
  std::string content(200000, 0);
  // The term i / 256 changes the pattern from one run of 256 bytes to the next; without it a block
  // read from the wrong multiple of 256 would look right.
  for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7 + i / 256);
  Put("big.bin", content);
  Put("small.bin", content.substr(0, 1000));

  TFicheroITV f;
  ASSERT_TRUE(f.Abre(Path("big.bin"), kFitxRead | kFitxBinary | kFitxCache));
  std::string read;
  char piece[70000];
  // The first two sizes end exactly at 65536, and 70000 asks for more than 64 KB at once, so reads
  // both meet and cross that boundary.
  const int32_t sizes[] = {1, 65535, 3, 70000, 100, 64000};
  while (read.size() < content.size()) {
    for (int32_t n : sizes) {
      // One round takes 199639 bytes, so in the second round the request for 65535 is cut to the
      // 360 still left.
      const int32_t want = std::min<int32_t>(n, static_cast<int32_t>(content.size() - read.size()));
      ASSERT_TRUE(f.ReadBlock(piece, want));
      read.append(piece, want);
      if (read.size() == content.size()) break;
    }
  }
  EXPECT_EQ(read, content);
  // The end is reported as soon as the last byte is taken, before any read has failed.
  EXPECT_TRUE(f.Eof());
  EXPECT_EQ(f.ReadChar(), 0);

  EXPECT_FALSE(f.Posicionate64(200001));
  // The jumps go backwards and forwards across the file, so bytes kept from an earlier position
  // must not be returned for a new one.
  const int64_t positions[] = {65536, 10, 199999, 131071, 0};
  for (int64_t pos : positions) {
    ASSERT_TRUE(f.Posicionate64(pos));
    EXPECT_EQ(f.PosActual64(), pos);
    EXPECT_EQ(f.ReadChar(), content[pos]);
  }
  f.CierraEx();

  ASSERT_TRUE(f.Abre(Path("small.bin"), kFitxRead | kFitxBinary | kFitxCache));
  EXPECT_EQ(f.FileSize64(), 1000);
  ASSERT_TRUE(f.ReadBlock(piece, 999));
  EXPECT_FALSE(f.Eof());
  // One byte is left and two are wanted, so the call fails and the stream is at its end.
  EXPECT_FALSE(f.ReadBlock(piece, 2));
  EXPECT_TRUE(f.Eof());
}

TEST_F(FicheroITVTest, MonitorCountsPiecesAndStopsTransfers) {
  const std::vector<char> data(100000, 'm');
  TMonitorProc monitor;
  TFicheroITV out;
  ASSERT_TRUE(out.Abre(Path("m.bin"), 18));
  EXPECT_TRUE(out.WriteBlock(data.data(), 100000, &monitor, 0));
  EXPECT_EQ(monitor.done, 100000);
  EXPECT_EQ(monitor.total, 100000);
  // The stop stays set until ResetStop, so it also blocks the read and the copy below. The
  // unchanged file size shows that the cancelled write added nothing.
  monitor.Cancelar();
  EXPECT_FALSE(out.WriteBlock(data.data(), 100000, &monitor, 1000));
  out.CierraEx();
  EXPECT_EQ(fs::file_size(Native("m.bin")), 100000u);

  TFicheroITV in, copy;
  ASSERT_TRUE(in.Abre(Path("m.bin"), 17));
  ASSERT_TRUE(copy.Abre(Path("copy.bin"), 18));
  std::vector<char> back(100000);
  EXPECT_FALSE(in.ReadBlock(back.data(), 100000, &monitor, 0));
  EXPECT_FALSE(in.CopyData(copy, 100000, &monitor, true));
  monitor.ResetStop();
  EXPECT_TRUE(in.ReadBlock(back.data(), 50000, &monitor, 0));
  // The count starts again with each transfer; it does not add to the 100000 from before.
  EXPECT_EQ(monitor.done, 50000);
  EXPECT_TRUE(in.Posicionate64(0));
  EXPECT_TRUE(in.CopyData(copy, 100000, &monitor, false));
  EXPECT_EQ(monitor.done, 100000);
  // Kilobytes are cut to whole numbers: 100000 / 1024 is 97.6 and shows as 97.
  EXPECT_STREQ(monitor.Texto_Proceso().Get_str(), "97 Kb / 97 Kb ");
  EXPECT_FALSE(in.CopyData(copy, 1, &monitor, false));  // nothing left to read
}

TEST(MonitorProc, ProgressTextAndPercentage) {
  struct Case { int32_t done, total; const char* text; int percent; };
  // Totals of 0 and 1 leave out the second half of the text. The percentage is 0 for a total of 0,
  // which avoids the division, and stops at 100 when more is done than planned, as with 9 of 4.
  const Case cases[] = {
      {2048, 4096, "2 Kb / 4 Kb ", 50}, {3000, 1, "2 Kb ", 100}, {5000, 0, "4 Kb ", 0},
      {1, 3, "0 Kb / 0 Kb ", 33},       {9, 4, "0 Kb / 0 Kb ", 100},
  };
  for (const Case& c : cases) {
    TMonitorProc monitor;
    monitor.done = c.done;
    monitor.total = c.total;
    FormatProgressKb(&monitor);
    EXPECT_STREQ(monitor.Texto_Proceso().Get_str(), c.text);
    EXPECT_EQ(monitor.Porcentaje(), c.percent);
  }
  // A null monitor must be accepted, so callers without one need no test of their own.
  FormatProgressKb(nullptr);
}

}  // namespace
