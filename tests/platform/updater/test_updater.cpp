// The updater stand-in records how it was started: its path, its arguments
// (escaped so that each stays on one line), the working folder and the time.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <ctime>
#include <filesystem>

#include "TempFolder.h"
#include "windows.h"

namespace {

// Starts the real updater program and reads back the text file it appends to.
class Updater : public ::testing::Test {
 protected:
  // The child process inherits this variable, so its records land in the test's own folder.
  void SetUp() override { setenv("XDG_DATA_HOME", folder_.native().c_str(), 1); }

  DWORD Run(const std::u16string& arguments, const std::u16string& workingFolder) {
    // The program path is quoted so that a space in it does not split it. The arguments go in as
    // given, so a test supplies its own quotes.
    std::u16string line = u"\"" + zw_path::FromNative(ZW_UPDATER_PROGRAM) + u"\" " + arguments;
    PROCESS_INFORMATION process{};
    // The command line is passed as a writable buffer because CreateProcessW may modify it.
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, workingFolder.c_str(), nullptr,
                        &process)) {
      // Stands for "not started"; the tests expect 0, so it fails them.
      return 0xFFFFFFFF;
    }
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(process.hProcess, INFINITE));
    DWORD code = 0xFFFFFFFF;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    return code;
  }

  std::string Records() const { return folder_.Read("ZunteWayfen/ZUpdater.txt"); }

  TempFolder folder_;
};

// The start time of a record as seconds since 1970.
time_t StartOf(const std::string& record) {
  std::tm utc{};
  const size_t at = record.find("start\t");
  // Skips the six characters of "start" and its tab. A missing or malformed time gives 0, which
  // the caller's lower bound rejects.
  if (at == std::string::npos || !strptime(record.c_str() + at + 6, "%Y-%m-%dT%H:%M:%S", &utc)) return 0;
  // The recorded time is UTC, so it must not pass through the local time zone as mktime would do.
  return timegm(&utc);
}

TEST_F(Updater, RecordsArgumentsFolderAndTimeAndExitsZero) {
  std::filesystem::create_directories(folder_.Native("work dir"));
  const time_t before = std::time(nullptr);
  ASSERT_EQ(0u, Run(u"-check \"two words\" 100%", folder_.Path(u"work dir")));
  const std::u16string program = zw_path::FromNative(ZW_UPDATER_PROGRAM);
  const std::u16string folder = folder_.Path(u"work dir");
  // The quotes are gone and the two words stay one argument, while the percent sign is written as
  // %25 because it introduces the escapes.
  const std::string expected = "program\t" + std::string(program.begin(), program.end()) +
                               "\nfolder\t" + std::string(folder.begin(), folder.end()) +
                               "\nargument\t-check\nargument\ttwo words\nargument\t100%25\nend\n";
  const std::string records = Records();
  ASSERT_NE(std::string::npos, records.find(expected)) << records;
  EXPECT_EQ(0u, records.find("start\t"));
  const time_t started = StartOf(records);
  // The record holds whole seconds, so one second of slack is allowed on either side.
  EXPECT_GE(started, before - 1);
  EXPECT_LE(started, std::time(nullptr) + 1);
}

TEST_F(Updater, EachStartAddsItsOwnRecord) {
  ASSERT_EQ(0u, Run(u"first", folder_.Path()));
  ASSERT_EQ(0u, Run(u"\"tab\there\"", folder_.Path()));
  const std::string records = Records();
  // The first record starts at offset 0, so searching from 1 finds the second.
  const size_t second = records.find("start\t", 1);
  ASSERT_NE(std::string::npos, second) << records;
  EXPECT_NE(std::string::npos, records.find("argument\tfirst\nend\n"));
  EXPECT_LT(records.find("argument\tfirst\n"), second);
  // A raw tab would look like the field separator, so it must appear as %09.
  EXPECT_NE(std::string::npos, records.find("argument\ttab%09here\nend\n", second)) << records;
}

}  // namespace
