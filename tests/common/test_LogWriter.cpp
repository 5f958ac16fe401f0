/*
 * Checks the log writer by comparing whole files, byte for byte, with text built from the byte
 * order mark, the marker line and a fixed time stamp. Some tests write through their own
 * TLogWriter, others through LogLine, which reaches the writer put in place by Install. That
 * writer, the fake clock, the data folder and the time zone bias are process-wide, so the fixture
 * resets them after each test.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include <windows.h>

#include "CommonTesting.h"
#include "DString.h"
#include "LogWriter.h"
#include "StringNomFitx.h"
#include "Temps.h"

namespace {

const std::string kBom = "\xEF\xBB\xBF";
// The fixture's fake clock value, 1709629651000 ms, read as UTC. Changing one means changing the
// other.
const std::string kStamp = "2024-03-05 09:07:31";
const std::string kMarker = "\r\n*****";

// An entry opens with its line break instead of ending with one, so the log has no trailing
// newline.
std::string Line(const std::string& text, const std::string& indent = "") {
  return "\r\n" + kStamp + "  " + indent + text;
}

// A fresh folder, the test clock at kStamp and no process-wide writer; all
// undone afterwards.
class LogWriterTest : public TempFolderTest {
 protected:
  LogWriterTest() { zw_clock::UseFake(true, 1709629651000ULL); }
  // Runs before the base class destructor, so the installed writer is dropped while the temporary
  // folder fixture still exists.
  ~LogWriterTest() override {
    TLogWriter::Install(nullptr);
    TStringNomFitx::SetDataFolder("");
    SetTimeZoneBias(0);
    zw_clock::UseFake(false);
  }

  std::string System(const std::string& name) const { return Path(name).Get_str(); }
};

TEST_F(LogWriterTest, LinesAreAppendedWithStampMarkerAndIndent) {
  TLogWriter log(System("app.log").c_str(), TLogWriterOptions());
  log.Write("first");
  log.SetIndent(2);
  log.Write("second\n", 1);
  log.Write("third");
  // The marker precedes each entry, not just the first. Indent 2 becomes six spaces, three per
  // level, and the newline at the end of "second" is dropped.
  EXPECT_EQ(Get("app.log"), kBom + kMarker + Line("first") + kMarker + Line("second", "      ") +
                                 kMarker + Line("third", "      "));
}

TEST_F(LogWriterTest, WithoutMarkerLinesStillGoToTheEnd) {
  Put("app.log", kBom + "earlier lines");
  TLogWriterOptions options;
  options.noRunMarker = true;
  TLogWriter log(System("app.log").c_str(), options);
  log.Write("one");
  log.Write("two");
  // The existing text already starts with a byte order mark, so no second one may appear in the
  // middle of the file.
  EXPECT_EQ(Get("app.log"), kBom + "earlier lines" + Line("one") + Line("two"));
}

TEST_F(LogWriterTest, DisabledWriterWritesNothing) {
  TLogWriter log(System("app.log").c_str(), TLogWriterOptions());
  log.SetEnabled(false);
  log.Write("hidden");
  // Neither constructing the writer nor a disabled write may create the file.
  EXPECT_FALSE(Exists("app.log"));
  log.SetEnabled(true);
  log.Write("shown");
  EXPECT_EQ(Get("app.log"), kBom + kMarker + Line("shown"));
}

TEST_F(LogWriterTest, RelativePathGoesIntoTheDataFolder) {
  TStringNomFitx::SetDataFolder(System("").c_str());
  TLogWriter log("logs\\app.log", TLogWriterOptions());
  log.Write("here");
  // Only the name of the relative path is kept: "logs" is dropped, and the file lands directly in
  // the data folder.
  EXPECT_EQ(Get("app.log"), kBom + kMarker + Line("here"));
}

TEST_F(LogWriterTest, TimestampIsLocalTime) {
  // The bias is in seconds and is subtracted from UTC: 09:07:31 plus 5400 seconds is 10:37:31.
  SetTimeZoneBias(-5400.0);
  EXPECT_EQ(std::string(LogTimestamp().Get_str()), "2024-03-05 10:37:31");
}

TEST_F(LogWriterTest, FullLogRotatesToOld) {
  // With the mark this is 499993 bytes. The entry adds 45, a marker of 7 and a line of 38, giving
  // 500038. Rotation comes after the write, so the line that fills the log still belongs to the
  // old file.
  const std::string old = kBom + std::string(499990, 'x');
  Put("app.log", old);
  TLogWriterOptions options;
  options.rotate = true;
  TLogWriter log(System("app.log").c_str(), options);
  log.Write("last of the old");
  EXPECT_EQ(Get("app.OLD"), old + kMarker + Line("last of the old"));
  EXPECT_EQ(Get("app.log"), kBom + " ");
  log.Write("first of the new");
  EXPECT_EQ(Get("app.log"), kBom + " " + kMarker + Line("first of the new"));
}

TEST_F(LogWriterTest, FailedRotationKeepsTheLog) {
  const std::string old = kBom + std::string(499995, 'x');
  Put("app.log", old);
  ASSERT_EQ(mkdir(Native("app.OLD").c_str(), 0755), 0);  // the move cannot take this name
  // A folder with content cannot be replaced by a move, and the kept file shows that the failed
  // rotation left it alone.
  Put("app.OLD/keep", "k");
  TLogWriterOptions options;
  options.rotate = true;
  auto log = std::make_shared<TLogWriter>(System("app.log").c_str(), options);
  TLogWriter::Install(log);
  LogLine("one");
  LogLine("two");
  EXPECT_EQ(Get("app.log"), old + kMarker + Line("one") + kMarker + Line("two"));
  EXPECT_EQ(Get("app.OLD/keep"), "k");
}

TEST_F(LogWriterTest, NumberedNamesWhenTheLogCannotBeOpened) {
  // A folder holding the log's name makes opening it as a file fail.
  ASSERT_EQ(mkdir(Native("app.log").c_str(), 0755), 0);
  TLogWriterOptions options;
  options.numberedNames = true;
  TLogWriter log(System("app.log").c_str(), options);
  log.Write("a");
  log.Write("b");
  EXPECT_EQ(Get("app-01.log"), kBom + kMarker + Line("a") + kMarker + Line("b"));

  // The writer looks for the numbered file again on each write and continues the highest one
  // present, so "c" follows the older text in app-02.log rather than starting app-03.log.
  Put("app-02.log", kBom + "older");
  log.Write("c");
  EXPECT_EQ(Get("app-02.log"), kBom + "older" + kMarker + Line("c"));
  EXPECT_FALSE(Exists("app-03.log"));

  TLogWriter plain(System("app.log").c_str(), TLogWriterOptions());
  plain.Write("dropped");  // nowhere to go: the line is lost, nothing else
  EXPECT_FALSE(Exists("app-03.log"));
}

TEST_F(LogWriterTest, LogLineNeedsAnInstalledWriter) {
  // Without an installed writer the call does nothing, and the line is not kept for a later one.
  LogLine("nobody listens");
  auto log = std::make_shared<TLogWriter>(System("app.log").c_str(), TLogWriterOptions());
  TLogWriter::Install(log);
  EXPECT_EQ(TLogWriter::Installed(), log);
  LogLine("heard", 1);
  TLogWriter::Install(nullptr);
  LogLine("nobody again");
  EXPECT_EQ(Get("app.log"), kBom + kMarker + Line("heard"));
}

TEST_F(LogWriterTest, ConcurrentWritersLoseNoLine) {
  auto log = std::make_shared<TLogWriter>(System("app.log").c_str(), TLogWriterOptions());
  TLogWriter::Install(log);
  const int kThreads = 4, kLines = 100;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < kLines; ++i) {
        LogLine(("thread " + std::to_string(t) + " line " + std::to_string(i)).c_str());
      }
    });
  }
  for (std::thread& t : threads) t.join();

  std::string content = Get("app.log");
  ASSERT_EQ(content.compare(0, kBom.size(), kBom), 0);
  std::multiset<std::string> lines;
  // The clock stands still, so all entries share this exact prefix and can be matched as plain
  // text.
  const std::string entry = kMarker + "\r\n" + kStamp + "  ";
  for (size_t at = kBom.size(); at < content.size();) {
    // An entry must start exactly where the previous one ended. Two writes mixed together would
    // break the prefix here and stop the loop.
    ASSERT_EQ(content.compare(at, entry.size(), entry), 0) << "at byte " << at;
    at += entry.size();
    size_t next = content.find(kMarker, at);
    if (next == std::string::npos) next = content.size();
    lines.insert(content.substr(at, next - at));
    at = next;
  }
  std::multiset<std::string> expected;
  for (int t = 0; t < kThreads; ++t) {
    for (int i = 0; i < kLines; ++i) {
      expected.insert("thread " + std::to_string(t) + " line " + std::to_string(i));
    }
  }
  // Threads may finish in any order, so order is ignored, but a multiset still reveals a lost or
  // doubled line among the 400.
  EXPECT_EQ(lines, expected);
}

}  // namespace
