// Kept prepared pictures draw the pixels a direct transparent blit draws,
// and are made again when the picture or the drawn size changes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "DibIG.h"
#include "IDC.h"
#include "elements/PDAUIEnginePreparedPictures.h"

namespace {

const TColorIG kKey(255, 0, 255);

// A 32x32 picture: stripes of the key colour, the rest a pattern whose
// alpha (where the picture has alpha) runs through partial values.
void Paint(TDibIG& picture, int bits, int seed) {
  ASSERT_TRUE(picture.Crea(32, 32, bits));
  if (bits == 32) picture.SetTieneAlphas(true);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const bool keyed = (x + y + seed) % 7 == 0;
      const auto v = static_cast<uint8_t>((x * 8 + y * 3 + seed * 11) & 255);
      picture.SetPixel(x, y, keyed ? kKey : TColorIG(v, uint8_t(255 - v), uint8_t(v ^ 0x5A), uint8_t(v | 0x10)));
    }
}

// Draws into a patterned 64x64 frame; answers its bytes.
template <typename DrawFn>
std::vector<uint8_t> Frame(const TRectIG& clip, DrawFn draw) {
  TDibIG frame;
  EXPECT_TRUE(frame.Crea(64, -64, 32));
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) frame.SetPixel(x, y, TColorIG(uint8_t(x * 4), uint8_t(y * 4), 90));
  IDC dc(&frame);
  dc.PushClipRect(clip);
  draw(dc);
  const uint8_t* bits = frame.Row(0);
  return std::vector<uint8_t>(bits, bits + frame.BufferBytes());
}

std::vector<uint8_t> Direct(const TDibIG& picture, const TRectIG& place, const TRectIG& clip) {
  return Frame(clip, [&](IDC& dc) {
    dc.StretchDIBits_Transparent(place, TRectIG(0, 0, picture.Width(), picture.AbsHeight()), &picture, kKey);
  });
}

std::vector<uint8_t> Kept(TPDAUIEnginePreparedPictures& kept, const TDibIG& picture, const TRectIG& place,
                          const TRectIG& clip) {
  return Frame(clip, [&](IDC& dc) { kept.Draw(dc, place, picture, kKey); });
}

const TRectIG kAll(0, 0, 64, 64);

TEST(PreparedPictures, DrawTheSamePixelsAsADirectBlit) {
  struct Case {
    int bits;
    TRectIG place;
    TRectIG clip;
  };
  const Case cases[] = {
      {32, TRectIG(3, 5, 27, 29), kAll},            // alpha, shrunk to 24
      {32, TRectIG(10, 10, 40, 40), kAll},          // alpha, shrunk to 30
      {24, TRectIG(1, 2, 31, 32), kAll},            // keyed only
      {32, TRectIG(-7, 50, 23, 80), kAll},          // partly off the frame
      {32, TRectIG(4, 4, 36, 36), TRectIG(9, 0, 20, 17)},  // clipped, unscaled
      {16, TRectIG(20, 20, 44, 44), TRectIG(25, 22, 64, 30)},
      {32, TRectIG(0, 0, 48, 48), kAll},            // enlarged
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bits << " bits at " << c.place.left << "," << c.place.top);
    TDibIG picture;
    Paint(picture, c.bits, 1);
    TPDAUIEnginePreparedPictures kept;
    const std::vector<uint8_t> expected = Direct(picture, c.place, c.clip);
    EXPECT_EQ(Kept(kept, picture, c.place, c.clip), expected);  // prepared now
    EXPECT_EQ(Kept(kept, picture, c.place, c.clip), expected);  // drawn from the kept copy
    EXPECT_EQ(kept.Count(), 1u);
  }
}

TEST(PreparedPictures, ChangedReplacedOrResizedPicturesArePreparedAgain) {
  TDibIG picture;
  Paint(picture, 32, 1);
  TPDAUIEnginePreparedPictures kept;
  const TRectIG place(2, 2, 26, 26);
  ASSERT_EQ(Kept(kept, picture, place, kAll), Direct(picture, place, kAll));

  picture.SetPixel(5, 6, TColorIG(1, 2, 3, 200));  // one pixel changed
  EXPECT_EQ(Kept(kept, picture, place, kAll), Direct(picture, place, kAll));

  Paint(picture, 32, 4);  // freed and made again in the same object
  EXPECT_EQ(Kept(kept, picture, place, kAll), Direct(picture, place, kAll));

  Paint(picture, 24, 4);  // same pixels, another format
  EXPECT_EQ(Kept(kept, picture, place, kAll), Direct(picture, place, kAll));
  EXPECT_EQ(kept.Count(), 1u);

  const TRectIG larger(2, 2, 32, 32);  // another drawn size: a second copy
  EXPECT_EQ(Kept(kept, picture, larger, kAll), Direct(picture, larger, kAll));
  EXPECT_EQ(kept.Count(), 2u);
  EXPECT_EQ(Kept(kept, picture, place, kAll), Direct(picture, place, kAll));
}

TEST(PreparedPictures, KeepABoundedNumberAndDrawLargeSizesDirectly) {
  TDibIG picture;
  Paint(picture, 32, 2);
  TPDAUIEnginePreparedPictures kept;
  for (int side = 1; side <= 40; ++side) {
    const TRectIG place(0, 0, side, side);
    EXPECT_EQ(Kept(kept, picture, place, kAll), Direct(picture, place, kAll)) << side;
  }
  EXPECT_EQ(kept.Count(), TPDAUIEnginePreparedPictures::kMaxPrepared);
  kept.Clear();
  const TRectIG huge(-100, -100, 160, 160);
  EXPECT_EQ(Kept(kept, picture, huge, kAll), Direct(picture, huge, kAll));
  EXPECT_EQ(kept.Count(), 0u);
}

}  // namespace

// The snapshots tell a picture changed in place by any pixel, in the first,
// a middle or the last row: pictures either way up, of rows that lie one
// after the other in memory and of padded rows (an odd width at 24 bits).
TEST(PreparedPictures, SnapshotsTellAnyPixelChangedInPlace) {
  struct Case {
    int width;
    int height;
    int bits;
  };
  const Case cases[] = {{7, 9, 32}, {7, -9, 32}, {5, 6, 24}, {5, -6, 24}, {8, 4, 24}, {12, -3, 16}};
  for (const Case& c : cases) {
    for (const int row : {0, std::abs(c.height) / 2, std::abs(c.height) - 1}) {
      SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at " << c.bits << " bits, row " << row);
      TDibIG picture;
      ASSERT_TRUE(picture.Crea(c.width, c.height, c.bits));
      picture.SetAllPixels(TColorIG(0x204080u));
      TPDAUIEnginePictureSnapshots snapshots;
      EXPECT_TRUE(snapshots.Keep({&picture}));
      EXPECT_TRUE(snapshots.Keep({&picture}));
      picture.SetPixel(c.width - 1, row, TColorIG(0x204088u));
      EXPECT_FALSE(snapshots.Keep({&picture}));
      EXPECT_TRUE(snapshots.Keep({&picture}));
    }
  }
}

// A picture out of sight stays taken: changed meanwhile, it is told when it
// comes back. Past the few kept out of sight, one forgotten is told too, as
// a face may still hold it.
TEST(PreparedPictures, SnapshotsTellAPictureChangedOutOfSight) {
  constexpr int kPictures = 12;
  std::vector<TDibIG> pictures(kPictures);
  for (TDibIG& picture : pictures) {
    ASSERT_TRUE(picture.Crea(4, 4, 32));
    picture.SetAllPixels(TColorIG(0x204080u));
  }
  TPDAUIEnginePictureSnapshots snapshots;
  EXPECT_TRUE(snapshots.Keep({&pictures[0]}));
  EXPECT_TRUE(snapshots.Keep({nullptr}));
  EXPECT_TRUE(snapshots.Keep({&pictures[1]}));
  pictures[0].SetPixel(1, 1, TColorIG(0xFF0000u));
  EXPECT_FALSE(snapshots.Keep({&pictures[0]}));
  EXPECT_TRUE(snapshots.Keep({&pictures[0], &pictures[1]}));
  // Each picture drawn once in turn: the first ones out of sight go past the bound.
  bool allKept = true;
  for (const TDibIG& picture : pictures) allKept = snapshots.Keep({&picture}) && allKept;
  EXPECT_FALSE(allKept);
}
