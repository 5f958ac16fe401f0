/*
 * Draws a mark with a label and lets a mouse release or a key choose it within its group. Both
 * inputs end in Check, which clears the siblings, sets this button and raises the command last.
 * OnLoad finds the mark bitmaps through the page's resources, while measuring and painting each
 * have a fallback for a missing one. The preferred height is remembered by available width, so the
 * text is not measured again for a width already known.
 */
#include "PDAUIEngineElementRadioButton.h"

#include <algorithm>

#include "DibIG.h"
#include "FicheroITV.h"
#include "IDC.h"
#include "PDAUIEngine.h"
#include "base/PDAUIEngineAttributeTable.h"
#include "PDAUIEngineElementBox.h"
#include "base/PDAUIEngineElementKindHelpers.h"
#include "PDAUIEngineElementPage.h"

using namespace zw_element;

TPDAUIEngineElementRadioButton::TPDAUIEngineElementRadioButton() : TPDAUIEngineElementMarkedText(false) {
  static const DString kTag = DString::Interned("radiobutton");
  tagName = kTag;
  // Only a starting value; without skin settings the base's own sound setting stays.
  if (g_skinSettings != nullptr) onCommandSound = g_skinSettings->soundClick;
}

void TPDAUIEngineElementRadioButton::OnLoad(TPDAUIEngine* engineIn, TPDAUIEngineElementPage* pageIn,
                                            TPDAUIEngineElement* parentIn, TPDAUIEngineXml* node,
                                            TFicheroITV* stream) {
  LoadKind<TPDAUIEngineElementMarkedText>(*this, engineIn, pageIn, parentIn, node, stream);
  // The marks come from the page's resources, so without a page they stay as they were and Paint
  // draws circles instead.
  if (page == nullptr) return;
  auto lookUp = [this](int which, const char* fallback) { return page->resources.GetBitmap(CommonBitmapName(which, fallback)); };
  uncheckedMarkBitmap = lookUp(TPDAUIEngineSkinSettings::kCommonRadioButton, "commonRadioButton");
  checkedMarkBitmap = lookUp(TPDAUIEngineSkinSettings::kCommonRadioButtonChecked, "commonRadioButtonChecked");
  focusMarkBitmap = lookUp(TPDAUIEngineSkinSettings::kCommonRadioButtonFocus, "commonRadioButtonFocus");
}

const TPDAUIEngineAttributeTable<TPDAUIEngineElementRadioButton>& TPDAUIEngineElementRadioButton::Attributes() {
  using K = TPDAUIEngineElementRadioButton;
  using A = TPDAUIEngineAttribute<K>;
  static const TPDAUIEngineAttributeTable<K> table{
      A::Check("checked", &K::checked, 0),
      A::Float("imageScale", &K::imageScale, 1),
      A::Flag("wordBreak", &K::wordBreak, 2),
      A::Lines("maxLines", &K::maxLines, 3),
  };
  return table;
}

void TPDAUIEngineElementRadioButton::WriteCache(TFicheroITV& stream) {
  WriteKindCache<TPDAUIEngineElementMarkedText>(*this, stream);
}

int TPDAUIEngineElementRadioButton::MarkRoom() const {
  return font.size;
}

int TPDAUIEngineElementRadioButton::GetPreferredHeight(int availableWidth) const {
  const int memo = CachedSize(availableWidth, -1);
  // A negative memo means nothing is stored for this width. Without an engine the text cannot be
  // measured, and that negative number is returned as it is.
  if (memo >= 0 || engine == nullptr) return memo;
  // The bitmap's height also serves as the mark's width, so marks are taken to be square.
  const int mark = uncheckedMarkBitmap != nullptr
                       ? static_cast<int>(uncheckedMarkBitmap->AbsHeight() * MarkScale()) : 16;
  const TPDAUIEnginePadding& p = style.padding;
  const int b = BorderWidth();
  TPointIG size;
  // Worked out in 64 bits: hostile paddings must not overflow.
  const int64_t textWidth = int64_t{availableWidth} - p.GetLeft() - p.GetRight() - 2 * int64_t{b} - p.GetInner() - mark;
  // Width 200 with side paddings of 4, a border of 1, an inner gap of 6 and a mark of 16 leaves
  // 200 - 8 - 2 - 6 - 16 = 168 for the text. The bounds make the 64-bit result fit an int before
  // the cast.
  engine->GetTextExtent(size, label, font, static_cast<int>(std::max<int64_t>(-1, std::min<int64_t>(textWidth, 1 << 20))),
                        wordBreak ? kFlagWordBreak : 0);
  // The font size is the least text height, so an empty label still takes up a line.
  const int64_t h = std::max<int64_t>(size.y, font.size) + p.GetTop() + p.GetBottom() + 2 * int64_t{b};
  // The maximum is applied last and wins if it is below the minimum.
  const int result = static_cast<int>(std::min<int64_t>(std::max<int64_t>(h, minimumHeight), maximumHeight));
  StoreSize(availableWidth, -1, result);
  return result;
}

// The bitmap must not be null; Paint checks before calling. The right and bottom edges are the
// left and top plus the full size, so odd sizes lose no pixel: width 15 centred on 20 spans 13 to
// 28.
void TPDAUIEngineElementRadioButton::DrawMark(IDC& dc, TDibIG* bitmap, int cx, int cy) {
  const float s = MarkScale();
  const int w = static_cast<int>(bitmap->Width() * s), h = static_cast<int>(bitmap->AbsHeight() * s);
  const TRectIG place(cx - w / 2, cy - h / 2, cx - w / 2 + w, cy - h / 2 + h);
  dc.StretchDIBits_Transparent(place, TRectIG(0, 0, bitmap->Width(), bitmap->AbsHeight()), bitmap,
                               TransparencyColour());
}

void TPDAUIEngineElementRadioButton::Paint(IDC& dc, int ox, int oy) {
  const TRectIG outer(ox + x, oy + y, ox + x + width, oy + y + height);
  const TPDAUIEnginePadding& p = style.padding;
  const TRectIG content = ContentRectOf(outer);
  const int state = ShownState();
  PaintStateFrame(dc, outer, state);
  const int mark = uncheckedMarkBitmap != nullptr
                       ? static_cast<int>(uncheckedMarkBitmap->AbsHeight() * MarkScale()) : content.Height();
  // Auto follows the reading direction; Stretch and AutoInvert place like Start.
  const int shownAlign = align == kAuto ? (RightToLeft() ? kEnd : kStart) : align == kEnd ? kEnd : kStart;
  // Start placement, replaced below for End: the mark sits at the content's left edge and the text
  // begins after the mark and the inner gap.
  int cx = content.left + mark / 2, cy = content.top + content.Height() / 2;
  TRectIG text(content.left + mark + p.GetInner(), content.top, content.right, content.bottom);
  int flags = 0;
  if (shownAlign == kEnd) {
    // End placement is reckoned from the outer rectangle: with right edge 200, mark 20 and gap 6
    // the mark is centred on 190 and the text stops at 174.
    cx = outer.right - mark / 2;
    text = TRectIG(outer.left, outer.top, outer.right - p.GetInner() - mark, outer.bottom);
    flags = kFlagRight;
  }
  if (pack == kCenter) {
    flags |= kFlagVCenter | kFlagSingleLine;
  } else if (pack == kEnd) {
    flags |= kFlagBottom;
    cy += height - mark;
  }
  if (wordBreak) {
    // The single-line flag set for centring would keep the text from wrapping, so it is taken out
    // again.
    flags = (flags | kFlagWordBreak) & ~kFlagSingleLine;
    flags |= shownAlign == kEnd ? kFlagRight : 0;
  }
  flags |= kFlagEllipsis;
  // Drawn first, so that the checked or unchecked mark lies on top of it.
  if ((state == kStateFocus || hover) && focusMarkBitmap != nullptr) DrawMark(dc, focusMarkBitmap, cx, cy);
  TDibIG* bitmap = checked != 0 ? checkedMarkBitmap : uncheckedMarkBitmap;
  const TColorIG ink = style.foregrounds[state];
  if (bitmap != nullptr) {
    DrawMark(dc, bitmap, cx, cy);
  } else {
    const int r = mark / 2;
    dc.SetPen(ink, 1);
    dc.SetBrush(TColoresIG::F_Black);
    dc.Ellipse(TRectIG(cx - r, cy - r, cx + r, cy + r));
    if (checked != 0 && r > 3) {
      dc.SetBrush(ink);
      dc.Ellipse(TRectIG(cx - r + 3, cy - r + 3, cx + r - 3, cy + r - 3));
    }
  }
  if (engine != nullptr) engine->DrawText(&dc, label, &text, font, ink, nullptr, flags, maxLines);
}

void TPDAUIEngineElementRadioButton::Check() {
  // Only direct children of the box form the group; buttons in a nested box are not touched. Under
  // a parent that is no box, this button is simply checked.
  if (auto* box = dynamic_cast<TPDAUIEngineElementBox*>(parent)) {
    for (int i = 0; i < box->ChildCount(); ++i) {
      if (auto* other = dynamic_cast<TPDAUIEngineElementRadioButton*>(box->ChildAt(i))) {
        if (other != this && other->checked != 0) {
          other->SetChecked(false);
        }
      }
    }
  }
  SetChecked(true);
  // Must stay last: the command may free this object, so no member can be used after it.
  RaiseCommand(onCommand, 0, 0, true);
}

void TPDAUIEngineElementRadioButton::OnMouseUp(int px, int py, int button, bool& handled) {
  if (!enabled) {
    TPDAUIEngineElementMarkedText::OnMouseUp(px, py, button, handled);
    return;
  }
  // Done before Check, after which this object may be gone. A release on a button already checked
  // still raises the command, unlike the keys in OnKeyDown.
  SetPressed(false);
  Check();
}

void TPDAUIEngineElementRadioButton::OnKeyDown(int key, bool& handled, bool& noCharacters) {
  // On a checked button these keys go to the base, so they do not repeat the command from here.
  if ((key == kKeyEnter || key == kKeySpace) && enabled && checked == 0) {
    handled = true;
    noCharacters = true;
    Check();
    return;
  }
  TPDAUIEngineElementMarkedText::OnKeyDown(key, handled, noCharacters);
}

void TPDAUIEngineElementRadioButton::SetAttribute(const char* name, const char* value) {
  SetKindAttribute<TPDAUIEngineElementMarkedText>(*this, name, value);
}

DString TPDAUIEngineElementRadioButton::GetAttribute(const char* name) {
  return GetKindAttribute<TPDAUIEngineElementMarkedText>(*this, name);
}

void TPDAUIEngineElementRadioButton::CopyFrom(const TPDAUIEngineElement& other) {
  TPDAUIEngineElementMarkedText::CopyFrom(other);
  // The mark bitmaps are not in the table and are not copied here; OnLoad looks them up for the
  // element's own page.
  if (const auto* source = dynamic_cast<const TPDAUIEngineElementRadioButton*>(&other)) Attributes().Copy(*this, *source);
}
