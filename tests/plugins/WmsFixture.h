// The WMS plug-in loaded through the host, a loopback WMS server, a
// temporary folder for the definitions and tiles, and the test clock.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include "PlugInHost.h"
#include "TempFolder.h"
#include "WmsTestServer.h"
#include "wintime.h"

namespace wms_test {

class WmsTest : public ::testing::Test {
 protected:
  // Generous: only a stalled server waits for it. The largest replies (16 MB,
  // and 32 MB packed) took over 3 s on a machine loaded with parallel builds.
  static constexpr int kDownloadTimeoutMs = 30000;

  void SetUp() override {
    // Each test starts far from the last one's clock, so any cached token
    // has expired.
    static uint64_t epoch = 1700000000000ULL;
    epoch += 10000000ULL;
    zw_clock::UseFake(true, epoch);
    setenv("ZW_WMS_MAP_HOST", server.Host().c_str(), 1);
    setenv("ZW_WMS_TOKEN_HOST", server.Host().c_str(), 1);
    DString error;
    host = TPlugInHost::Load((std::string(ZW_PLUGIN_DIR) + "/libZuntePlugIn_WMS_CE.so").c_str(), error);
    ASSERT_TRUE(host) << error.Get_str();
    host->InitLogin("user", "secret");
    host->SetTempFolder(SystemPath("").c_str());
    host->Downloads().SetTimeout(kDownloadTimeoutMs);
  }
  void TearDown() override {
    host.reset();
    zw_clock::UseFake(false);
  }

  // The "\" form of a name in the temporary folder (the folder for "").
  std::string SystemPath(const std::string& name) const {
    std::string path = folder.Native(name);
    for (char& c : path)
      if (c == '/') c = '\\';
    return path;
  }
  // Writes a definition file; returns its path.
  std::string WriteMap(const std::string& name, const std::string& text) {
    folder.Write(name, text);
    return SystemPath(name);
  }
  std::string Url(const std::string& path) const { return "http://" + server.Host() + path; }

  TempFolder folder;
  WmsTestServer server;
  std::unique_ptr<TPlugInHost> host;
};

}  // namespace wms_test
