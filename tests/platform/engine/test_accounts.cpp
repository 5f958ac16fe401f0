// The engine's side of the online accounts and of the user's pictures: the
// picture size read from a header before decoding, the credential store's
// file, and the login service asking a login server on the loopback.
#include <gtest/gtest.h>

#include <filesystem>

#include <stdlib.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "Comandas.h"
#include "ConfigEngine.h"
#include "CredentialStore.h"
#include "Credentials.h"
#include "DibIGformat.h"
#include "LoopbackHttpServer.h"
#include "SafeSave.h"
#include "ServicioLogin.h"
#include "TempFolder.h"

namespace {

// Taking ints lets byte values above 127 be listed without a narrowing error. Zero bytes are
// appended like the rest, since std::string keeps its length apart.
std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out += static_cast<char>(v);
  return out;
}

// The most significant byte comes first, as PNG stores its numbers: 20000 is 0x4E20 and becomes 00
// 00 4E 20.
std::string Big32(uint32_t v) { return Bytes({int(v >> 24), int((v >> 16) & 255), int((v >> 8) & 255), int(v & 255)}); }

// A PNG's signature and header chunk for a picture of w x h, and no pixels.
std::string PngHeader(uint32_t w, uint32_t h) {
  // The header chunk holds 4 + 4 + 5 = 13 bytes, the length written before its name. The closing
  // four bytes sit where the CRC goes and are zero, so these cases need a reader that does not
  // check it.
  return Bytes({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}) + Big32(13) + "IHDR" + Big32(w) + Big32(h) +
         Bytes({8, 6, 0, 0, 0}) + Big32(0);
}

// A JPEG's start, an APP0 segment to skip, then a frame header of w x h.
std::string JpegHeader(int w, int h) {
  // A segment's length counts its own two bytes: 6 is 2 + "JFIF", and 11 is 2 + 1 + 2 + 2 + 1 + 3.
  // The height comes before the width, so swapped fields would show at 640 x 480.
  return Bytes({0xFF, 0xD8, 0xFF, 0xE0, 0, 6, 'J', 'F', 'I', 'F', 0xFF, 0xC2, 0, 11, 8, h >> 8, h & 255, w >> 8,
                w & 255, 1, 1, 0x11, 0});
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ImageHeaderTest, TheSizeComesFromTheHeaderAloneAndBrokenHeadersGiveNone) {
  struct Case {
    const char* name;
    std::string bytes;
    bool known;
    int width;
    int height;
  };
  // The cut PNG keeps 8 + 4 + 4 + 4 = 20 bytes and ends after its width; the JPEG cut to 12 bytes
  // ends right after the frame's marker. The overrunning segment claims 65535 bytes while two
  // follow its length. The BMP stores a height of -2, which is reported as 2.
  const Case cases[] = {
      {"png of 20000 x 20000", PngHeader(20000, 20000), true, 20000, 20000},
      {"png of 3 x 2", PngHeader(3, 2), true, 3, 2},
      {"png of width 0", PngHeader(0, 5), false, 0, 0},
      {"png cut in its header", PngHeader(7, 7).substr(0, 20), false, 0, 0},
      {"progressive jpeg after an app segment", JpegHeader(640, 480), true, 640, 480},
      {"jpeg cut before its frame", JpegHeader(640, 480).substr(0, 12), false, 0, 0},
      {"jpeg whose segment overruns", Bytes({0xFF, 0xD8, 0xFF, 0xE1, 0xFF, 0xFF, 1, 2}), false, 0, 0},
      {"bottom-up bmp", std::string("BM") + std::string(16, '\0') + Bytes({5, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF}), true,
       5, 2},
      {"text", "hello, this is no picture", false, 0, 0},
      {"nothing", "", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int width = 0, height = 0;
    DString error;
    EXPECT_EQ(TDibIGformat::LeeCabecera(c.bytes.data(), c.bytes.size(), width, height, &error), c.known);
    if (!c.known) {
      EXPECT_FALSE(error.IsEmpty());
      continue;
    }
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
  }
}

class CredentialStoreTest : public ::testing::Test {
 protected:
  // The write limit is set through a free function and so outlives the store objects; left at 10
  // bytes it would disturb the saves of later tests.
  void TearDown() override { SetSaveFailureAfterBytes(-1); }
  std::string Path() const { return folder.Native("Credentials.dat"); }
  TempFolder folder;
};

TEST_F(CredentialStoreTest, LoginsSurviveASaveUnreadableByOthersAndNotInPlainText) {
  TCredentialStore store;
  DString error;
  // No file exists yet, and that counts as a successful load. Load must come first because it
  // takes the path that Save, which has no path argument, writes to.
  ASSERT_TRUE(store.Load(Path(), error));
  Credentials("MyWayfen", nullptr, &store.Settings()).SetLogin("ana@example.org");
  ASSERT_TRUE(store.Save(error)) << error.Get_str();
  const std::string bytes = ReadAll(Path());
  EXPECT_EQ(bytes.find("ana@example.org"), std::string::npos);
  EXPECT_EQ(bytes.find("MyWayfen"), std::string::npos);
  struct stat info {};
  ASSERT_EQ(stat(Path().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // A second store reads the file afresh, so the values below cannot come from the first store's
  // memory.
  TCredentialStore again;
  ASSERT_TRUE(again.Load(Path(), error)) << error.Get_str();
  Credentials read("MyWayfen", nullptr, &again.Settings());
  EXPECT_STREQ(read.GetLogin().Get_str(), "ana@example.org");
  EXPECT_TRUE(read.IsLogIn());
}

TEST_F(CredentialStoreTest, ADamagedFileIsMovedAsideAndTheLoginsStartEmpty) {
  TCredentialStore store;
  DString error;
  ASSERT_TRUE(store.Load(Path(), error));
  Credentials("Friends", nullptr, &store.Settings()).SetLogin("marc@example.org");
  ASSERT_TRUE(store.Save(error));
  std::string bytes = ReadAll(Path());
  // The first case flips one bit of byte 30 and keeps the length, so the size cannot give it away.
  // The last is text of another kind that names a login, which must not be taken over.
  const struct {
    const char* name;
    std::string damaged;
  } cases[] = {{"a byte flipped", bytes.substr(0, 30) + char(bytes[30] ^ 0x40) + bytes.substr(31)},
               {"cut short", bytes.substr(0, bytes.size() / 2)},
               {"another file", "[ZunteWayfen configuration 1]\nCredentials/Friends/login=x\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The temporary stream is closed at the end of this statement, so the damaged bytes are in the
    // file before Load opens it.
    std::ofstream(Path(), std::ios::binary | std::ios::trunc) << c.damaged;
    // Removes the copy left by the previous round, or the check below could read old bytes. On the
    // first round there is none, which remove accepts.
    std::filesystem::remove(Path() + ".damaged");
    TCredentialStore reader;
    EXPECT_FALSE(reader.Load(Path(), error));
    EXPECT_NE(std::string(error.Get_str()).find("Credentials.dat"), std::string::npos) << error.Get_str();
    EXPECT_TRUE(reader.Settings().Snapshot().empty());
    // Nothing the user had is lost: the damaged file waits beside.
    EXPECT_EQ(ReadAll(Path() + ".damaged"), c.damaged);
    struct stat info {};
    EXPECT_NE(stat(Path().c_str(), &info), 0);
  }
}

TEST_F(CredentialStoreTest, ASaveThatCannotBeWrittenKeepsTheOldFile) {
  TCredentialStore store;
  DString error;
  ASSERT_TRUE(store.Load(Path(), error));
  Credentials("MyWayfen", nullptr, &store.Settings()).SetLogin("old@example.org");
  ASSERT_TRUE(store.Save(error));
  const std::string before = ReadAll(Path());
  Credentials("MyWayfen", nullptr, &store.Settings()).SetLogin("new@example.org");
  SetSaveFailureAfterBytes(10);  // the disk fills up during the write
  EXPECT_FALSE(store.Save(error));
  EXPECT_FALSE(store.LastError().IsEmpty());
  // The old file must stay the same byte for byte, which a save writing straight into it would
  // break.
  EXPECT_EQ(ReadAll(Path()), before);
  SetSaveFailureAfterBytes(-1);
  TCredentialStore reader;
  ASSERT_TRUE(reader.Load(Path(), error));
  EXPECT_STREQ(Credentials("MyWayfen", nullptr, &reader.Settings()).GetLogin().Get_str(), "old@example.org");
}

TEST(LoginServiceTest, TheServersAnswersAreReadStrictly) {
  struct Case {
    const char* reply;
    bool ok;
    const char* error;  // the start of the error, "" for a login
  };
  // An empty result means a login. A line end after OK is accepted, a longer word such as OKAY is
  // not, and DENIED needs a reason after it. With ok false the text is the cause of the failed
  // request, not the server's words.
  const Case cases[] = {{"OK", true, ""},
                        {"OK\r\n", true, ""},
                        {"DENIED wrong password", true, "The login was refused: wrong password"},
                        {"DENIED ", true, "The login server's answer cannot be read."},
                        {"<html>502 Bad Gateway</html>", true, "The login server's answer cannot be read."},
                        {"OKAY", true, "The login server's answer cannot be read."},
                        {"", true, "The login server's answer cannot be read."},
                        {"timed out", false, "The login server did not answer: timed out"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    EXPECT_STREQ(TServicioLogin::LeeRespuesta(c.reply, c.ok).Get_str(), c.error);
  }
}

// The service against a server on the loopback: what the server answers
// decides the login, and a server that never answers is given up in time.
class LoginServerTest : public ::testing::Test {
 protected:
  // XDG_DATA_HOME is the base folder of a user's data, so files stored below it land in the
  // temporary folder. The 400 ms limit must stay below the 1500 ms the silent server sleeps, or
  // that case would no longer test giving up.
  void SetUp() override {
    setenv("XDG_DATA_HOME", data.native().c_str(), 1);
    config.loginTimeoutMs.SetValor(400);
  }
  // Runs the login page's answer and waits (in real time) until the
  // service has an outcome.
  void Login(const char* password) {
    TServicioLogin service(config);
    const DString request = service.Solicitud("Maps");
    // Without a server the page is told why no login can work.
    const bool noServer = config.loginServer.GetValor().IsEmpty();
    EXPECT_STREQ(request.Get_str(), noServer ? "/service=Maps /command=3066 /msg=No login server is set up for "
                                               "this service.!@"
                                             : "/service=Maps /command=3066");
    Credentials("Maps").SetLogin("ana@example.org");
    // SetLogin also marks the service as logged in, as the credential test shows, so the flag is
    // cleared after it. In the other order the wait below would end at once without any answer.
    Credentials("Maps").SetLoggedIn(false);
    DString answer("/pwd=");
    answer << password << " /remember=true /fitx=!@";
    TCommandZuntemapadv command(3066, answer.Get_str());
    const auto start = std::chrono::steady_clock::now();
    service.Responde(command);
    // The call alone is timed, before the wait loop starts: Responde has to return without waiting
    // for the outcome.
    elapsedToAnswer = std::chrono::steady_clock::now() - start;
    // The record of the command keeps no password.
    EXPECT_TRUE(command.argumento.IsEmpty());
    const auto cap = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < cap && service.UltimoError().IsEmpty() && !Credentials("Maps").IsLogIn())
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    error = service.UltimoError().Get_str();
  }
  TempFolder data;
  TConfigStore store;
  TConfig config{&store};
  std::string error;
  std::chrono::steady_clock::duration elapsedToAnswer{};
};

TEST_F(LoginServerTest, AnOkLogsInAndTheServerHearsThePasswordEncoded) {
  // Declared before the server because the handler writes to it by reference.
  std::string target;
  LoopbackHttpServer server([&](int connection, const std::string& path) {
    target = path;
    LoopbackHttpServer::SendAll(connection, LoopbackHttpServer::Head("200 OK", "text/plain", 3) + "OK\n");
  });
  config.loginServer.SetValor(("http://127.0.0.1:" + std::to_string(server.Port()) + "/login").c_str());
  Login("s&cr=t!");
  EXPECT_EQ(error, "");
  EXPECT_TRUE(Credentials("Maps").IsLogIn());
  // Left as they are, the & and = in the password would split its field; they become %26 and %3D,
  // the @ becomes %40 and the ! becomes %21.
  EXPECT_EQ(target, "/login?service=Maps&login=ana%40example.org&pwd=s%26cr%3Dt%21");
}

TEST_F(LoginServerTest, GarbageOrSilenceIsReportedAndLeavesTheServiceLoggedOut) {
  struct Case {
    const char* name;
    std::function<void(int)> serve;
    const char* error;
  };
  // The first body is 2 + 7 = 9 bytes, since the second escape ends at the g, which is no hex
  // digit. The error page fails by its status and the last case by the time limit; both count as
  // no answer.
  const Case cases[] = {
      {"garbage", [](int c) { LoopbackHttpServer::SendAll(c, LoopbackHttpServer::Head("200 OK", "", 9) + "\x01\x02garbage"); },
       "The login server's answer cannot be read."},
      {"an error page", [](int c) { LoopbackHttpServer::SendAll(c, LoopbackHttpServer::Head("500 Oops", "", 4) + "oops"); },
       "The login server did not answer"},
      {"nothing", [](int) { std::this_thread::sleep_for(std::chrono::milliseconds(1500)); },
       "The login server did not answer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoopbackHttpServer server([&](int connection, const std::string&) { c.serve(connection); });
    config.loginServer.SetValor(("http://127.0.0.1:" + std::to_string(server.Port()) + "/login").c_str());
    Login("secret");
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    EXPECT_FALSE(Credentials("Maps").IsLogIn());
    // The caller (the user-interface thread) never waited for the server:
    // well below the silent server's 1.5 s, with room for a busy machine.
    EXPECT_LT(elapsedToAnswer, std::chrono::milliseconds(1000));
  }
}

TEST_F(LoginServerTest, WithoutAServerTheUserHearsWhy) {
  // loginServer is left empty here, so Login expects the message in the request itself, and it
  // comes again as the service's error after the answer.
  Login("secret");
  EXPECT_EQ(error, "No login server is set up for this service.");
  EXPECT_FALSE(Credentials("Maps").IsLogIn());
}

}  // namespace
