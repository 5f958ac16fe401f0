/*
 * Runs TThreadFileDownload against a scripted loopback server, local files and fake answers, then
 * checks what the callback received and what is left on disk. A test sets up its replies or source
 * files, queues requests with a Recorder as the user pointer, and waits or cancels before it reads
 * the results. The server's handler, the download thread and the test thread share state only
 * under the mutexes of TestHttpServer and Recorder. Where a test has its own server, it is
 * declared before the downloader, so the downloader is destroyed first.
 */
#include "ThreadFileDownload.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "DownloadFake.h"
#include "LoopbackHttpServer.h"
#include "TempFolder.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto kWait = 20s;  // generous: only a broken download waits this long

// Scripted replies by path on a loopback HTTP server.
class TestHttpServer {
 public:
  // Finish sends the whole body and ignores `sent`. Close sends the first `sent` bytes and
  // returns. Hold sends the same part, then blocks the handler until the server object is
  // destroyed.
  enum class After { Finish, Close, Hold };
  struct Reply {
    // Tests fill this by position (status, contentType, body, sent, after), so reordering the
    // fields changes what their braces mean.
    std::string status = "200 OK";
    std::string contentType;
    std::string body;
    size_t sent = std::string::npos;  // body bytes sent before `after`
    After after = After::Finish;
  };

  // The destructor body runs before any member is destroyed, so a handler parked in Hold is
  // released before m_server is torn down. The flag is set under the lock so that Hold cannot miss
  // it between testing its condition and going to sleep.
  ~TestHttpServer() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_stopping = true;
    }
    m_changed.notify_all();
  }

  void Set(const std::string& path, const Reply& reply) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_replies[path] = reply;
  }
  // The part before the port is 17 characters long; the closed-port case below cuts the port out
  // by that number.
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_server.Port()) + path;
  }
  // True once a Hold reply has sent its first part.
  bool WaitHolding() {
    // m_holding is never reset, so this tells of the first Hold only; a second one on the same
    // server could not be waited for.
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, kWait, [this] { return m_holding; });
  }

 private:
  // Runs as m_server's handler. The reply is copied under the lock and sent without it, because
  // Hold locks the same non-recursive mutex and Set must not wait for a slow client.
  void Answer(int connection, const std::string& path) {
    Reply reply;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      auto it = m_replies.find(path);
      if (it == m_replies.end()) reply.status = "404 Not Found";
      else reply = it->second;
    }
    // The head announces the full body size even when less is sent. For "/cut" it promises 100000
    // bytes and 40000 follow, which is how the client can tell that the body is short.
    const size_t sent = reply.after == After::Finish ? reply.body.size() : reply.sent;
    LoopbackHttpServer::SendAll(connection, LoopbackHttpServer::Head(reply.status, reply.contentType,
                                                                     reply.body.size()) +
                                                reply.body.substr(0, sent));
    if (reply.after == After::Hold) Hold();
  }

  void Hold() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_holding = true;
    m_changed.notify_all();
    // There is no time limit here: only the destructor ends the wait. WaitHolding shares the
    // condition variable, so both sides test their own flag after each wake-up.
    m_changed.wait(lock, [this] { return m_stopping; });
  }

  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::map<std::string, Reply> m_replies;
  bool m_holding = false;
  bool m_stopping = false;
  // Last: it stops before the replies and the lock go.
  LoopbackHttpServer m_server{[this](int connection, const std::string& path) { Answer(connection, path); }};
};

// Holds copies of what one callback was given, so a test can inspect them after the callback has
// returned.
struct Completion {
  bool ok = false;
  std::string reply;
  std::string address, key, mimeType, localFile;
  std::thread::id thread;
};

// Collects callbacks from whatever thread they arrive on.
class Recorder {
 public:
  // `user` must be the Recorder passed with the request, and it must still be alive when the
  // callback comes.
  static void Callback(void* user, const TDownloadData* data, const char* reply, bool ok) {
    auto* self = static_cast<Recorder*>(user);
    Completion c;
    c.ok = ok;
    // The length comes from replySize and not from a terminating zero, so zero bytes inside a
    // reply are kept.
    c.reply.assign(reply, static_cast<size_t>(data->replySize));
    c.address = data->address.Get_str();
    c.key = data->key.Get_str();
    c.mimeType = data->mimeType.Get_str();
    c.localFile = data->localFile.Get_str();
    c.thread = std::this_thread::get_id();
    std::lock_guard<std::mutex> lock(self->m_mutex);
    self->m_done.push_back(c);
    // Notifying under the lock means m_changed is no longer touched once a waiter can go on. That
    // matters where a recorder lives for a single loop pass and is destroyed soon after WaitFor.
    self->m_changed.notify_all();
  }
  // Counts all completions since construction, not new ones, and returns false after kWait.
  bool WaitFor(size_t n) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, kWait, [this, n] { return m_done.size() >= n; });
  }
  // Returns a copy, so the caller can walk it while further callbacks arrive.
  std::vector<Completion> Done() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_done;
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::vector<Completion> m_done;
};

class DownloadTest : public ::testing::Test {
 protected:
  // Fake answers are set through static calls and belong to no test object; a leftover "*" answer
  // could otherwise serve the tests that follow.
  void TearDown() override { TDownloadFake::Clear(); }

  std::string Native(const std::string& name) const { return m_folder.Native(name); }
  // The same path in the system's "\" form.
  DString SystemPath(const std::string& name) const {
    std::string path = Native(name);
    for (char& c : path)
      if (c == '/') c = '\\';
    return DString(path.c_str());
  }
  void Put(const std::string& name, const std::string& bytes) const { m_folder.Write(name, bytes); }
  std::string Get(const std::string& name) const { return m_folder.Read(name); }
  // Only the listed names are in the folder (no partial file beside them).
  void ExpectFolderHolds(const std::vector<std::string>& names) const {
    // Directory order is unspecified, so the names found are sorted; callers must list theirs in
    // sorted order too. An empty list demands an empty folder.
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(m_folder.native()))
      found.push_back(entry.path().filename().string());
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, names);
  }

  TempFolder m_folder;
  Recorder m_recorder;
};

// A body larger than one network read, with every byte value in it.
std::string Payload(size_t size) {
  std::string bytes(size, 0);
  // The i / 251 term shifts the pattern so that neighbouring 256-byte blocks differ: byte 0 is 0,
  // but byte 256 is (1792 + 1) & 0xFF = 1. A block lost or written twice then shows up in the
  // comparison.
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  return bytes;
}

TEST_F(DownloadTest, HttpIntoFileCompletesWithItsDataOnTheDownloadThread) {
  TestHttpServer server;
  const std::string body = Payload(300000);
  // The mixed case and the parameter are deliberate input: the callback is expected to report
  // plain "image/png".
  server.Set("/photo.png", {"200 OK", "Image/PNG; charset=binary", body});
  TThreadFileDownload downloader;

  ASSERT_TRUE(downloader.DownLoadFile(SystemPath("photo"), server.Url("/photo.png").c_str(), "12#",
                                      Recorder::Callback, &m_recorder));
  ASSERT_TRUE(m_recorder.WaitFor(1));

  const Completion c = m_recorder.Done()[0];
  EXPECT_TRUE(c.ok) << c.reply;
  // With a target file the body goes to disk only, and the reply stays empty on success.
  EXPECT_EQ(c.reply, "");
  EXPECT_EQ(c.mimeType, "image/png");
  EXPECT_EQ(c.key, "12#");
  EXPECT_EQ(c.address, server.Url("/photo.png"));
  EXPECT_EQ(c.localFile, SystemPath("photo").Get_str());
  EXPECT_NE(c.thread, std::this_thread::get_id());
  // Compared inside EXPECT_TRUE so that a mismatch does not print 300000 bytes of binary data.
  EXPECT_TRUE(Get("photo") == body);
  ExpectFolderHolds({"photo"});
}

TEST_F(DownloadTest, HttpWithoutLocalFileHandsOverTheReply) {
  TestHttpServer server;
  // The explicit length is needed because a plain C string would end after "terms", at 16 bytes.
  // The text has 21 bytes, and 22 takes in the literal's own terminating zero, so a zero at the
  // end is tested as well.
  server.Set("/terms", {"200 OK", "", std::string("STATUS=OK\r\nterms\0text", 22)});
  TThreadFileDownload downloader;

  ASSERT_TRUE(downloader.DownLoadFile("", server.Url("/terms").c_str(), "", Recorder::Callback, &m_recorder));
  ASSERT_TRUE(m_recorder.WaitFor(1));

  const Completion c = m_recorder.Done()[0];
  EXPECT_TRUE(c.ok);
  EXPECT_EQ(c.reply, std::string("STATUS=OK\r\nterms\0text", 22));
  EXPECT_EQ(c.mimeType, "");
  EXPECT_EQ(c.localFile, "");
}

TEST_F(DownloadTest, LocalFileByPathAndByFileAddress) {
  const std::string body = Payload(70000);
  Put("source.bin", body);
  TThreadFileDownload downloader;

  ASSERT_TRUE(downloader.DownLoadFile(SystemPath("a.bin"), SystemPath("source.bin"), "a", Recorder::Callback,
                                      &m_recorder));
  const std::string url = "file://" + Native("source.bin");
  ASSERT_TRUE(downloader.DownLoadFile(SystemPath("b.bin"), url.c_str(), "b", Recorder::Callback, &m_recorder));
  ASSERT_TRUE(m_recorder.WaitFor(2));

  // The checks do not depend on which request finished first; the key in the trace names the one
  // that failed.
  for (const Completion& c : m_recorder.Done()) {
    SCOPED_TRACE(c.key);
    EXPECT_TRUE(c.ok) << c.reply;
    EXPECT_EQ(c.mimeType, "");
  }
  EXPECT_TRUE(Get("a.bin") == body);
  EXPECT_TRUE(Get("b.bin") == body);
}

TEST_F(DownloadTest, FailuresKeepNoPartialFileAndLeaveAnOldFileAlone) {
  TestHttpServer server;
  server.Set("/cut", {"200 OK", "image/png", Payload(100000), 40000, TestHttpServer::After::Close});
  server.Set("/missing-type", {"404 Not Found", "text/html", "gone"});
  int closedPort = 0;
  {
    TestHttpServer unused;
    // The server is destroyed at the end of this block and only its port number is kept, so the
    // later connection attempt finds no listener of this test.
    closedPort = std::stoi(unused.Url("").substr(17));
  }
  struct Case {
    const char* name;
    std::string address;
    const char* reply;  // expected start of the failure text
  };
  const Case cases[] = {
      {"server closes mid-body", server.Url("/cut"), ""},
      {"HTTP error", server.Url("/missing-type"), "HTTP 404"},
      {"connection refused", "http://127.0.0.1:" + std::to_string(closedPort) + "/x", ""},
      {"unsupported scheme", "gopher://127.0.0.1/x", "unsupported address"},
      {"missing local file", Native("nothing-here"), "cannot open"},
  };
  // One downloader serves all the cases, so each also shows that the failure before it did not
  // block the next request.
  TThreadFileDownload downloader;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Put("target", "old");
    // A fresh recorder for each case makes entry 0 the result of this case.
    Recorder recorder;
    ASSERT_TRUE(downloader.DownLoadFile(SystemPath("target"), c.address.c_str(), "", Recorder::Callback, &recorder));
    ASSERT_TRUE(recorder.WaitFor(1));
    const Completion done = recorder.Done()[0];
    EXPECT_FALSE(done.ok);
    EXPECT_FALSE(done.reply.empty());
    // rfind with position 0 can match only at the start, which makes this a prefix test. An empty
    // expected text matches anything, so for those cases the non-empty check above does the work.
    EXPECT_EQ(done.reply.rfind(c.reply, 0), 0u) << done.reply;
    EXPECT_EQ(Get("target"), "old");
    ExpectFolderHolds({"target"});
  }
}

TEST_F(DownloadTest, CancelStopsARunningDownloadAndEndsItBeforeReturning) {
  TestHttpServer server;
  server.Set("/slow", {"200 OK", "image/png", Payload(100000), 30000, TestHttpServer::After::Hold});
  TThreadFileDownload downloader;

  ASSERT_TRUE(downloader.DownLoadFile(SystemPath("slow"), server.Url("/slow").c_str(), "", Recorder::Callback,
                                      &m_recorder));
  // Without this wait the cancel could come before the transfer has begun and would test a queued
  // request instead.
  ASSERT_TRUE(server.WaitHolding());
  downloader.Cancel();

  // Read without WaitFor on purpose: the completion must already be there when Cancel returns.
  const std::vector<Completion> done = m_recorder.Done();
  ASSERT_EQ(done.size(), 1u);
  EXPECT_FALSE(done[0].ok);
  EXPECT_EQ(done[0].reply, "cancelled");
  ExpectFolderHolds({});
}

TEST_F(DownloadTest, CancelOfOneUserEndsOnlyItsQueuedRequestsAtOnce) {
  TestHttpServer server;
  server.Set("/slow", {"200 OK", "", Payload(1000), 10, TestHttpServer::After::Hold});
  Put("source", "local bytes");
  // Declared before the downloader so that it outlives it: the held request is still open at the
  // end of the test and may yet call back.
  Recorder other;
  TThreadFileDownload downloader;

  ASSERT_TRUE(downloader.DownLoadFile("", server.Url("/slow").c_str(), "running", Recorder::Callback, &other));
  // The first request must occupy the downloader before the second is added, or the local copy
  // could finish before it is cancelled.
  ASSERT_TRUE(server.WaitHolding());
  ASSERT_TRUE(downloader.DownLoadFile(SystemPath("queued"), SystemPath("source"), "queued", Recorder::Callback,
                                      &m_recorder));
  downloader.Cancel(&m_recorder);

  const std::vector<Completion> done = m_recorder.Done();
  ASSERT_EQ(done.size(), 1u);
  EXPECT_EQ(done[0].key, "queued");
  EXPECT_FALSE(done[0].ok);
  // A request that never started is completed by the cancelling thread itself, inside the Cancel
  // call.
  EXPECT_EQ(done[0].thread, std::this_thread::get_id());
  EXPECT_TRUE(other.Done().empty());
  ExpectFolderHolds({"source"});
}

TEST_F(DownloadTest, RejectedRequestsNeverCallBack) {
  TThreadFileDownload downloader;
  EXPECT_FALSE(downloader.DownLoadFile(SystemPath("x"), "", "", Recorder::Callback, &m_recorder));
  EXPECT_FALSE(downloader.DownLoadFile(SystemPath("x"), SystemPath("y"), "", nullptr, &m_recorder));
  // Waiting for idle first gives a wrongly queued request the time to call back before the
  // recorder is checked.
  EXPECT_TRUE(downloader.WaitIdle(1000));
  EXPECT_TRUE(m_recorder.Done().empty());
}

TEST_F(DownloadTest, ScriptedAnswersServeEveryDownloaderWithoutNetwork) {
  TDownloadFakeAnswer photo;
  photo.mimeType = "image/jpg";
  photo.body = "jpeg bytes";
  TDownloadFake::Answer("http://example.invalid/a.jpg", photo);
  TDownloadFakeAnswer refused;
  refused.ok = false;
  refused.error = "no route";
  // "*" answers addresses that have no answer of their own: a.jpg gets the photo, b.jpg the
  // refusal.
  TDownloadFake::Answer("*", refused);

  TThreadFileDownload* shared = TThreadFileDownload::GetInst();
  ASSERT_TRUE(shared->DownLoadFile(SystemPath("a"), "http://example.invalid/a.jpg", "1", Recorder::Callback,
                                   &m_recorder));
  ASSERT_TRUE(shared->DownLoadFile(SystemPath("b"), "http://example.invalid/b.jpg", "2", Recorder::Callback,
                                   &m_recorder));
  // The shared instance is not owned by the test, so both callbacks must be in before m_recorder
  // is destroyed.
  ASSERT_TRUE(m_recorder.WaitFor(2));

  const std::vector<Completion> done = m_recorder.Done();
  // Indexing by position relies on the two requests completing in the order they were queued.
  EXPECT_TRUE(done[0].ok);
  EXPECT_EQ(done[0].mimeType, "image/jpg");
  EXPECT_FALSE(done[1].ok);
  EXPECT_EQ(done[1].reply, "no route");
  EXPECT_EQ(Get("a"), "jpeg bytes");
  EXPECT_EQ(TDownloadFake::Served(), 2);
  ExpectFolderHolds({"a"});
}

}  // namespace
