// The registry over its file: value types, sizes, keys, surviving a
// restart (also read by a process started afterwards), changes by another
// process, and broken files.
#include <gtest/gtest.h>

#include <cstring>

#include "TempFolder.h"
#include "windows.h"

namespace {

// Drives the registry calls against a text file under a temporary data folder and checks what they
// return once memory is dropped or the file changes. SetUp points XDG_DATA_HOME at the folder and
// then reloads, so each test starts from its own file. Tests write through Create and SetText,
// often call Reload to force a read from disk, and compare using ReadText, which opens and closes
// a key of its own. Where a changed folder or file is followed by no Reload, the registry must
// notice the change itself.
constexpr const WCHAR* kGeneral = u"SOFTWARE\\Zuntemap\\General";

class Registry : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("XDG_DATA_HOME", folder_.native().c_str(), 1);
    // gtest builds a new fixture, and so a new folder, for each test, while the registry's state
    // lives as long as the process. The reload must come after the variable is set, or it would go
    // by the previous folder.
    zw_registry::Reload();
  }

  // The caller owns the returned key and closes it. A failure is recorded with EXPECT because
  // ASSERT cannot be used in a function that returns a value; the test then goes on with whatever
  // key was set, at first null.
  static HKEY Create(HKEY root, const WCHAR* path, DWORD* disposition = nullptr) {
    HKEY key = nullptr;
    EXPECT_EQ(ERROR_SUCCESS, RegCreateKeyExW(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                             KEY_ALL_ACCESS, nullptr, &key, disposition));
    return key;
  }

  // Turns failures into marker texts, so one comparison tells a missing key from a missing value.
  // A value that is not REG_SZ, or that needs more than the buffer's 520 bytes, also reads as "<no
  // value>".
  static std::u16string ReadText(HKEY root, const WCHAR* path, const WCHAR* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return u"<no key>";
    WCHAR buffer[260] = {};
    DWORD size = sizeof buffer;
    DWORD type = 0;
    const LONG result = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(key);
    return result == ERROR_SUCCESS && type == REG_SZ ? buffer : u"<no value>";
  }

  // The size is in bytes and includes the closing null: "abc" gives (3 + 1) * 2 = 8, the figure
  // SizesAndTooSmallBuffers expects.
  static LONG SetText(HKEY key, const WCHAR* name, const std::u16string& text) {
    return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR)));
  }

  TempFolder folder_;
};

TEST_F(Registry, ValuesOfEachTypeRoundTripIgnoringCase) {
  HKEY key = Create(HKEY_LOCAL_MACHINE, kGeneral);
  ASSERT_EQ(ERROR_SUCCESS, SetText(key, u"Path_EXE", u"\\Program Files\\Wayfen\\x.exe"));
  // Four different bytes with the top bit set, so a swapped byte order or a lost high bit would
  // show.
  const DWORD number = 0xDEADBEEF;
  ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(key, u"Enabled", 0, REG_DWORD,
                                          reinterpret_cast<const BYTE*>(&number), sizeof number));
  const BYTE blob[] = {0, 1, 0xFF, '\n', '"'};
  // Quotes and line breaks delimit names and entries in the file, so a name holding both comes
  // back only if it is escaped on writing.
  ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(key, u"Blob \"x\"\n", 0, REG_BINARY, blob, sizeof blob));
  RegCloseKey(key);
  zw_registry::Reload();

  EXPECT_EQ(u"\\Program Files\\Wayfen\\x.exe",
            ReadText(HKEY_LOCAL_MACHINE, u"software\\ZUNTEMAP\\general", u"path_exe"));
  HKEY again = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_LOCAL_MACHINE, kGeneral, 0, KEY_READ, &again));
  DWORD type = 0;
  DWORD read = 0;
  DWORD size = sizeof read;
  ASSERT_EQ(ERROR_SUCCESS, RegQueryValueExW(again, u"ENABLED", nullptr, &type,
                                            reinterpret_cast<BYTE*>(&read), &size));
  EXPECT_EQ(static_cast<DWORD>(REG_DWORD), type);
  EXPECT_EQ(number, read);
  BYTE got[8] = {};
  // The size is both input and output. The DWORD query left 4 in it, too little for the five-byte
  // blob, so it is set again.
  size = sizeof got;
  ASSERT_EQ(ERROR_SUCCESS, RegQueryValueExW(again, u"blob \"X\"\n", nullptr, &type, got, &size));
  EXPECT_EQ(sizeof blob, size);
  EXPECT_EQ(0, std::memcmp(blob, got, sizeof blob));
  RegCloseKey(again);
}

TEST_F(Registry, SurvivesARestartAndBelongsToItsFolder) {
  HKEY key = Create(HKEY_CURRENT_USER, u"Software\\Wayfen");
  ASSERT_EQ(ERROR_SUCCESS, SetText(key, u"Skin", u"default"));
  RegCloseKey(key);
  zw_registry::Reload();  // as a new process would start
  EXPECT_EQ(u"default", ReadText(HKEY_CURRENT_USER, u"Software\\Wayfen", u"Skin"));

  TempFolder other;
  setenv("XDG_DATA_HOME", other.native().c_str(), 1);
  // No Reload comes between the change of folder and this read: the lookup itself has to follow
  // the variable, and switch back again below.
  EXPECT_EQ(u"<no key>", ReadText(HKEY_CURRENT_USER, u"Software\\Wayfen", u"Skin"));
  setenv("XDG_DATA_HOME", folder_.native().c_str(), 1);
  EXPECT_EQ(u"default", ReadText(HKEY_CURRENT_USER, u"Software\\Wayfen", u"Skin"));
}

TEST_F(Registry, AnotherProcessStartedLaterReadsWhatWasWritten) {
  HKEY key = Create(HKEY_CURRENT_USER, u"Software\\Wayfen");
  const DWORD number = 42;
  ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(key, u"Count", 0, REG_DWORD,
                                          reinterpret_cast<const BYTE*>(&number), sizeof number));
  RegCloseKey(key);
  // The program path is quoted because it may contain blanks. The value is asked for as "count"
  // though it was written as "Count", so the other process must ignore case as well.
  std::u16string line = u"\"" + zw_path::FromNative(ZW_HELPER_PROGRAM) + u"\" registry Software\\Wayfen count";
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                             nullptr, &process));
  // The exit code is final only once the process has ended. It carries the value back, and 42 fits
  // the eight bits that a POSIX exit status keeps.
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(process.hProcess, INFINITE));
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeProcess(process.hProcess, &code));
  CloseHandle(process.hProcess);
  EXPECT_EQ(number, code);
}

TEST_F(Registry, SizesAndTooSmallBuffers) {
  HKEY key = Create(HKEY_LOCAL_MACHINE, kGeneral);
  SetText(key, u"Path_EXE", u"abc");
  DWORD size = 0;
  // With no buffer the call succeeds and reports only the size needed.
  ASSERT_EQ(ERROR_SUCCESS, RegQueryValueExW(key, u"Path_EXE", nullptr, nullptr, nullptr, &size));
  EXPECT_EQ(8u, size);
  BYTE small[4];
  size = sizeof small;
  // A buffer of 4 bytes for 8 bytes of text is an error, yet the size is still set to 8, so a
  // caller can allocate and ask again.
  EXPECT_EQ(ERROR_MORE_DATA, RegQueryValueExW(key, u"Path_EXE", nullptr, nullptr, small, &size));
  EXPECT_EQ(8u, size);
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegQueryValueExW(key, u"Missing", nullptr, nullptr, nullptr, &size));
  RegCloseKey(key);
}

TEST_F(Registry, KeysAreCreatedOpenedAndDeleted) {
  HKEY missing = nullptr;
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Microsoft\\Today\\Items\\\"Wayfen\"",
                                                0, KEY_ALL_ACCESS, &missing));
  DWORD disposition = 0;
  HKEY key = Create(HKEY_LOCAL_MACHINE, u"HKEY_LOCAL_MACHINE\\Hardware\\Devicemap\\Touch", &disposition);
  EXPECT_EQ(REG_CREATED_NEW_KEY, disposition);
  EXPECT_EQ(ERROR_SUCCESS, RegFlushKey(key));
  RegCloseKey(key);
  // Only the deeper path was created above, so finding this key shows that parents are created
  // along the way.
  key = Create(HKEY_LOCAL_MACHINE, u"hkey_local_machine\\hardware", &disposition);
  EXPECT_EQ(REG_OPENED_EXISTING_KEY, disposition);
  SetText(key, u"x", u"1");
  EXPECT_EQ(ERROR_SUCCESS, RegDeleteValueW(key, u"X"));
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegDeleteValueW(key, u"x"));
  RegCloseKey(key);

  // The key still has Devicemap and Touch below it; the deletion is expected to take the whole
  // branch, as the failed open that follows shows.
  EXPECT_EQ(ERROR_SUCCESS, RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"HKEY_LOCAL_MACHINE\\Hardware"));
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"HKEY_LOCAL_MACHINE\\Hardware\\Devicemap",
                                                0, KEY_READ, &missing));
  // This key was closed before the deletion, so a second close must be reported and not accepted
  // silently.
  EXPECT_EQ(ERROR_INVALID_HANDLE, RegCloseKey(key));
}

TEST_F(Registry, SeesChangesMadeByAnotherProcess) {
  HKEY key = Create(HKEY_LOCAL_MACHINE, kGeneral);
  SetText(key, u"Path_EXE", u"old");
  // Another process rewrote the file meanwhile.
  folder_.Write("ZunteWayfen/registry.txt",
                "ZunteWayfen registry 1\n"
                "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Zuntemap\\General]\n\"Path_EXE\"=1:6e00650077000000\n");
  // The value's 16 hex digits are 8 bytes, three letters and a null as SetText would store them.
  // The older key is still open, and no Reload is called.
  EXPECT_EQ(u"new", ReadText(HKEY_LOCAL_MACHINE, kGeneral, u"Path_EXE"));
  RegCloseKey(key);
}

TEST_F(Registry, BrokenFileLoadsWhatIsWellFormed) {
  zw_platform::AppDataFolder();  // made on first use
  // Each broken line may cost only itself: a value before any key, an unknown root, three hex
  // digits, a type that is no number, an unclosed name and an unclosed key. "ok" stands after most
  // of them and must still load, and the header may end in a carriage return.
  folder_.Write("ZunteWayfen/registry.txt",
                "ZunteWayfen registry 1\r\ngarbage\n\"Orphan\"=1:00\n[NOT_A_ROOT\\x]\n\"a\"=1:6100\n"
                "[HKEY_LOCAL_MACHINE\\Good]\n\"odd hex\"=1:610\n\"bad type\"=x:00\n\"unterminated=1:00\n"
                "\"ok\"=1:6f006b000000\n[HKEY_LOCAL_MACHINE\\Good\n");
  zw_registry::Reload();
  EXPECT_EQ(u"ok", ReadText(HKEY_LOCAL_MACHINE, u"Good", u"ok"));
  // The marker is "<no value>" and not "<no key>", because the key line itself was well formed.
  EXPECT_EQ(u"<no value>", ReadText(HKEY_LOCAL_MACHINE, u"Good", u"odd hex"));
  EXPECT_EQ(u"<no key>", ReadText(HKEY_LOCAL_MACHINE, u"NOT_A_ROOT\\x", u"a"));
  // Writing keeps the good part and drops the rest.
  HKEY key = Create(HKEY_LOCAL_MACHINE, u"Good");
  // One new value is enough to have the file written again from what was loaded, which is why the
  // garbage is gone afterwards.
  SetText(key, u"more", u"1");
  RegCloseKey(key);
  zw_registry::Reload();
  EXPECT_EQ(u"ok", ReadText(HKEY_LOCAL_MACHINE, u"Good", u"ok"));
  EXPECT_EQ(std::string::npos, folder_.Read("ZunteWayfen/registry.txt").find("garbage"));
}

TEST_F(Registry, AFileThatIsNotOursIsRefusedWhole) {
  zw_platform::AppDataFolder();  // made on first use
  // The header is missing, has another version number, or follows a byte order mark. Each is
  // refused even though the key lines below it are well formed.
  for (const char* content : {"[HKEY_LOCAL_MACHINE\\Good]\n\"ok\"=1:6f006b000000\n",
                              "ZunteWayfen registry 2\n[HKEY_LOCAL_MACHINE\\Good]\n\"ok\"=1:6f006b000000\n",
                              "\xEF\xBB\xBFZunteWayfen registry 1\n[HKEY_LOCAL_MACHINE\\Good]\n"}) {
    SCOPED_TRACE(content);
    folder_.Write("ZunteWayfen/registry.txt", content);
    zw_registry::Reload();
    HKEY key = nullptr;
    EXPECT_EQ(ERROR_BADDB, RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Good", 0, KEY_READ, &key));
    // Creating must fail too: a key accepted here would later be written over a file the registry
    // could not read.
    EXPECT_EQ(ERROR_BADDB, RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Other", 0, nullptr, 0, KEY_ALL_ACCESS,
                                           nullptr, &key, nullptr));
    EXPECT_EQ(nullptr, key);
    EXPECT_EQ(content, folder_.Read("ZunteWayfen/registry.txt"));  // untouched
  }
  // Once the foreign file is gone the registry starts afresh.
  folder_.Write("ZunteWayfen/registry.txt", "");
  zw_registry::Reload();
  // Create expects success itself, so this line already shows that the refusal did not outlast the
  // reload.
  HKEY key = Create(HKEY_LOCAL_MACHINE, u"Fresh");
  EXPECT_EQ(ERROR_SUCCESS, SetText(key, u"v", u"x"));
  RegCloseKey(key);
  EXPECT_EQ(u"x", ReadText(HKEY_LOCAL_MACHINE, u"Fresh", u"v"));
}

}  // namespace
