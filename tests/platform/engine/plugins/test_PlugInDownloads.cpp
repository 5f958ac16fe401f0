// The host's download service as a plug-in calls it: request checks, both
// modes over local files, and error texts that always fit their field.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "PlugInHost.h"
#include "PlugInInterface.h"
#include "TempFolder.h"

namespace {

class DownloadServiceTest : public ::testing::Test {
 protected:
  TPlugInDownloadRequest Request(int32_t mode, const char* url, const char* file = nullptr) {
    TPlugInDownloadRequest r;
    std::memset(&r, 0, sizeof r);
    r.size = sizeof r;
    r.mode = mode;
    r.url = url;
    r.file = file;
    return r;
  }
  int32_t Call(TPlugInDownloadRequest& r) {
    TPlugInDownloadService* service = downloads.Service();
    return service->download(service->context, &r);
  }

  TempFolder folder;
  TPlugInDownloads downloads;
};

TEST_F(DownloadServiceTest, RefusesRequestsItCannotServe) {
  char buffer[8];
  struct Case {
    const char* name;
    TPlugInDownloadRequest request;
    const char* error;
  };
  TPlugInDownloadRequest noBuffer = Request(kPlugInDownloadToMemory, "file:///x");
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
    TPlugInDownloadRequest r = c.request;
    EXPECT_EQ(Call(r), 0);
    EXPECT_STREQ(r.error, c.error);
  }
  // A record too short to hold the error text is not touched at all.
  TPlugInDownloadRequest shortRecord = Request(kPlugInDownloadToFile, "file:///x", "x");
  shortRecord.size = static_cast<int32_t>(offsetof(TPlugInDownloadRequest, error));
  EXPECT_EQ(Call(shortRecord), 0);
  EXPECT_STREQ(shortRecord.error, "");
  EXPECT_EQ(downloads.Log().size(), std::size(cases));
}

TEST_F(DownloadServiceTest, DownloadsIntoFilesAndBuffers) {
  folder.Write("source.bin", std::string("tile\0bytes", 10));
  const std::string source = "file://" + folder.Native("source.bin");
  const std::string target = folder.Native("copy.bin");
  TPlugInDownloadRequest toFile = Request(kPlugInDownloadToFile, source.c_str(), target.c_str());
  toFile.passThrough = 42;
  ASSERT_EQ(Call(toFile), 1) << toFile.error;
  EXPECT_EQ(folder.Read("copy.bin"), std::string("tile\0bytes", 10));
  ASSERT_EQ(downloads.Log().size(), 1u);
  EXPECT_EQ(downloads.Log()[0].passThrough, 42u);
  EXPECT_EQ(downloads.Log()[0].file, target);

  char buffer[10];
  TPlugInDownloadRequest toMemory = Request(kPlugInDownloadToMemory, source.c_str());
  toMemory.buffer = buffer;
  toMemory.capacity = sizeof buffer;
  ASSERT_EQ(Call(toMemory), 1) << toMemory.error;
  EXPECT_EQ(std::string(buffer, 10), std::string("tile\0bytes", 10));
  toMemory.capacity = 9;
  EXPECT_EQ(Call(toMemory), 0);
  EXPECT_STREQ(toMemory.error, "the reply does not fit the buffer");
}

TEST_F(DownloadServiceTest, ErrorTextsAreCutToTheirField) {
  const std::string missing = folder.Native(std::string(150, 'm'));
  const std::string out = folder.Native("out");
  TPlugInDownloadRequest r = Request(kPlugInDownloadToFile, missing.c_str(), out.c_str());
  EXPECT_EQ(Call(r), 0);
  EXPECT_EQ(std::strlen(r.error), sizeof r.error - 1);
  EXPECT_EQ(std::string(r.error).rfind("cannot open", 0), 0u) << r.error;
  EXPECT_FALSE(folder.Exists("out"));
}

}  // namespace
