// Rasters for the ECW plug-in's tests, written in the stand-in library's
// format, and the plug-in loaded through the host.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "NCSEcwRaster.h"
#include "PlugInHost.h"
#include "TempFolder.h"

namespace ecw_test {

inline std::string PlugInPath(const char* name) {
  return std::string(ZW_PLUGIN_DIR) + "/lib" + name + ".so";
}

// The pixel of a test image at (x, y), band b: distinct, easy to predict.
inline uint8_t Sample(int x, int y, int b) { return static_cast<uint8_t>(x * 7 + y * 13 + b * 85); }

class EcwTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zw_ncsecw::Reset();
    DString error;
    host = TPlugInHost::Load(PlugInPath("ZuntePlugIn_ECW").c_str(), error);
    ASSERT_TRUE(host) << error.Get_str();
  }
  void TearDown() override { zw_ncsecw::Reset(); }

  // Writes a width x height image of `bands` bands; returns its system path.
  std::string Write(const std::string& name, int width, int height, int bands,
                    zw_ncsecw::RasterHeader header = {}) {
    header.width = width;
    header.height = height;
    header.bands = static_cast<uint16_t>(bands);
    std::vector<uint8_t> pixels;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        for (int b = 0; b < bands; ++b) pixels.push_back(Sample(x, y, b));
    folder.Write(name, zw_ncsecw::EncodeRaster(header, pixels));
    return SystemPath(name);
  }
  std::string SystemPath(const std::string& name) const {
    std::string path = folder.Native(name);
    for (char& c : path)
      if (c == '/') c = '\\';
    return path;
  }

  TempFolder folder;
  std::unique_ptr<TPlugInHost> host;
};

}  // namespace ecw_test
