// The list box's painting: its frame, the items in view and the bar.
#include <algorithm>
#include <cstring>

#include "DibIG.h"
#include "IDC.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineElementListBox.h"
#include "PDAUIEngineSkinSettings.h"
#include "PDAUIEngineClipTo.h"
#include "skin/PDAUIEngineSkinNames.h"

namespace {

using Padding = TPDAUIEnginePadding;

constexpr int kFlagsOneLine = 36;
constexpr int kFlagsMultiline = 262164;
constexpr int kFlagsTwoLines = 262180;
// A width no text reaches: the measure of a whole line.
constexpr int kUnbounded = 100000;
// Joined by OR to one of the three sets above. None of them has this bit, so it changes nothing
// else in them.
constexpr int kFlagRight = 2;
constexpr uint32_t kDarknessLine = 5263440;

// The skin's transparency colour, by this file's short name.
constexpr auto Transparency = &zw_skin::TransparencyColour;

void Shift(TRectIG& rect, int dx, int dy) {
  rect = TRectIG(rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy);
}

}  // namespace

// Keeps the furthest any picture has reached above or below its row's cell. A cell from 100 to 140
// and a picture from 95 to 150 give 10. The value only grows here, and the sides are not measured.
// PaintItem must have set the cell first.
void TPDAUIEngineElementListBox::PictureOverhang::Note(const TRectIG& place) {
  if (place.IsEmpty()) return;
  most = std::max({most, cell.top - place.top, place.bottom - cell.bottom});
}

void TPDAUIEngineElementListBox::DrawImage(IDC& dc, const TRectIG& place, const TDibIG* picture) const {
  // Noted before the target is tested, so the overhang is also measured in a pass that draws
  // nothing.
  pictureOverhang.Note(place);
  // Nothing to draw on: the kept copies are not even looked up.
  if (dc.GetTarget() == nullptr) return;
  preparedPictures.Draw(dc, place, *picture, Transparency());
}

// Writes: steps its bar's motion a frame, takes the skin's alignment and indent, keeps its painted rows.
void TPDAUIEngineElementListBox::Paint(IDC& dc, int ox, int oy) {
  if (!visible) return;
  const TRectIG outer(ox + x, oy + y, ox + x + width, oy + y + height);
  focusSelectedItemAlways = true;
  // The bar moves before StartWalk and the row placing, because its position goes into the cells'
  // tops. A list without a bar is put back to the top, or it would stay scrolled with no means to
  // return.
  if (scrollBar.visible) {
    scrollBar.UpdateScroll();
  } else {
    scrollBar.position = 0.0f;
    scrollBar.StopMotion();
  }
  // Alignment 4 follows the skin's reading direction and becomes 2 for right to left, otherwise 0.
  // The item painters use only the resolved value.
  effectiveAlign = textAlign == 4 ? (g_skinSettings != nullptr && g_skinSettings->rightToLeft ? 2 : 0) : textAlign;
  const bool quelt =
      g_skinSettings != nullptr && skin_names::IsKindWord(g_skinSettings->title, skin_names::kQuelt);
  // One tree level in pixels: a row height of 40 gives 14 under the quelt kind and 20 elsewhere.
  indentWidth = static_cast<int>(static_cast<float>(rowHeight) * (quelt ? 0.35f : 0.5f));
  CellWalk walk = StartWalk();
  TRectIG content = walk.content;
  Shift(content, outer.left, outer.top);
  // True means the frame and the rows are already on the target, leaving only the overlay hook and
  // the bar to be painted.
  const bool kept = PaintThroughCache(dc, outer, walk);
  if (!kept) PaintStateFrame(dc, outer, FrameState());
  {
    // The hooks paint under the content's clip too; what they push goes with it.
    const zw_paint::ClipTo clip(dc, content);
    if (!kept) {
      const TPointIG origin(outer.left, outer.top);
      ForRowsInView(walk, outer, [&](ListBoxItem& item, int i) { PaintItem(dc, origin, item, i); });
    }
    if (overlayPaintCallback != nullptr) {
      overlayPaintCallback(callbackUserData, dc, outer, 0, -1, 0, 0, walk.anyOwnHeight ? 1 : 0);
    }
  }
  if (scrollBar.visible) scrollBar.Paint(dc, outer.left, outer.top);
}

// Places the rows and visits those that touch the view, or the part of it given by span. The span
// is in the list's own coordinates, like the cells, while outer shifts to those of the target.
void TPDAUIEngineElementListBox::ForRowsInView(CellWalk& walk, const TRectIG& outer,
                                               const std::function<void(ListBoxItem&, int)>& visit,
                                               const RowSpan* span) {
  TRectIG content = walk.content;
  Shift(content, outer.left, outer.top);
  const int top = span != nullptr ? std::max(span->top, walk.content.top) : walk.content.top;
  const int bottom = span != nullptr ? std::min(span->bottom, walk.content.bottom) : walk.content.bottom;
  // A one-column list starts at its first row in view: the rows above it
  // are neither placed nor painted.
  int first = 0;
  // Starting in the middle needs bottoms that do not go back up with rank, which a negative inner
  // padding could break. Grids and horizontal lists begin at item 0.
  if (!showHorizontal && walk.columns == 1 && PaddingPx(Padding::kInner) >= 0) {
    const int rank = FirstRankInView(walk, top);
    if (rank < CountVisibleItems()) {
      first = Places().visible[static_cast<size_t>(rank)].index;
      ResumeWalk(walk, rank);
    } else {
      // No row ends below the top, so the loop is given nothing to do.
      first = items.Count();
    }
  }
  TRectIG cell;
  for (int i = first; i < items.Count(); ++i) {
    if (!NextCell(walk, i, cell)) continue;
    ListBoxItem& item = *items.At(i);
    // Stored for placed rows even if they are then passed over. Rows before the first one or after
    // the break keep the rectangle of an earlier paint.
    item.itemRect = cell;
    if (showHorizontal) {
      if (cell.left + outer.left >= content.right || cell.right + outer.left <= content.left) continue;
    } else if (cell.bottom <= top || cell.top >= bottom) {
      // Rows lie in order: once past the bottom, nothing more shows.
      if (!walk.anyOwnHeight && walk.columns >= 1 && cell.top >= bottom) break;
      continue;
    }
    visit(item, i);
  }
}

bool TPDAUIEngineElementListBox::PaintsOpaqueRect() {
  return FrameIsOpaqueFill(FrameState());
}

// The text rectangle starts as the cell less its padding and is passed through the check box,
// picture and arrow steps, each of which cuts off the room it used. Their order therefore sets the
// order of the parts from the edge inwards, and the label gets what is left.
void TPDAUIEngineElementListBox::PaintItem(IDC& dc, const TPointIG& origin, ListBoxItem& item, int index) {
  rowHookPainted = false;
  const bool selected = index == selectedIndex;
  int state = kItemNormal, description = 0;
  // The selection is tested first, so a selected item that is disabled is drawn as focused or
  // pressed. The description has its own index into its colours, separate from the state.
  if (selected && pressed) state = kItemPressed, description = 1;
  else if (selected) state = kItemFocus, description = 1;
  else if (!item.enabled) state = kItemDisabled, description = 3;
  TRectIG rect = item.itemRect;
  Shift(rect, origin.x, origin.y);
  // Must be set before anything is drawn, as the overhang of this row's pictures is measured
  // against it.
  pictureOverhang.cell = rect;
  PaintItemFrame(dc, rect, state);
  const bool rtl = effectiveAlign == 2;
  TRectIG text(rect.left + itemPadding.pixels[Padding::kLeft], rect.top + itemPadding.pixels[Padding::kTop],
               rect.right - itemPadding.pixels[Padding::kRight], rect.bottom - itemPadding.pixels[Padding::kBottom]);
  // Level 2 with an indent of 20 moves the left edge in by 40, or the right edge when reading
  // right to left.
  if (item.treeLevel > 0) (rtl ? text.right : text.left) += (rtl ? -1 : 1) * item.treeLevel * indentWidth;
  PaintItemCheckBox(dc, item, text, rtl);
  item.PrepareToPaint(false);
  PaintItemImage(dc, origin, item, text, rtl);
  PaintItemArrow(dc, item, text, rtl);
  if (ownerDraw) {
    // An owner-drawn list hands the remaining rectangle to its callback and draws no texts itself,
    // even when no callback is set.
    if (itemPaintCallback != nullptr) {
      itemPaintCallback(callbackUserData, dc, text, 0, index, selected ? 1 : 0, showLabel ? 1 : 0, 0);
    }
  } else if (showLabel && item.contentShown && engine != nullptr) {
    PaintItemTexts(dc, item, text, rect, index, state, description, rtl);
  }
  if (skin_names::SkinInForceIsOfKind(skin_names::kDarkness)) {
    dc.SetPen(TColorIG(kDarknessLine), 2);
    dc.Line(rect.left, rect.bottom, rect.right, rect.bottom);
  }
}

void TPDAUIEngineElementListBox::PaintItemFrame(IDC& dc, const TRectIG& rect, int state) const {
  // Nothing to draw on: a row preparing itself draws no ground or border.
  if (dc.GetTarget() == nullptr) return;
  const bool horizontal = showHorizontal || IsGrid();
  (horizontal ? backgroundItemH : backgroundItem)[state].Paint(dc, rect);
  const TPDAUIEngineBorder& border = borderItem[state];
  if (border.width > 0) {
    // The border is drawn around the cell, not inside it, so it reaches into the gap between rows
    // and takes nothing from the text.
    TRectIG framed(rect.left - border.width, rect.top - border.width, rect.right + border.width,
                   rect.bottom + border.width);
    border.Paint(dc, framed);
  }
}

// The box is sized by the interface scale alone, whereas an item's picture also follows the list
// scale. The mark is drawn over the box in the same rectangle, so it is stretched to the box's
// size.
void TPDAUIEngineElementListBox::PaintItemCheckBox(IDC& dc, const ListBoxItem& item, TRectIG& text, bool rtl) const {
  if (!(showCheckBox || item.checkBoxShown) || !item.contentShown || checkBoxImage == nullptr) return;
  const float uiScale = UiScale();
  const int w = static_cast<int>(checkBoxImage->Width() * uiScale);
  const int h = static_cast<int>(checkBoxImage->AbsHeight() * uiScale);
  const bool right = showCheckBoxAtRight || rtl;
  const int left = right ? text.right - w : text.left;
  const TRectIG box(left, text.top + (text.Height() - h) / 2, left + w, text.top + (text.Height() - h) / 2 + h);
  DrawImage(dc, box, checkBoxImage);
  if (item.checked && checkMarkImage != nullptr) DrawImage(dc, box, checkMarkImage);
  (right ? text.right : text.left) += (right ? -1 : 1) * (w + itemPadding.pixels[Padding::kInner]);
}

TRectIG TPDAUIEngineElementListBox::PlaceItemImage(const ListBoxItem& item, TRectIG& text, bool rtl) const {
  const float uiScale = UiScale();
  int w = static_cast<int>(item.image->Width() * listScale * uiScale);
  int h = static_cast<int>(item.image->AbsHeight() * listScale * uiScale);
  // Without labels the picture is centred in the whole area and the text rectangle is left uncut.
  if (!showLabel) {
    const int left = text.left + (text.Width() - w) / 2, top = text.top + (text.Height() - h) / 2;
    return TRectIG(left, top, left + w, top + h);
  }
  const int inner = itemPadding.pixels[Padding::kInner];
  // Position 4 chooses the side by reading direction: left for left to right, right for right to
  // left, and the other way round when swapImageSide is set.
  const bool leftSide = imagePosition == 0 || (imagePosition == 4 && (rtl == swapImageSide));
  const bool rightSide = imagePosition == 2 || (imagePosition == 4 && !leftSide);
  if (leftSide) {
    // A picture that is too tall shrinks in proportion: 80 by 60 in a height of 40 becomes 53 by
    // 40. The width must be worked out first, while h still holds the old height.
    if (h > text.Height() && h > 0) w = w * text.Height() / h, h = text.Height();
    int top = text.top + 1;
    // Centred only when the list shows no descriptions; otherwise the picture stays one pixel
    // below the top of the text area.
    if (!showDescription && h <= text.Height()) top = std::max(text.top, text.top + (text.Height() - h) / 2);
    const TRectIG place(text.left, top, text.left + w, top + h);
    text.left += w + inner;
    return place;
  }
  if (rightSide) {
    const TRectIG place(text.right - w, text.top, text.right, text.top + h);
    text.right -= w + inner;
    return place;
  }
  // Other positions give an empty rectangle, which PaintItemImage takes as nothing to draw.
  return TRectIG();
}

void TPDAUIEngineElementListBox::PaintItemImage(IDC& dc, const TPointIG& origin, ListBoxItem& item, TRectIG& text,
                                                bool rtl) const {
  if (!(showImage || item.treeNode) || ownerDraw || item.image == nullptr || !item.contentShown) return;
  const TRectIG place = PlaceItemImage(item, text, rtl);
  if (place.Width() <= 0) return;
  DrawImage(dc, place, item.image);
  if (item.treeNode && treeExpanderImage != nullptr) {
    // The expander picture holds square frames side by side, closed first and open second, each as
    // wide as the picture is high. At a height of 16 the open frame is taken from 16 to 32.
    const int side = treeExpanderImage->AbsHeight();
    const int frame = item.expanded ? 1 : 0;
    const TRectIG source(frame * side, 0, frame * side + side, side);
    const TRectIG target(place.left, place.bottom - side, place.left + side, place.bottom);
    // This picture does not go through DrawImage, so its overhang has to be noted here.
    pictureOverhang.Note(target);
    dc.StretchDIBits_Transparent(target, source, treeExpanderImage, Transparency());
  }
  // Kept relative to the list, like itemRect, by taking the origin off again. It is left unchanged
  // when no picture is drawn.
  item.imageRect = place;
  Shift(item.imageRect, -origin.x, -origin.y);
}

// The arrow sits at the end of the reading direction, in its natural size, and takes exactly its
// width from the text with no gap added.
void TPDAUIEngineElementListBox::PaintItemArrow(IDC& dc, const ListBoxItem& item, TRectIG& text, bool rtl) const {
  TDibIG* arrow = rtl ? moreItemsInverseImage : moreItemsImage;
  if (!item.arrowShown || arrow == nullptr) return;
  const int w = arrow->Width(), h = arrow->AbsHeight();
  const int top = text.top + (text.Height() - h) / 2;
  const TRectIG place = rtl ? TRectIG(text.left, top, text.left + w, top + h)
                            : TRectIG(text.right - w, top, text.right, top + h);
  DrawImage(dc, place, arrow);
  (rtl ? text.left : text.right) += (rtl ? 1 : -1) * w;
}

const DString& TPDAUIEngineElementListBox::ShownLabel(const ListBoxItem& item) const {
  // No row is wider than the list; a label has its lines, the others one.
  return item.shownLabel.Of(item.label, zw_shown_text::MostBytes(width, showLabelMultilines));
}

const DString& TPDAUIEngineElementListBox::ShownDescription(const ListBoxItem& item, int lines) const {
  // The one-line and the many-line form have separate memos, as the line count changes how many
  // bytes can show.
  TPDAUIEngineShownText& memo = lines > 1 ? item.shownDescriptionLines : item.shownDescription;
  return memo.Of(item.description, zw_shown_text::MostBytes(width, lines));
}

void TPDAUIEngineElementListBox::PaintItemTexts(IDC& dc, const ListBoxItem& item, TRectIG& text,
                                                const TRectIG& cell, int index,
                                                int state, int description, bool rtl) {
  const int right = (rtl || item.textAlign == 2) ? kFlagRight : 0;
  const TColorIG labelColour = foregroundItem[state];
  // Texts drawn nowhere are not laid out; the row hook is asked all the same.
  const bool shown = dc.GetTarget() != nullptr;
  const DString& shownLabel = ShownLabel(item);
  if (!showDescription && !item.descriptionShown) {
    const bool multi = showLabelMultilines >= 1;
    if (shown) engine->DrawText(&dc, shownLabel, &text, font, labelColour, nullptr,
                     (multi ? kFlagsMultiline : kFlagsOneLine) | right, multi ? showLabelMultilines : 0);
    return;
  }
  TRectIG upper, lower;
  // Worked out even when nothing is drawn, because the description hook below is given the lower
  // rectangle.
  TwoLineRects(text, cell, upper, lower);
  if (shown) engine->DrawText(&dc, shownLabel, &upper, font, labelColour, nullptr, kFlagsTwoLines | right, 0);
  const bool selected = index == selectedIndex;
  // A result other than 0 means the hook has painted the description itself, so the text is not
  // drawn over it. That is recorded in rowHookPainted, which PaintItem clears at the start of a
  // row.
  const bool drawn = descriptionPaintCallback != nullptr &&
                     descriptionPaintCallback(callbackUserData, dc, lower, 1, index, selected ? 1 : 0,
                                              showLabel ? 1 : 0, 0) != 0;
  if (drawn) rowHookPainted = true;
  if (!drawn && shown) {
    // This must come before the drawing call, since it may enlarge the lower rectangle.
    const int lines = DescriptionLines(item, cell, upper, lower);
    engine->DrawText(&dc, ShownDescription(item, lines), &lower, fontItemDescription,
                     foregroundDescription[description], nullptr,
                     (lines > 1 ? kFlagsMultiline : kFlagsTwoLines) | right, lines > 1 ? lines : 0);
  }
}

// Returns how many lines the description may use and, if more than one, stretches lower to hold
// them, starting right under the label. A cell ending at 100 with the label's bottom at 40 and
// lines of 18 has room for 60 / 18 = 3.
int TPDAUIEngineElementListBox::DescriptionLines(const ListBoxItem& item, const TRectIG& cell,
                                                const TRectIG& upper, TRectIG& lower) {
  TPointIG extent;
  const int lineHeight = engine->GetTextExtent(extent, DString("Ag"), fontItemDescription, 1000, 0).y;
  const int labelHeight = engine->GetTextExtent(extent, DString("Ag"), font, 1000, 0).y;
  const int top = upper.top + labelHeight;
  // The lines may reach into the item's padding, as the squeezed rows do.
  const int room = lineHeight > 0 ? (cell.bottom - top) / lineHeight : 0;
  // Too little height or no width means one line, and the text need not be measured.
  if (room < 2 || lower.Width() <= 0) return 1;
  // The whole text is measured as a single line; if it fits the width, the rectangle stays as
  // TwoLineRects made it.
  const int wide = engine->GetTextExtent(extent, ShownDescription(item), fontItemDescription, kUnbounded, 0).x;
  if (wide <= lower.Width()) return 1;
  lower = TRectIG(lower.left, top, lower.right, top + room * lineHeight);
  return room;
}

void TPDAUIEngineElementListBox::TwoLineRects(const TRectIG& text, const TRectIG& cell, TRectIG& upper,
                                              TRectIG& lower) {
  const int half = text.Height() / 2;
  TPointIG extent;
  const int labelHeight = engine->GetTextExtent(extent, DString("Ag"), font, 1000, 0).y;
  const int descriptionHeight = engine->GetTextExtent(extent, DString("Ag"), fontItemDescription, 1000, 0).y;
  // The plain halves serve when each holds its line: a height of 50 gives 25 and 25, enough for
  // lines of 20 and 16.
  if (half >= labelHeight && text.Height() - half >= descriptionHeight) {
    upper = TRectIG(text.left, text.top, text.right, text.top + half);
    lower = TRectIG(text.left, upper.bottom, text.right, text.bottom);
    return;
  }
  // The halves would cut the lines: they are stacked at their full heights,
  // centred on the text area and, where that is too short, reaching into
  // the item's padding.
  const int spare = text.Height() - labelHeight - descriptionHeight;
  // A height of 30 for lines of 20 and 16 is 6 short, so the stack starts 3 pixels above the text
  // area; an odd shortage rounds upwards, 5 also giving 3. The cell's top limits this, and the
  // description is cut at the cell's bottom, so neither reaches into the neighbouring rows.
  const int top = std::max(cell.top, text.top + (spare >= 0 ? spare / 2 : -((-spare + 1) / 2)));
  upper = TRectIG(text.left, top, text.right, top + labelHeight);
  lower = TRectIG(text.left, upper.bottom, text.right, std::min(cell.bottom, upper.bottom + descriptionHeight));
}
