/*
 * Turns mouse, key and timer events into a pressed state and commands, and measures and draws the
 * button's face. Paint hands PaintFace to a store of kept pictures, under a key made by Look, so
 * whatever PaintFace comes to read must also go into that key. StateImage, FrameState and
 * TextState choose picture, frame and text colour for both. The bitmaps are found by name in the
 * page's resources, after loading and again when a text attribute is set; only the grey copy for
 * the disabled state belongs to the button.
 */
#include "PDAUIEngineElementButton.h"

#include <algorithm>
#include <typeinfo>

#include "DibIG.h"
#include "FicheroITV.h"
#include "IDC.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineCoverage.h"
#include "base/PDAUIEngineAttributeTable.h"
#include "PDAUIEngineElementFaceLook.h"
#include "PDAUIEngineElementLink.h"
#include "base/PDAUIEngineElementKindHelpers.h"
#include "PDAUIEngineElementPage.h"
#include "PDAUIEngineKeyCodes.h"

namespace {
// The count below is written by hand and goes to the attribute table with this list, so a word
// added here needs it raised too.
const char* const kAlignWords[] = {"Start", "Center", "End", "Stretch", "Auto", "AutoInvert"};
constexpr int32_t kAlignWordCount = 6;

// One test serves the key codes of OnKeyDown and OnKeyUp and the characters of OnChar, so both
// keys must have the same number in either role.
bool IsActivationKey(int key) {
  return key == kKeyEnter || key == kKeySpace;
}

using zw_element::Limit;

using zw_element::TransparencyColour;

// A grey copy of a bitmap that keeps its transparent pixels.
TDibIG* GreyCopy(const TDibIG& source) {
  // The caller owns the copy. If its pixels cannot be created it comes back empty rather than
  // null.
  auto* grey = new TDibIG();
  if (!grey->Crea(source.Width(), source.AbsHeight(), 32)) return grey;
  const TColorIG key = TransparencyColour();
  for (int y = 0; y < source.AbsHeight(); ++y) {
    for (int x = 0; x < source.Width(); ++x) {
      const TColorIG c = source.GetPixel(x, y);
      // The weights add up to 100, so the level stays within 0 to 255 and fits the byte: white
      // gives 255, pure red 76.
      const int level = (c.red * 30 + c.green * 59 + c.blue * 11) / 100;
      const auto v = static_cast<uint8_t>(level);
      // Pixels of the transparent colour are copied untouched, because PaintImage draws with that
      // same colour as the one to leave out; turned grey, they would show.
      grey->SetPixel(x, y, c.SameRGB(key) ? c : TColorIG(v, v, v));
    }
  }
  return grey;
}

}  // namespace

TPDAUIEngineElementButton::TPDAUIEngineElementButton() {
  static const DString kTag = DString::Interned("button");
  tagName = kTag;
  isFocusable = true;
  font.bold = true;
  pack = kCenter;
  align = kCenter;
  TPDAUIEnginePadding& p = style.padding;
  // The paddings are scaled here and cut to whole pixels: a scale of 1.5 gives 3 at the sides and
  // 6 above and below.
  p.pixels[TPDAUIEnginePadding::kLeft] = p.pixels[TPDAUIEnginePadding::kRight] = static_cast<int32_t>(2 * UiScale());
  p.pixels[TPDAUIEnginePadding::kTop] = p.pixels[TPDAUIEnginePadding::kBottom] = static_cast<int32_t>(4 * UiScale());
  timerInterval = 50;
  if (g_skinSettings != nullptr) onCommandSound = g_skinSettings->soundButton;
}

// The pressed, focus and disabled bitmaps come from the page's resources and are not deleted here.
TPDAUIEngineElementButton::~TPDAUIEngineElementButton() {
  delete m_grey;
}

void TPDAUIEngineElementButton::OnLoad(TPDAUIEngine* engineIn, TPDAUIEngineElementPage* pageIn,
                                       TPDAUIEngineElement* parentIn, TPDAUIEngineXml* node, TFicheroITV* stream) {
  // Loading goes first, because the lookup reads the image names and the page.
  LoadKind<TPDAUIEngineElement>(*this, engineIn, pageIn, parentIn, node, stream);
  LookUpImages();
}

// All three pointers are set each time, so a name that has been emptied also drops its bitmap.
// Null is a normal result, for which StateImage has a fallback.
void TPDAUIEngineElementButton::LookUpImages() {
  auto lookUp = [this](const DString& name) -> TDibIG* {
    return !name.IsEmpty() && page != nullptr ? page->resources.GetBitmap(name.Get_str()) : nullptr;
  };
  imagePressedBitmap = lookUp(imagePressed);
  imageFocusBitmap = lookUp(imageFocus);
  imageDisabledBitmap = lookUp(imageDisabled);
}

const TPDAUIEngineAttributeTable<TPDAUIEngineElementButton>& TPDAUIEngineElementButton::Attributes() {
  using K = TPDAUIEngineElementButton;
  using A = TPDAUIEngineAttribute<K>;
  // One table is shared by all buttons. CopyFrom copies through it as well, so a field listed here
  // is copied without further code, while one left out must be copied there by hand.
  static const TPDAUIEngineAttributeTable<K> table{
      A::Text("imagePressed", &K::imagePressed, 0),
      A::Text("imageFocus", &K::imageFocus, 1),
      A::Text("imageDisabled", &K::imageDisabled, 2),
      A::Flag("autoPress", &K::autoPress, 3),
      A::Flag("raiseMultipleCommandsWhenPressed", &K::raiseMultipleCommandsWhenPressed, 4),
      A::Text("onMultipleCommandEnd", &K::onMultipleCommandEnd, 5),
      A::Float("imageScale", &K::imageScale, 6),
      A::ByteChoice("imageAlign", &K::imageAlign, kAlignWords, kAlignWordCount, kAuto, 7),
      A::Flag("wordEllipsis", &K::wordEllipsis, 8),
      A::Flag("mix", &K::mix, 9),
      A::Length("imageOffsetX", &K::imageOffsetX, 10),
      A::Length("imageOffsetY", &K::imageOffsetY, 11),
  };
  return table;
}

void TPDAUIEngineElementButton::WriteCache(TFicheroITV& stream) {
  WriteKindCache<TPDAUIEngineElement>(*this, stream);
}

float TPDAUIEngineElementButton::ImageScale() const {
  return zw_element::OwnImageScale(imageScale, UiScale());
}

// Heights are remembered under (width, -1) and widths under (-1, height); a negative answer means
// nothing is stored yet.
int TPDAUIEngineElementButton::GetPreferredHeight(int availableWidth) const {
  const int memo = CachedSize(availableWidth, -1);
  if (memo >= 0) return memo;
  const TPDAUIEngineBackground& normal = style.backgrounds[kStateNormal];
  int h = 0;
  // A stretched background's bitmap decides the height, then the button's picture, then the text.
  // Only the text gets border and padding added. The normal state's bitmaps are used whatever the
  // state, so pressing or disabling the button does not change its size.
  if (normal.kind == TPDAUIEngineBackground::kStretch && normal.bitmap != nullptr) {
    h = static_cast<int>(normal.bitmap->AbsHeight() * UiScale());
  } else if (imageBitmap != nullptr) {
    h = static_cast<int>(imageBitmap->AbsHeight() * ImageScale());
  } else {
    TPointIG size;
    if (engine != nullptr) engine->GetTextExtent(size, label, font, availableWidth, 0);
    h = size.y + 2 * BorderWidth() + style.padding.GetTop() + style.padding.GetBottom();
  }
  const int result = Limit(h, minimumHeight, maximumHeight);
  StoreSize(availableWidth, -1, result);
  return result;
}

int TPDAUIEngineElementButton::GetPreferredWidth(int availableHeight) const {
  const int memo = CachedSize(-1, availableHeight);
  if (memo >= 0) return memo;
  const TPDAUIEngineBackground& normal = style.backgrounds[kStateNormal];
  int a = 0;
  if (normal.kind == TPDAUIEngineBackground::kStretch && normal.bitmap != nullptr) {
    a = static_cast<int>(normal.bitmap->Width() * UiScale());
  } else if (imageBitmap != nullptr) {
    a = static_cast<int>(imageBitmap->Width() * ImageScale());
  }
  int b = 0;
  if (imageBitmap == nullptr && engine != nullptr) {
    TPointIG size;
    engine->GetTextExtent(size, label, font, -1, 0);
    b = size.x;
  }
  b += style.padding.GetLeft() + style.padding.GetRight() + 2 * BorderWidth();
  // The larger of bitmap and text with edges wins: a stretched ground 100 wide against a text of
  // 120 with edges of 6 gives 126.
  const int result = Limit(std::max(a, b), minimumWidth, maximumWidth);
  StoreSize(-1, availableHeight, result);
  return result;
}

// The caller must not delete the result. A disabled button without a picture of its own for that
// state falls back to the pressed one while shown pressed, and then to a grey copy of the normal
// one.
TDibIG* TPDAUIEngineElementButton::StateImage() {
  const bool shownPressed = pressed != 0 || showPressed != 0;
  if (!enabled) {
    if (imageDisabledBitmap != nullptr) return imageDisabledBitmap;
    if (shownPressed && imagePressedBitmap != nullptr) return imagePressedBitmap;
    if (imageBitmap == nullptr) return nullptr;
    // The grey copy is made on first need and remade when the normal picture is another bitmap,
    // which ends the life of any grey pointer returned before.
    if (m_greySource != imageBitmap) {
      delete m_grey;
      m_grey = GreyCopy(*imageBitmap);
      m_greySource = imageBitmap;
    }
    return m_grey;
  }
  if (shownPressed) return imagePressedBitmap != nullptr ? imagePressedBitmap : imageBitmap;
  if (IsFocused()) return imageFocusBitmap != nullptr ? imageFocusBitmap : imageBitmap;
  return imageBitmap;
}

void TPDAUIEngineElementButton::Paint(IDC& dc, int ox, int oy) {
  // Buttons of other kinds draw more than the look holds.
  if (!keepsPictures || typeid(*this) != typeid(TPDAUIEngineElementButton)) return PaintFace(dc, ox, oy);
  const TRectIG outer(ox + x, oy + y, ox + x + width, oy + y + height);
  // The look names its pictures by address: a picture changed in place
  // leaves no result kept from it.
  if (!m_drawnPictures.Keep(PicturesDrawn())) m_pictures.Clear();
  // The face's own opaque ground hides what lies under it: only the pixels
  // around it are compared with those the face was kept over.
  TLentRects lent;
  // At most the first rectangle is used; a ground that is not opaque leaves the list empty, and
  // covered is then an empty rectangle.
  std::vector<TRectIG>& opaque = lent.Rects();
  CollectOpaqueBackground(ox, oy, FrameState(), opaque);
  const TRectIG covered = opaque.empty() ? TRectIG() : opaque.front();
  if (engine == nullptr) {
    m_pictures.Draw(dc, outer, Look(), [&] { PaintFace(dc, ox, oy); }, nullptr, covered);
    return;
  }
  // A ground just filled by the box (and drawn over by nothing since) is
  // known without a read.
  TPDAUIEngineGroundNote& note = engine->groundNote;
  const uint32_t* ground = note.EvenUnder(this, dc.GetTarget(), outer);
  if (m_pictures.Draw(dc, outer, Look(), [&] { PaintFace(dc, ox, oy); }, ground, covered)) {
    // The note must hear of what was drawn, or this area would still pass for the box's bare fill.
    note.Drew(this, outer);
  }
}

// The exact type is tested, so a derived kind answers false and the box ends its ground note
// before painting it.
bool TPDAUIEngineElementButton::KeepsGroundNote() const {
  return typeid(*this) == typeid(TPDAUIEngineElementButton);
}

std::vector<const TDibIG*> TPDAUIEngineElementButton::PicturesDrawn() {
  return zw_face::PicturesWithGrounds(StateImage(), style);
}

namespace {

// About as many parts as a key's look has, reserved at once.
constexpr size_t kLookParts = 96;

}  // namespace

// Gathers what the face depends on; a value missing here would let an outdated picture be shown.
// The position is left out, so a button that only moved keeps the same key.
TPDAUIEnginePaintMemo::Key TPDAUIEngineElementButton::Look() {
  TPDAUIEnginePaintMemo::Key v;
  v.Reserve(kLookParts);
  for (const int32_t value : {width, height, pressed, showPressed, align, pack, imageAlign, imageOffsetX,
                              imageOffsetY, static_cast<int32_t>(enabled), static_cast<int32_t>(IsFocused()),
                              static_cast<int32_t>(hover), static_cast<int32_t>(wordEllipsis),
                              static_cast<int32_t>(mix), static_cast<int32_t>(engine != nullptr)}) {
    v.Add(value);
  }
  // The normal picture is added beside the one shown because PaintFace tests it to decide whether
  // the text is drawn.
  v.Add(StateImage()).Add(imageBitmap).Add(imageScale).Add(UiScale());
  v.Add(g_skinSettings != nullptr && g_skinSettings->rightToLeft);
  v.Add(zw_face::ColourPart(TransparencyColour()));
  // Of the style, only what the face draws in its state (see PaintFace).
  const int state = FrameState();
  zw_face::AddPaintedState(v, style, state);
  // Matches the extra focus ground that PaintFace lays under a pressed button that has the focus.
  if (state == kStatePressed && IsFocused()) zw_face::AddGround(v, style.backgrounds[kStateFocus]);
  v.Add(zw_face::ColourPart(style.foregrounds[TextState()]));
  // PaintImage shrinks a mixed picture by the normal border's radius in every state, so that
  // radius counts even when another state's border is drawn.
  v.Add(style.borders[kStateNormal].radius);
  zw_face::AddFont(v, font);
  v.AddText(label.Get_str());
  return v;
}

// The picture has to be drawn before the text, because PaintImage narrows textRect to the room
// left beside it.
void TPDAUIEngineElementButton::PaintFace(IDC& dc, int ox, int oy) {
  const TRectIG outer(ox + x, oy + y, ox + x + width, oy + y + height);
  TRectIG textRect = ContentRectOf(outer);
  const bool rtl = g_skinSettings != nullptr && g_skinSettings->rightToLeft;
  const int shownAlign = align == kAuto ? (rtl ? kEnd : kStart) : align;
  // Start adds no bit. Centre in both align and pack gives 0x1 | 0x24 = 0x25.
  int flags = shownAlign == kCenter ? 0x1 : shownAlign == kEnd ? 0x2 : 0;
  if (pack == kCenter) flags |= 0x24;
  else if (pack == kEnd) flags |= 0x28;
  if (wordEllipsis) flags |= 0x40000;
  const int state = FrameState();
  // The focus ground goes down first, so it can show wherever the pressed ground does not hide it.
  if (state == kStatePressed && IsFocused()) style.backgrounds[kStateFocus].Paint(dc, outer);
  PaintStateFrame(dc, outer, state);
  if (TDibIG* bitmap = StateImage()) PaintImage(dc, outer, textRect, bitmap, shownAlign == kEnd);
  // The case is changed on a copy, leaving the label as it was set; upperCase wins when both flags
  // are on.
  DString text(label);
  if (font.upperCase) text.A_Mayusculas();
  else if (font.lowercase) text.A_Minusculas();
  // Without mix a normal picture replaces the text. A button that has only a pressed picture still
  // draws its label over it.
  if (text.IsEmpty() || (!mix && imageBitmap != nullptr) || engine == nullptr) return;
  engine->DrawText(&dc, text, &textRect, font, style.foregrounds[TextState()], nullptr, flags, -1);
}

void TPDAUIEngineElementButton::CollectOpaqueAreas(int ox, int oy, std::vector<TRectIG>& out) {
  // Buttons of other kinds draw in their own ways.
  if (typeid(*this) != typeid(TPDAUIEngineElementButton)) return;
  // The box leaves unfilled what is reported here, so the state must be the one PaintFace draws
  // the frame in.
  CollectOpaqueBackground(ox, oy, FrameState(), out);
}

// Differs from FrameState in one point: showPressed alone does not count. With pressed 0 and
// showPressed 1 the frame looks pressed while the text keeps its focus, hover or normal colour.
int TPDAUIEngineElementButton::TextState() {
  if (!enabled) return kStateDisabled;
  if (pressed != 0) return kStatePressed;
  if (IsFocused()) return kStateFocus;
  return hover ? kStateHover : kStateNormal;
}

int TPDAUIEngineElementButton::FrameState() {
  if (!enabled) return kStateDisabled;
  if (pressed != 0 || showPressed != 0) return kStatePressed;
  if (IsFocused()) return kStateFocus;
  return hover ? kStateHover : kStateNormal;
}

// Changes textRect when mix is set, so that the text keeps clear of the picture.
void TPDAUIEngineElementButton::PaintImage(IDC& dc, const TRectIG& outer, TRectIG& textRect, TDibIG* bitmap,
                                           bool textAtEnd) {
  const float e = ImageScale();
  const int w = static_cast<int>(bitmap->Width() * e), h = static_cast<int>(bitmap->AbsHeight() * e);
  const int ow = outer.right - outer.left, oh = outer.bottom - outer.top;
  int c = ow / 2;
  // c is the picture's centre, measured from the left edge. Mixed with text at the start, the
  // picture touches that edge; with text at the end of a button 200 by 40, the centre lies at 200
  // - 20 = 180.
  if (mix) c = textAtEnd ? (ow > oh ? ow - oh / 2 : ow - w / 2) : w / 2;
  TRectIG dst;
  if (imageAlign == kEnd) {
    dst = TRectIG(textRect.right - w, outer.top + (oh - h) / 2, textRect.right, outer.top + (oh - h) / 2 + h);
  } else {
    const int cx = outer.left + c, cy = outer.top + oh / 2;
    dst = TRectIG(cx - w / 2, cy - h / 2, cx - w / 2 + w, cy - h / 2 + h);
  }
  // The offset is applied before the text's room is cut, so moving the picture moves that limit
  // too.
  dst = TRectIG(dst.left + imageOffsetX, dst.top + imageOffsetY, dst.right + imageOffsetX, dst.bottom + imageOffsetY);
  if (mix) {
    if (textAtEnd) textRect.right = dst.left;
    else if (imageAlign != kEnd) textRect.left = dst.right;
    if (imageAlign != kEnd) {
      // The picture shrinks only after textRect is set, so the text does not gain the room. A
      // radius of 4 at scale 1.5 takes 6 from each side, leaving 28 of a width of 40.
      const int shrink = static_cast<int>(style.borders[kStateNormal].radius * UiScale());
      dst = TRectIG(dst.left + shrink, dst.top + shrink, dst.right - shrink, dst.bottom - shrink);
    }
  }
  const TRectIG source(0, 0, bitmap->Width(), bitmap->AbsHeight());
  dc.StretchDIBits_Transparent(dst, source, bitmap, TransparencyColour());
}

void TPDAUIEngineElementButton::SetAttribute(const char* name, const char* value) {
  const auto* entry = SetKindAttribute<TPDAUIEngineElement>(*this, name, value);
  // Any text attribute in the table may be an image name, so all the bitmaps are looked up again;
  // otherwise the pointers would stay with the old names.
  if (entry != nullptr && entry->type == TPDAUIEngineAttributeType::kText) LookUpImages();
}

DString TPDAUIEngineElementButton::GetAttribute(const char* name) {
  return GetKindAttribute<TPDAUIEngineElement>(*this, name);
}

// With autoPress each press flips the state and the release leaves it alone; the other kinds are
// pressed until the button is let go.
void TPDAUIEngineElementButton::OnMouseDown(int, int, int button, int a, int b) {
  if (button != TPDAUIEngine::kButtonLeft || !enabled) return;
  if (linkedElement != nullptr) linkedElement->OnMouseDown(-12, linkedElement->height / 2, 0, a, b);
  if (autoPress) {
    SetPressed(pressed == 0);
  } else if (raiseMultipleCommandsWhenPressed) {
    // Cleared before the timer starts, so that OnMouseUp can tell whether a tick has raised the
    // command during this press.
    commandRepeated = false;
    if (!timerRunning) {
      SetPressed(true);
      StartTimer();
    }
  } else {
    SetPressed(true);
  }
  Invalidate();
}

// A button disabled while held is released without a command. With autoPress, or with repeated
// commands, the point of release does not matter.
void TPDAUIEngineElementButton::OnMouseUp(int px, int py, int button, bool& handled) {
  if (button != TPDAUIEngine::kButtonLeft) return;
  if (!enabled) {
    SetPressed(false);
    StopTimer();
    Invalidate();
    return;
  }
  if (linkedElement != nullptr) linkedElement->OnMouseUp(px, py, 0, handled);
  if (autoPress) {
    RaiseCommand(onCommand, 0, 0, true);
  } else if (raiseMultipleCommandsWhenPressed) {
    SetPressed(false);
    StopTimer();
    Invalidate();
    // A press let go before any tick raises onCommand once here. One held for three ticks has
    // raised it three times from OnTimer, and only the end command follows.
    const bool repeated = commandRepeated;
    const DString endCommand(onMultipleCommandEnd);
    // The command's handler may remove the button: the end comes from a
    // button that is still on its page, or not at all.
    const TPDAUIEngineElementLink self(this);
    if (!repeated) RaiseCommand(onCommand, 0, 0, true);
    if (!endCommand.IsEmpty() && self.Get() != nullptr) RaiseCommand(endCommand, 0, 0, false);
  } else {
    SetPressed(false);
    Invalidate();
    // Letting go outside cancels the command; the far edges count as inside. State and repaint are
    // settled first because the handler may remove the button.
    if (px >= 0 && px <= width && py >= 0 && py <= height) RaiseCommand(onCommand, 0, 0, true);
  }
}

// Each tick while enabled raises the command once more; a button disabled meanwhile is released
// and its timer stopped.
void TPDAUIEngineElementButton::OnTimer(uint32_t, uint32_t) {
  if (autoPress) return;
  if (enabled) {
    commandRepeated = true;
    RaiseCommand(onCommand, 0, 0, false);
  } else {
    SetPressed(false);
    StopTimer();
    Invalidate();
  }
}

// Leaving ends the repeats but keeps the pressed state, which is left to OnMouseUp.
void TPDAUIEngineElementButton::OnMouseLeave(int, int, int) {
  hover = false;
  if (raiseMultipleCommandsWhenPressed) StopTimer();
}

// The key only shows the button pressed; the command waits for OnKeyUp, so a key held down and
// repeating does not raise it again and again.
void TPDAUIEngineElementButton::OnKeyDown(int key, bool& handled, bool& noCharacters) {
  if (!IsActivationKey(key)) return TPDAUIEngineElement::OnKeyDown(key, handled, noCharacters);
  SetPressed(true);
  Invalidate();
  handled = true;
}

// The character is taken here without effect, so that the base class does not act on a key already
// dealt with.
void TPDAUIEngineElementButton::OnChar(int character, bool& handled, bool& noMore) {
  if (!IsActivationKey(character)) return TPDAUIEngineElement::OnChar(character, handled, noMore);
  handled = true;
}

void TPDAUIEngineElementButton::OnKeyUp(int key, bool& handled, uint32_t heldMs) {
  if (!IsActivationKey(key)) return TPDAUIEngineElement::OnKeyUp(key, handled, heldMs);
  SetPressed(false);
  Invalidate();
  handled = true;
  // Comes last, as the handler may remove the button and no member is touched afterwards.
  RaiseCommand(onCommand, 0, 0, true);
}

// Takes the same path as a mouse press, with one reading of the clock for both times, or 0 without
// an engine.
void TPDAUIEngineElementButton::Press() {
  const int now = engine != nullptr ? static_cast<int>(engine->GetMilliseconds()) : 0;
  OnMouseDown(0, 0, 0, now, now);
}

// The point (0, 0) counts as inside in OnMouseUp, so a plain button raises its command.
void TPDAUIEngineElementButton::Release() {
  bool handled = false;
  OnMouseUp(0, 0, 0, handled);
}

// A source that is not a button gives only its base part. The grey copy is not taken over: each
// button deletes its own, and a shared one would be deleted twice.
void TPDAUIEngineElementButton::CopyFrom(const TPDAUIEngineElement& other) {
  TPDAUIEngineElement::CopyFrom(other);
  const auto* source = dynamic_cast<const TPDAUIEngineElementButton*>(&other);
  if (source == nullptr) return;
  Attributes().Copy(*this, *source);
  // The pointers are shared with the source, as neither button owns these bitmaps.
  imagePressedBitmap = source->imagePressedBitmap;
  imageFocusBitmap = source->imageFocusBitmap;
  imageDisabledBitmap = source->imageDisabledBitmap;
  pressed = source->pressed;
  showPressed = source->showPressed;
  // The flag only: pictures belong to the key that drew them.
  keepsPictures = source->keepsPictures;
}
