/*
 * Checks how an auto-fit label limits its fitted font size, picks text flags and a line count, and
 * avoids repainting an unchanged face. The tests open the "autofit" skin page, change the labels
 * "one" and "wrap" directly, and then read the label's own fields, the texts and sizes recorded by
 * the test renderer, or pixels of the frame. Checks of drawn output need engine.PaintNow() between
 * the change and the check, while TextFlags can be asked without a paint.
 */
#include "ElementKindTesting.h"
#include "elements/PDAUIEngineElementAutoFitLabel.h"

namespace {

using zw_elementtest::KindFixture;
using zw_elementtest::SkinPage;

using AutoFit = TPDAUIEngineElementAutoFitLabel;

class AutoFitLabels : public KindFixture {
 protected:
  // The size the text was last drawn in, 0 when it was not drawn.
  int DrawnSize(const char* text) {
    // Searches from the newest entry back, so a text drawn in several paints reports its latest
    // size. drawn and drawnSizes are read as parallel lists, and testing i before the decrement
    // ends the unsigned loop at zero instead of wrapping.
    for (size_t i = renderer->drawn.size(); i-- > 0;) {
      if (renderer->drawn[i] == text) return renderer->drawnSizes[i];
    }
    return 0;
  }
};

TEST_F(AutoFitLabels, XmlAndCompiledPagesAgree) {
  SkinPage* page = ExpectCompiledLikeXml("autofit");
  auto* one = Get<AutoFit>(page, "one");
  EXPECT_EQ(one->minimumFontSize, 10);
  EXPECT_EQ(one->maximumFontSize, 30);
  EXPECT_STREQ(Get<AutoFit>(page, "wrap")->GetAttribute("autoCalculateMaxLines").Get_str(), "true");
  EXPECT_EQ(Get<AutoFit>(page, "wrap")->maxLines, 3);
}

TEST_F(AutoFitLabels, TheFittedSizeStaysWithinTheLimits) {
  SkinPage* page = Open("autofit");
  auto* one = Get<AutoFit>(page, "one");
  // The test renderer fits every text at the font's own size.
  const struct {
    int fitted, shown;
  } table[] = {{6, 10}, {20, 20}, {1200, 30}};
  // With limits of 10 and 30, a fit of 6 is raised to 10, 20 passes unchanged and 1200 is cut to
  // 30.
  for (const auto& row : table) {
    one->font.size = row.fitted;
    // The label keeps the text "Speed" through all three rows, so the remembered text is cleared
    // to make the next paint fit again.
    one->lastFittedText = "";
    engine.PaintNow();
    EXPECT_EQ(DrawnSize("Speed"), row.shown) << row.fitted;
  }
  // A new size refits even with the same label.
  one->font.size = 6;
  engine.PaintNow();
  // A paint alone leaves the size at 6, although that is below the minimum; the new bounds set
  // next bring the refit that raises it to 10.
  EXPECT_EQ(one->font.size, 6);
  one->SetBounds(0, 0, 150, 40);
  engine.PaintNow();
  EXPECT_EQ(one->font.size, 10);
}

TEST_F(AutoFitLabels, LinesAndFlags) {
  SkinPage* page = Open("autofit");
  auto* one = Get<AutoFit>(page, "one");
  int lines = 0;
  EXPECT_EQ(one->TextFlags(lines), 0x1 | 0x20 | 0x4);
  EXPECT_EQ(lines, 1);
  one->label = "Two\rlines";
  // The carriage return in the label gives two lines and another set of flags.
  EXPECT_EQ(one->TextFlags(lines), 0x11);
  EXPECT_EQ(lines, 2);
  // One allowed line brings back the single-line flags although the label still holds its line
  // break, and the extra flag is added on top.
  one->maxLines = 1;
  one->extraTextFlag = true;
  EXPECT_EQ(one->TextFlags(lines), 0x1 | 0x20 | 0x4 | 0x400000);
  auto* wrap = Get<AutoFit>(page, "wrap");
  wrap->label = "a\r\nb";
  // Asking for the flags also rewrites this label: the carriage return and the line feed each
  // become a space, hence the two spaces in "a  b". The line count is then -1.
  EXPECT_EQ(wrap->TextFlags(lines), 0x1 | 0x14);
  EXPECT_EQ(lines, -1);
  EXPECT_STREQ(wrap->label.Get_str(), "a  b");
  wrap->SetAttribute("autoCalculateMaxLines", "false");
  EXPECT_FALSE(wrap->autoCalculateMaxLines);
}

TEST_F(AutoFitLabels, DashesDrawOnlyTheFrame) {
  SkinPage* page = Open("autofit");
  auto* one = Get<AutoFit>(page, "one");
  one->label = "--";
  renderer->drawn.clear();
  engine.PaintNow();
  for (const std::string& text : renderer->drawn) EXPECT_NE(text, "--");
  EXPECT_EQ(engine.Pixel(5, 5), TColorIG(0, 0, 128));
}

// A plain auto-fit label keeps its finished face: through every change of
// what it shows, a paint shows what a fresh paint shows, and while nothing
// changes the text is not drawn again.
TEST_F(AutoFitLabels, AKeptFaceShowsWhatAFreshPaintShows) {
  SkinPage* page = Open("autofit");
  auto* one = Get<AutoFit>(page, "one");
  auto* wrap = Get<AutoFit>(page, "wrap");
  // The steps build on each other, since no step restores the page. "Pressed again", for instance,
  // runs with the border, end alignment and extra flag set earlier, so moving a step changes what
  // the later ones cover.
  ExpectKeptFacesLikeFreshPaints(
      {
          {"the first paint", [] {}},
          {"a new text, fitted again", [&] { one->label = "Faster still"; }},
          {"two lines", [&] { one->label = "Two\rlines"; }},
          {"dashes", [&] { one->label = "--"; }},
          {"no text", [&] { one->label = ""; }},
          {"a text again", [&] { one->label = "12:39"; }},
          {"pressed", [&] { one->SetPressed(true); }},
          {"released", [&] { one->SetPressed(false); }},
          {"disabled", [&] { one->enabled = false; }},
          {"enabled", [&] { one->enabled = true; }},
          {"new ink", [&] { one->SetAttribute("foreground", "#FF8000"); }},
          {"see-through", [&] { one->SetAttribute("background", "#00008000"); }},
          {"the page beneath changes", [&] { page->SetAttribute("background", "#602040"); }},
          {"a border", [&] { one->SetAttribute("border", "Solid 2 #FFFFFF"); }},
          {"padding", [&] { one->SetAttribute("padding", "6"); }},
          {"aligned to the end", [&] { one->SetAttribute("align", "End"); }},
          {"packed at the end", [&] { one->SetAttribute("pack", "End"); }},
          {"resized", [&] { one->SetBounds(0, 0, 150, 44); }},
          {"the extra flag", [&] { one->extraTextFlag = true; }},
          {"a wrapped text changes", [&] { wrap->label = "Another long text"; }},
          // The text takes the ink of its state over the normal frame.
          {"pressed again", [&] { one->SetPressed(true); }},
          {"an ink of its own when pressed", [&] { one->SetAttribute("foregroundPressed", "#00FFFF"); }},
          {"a ground of its own when pressed", [&] { one->SetAttribute("backgroundPressed", "#A00000"); }},
          {"released again", [&] { one->SetPressed(false); }},
      },
      [&] { one->SetAttribute("padding", "-4"); });
}

TEST_F(AutoFitLabels, SizesAreStoredScaled) {
  // The scale has to be in place before the attribute is set, because the value is multiplied on
  // the way in and divided on the way out: 8 is stored as 16 and read back as "8".
  engine.skinSettings.uiScale = 2.0f;
  AutoFit label;
  label.SetAttribute("minimumFontSize", "8");
  EXPECT_EQ(label.minimumFontSize, 16);
  EXPECT_STREQ(label.GetAttribute("minimumFontSize").Get_str(), "8");
}

}  // namespace
