// Signposts: the text's layout in lines, the sign's picture and its
// drawing, and hostile texts and sizes.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "Config.h"
#include "DibIG.h"
#include "DrawPictures.h"
#include "FontIG.h"
#include "IDC.h"
#include "PalabrasStr.h"
#include "SignPostPaint.h"

namespace {

// Each colour marks one part in the pixel checks: grey is the untouched ground, white the frame
// and text, blue the plate.
const TColorIG kGrey(40, 40, 40);
const TColorIG kWhite(255, 255, 255);
const TColorIG kBlue(0, 70, 160);
const char* const kLong =
    "A-7 Barcelona Tarragona Valencia N-340 Castellon de la Plana Vinaros Sant Carles de la Rapita";

// Gives each test a grey canvas, a context drawing on it and a sign. The context's background
// colour is what the sign uses for its plate, so it is set to blue before any sign is made.
class SignCanvas : public ::testing::Test {
 protected:
  void SetUp() override {
    canvas.Crea(400, -300, 32);
    canvas.SetAllPixels(kGrey);
    dc.SetTarget(&canvas);
    dc.SetBkColor(kBlue);
  }
  // The box of pixels that differ from the background; empty when none.
  TRectIG Ink() const { return draw_test::InkBox(canvas, kGrey); }

  TDibIG canvas;
  IDC dc;
  TSignPostPaint sign;
};

TEST_F(SignCanvas, ALongTextWrapsIntoMoreLinesAndTheSignGrows) {
  ASSERT_TRUE(sign.NewSignPost(dc, "A-7 Barcelona", nullptr, 16, true, kWhite, 768, 2));
  ASSERT_EQ(sign.NumLineas(), 1) << "the default font must be installed";
  const int oneLine = sign.Height();
  EXPECT_LT(sign.Width(), 768);

  ASSERT_TRUE(sign.NewSignPost(dc, kLong, nullptr, 16, true, kWhite, 768, 2));
  const int wide = sign.NumLineas();
  // The same text is laid out again in the same object with a smaller width, so the new layout has
  // to replace the old one completely.
  ASSERT_TRUE(sign.NewSignPost(dc, kLong, nullptr, 16, true, kWhite, 200, 2));
  EXPECT_GT(sign.NumLineas(), wide);
  EXPECT_GT(sign.NumLineas(), 2);
  EXPECT_LE(sign.Width(), 200);
  EXPECT_GT(sign.Height(), oneLine * 2);
  // Every line adds the same pitch; a limit shows fewer.
  const int pitch = sign.HeightFor(2) - sign.HeightFor(1);
  EXPECT_GT(pitch, 8);
  // Height grows linearly: one line's height plus the pitch for each further line. With a pitch of
  // 20, a sign of four lines would be 60 higher than one of a single line.
  EXPECT_EQ(sign.Height() - sign.HeightFor(1), (sign.NumLineas() - 1) * pitch);
  EXPECT_EQ(sign.HeightFor(1), oneLine);
  // Both 0 and a limit above the number of lines mean the whole sign.
  EXPECT_EQ(sign.HeightFor(0), sign.Height());
  EXPECT_EQ(sign.HeightFor(1000), sign.Height());
}

TEST_F(SignCanvas, PintaDrawsAtTheOriginWithinTheLinesShown) {
  ASSERT_TRUE(sign.NewSignPost(dc, kLong, nullptr, 16, false, kWhite, 200, 2));
  ASSERT_GT(sign.NumLineas(), 2);
  sign.Pinta(dc, TPointIG(30, 40), true, false, 16, false, kWhite, 2, 2);
  const TRectIG ink = Ink();
  // The box of changed pixels must match the sign's size for two lines exactly, so nothing may be
  // drawn for the lines left out. Its right and bottom edges are exclusive.
  EXPECT_EQ(ink, TRectIG(30, 40, 30 + sign.Width(), 40 + sign.HeightFor(2)));
  // Plate, frame and text.
  EXPECT_EQ(canvas.GetPixel(30 + sign.Width() / 2, 40), kWhite) << "the frame";
  EXPECT_EQ(canvas.GetPixel(30 + sign.Width() / 2, 41), kBlue) << "the plate inside the frame";
  int text = 0;  // white inside the frame
  // Starts two rows and four columns inside the sign so that white frame pixels are not taken for
  // text.
  for (int y = 42; y < 40 + sign.HeightFor(2) - 2; ++y)
    for (int x = 34; x < 30 + sign.Width() - 4; ++x) text += canvas.GetPixel(x, y).SameRGB(kWhite);
  EXPECT_GT(text, 40);
  EXPECT_TRUE(canvas.GetPixel(0, 0).SameRGB(kGrey));
}

TEST_F(SignCanvas, ATransparentSignLeavesTheGroundAndTheContextAsTheyWere) {
  // Font, text colour and background mode are given unusual values first, so the checks at the end
  // can tell whether Pinta put them back.
  TFontIG callerFont("arial", 30);
  dc.SetFont(&callerFont);
  dc.SetTextColor(TColorIG(1, 2, 3));
  dc.SetBkMode(IDC::kBkOpaque);
  ASSERT_TRUE(sign.NewSignPost(dc, "N-340", nullptr, 16, false, kWhite, 768, 2));
  sign.Pinta(dc, TPointIG(10, 10), false, false, 16, false, kWhite, 5, 2);
  // Two pixels inside the left edge at x = 10, where a plate would have covered the grey.
  EXPECT_TRUE(canvas.GetPixel(12, 10 + sign.Height() / 2).SameRGB(kGrey)) << "no plate";
  EXPECT_TRUE(canvas.GetPixel(10, 10 + sign.Height() / 2).SameRGB(kWhite)) << "the frame";
  EXPECT_EQ(dc.GetFont(), &callerFont);
  EXPECT_EQ(dc.GetTextColor(), TColorIG(1, 2, 3));
  EXPECT_EQ(dc.GetBkMode(), IDC::kBkOpaque);
  EXPECT_EQ(dc.GetBkColor(), kBlue);
  // Each clip pushed while drawing must have been popped again.
  EXPECT_EQ(dc.GetClipDepth(), 0);
}

TEST_F(SignCanvas, ThePictureIsMadeInTheBitmapGiven) {
  TDibIG picture;
  // Passing a bitmap makes NewSignPost create the picture in it at the sign's own size; with a
  // null pointer, as elsewhere, only the layout is made.
  ASSERT_TRUE(sign.NewSignPost(dc, "A-7 Barcelona", &picture, 16, true, kWhite, 768, 2));
  ASSERT_EQ(picture.Width(), sign.Width());
  ASSERT_EQ(picture.AbsHeight(), sign.Height());
  EXPECT_TRUE(picture.Tiene_Alphas());
  EXPECT_EQ(picture.GetPixel(0, 0).alpha, 0) << "clear outside the rounded corner";
  EXPECT_EQ(picture.GetPixel(sign.Width() / 2, 0), TColorIG(255, 255, 255, 255)) << "the frame";
  EXPECT_EQ(picture.GetPixel(2, sign.Height() / 2), TColorIG(kBlue.red, kBlue.green, kBlue.blue, 255));
  int white = 0;
  for (int x = 0; x < picture.Width(); ++x) white += picture.GetPixel(x, sign.Height() / 2).SameRGB(kWhite);
  // The two sides of the frame also put white on this row, so the count must exceed 2 to prove
  // that there is text.
  EXPECT_GT(white, 2);
}

TEST_F(SignCanvas, TheFontFollowsTheInterfaceScale) {
  ASSERT_TRUE(sign.NewSignPost(dc, "A-7", nullptr, 16, false, kWhite, 768, 0));
  const int plain = sign.Height();
  // The store is shared by the whole process, so the key is removed straight after the layout and
  // other tests keep the default scale.
  TConfigStore::Global().Set("UIScale", "2");
  sign.NewSignPost(dc, "A-7", nullptr, 16, false, kWhite, 768, 0);
  TConfigStore::Global().Remove("UIScale");
  // Asks for more than one and a half times the height and not for exactly double, since font
  // heights need not scale evenly: from 20, anything above 30 passes.
  EXPECT_GT(sign.Height(), plain * 3 / 2);
}

TEST_F(SignCanvas, HostileTextsAndSizesNeverBreakIt) {
  const std::string longWord(5000, 'W');
  std::string huge;
  for (int i = 0; i < 20000; ++i) huge += "word ";
  struct Case {
    const char* name;
    const char* text;
    int size, width, padding;
    bool built;
  };
  // A sign is refused only for an empty or null text or a width of zero or less. Odd font sizes,
  // paddings and bytes still have to give a sign within the width.
  const Case cases[] = {
      {"empty", "", 16, 768, 2, false},         {"null", nullptr, 16, 768, 2, false},
      {"zero width", kLong, 16, 0, 2, false},   {"negative width", kLong, 16, -50, 2, false},
      {"one pixel", kLong, 16, 1, 2, true},     {"huge size", kLong, 1000000, 768, 2, true},
      {"negative size", kLong, -3, 768, 2, true}, {"huge padding", kLong, 16, 768, INT_MAX, true},
      {"long word", longWord.c_str(), 16, 300, 2, true}, {"huge text", huge.c_str(), 16, 768, 2, true},
      {"only feeds", "\n\n\r\n", 16, 768, 2, true}, {"bad utf-8", "\xff\xfe\xc3 \xe2\x82", 16, 768, 2, true},
      {"huge width", kLong, 16, INT_MAX, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TDibIG picture;
    const bool built = sign.NewSignPost(dc, DString(c.text), nullptr, c.size, false, kWhite, c.width, c.padding);
    EXPECT_EQ(built, c.built);
    EXPECT_LE(sign.NumLineas(), TPalabrasStr::kMaxLineas);
    // After a refusal the width must not keep the previous case's value: for a width of -50 the
    // limit is 0.
    EXPECT_LE(sign.Width(), std::max(0, c.width));
    if (!c.built) {
      EXPECT_EQ(sign.Height(), 0);
    }
    // From here on only surviving matters, so results are not checked, and Pinta is called even
    // after a refused build.
    sign.NewSignPost(dc, DString(c.text), &picture, c.size, false, kWhite, c.width, c.padding);
    // An origin this close to the integer limits overflows if the sign's size is simply added:
    // INT_MAX - 5 leaves room for just 5 more.
    sign.Pinta(dc, TPointIG(INT_MAX - 5, INT_MIN + 5), true, true, c.size, false, kWhite, 0, c.padding);
    sign.Pinta(dc, TPointIG(5, 5), true, true, c.size, true, kWhite, 3, c.padding);
  }
  // A word wider than the sign is cut into lines that fit.
  ASSERT_TRUE(sign.NewSignPost(dc, DString(longWord.c_str()), nullptr, 16, false, kWhite, 300, 2));
  EXPECT_GT(sign.NumLineas(), 5);
  EXPECT_LE(sign.Width(), 300);
}

TEST(PalabrasStr, LinesBreakAtFeedsAndBetweenWordsAndFitTheWidth) {
  TDibIG canvas;
  canvas.Crea(10, 10, 32);
  IDC dc(&canvas);
  const TFontIG font("arial", 14);
  TPalabrasStr lines;
  // Four lines: "one", an empty one, "two three", and another empty one opened by the final feed.
  // "\r\n" counts as a single feed.
  ASSERT_EQ(lines.Parte(dc, font, "one\n\ntwo three\r\n", 1000), 4);
  EXPECT_STREQ(lines.Linea(0).Get_str(), "one");
  EXPECT_TRUE(lines.Linea(1).IsEmpty());
  EXPECT_STREQ(lines.Linea(2).Get_str(), "two three");
  EXPECT_TRUE(lines.Linea(3).IsEmpty());
  // Indexes outside the lines, above or below, give an empty text.
  EXPECT_TRUE(lines.Linea(4).IsEmpty());
  EXPECT_TRUE(lines.Linea(-1).IsEmpty());

  // One pixel less than the two words need, which forces the break between them. The space at the
  // break is not kept on the first line.
  const int width = TPalabrasStr::Ancho(dc, font, "two three") - 1;
  lines.Parte(dc, font, "two three  four", width);
  ASSERT_GE(lines.NumLineas(), 2);
  EXPECT_STREQ(lines.Linea(0).Get_str(), "two");
  EXPECT_LE(lines.AnchoMax(), width);
}

TEST(PalabrasStr, AWordWiderThanTheLineIsCutBetweenCharacters) {
  TDibIG canvas;
  canvas.Crea(10, 10, 32);
  IDC dc(&canvas);
  const TFontIG font("arial", 14);
  std::string word;
  // Each character takes two bytes, so a line with an odd number of bytes would have been cut
  // inside one.
  for (int i = 0; i < 40; ++i) word += "\xc3\xa9";  // é
  TPalabrasStr lines;
  const int width = 50;
  ASSERT_GT(lines.Parte(dc, font, word.c_str(), width), 1);
  std::string joined;
  for (int i = 0; i < lines.NumLineas(); ++i) {
    const std::string line = lines.Linea(i).Get_str();
    // An empty piece would mean that the cutting made no progress.
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(line.size() % 2, 0u) << "cut inside a character";
    EXPECT_LE(TPalabrasStr::Ancho(dc, font, line.c_str()), width);
    joined += line;
  }
  // Joining the pieces must give the word back exactly, so no byte is lost and no hyphen is added.
  EXPECT_EQ(joined, word);
  // Narrower than one character: one character a line, never zero.
  EXPECT_EQ(lines.Parte(dc, font, "abc", 1), 3);
  // A width of zero gives no lines at all, unlike a width of 1, which still places each character.
  EXPECT_EQ(lines.Parte(dc, font, "abc", 0), 0);
}

}  // namespace
