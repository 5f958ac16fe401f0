/*
 * Measures, places and draws a text with an optional image, and turns clicks and Enter into a
 * command or a change of focus. The preferred sizes are remembered per available size, and
 * SetBounds then settles the font size that painting uses. Paint either draws the face directly or
 * goes through a store of kept faces, keyed by the values that Look gathers. Both routes end in
 * PaintFace, so whatever PaintFace comes to depend on must also enter Look, or a stale face may be
 * shown. Measuring and painting share ShownText and TextFlags, which keeps the two in agreement.
 */
#include "PDAUIEngineElementLabel.h"

#include <algorithm>
#include <cstring>
#include <typeinfo>

#include "DibIG.h"
#include "FicheroITV.h"
#include "IDC.h"
#include "PDAUIEngine.h"
#include "base/PDAUIEngineAttributeTable.h"
#include "PDAUIEngineElementBox.h"
#include "PDAUIEngineElementFaceLook.h"
#include "base/PDAUIEngineElementKindHelpers.h"
#include "PDAUIEngineElementPage.h"
#include "PDAUIEngineKeyCodes.h"

namespace {

// These bits go to the engine's GetTextExtent and DrawText. Left and top have no bit of their own:
// they are what remains when no other is set.
constexpr int kFlagCenter = 0x1;
constexpr int kFlagRight = 0x2;
constexpr int kFlagWordBreak = 0x10;
constexpr int kFlagSingleLine = 0x20;
constexpr int kFlagVCenter = 0x4;
constexpr int kFlagBottom = 0x8;
constexpr int kFlagEllipsis = 0x40000;
constexpr int kFlagStretch = 0x800000;

using zw_element::Limit;
using zw_element::RightToLeft;

// The side the image goes to for the text flags.
int PaintAlignOf(int flags) {
  // Stretched text counts as centred here, and for kCenter ImagePlace leaves the text rectangle at
  // its full width.
  return (flags & kFlagRight) != 0 ? TPDAUIEngineElement::kEnd
         : (flags & (kFlagCenter | kFlagStretch)) != 0 ? TPDAUIEngineElement::kCenter
                                                         : TPDAUIEngineElement::kStart;
}

}  // namespace

TPDAUIEngineElementLabel::TPDAUIEngineElementLabel() {
  static const DString kTag = DString::Interned("label");
  tagName = kTag;
  pack = kCenter;
  align = kAuto;
  // The inner gap is 1 before scaling: raw keeps that number and pixels holds it scaled, so at a
  // scale of 2 the pair is 1 and 2.
  style.padding.pixels[TPDAUIEnginePadding::kInner] = static_cast<int32_t>(UiScale());
  style.padding.raw[TPDAUIEnginePadding::kInner] = 1;
}

void TPDAUIEngineElementLabel::OnLoad(TPDAUIEngine* engineIn, TPDAUIEngineElementPage* pageIn,
                                      TPDAUIEngineElement* parentIn, TPDAUIEngineXml* node, TFicheroITV* stream) {
  LoadKind<TPDAUIEngineElement>(*this, engineIn, pageIn, parentIn, node, stream);
  // Must follow LoadKind, which loads the values being swapped. In a right-to-left language a left
  // padding of 8 and a right one of 2 change places. Pixels, raw value and unit move together, so
  // that they still describe the same side. An explicit align, or a skin being compiled, leaves
  // the sides as given.
  if (RightToLeft() && align == kAuto && (engine == nullptr || !engine->skinCompiling)) {
    TPDAUIEnginePadding& p = style.padding;
    std::swap(p.pixels[TPDAUIEnginePadding::kLeft], p.pixels[TPDAUIEnginePadding::kRight]);
    std::swap(p.raw[TPDAUIEnginePadding::kLeft], p.raw[TPDAUIEnginePadding::kRight]);
    std::swap(p.unit[TPDAUIEnginePadding::kLeft], p.unit[TPDAUIEnginePadding::kRight]);
  }
}

const TPDAUIEngineAttributeTable<TPDAUIEngineElementLabel>& TPDAUIEngineElementLabel::Attributes() {
  using K = TPDAUIEngineElementLabel;
  using A = TPDAUIEngineAttribute<K>;
  // Built once, on the first call. CopyFrom copies the label's own fields through this table, so a
  // new field that is not listed here would be left out of copies. fittedFontSize is not listed;
  // SetBounds works it out for each label.
  static const TPDAUIEngineAttributeTable<K> table{
      A::Flag("wordBreak", &K::wordBreak, 0),
      A::Flag("wordEllipsis", &K::wordEllipsis, 1),
      A::Flag("wordReverse", &K::wordReverse, 2),
      A::Flag("onlyCaps", &K::onlyCaps, 3),
      A::Text("for", &K::forId, 4),
      A::Lines("maxLines", &K::maxLines, 5),
      A::Flag("showImage", &K::showImage, 6),
      A::Flag("imageReverse", &K::imageReverse, 7),
      A::Flag("resizeFontToEnsureAllTextFits", &K::resizeFontToEnsureAllTextFits, 8),
  };
  return table;
}

void TPDAUIEngineElementLabel::WriteCache(TFicheroITV& stream) {
  WriteKindCache<TPDAUIEngineElement>(*this, stream);
}

// Only painting resolves the automatic sides. In a right-to-left language kAuto becomes kEnd, and
// wordReverse turns that back into kStart, which sets no horizontal bit. When measuring, an
// automatic align adds no bit at all.
int TPDAUIEngineElementLabel::TextFlags(bool painting) const {
  int a = align;
  if (painting) {
    if (a == kAuto) a = RightToLeft() ? kEnd : kStart;
    else if (a == kAutoInvert) a = RightToLeft() ? kStart : kEnd;
    if (wordReverse && (a == kStart || a == kEnd)) a = a == kStart ? kEnd : kStart;
  }
  int flags = a == kCenter ? kFlagCenter : a == kEnd ? kFlagRight : a == kStretch ? kFlagStretch : 0;
  if (pack == kStart) flags |= kFlagSingleLine;
  else if (pack == kCenter) flags |= kFlagSingleLine | kFlagVCenter;
  else if (pack == kEnd) flags |= kFlagSingleLine | kFlagBottom;
  // Comes after pack because it has to take back the single-line bit set there. A centred pack
  // gives 0x24, and breaking words makes it 0x14: the vertical bit stays.
  if (wordBreak) flags = (flags | kFlagWordBreak) & ~kFlagSingleLine;
  if (wordEllipsis) flags |= kFlagEllipsis;
  return flags;
}

// Works on a copy, so label keeps its own case. Upper case wins when both cases are asked for.
DString TPDAUIEngineElementLabel::ShownText() const {
  DString text(label);
  if (font.upperCase || onlyCaps) text.A_Mayusculas();
  else if (font.lowercase) text.A_Minusculas();
  return text;
}

// Remembers its answer under the width, with -1 in the place of the height. Without an engine it
// returns -1 and stores nothing, so a later call can still measure.
int TPDAUIEngineElementLabel::GetPreferredHeight(int availableWidth) const {
  const int memo = CachedSize(availableWidth, -1);
  if (memo >= 0) return memo;
  if (engine == nullptr) return -1;
  // An empty label is measured as "A", so it keeps the height of a line instead of collapsing to
  // its padding.
  const DString text = label.IsEmpty() ? DString("A") : ShownText();
  const int inner = availableWidth - 2 * BorderWidth() - style.padding.GetLeft() - style.padding.GetRight();
  TPointIG size;
  engine->GetTextExtent(size, text, font, wordBreak ? inner : 1024, TextFlags(false));
  int h = size.y;
  // The limit can only lower the height, and -1 means no limit. With a text height of 20, padding
  // of 4 above and below and a border of 1, the result is 30 before the minimum and maximum apply.
  if (maxLines != -1) h = std::min(h, engine->GetLinesHeight(text, font, maxLines, inner));
  const int result = Limit(h + style.padding.GetTop() + style.padding.GetBottom() + 2 * BorderWidth(),
                           minimumHeight, maximumHeight);
  StoreSize(availableWidth, -1, result);
  return result;
}

int TPDAUIEngineElementLabel::GetPreferredWidth(int availableHeight) const {
  const int memo = CachedSize(-1, availableHeight);
  if (memo >= 0) return memo;
  if (engine == nullptr) return -1;
  TPointIG size;
  engine->GetTextExtent(size, ShownText(), font, -1, wordBreak ? kFlagWordBreak : 0);
  int w = size.x;
  // The image counts as a square of the font size plus the inner gap. A text 60 wide in size 16,
  // with a gap of 1, padding of 4 on each side and a border of 1, asks for 60 + 17 + 8 + 2 = 87.
  if (imageBitmap != nullptr && showImage) w += font.size + style.padding.GetInner();
  w += style.padding.GetLeft() + style.padding.GetRight() + 2 * BorderWidth();
  const int result = Limit(w, minimumWidth, maximumWidth);
  StoreSize(-1, availableHeight, result);
  return result;
}

void TPDAUIEngineElementLabel::SetBounds(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight) {
  // Has to come first: the room for the text is worked out below from the width and height it
  // sets.
  TPDAUIEngineElement::SetBounds(newX, newY, newWidth, newHeight);
  // Measuring leaves the fitted size alone; only a new size fits it again.
  if (!resizeFontToEnsureAllTextFits || engine == nullptr) {
    fittedFontSize = 0;
    return;
  }
  const int b = 2 * BorderWidth();
  const int availableWidth = width - b - style.padding.GetLeft() - style.padding.GetRight();
  const int availableHeight = height - b - style.padding.GetTop() - style.padding.GetBottom();
  // Each size fits afresh from the label's own font: a box that was small
  // for one layout pass must not keep the text small in a larger one.
  TPDAUIEngineFontDescription trial = font;
  const DString text = ShownText();
  // Goes down one size at a time until both width and height fit. A font of 20 that first fits at
  // 16 is measured five times. Size 1 is the floor and is taken without measuring.
  for (; trial.size > 1; --trial.size) {
    TPointIG size;
    engine->GetTextExtent(size, text, trial, availableWidth, wordBreak ? kFlagWordBreak : 0);
    if (size.x <= availableWidth && size.y <= availableHeight) break;
  }
  // 0 tells PaintFace that the font's own size fits.
  fittedFontSize = trial.size == font.size ? 0 : trial.size;
}

// ox and oy are the parent's origin, to which the label adds its own x and y. With ox 100, x 10, a
// border of 1 and a left padding of 4, the content starts at 115.
TRectIG TPDAUIEngineElementLabel::ContentRect(int ox, int oy) {
  const int b = BorderWidth();
  const TPDAUIEnginePadding& p = style.padding;
  return TRectIG(ox + x + b + p.GetLeft(), oy + y + b + p.GetTop(), ox + x + width - b - p.GetRight(),
                 oy + y + height - b - p.GetBottom());
}

int TPDAUIEngineElementLabel::PaintState() {
  if (IsPressed()) return kStatePressed;
  if (IsHover()) return kStateHover;
  if (IsFocused()) return kStateFocus;
  return IsEnabled() ? kStateNormal : kStateDisabled;
}

void TPDAUIEngineElementLabel::Paint(IDC& dc, int ox, int oy) {
  const TRectIG outer(ox + x, oy + y, ox + x + width, oy + y + height);
  // This test also rules out a missing engine, which the ground note below relies on.
  if (!KeepsFace(outer)) return PaintFace(dc, ox, oy);
  // The look names its pictures by address: a picture changed in place
  // leaves no face kept from it.
  if (!m_drawnPictures.Keep(PicturesDrawn())) m_faces.Clear();
  // A ground just filled by the box (and drawn over by nothing since) is
  // known without a read.
  TPDAUIEngineGroundNote& note = engine->groundNote;
  const uint32_t* ground = note.EvenUnder(this, dc.GetTarget(), outer);
  // The note is told only when Draw reports success, so it does not record a face that the store
  // did not draw.
  if (m_faces.Draw(dc, outer, Look(), [&] { PaintFace(dc, ox, oy); }, ground)) note.Drew(this, outer);
}

bool TPDAUIEngineElementLabel::KeepsGroundNote() const {
  // Compares the exact type, so a class derived from the label gets false unless it overrides
  // this.
  return typeid(*this) == typeid(TPDAUIEngineElementLabel);
}

bool TPDAUIEngineElementLabel::KeepsFace(const TRectIG& outer) {
  if (typeid(*this) != typeid(TPDAUIEngineElementLabel) || engine == nullptr) return false;
  // Read afresh, as the paint reads it: a side given in a unit follows the
  // element's size.
  TRectIG textRect = ContentRect(outer.left - x, outer.top - y);
  // The text is drawn clipped to its rectangle: inside the box while no
  // padding or border reaches out of it.
  for (int side = 0; side < TPDAUIEnginePadding::kSideCount; ++side) {
    if (style.padding.Get(side) < 0) return false;
  }
  if (BorderWidth() < 0) return false;
  if (imageBitmap == nullptr || !showImage) return true;
  // The image needs its own check because imageReverse sizes it by the picture, not the label. At
  // scale 1, a picture 64 high beside the text of a label 40 wide reaches past the edge, so that
  // label is drawn directly. Narrowing textRect here affects only the local copy.
  const TRectIG place = ImagePlace(textRect, PaintAlignOf(TextFlags(true)));
  return place.left >= outer.left && place.top >= outer.top && place.right <= outer.right &&
         place.bottom <= outer.bottom;
}

std::vector<const TDibIG*> TPDAUIEngineElementLabel::PicturesDrawn() const {
  return zw_face::PicturesWithGrounds(showImage ? imageBitmap : nullptr, style);
}

// Holds the size but not the position, so a label that has only moved can use the same face again.
TPDAUIEnginePaintMemo::Key TPDAUIEngineElementLabel::Look() {
  TPDAUIEnginePaintMemo::Key v;
  const int state = PaintState();
  for (const int32_t value : {width, height, state, TextFlags(true), maxLines, fittedFontSize,
                              static_cast<int32_t>(showImage), static_cast<int32_t>(imageReverse)}) {
    v.Add(value);
  }
  v.Add(imageBitmap).Add(UiScale()).Add(zw_face::ColourPart(zw_element::TransparencyColour()));
  zw_face::AddPaintedState(v, style, state);
  zw_face::AddFont(v, font);
  v.AddText(ShownText().Get_str());
  return v;
}

void TPDAUIEngineElementLabel::PaintFace(IDC& dc, int ox, int oy) {
  const int state = PaintState();
  PaintStateFrame(dc, TRectIG(ox + x, oy + y, ox + x + width, oy + y + height), state);
  TRectIG textRect = ContentRect(ox, oy);
  const int flags = TextFlags(true);
  // Goes before the text because it narrows textRect, which DrawText then uses.
  if (imageBitmap != nullptr && showImage) PaintImage(dc, textRect, PaintAlignOf(flags));
  const DString text = ShownText();
  if (text.IsEmpty() || engine == nullptr) return;
  TPDAUIEngineFontDescription drawn = font;
  if (fittedFontSize > 0) drawn.size = fittedFontSize;
  // A shrunken text was fitted as a whole to the label's height, so the line limit is lifted for
  // it.
  engine->DrawText(&dc, text, &textRect, drawn, style.foregrounds[state], nullptr, flags,
                   fittedFontSize > 0 ? -1 : maxLines);
}

// Needs a picture: imageBitmap must not be null. With textRect from 100 to 300 across and 0 to 20
// down, a gap of 2 and kStart, the image takes 100 to 120 and the text then starts at 122.
// imageReverse puts the image on the opposite side and takes its width from the picture's scaled
// height.
TRectIG TPDAUIEngineElementLabel::ImagePlace(TRectIG& textRect, int paintAlign) {
  TRectIG place = textRect;
  const int gap = style.padding.GetInner();
  const int side = imageReverse ? static_cast<int>(imageBitmap->AbsHeight() * UiScale())
                                : textRect.bottom - textRect.top;
  const bool atLeft = imageReverse ? paintAlign == kEnd : paintAlign == kStart;
  const bool atRight = imageReverse ? paintAlign == kStart : paintAlign == kEnd;
  if (atLeft) {
    place.right = place.left + side;
    textRect.left = place.right + gap;
  } else if (atRight) {
    place.left = place.right - side;
    textRect.right = place.left - gap;
  }
  // One pixel is left free on each side, so the example's image is drawn from 101 to 119 across
  // and 1 to 19 down.
  return TRectIG(place.left + 1, place.top + 1, place.right - 1, place.bottom - 1);
}

void TPDAUIEngineElementLabel::PaintImage(IDC& dc, TRectIG& textRect, int paintAlign) {
  const TRectIG place = ImagePlace(textRect, paintAlign);
  // The whole picture is the source and is stretched to the place, whatever its proportions.
  const TRectIG source(0, 0, imageBitmap->Width(), imageBitmap->AbsHeight());
  dc.StretchDIBits_Transparent(place, source, imageBitmap, zw_element::TransparencyColour());
}

void TPDAUIEngineElementLabel::SetAttribute(const char* name, const char* value) {
  SetKindAttribute<TPDAUIEngineElement>(*this, name, value);
}

DString TPDAUIEngineElementLabel::GetAttribute(const char* name) {
  return GetKindAttribute<TPDAUIEngineElement>(*this, name);
}

void TPDAUIEngineElementLabel::OnMouseDown(int px, int py, int button, int a, int b) {
  TPDAUIEngineElement::OnMouseDown(px, py, button, a, b);
  SetPressed(true);
  Invalidate();
}

// The pressed state is cleared for any button and before a command is raised, so the label does
// not stay pressed whichever way the method leaves.
void TPDAUIEngineElementLabel::OnMouseUp(int px, int py, int button, bool& handled) {
  SetPressed(false);
  Invalidate();
  const bool leftButton = button == TPDAUIEngine::kButtonLeft;
  if (enabled && leftButton && !forId.IsEmpty()) {
    // The point is relative to the label, so letting go outside it cancels the move of the focus.
    if (px < 0 || px >= width || py < 0 || py >= height) return;
    TPDAUIEngineElementPage* owner = GetPage();
    TPDAUIEngineElement* target = owner != nullptr ? owner->FindElementById(forId, false) : nullptr;
    if (target != nullptr) owner->SetFocus(target);
    else if (!onCommand.IsEmpty()) RaiseCommand(onCommand, 0, 0, true);
    return;
  }
  if (enabled && leftButton && !onCommand.IsEmpty()) {
    RaiseCommand(onCommand, 0, 0, true);
    return;
  }
  TPDAUIEngineElement::OnMouseUp(px, py, button, handled);
}

// Enter counts as a click only for an enabled label with a command; every other case goes to the
// base class.
void TPDAUIEngineElementLabel::OnKeyUp(int key, bool& handled, uint32_t heldMs) {
  if (key == kKeyEnter && enabled && !onCommand.IsEmpty()) {
    handled = true;
    RaiseCommand(onCommand, 0, 0, true);
    return;
  }
  TPDAUIEngineElement::OnKeyUp(key, handled, heldMs);
}

void TPDAUIEngineElementLabel::CopyFrom(const TPDAUIEngineElement& other) {
  TPDAUIEngineElement::CopyFrom(other);
  // A source of another kind gives only the base part, and the label's own fields keep their
  // values. The kept faces are not copied: each label fills its own store.
  if (const auto* source = dynamic_cast<const TPDAUIEngineElementLabel*>(&other)) Attributes().Copy(*this, *source);
}
