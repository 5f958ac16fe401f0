/*
 * Shows the current value in a framed field with an optional image and a drop-down arrow, and owns
 * the list box that holds the choices. The list is created with the combo and exists for its whole
 * life, so the methods use it unchecked; it counts as open while it is among the page's popups.
 * OnLoad, ListRowColours and SetBounds hand the field's font, colours, borders and padding on to
 * the list. Items, selected index and item images live in the list, while the shown text is the
 * combo's own value, so the two are stored separately.
 */
#include "PDAUIEngineElementComboBox.h"

#include <cstdio>
#include <string>

#include "DibIG.h"
#include "FicheroITV.h"
#include "IDC.h"
#include "PDAUIEngine.h"
#include "base/PDAUIEngineElementKindHelpers.h"
#include "PDAUIEngineElementListBox.h"
#include "PDAUIEngineElementPage.h"

using namespace zw_element;

TPDAUIEngineElementComboBox::TPDAUIEngineElementComboBox() {
  static const DString kTag = DString::Interned("combobox");
  tagName = kTag;
  pack = kCenter;
  align = kAuto;
  isFocusable = true;
  TPDAUIEngineBorder& border = style.borders[kStateNormal];
  border.width = 1;
  border.kind = TPDAUIEngineBorder::kSolid;
  border.color = TColorIG(255, 0, 0);
  const TPDAUIEnginePadding& p = style.padding;
  const int side = ToPixels(2.0f * UiScale());
  p.pixels[TPDAUIEnginePadding::kLeft] = p.pixels[TPDAUIEnginePadding::kTop] = side;
  p.pixels[TPDAUIEnginePadding::kRight] = p.pixels[TPDAUIEnginePadding::kBottom] = side;
  p.pixels[TPDAUIEnginePadding::kInner] = 0;
  // The list starts with the field's font size but keeps its own number, which a cached load can
  // replace.
  listFontSize = font.size;
  list = new TPDAUIEngineElementListBox();
  list->style.backgrounds[kStateFocus] = list->style.backgrounds[kStateNormal];
  list->style.borders[kStateFocus] = list->style.borders[kStateNormal];
  list->onCommand = "selectedIndexChanged";
}

TPDAUIEngineElementComboBox::~TPDAUIEngineElementComboBox() {
  // The list's own destructor takes it off the page's popups while the
  // combo, its way to the page, is still whole.
  delete list;
  list = nullptr;
}

void TPDAUIEngineElementComboBox::OnLoad(TPDAUIEngine* engineIn, TPDAUIEngineElementPage* pageIn,
                                         TPDAUIEngineElement* parentIn, TPDAUIEngineXml* node, TFicheroITV* stream) {
  TPDAUIEngineElement::OnLoad(engineIn, pageIn, parentIn, node, stream);
  // The base load comes first because it sets the engine and page passed on here. The list gets
  // neither node nor stream: its settings are filled in by the lines below.
  list->OnLoad(engine, page, this, nullptr, nullptr);
  if (stream != nullptr) {
    // The fields are read in the order WriteCache writes them, so a change to one must be made in
    // both. The list's values go through locals to be checked before they reach it.
    int32_t selected = -1, minimumItemWidth = 0;
    bool showImage = true;
    *stream >> value >> selected >> showImage >> beforeShowListCommand >> minimumItemWidth >> listFontSize;
    *stream >> mode >> hideImageInSelectedItem;
    // Any stored mode other than kModeWindow becomes the default one.
    if (mode != kModeWindow) mode = kModeDefault;
    // The choices are filled in by the page later: an index the list does
    // not hold yet means no selection.
    list->selectedIndex = selected >= 0 && selected < list->items.Count() ? selected : -1;
    list->showImage = showImage;
    list->minimumItemWidth = BoundSkinLength(minimumItemWidth);
    listFontSize = BoundSkinLength(listFontSize);
  }
  list->font = font;
  // The list copies the field's font and then changes only its size, so the font has to be created
  // again after that.
  list->font.size = listFontSize;
  list->font.CreateFont(nullptr);
  list->id = id;
  // The list's id derives from the combo's: "city" gives "city__listbox".
  list->id << "__listbox";
  list->style.borders[kStateNormal] = style.borders[kStateNormal];
  list->style.borders[kStateFocus] = style.borders[kStateFocus];
  list->style.backgrounds[kStateNormal] = style.backgrounds[kStateNormal];
  // The open list holds the focus: it keeps its normal look then, as the
  // constructor meant by copying the normal background into the focus one.
  list->style.backgrounds[kStateFocus] = list->style.backgrounds[kStateNormal];
  // Its plain rows take the field's colours (a list's own defaults are
  // black on black); the chosen row keeps the list's highlight.
  ListRowColours();
  // Without a page both arrows stay as they are, and a null arrow takes no room and is not drawn.
  if (page != nullptr) {
    arrowImage = page->resources.GetBitmap(CommonBitmapName(TPDAUIEngineSkinSettings::kCommonComboBoxDown,
                                                            "commonComboBoxDown"));
    arrowImagePressed = page->resources.GetBitmap(
        CommonBitmapName(TPDAUIEngineSkinSettings::kCommonComboBoxDownPressed, "commonComboBoxDownPressed"));
  }
}

void TPDAUIEngineElementComboBox::ListRowColours() {
  const auto hex = [](const TColorIG& c) {
    // Exactly fits "#RRGGBB" and its terminator: 7 + 1 characters. Red 255, green 128 and blue 0
    // become "#FF8000".
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", c.red, c.green, c.blue);
    return std::string(text);
  };
  const TPDAUIEngineBackground& back = style.backgrounds[kStateNormal];
  // Only a plain colour can be passed on as a row background; with any other kind the list keeps
  // its own. The text colour is always passed.
  if (back.kind == TPDAUIEngineBackground::kColor) list->SetAttribute("backgroundItem", hex(back.color).c_str());
  list->SetAttribute("foregroundItem", hex(style.foregrounds[kStateNormal]).c_str());
}

void TPDAUIEngineElementComboBox::WriteCache(TFicheroITV& stream) {
  TPDAUIEngineElement::WriteCache(stream);
  // Writes in the order OnLoad reads. The casts fix the numbers as int, matching the 32-bit values
  // read back.
  stream << value << static_cast<int>(list->selectedIndex) << list->showImage << beforeShowListCommand;
  stream << static_cast<int>(list->minimumItemWidth) << static_cast<int>(listFontSize);
  stream << static_cast<int>(mode) << hideImageInSelectedItem;
}

int TPDAUIEngineElementComboBox::GetPreferredHeight(int availableWidth) const {
  const int memo = CachedSize(availableWidth, -1);
  if (memo >= 0 || engine == nullptr) return memo;
  const TPDAUIEnginePadding& p = style.padding;
  const int b = BorderWidth();
  TPointIG size;
  // A multi-line field grows with its wrapped value, while a single-line one is as high as one
  // "A", whatever it shows.
  if (multiLineValue) {
    // The arrow takes its scaled width and the inner gap from the text. With 200 available, border
    // 1, side padding 2, an arrow of 16 at scale 1 and no gap, the value wraps at 200 - 1 - 2 - 16
    // - 1 - 2 = 178.
    int available = availableWidth - b - p.GetRight();
    if (arrowImage != nullptr) available -= static_cast<int>(arrowImage->Width() * UiScale()) + p.GetInner();
    engine->GetTextExtent(size, value, font, available - b - p.GetLeft(), kFlagWordBreak);
  } else {
    engine->GetTextExtent(size, DString("A"), font, 1024, 0);
  }
  const int result = Limit(p.GetTop() + 2 * b + p.GetBottom() + size.y, minimumHeight, maximumHeight);
  StoreSize(availableWidth, -1, result);
  return result;
}

// Follows the value's unwrapped width and is measured on each call, without the memo used for the
// height.
int TPDAUIEngineElementComboBox::GetPreferredWidth(int availableHeight) const {
  TPointIG size;
  if (engine != nullptr) engine->GetTextExtent(size, value, font, -1, 0);
  const TPDAUIEnginePadding& p = style.padding;
  (void)availableHeight;
  return Limit(p.GetLeft() + 2 * BorderWidth() + p.GetRight() + size.x, minimumWidth, maximumWidth);
}

void TPDAUIEngineElementComboBox::SetBounds(int32_t nx, int32_t ny, int32_t nw, int32_t nh) {
  TPDAUIEnginePadding& mine = style.padding;
  TPDAUIEnginePadding& its = list->style.padding;
  // Pixels, raw value and unit are copied together so that the list's padding never mixes two
  // settings. Doing it on each layout, like the border below, carries later style changes over to
  // the list.
  for (int side = 0; side < TPDAUIEnginePadding::kSideCount; ++side) {
    its.pixels[side] = mine.pixels[side];
    its.raw[side] = mine.raw[side];
    its.unit[side] = mine.unit[side];
  }
  list->style.borders[kStateNormal] = style.borders[kStateNormal];
  TPDAUIEngineElement::SetBounds(nx, ny, nw, nh);
}

bool TPDAUIEngineElementComboBox::ListOpen() {
  TPDAUIEngineElementPage* owner = GetPage();
  // Asks the page each time instead of keeping a flag, so the answer follows the popups however
  // the list was opened or closed. Without a page it is closed.
  return owner != nullptr && owner->popups.IndexOf(list) >= 0;
}

int TPDAUIEngineElementComboBox::ItemCount() const {
  return list->items.Count();
}

void TPDAUIEngineElementComboBox::ClearItems() {
  list->items.Clear(true);
  // Index and scroll position referred to the removed rows, so both are reset. The shown value is
  // left alone.
  list->selectedIndex = -1;
  list->scrollBar.position = 0.0f;
  Invalidate();
}

void TPDAUIEngineElementComboBox::AddItem(const DString& text, TDibIG* bitmap) {
  auto* item = new TPDAUIEngineElementListBox::ListBoxItem;
  item->label = text;
  // SelectedImage later returns this same pointer, so the bitmap must stay valid while the item is
  // in use.
  item->image = bitmap;
  list->AddItem(item);
}

TDibIG* TPDAUIEngineElementComboBox::SelectedImage() const {
  const int selected = list->selectedIndex;
  // Covers both no selection (-1) and an index past the end of the list.
  if (selected < 0 || selected >= list->items.Count()) return nullptr;
  return list->items.At(selected)->image;
}

int TPDAUIEngineElementComboBox::TextAlign() const {
  // Only kAuto is resolved, by reading direction; other alignments pass through. Paint takes the
  // result once and gives it to the image and arrow helpers, so all parts agree on the side.
  if (align == kAuto) return RightToLeft() ? kEnd : kStart;
  return align;
}

void TPDAUIEngineElementComboBox::Paint(IDC& dc, int ox, int oy) {
  const TRectIG outer(ox + x, oy + y, ox + x + width, oy + y + height);
  const TPDAUIEnginePadding& p = style.padding;
  TRectIG content = ContentRectOf(outer);
  const bool open = ListOpen();
  // The first match wins: disabled, pressed or open, focus, hover, normal. An open list thus keeps
  // the field looking pressed after the button is let go.
  const int state = !enabled ? kStateDisabled : (pressed || open) ? kStatePressed : IsFocused() ? kStateFocus
                                                                  : hover ? kStateHover : kStateNormal;
  PaintStateFrame(dc, outer, state);
  const int shown = TextAlign();
  // Swaps the side paddings for a mirrored field without changing its width. With left 6 and right
  // 2 the content moves by -4, leaving 2 on the left and 6 on the right.
  if (shown == kEnd) content.left += p.GetRight() - p.GetLeft(), content.right += p.GetRight() - p.GetLeft();
  TRectIG text = content;
  PaintImage(dc, content, text, shown);
  // The room is kept even when disabled, though the arrow is then not drawn, so the text does not
  // shift when the field is enabled.
  if (arrowImage != nullptr) {
    const int room = static_cast<int>(arrowImage->Width() * UiScale()) + p.GetInner();
    if (shown == kStart || shown == kCenter) text.right -= room;
    else if (shown == kEnd) text.left += room;
  }
  int flags = shown == kCenter ? kFlagCenter : shown == kEnd ? kFlagRight : 0;
  flags |= multiLineValue ? (kFlagVCenter | kFlagWordBreak) : (kFlagVCenter | kFlagSingleLine | kFlagEllipsis);
  if (engine != nullptr) engine->DrawText(&dc, value, &text, font, style.foregrounds[state], nullptr, flags, -1);
  if (enabled) PaintArrow(dc, outer, shown);
}

void TPDAUIEngineElementComboBox::PaintImage(IDC& dc, const TRectIG& content, TRectIG& text, int shownAlign) {
  // The chosen item's image comes first, unless the list shows none or the field hides it; the
  // combo's own image is the fallback.
  TDibIG* bitmap = list->showImage && !hideImageInSelectedItem ? SelectedImage() : nullptr;
  if (bitmap == nullptr) bitmap = imageBitmap;
  if (bitmap == nullptr) return;
  const float s = UiScale();
  const int w = static_cast<int>(bitmap->Width() * s), h = static_cast<int>(bitmap->AbsHeight() * s);
  // The inset that centres the image vertically is also its distance from the side: a height of 20
  // in 30 gives 5. It is negative for an image taller than the content.
  const int inset = static_cast<int>((content.Height() - h) * 0.5);
  TRectIG place(content.left + inset, content.top + inset, content.left + inset + w, content.top + inset + h);
  if (shownAlign != kStart && shownAlign != kCenter) place = TRectIG(content.right - inset - w, place.top, content.right - inset, place.bottom);
  // An overly tall image shrinks by the overhang on all four sides. For 40 by 40 in a height of 30
  // the inset is -5, d is 5, and 30 by 30 remains, flush with the content's edge.
  if (place.top < content.top) {
    const int d = content.top - place.top;
    place = TRectIG(place.left + d, place.top + d, place.right - d, place.bottom - d);
  }
  const TPDAUIEnginePadding& p = style.padding;
  // Done after shrinking, so the label starts beside the image's final edge.
  if (shownAlign == kStart || shownAlign == kCenter) text.left = place.right + p.GetInner();
  else text.right = place.left - p.GetInner();
  // Shrinking can use up a narrow image entirely, leaving nothing to draw.
  if (place.Width() <= 0 || place.Height() <= 0) return;
  dc.StretchDIBits_Transparent(place, TRectIG(0, 0, bitmap->Width(), bitmap->AbsHeight()), bitmap,
                               TransparencyColour());
}

void TPDAUIEngineElementComboBox::PaintArrow(IDC& dc, const TRectIG& outer, int shownAlign) {
  // The pressed arrow also stands for an open list; without that image the normal one serves both
  // states.
  TDibIG* arrow = (pressed || ListOpen()) && arrowImagePressed != nullptr ? arrowImagePressed : arrowImage;
  if (arrow == nullptr) return;
  const int w = arrow->Width(), h = arrow->AbsHeight();
  // The arrow sits opposite the start of the text: on the right for kStart and kCenter, otherwise
  // on the left. With a right edge of 200, width 16, padding 2 and scale 1, it starts at 200 - 16
  // - 2 - 4 = 178.
  const int left = shownAlign != kStart && shownAlign != kCenter
                       ? outer.left + style.padding.GetLeft()
                       : outer.right - w - style.padding.GetRight() - static_cast<int>(4.0f * UiScale());
  const int top = outer.top + outer.Height() / 2 - h / 2;
  dc.StretchDIBits_Transparent(TRectIG(left, top, left + w, top + h), TRectIG(0, 0, w, h), arrow,
                               TransparencyColour());
}

void TPDAUIEngineElementComboBox::DrawItem(IDC&, const TRectIG&, int, int) {}
