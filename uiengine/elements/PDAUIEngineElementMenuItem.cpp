/*
 * Measures a menu or tool bar entry and turns taps, keys and timer ticks into its command. A press
 * marks the item and the release decides: inside the item it goes to Activate(), which opens the
 * sub-menu or raises the command, and outside it nothing is raised. A repeating item works
 * differently, raising its command from OnTimer() while held and never reaching Activate(). Enter
 * and Space take the path of a mouse release, so both inputs share one set of rules. The two
 * measures cut the label through ShownLabel(), as the painting does, so that room and drawing
 * agree.
 */
#include "PDAUIEngineElementMenuItem.h"

#include <algorithm>
#include <cstring>

#include "DibIG.h"
#include "FicheroITV.h"
#include "PDAUIEngine.h"
#include "base/PDAUIEngineAttributeTable.h"
#include "base/PDAUIEngineElementKindHelpers.h"
#include "PDAUIEngineElementMenu.h"
#include "PDAUIEngineElementPage.h"
#include "PDAUIEngineKeyCodes.h"
#include "PDAUIEngineXml.h"

namespace {
constexpr uint32_t kRepeatMs = 50;
constexpr float kLeastImageScale = 0.35f;
const TColorIG kLightGray{192, 192, 192};

using zw_element::Is;

}  // namespace

TPDAUIEngineElementMenuItem::TPDAUIEngineElementMenuItem() {
  static const DString kTag = DString::Interned("menuitem");
  tagName = kTag;
  style.backgrounds[kStateNormal].kind = TPDAUIEngineBackground::kColor;
  style.backgrounds[kStateNormal].color = TColoresIG::F_White;
  style.borders[kStateNormal].kind = TPDAUIEngineBorder::kNone;
  style.borders[kStatePressed].kind = TPDAUIEngineBorder::kNone;
  style.borders[kStatePressed].width = 0;
  // The cast drops the fraction, so a UI scale of 1.5 still gives a padding of one pixel.
  const int32_t one = static_cast<int32_t>(UiScale());
  for (int side = TPDAUIEnginePadding::kLeft; side <= TPDAUIEnginePadding::kBottom; ++side) {
    style.padding.pixels[side] = one;
    style.padding.raw[side] = 1;
  }
  style.foregrounds[kStateDisabled] = kLightGray;
  if (g_skinSettings != nullptr) onCommandSound = g_skinSettings->soundClick;
  timerInterval = kRepeatMs;
  textVAlign = 1;
  // The value 4 leaves the side open until the item is painted: it becomes 2 under a right-to-left
  // skin and 0 otherwise.
  textAlign = 4;
  isFocusable = true;
}

float TPDAUIEngineElementMenuItem::ImageScale() const {
  // Only the item's own scale is capped by kMaxSkinScale. An imageScale of 0.2, or the default 0,
  // is below the limit and gives the UI scale.
  return imageScale > kLeastImageScale ? std::min(imageScale, kMaxSkinScale) : UiScale();
}

void TPDAUIEngineElementMenuItem::OnLoad(TPDAUIEngine* engineIn, TPDAUIEngineElementPage* pageIn,
                                         TPDAUIEngineElement* parentIn, TPDAUIEngineXml* node,
                                         TFicheroITV* stream) {
  TPDAUIEngineElementBox::OnLoad(engineIn, pageIn, parentIn, node, stream);
  // The base has loaded its own part first. With a stream the item's values come from the cache;
  // without one, only the flags are read again from the XML.
  if (stream != nullptr) {
    Attributes().Read(*this, *stream);
  } else if (node != nullptr) {
    ReadFlagsOf(*node);
  }
  // This must follow the reading above, which fills in the images' names.
  LookUpImages();
  TPDAUIEngineResourceManager* resources = page != nullptr ? &page->resources : nullptr;
  if (resources != nullptr && g_skinSettings != nullptr) {
    const DString& name = g_skinSettings->commonBitmapNames[TPDAUIEngineSkinSettings::kCommonCheck];
    checkMark = name.IsEmpty() ? nullptr : resources->GetBitmap(name.Get_str());
  }
  inToolBar = parent != nullptr && parent->tagName.Strcmp("toolbar") == 0;
}

// A page's XML also says "True" for the item's flags.
void TPDAUIEngineElementMenuItem::ReadFlagsOf(const TPDAUIEngineXml& node) {
  using Type = TPDAUIEngineAttributeType;
  for (const auto& e : Attributes().Entries()) {
    // An entry without a name, as inToolBar has, can't be an XML attribute. For the others the
    // present value is passed as the fallback, so a flag the node doesn't give stays as it is.
    if (e.name == nullptr) continue;
    if (e.type == Type::kFlag) this->*(e.flag) = node.GetBoolAttribute(e.name, this->*(e.flag));
    if (e.type == Type::kNumberCheck)
      this->*(e.number) = node.GetBoolAttribute(e.name, this->*(e.number) != 0) ? 1 : 0;
  }
}

void TPDAUIEngineElementMenuItem::LookUpImages() {
  // An empty name or an item without a page gives null, which the painting takes as having no such
  // image.
  auto lookUp = [this](const DString& name) -> TDibIG* {
    return !name.IsEmpty() && page != nullptr ? page->resources.GetBitmap(name.Get_str()) : nullptr;
  };
  imagePressed = lookUp(imagePressedName);
  imageDisabled = lookUp(imageDisabledName);
}

const TPDAUIEngineAttributeTable<TPDAUIEngineElementMenuItem>& TPDAUIEngineElementMenuItem::Attributes() {
  using K = TPDAUIEngineElementMenuItem;
  using A = TPDAUIEngineAttribute<K>;
  static const TPDAUIEngineAttributeTable<K> table{
      // Set again from the parent at every load.
      A::Flag(nullptr, &K::inToolBar, 0),
      A::NumberCheck("checked", &K::checked, 1),
      A::Flag("showcheck", &K::showcheck, 2),
      A::Flag("showImage", &K::showImage, 3),
      A::Flag("showLabel", &K::showLabel, 4),
      A::Text("imagePressed", &K::imagePressedName, 5),
      A::Text("imageDisabled", &K::imageDisabledName, 6),
      A::Flag("raiseMultipleCommandsWhenPressed", &K::raiseMultipleCommandsWhenPressed, 7),
      A::Float("imageScale", &K::imageScale, 8),
  };
  return table;
}

void TPDAUIEngineElementMenuItem::WriteCache(TFicheroITV& stream) {
  WriteKindCache<TPDAUIEngineElementBox>(*this, stream);
}

void TPDAUIEngineElementMenuItem::SetAttribute(const char* name, const char* value) {
  if (name == nullptr || value == nullptr) return;
  // A null result means the name isn't in the item's own table, and the box gets its turn. The
  // table's only text entries are the two image names, so a text type is enough to know that the
  // bitmaps must be looked up again.
  const auto* set = Attributes().Set(*this, name, value);
  if (set == nullptr) {
    TPDAUIEngineElementBox::SetAttribute(name, value);
  } else if (set->type == TPDAUIEngineAttributeType::kText) {
    LookUpImages();
  }
}

DString TPDAUIEngineElementMenuItem::GetAttribute(const char* name) {
  DString out;
  if (name == nullptr) return out;
  // The images' names are not told.
  if (Is(name, "imagePressed") || Is(name, "imageDisabled")) return out;
  if (!Attributes().Get(*this, name, out)) out = TPDAUIEngineElementBox::GetAttribute(name);
  return out;
}

void TPDAUIEngineElementMenuItem::CopyFrom(const TPDAUIEngineElement& other) {
  TPDAUIEngineElementBox::CopyFrom(other);
  const auto* source = dynamic_cast<const TPDAUIEngineElementMenuItem*>(&other);
  if (source == nullptr) return;
  Attributes().Copy(*this, *source);
  // These three aren't in the attribute table and have to be copied by hand. Both items then point
  // at the same bitmaps.
  pressed = source->pressed;
  imagePressed = source->imagePressed;
  imageDisabled = source->imageDisabled;
}

const DString& TPDAUIEngineElementMenuItem::ShownLabel() const {
  // The engine must be set: each caller tests it before asking. The longer side of the screen is
  // the measure, so the cut label is long enough whichever way the screen is turned.
  const TPDAUIEngineSkinSettings& screen = engine->skinSettings;
  const int longest = std::max(screen.screenWidth, screen.screenHeight);
  return shownLabel.Of(label, zw_shown_text::MostBytes(longest, 1));
}

int TPDAUIEngineElementMenuItem::GetPreferredHeight(int) const {
  int h = 0;
  if (engine != nullptr) {
    TPointIG size;
    engine->GetTextExtent(size, ShownLabel(), font, 10000, 0);
    h = size.y;
  }
  if (imageBitmap != nullptr) h = std::max(h, static_cast<int>(imageBitmap->AbsHeight() * ImageScale()));
  h += style.padding.GetTop() + 2 * BorderWidth() + style.padding.GetBottom();
  // The minimum is applied last and wins over a smaller maximum: a height of 30 with a maximum of
  // 20 and a minimum of 25 gives 25.
  return std::max(std::min(h, maximumHeight), minimumHeight);
}

int TPDAUIEngineElementMenuItem::GetPreferredWidth(int) const {
  const int frame = style.padding.GetLeft() + style.padding.GetRight() + 2 * BorderWidth();
  const float s = ImageScale();
  int w = 0;
  if (label.IsEmpty() || !showLabel) {
    w = (imageBitmap != nullptr ? static_cast<int>(imageBitmap->Width() * s) : 0) + frame;
  } else if (engine != nullptr) {
    TPointIG size;
    // The label "AAA" marks the tool bar's overflow entry, which draws a triangle and no text, so
    // one letter and a little room are measured for it.
    if (label.Strcmp("AAA") == 0) {
      engine->GetTextExtent(size, DString("A"), font, 10000, 0);
      w = size.x + frame + static_cast<int>(4 * UiScale());
    } else {
      engine->GetTextExtent(size, ShownLabel(), font, 10000, 0);
      w = size.x + frame;
      // For a text of 60, a frame of 2, an image of 16 at scale 1, an inner padding of 4 and a
      // sub-menu, an item outside a tool bar at UI scale 1 takes 60 + 2 + 16 + 4 + 8 + 8 = 98.
      if (showImage && imageBitmap != nullptr)
        w += static_cast<int>(imageBitmap->Width() * s) + style.padding.GetInner();
      if (ChildCount() > 0) w += static_cast<int>(8 * UiScale());
      if (!inToolBar) w += 8;
    }
  }
  return std::max(std::min(w, maximumWidth), minimumWidth);
}

TPDAUIEngineElement* TPDAUIEngineElementMenuItem::HitTest(int px, int py) {
  return TPDAUIEngineElement::HitTest(px, py);
}

void TPDAUIEngineElementMenuItem::OnMouseDown(int, int, int, int, int) {
  if (!enabled) return;
  // An ordinary item only sounds and looks pressed here; its command waits for the release.
  if (!raiseMultipleCommandsWhenPressed) {
    if (engine != nullptr && !onCommandSound.IsEmpty()) engine->PlaySound(onCommandSound, 1, 1);
    SetPressed(true);
    Invalidate();
    return;
  }
  // Cleared at each press, so that the release can tell whether a tick raised the command during
  // this hold. The test of timerRunning keeps a second press from starting the timer again.
  commandRaisedWhileHeld = false;
  if (!timerRunning) {
    SetPressed(true);
    StartTimer();
    Invalidate();
  }
}

void TPDAUIEngineElementMenuItem::OnTimer(uint32_t, uint32_t) {
  if (!enabled || !raiseMultipleCommandsWhenPressed) return;
  commandRaisedWhileHeld = true;
  RaiseCommand(onCommand, 0, 0, false);
}

void TPDAUIEngineElementMenuItem::OnMouseUp(int px, int py, int, bool&) {
  if (!enabled) return;
  SetPressed(false);
  if (raiseMultipleCommandsWhenPressed) {
    StopTimer();
    Invalidate();
    // A tap that ends before the first tick still raises the command once; after a longer hold the
    // ticks have done it and the release adds none.
    if (!commandRaisedWhileHeld) RaiseCommand(onCommand, 0, 0, true);
    return;
  }
  // The coordinates are relative to the item and the edges count as inside. OnKeyDown() depends on
  // this when it passes 0, 0.
  if (px >= 0 && px <= width && py >= 0 && py <= height)
    Activate(px, py);
  else
    Invalidate();
}

void TPDAUIEngineElementMenuItem::OnKeyDown(int key, bool& handled, bool& noCharacters) {
  TPDAUIEngineElementPage* owner = GetPage();
  if (key == kKeyEnter || key == kKeySpace) {
    handled = true;
    bool ignored = false;
    OnMouseUp(0, 0, 0, ignored);
    return;
  }
  if (key == kKeyEscape) {
    // The key is only claimed here; the popup closes when the key is released, in OnKeyUp().
    if (parent != nullptr && parent->IsPopup()) handled = true;
    return;
  }
  if (key == kKeyUp || key == kKeyDown) {
    TPDAUIEngineElement* next = this;
    // Hidden, disabled and unfocusable siblings, are passed over. At either end of the list next
    // becomes null and the focus stays where it is, without wrapping round, though the key still
    // counts as handled below.
    do {
      next = key == kKeyUp ? next->GetPreviousSibling() : next->GetNextSibling();
    } while (next != nullptr && !(next->visible && next->isFocusable && next->enabled));
    if (next != nullptr && owner != nullptr) owner->SetFocus(next);
  }
  if (key == kKeyUp || key == kKeyDown || key == kKeyTab || key == kKeyLeft || key == kKeyRight) {
    handled = true;
    return;
  }
  TPDAUIEngineElementBox::OnKeyDown(key, handled, noCharacters);
}

void TPDAUIEngineElementMenuItem::OnKeyUp(int key, bool& handled, uint32_t heldMs) {
  // The item has already acted when the key went down, so the release must not reach the box.
  if (key == kKeyEnter || key == kKeySpace) {
    handled = true;
    return;
  }
  TPDAUIEngineElementPage* owner = GetPage();
  // The parent may be a tool bar or a menu not shown as a popup; then Escape is left to the box.
  if (key == kKeyEscape && parent != nullptr && owner != nullptr && owner->popups.IndexOf(parent) >= 0) {
    handled = true;
    owner->ClosePopup(parent);
    return;
  }
  TPDAUIEngineElementBox::OnKeyUp(key, handled, heldMs);
}
