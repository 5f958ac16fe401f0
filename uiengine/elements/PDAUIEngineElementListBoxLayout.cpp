// The list box's geometry and scrolling: row height, the embedded bar's
// numbers, where each item lies, which item a point hits and keeping an
// item in view.
#include <algorithm>
#include <cmath>

#include "PDAUIEngine.h"
#include "PDAUIEngineElementListBox.h"

namespace {

using Padding = TPDAUIEnginePadding;

}  // namespace

// The answer depends on whether the bar is visible at the moment of the call, since a visible bar
// takes its width from the cells. Anything that shows or hides the bar must count the columns
// again. The result is at least 1, so callers may divide by it.
int TPDAUIEngineElementListBox::Columns() const {
  if (!IsGrid() || showHorizontal) return 1;
  const int bar = scrollBar.visible ? scrollBar.width : 0;
  const int inner = width - 2 * BorderWidth() - PaddingPx(Padding::kLeft) - PaddingPx(Padding::kRight) - bar;
  return ColumnsIn(inner);
}

// With an inner width of 320, a minimum item width of 100 at scale 1 and a padding of 4, 320 / 104
// gives 3 columns. The limits are applied while the value is still a float, so a tiny cell cannot
// overflow the conversion to int.
int TPDAUIEngineElementListBox::ColumnsIn(int innerWidth) const {
  const float cell = static_cast<float>(PaddingPx(Padding::kInner)) + static_cast<float>(minimumItemWidth) * listScale;
  if (cell <= 0.0f) return 1;
  const float columns = std::floor(static_cast<float>(innerWidth) / cell);
  return columns < 1.0f ? 1 : columns > 10000.0f ? 10000 : static_cast<int>(columns);
}

int TPDAUIEngineElementListBox::GetPreferredHeight(int availableWidth) const {
  const int frame = 2 * BorderWidth() + PaddingPx(Padding::kTop) + PaddingPx(Padding::kBottom);
  int result = 0;
  if (showHorizontal) {
    result = rowHeight + frame;
  } else {
    int rows = CountVisibleItems();
    if (IsGrid()) {
      const int columns = ColumnsIn(availableWidth - PaddingPx(Padding::kLeft) - PaddingPx(Padding::kRight));
      // Rounds up to whole rows: 7 items in 3 columns give (7 + 2) / 3 = 3.
      rows = (rows + columns - 1) / columns;
    }
    result = frame + rows * (rowHeight + PaddingPx(Padding::kInner));
  }
  // The minimum is applied last, so it wins if it is larger than the maximum.
  return std::max(std::min(result, maximumHeight), minimumHeight);
}

// The order matters: the row height is worked out from the new size, the bar's extents from the
// row height, and the bar's visibility from the extents.
void TPDAUIEngineElementListBox::SetBounds(int32_t nx, int32_t ny, int32_t nw, int32_t nh) {
  TPDAUIEngineElement::SetBounds(nx, ny, nw, nh);
  const int border = BorderWidth();
  const int pT = PaddingPx(Padding::kTop), pB = PaddingPx(Padding::kBottom), pI = PaddingPx(Padding::kInner);
  if (showHorizontal) {
    scrollBar.SetVisible(false);
    scrollBar.StopMotion();
    // A horizontal list has a single row that takes the height inside border and padding: a height
    // of 100 with border 1 and paddings of 4 leaves 90 at scale 1.
    rowHeight = std::max(static_cast<int>(static_cast<float>(height - 2 * border - pT - pB) * listScale), minimumHeight);
    return;
  }
  int textHeight = font.size;
  if (engine != nullptr) {
    TPointIG size;
    engine->GetTextExtent(size, DString("A"), font, 100, 0);
    textHeight = size.y;
  }
  const int lines = showDescription ? 2 : 1;
  // The height one row needs for its text: margins of 2 and 2, paddings of 3 and 3 and two lines
  // of 16 give 2 + 32 + 2 + 3 + 3 + 2 = 44. The list scale is applied afterwards.
  const int natural = itemMargin.pixels[Padding::kBottom] + lines * textHeight + itemMargin.pixels[Padding::kTop] +
                      itemPadding.pixels[Padding::kBottom] + itemPadding.pixels[Padding::kTop] + 2;
  rowHeight = static_cast<int>(std::max(static_cast<float>(minimumItemHeight) * listScale,
                                        static_cast<float>(natural) * listScale));
  TPDAUIEngineElementVScrollBar& bar = scrollBar;
  const TPDAUIEngineMargin& m = bar.style.margin;
  const int barWidth = std::max(bar.minimumWidth, 0);
  bar.SetBounds(width - barWidth - border - m.right, m.top + pT + border, barWidth,
                height - m.top - pT - 2 * border - m.bottom - pB);
  // Hidden first so that Columns() counts over the full width. Left visible from an earlier
  // layout, the bar would narrow the grid and could keep itself in place.
  bar.SetVisible(false);
  const int rows = (CountVisibleItems() + Columns() - 1) / Columns();
  bar.contentExtent = rows * (rowHeight + pI);
  bar.viewExtent = height - 2 * border - pT - pB;
  if (!bar.smothScroll) bar.step = rowHeight + pI;
  // The bar shows once the content is at least one pixel taller than the view: 20 rows of pitch 42
  // make 840 against a view of 400.
  bar.SetVisible(bar.contentExtent >= 1 && bar.contentExtent - bar.viewExtent >= 1);
  if (!bar.visible) bar.StopMotion();
  // The bar's visibility changes the columns of a grid: count once more.
  if (bar.visible && IsGrid()) {
    const int columns = Columns();
    bar.contentExtent = ((CountVisibleItems() + columns - 1) / columns) * (rowHeight + pI);
  }
}

TPDAUIEngineElementListBox::CellWalk TPDAUIEngineElementListBox::StartWalk() const {
  CellWalk walk;
  const int border = BorderWidth();
  walk.content = TRectIG(border + PaddingPx(Padding::kLeft), border + PaddingPx(Padding::kTop),
                         width - border - PaddingPx(Padding::kRight), height - border - PaddingPx(Padding::kBottom));
  walk.columns = Columns();
  // A floating bar lies over the cells, so no column width is set aside for it here.
  const bool reserve = scrollBar.visible && !scrollBar.scrollShowFloating;
  const int reserved = reserve ? scrollBar.width + PaddingPx(Padding::kRight) : 0;
  const int pI = PaddingPx(Padding::kInner);
  // Whole pixels only: a content width of 300 with 3 columns and gaps of 4 gives (300 - 8) / 3 =
  // 97, and the odd pixel stays unused at the right.
  walk.columnWidth = (walk.content.Width() - pI * (walk.columns - 1) - reserved) / walk.columns;
  return walk;
}

// Returns the item's offset from the top of the content and moves the walk past it. While no item
// has its own height the offset comes from the row number: with 2 columns and a pitch of 44, the
// item of rank 3 lies at 44. From the first own height on, the running sum is used instead, which
// is why it is kept up to date from the start.
int TPDAUIEngineElementListBox::AdvanceWalk(CellWalk& walk, const ListBoxItem& item) const {
  const int pI = PaddingPx(Padding::kInner);
  const int itemHeight = item.ownHeight >= 0 ? static_cast<int>(item.ownHeight) : rowHeight;
  if (item.ownHeight >= 0) walk.anyOwnHeight = true;
  const int n = walk.shown++;
  const int offset = walk.anyOwnHeight ? walk.runningTop : (n / walk.columns) * (rowHeight + pI);
  // The sum grows only at the last cell of a grid row, by that cell's height, so cells side by
  // side share one offset.
  if (n % walk.columns == walk.columns - 1 || walk.columns == 1) walk.runningTop += itemHeight + pI;
  return offset;
}

// Places one item in the list's own coordinates and returns whether it is visible. The vertical
// layout depends on the items before it, so calls must go in index order or start from a walk set
// by ResumeWalk. Hidden items take no room there.
bool TPDAUIEngineElementListBox::NextCell(CellWalk& walk, int index, TRectIG& cell) const {
  const ListBoxItem& item = *items.At(index);
  const int mL = itemMargin.pixels[Padding::kLeft], mT = itemMargin.pixels[Padding::kTop];
  const int mR = itemMargin.pixels[Padding::kRight], mB = itemMargin.pixels[Padding::kBottom];
  const int pI = PaddingPx(Padding::kInner);
  if (showHorizontal) {
    // The place comes straight from the index, so a hidden item leaves a gap in a horizontal list
    // and the walk itself does not move.
    const int left = walk.content.left + mL + index * (itemWidth + pI);
    cell = TRectIG(left, walk.content.top + mT, left + itemWidth - mL - mR, walk.content.bottom - mB);
    return item.visible;
  }
  if (!item.visible) return false;
  const int itemHeight = item.ownHeight >= 0 ? static_cast<int>(item.ownHeight) : rowHeight;
  const int n = walk.shown;
  const int offset = AdvanceWalk(walk, item);
  const int left = walk.content.left + mL + (n % walk.columns) * (walk.columnWidth + pI);
  const int top = walk.content.top + mT + offset - static_cast<int>(scrollBar.position);
  cell = TRectIG(left, top, left + walk.columnWidth - mR, top + itemHeight - mB - mT);
  return true;
}

// Keeps, for the visible items, the walk's state just before each one, so a cell can be placed
// without walking from the top. The table is rebuilt when the rows' generation, the item count,
// the columns, the row height or the inner padding differ; anything else that comes to affect
// AdvanceWalk must join this test. A rebuild changes what an earlier returned reference shows.
const TPDAUIEngineElementListBox::RowPlaces& TPDAUIEngineElementListBox::Places() const {
  RowPlaces& p = places;
  const uint32_t generation = RowsGeneration::Current();
  const int columns = Columns(), inner = PaddingPx(Padding::kInner);
  if (p.generation == generation && p.count == items.Count() && p.columns == columns && p.rowHeight == rowHeight &&
      p.inner == inner) {
    return p;
  }
  p.generation = generation;
  p.count = items.Count();
  p.columns = columns;
  p.rowHeight = rowHeight;
  p.inner = inner;
  p.visible.clear();
  p.rankOf.assign(static_cast<size_t>(p.count), -1);
  CellWalk walk;
  walk.columns = columns;
  for (int i = 0; i < p.count; ++i) {
    const ListBoxItem& item = *items.At(i);
    if (!item.visible) continue;
    // With items 0 to 3 and item 1 hidden, rankOf holds 0, -1, 1, 2 and visible lists the indexes
    // 0, 2, 3.
    p.rankOf[static_cast<size_t>(i)] = walk.shown;
    // Stored before AdvanceWalk, because resuming at this item needs the totals without its own
    // height.
    p.visible.push_back(RowPlaces::Before{i, walk.runningTop, walk.anyOwnHeight});
    AdvanceWalk(walk, item);
  }
  p.uniform = !walk.anyOwnHeight;
  return p;
}

// The rank must be below the number of visible items, as it indexes the table unchecked. Content,
// columns and column width are left as StartWalk set them.
void TPDAUIEngineElementListBox::ResumeWalk(CellWalk& walk, int rank) const {
  const RowPlaces::Before& before = Places().visible[static_cast<size_t>(rank)];
  walk.shown = rank;
  walk.runningTop = before.runningTop;
  walk.anyOwnHeight = before.anyOwnHeight;
}

// Returns the rank of the first row whose bottom lies below top, or the number of visible rows
// when there is none. It relies on bottoms that do not decrease with rank.
int TPDAUIEngineElementListBox::FirstRankInView(const CellWalk& walk, int top) const {
  const RowPlaces& p = Places();
  const int pitch = rowHeight + PaddingPx(Padding::kInner);
  if (p.uniform && walk.columns == 1 && pitch > 0) {
    // Rows of one height lie a pitch apart, the cell of rank r ending at
    // firstBottom + r * pitch (as NextCell places it): the first to end
    // below top is counted, not searched, at every paint of a long list.
    const long long firstBottom = static_cast<long long>(walk.content.top) -
                                  static_cast<int>(scrollBar.position) + rowHeight -
                                  itemMargin.pixels[Padding::kBottom];
    if (firstBottom > top) return 0;
    // With firstBottom 38, pitch 44 and top 100 this gives 62 / 44 + 1 = 2: rank 1 ends at 82,
    // above the view, and rank 2 at 126.
    const long long rank = (top - firstBottom) / pitch + 1;
    return static_cast<int>(std::min(rank, static_cast<long long>(p.visible.size())));
  }
  // Otherwise the cells' tops and bottoms still never go back up in one
  // column, so the first cell that ends below top is found by halving.
  int low = 0, high = static_cast<int>(p.visible.size());
  while (low < high) {
    const int middle = low + (high - low) / 2;
    // A copy is moved, so the caller's walk stays where it was.
    CellWalk probe = walk;
    ResumeWalk(probe, middle);
    TRectIG cell;
    NextCell(probe, p.visible[static_cast<size_t>(middle)].index, cell);
    if (cell.bottom <= top) low = middle + 1;
    else high = middle;
  }
  return low;
}

// An item without a visible rank gets an empty rectangle. A horizontal list needs no resumed walk,
// since NextCell places its cells by index alone.
TRectIG TPDAUIEngineElementListBox::ItemCell(int index) const {
  const int rank = GetVisibleRank(index);
  if (rank < 0) return TRectIG();
  CellWalk walk = StartWalk();
  if (!showHorizontal) ResumeWalk(walk, rank);
  TRectIG cell;
  NextCell(walk, index, cell);
  return cell;
}

int TPDAUIEngineElementListBox::ItemAt(int px, int py, bool enabledOnly) const {
  if (showHorizontal) {
    const int pitch = itemWidth + PaddingPx(Padding::kInner);
    for (int i = items.Count() - 1; i >= 0; --i) {
      const ListBoxItem& item = *items.At(i);
      if (!item.visible || (enabledOnly && !item.enabled)) continue;
      if (px >= i * pitch && px < (i + 1) * pitch) return i;
    }
    return -1;
  }
  CellWalk walk = StartWalk();
  int found = -1;
  TRectIG cell;
  for (int i = 0; i < items.Count(); ++i) {
    // NextCell must run before the enabled test: a disabled item still takes up its cell, and
    // leaving it out would shift the items after it.
    if (!NextCell(walk, i, cell)) continue;
    if (enabledOnly && !items.At(i)->enabled) continue;
    if (px >= cell.left && px < cell.right && py >= cell.top && py < cell.bottom) found = i;
  }
  return found;
}

// Counts whole rows of the common height; items with their own height are not considered. An inner
// height of 390 with a pitch of 44 gives 8.
int TPDAUIEngineElementListBox::RowsPerPage() const {
  const int pitch = rowHeight + PaddingPx(Padding::kInner);
  if (pitch <= 0) return 0;
  return (height - 2 * BorderWidth() - PaddingPx(Padding::kTop) - PaddingPx(Padding::kBottom)) / pitch;
}

void TPDAUIEngineElementListBox::EnsureItemVisible(int index) {
  TPDAUIEngineElementVScrollBar& bar = scrollBar;
  const int rank = GetVisibleRank(index);
  if (rank == -1 || showHorizontal) {
    bar.position = 0.0f;
    return;
  }
  const int pitch = rowHeight + PaddingPx(Padding::kInner);
  const int columns = Columns();
  const int rows = (CountVisibleItems() + columns - 1) / columns;
  const int perPage = RowsPerPage();
  const int itemsPerPage = columns * perPage;
  const int row = rank / columns;
  const int itemTop = itemMargin.pixels[Padding::kTop] + row * pitch + BorderWidth() + PaddingPx(Padding::kTop);
  // The scroll position that makes the row of r the last one in view. In one column with 8 rows to
  // a page and a pitch of 44, rank 10 gives (10 - 8 + 1) * 44 = 132, which shows ranks 3 to 10.
  auto pagesTo = [&](int r) {
    return static_cast<float>(pitch) * std::ceil(static_cast<float>(std::max(0, r - itemsPerPage + 1)) / columns);
  };
  if (perPage >= rows) bar.position = 0.0f;
  // An item above the view is brought to its top, one below it to its bottom, and an item already
  // in view leaves the position alone.
  if (itemTop < bar.position) bar.position = static_cast<float>(row * pitch);
  else if (itemTop > bar.position + bar.viewExtent - rowHeight) bar.position = pagesTo(rank);
  if (rows >= perPage && bar.position + perPage * pitch > rows * pitch) bar.position = pagesTo(rank);
  // The last item scrolls to the very end, bottom margin included: a content of 880, margin 2,
  // paddings 4 and 4 and a height of 400 give 490.
  if (index == items.Count() - 1 && perPage < rows) {
    bar.position = static_cast<float>(itemMargin.pixels[Padding::kBottom] + bar.contentExtent +
                                      PaddingPx(Padding::kTop) + PaddingPx(Padding::kBottom) - height);
  }
  // Comes after the other rules, so the first item shows the list from its top even when it is
  // also the last.
  if (index == 0) bar.position = 0.0f;
  bar.UpdateScroll();
}

void TPDAUIEngineElementListBox::OnMouseWheel(int px, int py, int delta) {
  scrollBar.OnMouseWheel(px, py, delta);
}
