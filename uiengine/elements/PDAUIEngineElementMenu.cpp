/*
 * Keeps a plain menu invisible and untouchable until it stands on its page's popup stack, and
 * places it when it is opened at a point. Show() measures the menu, moves it inside the screen and
 * hands it to the page, or lets the engine open it in window mode. Paint(), HitTest() and the
 * Escape key then all ask IsShownAsPopup(), so the page's stack, and no flag in the menu, decides
 * whether the menu is there. Attributes, loading and caching go through one table shared by the
 * load, set, get and copy methods.
 */
#include "PDAUIEngineElementMenu.h"

#include <algorithm>
#include <cstring>

#include "FicheroITV.h"
#include "PDAUIEngine.h"
#include "base/PDAUIEngineAttributeTable.h"
#include "base/PDAUIEngineElementKindHelpers.h"
#include "PDAUIEngineElementPage.h"
#include "PDAUIEngineKeyCodes.h"

namespace {

using zw_element::Is;

const char* const kModeWords[] = {"Default", "Window"};
constexpr int32_t kModeWordCount = 2;

}  // namespace

TPDAUIEngineElementMenu::TPDAUIEngineElementMenu() {
  static const DString kTag = DString::Interned("menu");
  tagName = kTag;
  layoutKind = kVertical;
  TPDAUIEnginePadding& p = style.padding;
  for (int side = 0; side < TPDAUIEnginePadding::kSideCount; ++side) p.pixels[side] = p.raw[side] = 0;
  // The raw value stays unscaled while the pixels carry the UI scale, cut to a whole number: at a
  // scale of 1.5 the raw 2 becomes 3 pixels.
  p.pixels[TPDAUIEnginePadding::kBottom] = static_cast<int32_t>(2 * UiScale());
  p.raw[TPDAUIEnginePadding::kBottom] = 2;
  style.borders[kStateNormal].kind = TPDAUIEngineBorder::kSolid;
  style.borders[kStatePressed].kind = TPDAUIEngineBorder::kNone;
  style.backgrounds[kStateNormal].kind = TPDAUIEngineBackground::kColor;
  style.backgrounds[kStateNormal].color = TColoresIG::F_White;
}

void TPDAUIEngineElementMenu::OnLoad(TPDAUIEngine* engineIn, TPDAUIEngineElementPage* pageIn,
                                     TPDAUIEngineElement* parentIn, TPDAUIEngineXml* node, TFicheroITV* stream) {
  LoadKind<TPDAUIEngineElementBox>(*this, engineIn, pageIn, parentIn, node, stream);
}

const TPDAUIEngineAttributeTable<TPDAUIEngineElementMenu>& TPDAUIEngineElementMenu::Attributes() {
  using K = TPDAUIEngineElementMenu;
  using A = TPDAUIEngineAttribute<K>;
  static const TPDAUIEngineAttributeTable<K> table{
      A::Text("onHideCommand", &K::onHideCommand, 0),
      A::Flag("showImages", &K::showImages, 1),
      A::Choice("mode", &K::mode, kModeWords, kModeWordCount, kModeDefault, 2),
  };
  return table;
}

void TPDAUIEngineElementMenu::WriteCache(TFicheroITV& stream) {
  WriteKindCache<TPDAUIEngineElementBox>(*this, stream);
}

bool TPDAUIEngineElementMenu::IsShownAsPopup() {
  TPDAUIEngineElementPage* owner = GetPage();
  return owner != nullptr && owner->popups.IndexOf(this) >= 0;
}

void TPDAUIEngineElementMenu::Paint(IDC& dc, int px, int py) {
  // The tag is tested because kinds derived from this one inherit the method: one with another tag
  // paints without being a popup. HitTest() makes the same test, so what isn't painted can't be
  // hit either.
  if (tagName.Strcmp("menu") == 0 && !IsShownAsPopup()) return;
  TPDAUIEngineElementBox::Paint(dc, px, py);
}

TPDAUIEngineElement* TPDAUIEngineElementMenu::HitTest(int px, int py) {
  if (tagName.Strcmp("menu") == 0 && !IsShownAsPopup()) return nullptr;
  return TPDAUIEngineElementBox::HitTest(px, py);
}

void TPDAUIEngineElementMenu::SetAttribute(const char* name, const char* value) {
  SetKindAttribute<TPDAUIEngineElementBox>(*this, name, value);
}

DString TPDAUIEngineElementMenu::GetAttribute(const char* name) {
  DString out;
  if (name == nullptr) return out;
  // The command itself stays with the menu: only whether there is one.
  if (Is(name, "onHideCommand")) out = onHideCommand.IsEmpty() ? "false" : "true";
  else if (!Attributes().Get(*this, name, out)) out = TPDAUIEngineElementBox::GetAttribute(name);
  return out;
}

int TPDAUIEngineElementMenu::Show(int px, int py, const DString& hideCommand) {
  // An owner that is null or a mode outside the two known ones returns 0 further down and leaves
  // onHideCommand as it was.
  if (mode == kModeWindow) {
    onHideCommand = hideCommand;
    return engine != nullptr ? engine->ShowMenuAsWindow(this, px, py) : 0;
  }
  TPDAUIEngineElementPage* owner = GetPage();
  if (mode != kModeDefault || owner == nullptr) return 0;
  // The height is asked for the width just found, so the order of these two calls matters.
  const int w = GetPreferredWidth(-1);
  const int h = GetPreferredHeight(w);
  const int screenWidth = g_skinSettings != nullptr ? g_skinSettings->screenWidth : owner->width;
  const int screenHeight = g_skinSettings != nullptr ? g_skinSettings->screenHeight : owner->height;
  // A menu that would pass the right or bottom edge is moved back by the excess: with a screen 320
  // wide, a menu 100 wide asked for at 250 starts at 220. One larger than the screen would start
  // at a negative place, which the maximum turns into 0.
  const int left = std::max(px + w > screenWidth ? screenWidth - w : px, 0);
  const int top = std::max(py + h > screenHeight ? screenHeight - h : py, 0);
  SetBounds(left, top, std::min(owner->width, w), std::min(owner->height, h));
  owner->ShowPopup(this);
  onHideCommand = hideCommand;
  Invalidate();
  return 1;
}

void TPDAUIEngineElementMenu::OnKeyDown(int key, bool& handled, bool& noCharacters) {
  // The range test relies on the arrow codes lying together from kKeyLeft to kKeyDown. These keys
  // are taken here so that the box doesn't act on them.
  if (key == kKeyTab || (key >= kKeyLeft && key <= kKeyDown)) {
    handled = true;
    return;
  }
  TPDAUIEngineElementBox::OnKeyDown(key, handled, noCharacters);
}

void TPDAUIEngineElementMenu::OnKeyUp(int key, bool& handled, uint32_t heldMs) {
  // Menu items act on Enter and Space when the key goes down, so the release is only swallowed.
  if (key == kKeyEnter || key == kKeySpace) {
    handled = true;
    return;
  }
  if (key == kKeyEscape && IsShownAsPopup()) {
    handled = true;
    // GetPage() can't be null here, since IsShownAsPopup() has already found the menu on its
    // page's stack.
    GetPage()->ClosePopup(this);
    return;
  }
  TPDAUIEngineElementBox::OnKeyUp(key, handled, heldMs);
}

void TPDAUIEngineElementMenu::CopyFrom(const TPDAUIEngineElement& other) {
  TPDAUIEngineElementBox::CopyFrom(other);
  // Any element may be the source: from one that isn't a menu only the box's part is copied.
  if (const auto* menu = dynamic_cast<const TPDAUIEngineElementMenu*>(&other)) Attributes().Copy(*this, *menu);
}
