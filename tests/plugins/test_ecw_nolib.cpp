// The ECW plug-in in a process where the ECW library cannot be found: it
// still loads and initialises, and opening an image fails with its message.
#include <gtest/gtest.h>

#include <string>

#include "PlugInHost.h"
#include "TempFolder.h"

namespace {

TEST(EcwWithoutLibrary, InitialisesAndRefusesImages) {
  DString error;
  auto host = TPlugInHost::Load((std::string(ZW_PLUGIN_DIR) + "/libZuntePlugIn_ECW.so").c_str(), error);
  ASSERT_TRUE(host) << error.Get_str();  // Load runs Init, which answered 1
  EXPECT_EQ(host->Version(), 4);
  TempFolder folder;
  folder.Write("img.ecw", "ZRST");
  const std::string path = folder.Native("img.ecw");
  EXPECT_FALSE(host->OpenMap(path.c_str(), error));
  EXPECT_STREQ(error.Get_str(), "Error in NCScbmOpenFileView");
  std::string text;
  EXPECT_FALSE(host->Calibration(path.c_str(), text, error));
  EXPECT_STREQ(error.Get_str(), "Error in NCScbmOpenFileView");
}

}  // namespace
