// The keyboard's views: the layout split into views, the keys of one view
// in the grid, and which keys the allowed characters enable.
#include <cwctype>
#include <string>

#include "CodePages.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineElementKeyboardBox.h"
#include "base/PDAUIEngineElementKindHelpers.h"
#include "PDAUIEngineElementLabel.h"
#include "PDAUIEngineElementPage.h"

using namespace zw_element;

namespace {

// Converts UTF-8 to UTF-16 so that one index stands for one key. The buffer is large enough
// because UTF-8 never needs fewer bytes than UTF-16 needs units: n bytes give at most n units,
// plus the terminator. A result of zero or less yields an empty string.
std::u16string Wide(const DString& text) {
  const int n = text.Length();
  std::u16string wide(static_cast<size_t>(n) + 1, u'\0');
  const int written = Utf8ToUtf16(text.Get_str(), n, reinterpret_cast<WCHAR*>(&wide[0]), n + 1);
  wide.resize(written > 0 ? static_cast<size_t>(written) : 0);
  return wide;
}

bool Has(const DString& text, const char* part) {
  return std::strstr(text.Get_str(), part) != nullptr;
}

// ASCII goes through tolower, everything above through towlower, whose result depends on the C
// locale in force.
char16_t Lower(char16_t c) {
  return c < 0x80 ? static_cast<char16_t>(std::tolower(c)) : static_cast<char16_t>(std::towlower(c));
}

char16_t Upper(char16_t c) {
  return c < 0x80 ? static_cast<char16_t>(std::toupper(c)) : static_cast<char16_t>(std::towupper(c));
}

// An empty view gives '\0', which equals none of '@', '#' and '!', so the searches for a kind pass
// over it.
char Kind(const DString& viewText) {
  return viewText.IsEmpty() ? '\0' : viewText[0];
}

}  // namespace

// Only the list of views changes here. The keys on screen stay as they were until ShowView or
// RefreshView builds them again.
void TPDAUIEngineElementKeyboardBox::SetLayout(const DString& layout) {
  views.clear();
  VectorS<DString> parts(10, 10);
  layout.Separa_En_Palabras("|", parts, -1, false);
  for (int i = 0; i < parts.Count(); ++i) views.push_back(*parts.At(i));
  const int number = g_skinSettings != nullptr ? g_skinSettings->keyboardLayout : 1;
  // Walks backwards so that erasing view i does not shift the views still to be checked.
  for (int i = static_cast<int>(views.size()) - 1; i >= 0; --i) {
    const DString& v = views[i];
    if (Kind(v) != '@') continue;
    bool drop = false;
    // Letter views that hold none of these runs, such as those of other alphabets, stay whatever
    // the number is. With "@ABCDEF...|@QWERTY...|#0123456789" and number 1, the first view goes
    // and the other two remain.
    if (number == 0) drop = !Has(v, "ABCDEF") && (Has(v, "QWERTY") || Has(v, "AZERTY"));
    else if (number == 1) drop = Has(v, "ABCDEF") || (Has(v, "AZERTY") && !Has(v, "QWERTY"));
    else if (number == 2) drop = Has(v, "ABCDEF") || Has(v, "QWERTY");
    if (drop) views.erase(views.begin() + i);
  }
  for (DString& v : views) {
    // ShapeGrid gives digits three columns, so the new order reads 789, 456, 123 and 0-+ from top
    // to bottom, filling the 3 by 4 grid exactly.
    if (std::strcmp(v.Get_str(), "#0123456789") == 0) v = "#7894561230-+";
  }
  // The list may have become shorter, so the index is pulled back into range: 3 becomes 1 when two
  // views are left.
  currentView = views.empty() ? 0 : Limit(currentView, 0, static_cast<int>(views.size()) - 1);
}

// Makes a key that belongs to nobody until the caller adds it to a box. With capitals off, an 'A'
// in the layout becomes 'a' with the command "key97"; with capitals on, the character stays as the
// layout writes it.
TPDAUIEngineElementButton* TPDAUIEngineElementKeyboardBox::NewKey(char16_t code) {
  auto* key = new TPDAUIEngineElementButton();
  key->CopyFrom(templateKey);
  const bool capitals = capitalKey != nullptr && capitalKey->showPressed != 0;
  // Must come before the text, command and tag are set, so that all three carry the same code.
  if (!capitals) code = Lower(code);
  const char16_t text[2] = {code, u'\0'};
  key->SetText(DString(reinterpret_cast<const WCHAR*>(text)));
  key->onCommand = "key";
  key->onCommand << static_cast<int>(code);
  // SetAllowedChars reads this tag later to decide whether the key is enabled.
  key->numericTag = code;
  key->keepsPictures = true;
  key->SetEnabled(Allowed(code));
  return key;
}

// Rebuilds the grid from nothing, so pointers to earlier keys must not be kept across a call. An
// index past the end wraps to the first view, so a caller can step with currentView + 1; a
// negative one is ignored.
void TPDAUIEngineElementKeyboardBox::ShowView(int n) {
  if (n < 0 || views.empty() || keysBox == nullptr) return;
  if (n >= static_cast<int>(views.size())) n = 0;
  currentView = n;
  keysBox->RemoveAllChildren();
  const DString& viewText = views[n];
  const std::u16string keys = Wide(viewText);
  // Starts at 1 because the first character is the view's kind, not a key.
  for (size_t i = 1; i < keys.size(); ++i) {
    // A space becomes an empty label: a blank cell in a plain grid, and the mark for a new row in
    // BuildThreeRows.
    if (keys[i] == u' ') keysBox->AddChild(new TPDAUIEngineElementLabel());
    else keysBox->AddChild(NewKey(keys[i]));
  }
  const int count = static_cast<int>(views.size());
  changeViewKey->SetVisible(count > 1);
  if (count > 1) {
    // The change key names the view that comes next, not the one shown; from the last view, that
    // is the first.
    const DString& next = views[(n + 1) % count];
    const char kind = Kind(next);
    if (kind == '@') {
      DString letters = next.SubString(1, std::min(4, next.Length()));
      letters.A_Minusculas();
      changeViewKey->SetText(letters);
    } else {
      changeViewKey->SetText(kind == '#' ? "123 " : "!#@");
    }
  }
  ShapeGrid(viewText, static_cast<int>(keys.size()));
}

// Expects the keys to be in keysBox already, since BuildThreeRows rearranges them. The count
// includes the kind character.
void TPDAUIEngineElementKeyboardBox::ShapeGrid(const DString& viewText, int count) {
  const char kind = Kind(viewText);
  const bool landscape = g_skinSettings != nullptr && g_skinSettings->landscape != 0;
  const bool rows3 = kind == '@' && (Has(viewText, "QWERTY") || Has(viewText, "AZERTY"));
  capitalKey->SetVisible(kind == '@');
  dotKey->SetVisible(kind == '#');
  spaceKey->SetVisible(kind != '#');
  if (kind == '#') keysBox->layoutColumns = 3, keysBox->layoutRows = 4;
  else if (kind == '!') keysBox->layoutColumns = landscape ? 9 : 8, keysBox->layoutRows = 4;
  else if (!rows3) keysBox->layoutColumns = landscape ? 10 : 7, keysBox->layoutRows = landscape ? 3 : 4;
  if (rows3) {
    BuildThreeRows();
    return;
  }
  // Columns and rows grow together, so a 7 by 4 grid that is too small becomes 8 by 5.
  while (keysBox->layoutColumns * keysBox->layoutRows < count - 2) {
    ++keysBox->layoutColumns;
    ++keysBox->layoutRows;
  }
}

// Turns the flat list of keys into three row boxes. "@QWERTYUIOP ASDFGHJKL ZXCVBNM" gives rows of
// 10, 9 and 7 keys.
void TPDAUIEngineElementKeyboardBox::BuildThreeRows() {
  TPDAUIEngineElementBox* rows[3];
  for (int r = 0; r < 3; ++r) {
    rows[r] = new TPDAUIEngineElementBox();
    rows[r]->layoutKind = kTable;
    rows[r]->layoutRows = 1;
    rows[r]->layoutColumns = 0;
    rows[r]->style.padding.pixels[TPDAUIEnginePadding::kInner] = keysBox->style.padding.GetInner();
    // The rows go in front, at 0 to 2, so the original keys start at index 3.
    keysBox->InsertChild(rows[r], r);
  }
  int row = 0, widest = 0;
  for (int i = 3; i < keysBox->ChildCount(); ++i) {
    TPDAUIEngineElement* child = keysBox->ChildAt(i);
    auto* key = dynamic_cast<TPDAUIEngineElementButton*>(child);
    if (key == nullptr) {
      ++row;
      continue;
    }
    // Keys after a third gap get no copy and vanish with the originals.
    if (row > 2) continue;
    TPDAUIEngineElement* copy = key->Clone();
    if (copy == nullptr) continue;
    // Set on the copy explicitly, because SetAllowedChars would otherwise depend on what Clone
    // carries over.
    copy->numericTag = key->numericTag;
    rows[row]->AddChild(copy);
    widest = std::max(widest, static_cast<int>(++rows[row]->layoutColumns));
  }
  while (keysBox->ChildCount() > 3) keysBox->RemoveChild(keysBox->ChildAt(3));
  keysBox->layoutColumns = 1;
  keysBox->layoutRows = 3;
  for (TPDAUIEngineElementBox* r : rows) {
    // Every row takes the column count of the widest, so keys are equally wide in all three, and
    // shorter rows are centred.
    r->layoutColumns = widest;
    r->align = kCenter;
  }
}

// The last matching letter view wins. For alphabet 14 the views starting with these Latin runs are
// passed over first, and taken only when there is no other letter view.
void TPDAUIEngineElementKeyboardBox::ShowLettersView() {
  const int alphabet = g_skinSettings != nullptr ? g_skinSettings->alphabetNumber : 0;
  int chosen = -1;
  for (int i = 0; i < static_cast<int>(views.size()); ++i) {
    if (Kind(views[i]) != '@') continue;
    if (alphabet == 14 && (Has(views[i], "@ABC") || Has(views[i], "@QWE") || Has(views[i], "@AZER"))) continue;
    chosen = i;
  }
  if (chosen < 0 && alphabet == 14) {
    for (int i = 0; i < static_cast<int>(views.size()); ++i) {
      if (Kind(views[i]) == '@') chosen = i;
    }
  }
  ShowView(chosen >= 0 ? chosen : currentView);
}

void TPDAUIEngineElementKeyboardBox::ShowDigitsView() {
  int chosen = currentView;
  for (int i = 0; i < static_cast<int>(views.size()); ++i) {
    if (Kind(views[i]) == '#') chosen = i;
  }
  ShowView(chosen);
}

// Falls back from the last symbol view to the first digit view, then to the view already shown.
void TPDAUIEngineElementKeyboardBox::ShowSymbolsView() {
  int chosen = -1, firstDigits = -1;
  for (int i = 0; i < static_cast<int>(views.size()); ++i) {
    if (Kind(views[i]) == '!') chosen = i;
    else if (Kind(views[i]) == '#' && firstDigits < 0 && chosen < 0) firstDigits = i;
  }
  ShowView(chosen >= 0 ? chosen : firstDigits >= 0 ? firstDigits : currentView);
}

// Building the keys again picks up a changed capital state, and the new keys have no place until
// Relayout.
void TPDAUIEngineElementKeyboardBox::RefreshView() {
  ShowView(currentView);
  Relayout();
  Invalidate();
}

bool TPDAUIEngineElementKeyboardBox::Allowed(char16_t code) const { return Allows(Wide(allowedChars), code); }

// Only a list that is exactly "*" allows everything; in a longer list it stands for itself. The
// capital is tried too, so "ABC" enables the key 'a', but "abc" does not enable 'A'.
bool TPDAUIEngineElementKeyboardBox::Allows(const std::u16string& allowed, char16_t code) {
  if (allowed == u"*") return true;
  return allowed.find(code) != std::u16string::npos || allowed.find(Upper(code)) != std::u16string::npos;
}

void TPDAUIEngineElementKeyboardBox::CollectKeys(std::vector<TPDAUIEngineElementButton*>& keys) {
  if (keysBox == nullptr) return;
  for (int i = 0; i < keysBox->ChildCount(); ++i) {
    TPDAUIEngineElement* child = keysBox->ChildAt(i);
    if (auto* key = dynamic_cast<TPDAUIEngineElementButton*>(child)) keys.push_back(key);
    auto* row = dynamic_cast<TPDAUIEngineElementBox*>(child);
    for (int j = 0; row != nullptr && j < row->ChildCount(); ++j) {
      if (auto* key = dynamic_cast<TPDAUIEngineElementButton*>(row->ChildAt(j))) keys.push_back(key);
    }
  }
}

void TPDAUIEngineElementKeyboardBox::SetAllowedChars(const DString& text) {
  allowedChars = text;
  std::vector<TPDAUIEngineElementButton*> keys;
  CollectKeys(keys);
  const std::u16string allowed = Wide(allowedChars);
  // The keys change state without marking their own rectangles: the
  // keyboard's, marked below, holds them all.
  for (TPDAUIEngineElementButton* key : keys) key->enabled = Allows(allowed, static_cast<char16_t>(key->numericTag));
  // The space key is not in the grid, so CollectKeys does not find it and it is set here.
  if (spaceKey != nullptr) {
    spaceKey->SetEnabled(Has(allowedChars, " ") || Has(allowedChars, "_") || Has(allowedChars, "*"));
  }
  MoveFocusOffDisabledKey();
  Invalidate();
}

// Must run after the enabled flags are updated. It tries the nearest usable key before the focused
// one, then those after it: with focus on key 5 and key 4 disabled, key 3 is next. If none
// qualifies, the page moves the focus.
void TPDAUIEngineElementKeyboardBox::MoveFocusOffDisabledKey() {
  TPDAUIEngineElementPage* owner = GetPage();
  if (owner == nullptr || keysBox == nullptr) return;
  const int index = keysBox->IndexOfChild(owner->focusedElement);
  if (index < 0 || owner->focusedElement->enabled) return;
  for (int i = index - 1; i >= 0; --i) {
    if (keysBox->ChildAt(i)->enabled && keysBox->ChildAt(i)->isFocusable) return owner->SetFocus(keysBox->ChildAt(i));
  }
  for (int i = index + 1; i < keysBox->ChildCount(); ++i) {
    if (keysBox->ChildAt(i)->enabled && keysBox->ChildAt(i)->isFocusable) return owner->SetFocus(keysBox->ChildAt(i));
  }
  owner->FocusPrevious();
}
