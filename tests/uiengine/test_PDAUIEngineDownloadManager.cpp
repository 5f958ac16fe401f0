/*
 * Runs picture downloads from a loopback HTTP server into an image box of a test skin page. A test
 * starts a download with Fetch, then drives the engine's ticks with TickUntil, which also moves
 * the fake clock, until the bitmap, the request count or the temporary folder shows the expected
 * state. The page's received events tell whether the end was reported, and the files left behind
 * show how downloads are named and removed. The completion text and the type guess are checked
 * without an engine.
 */
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "LoopbackHttpServer.h"
#include "PDAUIEngineDownloadManager.h"
#include "TestPeer.h"
#include "elements/ElementTesting.h"
#include "elements/PDAUIEngineElementImageBox.h"

namespace {

using zw_elementtest::ElementFixture;
using zw_elementtest::SkinPage;

class Downloads : public ElementFixture {
 protected:
  Downloads() {
    // The server member already exists here, but its handler reads png only when a request comes,
    // and requests start in the test bodies.
    std::ifstream in(std::string(ZW_SKIN_DATA) + "/skins/test/wide.png", std::ios::binary);
    png.assign(std::istreambuf_iterator<char>(in), {});
    std::filesystem::create_directory(folder.Native("tmp"));
    engine.temporaryFolder = DString(folder.Path(u"tmp").c_str());
  }
  std::string Address(const char* path) { return "http://127.0.0.1:" + std::to_string(server.Port()) + path; }
  bool Fetch(TPDAUIEngineElement* element, const char* path, const char* file = "") {
    return TTestPeer::DownloadManager(engine).GetBitmapAsync(element, DString(Address(path).c_str()), DString(file),
                                                             false);
  }
  // Runs the engine's ticks until done or some seconds of real time passed.
  template <class Done>
  bool TickUntil(Done done, int rounds = 500, int stepMs = 150) {
    // Each round gives the download 10 ms of real time and moves the engine's clock by stepMs. The
    // defaults make at least 5 s real and 500 * 150 ms = 75 s on the engine's clock.
    for (int i = 0; i < rounds && !done(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      zw_clock::Advance(stepMs);
      engine.OnTimerTick();
    }
    // Asked again, so that a condition met by the very last tick still counts.
    return done();
  }
  std::vector<std::string> TempFiles() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Native("tmp"))) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  std::string png;
  // Counts requests as they arrive, before the answer is sent; it does not show that a download
  // has ended.
  std::atomic<int> served{0};
  // Declared last and so destroyed first, while the png and the counter its handler uses still
  // exist.
  LoopbackHttpServer server{[this](int connection, const std::string& target) {
    ++served;
    if (target == "/huge.png") {
      // 16 * 1,048,576 + 1 = 16,777,217 bytes, one more than 16 MiB.
      const std::string huge((16u << 20) + 1, 'h');
      LoopbackHttpServer::SendAll(connection, LoopbackHttpServer::Head("200 OK", "image/png", huge.size()) + huge);
    } else if (target == "/pic.png" || target == "/typed") {
      // The two paths are opposites: "/typed" has a type but no extension, "/pic.png" an extension
      // but no type.
      LoopbackHttpServer::SendAll(connection,
                                  LoopbackHttpServer::Head("200 OK", target == "/typed" ? "image/png" : "", png.size()) + png);
    } else {
      LoopbackHttpServer::SendAll(connection, LoopbackHttpServer::Head("404 Not Found", "", 0));
    }
  }};
};

TEST_F(Downloads, ADownloadedPictureAppearsInItsImageBox) {
  SkinPage* page = Open("images");
  auto* box = dynamic_cast<TPDAUIEngineElementImageBox*>(page->Find("aspect"));
  ASSERT_NE(box, nullptr);
  // Cleared first, so that a non-null bitmap later can only come from the download.
  box->imageBitmap = nullptr;
  engine.PaintNow();
  EXPECT_EQ(engine.Pixel(20, 20), TColorIG(0, 0, 0));
  ASSERT_TRUE(Fetch(box, "/pic.png"));
  ASSERT_TRUE(TickUntil([&] { return box->imageBitmap != nullptr; }));
  EXPECT_EQ(page->received, std::vector<std::string>{"imageAsyncEnd"});
  engine.PaintNow();
  EXPECT_EQ(engine.Pixel(20, 20), TColorIG(200, 0, 0));
  // Served without a type, the address's ".png" names it.
  const std::vector<std::string> files = TempFiles();
  ASSERT_EQ(files.size(), 1u);
  const std::string prefix = "tempuiedm" + std::to_string(box->numericId);
  EXPECT_EQ(files[0].rfind(prefix, 0), 0u) << files[0];
  // Eight characters stand between the prefix with the element's number and the four of ".png".
  EXPECT_EQ(files[0].size(), prefix.size() + 8 + 4) << files[0];
  EXPECT_EQ(files[0].substr(files[0].size() - 4), ".png");
  TTestPeer::DownloadManager(engine).DeleteTempFiles();
  EXPECT_TRUE(TempFiles().empty());
}

// A failure leaves the picture as it was but still ends the wait: the page
// hears the end, once.
TEST_F(Downloads, FailuresEndTheWaitAndVanishedElementsChangeNothing) {
  SkinPage* page = Open("images");
  auto* box = dynamic_cast<TPDAUIEngineElementImageBox*>(page->Find("aspect"));
  TDibIG* before = box->imageBitmap;
  ASSERT_TRUE(Fetch(box, "/missing"));
  ASSERT_TRUE(TickUntil([&] { return served == 1; }));
  // The request has only been counted so far; twenty more rounds let the completion reach the
  // page, and would also show a second event.
  TickUntil([] { return false; }, 20);
  EXPECT_EQ(box->imageBitmap, before);
  EXPECT_EQ(page->received, std::vector<std::string>{"imageAsyncEnd"});
  page->received.clear();
  // The element's page closes before the picture arrives.
  ASSERT_TRUE(Fetch(box, "/typed"));
  // The box and the page are not touched after this; the remaining ticks only have to get through
  // a completion whose element is gone.
  engine.ClosePage(page, true);
  ASSERT_TRUE(TickUntil([&] { return served == 2; }));
  TickUntil([] { return false; }, 20);
}

// The wait for the file to go has 3000 rounds: at least 30 s of real time, but only 3000 * 20 ms =
// 60 s on the engine's clock.
TEST_F(Downloads, AHugePictureIsRefusedAndLeavesNoFile) {
  SkinPage* page = Open("images");
  auto* box = dynamic_cast<TPDAUIEngineElementImageBox*>(page->Find("aspect"));
  ASSERT_NE(box, nullptr);
  TDibIG* before = box->imageBitmap;
  ASSERT_TRUE(Fetch(box, "/huge.png"));
  ASSERT_TRUE(TickUntil([&] { return served == 1; }));
  // The partial file exists from the request on; the refusal removes it.
  // The wait is long in real time for a loaded machine, but short of the
  // picture timeout on the engine's clock, so that only the refusal ends it.
  EXPECT_TRUE(TickUntil([&] { return TempFiles().empty(); }, 3000, 20));
  // The file can vanish before the page hears of the end, so some more rounds pass before the
  // events are compared.
  TickUntil([] { return false; }, 20);
  EXPECT_EQ(box->imageBitmap, before);
  EXPECT_EQ(page->received, std::vector<std::string>{"imageAsyncEnd"});
  // Ends the download thread before the engine goes.
  TTestPeer::DownloadManager(engine).DeleteTempFiles();
}

TEST_F(Downloads, ARenamedPictureReplacesTheOldFile) {
  SkinPage* page = Open("images");
  auto* box = dynamic_cast<TPDAUIEngineElementImageBox*>(page->Find("aspect"));
  const std::string file = folder.Native("tmp/photo");
  // The unnamed stream closes at the end of the statement, so "old" is on disk before the download
  // starts.
  std::ofstream(file + ".png") << "old";
  // The given name has no extension; the served type adds ".png", which makes it collide with the
  // old file.
  ASSERT_TRUE(Fetch(box, "/typed", file.c_str()));
  box->imageBitmap = nullptr;
  ASSERT_TRUE(TickUntil([&] { return box->imageBitmap != nullptr; }));
  EXPECT_EQ(std::filesystem::file_size(file + ".png"), png.size());
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(DownloadText, CompletionTextAndMimeGuesses) {
  // Flags are written as 1 and 0, and the comma in the file name goes in unescaped.
  EXPECT_STREQ(TPDAUIEngineDownloadManager::CompletionText(12, true, DString("a,b.png"), DString("image/png"), false)
                   .Get_str(),
               "PDAUIEngineDownloadManager.GetBitmapAsyncEndInUIThread(12,1,a,b.png,image/png,0)");
  TDownloadCompletion parsed;
  // The brackets in the file name must not be taken for the end of the argument list, and an empty
  // type must not shift the flag after it.
  ASSERT_TRUE(ParseDownloadCompletion(
      TPDAUIEngineDownloadManager::CompletionText(7, false, DString("x(1).jpg"), DString(""), true), parsed));
  EXPECT_EQ(parsed.elementId, 7);
  EXPECT_FALSE(parsed.ok);
  EXPECT_STREQ(parsed.file.Get_str(), "x(1).jpg");
  EXPECT_TRUE(parsed.reload);
  // Extensions match without regard to case, both JPEG spellings give "image/jpg", and anything
  // else gives an empty type.
  const struct {
    const char* address;
    const char* mime;
  } table[] = {{"http://h/a.JPG", "image/jpg"}, {"http://h/a.jpeg", "image/jpg"}, {"http://h/a.png", "image/png"},
               {"http://h/a.gif", ""},          {"http://h/noext", ""}};
  for (const auto& row : table) {
    EXPECT_STREQ(TPDAUIEngineDownloadManager::GuessMimeType(DString(row.address)).Get_str(), row.mime) << row.address;
  }
}

}  // namespace
