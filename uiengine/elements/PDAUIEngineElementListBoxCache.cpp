// The list box's kept content: the rows painted into a ring once, turned by
// the scroll and painted again only where the kept pixels cannot serve.
//
// The kept pixels serve because a list whose frame is one opaque colour
// draws every row the same wherever the scroll puts it: the pixel of the
// content at y after a scroll by d is the pixel that was at y + d. The rows
// are painted afresh where rows come into view, and as far as any row's
// drawing reaches out of its cell from there (its border, icon, check box,
// expander); at the other edge, as far as a row that went out of view
// reached in, so that it leaves nothing behind. Only the rows whose drawing
// may reach into those strips are painted. The ring spans the element's
// whole width, the frame's sides beside the content kept with the rows.
#include "PDAUIEngineElementListBoxCache.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "DibIG.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineSkinSettings.h"
#include "PDAUIEngineClipTo.h"
#include "skin/PDAUIEngineSkinNames.h"

namespace {

using Padding = TPDAUIEnginePadding;

// Larger contents are painted directly.
constexpr long long kMaxKeptPixels = 2048LL * 2048LL;
// The darkness skins' line under each row.
constexpr int kRowLineReach = 2;

// A row's flags, one bit each.
uint32_t Bit(bool on, int bit) {
  return on ? (1u << bit) : 0u;
}

bool SameText(const DString& a, const DString& b) {
  return a.Length() == b.Length() && a.Strcmp(b.Get_str()) == 0;
}

int Modulo(int value, int divisor) {
  const int rest = value % divisor;
  return rest < 0 ? rest + divisor : rest;
}

}  // namespace

bool TPDAUIEngineElementListBox::PaintCacheListLook::operator==(const PaintCacheListLook& o) const {
  return width == o.width && height == o.height && content == o.content && frameColour == o.frameColour &&
         frameState == o.frameState && align == o.align && indent == o.indent && rowHeight == o.rowHeight &&
         rowsGeneration == o.rowsGeneration && count == o.count && showImage == o.showImage &&
         showLabel == o.showLabel && darkness == o.darkness && uiScale == o.uiScale && skin == o.skin &&
         skinVersion == o.skinVersion && font == o.font && descriptionFont == o.descriptionFont;
}

bool TPDAUIEngineElementListBox::PaintCacheRowLook::operator==(const PaintCacheRowLook& o) const {
  return index == o.index && item == o.item && image == o.image && checked == o.checked &&
         treeLevel == o.treeLevel && textAlign == o.textAlign && bits == o.bits && !hookPainted &&
         !o.hookPainted && SameText(label, o.label) && SameText(description, o.description);
}

TPDAUIEngineElementListBox::PaintCacheRowLook TPDAUIEngineElementListBox::PaintCacheRowLook::Of(
    const ListBoxItem& item, const DString& label, const DString& description, int index, bool selected, bool pressed,
    bool hookPainted) {
  PaintCacheRowLook row;
  row.index = index;
  row.item = &item;
  row.label = label;
  row.description = description;
  row.image = item.image;
  row.checked = item.checked;
  row.treeLevel = item.treeLevel;
  row.textAlign = item.textAlign;
  row.bits = Bit(selected, 0) | Bit(pressed, 1) | Bit(item.enabled, 2) | Bit(item.expanded, 3) |
             Bit(item.treeNode, 4) | Bit(item.checkBoxShown, 5) | Bit(item.descriptionShown, 6) |
             Bit(item.arrowShown, 7) | Bit(item.contentShown, 8);
  row.hookPainted = hookPainted;
  return row;
}

bool TPDAUIEngineElementListBox::PaintCache::Resize(int width, int height, int spare) {
  Forget();
  ringTop = 0;
  shown = height;
  if (ring.Width() != width || ring.AbsHeight() != height + spare) {
    dc.SetTarget(nullptr);
    if (!ring.Crea(width, -(height + spare), 32)) return false;
  }
  return dc.SetTarget(&ring);
}

void TPDAUIEngineElementListBox::PaintCache::Blit(IDC& target, int left, int top) const {
  const int width = ring.Width();
  const int upper = std::min(shown, ring.AbsHeight() - ringTop);
  target.StretchDIBits(TRectIG(left, top, left + width, top + upper),
                       TRectIG(0, ringTop, width, ringTop + upper), &ring);
  if (upper < shown) {
    target.StretchDIBits(TRectIG(left, top + upper, left + width, top + shown),
                         TRectIG(0, 0, width, shown - upper), &ring);
  }
}

void TPDAUIEngineElementListBox::ForgetPaintedContent() {
  if (paintCache != nullptr) paintCache->valid = false;
}

bool TPDAUIEngineElementListBox::CanKeepContent(const CellWalk& walk) {
  const TRectIG& content = walk.content;
  return !ownerDraw && !showHorizontal && !IsGrid() &&
         walk.columns == 1 && engine != nullptr && FrameIsOpaqueFill(FrameState()) && !content.IsEmpty() &&
         content.left >= 0 && content.top >= 0 && content.right <= width && content.bottom <= height &&
         static_cast<long long>(content.Width()) * content.Height() <= kMaxKeptPixels;
}

bool TPDAUIEngineElementListBox::PaintThroughCache(IDC& dc, const TRectIG& outer, CellWalk& walk) {
  // A recording, or nothing to draw on, is painted directly; what is kept
  // stays for the next paint, which checks it anyway.
  if (dc.IsRecording() || dc.GetTarget() == nullptr) return false;
  if (!CanKeepContent(walk)) {
    paintCache.reset();
    return false;
  }
  if (paintCache == nullptr) paintCache = std::make_unique<PaintCache>();
  PaintCache& cache = *paintCache;
  const PaintCache::ListLook before = ListLookNow(walk);
  if (!(before == cache.look)) {
    // The rows changed wholly (a list rebuilt, another look): they are
    // painted straight to the target, and kept from the next frame that
    // shows the same rows.
    cache.Forget();
    cache.look = before;
    return false;
  }
  std::vector<PaintCache::RowLook> rows;
  std::vector<const TDibIG*> pictures;
  PrepareRowsInView(outer, walk, rows, pictures);
  // Taken after the rows prepared: a hook that changed the rows meanwhile
  // leaves a look the kept one does not match.
  const PaintCache::ListLook look = ListLookNow(walk);
  const int reach = RowReach(pictureOverhang.most);
  const bool picturesKept = cache.pictures.Keep(pictures);
  const TRectIG& content = walk.content;
  const int scroll = static_cast<int>(scrollBar.position);
  const int delta = scroll - cache.scroll;
  if (!(look == cache.look) || !picturesKept || std::abs(delta) >= content.Height() ||
      !KeptRowsServe(cache.rows, rows)) {
    // Rows in view changed, or the list jumped: painted directly too.
    cache.Forget();
    cache.look = look;
    return false;
  }
  if (!cache.valid) {
    // The same rows as last frame, painted directly then: kept from now on.
    // Room past the content's bottom for a row coming into view.
    const int spare = std::clamp(rowHeight + PaddingPx(Padding::kInner), 0, content.Height());
    if (!cache.Resize(width, content.Height(), spare)) {
      paintCache.reset();
      return false;
    }
    PaintIntoCache(walk, content, reach);
  } else if (delta != 0) {
    PaintScrolledBands(walk, delta, reach);
  }
  cache.valid = true;
  cache.scroll = scroll;
  cache.reach = reach;
  cache.rows = std::move(rows);
  PaintKeptContent(dc, outer, content);
  return true;
}

void TPDAUIEngineElementListBox::PaintScrolledBands(const CellWalk& walk, int delta, int reach) {
  PaintCache& cache = *paintCache;
  const TRectIG& content = walk.content;
  cache.ringTop = Modulo(cache.ringTop + delta, cache.ring.AbsHeight());
  // Where rows come into view, and as far as drawing reaches from there;
  // at the other edge, as far as the rows that went out of view reached.
  const int spread = std::max(reach, cache.reach);
  const int entering = std::abs(delta) + spread;
  const int leaving = ReachFromOutOfView(walk, delta > 0, spread);
  const TRectIG top(content.left, content.top, content.right, content.top + (delta < 0 ? entering : leaving));
  PaintIntoCache(walk, top.Intersect(content), spread);
  if (delta < 0 || PaddingPx(Padding::kInner) < 0) {
    const TRectIG bottom(content.left, content.bottom - (delta > 0 ? entering : leaving), content.right,
                         content.bottom);
    PaintIntoCache(walk, bottom.Intersect(content), spread);
    cache.below = 0;
    return;
  }
  // Scrolled down: the lines kept past the bottom serve until a row that was
  // wholly below the content reaches them; the rows in view are painted to
  // as far as they draw past the bottom, so that each is painted whole once.
  const int kept = content.bottom + cache.below - delta;
  const int from = std::max(content.bottom - entering,
                            std::min(kept, FirstTopBelow(walk, content.bottom - delta) - spread));
  cache.below = std::min(ReachBelowContent(walk, spread), cache.Spare());
  const TRectIG room(content.left, content.top, content.right, content.bottom + cache.below);
  PaintIntoCache(walk, TRectIG(content.left, from, content.right, room.bottom).Intersect(room), spread);
}

void TPDAUIEngineElementListBox::PrepareRowsInView(const TRectIG& outer, CellWalk& walk,
                                                   std::vector<PaintCache::RowLook>& rows,
                                                   std::vector<const TDibIG*>& pictures) {
  // Every row in view prepares itself as its paint would, drawing nowhere:
  // its icon, its description and whether the page's hook paints it are
  // then what this frame shows.
  pictures = {checkBoxImage, checkMarkImage, moreItemsImage, moreItemsInverseImage, treeExpanderImage};
  IDC nowhere;
  const TPointIG origin(outer.left, outer.top);
  pictureOverhang.most = 0;
  ForRowsInView(walk, outer, [&](ListBoxItem& item, int i) {
    PaintItem(nowhere, origin, item, i);
    rows.push_back(PaintCache::RowLook::Of(item, ShownLabel(item), ShownDescription(item), i, i == selectedIndex,
                                            pressed, rowHookPainted));
    pictures.push_back(item.image);
  });
  pictures.erase(std::remove(pictures.begin(), pictures.end(), nullptr), pictures.end());
  std::sort(pictures.begin(), pictures.end());
  pictures.erase(std::unique(pictures.begin(), pictures.end()), pictures.end());
}

TPDAUIEngineElementListBox::PaintCacheListLook TPDAUIEngineElementListBox::ListLookNow(const CellWalk& walk) {
  PaintCache::ListLook look;
  look.width = width;
  look.height = height;
  look.content = walk.content;
  look.frameState = FrameState();
  look.frameColour = style.backgrounds[look.frameState].color.GetRGB();
  look.align = effectiveAlign;
  look.indent = indentWidth;
  look.rowHeight = rowHeight;
  look.rowsGeneration = RowsGeneration::Current();
  look.count = items.Count();
  look.showImage = showImage;
  look.showLabel = showLabel;
  look.darkness = skin_names::SkinInForceIsOfKind(skin_names::kDarkness);
  look.uiScale = UiScale();
  look.skin = g_skinSettings;
  look.skinVersion = g_skinSettings != nullptr ? g_skinSettings->skinVersion : 0;
  look.font = font;
  look.descriptionFont = fontItemDescription;
  return look;
}

int TPDAUIEngineElementListBox::RowReach(int overhang) const {
  // A row's border, the line under it, a negative padding and as far as
  // its pictures reach out of its cell (each row in view placed them when
  // it prepared itself).
  int reach = kRowLineReach;
  for (int side : {Padding::kLeft, Padding::kTop, Padding::kRight, Padding::kBottom}) {
    reach = std::max(reach, kRowLineReach - itemPadding.pixels[side]);
  }
  int border = 0;
  for (const TPDAUIEngineBorder& b : borderItem) border = std::max(border, static_cast<int>(b.width));
  return reach + border + std::max(0, overhang);
}

bool TPDAUIEngineElementListBox::KeptRowsServe(const std::vector<PaintCache::RowLook>& before,
                                               const std::vector<PaintCache::RowLook>& now) {
  // Both in the order of their indexes: a row in view both times must look
  // the same; a row a hook paints is never kept.
  size_t a = 0;
  for (const PaintCache::RowLook& row : now) {
    if (row.hookPainted) return false;
    while (a < before.size() && before[a].index < row.index) ++a;
    if (a < before.size() && before[a].index == row.index && !(before[a] == row)) return false;
  }
  return true;
}

int TPDAUIEngineElementListBox::ReachFromOutOfView(const CellWalk& walk, bool atTop, int spread) const {
  // The rows' places are known by rank only in a one-column list of
  // non-negative gaps: elsewhere the whole spread is taken.
  if (PaddingPx(Padding::kInner) < 0) return spread;
  const TRectIG& content = walk.content;
  const int count = CountVisibleItems();
  auto cellOf = [&](int rank) { return RankCell(walk, rank); };
  if (atTop) {
    // The last row wholly above the content, reaching down into it.
    const int rank = FirstRankInView(walk, content.top) - 1;
    if (rank < 0 || rank >= count) return 0;
    return std::max(0, cellOf(rank).bottom + spread - content.top);
  }
  // The first row wholly below the content, reaching up into it.
  int rank = FirstRankInView(walk, content.bottom - 1);
  if (rank < count && cellOf(rank).top < content.bottom) ++rank;
  if (rank >= count) return 0;
  return std::max(0, content.bottom - (cellOf(rank).top - spread));
}

TRectIG TPDAUIEngineElementListBox::RankCell(const CellWalk& walk, int rank) const {
  CellWalk probe = walk;
  ResumeWalk(probe, rank);
  TRectIG cell;
  NextCell(probe, Places().visible[static_cast<size_t>(rank)].index, cell);
  return cell;
}

int TPDAUIEngineElementListBox::FirstTopBelow(const CellWalk& walk, int line) const {
  const int count = CountVisibleItems();
  int rank = FirstRankInView(walk, line);
  if (rank < count && RankCell(walk, rank).top < line) ++rank;
  if (rank >= count) return walk.content.bottom;
  return std::min(walk.content.bottom, RankCell(walk, rank).top);
}

int TPDAUIEngineElementListBox::ReachBelowContent(const CellWalk& walk, int spread) const {
  // The last row in view reaches farthest down: rows lie in order.
  const TRectIG& content = walk.content;
  int rank = FirstRankInView(walk, content.bottom - 1);
  if (rank >= CountVisibleItems() || RankCell(walk, rank).top >= content.bottom) --rank;
  if (rank < 0) return 0;
  return std::max(0, RankCell(walk, rank).bottom + spread - content.bottom);
}

void TPDAUIEngineElementListBox::PaintKeptContent(IDC& dc, const TRectIG& outer, const TRectIG& content) {
  // The frame above and below the content (one colour), then the kept
  // content with the frame's sides beside it.
  const int shownTop = outer.top + content.top, shownBottom = outer.top + content.bottom;
  const int state = FrameState();
  for (const TRectIG& strip : {TRectIG(outer.left, outer.top, outer.right, shownTop),
                               TRectIG(outer.left, shownBottom, outer.right, outer.bottom)}) {
    if (strip.IsEmpty()) continue;
    const zw_paint::ClipTo clip(dc, strip);
    PaintStateFrame(dc, outer, state);
  }
  paintCache->Blit(dc, outer.left, shownTop);
}

void TPDAUIEngineElementListBox::PaintIntoCache(const CellWalk& walk, const TRectIG& band, int reach) {
  PaintCache& cache = *paintCache;
  const TRectIG& content = walk.content;
  const int ringHeight = cache.ring.AbsHeight();
  // The band goes into the ring in one piece, or two where it wraps round.
  for (int from = band.top; from < band.bottom;) {
    const int ringRow = Modulo(from - content.top + cache.ringTop, ringHeight);
    const int to = std::min(band.bottom, from + ringHeight - ringRow);
    // Element coordinates to the ring's: y moved to the ring's row.
    const TRectIG placed(0, ringRow - from, width, height + ringRow - from);
    // The frame across the ring's width, the rows inside the content only;
    // the frame is one colour, so the lines kept past the element's bottom
    // take it too.
    const zw_paint::ClipTo ringClip(cache.dc, TRectIG(0, ringRow, width, ringRow + to - from));
    PaintStateFrame(cache.dc, TRectIG(placed.left, placed.top, placed.right, placed.bottom + cache.Spare()),
                    FrameState());
    const zw_paint::ClipTo bandClip(cache.dc, TRectIG(band.left, ringRow, band.right, ringRow + to - from));
    CellWalk rows = StartWalk();
    const TPointIG origin(placed.left, placed.top);
    // Only the rows whose drawing may reach into the band.
    const RowSpan span{from - reach, to + reach};
    ForRowsInView(rows, placed, [&](ListBoxItem& item, int i) { PaintItem(cache.dc, origin, item, i); }, &span);
    from = to;
  }
}
