// Files and folders through the Windows calls: creation modes, whole
// transfers, positions, attributes, moves, copies, folders and searches.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "TempFolder.h"
#include "windows.h"

namespace {

// Shares reading only and passes no security attributes; the tests vary just the access and the
// creation mode.
HANDLE Open(const std::u16string& path, DWORD access, DWORD creation) {
  return CreateFileW(path.c_str(), access, FILE_SHARE_READ, nullptr, creation, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// A move by zero from the current position changes nothing and returns where the file stands. It
// also sets the last error, so read that first.
DWORD Position(HANDLE file) { return SetFilePointer(file, 0, nullptr, FILE_CURRENT); }

// A failed assertion leaves just this helper, not the test that called it, and that is also why it
// returns nothing.
void MakeReadOnly(const std::string& native) { ASSERT_EQ(0, chmod(native.c_str(), 0444)); }

// Collects the names in the order the search delivers them. endError tells why it stopped: the
// error of the first call when nothing was found, otherwise that of the last FindNextFileW.
std::vector<std::u16string> Search(const std::u16string& pattern, DWORD* endError) {
  std::vector<std::u16string> names;
  WIN32_FIND_DATAW data;
  HANDLE search = FindFirstFileW(pattern.c_str(), &data);
  if (search == INVALID_HANDLE_VALUE) {
    *endError = GetLastError();
    return names;
  }
  // The first call has already filled in an entry, so it is stored before the next one is asked
  // for.
  do {
    names.push_back(data.cFileName);
  } while (FindNextFileW(search, &data));
  *endError = GetLastError();
  // Closed after the last error has been stored, since a further call may change it.
  EXPECT_TRUE(FindClose(search));
  return names;
}

class Files : public ::testing::Test {
 protected:
  TempFolder dir;
};

TEST_F(Files, CreationModesAgainstExistingAndMissingFiles) {
  struct Case {
    DWORD creation;
    bool exists;
    bool opens;
    // Checked after a successful open too: CREATE_ALWAYS and OPEN_ALWAYS succeed on an existing
    // file and still report ERROR_ALREADY_EXISTS.
    DWORD error;
    const char* contentAfter;  // nullptr: no file afterwards
  };
  // The file starts as "old" where it exists, so the content afterwards shows whether the mode
  // kept it, emptied it or never touched it.
  const Case kCases[] = {
      {CREATE_NEW, false, true, NO_ERROR, ""},
      {CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old"},
      {CREATE_ALWAYS, false, true, NO_ERROR, ""},
      {CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, ""},
      {OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
      {OPEN_EXISTING, true, true, NO_ERROR, "old"},
      {OPEN_ALWAYS, false, true, NO_ERROR, ""},
      {OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "old"},
      {TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
      {TRUNCATE_EXISTING, true, true, NO_ERROR, ""},
  };
  int n = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::Message() << "creation " << c.creation << " exists " << c.exists);
    // A new name per case, so that no case finds the file of an earlier one.
    const std::string name = "f" + std::to_string(n++);
    if (c.exists) dir.Write(name, "old");
    // A value no case expects, so that NO_ERROR has to be set by the call and cannot be a
    // leftover.
    SetLastError(12345);
    HANDLE file = Open(dir.Path(std::u16string(name.begin(), name.end())), GENERIC_READ | GENERIC_WRITE,
                       c.creation);
    EXPECT_EQ(c.opens, file != INVALID_HANDLE_VALUE);
    EXPECT_EQ(c.error, GetLastError());
    if (file != INVALID_HANDLE_VALUE) {
      EXPECT_TRUE(CloseHandle(file));
    }
    EXPECT_EQ(c.contentAfter != nullptr, dir.Exists(name));
    if (c.contentAfter) {
      EXPECT_EQ(c.contentAfter, dir.Read(name));
    }
  }
}

TEST_F(Files, OpenRefusals) {
  dir.Write("locked", "x");
  MakeReadOnly(dir.Native("locked"));
  struct Case {
    const char16_t* name;
    DWORD access;
    DWORD creation;
    DWORD error;
  };
  // The order of the checks matters: truncating without write access is an invalid parameter even
  // though the file is read-only, and CREATE_ALWAYS is denied on that file even for reading,
  // because it would empty it. A creation mode of 0 is not a mode at all.
  const Case kCases[] = {
      {u"missing\\f", GENERIC_READ, OPEN_EXISTING, ERROR_PATH_NOT_FOUND},
      {u"missing\\f", GENERIC_WRITE, CREATE_ALWAYS, ERROR_PATH_NOT_FOUND},
      {u"", GENERIC_READ, OPEN_EXISTING, ERROR_ACCESS_DENIED},  // the folder itself
      {u"locked", GENERIC_WRITE, OPEN_EXISTING, ERROR_ACCESS_DENIED},
      {u"locked", GENERIC_READ, CREATE_ALWAYS, ERROR_ACCESS_DENIED},
      {u"locked", GENERIC_READ, TRUNCATE_EXISTING, ERROR_INVALID_PARAMETER},
      {u"new", GENERIC_WRITE, 0, ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::Message() << "creation " << c.creation);
    EXPECT_EQ(INVALID_HANDLE_VALUE, Open(dir.Path(c.name), c.access, c.creation));
    EXPECT_EQ(c.error, GetLastError());
  }
  // Read-only still allows reading. The handle then carries just that right, so writing and
  // cutting through it must fail as well.
  HANDLE reader = Open(dir.Path(u"locked"), GENERIC_READ, OPEN_EXISTING);
  ASSERT_NE(INVALID_HANDLE_VALUE, reader);
  char byte = 0;
  DWORD done = 0;
  EXPECT_FALSE(WriteFile(reader, &byte, 1, &done, nullptr));
  EXPECT_EQ(ERROR_ACCESS_DENIED, GetLastError());
  EXPECT_FALSE(SetEndOfFile(reader));
  EXPECT_TRUE(CloseHandle(reader));
}

// A pipe or a socket in a folder is no file: opening it, by either call and
// for reading or writing, is refused at once instead of waiting for another
// process that never comes.
TEST_F(Files, PipesAndSocketsAreRefusedAtOnce) {
  // A plain open of a pipe for reading blocks until a writer appears, which is the wait this test
  // rules out.
  ASSERT_EQ(0, mkfifo(dir.Native("pipe.jpg").c_str(), 0600));
  const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = dir.Native("socket.jpg");
  // Strictly less, so that a zero byte remains after the path; the structure was cleared above and
  // the copy leaves out the terminator.
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size());
  // Binding creates the socket's entry in the folder; nothing needs to listen on it.
  ASSERT_EQ(0, bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address));
  alarm(60);  // a wait that never ends fails the run instead of stopping it
  for (const std::u16string name : {u"pipe.jpg", u"socket.jpg"}) {
    SCOPED_TRACE(std::string(name.begin(), name.end()));
    // The explicit type gives both list elements the same type, which the braced list needs.
    for (const DWORD access : {DWORD{GENERIC_READ}, DWORD{GENERIC_WRITE}}) {
      EXPECT_EQ(INVALID_HANDLE_VALUE, Open(dir.Path(name), access, OPEN_EXISTING));
      EXPECT_EQ(ERROR_ACCESS_DENIED, GetLastError());
    }
    for (const char16_t* mode : {u"rb", u"r+b", u"wb", u"ab"}) {
      // Library calls do not clear errno on their own, so without this an EACCES from the previous
      // mode could pass for a new one.
      errno = 0;
      EXPECT_EQ(nullptr, _wfopen(dir.Path(name).c_str(), mode));
      EXPECT_EQ(EACCES, errno);
    }
  }
  // Cancels the pending signal, which would otherwise end the whole test program during a later
  // test.
  alarm(0);
  close(listener);
  // A device still opens as a file.
  FILE* null = _wfopen(u"/dev/null", u"rb");
  ASSERT_NE(nullptr, null);
  // The null device is at its end at once, so the first read returns EOF.
  EXPECT_EQ(EOF, fgetc(null));
  fclose(null);
}

TEST_F(Files, StaleAndForeignHandlesAreRefused) {
  HANDLE file = Open(dir.Path(u"f"), GENERIC_WRITE, CREATE_ALWAYS);
  // From here on the variable holds a handle value that no longer refers to an open file.
  ASSERT_TRUE(CloseHandle(file));
  char byte = 0;
  // Preset to a number other than 0 so that the failed write is seen to clear it.
  DWORD done = 7;
  EXPECT_FALSE(WriteFile(file, &byte, 1, &done, nullptr));
  EXPECT_EQ(0u, done);
  EXPECT_EQ(ERROR_INVALID_HANDLE, GetLastError());
  EXPECT_FALSE(CloseHandle(file));
  EXPECT_EQ(INVALID_FILE_SIZE, GetFileSize(INVALID_HANDLE_VALUE, nullptr));
  EXPECT_EQ(ERROR_INVALID_HANDLE, GetLastError());
  WIN32_FIND_DATAW data;
  // A live handle of another kind: the file calls must check what a handle stands for, not just
  // that it is open.
  HANDLE search = FindFirstFileW(dir.Path(u"*").c_str(), &data);
  ASSERT_NE(INVALID_HANDLE_VALUE, search);
  EXPECT_FALSE(ReadFile(search, &byte, 1, &done, nullptr));  // a search is not a file
  EXPECT_EQ(ERROR_INVALID_HANDLE, GetLastError());
  EXPECT_TRUE(FindClose(search));
}

TEST_F(Files, WholeTransfersAndTheEnd) {
  std::vector<char> data(1 << 20);
  // i * 7 alone repeats every 256 bytes. Adding i / 251 shifts the pattern slowly, so a block
  // misplaced by 4096 or 65536 bytes does not compare equal.
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7 + i / 251);
  HANDLE file = Open(dir.Path(u"big"), GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS);
  ASSERT_NE(INVALID_HANDLE_VALUE, file);
  DWORD done = 0;
  ASSERT_TRUE(WriteFile(file, data.data(), static_cast<DWORD>(data.size()), &done, nullptr));
  // One call has to move the whole mebibyte. A native write may stop early, so a partial count
  // here would mean the rest was dropped.
  EXPECT_EQ(data.size(), done);
  EXPECT_EQ(data.size(), GetFileSize(file, nullptr));

  // Reading and writing share one position, which stands at the end after the write.
  ASSERT_EQ(0u, SetFilePointer(file, 0, nullptr, FILE_BEGIN));
  std::vector<char> back(data.size());
  ASSERT_TRUE(ReadFile(file, back.data(), static_cast<DWORD>(back.size()), &done, nullptr));
  EXPECT_EQ(data.size(), done);
  EXPECT_EQ(data, back);

  // A read across the end delivers the rest; at the end it succeeds with nothing.
  SetFilePointer(file, -10, nullptr, FILE_END);
  EXPECT_TRUE(ReadFile(file, back.data(), 100, &done, nullptr));
  // 100 bytes were asked for and ten were left; a short read at the end is a success.
  EXPECT_EQ(10u, done);
  EXPECT_TRUE(ReadFile(file, back.data(), 100, &done, nullptr));
  EXPECT_EQ(0u, done);
  EXPECT_TRUE(CloseHandle(file));
}

TEST_F(Files, FilePointerMoves) {
  dir.Write("f", std::string(100, 'x'));
  HANDLE file = Open(dir.Path(u"f"), GENERIC_READ, OPEN_EXISTING);
  ASSERT_NE(INVALID_HANDLE_VALUE, file);
  // The rows build on each other: each starts from the position the previous one left, so their
  // order cannot be changed.
  struct Case {
    LONG distance;
    DWORD method;
    DWORD result;  // the position afterwards either way
    DWORD error;
  };
  // Worked through: 0 to 40, plus 10 is 50, minus 20 is 30, then 100, 99 and 150 counted from the
  // end of the 100 bytes. 150 - 151 = -1 is refused, and so are the last two rows; the position
  // stays at 150 for all three.
  const Case kCases[] = {
      {40, FILE_BEGIN, 40, NO_ERROR},         {10, FILE_CURRENT, 50, NO_ERROR},
      {-20, FILE_CURRENT, 30, NO_ERROR},      {0, FILE_END, 100, NO_ERROR},
      {-1, FILE_END, 99, NO_ERROR},           {50, FILE_END, 150, NO_ERROR},  // past the end is allowed
      {-151, FILE_CURRENT, 150, ERROR_NEGATIVE_SEEK}, {-1, FILE_BEGIN, 150, ERROR_NEGATIVE_SEEK},
      {0, 7, 150, ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::Message() << c.distance << " from " << c.method);
    const DWORD result = SetFilePointer(file, c.distance, nullptr, c.method);
    // Read before Position() is called, because that moves the pointer itself and would replace
    // the error.
    EXPECT_EQ(c.error, GetLastError());
    // A refused move returns the invalid marker instead of a position, so the unchanged position
    // has to be asked for separately.
    EXPECT_EQ(c.error == NO_ERROR ? c.result : INVALID_SET_FILE_POINTER, result);
    EXPECT_EQ(c.result, Position(file));
  }
  EXPECT_TRUE(CloseHandle(file));
}

TEST_F(Files, PositionsAndSizesBeyond32Bits) {
  HANDLE file = Open(dir.Path(u"sparse"), GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS);
  ASSERT_NE(INVALID_HANDLE_VALUE, file);
  LONG high = 1;  // 4 GiB + 16
  // The high half goes in and comes back through the pointer: 1 * 2^32 + 16 returns 16 and leaves
  // high at 1.
  EXPECT_EQ(16u, SetFilePointer(file, 16, &high, FILE_BEGIN));
  EXPECT_EQ(1, high);
  // Grows the file to the current position without writing data.
  ASSERT_TRUE(SetEndOfFile(file));
  DWORD sizeHigh = 0;
  EXPECT_EQ(16u, GetFileSize(file, &sizeHigh));
  EXPECT_EQ(1u, sizeHigh);

  // Without a place for the high half a position past 32 bits cannot be reported, so the move is
  // refused.
  EXPECT_EQ(INVALID_SET_FILE_POINTER, SetFilePointer(file, 0, nullptr, FILE_END));
  EXPECT_EQ(ERROR_INVALID_PARAMETER, GetLastError());
  high = -1;  // back by 32 from the end
  // high and low together form the 64-bit distance -32, which is why high must be -1. 2^32 + 16 -
  // 32 is 0xFFFFFFF0 with a high half of 0.
  EXPECT_EQ(0xFFFFFFF0u, SetFilePointer(file, -32, &high, FILE_END));
  EXPECT_EQ(0, high);

  // SetEndOfFile cuts at the position as well.
  SetFilePointer(file, 3, nullptr, FILE_BEGIN);
  ASSERT_TRUE(SetEndOfFile(file));
  EXPECT_EQ(3u, GetFileSize(file, &sizeHigh));
  EXPECT_EQ(0u, sizeHigh);
  EXPECT_TRUE(CloseHandle(file));
}

TEST_F(Files, FileTimesRoundTrip) {
  HANDLE file = Open(dir.Path(u"f"), GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS);
  ASSERT_NE(INVALID_HANDLE_VALUE, file);
  // 14 July 2021, 09:30:15.250. The third field is the weekday, which the conversion ignores, so 0
  // does no harm.
  const SYSTEMTIME when{2021, 7, 0, 14, 9, 30, 15, 250};
  FILETIME set;
  ASSERT_TRUE(SystemTimeToFileTime(&when, &set));
  ASSERT_TRUE(SetFileTime(file, nullptr, nullptr, &set));
  FILETIME written{}, created{};
  ASSERT_TRUE(GetFileTime(file, &created, nullptr, &written));
  EXPECT_EQ(set.dwLowDateTime, written.dwLowDateTime);
  EXPECT_EQ(set.dwHighDateTime, written.dwHighDateTime);
  // The creation time was never set; it is reported as the time of the last write.
  EXPECT_EQ(written.dwLowDateTime, created.dwLowDateTime);
  EXPECT_TRUE(CloseHandle(file));
}

// The attribute data of an entry, read without opening it: times to the
// file system's 100 ns, sizes past 32 bits, folders, and the refusals.
TEST_F(Files, AttributeDataOfEntries) {
  dir.Write("five", "12345");
  // The access time comes first and the modification time second, as utimensat expects.
  const timespec times[2] = {{1600000000, 987654321}, {1700000000, 123456789}};
  ASSERT_EQ(0, utimensat(AT_FDCWD, dir.Native("five").c_str(), times, 0));
  dir.Write("large", "");
  // 0x100000005 is 4 GiB + 5, so the size must split into a high half of 1 and a low half of 5.
  ASSERT_EQ(0, truncate(dir.Native("large").c_str(), 0x100000005LL));
  // 1970-01-01 in 100 ns units since 1601, plus the native times.
  const uint64_t kEpoch = 116444736000000000ULL;
  // Joins the two halves of a file time into one count of 100 ns units.
  const auto units = [](const FILETIME& t) { return (static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };

  WIN32_FILE_ATTRIBUTE_DATA data{};
  // The file is called "five"; names are found whatever their case.
  ASSERT_TRUE(GetFileAttributesExW(dir.Path(u"FIVE").c_str(), GetFileExInfoStandard, &data));
  EXPECT_EQ(FILE_ATTRIBUTE_NORMAL, data.dwFileAttributes);
  // 1700000000 s and 123456789 ns make 17000000001234567 units of 100 ns; the last 89 ns are
  // dropped, not rounded up.
  EXPECT_EQ(kEpoch + 17000000001234567ULL, units(data.ftLastWriteTime));
  EXPECT_EQ(kEpoch + 16000000009876543ULL, units(data.ftLastAccessTime));
  EXPECT_EQ(units(data.ftLastWriteTime), units(data.ftCreationTime));
  EXPECT_EQ(0u, data.nFileSizeHigh);
  EXPECT_EQ(5u, data.nFileSizeLow);
  // The same times and size as the open file gives.
  HANDLE file = Open(dir.Path(u"five"), GENERIC_READ, OPEN_EXISTING);
  ASSERT_NE(INVALID_HANDLE_VALUE, file);
  FILETIME written{}, created{};
  ASSERT_TRUE(GetFileTime(file, &created, nullptr, &written));
  // Asking by name and asking through an open handle must agree, so code may use either.
  EXPECT_EQ(units(written), units(data.ftLastWriteTime));
  EXPECT_EQ(units(created), units(data.ftCreationTime));
  EXPECT_EQ(data.nFileSizeLow, GetFileSize(file, nullptr));
  EXPECT_TRUE(CloseHandle(file));

  ASSERT_TRUE(GetFileAttributesExW(dir.Path(u"large").c_str(), GetFileExInfoStandard, &data));
  EXPECT_EQ(1u, data.nFileSizeHigh);
  EXPECT_EQ(5u, data.nFileSizeLow);
  ASSERT_TRUE(GetFileAttributesExW(dir.Path(u"").c_str(), GetFileExInfoStandard, &data));
  EXPECT_EQ(FILE_ATTRIBUTE_DIRECTORY, data.dwFileAttributes);
  // A folder reports a size of 0, whatever its native entry says.
  EXPECT_EQ(0u, data.nFileSizeHigh | data.nFileSizeLow);

  struct Refusal {
    const char16_t* name;
    GET_FILEEX_INFO_LEVELS level;
    bool withData;
    DWORD error;
  };
  // A missing last part is "file not found", a missing folder on the way "path not found". The two
  // rows for the existing file fail just because of the level or the null buffer.
  const Refusal kRefusals[] = {
      {u"missing", GetFileExInfoStandard, true, ERROR_FILE_NOT_FOUND},
      {u"missing\\deeper", GetFileExInfoStandard, true, ERROR_PATH_NOT_FOUND},
      {u"five", GetFileExMaxInfoLevel, true, ERROR_INVALID_PARAMETER},
      {u"five", GetFileExInfoStandard, false, ERROR_INVALID_PARAMETER},
  };
  for (const Refusal& r : kRefusals) {
    SCOPED_TRACE(std::string(r.name, r.name + std::char_traits<char16_t>::length(r.name)));
    SetLastError(0);
    EXPECT_FALSE(GetFileAttributesExW(dir.Path(r.name).c_str(), r.level, r.withData ? &data : nullptr));
    EXPECT_EQ(r.error, GetLastError());
  }
  SetLastError(0);
  EXPECT_FALSE(GetFileAttributesExW(nullptr, GetFileExInfoStandard, &data));
  EXPECT_EQ(ERROR_INVALID_PARAMETER, GetLastError());
}

TEST_F(Files, AttributesOfEntries) {
  dir.Write("plain", "x");
  dir.Write("locked", "x");
  MakeReadOnly(dir.Native("locked"));
  struct Case {
    const char16_t* name;
    DWORD attributes;
    DWORD error;
  };
  // A file used as if it were a folder gives the same "path not found" as a folder that is
  // missing.
  const Case kCases[] = {
      {u"", FILE_ATTRIBUTE_DIRECTORY, 0},
      {u"plain", FILE_ATTRIBUTE_NORMAL, 0},
      {u"locked", FILE_ATTRIBUTE_READONLY, 0},
      {u"missing", INVALID_FILE_ATTRIBUTES, ERROR_FILE_NOT_FOUND},
      {u"missing\\deeper", INVALID_FILE_ATTRIBUTES, ERROR_PATH_NOT_FOUND},
      {u"plain\\deeper", INVALID_FILE_ATTRIBUTES, ERROR_PATH_NOT_FOUND},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
    // Cleared because the successful rows expect 0, and an error of the previous row would
    // otherwise still be there.
    SetLastError(0);
    EXPECT_EQ(c.attributes, GetFileAttributesW(dir.Path(c.name).c_str()));
    EXPECT_EQ(c.error, GetLastError());
  }

  const std::u16string plain = dir.Path(u"plain");
  ASSERT_TRUE(SetFileAttributesW(plain.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(FILE_ATTRIBUTE_READONLY, GetFileAttributesW(plain.c_str()));
  // The read-only mark protects against deletion as on Windows, where a native delete would look
  // at the folder's permissions instead.
  EXPECT_FALSE(DeleteFileW(plain.c_str()));
  EXPECT_EQ(ERROR_ACCESS_DENIED, GetLastError());
  // Setting NORMAL takes the read-only mark away again, and the deletion below depends on that.
  ASSERT_TRUE(SetFileAttributesW(plain.c_str(), FILE_ATTRIBUTE_NORMAL));
  EXPECT_EQ(FILE_ATTRIBUTE_NORMAL, GetFileAttributesW(plain.c_str()));
  EXPECT_TRUE(DeleteFileW(plain.c_str()));
  EXPECT_FALSE(dir.Exists("plain"));
  EXPECT_FALSE(DeleteFileW(plain.c_str()));
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, GetLastError());
  EXPECT_FALSE(DeleteFileW(dir.Path().c_str()));  // a folder is not a file
  EXPECT_EQ(ERROR_ACCESS_DENIED, GetLastError());
}

TEST_F(Files, MoveNeverReplacesATarget) {
  dir.Write("from", "new");
  dir.Write("to", "old");
  const std::u16string from = dir.Path(u"from");
  EXPECT_FALSE(MoveFileW(from.c_str(), dir.Path(u"to").c_str()));
  EXPECT_EQ(ERROR_ALREADY_EXISTS, GetLastError());
  // Natively "TO" would be a new name beside "to", so the target has to be looked up without
  // regard to case.
  EXPECT_FALSE(MoveFileW(from.c_str(), dir.Path(u"TO").c_str()));  // the target under another case
  EXPECT_EQ(ERROR_ALREADY_EXISTS, GetLastError());
  // A refused move must leave both files as they were.
  EXPECT_EQ("new", dir.Read("from"));
  EXPECT_EQ("old", dir.Read("to"));

  EXPECT_TRUE(MoveFileW(from.c_str(), dir.Path(u"moved").c_str()));
  EXPECT_FALSE(dir.Exists("from"));
  EXPECT_EQ("new", dir.Read("moved"));
  EXPECT_FALSE(MoveFileW(from.c_str(), dir.Path(u"again").c_str()));
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, GetLastError());

  // Only the case changes: the entry is renamed, not refused.
  EXPECT_TRUE(MoveFileW(dir.Path(u"moved").c_str(), dir.Path(u"Moved").c_str()));
  EXPECT_EQ("new", dir.Read("Moved"));
  // The old spelling must be gone, which shows that the entry was renamed and not copied.
  EXPECT_FALSE(dir.Exists("moved"));
}

TEST_F(Files, CopyKeepsOrReplacesTheTarget) {
  dir.Write("src", "content");
  MakeReadOnly(dir.Native("src"));
  dir.Write("dst", "old");
  const std::u16string src = dir.Path(u"src"), dst = dir.Path(u"dst");
  // TRUE means: fail if the target exists.
  EXPECT_FALSE(CopyFileW(src.c_str(), dst.c_str(), TRUE));
  EXPECT_EQ(ERROR_FILE_EXISTS, GetLastError());
  EXPECT_EQ("old", dir.Read("dst"));

  // The source is read-only, which does not hinder copying from it.
  EXPECT_TRUE(CopyFileW(src.c_str(), dst.c_str(), FALSE));
  EXPECT_EQ("content", dir.Read("dst"));
  EXPECT_EQ(FILE_ATTRIBUTE_READONLY, GetFileAttributesW(dst.c_str()));  // attributes travel along
  EXPECT_FALSE(CopyFileW(src.c_str(), dst.c_str(), FALSE));             // now a read-only target
  EXPECT_EQ(ERROR_ACCESS_DENIED, GetLastError());
  EXPECT_FALSE(CopyFileW(dir.Path(u"missing").c_str(), dir.Path(u"x").c_str(), FALSE));
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, GetLastError());
  // A copy that fails for want of a source must not leave an empty target behind.
  EXPECT_FALSE(dir.Exists("x"));
}

TEST_F(Files, Folders) {
  const std::u16string sub = dir.Path(u"sub");
  EXPECT_TRUE(CreateDirectoryW(sub.c_str(), nullptr));
  EXPECT_FALSE(CreateDirectoryW(sub.c_str(), nullptr));
  EXPECT_EQ(ERROR_ALREADY_EXISTS, GetLastError());
  // Just the last part of a path is created; a missing parent is an error.
  EXPECT_FALSE(CreateDirectoryW(dir.Path(u"no\\such").c_str(), nullptr));
  EXPECT_EQ(ERROR_PATH_NOT_FOUND, GetLastError());

  dir.Write("sub/f", "x");
  EXPECT_FALSE(RemoveDirectoryW(sub.c_str()));
  EXPECT_EQ(ERROR_DIR_NOT_EMPTY, GetLastError());
  // Removing a folder by the path of a file has its own error, and the file stays: the next step
  // deletes it.
  EXPECT_FALSE(RemoveDirectoryW(dir.Path(u"sub\\f").c_str()));
  EXPECT_EQ(ERROR_DIRECTORY, GetLastError());
  ASSERT_TRUE(DeleteFileW(dir.Path(u"sub\\f").c_str()));
  EXPECT_TRUE(RemoveDirectoryW(sub.c_str()));
  EXPECT_FALSE(dir.Exists("sub"));

  ULARGE_INTEGER available{}, total{};
  EXPECT_TRUE(GetDiskFreeSpaceExW(dir.Path().c_str(), &available, &total, nullptr));
  EXPECT_GT(total.QuadPart, 0u);
  // The space available to the caller can be smaller than the disk, never larger.
  EXPECT_LE(available.QuadPart, total.QuadPart);
}

TEST_F(Files, SearchesMatchPatternsInNameOrder) {
  for (const char* name : {"b.TXT", "a.txt", "c.dat", "noext", "A2.txt"}) dir.Write(name, "12345");
  ASSERT_TRUE(CreateDirectoryW(dir.Path(u"Sub").c_str(), nullptr));
  struct Case {
    const char16_t* pattern;
    std::vector<std::u16string> names;
    DWORD endError;
  };
  // The order ignores case and compares "." before "2", so a.txt precedes A2.txt; plain byte order
  // would put the capital first. "*.*" and "noext.*" also match a name without a dot. No match in
  // an existing folder is "file not found", a missing folder "path not found".
  const Case kCases[] = {
      {u"*.*", {u"a.txt", u"A2.txt", u"b.TXT", u"c.dat", u"noext", u"Sub"}, ERROR_NO_MORE_FILES},
      {u"*", {u"a.txt", u"A2.txt", u"b.TXT", u"c.dat", u"noext", u"Sub"}, ERROR_NO_MORE_FILES},
      {u"*.txt", {u"a.txt", u"A2.txt", u"b.TXT"}, ERROR_NO_MORE_FILES},
      {u"?.TXT", {u"a.txt", u"b.TXT"}, ERROR_NO_MORE_FILES},
      {u"noext.*", {u"noext"}, ERROR_NO_MORE_FILES},
      {u"SUB", {u"Sub"}, ERROR_NO_MORE_FILES},
      {u"*.zip", {}, ERROR_FILE_NOT_FOUND},
      {u"missing\\*", {}, ERROR_PATH_NOT_FOUND},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.pattern, c.pattern + std::char_traits<char16_t>::length(c.pattern)));
    DWORD endError = 0;
    EXPECT_EQ(c.names, Search(dir.Path(c.pattern), &endError));
    EXPECT_EQ(c.endError, endError);
  }

  WIN32_FIND_DATAW data;
  // A pattern without wildcards is a lookup of one entry and fills in its size and attributes.
  HANDLE search = FindFirstFileW(dir.Path(u"c.dat").c_str(), &data);
  ASSERT_NE(INVALID_HANDLE_VALUE, search);
  EXPECT_EQ(FILE_ATTRIBUTE_NORMAL, data.dwFileAttributes);
  EXPECT_EQ(5u, data.nFileSizeLow);
  EXPECT_EQ(0u, data.nFileSizeHigh);
  EXPECT_TRUE(FindClose(search));
  search = FindFirstFileW(dir.Path(u"sub").c_str(), &data);
  ASSERT_NE(INVALID_HANDLE_VALUE, search);
  // "sub" finds the folder created as "Sub", and a folder is marked as one.
  EXPECT_EQ(FILE_ATTRIBUTE_DIRECTORY, data.dwFileAttributes);
  EXPECT_TRUE(FindClose(search));
  // The handle ended with the first close, so a second one is refused.
  EXPECT_FALSE(FindClose(search));
}

TEST_F(Files, RuntimeStreamsWithWidePaths) {
  struct Case {
    const char16_t* mode;
    bool opens;
  };
  // The order matters: "wb" creates the file that "r+b" and "rt" need to find. The last three
  // modes are no valid modes and must give EINVAL although the file exists.
  const Case kModes[] = {{u"wb", true}, {u"r+b", true}, {u"a+", true}, {u"rt", true},
                         {u"x", false}, {u"rw", false}, {u"", false}};
  const std::u16string path = dir.Path(u"stream");
  for (const Case& c : kModes) {
    FILE* f = _wfopen(path.c_str(), c.mode);
    EXPECT_EQ(c.opens, f != nullptr);
    if (f) fclose(f);
    if (!f) {
      EXPECT_EQ(EINVAL, errno);
    }
  }

  FILE* f = _wfopen(path.c_str(), u"w+b");
  ASSERT_NE(nullptr, f);
  ASSERT_EQ(6u, fwrite("abcdef", 1, 6, f));
  fpos_t mark;
  // Offset 2 is the "c" of "abcdef". The position saved there is restored after the far seek, and
  // the seeking also allows reading after the write on the same stream.
  ASSERT_EQ(0, _fseeki64(f, 2, SEEK_SET));
  ASSERT_EQ(0, fgetpos(f, &mark));
  ASSERT_EQ(0, _fseeki64(f, 5LL << 30, SEEK_SET));  // positions beyond 32 bits
  // 5 * 2^30 is 5 GiB, beyond what 32 bits hold. Seeking past the end does not make the file grow,
  // so the six bytes are still there to read.
  EXPECT_EQ(5LL << 30, _ftelli64(f));
  ASSERT_EQ(0, fsetpos(f, &mark));
  char two[2];
  ASSERT_EQ(2u, fread(two, 1, 2, f));
  EXPECT_EQ('c', two[0]);
  fclose(f);

  MakeReadOnly(dir.Native("stream"));
  // "r+" asks for writing as well, so the read-only file refuses it.
  EXPECT_EQ(nullptr, _wfopen(path.c_str(), u"r+b"));
  EXPECT_EQ(EACCES, errno);
  EXPECT_EQ(nullptr, _wfopen(dir.Path().c_str(), u"rb"));
  EXPECT_EQ(EACCES, errno);

  dir.Write("other", "x");
  // The native rename would silently replace an existing target; this one must refuse it, and
  // "other" has to survive for the next rename.
  EXPECT_EQ(-1, _wrename(dir.Path(u"other").c_str(), path.c_str()));
  EXPECT_EQ(EACCES, errno);
  EXPECT_EQ(0, _wrename(dir.Path(u"other").c_str(), dir.Path(u"renamed").c_str()));
  EXPECT_EQ(0, _wremove(dir.Path(u"renamed").c_str()));
  // The first removal took the file away, so the second finds nothing.
  EXPECT_EQ(-1, _wremove(dir.Path(u"renamed").c_str()));
  EXPECT_EQ(ENOENT, errno);
}

}  // namespace
