/*
 * Checks how a style turns attribute strings into values for each control state, and how those
 * values survive being written to a binary record and read back. Attributes are parsed with the
 * engine's resource manager, which finds the images in a small skin made on disk. The record is
 * then read through a file reader and, in the later tests, through a memory reader too, and the
 * two results are compared field by field. The interface scale is shared state in the engine: it
 * acts when attributes are parsed and when records are written or read, so each test sets it
 * before the step it should affect.
 */
#include "PDAUIEngineStyle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DibIGformat.h"
#include "EngineTesting.h"
#include "FicheroITV.h"
#include "TempFolder.h"

namespace {

// The values that the words "red" and "blue" in the attribute strings must parse to.
const TColorIG kRed(255, 0, 0);
const TColorIG kBlue(0, 0, 255);

// Builds a skin "s" with two 2 by 2 images, so that the names "panel" and "old.bmp" used in the
// attributes can be resolved to real bitmaps.
class Style : public ::testing::Test {
 protected:
  Style() {
    // The skin's folder and names are set before any attribute is parsed, since image names are
    // looked up through them.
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

  // Member order matters: the engine is declared after the folder, so it is destroyed first while
  // the folder still exists, and the reference to its resources can only be bound once the engine
  // is built.
  TempFolder folder;
  zw_uitest::TestEngine engine;
  TPDAUIEngineResourceManager& resources = engine.commonResources;
};

TEST_F(Style, BaseAttributesFillEveryStateAndStateAttributesOnlyTheirOwn) {
  TPDAUIEngineStyle style;
  EXPECT_TRUE(style.SetAttribute("background", "panel", &resources));
  for (int s = 0; s < TPDAUIEngineStyle::kStateCount; ++s) {
    // A bare image name, with no prefix sign or slice numbers, gives the stretched kind.
    EXPECT_EQ(style.backgrounds[s].kind, TPDAUIEngineBackground::kStretch);
    EXPECT_NE(style.backgrounds[s].bitmap, nullptr);
    EXPECT_EQ(style.backgrounds[s].bitmap, style.backgrounds[0].bitmap);  // shared, owned by the manager
  }
  // A state attribute before the base one is overwritten; after it, it stays.
  style.SetAttribute("borderPressed", "Solid 3 red", &resources);
  style.SetAttribute("border", "Solid 1 blue", &resources);
  // The base attribute writes to all states, so the earlier width of 3 for the pressed state is
  // replaced by 1.
  EXPECT_EQ(style.borders[TPDAUIEngineStyle::kPressed].width, 1);
  style.SetAttribute("borderPressed", "Solid 3 red", &resources);
  EXPECT_EQ(style.borders[TPDAUIEngineStyle::kPressed].width, 3);
  // The pressed state's own attribute must not leak into its neighbours: hover keeps the base
  // width.
  EXPECT_EQ(style.borders[TPDAUIEngineStyle::kHover].width, 1);
  style.SetAttribute("foreground", "#0000FF", &resources);
  style.SetAttribute("foregroundDisabled", "red", &resources);
  EXPECT_EQ(style.foregrounds[TPDAUIEngineStyle::kFocus], kBlue);
  EXPECT_EQ(style.foregrounds[TPDAUIEngineStyle::kDisabled], kRed);
  // A name that merely begins like a known one is refused, and so is "color". The false result
  // tells the caller that the style did not take the attribute.
  EXPECT_FALSE(style.SetAttribute("borders", "Solid 1 red", &resources));
  EXPECT_FALSE(style.SetAttribute("color", "red", &resources));
  EXPECT_STREQ(TPDAUIEngineStyle::StateSuffix(TPDAUIEngineStyle::kHover), "Hover");
}

TEST_F(Style, SurvivesTheCacheAtAnotherScale) {
  TempFolder cache;
  const DString path(cache.Path(u"style.bin").c_str());
  // Set before parsing, because lengths are turned into pixels at that moment.
  engine.skinSettings.uiScale = 2.0f;
  TPDAUIEngineStyle written;
  written.SetAttribute("border", "Solid 2 red", &resources);       // 4 pixels at scale 2
  written.SetAttribute("borderFocus", "Round 1 blue 3", &resources);
  written.SetAttribute("foreground", "#102030", &resources);
  // The "=" form with four numbers gives a nine-slice background; its width number, 1, is checked
  // after reading.
  written.SetAttribute("background", "=panel(0 0 1 1)", &resources);
  // The skin holds only "old.cbmp", so this name can find a bitmap only if the ending is changed.
  written.SetAttribute("backgroundPressed", "old.bmp", &resources);
  // Two colours and a split: red, then blue, dividing at 30 percent.
  written.SetAttribute("backgroundHover", "@red@blue@30", &resources);
  // These fields are set directly and hold pixels at scale 2. The record must carry them free of
  // scale, so reading at scale 1 gives 8 / 2 = 4 here and 6 / 2 = 3 for the margin.
  written.padding.pixels[0] = 8;
  written.margin.bottom = 6;
  TFicheroITV out;
  ASSERT_TRUE(out.Abre(path, kFitxWrite | kFitxBinary));
  written.Write(out);
  // The file must be closed successfully before it is opened again for reading, or the second half
  // would test an incomplete record.
  ASSERT_TRUE(out.CierraEx());

  // Changed between writing and reading, so a record that stored raw pixels would come back twice
  // too large.
  engine.skinSettings.uiScale = 1.0f;
  TPDAUIEngineStyle read;
  TFicheroITV in;
  ASSERT_TRUE(in.Abre(path, kFitxRead | kFitxBinary));
  read.Read(in, &resources);
  EXPECT_FALSE(in.Failed());
  // Parsed as 4 pixels at scale 2, read as 2 at scale 1.
  EXPECT_EQ(read.borders[0].width, 2);
  EXPECT_EQ(read.borders[0].kind, TPDAUIEngineBorder::kSolid);
  EXPECT_EQ(read.borders[TPDAUIEngineStyle::kFocus].kind, TPDAUIEngineBorder::kRound);
  EXPECT_EQ(read.borders[TPDAUIEngineStyle::kFocus].radius, 3);
  EXPECT_EQ(read.padding.pixels[0], 4);
  EXPECT_EQ(read.margin.bottom, 3);
  for (int s = 0; s < TPDAUIEngineStyle::kStateCount; ++s) EXPECT_EQ(read.foregrounds[s], TColorIG(0x10, 0x20, 0x30));
  EXPECT_EQ(read.backgrounds[0].kind, TPDAUIEngineBackground::kNineSlice);
  EXPECT_EQ(read.backgrounds[0].params[TPDAUIEngineBackground::kW], 1);
  // A pointer cannot be stored in a record. The image name is, and the same manager gives the same
  // bitmap for it.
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

// Compares two styles field by field with EXPECT checks, so one run lists all the differences
// instead of stopping at the first. Bitmaps are compared by pointer, which works because both
// styles are read through the same resource manager.
void ExpectSameStyle(const TPDAUIEngineStyle& a, const TPDAUIEngineStyle& b) {
  for (int s = 0; s < TPDAUIEngineStyle::kStateCount; ++s) {
    // Adds the state's index to a failure message; without it a mismatch would not tell which
    // state is wrong.
    SCOPED_TRACE(s);
    const TPDAUIEngineBorder& ba = a.borders[s];
    const TPDAUIEngineBorder& bb = b.borders[s];
    EXPECT_EQ(ba.width, bb.width);
    EXPECT_EQ(ba.kind, bb.kind);
    EXPECT_EQ(ba.color, bb.color);
    EXPECT_EQ(ba.color2, bb.color2);
    EXPECT_EQ(ba.alpha, bb.alpha);
    EXPECT_EQ(ba.radius, bb.radius);
    EXPECT_EQ(a.foregrounds[s], b.foregrounds[s]);
    const TPDAUIEngineBackground& ga = a.backgrounds[s];
    const TPDAUIEngineBackground& gb = b.backgrounds[s];
    EXPECT_EQ(ga.kind, gb.kind);
    EXPECT_EQ(ga.color, gb.color);
    EXPECT_STREQ(ga.imageName.Get_str(), gb.imageName.Get_str());
    EXPECT_EQ(ga.alpha, gb.alpha);
    for (int i = 0; i < TPDAUIEngineBackground::kParamCount; ++i) EXPECT_EQ(ga.params[i], gb.params[i]);
    EXPECT_EQ(ga.splitPercent, gb.splitPercent);
    EXPECT_EQ(ga.gradient1, gb.gradient1);
    EXPECT_EQ(ga.gradient2, gb.gradient2);
    EXPECT_EQ(ga.bitmap, gb.bitmap);
  }
  for (int i = 0; i < TPDAUIEnginePadding::kSideCount; ++i) {
    EXPECT_EQ(a.padding.pixels[i], b.padding.pixels[i]);
    // Padding keeps the raw number and its unit beside the pixels, so all three must agree: equal
    // pixels alone could hide a wrong unit.
    EXPECT_EQ(a.padding.raw[i], b.padding.raw[i]);
    EXPECT_EQ(a.padding.unit[i], b.padding.unit[i]);
  }
  EXPECT_EQ(a.margin.left, b.margin.left);
  EXPECT_EQ(a.margin.top, b.margin.top);
  EXPECT_EQ(a.margin.right, b.margin.right);
  EXPECT_EQ(a.margin.bottom, b.margin.bottom);
  EXPECT_EQ(a.margin.topPercent, b.margin.topPercent);
  EXPECT_EQ(a.margin.rightPercent, b.margin.rightPercent);
}

// A compiled page is read from memory, whose fixed runs of values are taken
// in blocks: the same record must come out as from a file, value by value.
TEST_F(Style, AMemoryRecordReadsAsTheSameFileRecord) {
  TempFolder cache;
  TPDAUIEngineStyle written;
  written.SetAttribute("border", "Solid 2 red", &resources);
  written.SetAttribute("borderFocus", "Round 3 blue 4", &resources);
  written.SetAttribute("foreground", "#102030", &resources);
  written.SetAttribute("foregroundPressed", "#A0B0C0", &resources);
  written.SetAttribute("background", "=panel(0 0 1 1)", &resources);
  written.SetAttribute("backgroundHover", "@red@blue@30", &resources);
  written.SetAttribute("backgroundFocus", "#FF8000", &resources);
  // Each line sets a different side and a different field, so a value that lands in the wrong slot
  // is noticed. The negative numbers check that the sign survives.
  written.padding.pixels[1] = 7;
  written.padding.raw[2] = -3;
  written.padding.unit[3] = 2;
  written.margin.left = -5;
  written.margin.topPercent = true;
  written.margin.top = 40;
  const DString path(cache.Path(u"style.bin").c_str());
  TFicheroITV out;
  ASSERT_TRUE(out.Abre(path, kFitxWrite | kFitxBinary));
  written.Write(out);
  ASSERT_TRUE(out.CierraEx());

  // The file reader's result is the reference that the memory reader is measured against.
  TPDAUIEngineStyle fromFile;
  TFicheroITV in;
  ASSERT_TRUE(in.Abre(path, kFitxRead | kFitxBinary));
  fromFile.Read(in, &resources);
  EXPECT_FALSE(in.Failed());

  const std::string bytes = cache.Read("style.bin");
  TFicheroITVdatos memory(kFitxRead | kFitxBinary, bytes.data(), static_cast<int64_t>(bytes.size()));
  TPDAUIEngineStyle fromMemory;
  fromMemory.Read(memory, &resources);
  EXPECT_FALSE(memory.Failed());
  // The memory reader must stop exactly at the end of the record; bytes left over would shift
  // whatever is read next.
  EXPECT_TRUE(memory.Eof());
  ExpectSameStyle(fromFile, fromMemory);

  // Cut short in the middle of a block: read value by value, and failed.
  TFicheroITVdatos cut(kFitxRead | kFitxBinary, bytes.data(), static_cast<int64_t>(bytes.size()) - 20);
  TPDAUIEngineStyle fromCut;
  fromCut.Read(cut, &resources);
  // A short record is reported through the reader, since Read itself is not asked for a result.
  EXPECT_TRUE(cut.Failed());
}

// The fixed part of the record (borders, padding, margin, foregrounds) is
// decoded in one block from memory: every state and side must land where the
// file reader puts it, at any scale, and a record cut anywhere must read as
// the file cut at the same place does.
TEST_F(Style, AMemoryRecordReadsAsTheFileAtEveryCutAndScale) {
  TempFolder cache;
  TPDAUIEngineStyle written;
  // The loop below takes one entry per state, so a new state needs a new entry here. Widths run
  // from 1 to 5, so borders swapped between states cannot pass as equal.
  const char* const kBorders[] = {"Solid 1 red", "Round 2 blue 3", "Outset 3 #102030", "Dotted 4 #405060",
                                  "Groove 5 #708090"};
  for (int s = 0; s < TPDAUIEngineStyle::kStateCount; ++s) {
    written.borders[s].Parse(DString(kBorders[s]));
    // The colour also depends on the state: state 3 gets (30, 23, 200), for example.
    written.foregrounds[s] = TColorIG(static_cast<uint8_t>(10 * s), static_cast<uint8_t>(20 + s), 200);
  }
  written.SetAttribute("backgroundHover", "@red@blue@30", &resources);
  for (int i = 0; i < TPDAUIEnginePadding::kSideCount; ++i) {
    // Units alternate between sides, and raw values start at 11 while pixels start at 3. Side 2,
    // for instance, holds 5 pixels and raw 13, so mixing up sides or fields shows.
    written.padding.unit[i] = i % 2 == 0 ? kUnitPixels : kUnitScreenWidth;
    written.padding.pixels[i] = 3 + i;
    written.padding.raw[i] = 11 + i;
  }
  written.margin.left = -5;
  written.margin.top = 40;
  written.margin.topPercent = true;
  written.margin.right = 7;
  written.margin.bottom = 9;
  const DString path(cache.Path(u"style.bin").c_str());
  TFicheroITV out;
  ASSERT_TRUE(out.Abre(path, kFitxWrite | kFitxBinary));
  written.Write(out);
  ASSERT_TRUE(out.CierraEx());
  const std::string bytes = cache.Read("style.bin");
  // Whole; in the borders; in the padding; in the margin; in the
  // foregrounds; just after the fixed part; in the backgrounds.
  const size_t kCuts[] = {bytes.size(), 7, 60 + 20, 60 + 45 + 3, 60 + 45 + 8 + 10, 60 + 45 + 8 + 20,
                          bytes.size() - 9};
  // The cut offsets follow the record's layout: 60 bytes of borders, 45 of padding, 8 of margin
  // and 20 of foregrounds, so the fixed part ends at byte 133. A cut at 80 thus falls 20 bytes
  // into the padding, and one at 123 halfway through the foregrounds.
  for (const float scale : {1.0f, 1.5f}) {
    // The record was written once, before this loop, so the scale set here affects the reading
    // alone.
    engine.skinSettings.uiScale = scale;
    for (const size_t cut : kCuts) {
      SCOPED_TRACE(testing::Message() << "scale " << scale << " cut " << cut);
      // The file holds the same first bytes that the memory reader is given below, so both readers
      // run out at the same place.
      cache.Write("cut.bin", bytes.substr(0, cut));
      TFicheroITV in;
      ASSERT_TRUE(in.Abre(DString(cache.Path(u"cut.bin").c_str()), kFitxRead | kFitxBinary));
      TPDAUIEngineStyle fromFile;
      fromFile.Read(in, &resources);
      TFicheroITVdatos memory(kFitxRead | kFitxBinary, bytes.data(), static_cast<int64_t>(cut));
      TPDAUIEngineStyle fromMemory;
      fromMemory.Read(memory, &resources);
      EXPECT_EQ(memory.Failed(), in.Failed());
      // Failure is expected for every shortened record and for none that is whole, which also
      // rules out both readers being wrong in the same way.
      EXPECT_EQ(memory.Failed(), cut != bytes.size());
      // Compared after failed reads too: the values left in the style when the data runs out must
      // be the same from both readers.
      ExpectSameStyle(fromFile, fromMemory);
    }
  }
  engine.skinSettings.uiScale = 1.0f;
}

// Records without image names repeat from element to element, and a repeat
// is not decoded again: more looks than are kept, read in turn at two
// scales into one style that held a bitmap before, must each come out as
// the file reader gives them.
TEST_F(Style, RepeatedMemoryRecordsReadAsTheFileGivesThemEveryTime) {
  TempFolder cache;
  constexpr int kLooks = 12;
  std::vector<std::string> records;
  for (int i = 0; i < kLooks; ++i) {
    TPDAUIEngineStyle look;
    // The first look names a bitmap: the others must not keep it.
    look.SetAttribute("background", i == 0 ? "panel" : "#405060", &resources);
    // The attributes repeat at different intervals, so neighbouring looks share some values and
    // differ in others. The left margin, equal to the index, makes each record unique.
    look.SetAttribute("border", i % 3 == 0 ? "Solid 2 red" : "Round 1 blue 3", &resources);
    look.SetAttribute("foregroundPressed", i % 2 == 0 ? "#A0B0C0" : "#102030", &resources);
    // Applies to looks 1, 5 and 9, with splits of 11, 15 and 19 percent.
    if (i % 4 == 1) look.SetAttribute("backgroundHover", ("@red@blue@" + std::to_string(10 + i)).c_str(), &resources);
    if (i % 4 == 2) look.SetAttribute("backgroundFocus", "*red*blue", &resources);
    look.padding.unit[i % TPDAUIEnginePadding::kSideCount] = i % 2 == 0 ? kUnitPixels : kUnitScreenWidth;
    look.padding.pixels[1] = 3 + i;
    look.margin.left = i;
    look.margin.topPercent = i % 5 == 0;
    // One file per look, named with the letters a to l for the 12 looks.
    const DString path(cache.Path((u"look" + std::u16string(1, char16_t(u'a' + i)) + u".bin").c_str()).c_str());
    TFicheroITV out;
    ASSERT_TRUE(out.Abre(path, kFitxWrite | kFitxBinary));
    look.Write(out);
    ASSERT_TRUE(out.CierraEx());
    records.push_back(cache.Read("look" + std::string(1, static_cast<char>('a' + i)) + ".bin"));
  }
  // Kept outside all the loops on purpose: each read goes over what the look before left behind.
  // When "#405060" follows "panel", the image name and the bitmap must both be replaced.
  TPDAUIEngineStyle reused;
  // Going back to 1.0 after 1.5 checks that a result decoded at one scale is not handed out at
  // another.
  for (const float scale : {1.0f, 1.5f, 1.0f}) {
    engine.skinSettings.uiScale = scale;
    for (int round = 0; round < 3; ++round) {
      for (int n = 0; n < kLooks; ++n) {
        // The middle round runs backwards, so look 11 is read at the end of round 0 and again at
        // the start of round 1, and look 0 likewise between rounds 1 and 2. This covers immediate
        // repeats as well as distant ones.
        const int i = round == 1 ? kLooks - 1 - n : n;
        SCOPED_TRACE(testing::Message() << "scale " << scale << " round " << round << " look " << i);
        cache.Write("one.bin", records[i]);
        TFicheroITV in;
        ASSERT_TRUE(in.Abre(DString(cache.Path(u"one.bin").c_str()), kFitxRead | kFitxBinary));
        // A fresh style for each read, so the reference cannot carry anything over from an earlier
        // look.
        TPDAUIEngineStyle fromFile;
        fromFile.Read(in, &resources);
        TFicheroITVdatos memory(kFitxRead | kFitxBinary, records[i].data(), static_cast<int64_t>(records[i].size()));
        TPDAUIEngineStyle fromMemory;
        fromMemory.Read(memory, &resources);
        EXPECT_FALSE(memory.Failed());
        EXPECT_TRUE(memory.Eof());
        ExpectSameStyle(fromFile, fromMemory);
        // The first memory reader is already at its end, so the same bytes need a new one.
        TFicheroITVdatos again(kFitxRead | kFitxBinary, records[i].data(), static_cast<int64_t>(records[i].size()));
        reused.Read(again, &resources);
        // Backgrounds are what can hold an image name and a bitmap from an earlier look, so these
        // fields are checked on the reused style.
        for (int st = 0; st < TPDAUIEngineStyle::kStateCount; ++st) {
          EXPECT_STREQ(reused.backgrounds[st].imageName.Get_str(), fromFile.backgrounds[st].imageName.Get_str());
          EXPECT_EQ(reused.backgrounds[st].bitmap, fromFile.backgrounds[st].bitmap);
          EXPECT_EQ(reused.backgrounds[st].kind, fromFile.backgrounds[st].kind);
        }
      }
    }
  }
  engine.skinSettings.uiScale = 1.0f;
}

TEST_F(Style, ATruncatedCacheReadsAsFailedWithoutHarm) {
  TempFolder cache;
  // Three bytes end well inside the borders that open the record, so even its first part cannot be
  // completed.
  cache.Write("short.bin", std::string("\x02\x01\xFF", 3));
  TFicheroITV in;
  ASSERT_TRUE(in.Abre(DString(cache.Path(u"short.bin").c_str()), kFitxRead | kFitxBinary));
  TPDAUIEngineStyle read;
  read.Read(in, &resources);
  // The reader carries the error, so a caller has to ask it after Read before relying on the
  // style.
  EXPECT_TRUE(in.Failed());
}

}  // namespace
