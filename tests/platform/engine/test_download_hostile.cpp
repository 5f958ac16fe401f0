// The downloader against hostile sources: local reads of what is no file,
// addresses that smuggle a zero into a path, replies larger than the
// caller's limit, compressed replies that unpack without end and damaged
// encodings. Each ends promptly with a reason and leaves no file behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Gzip.h"
#include "LoopbackHttpServer.h"
#include "TempFolder.h"
#include "ThreadFileDownload.h"

namespace {

using namespace std::chrono_literals;

constexpr auto kWait = 20s;        // only a broken download waits this long
constexpr uint32_t kPromptMs = 3000;  // what a refused local read may take at most

struct Result {
  bool ok = false;
  std::string reply;
};

// Hands out results one at a time in order of arrival, so a test that calls Next once per request
// keeps the two in step.
class Recorder {
 public:
  static void Callback(void* user, const TDownloadData* data, const char* reply, bool ok) {
    auto* self = static_cast<Recorder*>(user);
    std::lock_guard<std::mutex> lock(self->m_mutex);
    self->m_results.push_back({ok, std::string(reply, static_cast<size_t>(data->replySize))});
    self->m_changed.notify_all();
  }
  Result Next() {
    std::unique_lock<std::mutex> lock(m_mutex);
    // On timeout m_taken stays put and a marker text is returned. Since ok is false there too, a
    // test that expects a failure must also look at the text to tell a real one from silence.
    if (!m_changed.wait_for(lock, kWait, [this] { return m_results.size() > m_taken; })) return {false, "(none)"};
    return m_results[m_taken++];
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::vector<Result> m_results;
  // Index of the next result to hand out; results stay in the vector after they are taken.
  size_t m_taken = 0;
};

// Produces the zlib format, which is what HTTP means by the "deflate" encoding. compress takes the
// buffer's capacity in `size` and replaces it with the length written, hence the resize
// afterwards.
std::string Deflate(const std::string& bytes) {
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::string out(size, '\0');
  compress(reinterpret_cast<Bytef*>(&out[0]), &size, reinterpret_cast<const Bytef*>(bytes.data()),
           static_cast<uLong>(bytes.size()));
  out.resize(size);
  return out;
}

// One scripted raw answer: the head's extra lines and the body.
struct Answer {
  // Cases fill this struct by position: headers, body, status, noLength. Each header line must
  // bring its own line break, because the handler adds only the blank line that ends the head.
  std::string headers;  // "Name: value\r\n" lines
  std::string body;
  std::string status = "200 OK";
  bool noLength = false;  // the body ends when the connection closes
};

class HostileTest : public ::testing::Test {
 protected:
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_server.Port()) + "/x"; }
  DString SystemPath(const std::string& name) const {
    std::string path = m_folder.Native(name);
    for (char& c : path)
      if (c == '/') c = '\\';
    return DString(path.c_str());
  }
  // Counts anything in the folder, so a leftover partial file under another name fails the check
  // too.
  bool FolderEmpty() const { return std::filesystem::is_empty(m_folder.native()); }
  // Sets the one answer given to every request, whatever its path, until the next call.
  void Serve(const Answer& answer) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_answer = answer;
  }

  TempFolder m_folder;
  Recorder m_recorder;
  // Declared after the folder and the recorder, so it is destroyed before the things its downloads
  // write to and call back.
  TThreadFileDownload m_downloader;
  std::mutex m_mutex;
  Answer m_answer;
  // Last member: it starts after the mutex and the answer exist and goes before them. The answer
  // is copied under the lock and sent outside it, so a client that stops reading early cannot
  // block Serve.
  LoopbackHttpServer m_server{[this](int connection, const std::string&) {
    Answer answer;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      answer = m_answer;
    }
    // Without the length the client learns the body's size only from the connection closing.
    const std::string length =
        answer.noLength ? "" : "Content-Length: " + std::to_string(answer.body.size()) + "\r\n";
    LoopbackHttpServer::SendAll(connection, "HTTP/1.1 " + answer.status + "\r\n" + length +
                                                "Connection: close\r\n" + answer.headers + "\r\n" + answer.body);
  }};
};

TEST_F(HostileTest, LocalReadsTakeRegularFilesOnly) {
  const std::string fifo = m_folder.Native("pipe");
  // Opening a pipe for reading normally blocks until a writer appears, and there is none here, so
  // a downloader that simply opened it would hang.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  m_folder.Write("secret", "private");
  struct Case {
    const char* name;
    std::string address;
    const char* reply;
  };
  // The device would deliver bytes without end. In the last case "%00" decodes to a zero byte, at
  // which a C string path ends, so an unchecked open would read "secret" instead of a name ending
  // in ".png".
  const Case cases[] = {
      {"a pipe by path", fifo, "not a regular file: "},
      {"a pipe by address", "file://" + fifo, "not a regular file: "},
      {"a device", "file:///dev/zero", "not a regular file: "},
      {"a folder", "file://" + m_folder.native(), "not a regular file: "},
      {"an escaped zero", "file://" + m_folder.Native("secret") + "%00.png", "invalid file address"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each source is tried into memory (empty target) and into a file, since an empty name is
    // passed as an empty DString.
    for (const char* target : {"", "out"}) {
      ASSERT_TRUE(m_downloader.DownLoadFile(target[0] ? SystemPath(target) : DString(), DString(c.address.c_str()),
                                            DString(), Recorder::Callback, &m_recorder));
      const bool ended = m_downloader.WaitIdle(kPromptMs);
      if (!ended) {
        // A reader stuck opening the pipe: a writer that comes and goes frees it.
        const int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        // A non-blocking open for writing fails when no reader has the pipe open, so there may be
        // no descriptor to close.
        if (writer >= 0) close(writer);
      }
      // Expected and not asserted, so that Next below still takes this request's result and later
      // cases stay aligned.
      EXPECT_TRUE(ended) << "the read did not end by itself";
      const Result r = m_recorder.Next();
      EXPECT_FALSE(r.ok);
      EXPECT_EQ(r.reply.rfind(c.reply, 0), 0u) << r.reply;
      EXPECT_FALSE(m_folder.Exists("out"));
    }
  }
  // A regular file still reads.
  ASSERT_TRUE(m_downloader.DownLoadFile(DString(), DString(("file://" + m_folder.Native("secret")).c_str()),
                                        DString(), Recorder::Callback, &m_recorder));
  const Result r = m_recorder.Next();
  EXPECT_TRUE(r.ok) << r.reply;
  EXPECT_EQ(r.reply, "private");
}

TEST_F(HostileTest, RepliesStopAtTheCallersLimit) {
  constexpr uint64_t kLimit = 64 * 1024;
  // 4 MiB is 64 times the limit, yet it packs down to a few kilobytes, so the size on the wire
  // gives no hint of the excess.
  const std::string zeros(4 * 1024 * 1024, '\0');
  struct Case {
    const char* name;
    Answer answer;
    const char* reply;
  };
  // The first two bodies are 65537 bytes, one over the limit: one is announced in Content-Length,
  // the other can be caught only by counting what arrives. The bombs pass both checks and must be
  // stopped while unpacking. The damaged stream begins with gzip's two signature bytes and then
  // breaks, while the cut one is valid as far as its 20 bytes go.
  const Case cases[] = {
      {"announced too large", {"", std::string(kLimit + 1, 'x')}, "reply too large"},
      {"too large, no length", {"", std::string(kLimit + 1, 'x'), "200 OK", true}, "reply too large"},
      {"a gzip bomb", {"Content-Encoding: gzip\r\n", zw_test::Gzip(zeros)}, "reply too large"},
      {"a deflate bomb", {"Content-Encoding: deflate\r\n", Deflate(zeros)}, "reply too large"},
      {"damaged gzip", {"Content-Encoding: gzip\r\n", "\x1f\x8b garbage that is no stream"},
       "the reply's encoding is damaged"},
      {"cut gzip", {"Content-Encoding: gzip\r\n", zw_test::Gzip(std::string(1000, 'a')).substr(0, 20)},
       "the reply's encoding is damaged"},
      {"an unknown encoding", {"Content-Encoding: br\r\n", "xx"}, "unsupported content encoding"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Answer& answer = c.answer;
    Serve(answer);
    for (const char* target : {"", "tile"}) {
      ASSERT_TRUE(m_downloader.DownLoadFile(target[0] ? SystemPath(target) : DString(), DString(Url().c_str()),
                                            DString(), Recorder::Callback, &m_recorder, kLimit));
      const Result r = m_recorder.Next();
      EXPECT_FALSE(r.ok);
      // The whole text must match here, so a timeout's "(none)" cannot pass for a refusal.
      EXPECT_EQ(r.reply, c.reply);
      EXPECT_TRUE(FolderEmpty()) << "no file after a failure";
    }
  }
  // A compressed reply within the limit arrives unpacked.
  const std::string text(kLimit, 'w');
  // The text is exactly 65536 bytes unpacked, which shows that the limit itself is still allowed
  // and that it applies to the unpacked size.
  Serve({"Content-Encoding: gzip\r\n", zw_test::Gzip(text)});
  ASSERT_TRUE(m_downloader.DownLoadFile(SystemPath("tile"), DString(Url().c_str()), DString(), Recorder::Callback,
                                        &m_recorder, kLimit));
  const Result r = m_recorder.Next();
  EXPECT_TRUE(r.ok) << r.reply;
  EXPECT_EQ(m_folder.Read("tile"), text);
}

TEST_F(HostileTest, ARedirectToTheDiskIsNotFollowed) {
  m_folder.Write("secret", "private");
  // The body is empty and the status comes third. If the redirect were followed, "private" would
  // end up in "tile".
  Serve({"Location: file://" + m_folder.Native("secret") + "\r\n", "", "302 Found"});
  ASSERT_TRUE(m_downloader.DownLoadFile(SystemPath("tile"), DString(Url().c_str()), DString(), Recorder::Callback,
                                        &m_recorder));
  const Result r = m_recorder.Next();
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(m_folder.Exists("tile"));
}

TEST_F(HostileTest, ATrickleEndsAtTheTimeout) {
  constexpr uint32_t kTimeoutMs = 400;
  constexpr auto kByteEvery = 50ms;  // well above the low-speed floor
  constexpr int kMostBytes = 200;    // ten seconds' worth: far past the timeout
  // Sends one byte every 50 ms, so the transfer never stalls; a check for silence alone would let
  // it run the full ten seconds. At 400 ms only about eight bytes have gone out.
  LoopbackHttpServer trickle{[&](int connection, const std::string&) {
    LoopbackHttpServer::SendAll(connection, LoopbackHttpServer::Head("200 OK", "image/png", kMostBytes));
    for (int i = 0; i < kMostBytes; ++i) {
      // MSG_NOSIGNAL turns a vanished client into an error return instead of a SIGPIPE that would
      // end the test process. Returning then also lets the handler finish early.
      if (send(connection, "t", 1, MSG_NOSIGNAL) != 1) return;
      std::this_thread::sleep_for(kByteEvery);
    }
  }};
  const std::string address = "http://127.0.0.1:" + std::to_string(trickle.Port()) + "/pic.png";
  for (const char* target : {"", "out"}) {
    SCOPED_TRACE(target);
    const auto start = std::chrono::steady_clock::now();
    // The size limit is passed only because the timeout comes after it in the argument list.
    ASSERT_TRUE(m_downloader.DownLoadFile(target[0] ? SystemPath(target) : DString(), DString(address.c_str()),
                                          DString(), Recorder::Callback, &m_recorder,
                                          TThreadFileDownload::kDefaultMaxBytes, kTimeoutMs));
    const Result result = m_recorder.Next();
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.reply, "(none)");
    // Five seconds lies between the 0.4 s timeout and the 10 s of a full transfer, leaving room
    // for a slow machine while still telling the two apart.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    EXPECT_TRUE(FolderEmpty());
  }
}

}  // namespace
