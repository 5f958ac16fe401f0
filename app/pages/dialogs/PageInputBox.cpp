/*
 * Asks for a text or a number, with a text box and an on-screen keyboard. "load" runs Start, which
 * fills the elements and applies the kind of input; after that, keys, paste and cursor moves go to
 * the text box, and MarkEdited copies its state into lastText and cursor, from which a later load
 * restores the input. Accept, Cancel and the destructor all end in Answer, which counts once only.
 * An accepted text goes to the linked element if there is one, otherwise to the opener through
 * returnEvent. Calls into the text box or the element can destroy the page, hence the Watch checks
 * after them.
 */
#include "PageInputBox.h"

#include <cstdlib>
#include <cstring>

#include "DialogNotices.h"
#include "KeyboardKeys.h"
#include "PDAUIEngine.h"
#include "PageMessageBox.h"
#include "PDAUIEngineEventName.h"
#include "PDAUIEngineKeyCodes.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementBox.h"
#include "elements/PDAUIEngineElementKeyboardBox.h"
#include "elements/PDAUIEngineElementTextBox.h"

namespace {
constexpr int kSpace = 32;
const char* const kNotText = "{K80}";

DString Text(const char* text) {
  return DString(text != nullptr ? text : "");
}

// The length of the well-formed UTF-8 sequence at s, 0 when it is none.
int SequenceLength(const unsigned char* s) {
  // The first byte gives the length; a continuation byte, or one above F4, cannot start a
  // sequence. C0 and C1 could only begin overlong two-byte forms. E2 82 AC, the euro sign, gives
  // 3.
  const unsigned char c = s[0];
  int n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
  if (n == 0 || (n == 2 && c < 0xC2) || (n == 4 && c > 0xF4)) return 0;
  // A text that ends inside a sequence fails here at its closing zero byte, so nothing behind the
  // end is read.
  for (int i = 1; i < n; ++i) {
    if ((s[i] & 0xC0) != 0x80) return 0;
  }
  // Overlong three- and four-byte forms, surrogates, past U+10FFFF.
  if (n == 3 && ((c == 0xE0 && s[1] < 0xA0) || (c == 0xED && s[1] >= 0xA0))) return 0;
  if (n == 4 && ((c == 0xF0 && s[1] < 0x90) || (c == 0xF4 && s[1] >= 0x90))) return 0;
  return n;
}

// The pasted text as it may go in: well-formed UTF-8 without control
// characters, cut on a character start to the room the box has left
// (room < 0: no limit). False when the text is no text.
bool CleanPaste(const char* text, int room, DString& out) {
  // The text must not be null. On false, out is left as it was.
  const auto* s = reinterpret_cast<const unsigned char*>(text);
  std::string kept;
  while (*s != 0) {
    const int n = SequenceLength(s);
    if (n == 0) return false;
    // Dropped characters leave no space behind, so two pasted lines run together. They do not
    // count against the room either.
    if (*s < 0x20 || *s == 0x7F) {
      ++s;
      continue;
    }
    // Room is counted in bytes: with room 4, "ab€" keeps "ab", since the three bytes of the sign
    // would make 5. What lies behind the cut is no longer checked.
    if (room >= 0 && static_cast<int>(kept.size()) + n > room) break;
    kept.append(reinterpret_cast<const char*>(s), static_cast<size_t>(n));
    s += n;
  }
  out = kept.c_str();
  return true;
}

}  // namespace

// Null texts become empty ones. lastText starts as the initial text, so that CurrentText has a
// value before the text box is found.
TPageInputBox::TPageInputBox(TWayfenApp* appIn, const char* titleIn, const char* messageIn, const char* textIn,
                             const char* unitsIn, TPDAUIEngineElement* elementIn, int kindFlagsIn,
                             int selectInitialTextIn, int closeAllOnOkIn)
    : TAppPage(appIn, "pageInputBox"),
      title(Text(titleIn)),
      message(Text(messageIn)),
      initialValue(Text(textIn)),
      units(Text(unitsIn)),
      kindFlags(kindFlagsIn),
      selectInitialText(selectInitialTextIn != 0 ? 1 : 0),
      lastText(Text(textIn)),
      closeAllOnOk(closeAllOnOkIn != 0 ? 1 : 0),
      app(appIn) {
  // The element must be in a page for the link to follow it.
  if (elementIn != nullptr && elementIn->GetPage() != nullptr) m_element = elementIn;
}

TPageInputBox::~TPageInputBox() {
  // A box that goes without an answer (the program quits) still answers,
  // so that the engine library never waits for ever.
  Answer(0, edited ? lastText : initialValue);
}

void TPageInputBox::SetBounds(int32_t left, int32_t top, int32_t w, int32_t h) {
  if (imgIcon != nullptr) imgIcon->SetVisible(false);
  TPDAUIEngineElementPage::SetBounds(left, top, w, h);
}

// Reads from whichever place still holds the text: the recorded answer once there is one, lastText
// while the page is closing, and otherwise the text box, if the skin has it.
DString TPageInputBox::CurrentText() const {
  // The closed page frees its text box before its opener hears the answer.
  if (m_answered || closing) return m_answered ? m_answerText : lastText;
  return txtValue != nullptr ? txtValue->value : lastText;
}

const TPDAUIEngineEventRow<TPageInputBox> TPageInputBox::kEvents[] = {
    {"load", &TPageInputBox::Start},
    {"textboxchanged", &TPageInputBox::MarkEdited},
    {"textboxcursorchanged", &TPageInputBox::FollowCursor},
    {"btnBackPressed", &TPageInputBox::PressBack},
    {"btnBackUnpressed", &TPageInputBox::ReleaseBack},
    {"space", &TPageInputBox::TypeSpace},
    {"back", &TPageInputBox::PressBack},
    {"left", &TPageInputBox::PressLeft},
    {"right", &TPageInputBox::PressRight},
    {"copy", &TPageInputBox::Copy},
    {"paste", &TPageInputBox::Paste},
    {"refreshkeys", &TPageInputBox::RefreshKeys},
    {"zunteEngine_datosModificados", &TPageInputBox::RefreshKeyboard},
    {"ok", &TPageInputBox::TypeAndAccept},
    {"cancel", &TPageInputBox::Cancel},
    {"showCancelAdvice", &TPageInputBox::AskBeforeCancel},
    {"showCancelAdviceEnd", &TPageInputBox::CancelIfYes},
    {"pageSizeChanged", &TPageInputBox::FitNewSize},
};

void TPageInputBox::OnCommand(TPDAUIEngineCommand& event) {
  // A page that answered swallows what still comes.
  if ((closing || m_answered) && !Is(event, "load")) return;
  // Key codes are tried before the table, so an event whose name starts with "key" and goes on
  // never reaches kEvents. A new event must not be named that way.
  if (TypeKeyCode(event)) return;
  if (!DispatchEvent(*this, kEvents, event)) TPDAUIEngineElementPage::OnCommand(event);
}

void TPageInputBox::OnKeyDown(int keyCode, bool& handled, bool& noCharacters) {
  if (keyCode != kKeyEnter || closing || m_answered) {
    return TPDAUIEngineElementPage::OnKeyDown(keyCode, handled, noCharacters);
  }
  handled = noCharacters = true;
  Accept();
}

void TPageInputBox::Start(TPDAUIEngineCommand&) {
  Load();
  if (txtValue != nullptr) SetFocus(txtValue, true);
  // Load has put the cursor at the end of the text; after an edit it returns to its remembered
  // place. The minimum is needed because the text may have been cut to the box's limit.
  if (edited && txtValue != nullptr) txtValue->cursor = std::min(cursor, txtValue->value.Length());
  RefreshKeys();
}

void TPageInputBox::FollowCursor(TPDAUIEngineCommand&) {
  if (txtValue != nullptr) cursor = txtValue->cursor;
  RefreshKeys();
}

void TPageInputBox::PressBack(TPDAUIEngineCommand&) {
  PressKey(kKeyBackspace);
}

void TPageInputBox::ReleaseBack(TPDAUIEngineCommand& event) {
  // The original sender is passed on with "unkey", so the keyboard box sees which element was
  // released.
  TPDAUIEngineCommand unkey(event.sender, "unkey");
  if (kbbKeyboardBox != nullptr) kbbKeyboardBox->OnCommand(unkey);
}

void TPageInputBox::TypeSpace(TPDAUIEngineCommand&) {
  TypeCharacter(kSpace);
}

void TPageInputBox::PressLeft(TPDAUIEngineCommand&) {
  PressKey(kKeyLeft);
}

void TPageInputBox::PressRight(TPDAUIEngineCommand&) {
  PressKey(kKeyRight);
}

void TPageInputBox::Copy(TPDAUIEngineCommand&) {
  if (txtValue != nullptr && engine != nullptr) engine->SetClipboardText(txtValue->GetSelectedText());
}

void TPageInputBox::RefreshKeyboard(TPDAUIEngineCommand&) {
  if (auto* keyboard = dynamic_cast<TPDAUIEngineElementKeyboardBox*>(kbbKeyboardBox)) keyboard->RefreshView();
}

// An "ok" that brings its text (a caller's, not the skin's) types it first.
void TPageInputBox::TypeAndAccept(TPDAUIEngineCommand& event) {
  if (event.argument.Length() > 0 && txtValue != nullptr) txtValue->SetAttribute("value", event.argument.Get_str());
  Accept();
}

void TPageInputBox::CancelIfYes(TPDAUIEngineCommand& event) {
  auto* box = dynamic_cast<TPageMessageBox*>(event.sender);
  // Anything but a yes leaves the page open with its text untouched.
  if (box == nullptr || box->resultCode != TPageMessageBox::kYes) return;
  Answer(0, CurrentText());
  Close(0);
}

void TPageInputBox::FitNewSize(TPDAUIEngineCommand&) {
  Relayout();
  Invalidate();
}

// The keyboard's "key<code>" types the character.
bool TPageInputBox::TypeKeyCode(const TPDAUIEngineCommand& event) {
  if (event.name.strncmp("key", 3) != 0 || event.name.Length() <= 3) return false;
  // "key65" passes 65, an "A".
  TypeCharacter(atoi(event.name.Get_str() + 3));
  return true;
}

void TPageInputBox::Load() {
  // The two arrays go together by position: an id and its member must stand at the same index, and
  // a new pair has to be added to both. An element the skin lacks stays null.
  const char* const ids[] = {"imgIcon", "lblTitle", "lblMessage", "lblUnits", "kbbKeyboardBox",
                             "btnOk",   "btnCopy",  "btnPaste",   "btnCancel"};
  TPDAUIEngineElement** const slots[] = {&imgIcon, &lblTitle, &lblMessage, &lblUnits, &kbbKeyboardBox,
                                         &btnOk,   &btnCopy,  &btnPaste,   &btnCancel};
  for (size_t i = 0; i < sizeof ids / sizeof ids[0]; ++i) *slots[i] = FindElementById(DString(ids[i]));
  txtValue = dynamic_cast<TPDAUIEngineElementTextBox*>(FindElementById(DString("txtValue")));
  DString shownTitle(title.Length() > 0 ? title : DString("{E1}"));
  app->EngineDoor().Sustituye_Id_Idioma(shownTitle);
  if (lblTitle != nullptr) lblTitle->SetText(shownTitle);
  // Runs after the title is set, because a label found for the linked element replaces it.
  TitleFromLabel();
  if (lblMessage != nullptr) lblMessage->SetText(message);
  if (imgIcon != nullptr) imgIcon->SetVisible(message.Length() > 0);
  if (lblMessage != nullptr) lblMessage->SetVisible(message.Length() > 0);
  if (kbbKeyboardBox != nullptr) kbbKeyboardBox->SetVisible(!engine->IsSmallScreenDevice());
  SetUpTextBox();
  // Comes after SetUpTextBox, so that the options of the kind win over the attributes copied from
  // the linked element. For a large number it also replaces the title set above.
  ApplyKind();
  if (lblUnits != nullptr) {
    lblUnits->SetText(units);
    lblUnits->SetVisible(units.Length() > 0);
  }
  Relayout();
}

void TPageInputBox::SetUpTextBox() {
  if (txtValue == nullptr) return;
  txtValue->SetAttribute("onCommandValueChanged", "textboxchanged");
  txtValue->SetAttribute("onCommandCursorChanged", "textboxcursorchanged");
  txtValue->onCommand = "ok";
  txtValue->SetAttribute("showVirtualKeyboardOnlyOnClick", "false");
  txtValue->SetAttribute("value", (edited ? lastText : initialValue).Get_str());
  // A text longer than the field holds is shown cut on a character start;
  // the engine library still gets the whole text back on a cancel.
  const int limit = txtValue->GetAttribute("maxLength").atoi();
  DString fitting;
  // With a limit of 5, "abcd€" takes 7 bytes and is shown as "abcd". A text that is not
  // well-formed UTF-8 makes CleanPaste fail and stays uncut.
  if (limit > 0 && txtValue->value.Length() > limit && CleanPaste(txtValue->value.Get_str(), limit, fitting)) {
    txtValue->SetAttribute("value", fitting.Get_str());
  }
  // The link yields null when there is no element to follow, and the skin's own attributes then
  // stay.
  if (TPDAUIEngineElement* element = m_element.Get()) {
    txtValue->SetAttribute("onlyAllowAppend", element->GetAttribute("onlyAllowAppend").Get_str());
    txtValue->SetAttribute("onlyAcceptKeyCharNumbers", element->GetAttribute("onlyAcceptKeyCharNumbers").Get_str());
    // A masked box (a password) stays masked while it is typed here.
    txtValue->SetAttribute("showAsteriscs", element->GetAttribute("showAsteriscs").Get_str());
  }
  // Selecting everything lets the first key replace the initial text. After an edit that would put
  // the user's input at risk, so the cursor goes to the end and Start moves it to its old place.
  if (selectInitialText && !edited) txtValue->SelectAll();
  else txtValue->cursor = txtValue->value.Length();
}

void TPageInputBox::ApplyKind() {
  auto* keyboard = dynamic_cast<TPDAUIEngineElementKeyboardBox*>(kbbKeyboardBox);
  const int kind = kindFlags & kKindMask;
  if (keyboard != nullptr) {
    if (kind == kText) keyboard->ShowLettersView();
    else if (kind == kNumber) keyboard->ShowSymbolsView();
    else keyboard->ShowDigitsView();
  }
  if (txtValue != nullptr) {
    if (kind != kText) txtValue->SetAttribute("onlyAcceptKeyCharNumbers", "true");
    if (kindFlags & kOnlyAppend) txtValue->SetAttribute("onlyAllowAppend", "true");
    if (kindFlags & kInsertAtEnd) txtValue->SetInsertAtEnd(true);
  }
  if (kindFlags & kNoCancelQuestion) askBeforeCancel = 0;
  // Here the message takes the title's place and its own label is hidden. The minus is excluded in
  // the box itself, in step with RefreshKeys, which does not offer it for this kind.
  if (kind == kLargeNumber) {
    if (lblTitle != nullptr) lblTitle->SetText(message);
    if (lblMessage != nullptr) lblMessage->SetVisible(false);
    if (txtValue != nullptr) txtValue->SetAttribute("fontSize", "42");
    if (lblUnits != nullptr) lblUnits->SetAttribute("fontSize", "38");
    if (txtValue != nullptr) txtValue->SetExcludedChars(DString("-"));
  }
  // Only the kind is kept once the options are in place.
  kindFlags = kind;
}

// Looks among the element's direct siblings for the label whose "for" names it; the first match
// wins. Colons turn into spaces, so "Name:" becomes "Name ". Without a parent box, an id or a
// match, the title set before stays.
void TPageInputBox::TitleFromLabel() {
  TPDAUIEngineElement* element = m_element.Get();
  auto* parentBox = element != nullptr ? dynamic_cast<TPDAUIEngineElementBox*>(element->parent) : nullptr;
  if (parentBox == nullptr || lblTitle == nullptr || element->id.Length() == 0) return;
  for (int i = 0; i < parentBox->ChildCount(); ++i) {
    TPDAUIEngineElement* forLabel = parentBox->ChildAt(i);
    if (forLabel == nullptr || forLabel->GetAttribute("for").Strcmp(element->id.Get_str()) != 0) continue;
    DString text(forLabel->label);
    for (int c = 0; c < text.Length(); ++c) {
      if (text[c] == ':') text[c] = ' ';
    }
    lblTitle->SetText(text);
    return;
  }
}

void TPageInputBox::TypeCharacter(int character) {
  if (txtValue == nullptr) return;
  bool handled = false, noMore = false;
  Watch alive(this);
  txtValue->OnChar(character, handled, noMore);
  // OnChar may have closed and freed the page through a command, so no member may be touched
  // before this check.
  if (!alive.PageAlive()) return;
  MarkEdited();
  RefreshKeys();
}

// A key on the screen counts as a full stroke, down and then up. The page is checked after each
// half, since either may run commands. Only backspace marks the text as edited; the arrows just
// move the cursor.
void TPageInputBox::PressKey(int keyCode) {
  if (txtValue == nullptr) return;
  Watch alive(this);
  bool handled = false, noCharacters = false;
  txtValue->OnKeyDown(keyCode, handled, noCharacters);
  if (!alive.PageAlive() || txtValue == nullptr) return;
  handled = false;
  txtValue->OnKeyUp(keyCode, handled, 0);
  if (!alive.PageAlive()) return;
  if (keyCode == kKeyBackspace) MarkEdited();
  RefreshKeys();
}

void TPageInputBox::Paste(TPDAUIEngineCommand&) {
  if (txtValue == nullptr || engine == nullptr) return;
  const DString clip = engine->GetClipboardText();
  const int limit = txtValue->GetAttribute("maxLength").atoi();
  const int selected = txtValue->GetSelectedText().Length();
  // The selection will be replaced, so its length is free again: limit 10, 8 bytes in the box and
  // 3 selected leave 10 - (8 - 3) = 5. Without a limit, -1 tells CleanPaste not to cut.
  const int room = limit > 0 ? limit - (txtValue->value.Length() - selected) : -1;
  DString text;
  bool fits = CleanPaste(clip.Get_str(), room, text);
  // A number box takes only what its keys could type.
  if (fits && (kindFlags & kKindMask) != kText) fits = std::strspn(text.Get_str(), "0123456789.,-") == static_cast<size_t>(text.Length());
  // One wrong character refuses the whole paste: for a number "12,5" goes in, while "12 km" stops
  // matching after 2 of its 5 characters and brings the notice.
  if (!fits) {
    DString notice(kNotText);
    app->EngineDoor().Sustituye_Id_Idioma(notice);
    dialog_notices::ShowInformation(*app, notice);
    return;
  }
  // Nothing left, because the clipboard was empty or the box is full, ends quietly without marking
  // an edit.
  if (text.Length() == 0) return;
  Watch alive(this);
  txtValue->InsertText(text);
  if (!alive.PageAlive()) return;
  MarkEdited();
  RefreshKeys();
}

void TPageInputBox::MarkEdited(TPDAUIEngineCommand&) {
  MarkEdited();
}

// lastText and cursor must follow each change, as they are what remains when the text box is gone:
// CurrentText and the destructor read them.
void TPageInputBox::MarkEdited() {
  edited = 1;
  if (txtValue == nullptr) return;
  lastText = txtValue->value;
  cursor = txtValue->cursor;
}

void TPageInputBox::RefreshKeys(TPDAUIEngineCommand&) {
  RefreshKeys();
}

void TPageInputBox::RefreshKeys() {
  if (txtValue == nullptr) return;
  // The cursor is held to the text's length before it decides which keys can work.
  const int n = txtValue->value.Length(), c = std::min(txtValue->cursor, n);
  keyboard_keys::Enable(kbbKeyboardBox, "left", c > 0);
  keyboard_keys::Enable(kbbKeyboardBox, "back", c > 0);
  keyboard_keys::Enable(kbbKeyboardBox, "right", c < n);
  if (btnCopy != nullptr) btnCopy->SetEnabled(txtValue->GetSelectedText().Length() > 0);
  if (btnPaste != nullptr) btnPaste->SetEnabled(true);
  auto* keyboard = dynamic_cast<TPDAUIEngineElementKeyboardBox*>(kbbKeyboardBox);
  // Comparing kindFlags directly works because ApplyKind has stripped the option bits. With "12"
  // and the cursor at its end the digits, '.' and ',' are offered; with "1.5" only digits, as one
  // separator is enough; the minus only at position 0 of a text without one.
  if (keyboard != nullptr && kindFlags == kNumber) {
    const DString& text = txtValue->value;
    DString allowed("1234567890");
    if (c > 0 && text.FindChar('.') < 0 && text.FindChar(',') < 0) allowed << ".,";
    if (c == 0 && text.FindChar('-') < 0) allowed << "-";
    keyboard->SetAllowedChars(allowed);
  } else if (keyboard != nullptr && kindFlags == kLargeNumber) {
    keyboard->SetAllowedChars(DString("1234567890."));
  }
  Invalidate();
}

void TPageInputBox::Accept() {
  acceptedText = CurrentText();
  // The answer is recorded before anything else is called. From then on OnCommand drops events
  // that come back to the page, and the destructor cannot report a cancel.
  Answer(1, acceptedText);
  Watch alive(this);
  // The element gets the text first and raises its command second, so its handler reads the new
  // value. That handler may destroy this page, which is why the check comes before returnEvent is
  // touched.
  if (TPDAUIEngineElement* element = m_element.Get()) {
    element->SetAttribute("value", acceptedText.Get_str());
    element->Invalidate();
    if (!element->onCommand.IsEmpty()) element->RaiseCommand(element->onCommand, 0, 0, false);
    if (!alive.PageAlive()) return;
    // The edited element took the answer: nobody else is told.
    returnEvent.name = "";
  }
  returnEvent.argument = acceptedText;
  Close(1);
  if (closeAllOnOk && engine != nullptr) engine->ClosePagesUntilFirst(0);
}

void TPageInputBox::Cancel(TPDAUIEngineCommand&) {
  // The question comes only for an edited text that is not empty, and not when kNoCancelQuestion
  // was set. The reply arrives later in CancelIfYes, so nothing is closed yet.
  if (edited && CurrentText().Length() > 0 && askBeforeCancel) {
    TPDAUIEngineCommand ask(this, "showCancelAdvice");
    OnCommand(ask);
    return;
  }
  // An unedited box hands back initialValue and not the shown text, which may have been cut to the
  // limit.
  Answer(0, edited ? CurrentText() : initialValue);
  Close(0);
}

void TPageInputBox::AskBeforeCancel(TPDAUIEngineCommand&) {
  DString question("{E318}");
  app->EngineDoor().Sustituye_Id_Idioma(question);
  dialog_notices::AskYesNo(*app, question, "showCancelAdviceEnd");
}

// The first answer stands and later calls do nothing. The flag and the text are set before
// EndInputText, so a call that comes back in finds the page already answered. Without answerEngine
// the text is only kept for CurrentText.
void TPageInputBox::Answer(int answer, const DString& text) {
  if (m_answered) return;
  m_answered = true;
  m_answerText = text;
  if (answerEngine) app->EngineDoor().EndInputText(answer, text.Get_str());
}
