// Windows paths on the Linux file system: the lexical mapping, the
// case-insensitive fallback, the ".exe" fallback, patterns, and the folders
// the stand-in answers for the program and its data.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <thread>
#include <optional>

#include "TempFolder.h"
#include "windows.h"

namespace {

// Cuts each UTF-16 unit down to one byte, which is right for ASCII only. It serves the trace
// messages, never a comparison.
std::string Narrow(std::u16string_view text) { return std::string(text.begin(), text.end()); }

// Sets an environment variable for one scope and restores it afterwards.
class ScopedEnv {
 public:
  // A null value removes the variable for the scope. The old value is copied into old_ before the
  // change, because setenv may invalidate the string getenv returned.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  // A variable that was not set before is removed again, not left empty. Nested scopes unwind in
  // reverse order, so the outermost one restores the first value.
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  // Kept as a pointer, so the name must outlive the object; the tests pass string literals.
  const char* name_;
  // Empty when the variable was not set, which is different from a variable set to an empty
  // string.
  std::optional<std::string> old_;
};

TEST(PathMapping, LexicalForms) {
  // Asked for at run time, so the expected paths below follow whatever folder is in use.
  const std::string fonts = zw_path::FontsFolder();
  struct Case {
    const char16_t* path;
    std::string native;
  };
  // Runs of mixed separators become one and a trailing one is dropped. Dots and spaces at the end
  // of a name go, so "name. ." is "name" and "..." vanishes entirely, while "." and ".." are kept
  // as they are. The fonts folder is recognised in any case, but only at the root.
  const Case kCases[] = {
      {u"\\", "/"},
      {u"\\zw_nowhere\\Sub\\File.txt", "/zw_nowhere/Sub/File.txt"},
      {u"/zw_nowhere/a/b", "/zw_nowhere/a/b"},
      {u"\\zw_nowhere\\\\a\\/b\\", "/zw_nowhere/a/b"},
      {u"\\zw_nowhere\\name. .\\x.txt.. ", "/zw_nowhere/name/x.txt"},
      {u"\\zw_nowhere\\...\\x", "/zw_nowhere/x"},
      {u"\\zw_nowhere\\..\\.\\x", "/zw_nowhere/.././x"},
      {u"\\zw_nowhere\\caf\u00e9", "/zw_nowhere/caf\xc3\xa9"},
      {u"\\windows\\fonts\\zw_none.ttf", fonts + "/zw_none.ttf"},
      {u"\\Windows\\FONTS", fonts},
      {u"\\zw_nowhere\\windows\\fonts\\x", "/zw_nowhere/windows/fonts/x"},
      {u"zw_relative\\x", "zw_relative/x"},
      {u"", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(Narrow(c.path));
    EXPECT_EQ(c.native, zw_path::ToNative(c.path));
  }
  EXPECT_EQ("", zw_path::ToNative(nullptr));
}

TEST(PathMapping, FontsFolderMatchesIgnoringCase) {
  const std::string font = std::string(zw_path::FontsFolder()) + "/DejaVuSans.ttf";
  // The match needs a real file in the folder, so the test is skipped where this font is absent.
  if (access(font.c_str(), F_OK) != 0) GTEST_SKIP() << "the default fonts are not installed";
  EXPECT_EQ(font, zw_path::ToNative(u"\\windows\\fonts\\dejavusans.TTF"));
}

// Gives each test a fresh folder with a few names in mixed case. dir.Path() makes the Windows form
// for the calls under test and dir.Native() the real name to compare with.
class PathsOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    // The parent comes first, because CreateDirectoryW makes one level only.
    ASSERT_TRUE(CreateDirectoryW(dir.Path(u"Data").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW(dir.Path(u"Data\\Sub").c_str(), nullptr));
    dir.Write("Data/Sub/File.TXT", "original");
    // Has no extension, so asking for "tool.exe" must fall back to it. "real.exe" exists as
    // written and must be found without the fallback.
    dir.Write("tool", "program");
    dir.Write("real.exe", "program");
  }
  TempFolder dir;
};

TEST_F(PathsOnDisk, NamesResolveIgnoringCase) {
  struct Case {
    const char16_t* path;
    const char* native;
  };
  // Names are corrected one by one as far as they exist, and the rest stays as typed:
  // DATA\SUB\new.txt gives Data/Sub/new.txt, and after the unknown folder "missing" the X keeps
  // its case. A name with ".exe" that matches nothing even without the extension comes back
  // unchanged.
  const Case kCases[] = {
      {u"Data\\Sub\\File.TXT", "Data/Sub/File.TXT"},
      {u"data\\sub\\file.txt", "Data/Sub/File.TXT"},
      {u"data.\\SUB \\file.txt.", "Data/Sub/File.TXT"},
      {u"DATA\\SUB\\new.txt", "Data/Sub/new.txt"},
      {u"data\\missing\\X", "Data/missing/X"},
      {u"tool.exe", "tool"},
      {u"TOOL.EXE", "tool"},
      {u"real.exe", "real.exe"},
      {u"absent.exe", "absent.exe"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(Narrow(c.path));
    EXPECT_EQ(dir.Native(c.native), zw_path::ToNative(dir.Path(c.path).c_str()));
  }
}

// Names are matched against a folder's entries as they are now, also in a
// folder that has stood unchanged for a while (whose entries the lookups
// may remember), after entries come, go and change case.
TEST_F(PathsOnDisk, LookupsFollowChangesOfASettledFolder) {
  // Older than the file system clock's last seconds.
  std::this_thread::sleep_for(std::chrono::milliseconds(3100));
  // Runs the mapping again on each call, so each expectation sees the folder as it is at that
  // moment.
  const auto native = [&](const char16_t* path) { return zw_path::ToNative(dir.Path(path).c_str()); };
  EXPECT_EQ(dir.Native("Data/Sub/File.TXT"), native(u"data\\sub\\FILE.txt"));
  // The file does not exist yet, so the typed case comes back. This miss must not be remembered
  // either: the next lookup has to find the file written in between.
  EXPECT_EQ(dir.Native("Data/Sub/Later.TXT"), native(u"data\\sub\\Later.TXT"));
  dir.Write("Data/Sub/Later.txt", "new");
  EXPECT_EQ(dir.Native("Data/Sub/Later.txt"), native(u"data\\sub\\later.TXT"));
  // Only the case of the name changes. A remembered listing would still give the old spelling,
  // which no longer exists on disk.
  ASSERT_EQ(0, std::rename(dir.Native("Data/Sub/File.TXT").c_str(), dir.Native("Data/Sub/file.txt").c_str()));
  EXPECT_EQ(dir.Native("Data/Sub/file.txt"), native(u"data\\sub\\FILE.TXT"));
  ASSERT_EQ(0, std::remove(dir.Native("Data/Sub/file.txt").c_str()));
  // With the entry gone, the answer is the name as typed, not the last known spelling.
  EXPECT_EQ(dir.Native("Data/Sub/FILE.TXT"), native(u"data\\sub\\FILE.TXT"));
}

TEST_F(PathsOnDisk, CallsReachTheEntryUnderAnotherCase) {
  // On disk the name is Data/Sub/File.TXT. The calls below must all reach that file through this
  // spelling.
  const std::u16string other = dir.Path(u"DATA\\sub\\FILE.txt");
  EXPECT_EQ(FILE_ATTRIBUTE_NORMAL, GetFileAttributesW(other.c_str()));
  EXPECT_EQ(FILE_ATTRIBUTE_DIRECTORY, GetFileAttributesW(dir.Path(u"data\\SUB").c_str()));

  HANDLE file = CreateFileW(other.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, file);
  char text[8];
  DWORD done = 0;
  EXPECT_TRUE(ReadFile(file, text, sizeof text, &done, nullptr));
  // ReadFile adds no terminator, and the 8 bytes fill the buffer completely, so the string is
  // built with the count.
  EXPECT_EQ("original", std::string(text, done));
  CloseHandle(file);

  // Writing overwrites the existing entry instead of creating a second one.
  file = CreateFileW(other.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, file);
  // CREATE_ALWAYS succeeds on an existing file and reports that through the last error. This also
  // proves that the file was found under its other case.
  EXPECT_EQ(ERROR_ALREADY_EXISTS, GetLastError());
  EXPECT_TRUE(WriteFile(file, "new", 3, &done, nullptr));
  CloseHandle(file);
  // Exactly "new": the eight old bytes were cut off, not overwritten in part.
  EXPECT_EQ("new", dir.Read("Data/Sub/File.TXT"));
  EXPECT_FALSE(dir.Exists("Data/Sub/FILE.txt"));

  // Append mode keeps the content, so "new" and "er" give "newer".
  FILE* stream = _wfopen(dir.Path(u"data\\sub\\file.txt").c_str(), u"ab");
  ASSERT_NE(nullptr, stream);
  fputs("er", stream);
  fclose(stream);
  EXPECT_EQ("newer", dir.Read("Data/Sub/File.TXT"));

  EXPECT_TRUE(DeleteFileW(other.c_str()));
  EXPECT_FALSE(dir.Exists("Data/Sub/File.TXT"));
}

TEST_F(PathsOnDisk, NativeNamesThatAreNotUtf8RoundTrip) {
  dir.Write("odd\xff", "bytes");
  const std::u16string wide = zw_path::FromNative("odd\xff");
  // A byte that is not valid UTF-8 becomes a lone low surrogate, 0xDC00 plus the byte: 0xFF gives
  // 0xDCFF. Valid text never contains one alone, so ToNative can turn it back into the same byte.
  EXPECT_EQ(u"odd\xdcff", wide);
  WIN32_FIND_DATAW data;
  HANDLE search = FindFirstFileW(dir.Path(u"odd*").c_str(), &data);
  ASSERT_NE(INVALID_HANDLE_VALUE, search);
  EXPECT_EQ(wide, std::u16string(data.cFileName));
  FindClose(search);
  // The name found by the search must lead back to the same file, or a listed file could not be
  // opened.
  EXPECT_EQ(dir.Native("odd\xff"), zw_path::ToNative(dir.Path(data.cFileName).c_str()));
}

TEST(PathMapping, FromNativeForms) {
  struct Case {
    const char* native;
    std::u16string path;
  };
  // The last case lies outside the basic plane: four UTF-8 bytes become a surrogate pair of two
  // units.
  const Case kCases[] = {
      {"/", u"\\"},
      {"/a/b", u"\\a\\b"},
      {"rel/x", u"rel\\x"},
      {"/caf\xc3\xa9", u"\\caf\u00e9"},
      {"/\xf0\x9f\x98\x80", u"\\\U0001F600"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.native);
    EXPECT_EQ(c.path, zw_path::FromNative(c.native));
  }
}

TEST(PathMapping, WindowsPatterns) {
  struct Case {
    const char16_t* name;
    const char16_t* pattern;
    bool matches;
  };
  // As on Windows, "*.*" also matches a name without a dot and "readme.*" matches "readme". A "?"
  // needs a character, so "a?" does not match "a". For "abcbc" and "a*bc" the star must give up
  // the first "bc" and take it in, so that the second one ends the name. Case is ignored for
  // accented and Cyrillic letters too.
  const Case kCases[] = {
      {u"file.txt", u"*.*", true},      {u"noext", u"*.*", true},          {u"noext", u"*", true},
      {u"File.TXT", u"*.txt", true},    {u"file.txt.bak", u"*.txt", false}, {u"a.b.txt", u"*.txt", true},
      {u"ab", u"a?", true},             {u"a", u"a?", false},              {u"abc", u"a*c", true},
      {u"abcbc", u"a*bc", true},        {u"abcb", u"a*bc", false},         {u"readme", u"readme.*", true},
      {u"\u00c9T\u00c9", u"\u00e9t\u00e9", true}, {u"\u0416", u"\u0436", true}, {u"tempuiedm12", u"tempuiedm*", true},
      {u"xtempuiedm", u"tempuiedm*", false},       {u"", u"*", true},           {u"a", u"", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(Narrow(c.name) + " ~ " + Narrow(c.pattern));
    EXPECT_EQ(c.matches, zw_path::MatchesPattern(c.name, c.pattern));
  }
}

TEST(ProgramFolders, ModuleFileNameIsTheRunningProgram) {
  char native[PATH_MAX];
  // readlink writes no terminator, so the string below is built from the returned length.
  const ssize_t length = readlink("/proc/self/exe", native, sizeof native);
  ASSERT_GT(length, 0);
  const std::u16string expected = zw_path::FromNative(std::string(native, static_cast<size_t>(length)));

  WCHAR buffer[MAX_PATH];
  // On success the result is the number of characters without the terminator.
  ASSERT_EQ(expected.size(), GetModuleFileNameW(nullptr, buffer, MAX_PATH));
  EXPECT_EQ(expected, std::u16string(buffer));
  EXPECT_EQ(u'\\', buffer[0]);

  WCHAR small[5];
  // Four characters and the terminator fit. The result equals the buffer size, which together with
  // the error tells a caller that the name was cut.
  EXPECT_EQ(5u, GetModuleFileNameW(nullptr, small, 5));  // truncated, still terminated
  EXPECT_EQ(ERROR_INSUFFICIENT_BUFFER, GetLastError());
  EXPECT_EQ(expected.substr(0, 4), std::u16string(small));

  EXPECT_EQ(0u, GetModuleFileNameW(reinterpret_cast<HMODULE>(0x1234), buffer, MAX_PATH));
}

TEST(ProgramFolders, AppDataFolderFollowsTheEnvironment) {
  TempFolder data, home;
  {
    // The trailing slash must not lead to a doubled separator in the answer.
    ScopedEnv xdg("XDG_DATA_HOME", (data.native() + "/").c_str());
    EXPECT_EQ(data.Path(u"ZunteWayfen"), zw_platform::AppDataFolder());
    // Asking for the folder also creates it.
    EXPECT_EQ(FILE_ATTRIBUTE_DIRECTORY, GetFileAttributesW(data.Path(u"ZunteWayfen").c_str()));
  }
  // A relative value is ignored and the default below HOME is used. Both variables stay set until
  // the end of the test and are restored before the temporary folders go, since locals are
  // destroyed in reverse order.
  ScopedEnv relative("XDG_DATA_HOME", "not/absolute");
  ScopedEnv homeVar("HOME", home.native().c_str());
  EXPECT_EQ(home.Path(u".local\\share\\ZunteWayfen"), zw_platform::AppDataFolder());
  // Neither .local nor share existed, so the parent folders must have been created too.
  EXPECT_TRUE(home.Exists(".local/share/ZunteWayfen"));
}

}  // namespace
