#include "PDAUIEngineElementMenuItem.h"

#include <algorithm>
#include <cstring>

#include "DibIG.h"
#include "FicheroITV.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineElementKindHelpers.h"
#include "PDAUIEngineElementMenu.h"
#include "PDAUIEngineElementPage.h"
#include "PDAUIEngineKeyCodes.h"
#include "PDAUIEngineXml.h"

namespace {
constexpr uint32_t kRepeatMs = 50;
constexpr float kLeastImageScale = 0.35f;
const TColorIG kLightGray{192, 192, 192};

using zw_element::Is;

const char* Flag(bool on) {
  return on ? "true" : "false";
}

}  // namespace

TPDAUIEngineElementMenuItem::TPDAUIEngineElementMenuItem() {
  tagName = "menuitem";
  style.backgrounds[kStateNormal].kind = TPDAUIEngineBackground::kColor;
  style.backgrounds[kStateNormal].color = TColoresIG::F_White;
  style.borders[kStateNormal].kind = TPDAUIEngineBorder::kNone;
  style.borders[kStatePressed].kind = TPDAUIEngineBorder::kNone;
  style.borders[kStatePressed].width = 0;
  const int32_t one = static_cast<int32_t>(UiScale());
  for (int side = TPDAUIEnginePadding::kLeft; side <= TPDAUIEnginePadding::kBottom; ++side) {
    style.padding.pixels[side] = one;
    style.padding.raw[side] = 1;
  }
  style.foregrounds[kStateDisabled] = kLightGray;
  if (g_skinSettings != nullptr) onCommandSound = g_skinSettings->soundClick;
  timerInterval = kRepeatMs;
  textVAlign = 1;
  textAlign = 4;
  isFocusable = true;
}

float TPDAUIEngineElementMenuItem::ImageScale() const {
  return imageScale > kLeastImageScale ? std::min(imageScale, kMaxSkinScale) : UiScale();
}

void TPDAUIEngineElementMenuItem::OnLoad(TPDAUIEngine* engineIn, TPDAUIEngineElementPage* pageIn,
                                         TPDAUIEngineElement* parentIn, TPDAUIEngineXml* node, TFicheroITV* stream) {
  TPDAUIEngineElementBox::OnLoad(engineIn, pageIn, parentIn, node, stream);
  if (stream != nullptr) {
    int isChecked = 0;
    *stream >> inToolBar >> isChecked >> showcheck >> showImage >> showLabel >> imagePressedName >> imageDisabledName;
    *stream >> raiseMultipleCommandsWhenPressed >> imageScale;
    checked = isChecked;
  } else if (node != nullptr) {
    checked = node->GetBoolAttribute("checked", checked != 0) ? 1 : 0;
    showcheck = node->GetBoolAttribute("showcheck", showcheck);
    showImage = node->GetBoolAttribute("showImage", showImage);
    showLabel = node->GetBoolAttribute("showLabel", showLabel);
    raiseMultipleCommandsWhenPressed =
        node->GetBoolAttribute("raiseMultipleCommandsWhenPressed", raiseMultipleCommandsWhenPressed);
    imagePressedName = node->GetAttribute("imagePressed", imagePressedName.Get_str());
    imageDisabledName = node->GetAttribute("imageDisabled", imageDisabledName.Get_str());
    imageScale = node->GetFloatAttribute("imageScale", imageScale);
  }
  TPDAUIEngineResourceManager* resources = page != nullptr ? &page->resources : nullptr;
  if (resources != nullptr) {
    if (!imagePressedName.IsEmpty()) imagePressed = resources->GetBitmap(imagePressedName.Get_str());
    if (!imageDisabledName.IsEmpty()) imageDisabled = resources->GetBitmap(imageDisabledName.Get_str());
    if (g_skinSettings != nullptr) {
      const DString& name = g_skinSettings->commonBitmapNames[TPDAUIEngineSkinSettings::kCommonCheck];
      checkMark = name.IsEmpty() ? nullptr : resources->GetBitmap(name.Get_str());
    }
  }
  inToolBar = parent != nullptr && parent->tagName.Strcmp("toolbar") == 0;
}

void TPDAUIEngineElementMenuItem::WriteCache(TFicheroITV& stream) {
  TPDAUIEngineElementBox::WriteCache(stream);
  stream << inToolBar << static_cast<int>(checked) << showcheck << showImage << showLabel << imagePressedName;
  stream << imageDisabledName << raiseMultipleCommandsWhenPressed << imageScale;
}

void TPDAUIEngineElementMenuItem::SetAttribute(const char* name, const char* value) {
  if (name == nullptr || value == nullptr) return;
  const bool flag = Is(value, "true");
  TPDAUIEngineResourceManager* resources = page != nullptr ? &page->resources : nullptr;
  if (Is(name, "checked")) checked = flag ? 1 : 0;
  else if (Is(name, "showcheck")) showcheck = flag;
  else if (Is(name, "showImage")) showImage = flag;
  else if (Is(name, "showLabel")) showLabel = flag;
  else if (Is(name, "raiseMultipleCommandsWhenPressed")) raiseMultipleCommandsWhenPressed = flag;
  else if (Is(name, "imageScale")) imageScale = static_cast<float>(DString(value).atof());
  else if (Is(name, "imagePressed") || Is(name, "imageDisabled")) {
    const bool isPressed = Is(name, "imagePressed");
    (isPressed ? imagePressedName : imageDisabledName) = value;
    TDibIG* bitmap = resources != nullptr && *value != '\0' ? resources->GetBitmap(value) : nullptr;
    (isPressed ? imagePressed : imageDisabled) = bitmap;
  } else {
    TPDAUIEngineElementBox::SetAttribute(name, value);
  }
}

DString TPDAUIEngineElementMenuItem::GetAttribute(const char* name) {
  if (name == nullptr) return DString("");
  if (Is(name, "checked")) return DString(Flag(checked != 0));
  if (Is(name, "showcheck")) return DString(Flag(showcheck));
  if (Is(name, "showImage")) return DString(Flag(showImage));
  if (Is(name, "showLabel")) return DString(Flag(showLabel));
  if (Is(name, "raiseMultipleCommandsWhenPressed")) return DString(Flag(raiseMultipleCommandsWhenPressed));
  if (Is(name, "imageScale")) {
    DString text;
    text << static_cast<double>(imageScale);
    return text;
  }
  if (Is(name, "imagePressed") || Is(name, "imageDisabled")) return DString("");
  return TPDAUIEngineElementBox::GetAttribute(name);
}

void TPDAUIEngineElementMenuItem::CopyFrom(const TPDAUIEngineElement& other) {
  TPDAUIEngineElementBox::CopyFrom(other);
  const auto* source = dynamic_cast<const TPDAUIEngineElementMenuItem*>(&other);
  if (source == nullptr) return;
  inToolBar = source->inToolBar;
  pressed = source->pressed;
  checked = source->checked;
  showcheck = source->showcheck;
  showImage = source->showImage;
  imagePressed = source->imagePressed;
  imagePressedName = source->imagePressedName;
  raiseMultipleCommandsWhenPressed = source->raiseMultipleCommandsWhenPressed;
  imageScale = source->imageScale;
}

int TPDAUIEngineElementMenuItem::GetPreferredHeight(int) {
  int h = 0;
  if (engine != nullptr) {
    TPointIG size;
    engine->GetTextExtent(size, label, font, 10000, 0);
    h = size.y;
  }
  if (imageBitmap != nullptr) h = std::max(h, static_cast<int>(imageBitmap->AbsHeight() * ImageScale()));
  h += style.padding.GetTop() + 2 * BorderWidth() + style.padding.GetBottom();
  return std::max(std::min(h, maximumHeight), minimumHeight);
}

int TPDAUIEngineElementMenuItem::GetPreferredWidth(int) {
  const int frame = style.padding.GetLeft() + style.padding.GetRight() + 2 * BorderWidth();
  const float s = ImageScale();
  int w = 0;
  if (label.IsEmpty() || !showLabel) {
    w = (imageBitmap != nullptr ? static_cast<int>(imageBitmap->Width() * s) : 0) + frame;
  } else if (engine != nullptr) {
    TPointIG size;
    if (label.Strcmp("AAA") == 0) {
      engine->GetTextExtent(size, DString("A"), font, 10000, 0);
      w = size.x + frame + static_cast<int>(4 * UiScale());
    } else {
      engine->GetTextExtent(size, label, font, 10000, 0);
      w = size.x + frame;
      if (showImage && imageBitmap != nullptr) w += static_cast<int>(imageBitmap->Width() * s) + style.padding.GetInner();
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
  if (!raiseMultipleCommandsWhenPressed) {
    if (engine != nullptr && !onCommandSound.IsEmpty()) engine->PlaySound(onCommandSound, 1, 1);
    SetPressed(true);
    Invalidate();
    return;
  }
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
    if (!commandRaisedWhileHeld) RaiseCommand(onCommand, 0, 0, true);
    return;
  }
  if (px >= 0 && px <= width && py >= 0 && py <= height) Activate(px, py);
  else Invalidate();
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
    if (parent != nullptr && parent->IsPopup()) handled = true;
    return;
  }
  if (key == kKeyUp || key == kKeyDown) {
    TPDAUIEngineElement* next = this;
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
  if (key == kKeyEnter || key == kKeySpace) {
    handled = true;
    return;
  }
  TPDAUIEngineElementPage* owner = GetPage();
  if (key == kKeyEscape && parent != nullptr && owner != nullptr && owner->popups.IndexOf(parent) >= 0) {
    handled = true;
    owner->ClosePopup(parent);
    return;
  }
  TPDAUIEngineElementBox::OnKeyUp(key, handled, heldMs);
}
