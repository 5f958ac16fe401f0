// The host's download service as a plug-in calls it: request checks, both
// modes over local files, and error texts that always fit their field.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>
#include <memory>
#include <string>

#include "LoopbackHttpServer.h"
#include "PlugInHost.h"
#include "PlugInInterface.h"
#include "PlugInTiles.h"
#include "Gzip.h"
#include "TempFolder.h"

namespace {

// Drives the plug-in download service through its C-style function table against an HTTP server on
// the loopback address. A test fills a record with Request, hands it over through Call, and then
// checks the 1 or 0 returned, the texts written back into the record, the files in the temporary
// folder and the service's log. The server picks its reply from the path in the address, so a test
// chooses a behaviour by the Url it asks for. Service, folder and server belong to the fixture, so
// each test starts with an empty log.
class DownloadServiceTest : public ::testing::Test {
 protected:
  // The record borrows url and file as bare pointers, so callers keep the strings in named locals
  // that outlive the call; a temporary's c_str() would dangle.
  TPlugInDownloadRequest Request(int32_t mode, const char* url, const char* file = nullptr) {
    TPlugInDownloadRequest r;
    // Zeroing gives a null buffer, zero capacity and empty texts, which the refusal cases below
    // rely on.
    std::memset(&r, 0, sizeof r);
    r.size = sizeof r;
    r.mode = mode;
    r.url = url;
    r.file = file;
    return r;
  }
  // Takes the record by reference because the service writes its error and reply texts into it.
  int32_t Call(TPlugInDownloadRequest& r) {
    TPlugInDownloadService* service = downloads.Service();
    return service->download(service->context, &r);
  }

  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(server.Port()) + path;
  }
  // The server's answers: a small tile, a reply past the tile limit, a
  // gzip body that unpacks past it, a redirect to the disk.
  void Answer(int connection, const std::string& target) {
    // The explicit length 10 keeps the zero byte inside the body (4 + 1 + 5); without it the
    // string would end after "tile". Paths not matched below, such as /getToken and /wms, get this
    // reply too.
    std::string head = "Content-Type: image/png\r\n", body = std::string("tile\0bytes", 10), status = "200 OK";
    if (target == "/huge") body.assign(kMaxTileBytes + 1, 'h');
    if (target == "/bomb") {
      head += "Content-Encoding: gzip\r\n";
      // Content-Length below counts the packed bytes, so the header does not reveal that the body
      // unpacks to one byte over the limit.
      body = zw_test::Gzip(std::string(kMaxTileBytes + 1, '\0'));
    }
    if (target == "/moved") {
      status = "302 Found";
      // Replaces the Content-Type header instead of adding to it. The target is read at reply
      // time, so a test sets redirect before it makes the request.
      head = "Location: " + redirect + "\r\n";
      body.clear();
    }
    LoopbackHttpServer::SendAll(connection, "HTTP/1.1 " + status + "\r\nContent-Length: " +
                                                std::to_string(body.size()) + "\r\nConnection: close\r\n" + head +
                                                "\r\n" + body);
  }

  TempFolder folder;
  TPlugInDownloads downloads;
  std::string redirect;
  // Declared last, so it is built after the members its callback uses and destroyed before them.
  LoopbackHttpServer server{[this](int connection, const std::string& target) { Answer(connection, target); }};
};

TEST_F(DownloadServiceTest, RefusesRequestsItCannotServe) {
  char buffer[8];
  struct Case {
    const char* name;
    TPlugInDownloadRequest request;
    const char* error;
  };
  TPlugInDownloadRequest noBuffer = Request(kPlugInDownloadToMemory, "file:///x");
  // Address and file are both given, so only the mode can be the reason for refusal.
  TPlugInDownloadRequest badMode = Request(7, "file:///x", "x");
  TPlugInDownloadRequest noCapacity = Request(kPlugInDownloadToMemory, "file:///x");
  noCapacity.buffer = buffer;
  const Case cases[] = {
      {"no address", Request(kPlugInDownloadToFile, nullptr, "x"), "no address to download"},
      {"empty address", Request(kPlugInDownloadToFile, "", "x"), "no address to download"},
      {"no file", Request(kPlugInDownloadToFile, "file:///x"), "no file to download into"},
      {"no buffer", noBuffer, "no buffer to download into"},
      {"no capacity", noCapacity, "no buffer to download into"},
      {"unknown mode", badMode, "unknown download mode"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Works on a copy, since the table is const and the call writes the error into the record.
    TPlugInDownloadRequest r = c.request;
    EXPECT_EQ(Call(r), 0);
    EXPECT_STREQ(r.error, c.error);
  }
  // A record too short to hold the error text is not touched at all.
  TPlugInDownloadRequest shortRecord = Request(kPlugInDownloadToFile, "file:///x", "x");
  // The declared size ends exactly where the error field begins.
  shortRecord.size = static_cast<int32_t>(offsetof(TPlugInDownloadRequest, error));
  EXPECT_EQ(Call(shortRecord), 0);
  EXPECT_STREQ(shortRecord.error, "");
  // The six refused requests are logged, but the short record adds no entry.
  EXPECT_EQ(downloads.Log().size(), std::size(cases));
}

TEST_F(DownloadServiceTest, DownloadsIntoFilesAndBuffers) {
  const std::string source = Url("/tile");
  const std::string target = folder.Native("copy.bin");
  TPlugInDownloadRequest toFile = Request(kPlugInDownloadToFile, source.c_str(), target.c_str());
  // An arbitrary value that has to come back unchanged in the log entry.
  toFile.passThrough = 42;
  ASSERT_EQ(Call(toFile), 1) << toFile.error;
  EXPECT_EQ(folder.Read("copy.bin"), std::string("tile\0bytes", 10));
  EXPECT_STREQ(toFile.reply1, "image/png");
  ASSERT_EQ(downloads.Log().size(), 1u);
  EXPECT_EQ(downloads.Log()[0].passThrough, 42u);
  EXPECT_EQ(downloads.Log()[0].file, target);

  char buffer[10];
  TPlugInDownloadRequest toMemory = Request(kPlugInDownloadToMemory, source.c_str());
  toMemory.buffer = buffer;
  toMemory.capacity = sizeof buffer;
  ASSERT_EQ(Call(toMemory), 1) << toMemory.error;
  EXPECT_EQ(std::string(buffer, 10), std::string("tile\0bytes", 10));
  // One byte less than the 10-byte reply, where the exact fit above succeeded.
  toMemory.capacity = 9;
  EXPECT_EQ(Call(toMemory), 0);
  EXPECT_STREQ(toMemory.error, "the reply does not fit the buffer");
}

TEST_F(DownloadServiceTest, ErrorTextsAreCutToTheirField) {
  // With 150 letters in the file name alone, the message quoting the address outgrows the error
  // field.
  const std::string missing = "file://" + folder.Native(std::string(150, 'm'));
  const std::string out = folder.Native("out");
  TPlugInDownloadRequest r = Request(kPlugInDownloadToFile, missing.c_str(), out.c_str());
  EXPECT_EQ(Call(r), 0);
  // The text fills the field up to its last byte, which holds the terminator.
  EXPECT_EQ(std::strlen(r.error), sizeof r.error - 1);
  EXPECT_EQ(std::string(r.error).rfind("not an http or https address: file://", 0), 0u) << r.error;
  EXPECT_FALSE(folder.Exists("out"));
}

// Only the network: a plug-in's address never reaches a file of the disk,
// however it is written or wherever the server sends it.
TEST_F(DownloadServiceTest, NeverReadsTheDisk) {
  folder.Write("secret", "private");
  const std::string secret = folder.Native("secret");
  const std::string out = folder.Native("out");
  redirect = "file://" + secret;
  // In order: a file address, a bare path, a file address with an encoded zero byte before an
  // image ending, another scheme, and an http address that redirects to the file.
  const std::string addresses[] = {"file://" + secret, secret, "file://" + secret + "%00.png",
                                   "ftp://127.0.0.1/secret", Url("/moved")};
  for (const std::string& address : addresses) {
    SCOPED_TRACE(address);
    TPlugInDownloadRequest r = Request(kPlugInDownloadToFile, address.c_str(), out.c_str());
    EXPECT_EQ(Call(r), 0);
    // The wording may differ from one address to the next, so only the presence of a text is
    // checked.
    EXPECT_STRNE(r.error, "");
    EXPECT_FALSE(folder.Exists("out"));
  }
}

// A file download takes no more than a tile may be, whatever the server
// sends or how it packs it, and leaves nothing behind.
TEST_F(DownloadServiceTest, FilesStopAtTheTileLimit) {
  const std::string out = folder.Native("out");
  for (const std::string path : {"/huge", "/bomb"}) {
    SCOPED_TRACE(path);
    const std::string address = Url(path);
    TPlugInDownloadRequest r = Request(kPlugInDownloadToFile, address.c_str(), out.c_str());
    EXPECT_EQ(Call(r), 0);
    EXPECT_STREQ(r.error, "reply too large");
    EXPECT_FALSE(folder.Exists("out"));
    // The same name with .part added must be gone as well, not just the target.
    EXPECT_FALSE(folder.Exists("out.part"));
  }
}

// The log keeps the last requests only, and no key or token in them.
TEST_F(DownloadServiceTest, TheLogIsShortAndKeepsNoSecrets) {
  const std::string out = folder.Native("out");
  const std::string keyed = Url("/getToken?key=7302958164&x=1");
  const std::string tile = Url("/wms?a=1&GPPKEY=secret%20token&bbox=1,2");
  // Five requests more than the log holds, so the oldest must drop out. The last index is
  // kLogEntries + 4, so the checks on the final two entries need an even kLogEntries for the tile
  // address to come last.
  for (size_t i = 0; i < TPlugInDownloads::kLogEntries + 5; ++i) {
    TPlugInDownloadRequest r = Request(kPlugInDownloadToFile, (i % 2 ? keyed : tile).c_str(), out.c_str());
    Call(r);
  }
  ASSERT_EQ(downloads.Log().size(), TPlugInDownloads::kLogEntries);
  // Only the value up to the next & is masked; the parameter's name and those around it stay
  // readable.
  EXPECT_EQ(downloads.Log().back().url, Url("/wms?a=1&GPPKEY=***&bbox=1,2"));
  EXPECT_EQ(downloads.Log()[downloads.Log().size() - 2].url, Url("/getToken?key=***&x=1"));
  for (const auto& entry : downloads.Log()) {
    EXPECT_EQ(entry.url.find("secret"), std::string::npos) << entry.url;
    EXPECT_EQ(entry.url.find("7302958164"), std::string::npos) << entry.url;
  }
}

// What the service wrote is the host's to delete: one file, or all of them,
// and all when the service goes.
TEST_F(DownloadServiceTest, DeletesTheFilesItWrote) {
  const std::string address = Url("/tile");
  folder.Write("mine", "not downloaded");
  // A service of its own, held by pointer, so the test can destroy it midway and look at the
  // folder afterwards.
  auto downloaded = std::make_unique<TPlugInDownloads>();
  for (const char* name : {"a", "b", "c"}) {
    const std::string target = folder.Native(name);
    TPlugInDownloadRequest r = Request(kPlugInDownloadToFile, address.c_str(), target.c_str());
    // Call would use the fixture's service, so this one is invoked directly.
    TPlugInDownloadService* service = downloaded->Service();
    ASSERT_EQ(service->download(service->context, &r), 1) << r.error;
  }
  downloaded->DeleteDownloaded(DString(folder.Native("a").c_str()));
  downloaded->DeleteDownloaded(DString(folder.Native("mine").c_str()));
  EXPECT_FALSE(folder.Exists("a"));
  EXPECT_TRUE(folder.Exists("b"));
  EXPECT_TRUE(folder.Exists("mine")) << "not one of its downloads";
  // Destroying the service removes b and c, which it still had on record, and leaves the file it
  // did not write.
  downloaded.reset();
  EXPECT_FALSE(folder.Exists("b"));
  EXPECT_FALSE(folder.Exists("c"));
  EXPECT_TRUE(folder.Exists("mine"));
}

}  // namespace
