// The system-font renderer: the file is copied and registered, and the
// system measures and draws with it.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "FontTesting.h"
#include "TempFolder.h"
#include "fonts/PDAUIEngineFontRendererGDI.h"
#include "fonts/PDAUIEngineTextFlags.h"

using namespace zw_fonttest;

namespace {

// Runs one renderer through its whole life on a real font: building it copies the file into a
// temporary folder, and the same object then measures, sums line heights and draws on a canvas.
// The second half gives a file that is no font to a renderer built directly, then to the manager.
TEST(SystemFont, CopiesRegistersMeasuresAndDraws) {
  TempFolder copies;
  const DString copyFolder(copies.Path().c_str());
  TPointIG size;
  {
    // The inner scope destroys this renderer before the next one is built on the same copy folder.
    TPDAUIEngineFontRendererGDI r(DString(kDejaVu), copyFolder);
    ASSERT_TRUE(r.valid);
    EXPECT_STREQ(r.familyName.Get_str(), "DejaVuSans");
    EXPECT_TRUE(std::filesystem::exists(copies.Native("DejaVuSans.ttf")));
    r.GetTextExtent(size, Font("DejaVuSans", 20), DString("Hello"), 0, 0);
    EXPECT_GT(size.x, 30);
    EXPECT_GE(size.y, 20);
    r.GetTextExtent(size, Font("DejaVuSans", 20), DString(""), 0, 0);
    // An empty text has no width but still takes one line of 20.
    EXPECT_EQ(size, TPointIG(0, 20));
    // The given count decides, not the text: 3 lines of 20 make 60 although "a" is one line.
    EXPECT_EQ(r.GetLinesHeight(Font("DejaVuSans", 20), DString("a"), 3, 0), 60);
    // A height past 32 bits stays at the largest.
    EXPECT_EQ(r.GetLinesHeight(Font("DejaVuSans", 20), DString("a"), INT32_MAX / 2, 0), INT32_MAX);
    // With -1 the lines come from the text itself, so the line feed adds height.
    EXPECT_GT(r.GetLinesHeight(Font("DejaVuSans", 20), DString("a\nb"), -1, 0),
              r.GetLinesHeight(Font("DejaVuSans", 20), DString("a"), -1, 0));

    Canvas canvas(200, 40);
    TRectIG rect(10, 0, 200, 40);
    EXPECT_EQ(r.DrawText(&canvas.dc, Font("DejaVuSans", 20), TColorIG(0, 0, 255), nullptr, DString("Hello"), &rect,
                         kTextVCenter, -1),
              1);
    const TRectIG ink = canvas.InkBox();
    EXPECT_GE(ink.left, 10);
    EXPECT_GT(canvas.Count(TColorIG(0, 0, 255), 60), 30);
    EXPECT_EQ(r.DrawText(&canvas.dc, Font("DejaVuSans", 2), TColorIG(0, 0, 255), nullptr, DString("x"), &rect, 0, -1),
              0);
  }
  TempFolder broken;
  broken.Write("Broken.ttf", "not a font");
  TPDAUIEngineFontRendererGDI bad(DString(broken.Path(u"Broken.ttf").c_str()), copyFolder);
  EXPECT_FALSE(bad.valid);
  // The name stays listed even though loading failed.
  EXPECT_EQ(bad.fileNames.Count(), 1);
  // Neither TrueType nor the system takes it: the manager refuses the file.
  zw_uitest::TestEngine engine;
  EXPECT_FALSE(engine.fontManager.AddFont(DString(broken.Path(u"Broken.ttf").c_str()), copyFolder, DString()));
  EXPECT_EQ(engine.fontManager.RendererCount(), 0);
}

}  // namespace
