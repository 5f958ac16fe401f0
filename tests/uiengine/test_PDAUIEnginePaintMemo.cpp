#include <gtest/gtest.h>

#include <stdexcept>
#include <iterator>
#include <string>
#include <vector>

#include "DibIG.h"
#include "IDC.h"
#include "PDAUIEnginePaintMemo.h"

namespace {

using Memo = TPDAUIEnginePaintMemo;

Memo::Key Look(const char* name) {
  Memo::Key key;
  key.AddText(name);
  return key;
}

// Which draws are spared, and when nothing is kept.
TEST(PaintMemo, DrawOnlyWhatNoPictureHoldsAndKeepOnlyWhatIsWhollyDrawn) {
  TDibIG target;
  ASSERT_TRUE(target.Crea(64, -64, 32));
  target.SetAllPixels(TColorIG(0x202020u));
  IDC dc(&target);
  constexpr int kLooks = 3;
  Memo pictures(kLooks, Memo::kAnySize, Memo::Clipped::kPaint);
  int paints = 0;
  const TRectIG rect(8, 8, 40, 30);
  auto draw = [&](const TRectIG& at, const char* look, uint32_t colour) {
    pictures.Draw(dc, at, Look(look), [&] {
      ++paints;
      dc.SetBrush(TColorIG(colour));
      dc.Rectangle(TRectIG(at.left - 4, at.top + 2, at.right - 2, at.bottom - 2));
    });
  };
  draw(rect, "normal", 0x0000FF);
  EXPECT_EQ(paints, 1);
  // Drawing stays inside the rectangle while its picture is taken.
  EXPECT_EQ(target.GetPixel(rect.left - 2, rect.top + 4).GetRGB(), 0x202020u);
  const uint32_t drawn = target.GetPixel(rect.left + 2, rect.top + 4).GetRGB();
  EXPECT_EQ(drawn, 0x0000FFu);
  // The same look over the same pixels is put back, without drawing.
  target.SetAllPixels(TColorIG(0x202020u));
  draw(rect, "normal", 0x00FF00);
  EXPECT_EQ(paints, 1);
  EXPECT_EQ(target.GetPixel(rect.left + 2, rect.top + 4).GetRGB(), drawn);
  // Over other pixels, or in another look, it is drawn.
  draw(rect, "normal", 0x00FF00);
  EXPECT_EQ(paints, 2);
  draw(rect, "disabled", 0x00FF00);
  draw(rect, "pressed", 0x00FF00);
  EXPECT_EQ(paints, 4);
  EXPECT_EQ(pictures.Count(), kLooks);
  // A fourth look takes the place of the one least used.
  draw(rect, "focused", 0x00FF00);
  EXPECT_EQ(pictures.Count(), kLooks);
  draw(rect, "pressed", 0x00FF00);
  EXPECT_EQ(paints, 5);
  draw(rect, "normal", 0x00FF00);
  EXPECT_EQ(paints, 6);
  // Partly clipped, off the target, or recorded: drawn, nothing kept.
  pictures.Clear();
  dc.PushClipRect(TRectIG(0, 0, 20, 64));
  draw(rect, "normal", 0x0000FF);
  draw(rect, "normal", 0x0000FF);
  dc.PopClipRect();
  draw(TRectIG(50, 50, 70, 70), "normal", 0x0000FF);
  draw(TRectIG(50, 50, 70, 70), "normal", 0x0000FF);
  dc.SetRecording(true);
  draw(rect, "normal", 0x0000FF);
  draw(rect, "normal", 0x0000FF);
  EXPECT_EQ(paints, 12);
  EXPECT_EQ(pictures.Count(), 0);
}

// Only what row copies wholly restore is kept: a rectangle past the memo's
// size, or a bitmap that is no drawing target of 32 bits (16 bits, an alpha
// plane beside the pixels), is painted every time. What is put back equals
// the paint.
TEST(PaintMemo, KeepsOnlyWhatRowCopiesRestore) {
  struct Case {
    const char* what;
    int bitsPerPixel;
    bool alphaPlane;
    int64_t maxPixels;
    bool kept;
  };
  const Case cases[] = {
      {"32 bits", 32, false, Memo::kAnySize, true},
      {"16 bits", 16, false, Memo::kAnySize, false},
      {"an alpha plane", 16, true, Memo::kAnySize, false},
      {"as large as allowed", 32, false, 20 * 10, true},
      {"larger than allowed", 32, false, 20 * 10 - 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TDibIG target;
    ASSERT_TRUE(target.Crea(32, -32, 32));
    if (c.bitsPerPixel == 16) {
      ASSERT_TRUE(c.alphaPlane ? target.ConvertDIB_16xAlpha() : target.Crea(32, -32, 16));
    }
    ASSERT_EQ(target.AlphaRow(0) != nullptr, c.alphaPlane);
    IDC dc(&target);
    Memo memo(1, c.maxPixels);
    int paints = 0;
    std::vector<uint32_t> pictures[2];
    for (std::vector<uint32_t>& picture : pictures) {
      target.SetAllPixels(TColorIG(0x204060u));
      memo.Draw(dc, TRectIG(4, 4, 24, 14), Look("face"), [&] {
        ++paints;
        dc.SetBrush(TColorIG(0xFF8000u));
        dc.Rectangle(TRectIG(6, 6, 20, 12));
      });
      for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) picture.push_back(target.GetPixel(x, y).GetRGB());
    }
    EXPECT_EQ(paints, c.kept ? 1 : 2);
    EXPECT_EQ(memo.Count(), c.kept ? 1 : 0);
    EXPECT_EQ(pictures[1], pictures[0]);
  }
}

// A memo that keeps the visible part of a clipped rectangle puts it back
// only under the same part of the clip: the same size of it elsewhere in
// the rectangle is painted.
TEST(PaintMemo, TheVisiblePartIsKeptWithItsPlaceInTheRectangle) {
  TDibIG target;
  ASSERT_TRUE(target.Crea(64, -64, 32));
  IDC dc(&target);
  Memo memo;
  const TRectIG rect(8, 8, 40, 30);
  int paints = 0;
  auto drawClipped = [&](const TRectIG& clip) {
    target.SetAllPixels(TColorIG(0x202020u));
    dc.PushClipRect(clip);
    memo.Draw(dc, rect, Look("face"), [&] {
      ++paints;
      dc.SetBrush(TColorIG(0x0000FFu));
      dc.Rectangle(TRectIG(rect.left, rect.top, rect.left + 8, rect.bottom));
    });
    dc.PopClipRect();
    return target.GetPixel(rect.left + 2, rect.top + 2).GetRGB();
  };
  const TRectIG left(0, 0, 24, 64), right(24, 0, 56, 64);
  EXPECT_EQ(drawClipped(left), 0x0000FFu);
  EXPECT_EQ(drawClipped(left), 0x0000FFu);
  EXPECT_EQ(paints, 1);
  // The right part is as large as the left one, and shows none of the paint.
  EXPECT_EQ(drawClipped(TRectIG(right.left, 0, right.left + 16, 64)), 0x202020u);
  EXPECT_EQ(target.GetPixel(rect.left + 2 + 16, rect.top + 2).GetRGB(), 0x202020u);
  EXPECT_EQ(paints, 2);
}

// A paint that throws leaves the clip as it was and no half-taken picture
// to put back.
TEST(PaintMemo, APaintThatThrowsKeepsNothing) {
  TDibIG target;
  ASSERT_TRUE(target.Crea(32, -32, 32));
  IDC dc(&target);
  Memo memo;
  const TRectIG rect(4, 4, 24, 14);
  const TRectIG clipBefore = dc.GetClipRect();
  EXPECT_THROW(memo.Draw(dc, rect, Look("face"), [] { throw std::runtime_error("paint failed"); }),
               std::runtime_error);
  EXPECT_EQ(dc.GetClipRect().right, clipBefore.right);
  EXPECT_EQ(dc.GetClipRect().bottom, clipBefore.bottom);
  int paints = 0;
  for (int i = 0; i < 2; ++i) {
    target.SetAllPixels(TColorIG(0x204060u));
    memo.Draw(dc, rect, Look("face"), [&] {
      ++paints;
      dc.SetBrush(TColorIG(0xFF8000u));
      dc.Rectangle(rect);
    });
  }
  EXPECT_EQ(paints, 1);
  EXPECT_EQ(target.GetPixel(10, 8).GetRGB(), 0xFF8000u);
}

// A kept face holds only what its paint changed over the pixels beneath
// (one pixel for a plain ground): put back over the same ground it shows
// exactly what the paint showed, and any pixel changed beneath, also one
// that the paint left showing, makes it paint again.
TEST(PaintMemo, APutBackFaceEqualsItsPaintOverAPlainOrPatternedGround) {
  struct Ground {
    const char* what;
    bool striped;
  };
  struct Paint {
    const char* what;
    // Dots along the rectangle's rows, gap pixels apart; none when zero.
    int gap;
    bool cover;
  };
  const Ground grounds[] = {{"a plain ground", false}, {"a striped ground", true}};
  const Paint paints[] = {
      {"dots close together", 3, false}, {"dots far apart", 13, false}, {"dots at the edges", 19, false},
      {"nothing drawn", 0, false},       {"the whole rectangle", 0, true},
  };
  const TRectIG rect(3, 5, 23, 15);
  for (const Ground& g : grounds) {
    for (const Paint& p : paints) {
      SCOPED_TRACE(std::string(g.what) + ", " + p.what);
      TDibIG target;
      ASSERT_TRUE(target.Crea(32, -24, 32));
      IDC dc(&target);
      auto lay = [&](uint32_t changedPixel) {
        target.SetAllPixels(TColorIG(0x204060u));
        for (int y = 0; g.striped && y < 24; y += 2) {
          for (int x = 0; x < 32; ++x) target.SetPixel(x, y, TColorIG(0x102030u + static_cast<uint32_t>(x)));
        }
        if (changedPixel != 0) target.SetPixel(rect.right - 1, rect.bottom - 1, TColorIG(changedPixel));
      };
      // Past the rectangle where it covers it: drawing is clipped there.
      auto paint = [&] {
        for (int y = rect.top; p.gap > 0 && y < rect.bottom; y += 3) {
          for (int x = rect.left + y % 2; x < rect.right; x += p.gap) dc.SetPixel(x, y, TColorIG(0xF0E0D0u));
        }
        if (p.cover) {
          dc.SetBrush(TColorIG(0x00FF00u));
          dc.Rectangle(TRectIG(0, 0, 32, 24));
        }
      };
      auto pixels = [&] {
        std::vector<uint32_t> all;
        for (int y = 0; y < 24; ++y)
          for (int x = 0; x < 32; ++x) all.push_back(target.GetPixel(x, y).GetRGB());
        return all;
      };
      Memo memo;
      int painted = 0;
      auto draw = [&] { memo.Draw(dc, rect, Look("face"), [&] {
        ++painted;
        paint();
      }); };
      for (const uint32_t changed : {0u, 0x00FFFFu}) {
        lay(changed);
        dc.PushClipRect(rect);
        paint();
        dc.PopClipRect();
        const std::vector<uint32_t> fresh = pixels();
        lay(changed);
        draw();
        lay(changed);
        const int before = painted;
        draw();
        EXPECT_EQ(painted, before);
        EXPECT_EQ(pixels(), fresh);
        lay(changed);
        target.SetPixel(rect.left, rect.top, TColorIG(0xABCDEFu));
        draw();
        EXPECT_EQ(painted, before + 1);
      }
    }
  }
}

// Faces over plain grounds of different colours and widths, drawn in
// turn: each is put back only over the ground it was kept on, whatever
// ground the face drawn before it was compared with.
TEST(PaintMemo, FacesOverPlainGroundsOfOtherColoursAreToldApart) {
  struct Face {
    TRectIG rect;
    uint32_t ground;
  };
  const Face faces[] = {{TRectIG(2, 2, 12, 6), 0x204060u},
                        {TRectIG(0, 10, 60, 14), 0x605040u},
                        {TRectIG(4, 18, 20, 22), 0x204061u}};
  TDibIG target;
  ASSERT_TRUE(target.Crea(64, -24, 32));
  IDC dc(&target);
  std::vector<Memo> memos(std::size(faces));
  int paints = 0;
  auto draw = [&](size_t i, uint32_t ground) {
    const Face& f = faces[i];
    dc.SetBrush(TColorIG(ground));
    dc.Rectangle(f.rect);
    memos[i].Draw(dc, f.rect, Look("dot"), [&] {
      ++paints;
      dc.SetPixel(f.rect.left + 1, f.rect.top + 1, TColorIG(0xF0E0D0u));
    });
  };
  for (int round = 0; round < 2; ++round) {
    for (size_t i = 0; i < std::size(faces); ++i) draw(i, faces[i].ground);
  }
  EXPECT_EQ(paints, 3);
  for (size_t i = 0; i < std::size(faces); ++i) {
    SCOPED_TRACE(i);
    // The ground of the face drawn before this one, then its own again.
    const uint32_t other = faces[(i + 1) % std::size(faces)].ground;
    draw(i, other);
    EXPECT_EQ(target.GetPixel(faces[i].rect.left, faces[i].rect.top).GetRGB(), other);
    EXPECT_EQ(target.GetPixel(faces[i].rect.left + 1, faces[i].rect.top + 1).GetRGB(), 0xF0E0D0u);
    const int before = paints;
    draw(i, faces[i].ground);
    draw(i, faces[i].ground);
    EXPECT_EQ(paints, before + 1);
  }
}

// A face that covers part of its rectangle with its own opaque ground is
// put back whatever lies under that part, and painted again when anything
// around it differs from the ground it was kept on. It was kept over its
// own last picture (the ground under the covered part already holding what
// the paint leaves there), so putting it back must write the covered part
// whole. Narrow sides are read in place, wide ones compared as rows.
TEST(PaintMemo, AFaceIsComparedOnlyAroundWhatItCovers) {
  struct Covering {
    const char* what;
    TRectIG covered;
  };
  // A pixel changed at the covered part's corner (x and y 0), or past it
  // (just left of it, above or below it; right of it at the rectangle's
  // edge), or none.
  struct Change {
    const char* what;
    bool any;
    int x;
    int y;
    bool painted;
  };
  const TRectIG rect(3, 5, 23, 15);
  const Covering coverings[] = {{"sides of a pixel", TRectIG(4, 7, 22, 13)},
                                {"sides of a few pixels", TRectIG(5, 7, 20, 13)},
                                {"wide sides", TRectIG(11, 6, 14, 14)}};
  const Change changes[] = {{"nothing", false, 0, 0, false}, {"under the covered part", true, 0, 0, false},
                            {"left of it", true, -1, 0, true},  {"right of it", true, 1, 0, true},
                            {"above it", true, 0, -1, true},     {"below it", true, 0, 1, true}};
  constexpr uint32_t kFill = 0x3A444Eu;
  constexpr uint32_t kChanged = 0xABCDEFu;
  for (const bool striped : {false, true}) {
    for (const Covering& c : coverings) {
      for (const Change& change : changes) {
        SCOPED_TRACE(std::string(striped ? "striped, " : "plain, ") + c.what + ", " + change.what);
        TDibIG target;
        ASSERT_TRUE(target.Crea(32, -24, 32));
        IDC dc(&target);
        const int changedX = change.x < 0 ? c.covered.left - 1 : change.x > 0 ? rect.right - 1 : c.covered.left;
        const int changedY = change.y < 0 ? c.covered.top - 1 : change.y > 0 ? c.covered.bottom : c.covered.top;
        auto lay = [&](bool changed) {
          target.SetAllPixels(TColorIG(0x204060u));
          for (int y = 0; striped && y < 24; y += 2) {
            for (int x = 0; x < 32; ++x) target.SetPixel(x, y, TColorIG(0x102030u + static_cast<uint32_t>(x)));
          }
          if (changed && change.any) target.SetPixel(changedX, changedY, TColorIG(kChanged));
        };
        auto paint = [&] {
          dc.SetBrush(TColorIG(kFill));
          dc.Rectangle(c.covered);
          dc.SetPixel(c.covered.left + 1, c.covered.top + 1, TColorIG(0xF0E0D0u));
          dc.SetPixel(rect.left, rect.bottom - 1, TColorIG(0xF0E0D0u));
        };
        auto pixels = [&] {
          std::vector<uint32_t> all;
          for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 32; ++x) all.push_back(target.GetPixel(x, y).GetRGB());
          return all;
        };
        lay(true);
        dc.PushClipRect(rect);
        paint();
        dc.PopClipRect();
        const std::vector<uint32_t> fresh = pixels();
        Memo memo;
        int painted = 0;
        auto draw = [&] {
          memo.Draw(dc, rect, Look("face"), [&] {
            ++painted;
            paint();
          }, nullptr, c.covered);
        };
        lay(false);
        dc.SetBrush(TColorIG(kFill));
        dc.Rectangle(c.covered);
        draw();
        lay(true);
        draw();
        EXPECT_EQ(painted, change.painted ? 2 : 1);
        EXPECT_EQ(pixels(), fresh);
      }
    }
  }
}

// Keys are equal only for equal parts in equal order: texts are told
// apart where their bytes are split, and numbers by their kind's bits.
TEST(PaintMemo, KeysDifferWhereTheirPartsDo) {
  struct Case {
    const char* what;
    Memo::Key one;
    Memo::Key other;
    bool equal;
  };
  Memo::Key empty;
  int pictureA = 0, pictureB = 0;
  // Keys of many parts, past what a key holds without a vector: equal to
  // their copies, and told apart by their last part, their length or a
  // text's last byte.
  auto many = [](int parts, int64_t last) {
    Memo::Key key;
    for (int i = 0; i + 1 < parts; ++i) key.Add(i);
    return key.Add(last);
  };
  std::string longText(5000, 'a');
  Memo::Key longKey = Memo::Key().AddText(longText.c_str());
  longText.back() = 'b';
  const Memo::Key longCopy = longKey;
  const Case cases[] = {
      {"the same texts", Memo::Key().AddText("Arial").AddText("q"), Memo::Key().AddText("Arial").AddText("q"), true},
      {"the bytes split otherwise", Memo::Key().AddText("ab").AddText("c"), Memo::Key().AddText("a").AddText("bc"),
       false},
      {"an empty text", Memo::Key().AddText(""), empty, false},
      {"a long text's last byte", Memo::Key().AddText("abcdefghijk"), Memo::Key().AddText("abcdefghijx"), false},
      {"another picture", Memo::Key().Add(&pictureA), Memo::Key().Add(&pictureB), false},
      {"a turn of zero either side", Memo::Key().Add(0.0), Memo::Key().Add(-0.0), false},
      {"a rectangle moved", Memo::Key().Add(TRectIG(1, 2, 3, 4)), Memo::Key().Add(TRectIG(2, 2, 4, 4)), false},
      {"the same rectangle", Memo::Key().Add(TRectIG(1, 2, 3, 4)), Memo::Key().Add(TRectIG(1, 2, 3, 4)), true},
      {"the same long keys", many(1000, 7), many(1000, 7), true},
      {"a long key's last part", many(1000, 7), many(1000, 8), false},
      {"a long key one part longer", many(1000, 7), many(1001, 7), false},
      {"a key just past the fixed parts", many(300, 1), many(300, 2), false},
      {"a long key and its copy", longKey, longCopy, true},
      {"a long text's last byte of many", longKey, Memo::Key().AddText(longText.c_str()), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.one == c.other, c.equal);
  }
}

}  // namespace
