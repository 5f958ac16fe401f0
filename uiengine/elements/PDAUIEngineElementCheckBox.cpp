/*
 * Draws a check square beside a label and flips the checked value when a left press or Enter/Space
 * is released. The press handlers only mark the element pressed; the matching release clears that
 * mark and, for the mouse, tests the position before calling Toggle. Paint, sizing and hit testing
 * share CheckSize and SquareAtLeft, so the drawn square and the area that reacts stay together.
 * Image names are attributes; LookUpImages turns them into page bitmaps after loading and after
 * text attribute changes, and painting falls back to drawn lines where a bitmap is null.
 */
#include "PDAUIEngineElementCheckBox.h"

#include <algorithm>

#include "DibIG.h"
#include "FicheroITV.h"
#include "IDC.h"
#include "PDAUIEngine.h"
#include "base/PDAUIEngineAttributeTable.h"
#include "PDAUIEngineElementBox.h"
#include "base/PDAUIEngineElementKindHelpers.h"
#include "PDAUIEngineElementPage.h"
#include "PDAUIEngineElementVScrollBar.h"

using namespace zw_element;

TPDAUIEngineElementCheckBox::TPDAUIEngineElementCheckBox() : TPDAUIEngineElementMarkedText(true) {
  static const DString kTag = DString::Interned("checkbox");
  tagName = kTag;
  const TPDAUIEnginePadding& p = style.padding;
  // Padding starts at two units on each outer side, scaled for the screen: at a scale of 1.5 that
  // is 3 pixels.
  const int side = ToPixels(2.0f * UiScale());
  p.pixels[TPDAUIEnginePadding::kLeft] = p.pixels[TPDAUIEnginePadding::kTop] = side;
  p.pixels[TPDAUIEnginePadding::kRight] = p.pixels[TPDAUIEnginePadding::kBottom] = side;
  image = CommonBitmapName(TPDAUIEngineSkinSettings::kCommonCheckBox, "commonCheckBox");
  // The focus and hover names are built from the image name, so image must be set first:
  // "commonCheckBox" gives "commonCheckBoxFocus" and "commonCheckBoxHover". These are only names;
  // the bitmaps are found in OnLoad, once there is a page.
  imageFocus << image << "Focus";
  imageHover << image << "Hover";
  imageCheck = CommonBitmapName(TPDAUIEngineSkinSettings::kCommonCheck, "commonCheck");
  if (g_skinSettings != nullptr) onCommandSound = g_skinSettings->soundButton;
}

void TPDAUIEngineElementCheckBox::OnLoad(TPDAUIEngine* engineIn, TPDAUIEngineElementPage* pageIn,
                                         TPDAUIEngineElement* parentIn, TPDAUIEngineXml* node, TFicheroITV* stream) {
  LoadKind<TPDAUIEngineElementMarkedText>(*this, engineIn, pageIn, parentIn, node, stream);
  // Must follow the load, which supplies both the page and the final image names.
  LookUpImages();
}

// Gives null for an empty name or while there is no page, so names may be set before loading; the
// painting code treats null as "no image".
TDibIG* TPDAUIEngineElementCheckBox::LookUp(const DString& name) {
  return !name.IsEmpty() && page != nullptr ? page->resources.GetBitmap(name.Get_str()) : nullptr;
}

void TPDAUIEngineElementCheckBox::LookUpImages() {
  imageCheckBitmap = LookUp(imageCheck);
  imageFocusBitmap = LookUp(imageFocus);
  imageHoverBitmap = LookUp(imageHover);
}

const TPDAUIEngineAttributeTable<TPDAUIEngineElementCheckBox>& TPDAUIEngineElementCheckBox::Attributes() {
  using K = TPDAUIEngineElementCheckBox;
  using A = TPDAUIEngineAttribute<K>;
  // Built once, on the first call, and shared by all check boxes. Loading, copying and attribute
  // access go by this table, so a new attribute needs an entry here. checked, wordBreak,
  // imageScale and maxLines are inherited members listed as this kind's own.
  static const TPDAUIEngineAttributeTable<K> table{
      A::Text("imageCheck", &K::imageCheck, 0),
      A::Text("imageFocus", &K::imageFocus, 1),
      A::Text("imageHover", &K::imageHover, 2),
      A::Check("checked", &K::checked, 3),
      A::Flag("wordBreak", &K::wordBreak, 4),
      A::Flag("wordEllipsis", &K::wordEllipsis, 5),
      A::Flag("onlyUncheckOnImageClick", &K::onlyUncheckOnImageClick, 6),
      A::Float("imageScale", &K::imageScale, 7),
      A::Lines("maxLines", &K::maxLines, 8),
  };
  return table;
}

void TPDAUIEngineElementCheckBox::WriteCache(TFicheroITV& stream) {
  WriteKindCache<TPDAUIEngineElementMarkedText>(*this, stream);
}

// kAuto follows the reading direction, while kStart, kCenter and kStretch keep the square on the
// left even in right-to-left text.
bool TPDAUIEngineElementCheckBox::SquareAtLeft() const {
  return align == kStart || align == kCenter || align == kStretch || align == kAutoInvert ||
         (align == kAuto && !RightToLeft());
}

int TPDAUIEngineElementCheckBox::CheckSize() const {
  if (imageBitmap != nullptr) return static_cast<int>(imageBitmap->AbsHeight() * MarkScale());
  return std::max(static_cast<int>(font.size), static_cast<int>(minimumHeight));
}

int TPDAUIEngineElementCheckBox::GetPreferredHeight(int availableWidth) const {
  const int memo = CachedSize(availableWidth, -1);
  // A negative memo means this width has not been measured yet; without an engine it is returned
  // as it is and nothing is stored.
  if (memo >= 0 || engine == nullptr) return memo;
  const TPDAUIEnginePadding& p = style.padding;
  const int b = BorderWidth();
  // The label wraps in what the square, gap, padding and both borders leave. With 200 available,
  // padding 2, border 1, inner gap 4 and a square of 16, that is 200 - 2 - 2 - 4 - 16 - 2 = 174.
  const int textWidth = availableWidth - p.GetRight() - 2 * b - p.GetInner() - CheckSize() - p.GetLeft();
  TPointIG size;
  if (!label.IsEmpty()) engine->GetTextExtent(size, label, font, textWidth, wordBreak ? kFlagWordBreak : 0);
  else engine->GetTextExtent(size, DString("a"), font, availableWidth, 0);
  int h = size.y;
  // A maxLines of -1 means no line limit, and the height is then at least the font size. Any other
  // value caps the measured height at that many lines.
  if (maxLines == -1) h = std::max(h, static_cast<int>(font.size));
  else h = std::min(h, engine->GetLinesHeight(label, font, maxLines, availableWidth - b - p.GetRight() - p.GetLeft()));
  const int result = Limit(h + p.GetTop() + p.GetBottom() + 2 * b, minimumHeight, maximumHeight);
  StoreSize(availableWidth, -1, result);
  return result;
}

int TPDAUIEngineElementCheckBox::MarkRoom() const {
  return CheckSize() + style.padding.GetInner();
}

bool TPDAUIEngineElementCheckBox::ShownChecked() {
  TPDAUIEngineElement* ancestor = parent;
  // Looks at no more than four ancestors, starting with the parent. Inside a vertically scrolling
  // box in scroll mode 4 or 5 the mark keeps showing the stored value during a press.
  for (int i = 0; i < 4 && ancestor != nullptr; ++i, ancestor = ancestor->parent) {
    auto* box = dynamic_cast<TPDAUIEngineElementBox*>(ancestor);
    if (box != nullptr && box->layoutKind == TPDAUIEngineElementBox::kVerticalScroll && box->scrollBar != nullptr &&
        (box->scrollBar->scrollMode == 4 || box->scrollBar->scrollMode == 5)) {
      return checked != 0;
    }
  }
  // Pressing previews the result: an unchecked box shows its mark while held, a checked one hides
  // it. The stored value changes only on release.
  return (checked != 0) != (pressed != 0);
}

void TPDAUIEngineElementCheckBox::Paint(IDC& dc, int ox, int oy) {
  const TRectIG outer(ox + x, oy + y, ox + x + width, oy + y + height);
  const TPDAUIEnginePadding& p = style.padding;
  const TRectIG content = ContentRectOf(outer);
  const int state = ShownState();
  PaintStateFrame(dc, outer, state);
  const bool left = SquareAtLeft();
  const float scale = UiScale();
  const int checkSize = CheckSize();
  TRectIG square, text;
  if (left) {
    const int l = content.left + static_cast<int>(scale);
    square = TRectIG(l, content.top, l + checkSize, content.top + checkSize);
    text = TRectIG(content.left + checkSize + p.GetInner(), content.top, content.right, content.bottom);
  } else {
    square = TRectIG(content.right - checkSize, content.top, content.right, content.top + checkSize);
    text = TRectIG(content.left, content.top, content.right - checkSize - p.GetInner(), content.bottom);
  }
  int flags = 0, down = 0;
  if (pack == kStart) {
    flags = wordBreak ? kFlagWordBreak : (left ? kFlagSingleLine : 0);
  } else if (pack == kCenter) {
    // The square moves down to match the label's vertical flag. In a content height of 30 with a
    // square of 16, centring gives 15 - 8 = 7 and kEnd gives 30 - 16 = 14; other packs leave it at
    // the top.
    down = content.Height() / 2 - checkSize / 2;
    flags = wordBreak ? kFlagWordBreak | kFlagVCenter : kFlagVCenter | (left ? kFlagSingleLine : 0);
  } else if (pack == kEnd) {
    down = content.Height() - checkSize;
    flags = wordBreak ? kFlagWordBreak | kFlagBottom : kFlagBottom | (left ? kFlagSingleLine : 0);
  }
  if (!left) flags |= kFlagRight;
  if (wordEllipsis) flags |= kFlagEllipsis;
  square.top += down;
  square.bottom += down;
  const TColorIG ink = style.foregrounds[state];
  // Set before PaintBox because the outline and the crossed lines drawn without bitmaps are given
  // no colour of their own. The width is at least 1, even at scales below 1.
  dc.SetPen(ink, std::max(1, static_cast<int>(scale)));
  PaintBox(dc, square);
  if (ShownChecked()) {
    if (imageCheckBitmap != nullptr) {
      const TRectIG source(0, 0, imageCheckBitmap->Width(), imageCheckBitmap->AbsHeight());
      dc.StretchDIBits_Transparent(square, source, imageCheckBitmap, TransparencyColour());
    } else {
      dc.Line(square.left, square.top, square.right, square.bottom);
      dc.Line(square.left, square.bottom, square.right, square.top);
    }
  }
  if (engine != nullptr) engine->DrawText(&dc, label, &text, font, ink, nullptr, flags, maxLines);
}

void TPDAUIEngineElementCheckBox::PaintBox(IDC& dc, const TRectIG& square) {
  // Focus wins over hover, and hover borrows the focus image when it has none of its own. Without
  // a match the plain image stays, and without that a rounded outline is drawn.
  TDibIG* bitmap = imageBitmap;
  if (IsFocused() && imageFocusBitmap != nullptr) bitmap = imageFocusBitmap;
  else if (hover && imageHoverBitmap != nullptr) bitmap = imageHoverBitmap;
  else if (hover && imageFocusBitmap != nullptr) bitmap = imageFocusBitmap;
  if (bitmap == nullptr) {
    dc.Rectangle_Arrodonit_Vacio(square, ToPixels(2.0f * UiScale()));
    return;
  }
  const TRectIG source(0, 0, bitmap->Width(), bitmap->AbsHeight());
  dc.StretchDIBits_Transparent(square, source, bitmap, TransparencyColour());
}

void TPDAUIEngineElementCheckBox::SetAttribute(const char* name, const char* value) {
  const auto* entry = SetKindAttribute<TPDAUIEngineElementMarkedText>(*this, name, value);
  // Only text attributes can name images, so numbers and flags skip the lookup.
  if (entry != nullptr && entry->type == TPDAUIEngineAttributeType::kText) LookUpImages();
}

DString TPDAUIEngineElementCheckBox::GetAttribute(const char* name) {
  return GetKindAttribute<TPDAUIEngineElementMarkedText>(*this, name);
}

void TPDAUIEngineElementCheckBox::OnMouseDown(int px, int py, int button, int a, int b) {
  if (!enabled || button != TPDAUIEngine::kButtonLeft) {
    TPDAUIEngineElementMarkedText::OnMouseDown(px, py, button, a, b);
    return;
  }
  TPDAUIEngineElementPage* owner = GetPage();
  // Focus moves here before the pressed state is set, and only if another element holds it.
  if (owner != nullptr && owner->focusedElement != this) owner->SetFocus(this);
  SetPressed(true);
  Invalidate();
}

void TPDAUIEngineElementCheckBox::OnMouseUp(int px, int py, int button, bool& handled) {
  if (!enabled || button != TPDAUIEngine::kButtonLeft) {
    TPDAUIEngineElementMarkedText::OnMouseUp(px, py, button, handled);
    return;
  }
  // Cleared before Toggle: ShownChecked would otherwise invert the new value, and the command may
  // free this element.
  SetPressed(false);
  const TPDAUIEnginePadding& p = style.padding;
  const int checkSize = CheckSize();
  bool inside = py >= 0 && py <= height;
  // Without a label, or when a checked box may only be unchecked on its image, just the square
  // with its gap and outer padding counts. For a width of 100, square 16, gap 4 and padding 2,
  // that is 0 to 22 on the left or 78 to 100 on the right. Otherwise the whole width reacts.
  if (label.IsEmpty() || (onlyUncheckOnImageClick && checked != 0)) {
    if (SquareAtLeft()) inside = inside && px >= 0 && px <= checkSize + p.GetInner() + p.GetLeft();
    else inside = inside && px >= width - checkSize - p.GetInner() - p.GetRight() && px <= width;
  } else {
    inside = inside && px >= 0 && px <= width;
  }
  // A release outside keeps the value but still repaints, to take back the pressed preview.
  if (inside) Toggle();
  else Invalidate();
}

void TPDAUIEngineElementCheckBox::Toggle() {
  // The value is stored before the command is raised, so a handler reading it sees the new state.
  SetChecked(checked == 0);
  RaiseCommand(onCommand, 0, 0, true);
}

void TPDAUIEngineElementCheckBox::OnKeyDown(int key, bool& handled, bool& noCharacters) {
  if ((key == kKeyEnter || key == kKeySpace) && enabled) {
    SetPressed(true);
    Invalidate();
    handled = true;
    return;
  }
  TPDAUIEngineElementMarkedText::OnKeyDown(key, handled, noCharacters);
}

void TPDAUIEngineElementCheckBox::OnKeyUp(int key, bool& handled, uint32_t heldMs) {
  if ((key == kKeyEnter || key == kKeySpace) && enabled) {
    handled = true;
    SetPressed(false);
    Toggle();
    return;
  }
  TPDAUIEngineElementMarkedText::OnKeyUp(key, handled, heldMs);
}

void TPDAUIEngineElementCheckBox::CopyFrom(const TPDAUIEngineElement& other) {
  TPDAUIEngineElementMarkedText::CopyFrom(other);
  const auto* source = dynamic_cast<const TPDAUIEngineElementCheckBox*>(&other);
  // A source of another kind has given its base part by now and has nothing more to copy.
  if (source == nullptr) return;
  Attributes().Copy(*this, *source);
  // The bitmap pointers are shared with the source, which saves looking up the copied names again.
  imageFocusBitmap = source->imageFocusBitmap;
  imageHoverBitmap = source->imageHoverBitmap;
  imageCheckBitmap = source->imageCheckBitmap;
}
