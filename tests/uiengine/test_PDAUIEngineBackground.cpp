#include "PDAUIEngineBackground.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include <string>
#include <vector>

#include "DibIG.h"
#include "FicheroITV.h"
#include "IDC.h"
#include "PDAUIEngineSkinSettings.h"
#include "TempFolder.h"
#include "skin/PDAUIEngineResourceManager.h"

namespace {

const TColorIG kRed(255, 0, 0);
const TColorIG kGreen(0, 255, 0);
const TColorIG kBlue(0, 0, 255);
const TColorIG kBlack(0, 0, 0);
const TColorIG kWhite(255, 255, 255);

class Background : public ::testing::Test {
 protected:
  Background() {
    g_skinSettings = &settings;
    // 2 x 2: red, green over blue, black.
    quad.Crea(2, -2, 32);
    quad.SetPixel(0, 0, kRed);
    quad.SetPixel(1, 0, kGreen);
    quad.SetPixel(0, 1, kBlue);
    quad.SetPixel(1, 1, kBlack);
    big.Crea(48, -48, 32);
    big.SetAllPixels(kGreen);
    // 6 x 2: two columns each of red, green, blue.
    strip.Crea(6, -2, 32);
    // 2 x 6: two rows each of red, green, blue.
    tall.Crea(2, -6, 32);
    for (int i = 0; i < 6; ++i) {
      const TColorIG band = i < 2 ? kRed : i < 4 ? kGreen : kBlue;
      for (int j = 0; j < 2; ++j) {
        strip.SetPixel(i, j, band);
        tall.SetPixel(j, i, band);
      }
    }
    // 40 x 40 green with a red 10 x 10 top-left corner.
    corner.Crea(40, -40, 32);
    corner.SetAllPixels(kGreen);
    for (int y = 0; y < 10; ++y) {
      for (int x = 0; x < 10; ++x) corner.SetPixel(x, y, kRed);
    }
    quadName = resources.RegisterPointerName(&quad).Get_str();
    stripName = resources.RegisterPointerName(&strip).Get_str();
    tallName = resources.RegisterPointerName(&tall).Get_str();
    cornerName = resources.RegisterPointerName(&corner).Get_str();
    bigName = resources.RegisterPointerName(&big).Get_str();
  }
  ~Background() override { g_skinSettings = nullptr; }

  TPDAUIEngineBackground Parsed(const std::string& text) {
    TPDAUIEngineBackground b;
    b.Parse(DString(text.c_str()), &resources);
    return b;
  }
  // Paints on a white 20 x 20 canvas, recording the calls.
  void PaintOn(const TPDAUIEngineBackground& b, const TRectIG& rect, int opacity = -1) {
    ASSERT_TRUE(canvas.Crea(20, -20, 32));
    canvas.SetAllPixels(kWhite);
    IDC dc(&canvas);
    dc.SetRecording(true);
    b.Paint(dc, rect, opacity);
    recording = dc.GetRecording();
  }
  bool Recorded(const std::string& call) const { return recording.find(call) != std::string::npos; }
  std::vector<TColorIG> Pixels() const {
    std::vector<TColorIG> pixels;
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 20; ++x) pixels.push_back(canvas.GetPixel(x, y));
    }
    return pixels;
  }
  // The record's compiled form, as the skin cache holds it.
  std::string Compiled(const TPDAUIEngineBackground& b) {
    TFicheroITV out;
    EXPECT_TRUE(out.Abre(DString(cache.Path(u"background.bin").c_str()), kFitxWrite | kFitxBinary));
    b.Write(out);
    EXPECT_TRUE(out.CierraEx());
    return cache.Read("background.bin");
  }
  TPDAUIEngineBackground FromCompiled(const std::string& bytes) {
    TFicheroITVdatos in(kFitxRead | kFitxBinary, bytes.data(), static_cast<int64_t>(bytes.size()));
    TPDAUIEngineBackground b;
    b.Read(in, &resources);
    EXPECT_FALSE(in.Failed());
    EXPECT_TRUE(in.Eof());
    return b;
  }

  TPDAUIEngineSkinSettings settings;
  TPDAUIEngineResourceManager resources{nullptr};
  TDibIG quad;
  TDibIG big;
  TDibIG strip;
  TDibIG tall;
  TDibIG corner;
  std::string stripName;
  std::string tallName;
  std::string cornerName;
  std::string quadName;
  std::string bigName;
  TDibIG canvas;
  std::string recording;
  TempFolder cache;
};

TEST_F(Background, ParsesKindsNamesAndParameters) {
  struct Case {
    std::string text;
    int kind;
    std::string name;
    std::vector<int> params;  // x, y, w, h, cap
  };
  const std::string q = quadName;
  const std::string b = bigName;
  const Case kCases[] = {
      {"!" + q, 6, q, {0, 0, 0, 0, 0}},
      {"%" + q, 7, q, {0, 0, 0, 0, 0}},
      {"%%" + q, 8, q, {0, 0, 0, 0, 0}},
      {"$" + q, 9, q, {0, 0, 0, 0, 0}},
      {"?" + q, 10, q, {0, 0, 0, 0, 0}},
      {"??" + q, 11, q, {0, 0, 0, 0, 0}},
      {"\\" + q, 12, q, {0, 0, 0, 0, 0}},
      {"-" + b, 5, b, {0, 0, 48, 48, 16}},
      {"-" + b + "(1 2 30 40)", 5, b, {1, 2, 30, 40, 8}},
      {"-" + b + "(1 2 30 40 5)", 5, b, {1, 2, 30, 40, 5}},
      {"=" + b, 4, b, {0, 0, 16, 16, 0}},
      {"=" + b + "(1 2 3 4)", 4, b, {1, 2, 3, 4, 0}},
      {b + "(1 2 3 4)", 3, b, {1, 2, 3, 4, 0}},
      {b + "(1 2 3)", 3, b, {0, 0, 0, 0, 0}},
      {"_" + q, 13, q, {0, 0, 0, 0, 0}},
      {q, 2, q, {0, 0, 2, 2, 0}},
      {"my_panel", 13, "y_panel", {0, 0, 0, 0, 0}},
      {"a=b", 4, "=b", {0, 0, 0, 0, 0}},
      {"panel(1 2 3 4)", 3, "panel", {1, 2, 3, 4, 0}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    const TPDAUIEngineBackground bg = Parsed(c.text);
    EXPECT_EQ(bg.kind, c.kind);
    EXPECT_EQ(std::string(bg.imageName.Get_str()), c.name);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(bg.params[i], c.params[i]) << i;
  }
  TPDAUIEngineBackground bg = Parsed("#FF000080");
  EXPECT_EQ(bg.kind, 1);
  EXPECT_EQ(bg.alpha, 128);
  bg.Parse(DString(""), nullptr);
  EXPECT_EQ(bg.kind, 1);
  bg.Parse(DString("None"), nullptr);
  EXPECT_EQ(bg.kind, 0);
  bg = Parsed("*red*#0000FF80");
  EXPECT_EQ(bg.kind, 14);
  EXPECT_EQ(bg.gradient1, kRed);
  EXPECT_EQ(bg.gradient2, TColorIG(0, 0, 255, 128));
  bg = Parsed("@red@blue@25");
  EXPECT_EQ(bg.kind, 15);
  EXPECT_EQ(bg.splitPercent, 25);
}

TEST_F(Background, PaintsEveryKind) {
  struct Probe {
    int x, y;
    TColorIG colour;
  };
  struct Case {
    std::string text;
    float scale;
    TRectIG rect;
    std::vector<Probe> probes;
  };
  const std::string q = quadName;
  const Case kCases[] = {
      {"#FF0000", 1, {0, 0, 5, 5}, {{0, 0, kRed}, {4, 4, kRed}, {5, 5, kWhite}}},
      {q, 1, {0, 0, 10, 10}, {{2, 2, kRed}, {7, 2, kGreen}, {2, 7, kBlue}, {7, 7, kBlack}, {10, 10, kWhite}}},
      {q + "(1 0 1 2)", 1, {0, 0, 4, 4}, {{0, 0, kGreen}, {3, 3, kBlack}}},
      {"%" + q, 1, {5, 5, 15, 15}, {{5, 5, kRed}, {6, 6, kBlack}, {7, 7, kWhite}}},
      {"%%" + q, 2, {5, 5, 15, 15}, {{5, 5, kRed}, {8, 8, kBlack}, {9, 9, kWhite}}},
      {"$" + q, 2, {0, 0, 10, 10}, {{3, 3, kRed}, {6, 6, kBlack}, {2, 2, kWhite}, {7, 7, kWhite}}},
      {"?" + q, 1, {0, 0, 10, 10}, {{0, 8, kRed}, {1, 9, kBlack}, {0, 7, kWhite}}},
      {"?" + q, 1, {0, 0, 10, 1}, {{0, 0, kBlue}, {0, 1, kWhite}}},
      {"??" + q, 2, {0, 0, 10, 10}, {{0, 6, kRed}, {3, 9, kBlack}, {0, 5, kWhite}}},
      {"!" + q, 1, {0, 0, 5, 5}, {{0, 0, kRed}, {2, 0, kRed}, {4, 4, kRed}, {3, 3, kBlack}, {5, 5, kWhite}}},
      {"\\" + q, 1, {0, 0, 5, 5}, {{0, 0, kRed}, {4, 0, kGreen}, {0, 4, kBlue}, {4, 4, kBlack}, {5, 5, kWhite}}},
      // The bottom-left corner starts one row higher than the bottom edge, here on the top corner's last row.
      {"=" + cornerName + "(0 0 10 10)", 1, {0, 0, 20, 20},
       {{0, 0, kRed}, {9, 8, kRed}, {0, 9, kGreen}, {10, 10, kGreen}, {19, 0, kGreen}, {19, 19, kGreen}}},
      {"-" + stripName + "(0 0 6 2 2)", 1, {0, 0, 20, 10},
       {{0, 0, kRed}, {3, 1, kGreen}, {4, 0, kWhite}, {10, 0, kGreen}, {19, 1, kBlue}, {0, 2, kWhite}}},
      {"_" + tallName, 1, {0, 0, 2, 10}, {{0, 0, kRed}, {1, 1, kRed}, {0, 5, kGreen}, {1, 9, kBlue}, {2, 5, kWhite}}},
      {"*red*blue", 1, {0, 0, 10, 10}, {{0, 0, kRed}, {9, 9, kBlue}}},
      {"@red@blue@25", 1, {0, 0, 20, 20}, {{0, 14, kRed}, {0, 15, kBlue}}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    settings.uiScale = c.scale;
    PaintOn(Parsed(c.text), c.rect);
    for (const Probe& p : c.probes) {
      SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
      EXPECT_EQ(canvas.GetPixel(p.x, p.y), p.colour);
    }
  }
}

TEST_F(Background, SlicesTakeTheirPieces) {
  // Three-slice without parameters: the whole bitmap with caps of 16.
  PaintOn(Parsed("-" + bigName), TRectIG(0, 0, 100, 20));
  EXPECT_TRUE(Recorded("StretchDIBits_Transparent 0,0,32,48 0,0,32,48")) << recording;
  EXPECT_TRUE(Recorded("StretchDIBits_Transparent 33,0,83,48 16,0,32,48")) << recording;
  EXPECT_TRUE(Recorded("StretchDIBits_Transparent 84,0,100,48 32,0,48,48")) << recording;
  // Nine-slice corners shrink to fit a low rectangle: 12 becomes 9, 10 stays.
  PaintOn(Parsed("=" + bigName + "(0 0 12 12)"), TRectIG(0, 0, 40, 20));
  EXPECT_TRUE(Recorded("StretchDIBits_Adv 0,0,12,9 0,0,12,9 1 #FF00FF")) << recording;
  PaintOn(Parsed("=" + bigName + "(0 0 10 10)"), TRectIG(0, 0, 40, 20), 100);
  EXPECT_TRUE(Recorded("StretchDIBits_Adv 0,0,10,10 0,0,10,10 3 #FF00FF #000000 100")) << recording;
  // Tiny inputs never make negative slices.
  PaintOn(Parsed("=" + quadName), TRectIG(0, 0, 3, 3));
  EXPECT_EQ(recording.find(",-"), std::string::npos) << recording;
  PaintOn(Parsed("_" + quadName), TRectIG(0, 0, 2, 2));
  EXPECT_EQ(recording.find(",-"), std::string::npos) << recording;
}

TEST_F(Background, NothingIsDrawnForNothing) {
  const std::string texts[] = {"None", "missing", "#FF0000"};
  const TRectIG rects[] = {{0, 0, 10, 10}, {0, 0, 10, 10}, {5, 5, 5, 10}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(texts[i]);
    PaintOn(Parsed(texts[i]), rects[i]);
    EXPECT_TRUE(recording.empty()) << recording;
  }
}

TEST_F(Background, TilesKeepTheCallersClip) {
  ASSERT_TRUE(canvas.Crea(20, -20, 32));
  canvas.SetAllPixels(kWhite);
  IDC dc(&canvas);
  dc.PushClipRect(TRectIG(0, 0, 3, 3));
  Parsed("!" + quadName).Paint(dc, TRectIG(0, 0, 10, 10), -1);
  EXPECT_EQ(dc.GetClipDepth(), 1);
  EXPECT_EQ(dc.GetClipRect(), TRectIG(0, 0, 3, 3));
  EXPECT_EQ(canvas.GetPixel(2, 2), kRed);
  EXPECT_EQ(canvas.GetPixel(3, 3), kWhite);
}

}  // namespace

namespace {

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// A small pattern under a box far larger than the screen (a long scrolled
// list) draws the tiles that show, not one per hidden tile.
TEST_F(Background, TilesDrawOnlyWhatTheClipShows) {
  struct Case {
    const char* what;
    TRectIG rect;
    size_t draws;
  };
  // The 20 x 20 canvas shows 10 x 10 tiles of the 2 x 2 quad; a box whose
  // origin lies off the canvas keeps its tiles' phase (odd offsets draw one
  // row and column more).
  const Case cases[] = {
      {"at the origin", {0, 0, 400, 400}, 100},
      {"scrolled up and left by an odd amount", {-301, -301, 300, 300}, 121},
      {"entirely off the canvas", {30, 30, 400, 400}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PaintOn(Parsed("!" + quadName), c.rect);
    EXPECT_EQ(Count(recording, "StretchDIBits_Transparent"), c.draws);
    if (c.draws > 0) {
      EXPECT_EQ(canvas.GetPixel(0, 0), c.rect.left % 2 == 0 ? kRed : kBlack);
      EXPECT_EQ(canvas.GetPixel(19, 19), c.rect.left % 2 == 0 ? kBlack : kRed);
    }
  }
}

// A page from its compiled form paints the colours its skin text gives,
// translucent ones included.
TEST_F(Background, TheCompiledFormKeepsEveryColoursOpacity) {
  const char* const kTexts[] = {"*#FF000080*#0000FF40", "@#FF0000C0@#00FF0030@25", "#2040FF80", "*red*blue",
                                "@red@#0000FF00@40"};
  for (const char* text : kTexts) {
    SCOPED_TRACE(text);
    const TPDAUIEngineBackground fromText = Parsed(text);
    const TPDAUIEngineBackground compiled = FromCompiled(Compiled(fromText));
    EXPECT_EQ(compiled.kind, fromText.kind);
    EXPECT_EQ(compiled.color, fromText.color);
    EXPECT_EQ(compiled.alpha, fromText.alpha);
    EXPECT_EQ(compiled.gradient1, fromText.gradient1);
    EXPECT_EQ(compiled.gradient2, fromText.gradient2);
    EXPECT_EQ(compiled.splitPercent, fromText.splitPercent);
    PaintOn(fromText, TRectIG(0, 0, 20, 20));
    const std::vector<TColorIG> expected = Pixels();
    PaintOn(compiled, TRectIG(0, 0, 20, 20));
    EXPECT_TRUE(Pixels() == expected);
  }
}

// Records compiled before the opacity was kept hold a zero top byte in both
// colours: they read as opaque, as they always did, and an opaque record
// is written byte for byte as then.
TEST_F(Background, CompiledColoursWithoutOpacityReadOpaque) {
  const std::string opaque = Compiled(Parsed("*red*blue"));
  std::string old = Compiled(Parsed("*#FF000080*#0000FF40"));
  ASSERT_EQ(old.size(), opaque.size());
  EXPECT_EQ(opaque[opaque.size() - 5], 0);
  EXPECT_EQ(opaque[opaque.size() - 1], 0);
  old[old.size() - 5] = 0;
  old[old.size() - 1] = 0;
  const TPDAUIEngineBackground read = FromCompiled(old);
  EXPECT_EQ(read.gradient1, kRed);
  EXPECT_EQ(read.gradient2, kBlue);
}

// A page's memory block gives the records without an image name as one run
// and the others field by field; a file gives every field on its own. Each
// record reads the same both ways, and a name read before does not outlive
// a record without one.
TEST_F(Background, CompiledRecordsReadAlikeFromABlockAndFromAFile) {
  const std::string kTexts[] = {"#2040FF80", "*red*blue", "@red@#0000FF00@40", "-" + bigName + "(1 2 30 40 5)",
                                "=" + bigName + "(1 2 3 4)", "!" + quadName, "#00FF00"};
  TPDAUIEngineBackground reused;
  for (const std::string& text : kTexts) {
    SCOPED_TRACE(text);
    const TPDAUIEngineBackground fromText = Parsed(text);
    const std::string bytes = Compiled(fromText);
    TFicheroITVdatos block(kFitxRead | kFitxBinary, bytes.data(), static_cast<int64_t>(bytes.size()));
    reused.Read(block, &resources);
    EXPECT_FALSE(block.Failed());
    EXPECT_TRUE(block.Eof());
    TFicheroITV file;
    ASSERT_TRUE(file.Abre(DString(cache.Path(u"background.bin").c_str()), kFitxRead | kFitxBinary));
    TPDAUIEngineBackground fromFile;
    fromFile.Read(file, &resources);
    EXPECT_FALSE(file.Failed());
    const TPDAUIEngineBackground fromBlock = FromCompiled(bytes);
    const TPDAUIEngineBackground* const kReads[] = {&fromBlock, &fromFile, &reused};
    for (const TPDAUIEngineBackground* read : kReads) {
      EXPECT_EQ(read->kind, fromText.kind);
      EXPECT_STREQ(read->imageName.Get_str(), fromText.imageName.Get_str());
      EXPECT_EQ(read->bitmap, fromText.bitmap);
      EXPECT_EQ(read->color, fromText.color);
      EXPECT_EQ(read->alpha, fromText.alpha);
      EXPECT_TRUE(std::equal(std::begin(read->params), std::end(read->params), std::begin(fromText.params)));
      EXPECT_EQ(read->gradient1, fromText.gradient1);
      EXPECT_EQ(read->gradient2, fromText.gradient2);
    }
    EXPECT_EQ(fromBlock.splitPercent, fromText.splitPercent);
    EXPECT_EQ(fromFile.splitPercent, fromText.splitPercent);
  }
}

// A block that ends inside a record fails the stream and leaves no part of
// a name behind, wherever it ends.
TEST_F(Background, ACutCompiledRecordFails) {
  const std::string bytes = Compiled(Parsed("*red*blue"));
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    SCOPED_TRACE(cut);
    TFicheroITVdatos block(kFitxRead | kFitxBinary, bytes.data(), static_cast<int64_t>(cut));
    TPDAUIEngineBackground read;
    read.Read(block, &resources);
    EXPECT_TRUE(block.Failed());
    EXPECT_TRUE(read.imageName.IsEmpty());
    EXPECT_EQ(read.bitmap, nullptr);
  }
}

}  // namespace
