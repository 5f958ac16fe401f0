/*
 * Builds an on-screen keyboard from two child boxes, a table of keys and a bottom row of function
 * keys, and handles the commands the keys send up. OnLoad creates the children once, giving the
 * keys the keyboard's own look through templateKey. SetBounds then fits the function keys to the
 * size of the table's cells. OnCommand changes views itself, steers the repeat speed of a held key
 * and passes the other commands to the parent. The cache record holds the keyboard without these
 * children, since loading builds them again.
 */
#include "PDAUIEngineElementKeyboardBox.h"

#include "FicheroITV.h"
#include "PDAUIEngine.h"
#include "base/PDAUIEngineElementKindHelpers.h"
#include "PDAUIEngineElementPage.h"
#include "skin/PDAUIEngineSkinNames.h"

using namespace zw_element;

namespace {

// The interval also serves as the state of a held key: OnCommand compares it with these values to
// choose the next one, so the three must stay different.
constexpr uint32_t kRestInterval = 10;
constexpr uint32_t kFirstRepeat = 500;
constexpr uint32_t kNextRepeats = 50;
constexpr int kMaxSide = 100000;
// The morvanta skin's keyboard on its 240 x 240 screen.
constexpr int kMorvantaSide = 240;
constexpr int kMorvantaHeight = 80;

int64_t Limit64(int64_t value) {
  return std::min<int64_t>(std::max<int64_t>(value, -kMaxSide), kMaxSide);
}

bool BeginsWith(const DString& text, const char* prefix) {
  return std::strncmp(text.Get_str(), prefix, std::strlen(prefix)) == 0;
}

bool OnSmallMorvantaScreen() {
  // Without skin settings the screen counts as not matching. Both sides and the skin kind have to
  // match.
  const TPDAUIEngineSkinSettings* settings = g_skinSettings;
  return settings != nullptr && settings->screenWidth == kMorvantaSide &&
         settings->screenHeight == kMorvantaSide &&
         skin_names::IsSkinOfKind(settings->skinName, skin_names::kMorvanta);
}

}  // namespace

TPDAUIEngineElementKeyboardBox::TPDAUIEngineElementKeyboardBox() {
  static const DString kTag = DString::Interned("keyboardbox");
  tagName = kTag;
  layoutColumns = 9;
  layoutRows = 3;
  isFocusable = true;
}

void TPDAUIEngineElementKeyboardBox::OnLoad(TPDAUIEngine* engineIn, TPDAUIEngineElementPage* pageIn,
                                            TPDAUIEngineElement* parentIn, TPDAUIEngineXml* node,
                                            TFicheroITV* stream) {
  TPDAUIEngineElementBox::OnLoad(engineIn, pageIn, parentIn, node, stream);
  // The same three fields in the same order as WriteCache writes them, after the base box has read
  // its part.
  if (stream != nullptr) *stream >> showBackKey >> view >> showCapitalLettersAsDefault;
  if (OnSmallMorvantaScreen()) {
    FixHeight(kMorvantaHeight);
  }
  // An existing keysBox means the children were already built, so a second load does not add them
  // twice.
  if (engine == nullptr || engine->scaleExchangeSuspended || keysBox != nullptr) return;
  SetLayout(engine->keyboardLayouts);
  // Has to run before the keys are made, since they are copied from the template, and before
  // isFocusable is cleared below, since it takes that flag over.
  StyleTemplate();
  keysBox = new TPDAUIEngineElementBox();
  keysBox->flex = 1;
  keysBox->style.padding.pixels[TPDAUIEnginePadding::kInner] = 1;
  keysBox->layoutKind = kTable;
  keysBox->isFocusable = isFocusable;
  bottomRow = new TPDAUIEngineElementBox();
  bottomRow->layoutKind = kHorizontal;
  bottomRow->style.padding.pixels[TPDAUIEnginePadding::kInner] = 1;
  bottomRow->style.margin.top = 1;
  AddChild(keysBox);
  AddChild(bottomRow);
  BuildBottomRow();
  // Focus belongs to the keys and not to the box around them. The flag is cleared only after the
  // template, the key table and the bottom row have taken its value.
  isFocusable = false;
  // The first character of the view attribute picks the starting view; a character other than
  // these three opens view 0.
  if (view == '@') ShowLettersView();
  else if (view == '#') ShowDigitsView();
  else if (view == '!') ShowSymbolsView();
  else ShowView(0);
  Relayout();
  Invalidate();
}

void TPDAUIEngineElementKeyboardBox::StyleTemplate() {
  TPDAUIEngineStyle& t = templateKey.style;
  for (int s = 0; s < kStateCount; ++s) {
    t.borders[s] = style.borders[s];
    t.backgrounds[s] = style.backgrounds[s];
    t.foregrounds[s] = style.foregrounds[s];
  }
  for (int side = 0; side < TPDAUIEnginePadding::kSideCount; ++side) {
    t.padding.pixels[side] = style.padding.pixels[side];
    t.padding.raw[side] = style.padding.raw[side];
    t.padding.unit[side] = style.padding.unit[side];
  }
  templateKey.font.size = font.size;
  templateKey.font.bold = font.bold;
  templateKey.font.italic = font.italic;
  templateKey.font.bordered = font.bordered;
  templateKey.font.shadowed = font.shadowed;
  templateKey.isFocusable = isFocusable;
  // The kinds are saved after the keys' style was copied and before they are set to none here. The
  // frame then appears on the keys and not around the keyboard, and WriteCache can put the saved
  // kinds back into the record.
  m_ownBorderKind = style.borders[kStateNormal].kind;
  m_ownBackgroundKind = style.backgrounds[kStateNormal].kind;
  style.borders[kStateNormal].kind = TPDAUIEngineBorder::kNone;
  style.backgrounds[kStateNormal].kind = TPDAUIEngineBackground::kNone;
  templateKey.timerInterval = kRestInterval;
  // When a held key ends its repeats it sends this command, and OnCommand answers by putting the
  // interval back to rest.
  templateKey.onMultipleCommandEnd = "unkey";
  templateKey.raiseMultipleCommandsWhenPressed = true;
  const float scale = UiScale();
  // Small scales get the extra space above the text and large ones below: 1.0 gives 2 and 0, 2.0
  // gives 0 and 2. At exactly 1.4 both sides get 2.
  t.padding.pixels[TPDAUIEnginePadding::kTop] = scale <= 1.4f ? 2 : 0;
  t.padding.pixels[TPDAUIEnginePadding::kRight] = 1;
  t.padding.pixels[TPDAUIEnginePadding::kBottom] = scale >= 1.4f ? 2 : 0;
  for (int side = TPDAUIEnginePadding::kTop; side <= TPDAUIEnginePadding::kBottom; ++side) t.padding.unit[side] = 0;
  templateKey.OnLoad(engine, page, nullptr, nullptr, nullptr);
}

TPDAUIEngineElementButton* TPDAUIEngineElementKeyboardBox::AddFunctionKey(const char* text, const char* command,
                                                                          float minimumWidthAtScale1) {
  auto* key = new TPDAUIEngineElementButton();
  // The template is copied first; text, command and focus set before it could be overwritten.
  key->CopyFrom(templateKey);
  key->SetText(text);
  key->onCommand = command;
  key->isFocusable = isFocusable;
  key->keepsPictures = true;
  // A width of 0 means the template's minimum is left alone. At UI scale 2 a width of 35 is passed
  // to ToPixels as 70.
  if (minimumWidthAtScale1 > 0.0f) key->minimumWidth = ToPixels(minimumWidthAtScale1 * UiScale());
  bottomRow->AddChild(key);
  return key;
}

void TPDAUIEngineElementKeyboardBox::BuildBottomRow() {
  changeViewKey = AddFunctionKey("123", "changeview", 35.0f);
  // The label is 8 smaller than the keyboard font but at least 14: size 24 gives 16 and size 18
  // gives 14. The subtraction is made in 64 bits so an extreme font size cannot overflow.
  changeViewKey->font.size = static_cast<int>(std::max<int64_t>(14, static_cast<int64_t>(font.size) - 8));
  // Holding this key must not run through the views, so the repeat taken from the template is
  // switched off.
  changeViewKey->raiseMultipleCommandsWhenPressed = false;
  // The number in the command is the character code of the dot.
  dotKey = AddFunctionKey(".", "key46", 35.0f);
  dotKey->flex = 1;
  dotKey->raiseMultipleCommandsWhenPressed = false;
  spaceKey = AddFunctionKey("_", "space", 0.0f);
  spaceKey->flex = 1;
  capitalKey = AddFunctionKey("", "capital", 33.0f);
  capitalKey->SetAttribute("image", "commonCapital");
  capitalKey->autoPress = true;
  capitalKey->showPressed = showCapitalLettersAsDefault ? 1 : 0;
  leftKey = AddFunctionKey("<", "left", 33.0f);
  rightKey = AddFunctionKey(">", "right", 33.0f);
  backKey = AddFunctionKey("", "back", 33.0f);
  backKey->SetAttribute("image", "commonBackspace");
  // The key is created even when it is hidden, so that setting showBackKey later only has to
  // change its visibility.
  backKey->SetVisible(showBackKey);
  for (TPDAUIEngineElementButton* key : {spaceKey, backKey}) {
    for (int s : {kStateNormal, kStatePressed, kStateFocus, kStateDisabled}) {
      TPDAUIEngineBackground& back = key->style.backgrounds[s];
      // Only states that already have both a bitmap and a name are looked up again in the page's
      // resources; the others stay as copied from the template.
      if (page != nullptr && back.bitmap != nullptr && !back.imageName.IsEmpty()) {
        back.bitmap = page->resources.GetBitmap(back.imageName.Get_str());
      }
    }
  }
}

void TPDAUIEngineElementKeyboardBox::SetBounds(int32_t left, int32_t top, int32_t w, int32_t h) {
  // The first layout gives keysBox its width, which the sizes below are worked out from. The
  // second one at the end places everything with the new minimums.
  TPDAUIEngineElementBox::SetBounds(left, top, w, h);
  // Bounds can be set before OnLoad has built the keys.
  if (keysBox == nullptr || changeViewKey == nullptr) return;
  const int c = std::max(1, static_cast<int>(keysBox->layoutColumns));
  const int r = std::max(1, static_cast<int>(keysBox->layoutRows));
  // Hostile skin values must not overflow: sizes are worked out in 64 bits
  // and kept within the screen's range.
  const int i = Limit(keysBox->style.padding.GetInner(), 0, kMaxSide);
  const int64_t top64 = style.padding.GetTop(), bottom64 = style.padding.GetBottom();
  const int g = static_cast<int>(Limit64((static_cast<int64_t>(keysBox->width) - int64_t{c} * i) / c));
  // The bottom row counts as one more row, hence r + 1. With height 104, 3 rows, a gap of 1 and no
  // padding this is (104 - 4) / 4 = 25, and the row gets a minimum height of 26.
  const int k = static_cast<int>(Limit64((int64_t{h} - int64_t{i} * (r + 1) - top64 - bottom64) / (r + 1)));
  // When the sizes already fit, the second layout is skipped.
  if (changeViewKey->minimumWidth == g && bottomRow->minimumHeight == k + 1) return;
  SizeFunctionKeys(g, i, c);
  bottomRow->minimumHeight = k + 1;
  // The remembered sizes belong to the old minimums and would spoil the second layout.
  ClearSizeCache();
  TPDAUIEngineElementBox::SetBounds(left, top, w, h);
}

void TPDAUIEngineElementKeyboardBox::SizeFunctionKeys(int g, int i, int columns) {
  // By default a function key is as wide as one table key, and back spans two with the gap between
  // them. With g = 25 and i = 1, back gets 53 and right 26.
  int change = g, leftWidth = g, rightWidth = g + 1, back = 2 * (g + i) + 1, capital = g;
  if (columns == 1) {
    // In a single column g is close to the whole width, so a tenth of the keyboard's width plus
    // the gap is used: 240 with a gap of 1 gives 25.
    const int g1 = i + Limit(width, 0, kMaxSide) / 10;
    change = leftWidth = capital = g1;
    rightWidth = g1 + 1;
    back = 2 * (g1 + i) + 1;
  } else if (columns == 3) {
    change = leftWidth = g / 2;
    // The two arrow keys share one column, and rounding up here gives the odd pixel to the right
    // one: g = 79 splits into 39 and 40.
    rightWidth = (g + 1) / 2;
    back = g + 1;
  } else if (columns < 6) {
    leftWidth = g / 2;
    rightWidth = (g + 1) / 2;
    back = g + 1;
  }
  changeViewKey->minimumWidth = change;
  leftKey->minimumWidth = leftWidth;
  rightKey->minimumWidth = rightWidth;
  backKey->minimumWidth = back;
  capitalKey->minimumWidth = capital;
}

void TPDAUIEngineElementKeyboardBox::SetAttribute(const char* name, const char* value) {
  if (name == nullptr || value == nullptr) return;
  if (Is(name, "showBackKey")) {
    showBackKey = IsTrue(value);
    if (backKey != nullptr) backKey->SetVisible(showBackKey);
  } else if (Is(name, "showCapitalLettersAsDefault")) {
    showCapitalLettersAsDefault = IsTrue(value);
  } else if (Is(name, "view")) {
    // Only the first character is kept, and an empty value leaves the view as it was. OnLoad is
    // what reads it to pick the starting view.
    if (value[0] != '\0') view = value[0];
  } else {
    TPDAUIEngineElementBox::SetAttribute(name, value);
  }
}

DString TPDAUIEngineElementKeyboardBox::GetAttribute(const char* name) {
  DString out;
  if (name == nullptr) return out;
  if (Is(name, "showBackKey")) out = showBackKey ? "true" : "false";
  else if (Is(name, "showCapitalLettersAsDefault")) out = showCapitalLettersAsDefault ? "true" : "false";
  else if (Is(name, "view")) out << view;
  else out = TPDAUIEngineElementBox::GetAttribute(name);
  return out;
}

void TPDAUIEngineElementKeyboardBox::WriteCache(TFicheroITV& stream) {
  // The keys are built again at load: the record holds the box without them.
  std::vector<TPDAUIEngineElement*> kept;
  for (int i = 0; i < ChildCount(); ++i) kept.push_back(ChildAt(i));
  // The children are taken out without being destroyed; the pointers in kept put the same objects
  // back in the same order after writing.
  children.Clear(false);
  // The keys take the keyboard's own frame; the record keeps it for them.
  const int32_t borderKind = style.borders[kStateNormal].kind;
  const int32_t backgroundKind = style.backgrounds[kStateNormal].kind;
  // The saved kinds are valid only once StyleTemplate has run, which happens just before keysBox
  // is created. Without this swap the record would hold none, and the keys built from it would
  // have no frame.
  if (keysBox != nullptr) {
    style.borders[kStateNormal].kind = m_ownBorderKind;
    style.backgrounds[kStateNormal].kind = m_ownBackgroundKind;
  }
  TPDAUIEngineElementBox::WriteCache(stream);
  style.borders[kStateNormal].kind = borderKind;
  style.backgrounds[kStateNormal].kind = backgroundKind;
  for (TPDAUIEngineElement* child : kept) children.Insert(child, -1);
  // Written after the base part, in the order OnLoad reads them.
  stream << showBackKey << view << showCapitalLettersAsDefault;
}

void TPDAUIEngineElementKeyboardBox::OnCommand(TPDAUIEngineCommand& event) {
  const DString& name = event.name;
  if (Is(name.Get_str(), "changeview")) {
    if (views.empty()) return;
    // Wraps round: with 3 views, view 2 is followed by view 0.
    ShowView((currentView + 1) % static_cast<int>(views.size()));
    // A copy is passed so that the argument does not refer to the member the call sets.
    SetAllowedChars(DString(allowedChars));
    Relayout();
    Invalidate();
    return;
  }
  if (Is(name.Get_str(), "capital")) {
    // Shows the same view again so its keys follow the capital key. Like changeview and unkey,
    // this command stays here and does not reach the parent.
    ShowView(currentView);
    Relayout();
    Invalidate();
    SetAllowedChars(DString(allowedChars));
    return;
  }
  if (Is(name.Get_str(), "unkey")) {
    if (event.sender != nullptr) event.sender->timerInterval = kRestInterval;
    return;
  }
  const bool key = Is(name.Get_str(), "back") || Is(name.Get_str(), "space") || Is(name.Get_str(), "left") ||
                   Is(name.Get_str(), "right") || BeginsWith(name, "key");
  if (key && event.sender != nullptr && event.sender->IsPressed()) {
    uint32_t& interval = event.sender->timerInterval;
    // A key held down goes from 10 to 500 on its first command, from 500 to 50 on the second and
    // stays at 50. This gives a long pause before the first repeat and quick ones after it, until
    // unkey resets it.
    if (interval == kRestInterval) interval = kFirstRepeat;
    else if (interval == kFirstRepeat) interval = kNextRepeats;
  }
  // Key commands and any unknown ones go on to the parent; an empty name goes nowhere.
  if (!name.IsEmpty() && parent != nullptr) parent->OnCommand(event);
}
