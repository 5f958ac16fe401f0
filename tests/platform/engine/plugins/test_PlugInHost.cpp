// Loading plug-ins: what is missing or is no raster-map plug-in is refused
// with a reason.
#include <gtest/gtest.h>

#include <string>

#include "PlugInHost.h"

namespace {

TEST(PlugInHost, RefusesWhatIsNoPlugIn) {
  DString error;
  EXPECT_FALSE(TPlugInHost::Load("NoSuchPlugIn.dll", error));
  EXPECT_STREQ(error.Get_str(), "cannot load the plug-in NoSuchPlugIn.dll");
  const std::string notPlugIn = std::string(ZW_PLUGIN_DIR) + "/libNCSEcw.so";
  EXPECT_FALSE(TPlugInHost::Load(notPlugIn.c_str(), error));
  EXPECT_STREQ(error.Get_str(), "not a raster-map plug-in");
  EXPECT_FALSE(TPlugInHost::Load(nullptr, error));
}

}  // namespace
