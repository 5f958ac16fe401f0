/*
 * Loads, configures and steers a vertical scroll bar whose state is a float position between 0 and
 * the content extent minus the view extent. Loading ends in LoadMode, which settles the mode in
 * force and takes bitmaps, width, focus and timer from it. The input handlers then branch on that
 * mode: kinetic modes drag the content, others work arrows and a thumb. Position changes made by
 * wheel and keys are clamped and then passed to a linked list by CopyToTarget. UpdateScroll
 * advances running motion by one frame, and StopMotion ends it.
 */
#include "PDAUIEngineElementVScrollBar.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "FicheroITV.h"
#include "IDC.h"
#include "PDAUIEngine.h"
#include "base/PDAUIEngineElementKindHelpers.h"
#include "PDAUIEngineElementPage.h"
#include "PDAUIEngineKeyCodes.h"

using namespace zw_element;

namespace {

// The index of a word is its Mode value, so the order must follow the enum: "simple" is at 2,
// which is kSimple.
const char* const kModeWords[] = {"auto", "default", "simple", "simpleupdown",
                                  "iscroll", "iscroll3", "images", "defaultSimpleTrackBar"};

// The skin settings' name of each bitmap, in the order of Bitmap.
struct Named {
  // The skin settings' constant, not the Bitmap value; the latter is the entry's position in the
  // table.
  int which;
  const char* fallback;
};
// LoadMode indexes this by Bitmap, so a new bitmap needs its entry at the same position as in the
// enum. kShadow, value 14, finds the fifteenth entry.
const Named kBitmapNames[] = {
    {TPDAUIEngineSkinSettings::kCommonScrollUp, "commonScrollUp"},
    {TPDAUIEngineSkinSettings::kCommonScrollUpPressed, "commonScrollUpPressed"},
    {TPDAUIEngineSkinSettings::kCommonScrollUpLarge, "commonScrollUpLarge"},
    {TPDAUIEngineSkinSettings::kCommonScrollUpLargePressed, "commonScrollUpLargePressed"},
    {TPDAUIEngineSkinSettings::kCommonScrollDown, "commonScrollDown"},
    {TPDAUIEngineSkinSettings::kCommonScrollDownPressed, "commonScrollDownPressed"},
    {TPDAUIEngineSkinSettings::kCommonScrollDownLarge, "commonScrollDownLarge"},
    {TPDAUIEngineSkinSettings::kCommonScrollDownLargePressed, "commonScrollDownLargePressed"},
    {TPDAUIEngineSkinSettings::kCommonScrollInner, "commonScrollInner"},
    {TPDAUIEngineSkinSettings::kCommonScrollTrackHeader, "commonScrollTrackHeader"},
    {TPDAUIEngineSkinSettings::kCommonScrollTrack, "commonScrollTrack"},
    {TPDAUIEngineSkinSettings::kCommonScrollTrackFooter, "commonScrollTrackFooter"},
    {TPDAUIEngineSkinSettings::kCommonScrollTrackBack, "commonScrollTrackBack"},
    {TPDAUIEngineSkinSettings::kCommonScrollTrackSimple, "commonScrollTrackSimple"},
    {TPDAUIEngineSkinSettings::kCommonScrollTransparentVerticalBorder, "commonScrollTransparentVerticalBorder"},
};

using B = TPDAUIEngineElementVScrollBar;
// The bitmaps each mode uses, indexed by mode (auto never loads as itself).
const std::initializer_list<int> kModeBitmaps[] = {
    {},
    {B::kInner, B::kUp, B::kUpPressed, B::kDown, B::kDownPressed, B::kTrackHeader, B::kTrack, B::kTrackFooter,
     B::kTrackBack},
    {B::kTrackHeader, B::kTrack, B::kTrackFooter, B::kTrackBack},
    {B::kUp, B::kUpPressed, B::kUpLarge, B::kUpLargePressed, B::kDown, B::kDownPressed, B::kDownLarge,
     B::kDownLargePressed, B::kTrackHeader, B::kTrack, B::kTrackFooter, B::kTrackBack, B::kTrackSimple},
    {B::kUpLarge, B::kUpLargePressed, B::kDownLarge, B::kDownLargePressed, B::kTrack, B::kTrackBack, B::kShadow},
    {B::kUpLarge, B::kUpLargePressed, B::kDownLarge, B::kDownLargePressed, B::kTrack, B::kTrackBack, B::kShadow},
    {B::kUpLarge, B::kUpLargePressed, B::kDownLarge, B::kDownLargePressed},
    {B::kInner, B::kUp, B::kUpPressed, B::kDown, B::kDownPressed, B::kTrackHeader, B::kTrack, B::kTrackFooter,
     B::kTrackBack},
};

// A missing bitmap measures 0, so callers can subtract the result without testing for null first.
int Scaled(const TDibIG* bitmap, bool wide, float scale) {
  if (bitmap == nullptr) return 0;
  return ToPixels(static_cast<float>(wide ? bitmap->Width() : bitmap->AbsHeight()) * scale);
}

// Expects a value already in pixels. The false result for a name that is no margin is what lets
// SetAttribute hand that name to the base class.
bool SetMargin(TPDAUIEngineMargin& margin, const char* name, int value) {
  if (Is(name, "scrollMargin")) margin.left = margin.top = margin.right = margin.bottom = value;
  else if (Is(name, "scrollMarginTop")) margin.top = value;
  else if (Is(name, "scrollMarginLeft")) margin.left = value;
  else if (Is(name, "scrollMarginRight")) margin.right = value;
  else if (Is(name, "scrollMarginBottom")) margin.bottom = value;
  else return false;
  return true;
}

}  // namespace

TPDAUIEngineElementVScrollBar::TPDAUIEngineElementVScrollBar() {
  static const DString kTag = DString::Interned("vscrollbar");
  tagName = kTag;
  // Stands as the width whenever LoadMode has no bitmap to measure, as in the simple and images
  // modes.
  minimumWidth = 16;
  visible = false;
  timerInterval = 40;
  style.backgrounds[kStateNormal].kind = TPDAUIEngineBackground::kNone;
  style.borders[kStateFocus].kind = TPDAUIEngineBorder::kSolid;
  style.borders[kStateFocus].width = 1;
  style.foregrounds[kStateNormal] = TColoresIG::F_Gray;
}

void TPDAUIEngineElementVScrollBar::OnLoad(TPDAUIEngine* engineIn, TPDAUIEngineElementPage* pageIn,
                                           TPDAUIEngineElement* parentIn, TPDAUIEngineXml* node,
                                           TFicheroITV* stream) {
  // The base part comes first in the stream, as WriteCache writes it, so it must be consumed
  // before the bar's own fields.
  TPDAUIEngineElement::OnLoad(engineIn, pageIn, parentIn, node, stream);
  if (stream != nullptr) {
    // The locals have the exact types WriteCache writes, such as uint32_t for the interval and
    // signed char for the mode. Changing a type or the order on one side alone would misread
    // everything after it.
    bool track = true, smooth = true, automatic = false, rescale = false, floating = false;
    uint32_t interval = 40;
    signed char mode = 0;
    int pixelsPerSecond = 60, shadow = 0;
    unsigned long colour = 0;
    *stream >> track >> interval >> smooth >> automatic >> mode >> forId >> pixelsPerSecond >> rescale >> shadow;
    *stream >> floating >> colour;
    style.backgrounds[kStateNormal].Read(*stream, page != nullptr ? &page->resources : nullptr);
    scrollTrackVisible = track;
    scrollTimeout = static_cast<int32_t>(interval);
    smothScroll = smooth;
    autoScroll = automatic;
    // The mode indexes kModeBitmaps in LoadMode, so a value outside 0 to 7 must not get through; a
    // stored 9 becomes kAuto.
    scrollMode = mode >= kAuto && mode <= kSimpleTrackBar ? static_cast<int32_t>(mode) : static_cast<int32_t>(kAuto);
    autoScrollPixelsPerSecond = pixelsPerSecond;
    scrollAvoidMarginRescale = avoidMarginRescale = rescale;
    iscrollShadowMode = shadow >= 0 && shadow <= 2 ? shadow : 0;
    scrollShowFloating = floating;
    style.foregrounds[kStateNormal] = TColorIG(static_cast<uint32_t>(colour));
  }
  // Comes last because it works from the mode and the timeout taken above.
  LoadMode();
}

void TPDAUIEngineElementVScrollBar::LoadMode() {
  const bool queried = engine != nullptr && (engine->IsPlatformQueryA() != 0 || engine->IsPlatformQueryB() != 0);
  // Auto becomes simpleupdown when either platform query answers non-zero, else simple. scrollMode
  // itself stays kAuto, so a cache written from this bar still says auto and the choice is made
  // again at the next load.
  effectiveMode = scrollMode != kAuto ? scrollMode : queried ? kSimpleUpDown : kSimple;
  const int mode = effectiveMode;
  TPDAUIEngineResourceManager* resources = page != nullptr ? &page->resources : nullptr;
  // Cleared first, so that loading again in another mode leaves no bitmap of the former mode
  // behind.
  for (TDibIG*& bitmap : bitmaps) bitmap = nullptr;
  for (int which : kModeBitmaps[mode]) {
    const Named& named = kBitmapNames[which];
    // Without a page there are no resources and the slot stays null, so users of bitmaps must
    // allow for null in any mode.
    bitmaps[which] = resources != nullptr ? resources->GetBitmap(CommonBitmapName(named.which, named.fallback))
                                          : nullptr;
  }
  TPDAUIEngineBackground& back = style.backgrounds[kStateNormal];
  const char* groove = CommonBitmapName(TPDAUIEngineSkinSettings::kCommonScrollBackground, "commonScrollBackground");
  if (mode == kIScroll || mode == kIScroll3) back.kind = TPDAUIEngineBackground::kNone;
  else if (mode == kImages) back.Parse(DString("=") + groove, resources);
  else back.Parse(DString("!") + groove, resources);
  const float scale = UiScale();
  // The down arrow is measured last and wins. With an up arrow 16 wide, a down arrow 18 wide and a
  // scale of 1.5, the width is first 24, then 27.
  if (mode == kDefault || mode == kSimpleTrackBar) {
    if (bitmaps[kUp] != nullptr) minimumWidth = Scaled(bitmaps[kUp], true, scale);
    if (bitmaps[kDown] != nullptr) minimumWidth = Scaled(bitmaps[kDown], true, scale);
  } else if (mode == kSimpleUpDown) {
    if (bitmaps[kUpLarge] != nullptr) minimumWidth = Scaled(bitmaps[kUpLarge], true, scale);
    if (bitmaps[kDownLarge] != nullptr) minimumWidth = Scaled(bitmaps[kDownLarge], true, scale);
    if (bitmaps[kTrackSimple] != nullptr) minimumWidth += bitmaps[kTrackSimple]->Width();
  } else if (mode == kIScroll || mode == kIScroll3) {
    // A track bitmap one pixel wide makes the bar claim no width at all; a wider one gives its own
    // width.
    if (bitmaps[kTrack] != nullptr) minimumWidth = bitmaps[kTrack]->Width() == 1 ? 0 : bitmaps[kTrack]->Width();
    // Replaces the timeout from the skin or stream, and has to come before timerInterval is taken
    // from it below.
    scrollTimeout = 50;
  }
  isFocusable = mode == kSimple || mode == kSimpleUpDown || mode == kIScroll || mode == kIScroll3;
  timerInterval = static_cast<uint32_t>(scrollTimeout);
}

// A null name or value is ignored. The value is read as flag and as number up front, and each
// branch takes the form it needs.
void TPDAUIEngineElementVScrollBar::SetAttribute(const char* name, const char* value) {
  if (name == nullptr || value == nullptr) return;
  const bool flag = IsTrue(value);
  const int number = DString(value).atoi();
  if (Is(name, "scrollTrackVisible") || Is(name, "showTrackBar")) scrollTrackVisible = flag;
  else if (Is(name, "scrollTimeout")) timerInterval = static_cast<uint32_t>(scrollTimeout = number);
  else if (Is(name, "autoScroll")) autoScroll = flag;
  else if (Is(name, "smothScroll")) smothScroll = flag;
  else if (Is(name, "autoScrollPixelsPerSecond")) autoScrollPixelsPerSecond = number;
  else if (Is(name, "scrollAvoidMarginRescale")) scrollAvoidMarginRescale = avoidMarginRescale = flag;
  else if (Is(name, "iscrollShadowMode")) {
    // "none", "black" or "white"; a number is taken as it stands.
    const char* const shadows[] = {"none", "black", "white"};
    // A word not in the list matches nothing and leaves the former value.
    for (int i = 0; i < 3; ++i) {
      if (Is(value, shadows[i])) iscrollShadowMode = i;
    }
    // Accepts one digit only: "2" sets 2, while "3" and "12" change nothing, so the mode stays
    // within 0 to 2.
    if (*value >= '0' && *value <= '2' && value[1] == 0) iscrollShadowMode = number;
  }
  else if (Is(name, "forId")) forId = value;
  else if (Is(name, "scrollShowFloating") || Is(name, "showFloating")) scrollShowFloating = flag;
  else if (Is(name, "scrollmode")) {
    // Only the stored mode changes. EffectiveMode goes on returning what LoadMode settled until
    // the bar is loaded again.
    for (int i = 0; i < 8; ++i) {
      if (Is(value, kModeWords[i])) scrollMode = i;
    }
  }
  else if (Is(name, "scrollForeground")) style.foregrounds[kStateNormal].DecodeFromString(value);
  else if (Is(name, "scrollBackground")) {
    style.backgrounds[kStateNormal].Parse(DString(value), page != nullptr ? &page->resources : nullptr);
  }
  else if (!SetMargin(style.margin, name, ToPixels(static_cast<float>(number) * UiScale()))) {
    // Reached only when SetMargin has refused the name too. For a margin, "4" at a scale of 1.5
    // was stored as 6 pixels.
    TPDAUIEngineElement::SetAttribute(name, value);
  }
}

void TPDAUIEngineElementVScrollBar::GetAbsoluteRect(TRectIG& rect) {
  TPDAUIEngineElement::GetAbsoluteRect(rect);
  // The owner's rectangle is moved up by its scroll; the bar itself stays put.
  const int shift = static_cast<int>(position);
  rect.top += shift;
  rect.bottom += shift;
}

// Only button 0 presses the bar. In the kinetic modes KineticDown takes over completely, and
// neither dragged nor lastTick is set here.
void TPDAUIEngineElementVScrollBar::OnMouseDown(int px, int py, int button, int, int) {
  if (button != 0) return;
  if (IsKinetic()) return KineticDown(px, py);
  dragged = false;
  ArrowDown(py);
  lastTick = Now();
}

// Each move is reported as handled, even when nothing is being dragged. Outside the kinetic modes
// the thumb follows only in default and defaultSimpleTrackBar, and only after a press has grabbed
// it.
void TPDAUIEngineElementVScrollBar::OnMouseMove(int, int py, int, bool& handled, int, int) {
  handled = true;
  if (IsKinetic()) {
    KineticMove(py);
    return CopyToTarget();
  }
  const int mode = EffectiveMode();
  if (draggingThumb && (mode == kDefault || mode == kSimpleTrackBar)) ThumbMove(py);
}

void TPDAUIEngineElementVScrollBar::OnMouseUp(int px, int py, int, bool& handled) {
  if (IsKinetic()) {
    KineticUp(px, py);
    return CopyToTarget();
  }
  // Tested before ArrowUp, which ends the press these flags describe. A release that follows no
  // arrow or thumb press leaves handled as the caller passed it.
  if (scrollingUp || scrollingDown || draggingThumb) handled = true;
  ArrowUp();
}

void TPDAUIEngineElementVScrollBar::OnMouseWheel(int, int, int delta) {
  const int mode = EffectiveMode();
  // Steps for one notch; 0 means that simple, simpleupdown and iscroll3 ignore the wheel.
  const int steps = mode == kIScroll ? 3 : mode == kDefault || mode == kImages || mode == kSimpleTrackBar ? 2 : 0;
  // A view extent of 0 or content that fits leaves nothing to scroll.
  if (steps == 0 || !visible || viewExtent == 0 || viewExtent >= contentExtent) return;
  const float notch = static_cast<float>(step * steps);
  // Only the sign of delta counts, and a negative one moves towards the top. In iscroll with a
  // step of 10 a notch is 30 pixels, so position 20 goes to -10 and is clamped to 0.
  position = std::clamp(position + (delta < 0 ? -notch : notch), 0.0f, MaximumPosition());
  if (parent != nullptr) parent->Invalidate();
  CopyToTarget();
}

void TPDAUIEngineElementVScrollBar::OnKeyDown(int key, bool& handled, bool& noCharacters) {
  // The key counts as handled even at either end, where the clamp leaves the position as it was. A
  // disabled bar passes the arrow keys on to the base class.
  if (enabled && (key == kKeyUp || key == kKeyDown)) {
    const float moved = static_cast<float>(key == kKeyUp ? -step : step);
    position = std::clamp(position + moved, 0.0f, MaximumPosition());
    handled = true;
    Invalidate();
    if (parent != nullptr) parent->Invalidate();
    CopyToTarget();
    return;
  }
  if (!handled) TPDAUIEngineElement::OnKeyDown(key, handled, noCharacters);
}

void TPDAUIEngineElementVScrollBar::OnContextMenu(int, int, bool& handled) {
  // Overwrites whatever the caller passed in, so the bar never claims the context menu.
  handled = false;
}

void TPDAUIEngineElementVScrollBar::CopyFrom(const TPDAUIEngineElement& other) {
  TPDAUIEngineElement::CopyFrom(other);
  const auto* source = dynamic_cast<const TPDAUIEngineElementVScrollBar*>(&other);
  if (source == nullptr) return;
  // Copies pointers only; both bars then refer to the same bitmaps, which neither may free.
  for (int which : {kUp, kUpPressed, kDown, kDownPressed, kTrack}) bitmaps[which] = source->bitmaps[which];
  scrollingUp = source->scrollingUp;
  scrollingDown = source->scrollingDown;
  draggingThumb = source->draggingThumb;
  contentExtent = source->contentExtent;
  viewExtent = source->viewExtent;
  position = source->position;
  step = source->step;
  scrollTrackVisible = source->scrollTrackVisible;
  autoScroll = source->autoScroll;
  smothScroll = source->smothScroll;
  forId = source->forId;
  // The copy stores the resolved mode: a loaded auto bar that became kSimple yields a copy set to
  // kSimple, which no longer depends on the platform queries.
  scrollMode = effectiveMode = source->effectiveMode;
}

// Mirrors the stream branch of OnLoad field by field. The layout differs from that of WriteFields,
// so a record written by one cannot be read by the reader of the other.
void TPDAUIEngineElementVScrollBar::WriteCache(TFicheroITV& stream) {
  TPDAUIEngineElement::WriteCache(stream);
  stream << scrollTrackVisible << static_cast<uint32_t>(scrollTimeout) << smothScroll << autoScroll
         << static_cast<signed char>(scrollMode) << forId << static_cast<int>(autoScrollPixelsPerSecond)
         << scrollAvoidMarginRescale << static_cast<int>(iscrollShadowMode) << scrollShowFloating
         << static_cast<unsigned long>(style.foregrounds[kStateNormal].GetRGB());
  style.backgrounds[kStateNormal].Write(stream);
}

void TPDAUIEngineElementVScrollBar::UpdateScroll() {
  // The extents may have shrunk since the last frame: with content 500 and view 200 the limit is
  // 300, so a position of 350 is pulled back before any step uses it.
  position = std::clamp(position, 0.0f, MaximumPosition());
  // Nothing is left to scroll, so the running motion ends rather than keep asking for frames.
  if (animating && MaximumPosition() <= 0.0f) return StopMotion();
  const int mode = EffectiveMode();
  // Called on each frame in these modes, whether or not the bar is animating, so AutoScrollStep
  // has to decide for itself whether to move.
  if (mode == kDefault || mode == kSimpleUpDown || mode == kImages) AutoScrollStep();
  if ((mode == kIScroll || mode == kIScroll3) && animating) {
    // A held arrow takes precedence over a fling; the two never advance in the same frame.
    if (scrollingUp || scrollingDown) HoldStep();
    else FlingStep();
  }
}

// Leaves draggingThumb alone, so a thumb drag is not ended here. SetAnimating is called only when
// an animation runs, which makes repeated calls on an idle bar harmless.
void TPDAUIEngineElementVScrollBar::StopMotion() {
  position = std::clamp(position, 0.0f, MaximumPosition());
  scrollingUp = scrollingDown = false;
  flingKind = 0;
  velocity = 0.0f;
  if (animating) SetAnimating(false);
}

bool TPDAUIEngineElementVScrollBar::IsInBar(int px, int py) const {
  if (!visible) return false;
  const int mode = EffectiveMode();
  if (mode == kIScroll3) return false;
  // The right and bottom edges are outside: a bar 16 wide accepts px from 0 to 15.
  if (mode != kIScroll) return px >= 0 && px < width && py >= 0 && py < height;
  const TDibIG* up = bitmaps[kUpLarge];
  if (up == nullptr) return false;
  const float scale = UiScale();
  // In iscroll the arrows may be wider than the bar and reach out to its left. With a width of 10
  // and an arrow 40 wide, px must lie above -30 and at most at 10.
  if (px <= width - Scaled(up, true, scale) || px > width) return false;
  if (px >= 0) return true;
  if (RightToLeft()) return false;
  // Left of the bar only the arrows' own heights count. In a bar 300 high with arrows 40 high, py
  // 20 and py 270 hit, while 150 falls between them.
  return py < Scaled(up, false, scale) || py > height - Scaled(bitmaps[kDownLarge], false, scale);
}

float TPDAUIEngineElementVScrollBar::MaximumPosition() const {
  // Never negative, so it is a valid upper bound for the clamps from 0: content 150 and view 50
  // give 100, content 40 and view 50 give 0.
  return static_cast<float>(std::max(contentExtent - viewExtent, 0));
}

// Writes the subset ReadFields takes back, in the same order and types. The margin is included,
// while forId and scrollShowFloating are not.
void TPDAUIEngineElementVScrollBar::WriteFields(TFicheroITV& stream) const {
  stream << scrollTrackVisible << static_cast<int>(scrollTimeout) << autoScroll << smothScroll;
  stream << static_cast<int>(autoScrollPixelsPerSecond) << scrollAvoidMarginRescale;
  stream << static_cast<int>(iscrollShadowMode) << static_cast<int>(scrollMode);
  style.margin.Write(stream);
  stream << static_cast<unsigned long>(style.foregrounds[kStateNormal].GetRGB());
  style.backgrounds[kStateNormal].Write(stream);
}

// Fills in stored values only: effectiveMode, bitmaps and timerInterval keep their former state
// until LoadMode runs.
void TPDAUIEngineElementVScrollBar::ReadFields(TFicheroITV& stream) {
  int timeout = 0, pixelsPerSecond = 0, shadow = 0, mode = 0;
  unsigned long colour = 0;
  stream >> scrollTrackVisible >> timeout >> autoScroll >> smothScroll >> pixelsPerSecond;
  stream >> scrollAvoidMarginRescale >> shadow >> mode;
  style.margin.Read(stream);
  stream >> colour;
  style.backgrounds[kStateNormal].Read(stream);
  scrollTimeout = timeout;
  autoScrollPixelsPerSecond = pixelsPerSecond;
  iscrollShadowMode = shadow;
  // Keeps the value usable as an index into kModeBitmaps; anything outside the enum falls back to
  // kAuto.
  scrollMode = mode >= kAuto && mode <= kSimpleTrackBar ? mode : kAuto;
  style.foregrounds[kStateNormal] = TColorIG(static_cast<uint32_t>(colour));
}
