#include "PDAUIEngineStyle.h"

#include <gtest/gtest.h>

#include "DibIGformat.h"
#include "EngineTesting.h"
#include "FicheroITV.h"
#include "TempFolder.h"

namespace {

const TColorIG kRed(255, 0, 0);
const TColorIG kBlue(0, 0, 255);

class Style : public ::testing::Test {
 protected:
  Style() {
    engine.skinsFolder = DString(folder.Path(u"skins").c_str());
    engine.skinSettings.skinName = "s";
    engine.skinSettings.defaultSkinName = "s";
    std::filesystem::create_directories(folder.Native("skins/s"));
    TDibIGformat bitmap;
    bitmap.Crea(2, -2, 32);
    bitmap.SetAllPixels(kBlue);
    EXPECT_TRUE(bitmap.Guarda(DString(folder.Path(u"skins\\s\\panel.png").c_str())));
    EXPECT_TRUE(bitmap.Guarda(DString(folder.Path(u"skins\\s\\old.cbmp").c_str())));
  }

  TempFolder folder;
  zw_uitest::TestEngine engine;
  TPDAUIEngineResourceManager& resources = engine.commonResources;
};

TEST_F(Style, BaseAttributesFillEveryStateAndStateAttributesOnlyTheirOwn) {
  TPDAUIEngineStyle style;
  EXPECT_TRUE(style.SetAttribute("background", "panel", &resources));
  for (int s = 0; s < TPDAUIEngineStyle::kStateCount; ++s) {
    EXPECT_EQ(style.backgrounds[s].kind, TPDAUIEngineBackground::kStretch);
    EXPECT_NE(style.backgrounds[s].bitmap, nullptr);
    EXPECT_EQ(style.backgrounds[s].bitmap, style.backgrounds[0].bitmap);  // shared, owned by the manager
  }
  // A state attribute before the base one is overwritten; after it, it stays.
  style.SetAttribute("borderPressed", "Solid 3 red", &resources);
  style.SetAttribute("border", "Solid 1 blue", &resources);
  EXPECT_EQ(style.borders[TPDAUIEngineStyle::kPressed].width, 1);
  style.SetAttribute("borderPressed", "Solid 3 red", &resources);
  EXPECT_EQ(style.borders[TPDAUIEngineStyle::kPressed].width, 3);
  EXPECT_EQ(style.borders[TPDAUIEngineStyle::kHover].width, 1);
  style.SetAttribute("foreground", "#0000FF", &resources);
  style.SetAttribute("foregroundDisabled", "red", &resources);
  EXPECT_EQ(style.foregrounds[TPDAUIEngineStyle::kFocus], kBlue);
  EXPECT_EQ(style.foregrounds[TPDAUIEngineStyle::kDisabled], kRed);
  EXPECT_FALSE(style.SetAttribute("borders", "Solid 1 red", &resources));
  EXPECT_FALSE(style.SetAttribute("color", "red", &resources));
  EXPECT_STREQ(TPDAUIEngineStyle::StateSuffix(TPDAUIEngineStyle::kHover), "Hover");
}

TEST_F(Style, SurvivesTheCacheAtAnotherScale) {
  TempFolder cache;
  const DString path(cache.Path(u"style.bin").c_str());
  engine.skinSettings.uiScale = 2.0f;
  TPDAUIEngineStyle written;
  written.SetAttribute("border", "Solid 2 red", &resources);       // 4 pixels at scale 2
  written.SetAttribute("borderFocus", "Round 1 blue 3", &resources);
  written.SetAttribute("foreground", "#102030", &resources);
  written.SetAttribute("background", "=panel(0 0 1 1)", &resources);
  written.SetAttribute("backgroundPressed", "old.bmp", &resources);
  written.SetAttribute("backgroundHover", "@red@blue@30", &resources);
  written.padding.pixels[0] = 8;
  written.margin.bottom = 6;
  TFicheroITV out;
  ASSERT_TRUE(out.Abre(path, kFitxWrite | kFitxBinary));
  written.Write(out);
  ASSERT_TRUE(out.CierraEx());

  engine.skinSettings.uiScale = 1.0f;
  TPDAUIEngineStyle read;
  TFicheroITV in;
  ASSERT_TRUE(in.Abre(path, kFitxRead | kFitxBinary));
  read.Read(in, &resources);
  EXPECT_FALSE(in.Failed());
  EXPECT_EQ(read.borders[0].width, 2);
  EXPECT_EQ(read.borders[0].kind, TPDAUIEngineBorder::kSolid);
  EXPECT_EQ(read.borders[TPDAUIEngineStyle::kFocus].kind, TPDAUIEngineBorder::kRound);
  EXPECT_EQ(read.borders[TPDAUIEngineStyle::kFocus].radius, 3);
  EXPECT_EQ(read.padding.pixels[0], 4);
  EXPECT_EQ(read.margin.bottom, 3);
  for (int s = 0; s < TPDAUIEngineStyle::kStateCount; ++s) EXPECT_EQ(read.foregrounds[s], TColorIG(0x10, 0x20, 0x30));
  EXPECT_EQ(read.backgrounds[0].kind, TPDAUIEngineBackground::kNineSlice);
  EXPECT_EQ(read.backgrounds[0].params[TPDAUIEngineBackground::kW], 1);
  EXPECT_EQ(read.backgrounds[0].bitmap, written.backgrounds[0].bitmap);  // looked up again by name
  // ".bmp" names come back as ".cbmp".
  EXPECT_STREQ(read.backgrounds[TPDAUIEngineStyle::kPressed].imageName.Get_str(), "old.cbmp");
  EXPECT_NE(read.backgrounds[TPDAUIEngineStyle::kPressed].bitmap, nullptr);
  EXPECT_EQ(read.backgrounds[TPDAUIEngineStyle::kHover].kind, TPDAUIEngineBackground::kBands);
  EXPECT_EQ(read.backgrounds[TPDAUIEngineStyle::kHover].gradient2, kBlue);
  // The bands keep their split, and nothing else of the record changes.
  EXPECT_EQ(read.backgrounds[TPDAUIEngineStyle::kHover].splitPercent, 30);
  EXPECT_EQ(read.backgrounds[TPDAUIEngineStyle::kHover].params[TPDAUIEngineBackground::kCap], 0);
}

TEST_F(Style, ATruncatedCacheReadsAsFailedWithoutHarm) {
  TempFolder cache;
  cache.Write("short.bin", std::string("\x02\x01\xFF", 3));
  TFicheroITV in;
  ASSERT_TRUE(in.Abre(DString(cache.Path(u"short.bin").c_str()), kFitxRead | kFitxBinary));
  TPDAUIEngineStyle read;
  read.Read(in, &resources);
  EXPECT_TRUE(in.Failed());
}

}  // namespace
