/*
 * Types into text boxes of the "texts" page and checks the stored bytes, the cursor and the
 * commands raised. OpenBox comes first: it opens the page, gives the box the focus and empties
 * page->received, so that counts start at zero. Type sends characters and Key sends key codes
 * straight to the box, with Ctrl and Shift passed through the engine. Cursor positions and length
 * limits are in bytes of UTF-8, which is why many cases use characters of two or three bytes.
 * TTestPeer reaches the members a test cannot name directly.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Clipboard.h"
#include "PDAUIEngineLength.h"
#include "ElementTesting.h"
#include "elements/PDAUIEngineElementTextBox.h"
#include "TestPeer.h"

namespace {

using zw_elementtest::ElementFixture;
using zw_elementtest::SkinPage;
using Box = TPDAUIEngineElementTextBox;

// Whether the bytes are well-formed UTF-8.
bool ValidUtf8(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // The lead byte gives the length: 0xE2 >> 4 is 14, so three bytes. A continuation byte such as
    // 0xA9 fits none of the patterns and gives 0, which is refused as a start.
    const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    // Checked before the inner loop, which would otherwise read past the end of a character cut
    // short.
    if (n == 0 || i + n > text.size()) return false;
    for (size_t k = 1; k < n; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += n;
  }
  return true;
}

class TextBox : public ElementFixture {
 protected:
  Box* OpenBox(const char* name) {
    page = Open("texts");
    Box* box = dynamic_cast<Box*>(page->Find(name));
    if (box != nullptr) page->SetFocus(box);
    // After SetFocus, so that commands raised by the change of focus are not counted.
    page->received.clear();
    return box;
  }
  static std::string Value(Box* box) { return box->value.Get_str(); }
  static void Type(Box* box, std::initializer_list<int> characters) {
    for (int c : characters) {
      bool handled = false, noMore = false;
      box->OnChar(c, handled, noMore);
      // Refused characters too must be reported as handled.
      EXPECT_TRUE(handled);
    }
  }
  void Key(Box* box, int key, bool ctrl = false, bool shift = false) {
    engine.ctrlHeld = ctrl ? 1 : 0;
    engine.shiftHeld = shift ? 1 : 0;
    bool handled = false, noCharacters = false;
    box->OnKeyDown(key, handled, noCharacters);
    // Let go at once, or the next key would still count as pressed with Ctrl or Shift.
    engine.ctrlHeld = engine.shiftHeld = 0;
  }
  int Count(const char* command) const {
    return static_cast<int>(std::count(page->received.begin(), page->received.end(), command));
  }

  SkinPage* page = nullptr;
};

TEST_F(TextBox, Utf8TextIsEditedByWholeCharacters) {
  Box* box = OpenBox("name");
  ASSERT_NE(box, nullptr);
  // 0 lifts the limit; the text below needs 7 bytes and the skin allows this box 6.
  TTestPeer::MaxLength(*box) = 0;
  Type(box, {'a', 0xE9, 0x20AC, 'b'});
  EXPECT_EQ(Value(box), "a\xC3\xA9\xE2\x82\xAC" "b");
  // 1 + 2 + 3 + 1 bytes. Going left then steps over "b" to 6 and over the whole euro sign to 3.
  EXPECT_EQ(box->cursor, 7);
  Key(box, 0x25);
  Key(box, 0x25);
  EXPECT_EQ(box->cursor, 3);
  // Key 8 is Backspace: both bytes of the e acute go, and the cursor falls from 3 to 1.
  Key(box, 8);
  EXPECT_EQ(Value(box), "a\xE2\x82\xAC" "b");
  EXPECT_EQ(box->cursor, 1);
  // Delete takes the three bytes of the euro sign after the cursor.
  Key(box, 0x2E);
  EXPECT_EQ(Value(box), "ab");
  // Shift and Ctrl moves, deletes and taps never stand inside a character.
  Type(box, {0x4E2D, 0x6587});
  for (int px = 0; px < box->width; px += 3) {
    const int at = box->CharIndexAtX(px);
    // Inside the text, the byte at the position must not be a continuation byte (binary 10xxxxxx).
    EXPECT_TRUE(at == 0 || at >= box->value.Length() || (box->value[at] & 0xC0) != 0x80) << px;
  }
  // Home, then two steps right with Shift: the selection holds "a" and the first three-byte
  // character.
  Key(box, 0x24);
  Key(box, 0x27, false, true);
  Key(box, 0x27, false, true);
  EXPECT_EQ(std::string(box->GetSelectedText().Get_str()), "a\xE4\xB8\xAD");
  Key(box, 8);
  EXPECT_TRUE(ValidUtf8(Value(box)));
  EXPECT_EQ(Value(box), "\xE6\x96\x87" "b");
}

TEST_F(TextBox, TheLengthLimitCountsBytesAndRefusesWholeCharacters) {
  Box* box = OpenBox("name");
  Type(box, {'1', '2', '3', '4'});
  EXPECT_EQ(Count("changed"), 4);
  // Five bytes and a euro sign of three would pass six: refused, yet handled and the cursor reported.
  Type(box, {'5', 0x20AC});
  EXPECT_EQ(Value(box), "12345");
  EXPECT_EQ(Count("changed"), 5);
  // One for each character typed, the refused one included, while "changed" counts only the five
  // that went in.
  EXPECT_EQ(Count("moved"), 6);
  // Five bytes are in use: the e acute needs two and is refused, "x" fills the sixth, and "7"
  // finds no room.
  Type(box, {0xE9, 'x', '7'});
  EXPECT_EQ(Value(box), "12345x");
  // A lone surrogate half is no character.
  TTestPeer::MaxLength(*box) = 0;
  Type(box, {0xD83D});
  EXPECT_EQ(Value(box), "12345x");
}

TEST_F(TextBox, TheNumericFilter) {
  Box* box = OpenBox("number");
  ASSERT_NE(box, nullptr);
  // A sign is taken only at the start and a single decimal separator is allowed, so "-", "a", the
  // later "." and "," and "+" all drop out.
  Type(box, {'3', '-', 'a', ',', '5', '.', ',', '+'});
  EXPECT_EQ(Value(box), "3,5");
  Key(box, 0x24);
  Type(box, {'-'});
  EXPECT_EQ(Value(box), "-3,5");
  box->value = "";
  // The value was assigned as a plain field, so the cursor is put back to the start beside it.
  box->cursor = 0;
  box->SetExcludedChars(DString("-"));
  Type(box, {'-', '+'});
  EXPECT_EQ(Value(box), "+");
}

// A number typed in a right-to-left language is kept in the order typed,
// and the arrows move over it as it reads, left to right; text of that
// language still takes Left as forward.
TEST_F(TextBox, RightToLeftNumbersKeepTheOrderTyped) {
  Box* box = OpenBox("number");
  engine.skinSettings.rightToLeft = 1;
  Type(box, {'1', '2', '3'});
  EXPECT_EQ(Value(box), "123");
  EXPECT_EQ(box->cursor, 3);
  Key(box, 0x25);
  EXPECT_EQ(box->cursor, 2);
  box->cursor = 1;
  Type(box, {'9'});
  EXPECT_EQ(Value(box), "1923");
  Key(box, 8);
  EXPECT_EQ(Value(box), "123");
  EXPECT_EQ(box->cursor, 1);
  Key(box, 0x2E);
  EXPECT_EQ(Value(box), "13");
  box->value = "12345";
  // Anchor 0 and cursor 2 select "12", which Backspace removes as a whole.
  TTestPeer::SelectionAnchor(*box) = 0;
  box->cursor = 2;
  Key(box, 8);
  EXPECT_EQ(Value(box), "345");
  EXPECT_EQ(box->cursor, 0);
  Box* name = OpenBox("name");
  Type(name, {'a', 'b'});
  Key(name, 0x25);
  // Left means forward here, and the cursor already stands at the end, so it stays at 2; Right
  // then takes it back to 1.
  EXPECT_EQ(name->cursor, 2);
  Key(name, 0x27);
  EXPECT_EQ(name->cursor, 1);
  engine.skinSettings.rightToLeft = 0;
}

TEST_F(TextBox, CutCopyAndPasteGoThroughTheClipboard) {
  Box* box = OpenBox("name");
  Type(box, {'a', 'b', 'c'});
  Clipboard::SetTextBuf(DString("keep"));
  box->SelectAll();
  Key(box, 'X', true);
  EXPECT_EQ(Value(box), "");
  // Ctrl+X empties the box but leaves the clipboard's text as it was.
  EXPECT_EQ(std::string(Clipboard::GetTextBuf().Get_str()), "keep");
  Type(box, {0xE9, 'z'});
  box->SelectAll();
  Key(box, 'c', true);
  EXPECT_EQ(std::string(Clipboard::GetTextBuf().Get_str()), "\xC3\xA9z");
  // Pasting keeps the text whole, even past the length limit.
  Clipboard::SetTextBuf(DString("12345\xE2\x82\xAC"));
  // End drops the selection, so the paste is added behind the text: 3 + 8 = 11 bytes, although the
  // limit is 6.
  Key(box, 0x23);
  Key(box, 'V', true);
  EXPECT_EQ(Value(box), "\xC3\xA9z12345\xE2\x82\xAC");
  EXPECT_TRUE(ValidUtf8(Value(box)));
  EXPECT_TRUE(box->modified);
}

TEST_F(TextBox, BackspaceAtTheStartAndDeleteAtTheEnd) {
  Box* box = OpenBox("name");
  Type(box, {'a'});
  page->received.clear();
  box->modified = false;
  Key(box, 0x23);
  Key(box, 0x2E);
  EXPECT_EQ(Count("changed"), 1);
  // Delete at the end raises "changed" without marking the box as modified, whereas Backspace at
  // the start does both. The text stays the same in either case.
  EXPECT_FALSE(box->modified);
  Key(box, 0x24);
  Key(box, 8);
  EXPECT_EQ(Count("changed"), 2);
  EXPECT_TRUE(box->modified);
  EXPECT_EQ(Value(box), "a");
  // Focus loss hands the change over with onCommand.
  page->SetFocus(page->Find("number"));
  EXPECT_EQ(Count("done"), 1);
  EXPECT_FALSE(box->modified);
}

TEST_F(TextBox, OverwriteFieldsAndNumericSteps) {
  Box* box = OpenBox("field");
  ASSERT_NE(box, nullptr);
  box->cursor = 0;
  Type(box, {'7'});
  // The typed "7" replaces the "1" of "12", and the value is filled up with spaces to the field's
  // five bytes.
  EXPECT_EQ(Value(box), "72   ");
  EXPECT_EQ(box->cursor, 1);
  // Non-ASCII characters are refused in a fixed-width field.
  Type(box, {0xE9});
  EXPECT_EQ(Value(box), "72   ");
  // A tap beyond the last position lands on position 4.
  engine.PaintNow();
  box->OnMouseDown(box->width - 1, 5, 0, 0, 0);
  EXPECT_EQ(box->cursor, 4);
  box->value = "7";
  TTestPeer::MaxLength(*box) = 3;
  Key(box, 0x26);
  // 7 + 1 = 8, filled with zeros to the limit of 3 because the box overwrites. With overwrite off,
  // as below, 0 - 1 gives a plain "-1".
  EXPECT_EQ(Value(box), "008");
  box->overwrite = false;
  box->value = "0";
  Key(box, 0x28);
  EXPECT_EQ(Value(box), "-1");
}

TEST_F(TextBox, TheCursorStandsOnACharacterStartWhateverPlacesIt) {
  // "abc", e acute in bytes 3-4, "d": a field of five bytes ends inside the e.
  const char* kField = "abc\xC3\xA9" "d";
  // "a", the euro sign in bytes 1-3, "b".
  const char* kEuro = "a\xE2\x82\xAC" "b";
  const struct {
    const char* what;
    const char* box;
    std::function<void(Box*)> place;
    int cursor;
    const char* typed;
  } cases[] = {
      {"a tap beyond the field's end", "field",
       [&](Box* b) {
         // The field's last position is 4, the second byte of the e acute, so the cursor steps
         // back to 3. The "x" typed there overwrites both bytes and leaves "abcxd".
         b->value = kField;
         engine.PaintNow();
         b->OnMouseDown(b->width - 1, 5, 0, 0, 0);
       },
       3, "abcxd"},
      {"the field's cursor kept in view", "field",
       [&](Box* b) {
         b->value = kField;
         // 6 is the end of the text but beyond the five-byte field; brought back into it, the
         // cursor again must not stop at 4.
         b->cursor = 6;
         b->KeepCursorVisible();
       },
       3, "abcxd"},
      {"a new value", "name",
       [&](Box* b) {
         // In the new value, position 2 lies inside the euro sign, whose first byte is at 1.
         b->cursor = 2;
         b->SetAttribute("value", kEuro);
       },
       1, "ax\xE2\x82\xAC" "b"},
      {"a drop", "name",
       [&](Box* b) {
         b->cursor = 2;
         b->OnDrop(0, 0, VectorS<DString>(), DString(kEuro), false);
       },
       1, "ax\xE2\x82\xAC" "b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Box* box = OpenBox(c.box);
    ASSERT_NE(box, nullptr);
    c.place(box);
    EXPECT_EQ(box->cursor, c.cursor);
    // Typing shows that the position can be used: an insert inside a character would break the
    // UTF-8.
    Type(box, {'x'});
    EXPECT_TRUE(ValidUtf8(Value(box)));
    EXPECT_EQ(Value(box), c.typed);
    engine.ClosePage(page, true);
  }
}

TEST_F(TextBox, TheLengthLimitIsBoundedAndAFieldIsPaddedAtOnce) {
  Box* box = OpenBox("field");
  ASSERT_NE(box, nullptr);
  box->SetAttribute("maxLength", "2000000000");
  // The limit is cut down as the attribute is set, because the Up key below pads the value to its
  // full length.
  EXPECT_EQ(TTestPeer::MaxLength(*box), kMaxSkinLength);
  box->value = "7";
  Key(box, 0x26);
  EXPECT_EQ(box->value.Length(), kMaxSkinLength);
  EXPECT_EQ(Value(box).substr(Value(box).size() - 3), "008");
  // The first character that is not a zero is the last one, so the padding is zeros throughout.
  EXPECT_EQ(Value(box).find_first_not_of('0'), Value(box).size() - 1);
  // A compiled record cannot carry a larger one either.
  TTestPeer::MaxLength(*box) = 2000000000;
  box->value = "12";
  Compile(*page, "texts");
  engine.ClosePage(page, true);
  box = OpenBox("field");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(std::string(page->loadedFileName.Get_str()), "texts");
  EXPECT_EQ(TTestPeer::MaxLength(*box), kMaxSkinLength);
}

TEST_F(TextBox, MaskedTextShowsTheLastTypedCharacterUntilTheBlink) {
  Box* box = OpenBox("pin");
  ASSERT_NE(box, nullptr);
  Type(box, {'x'});
  // Emptied before each paint, so that only the strings of that paint are searched.
  renderer->drawn.clear();
  engine.PaintNow();
  ASSERT_FALSE(renderer->drawn.empty());
  // The box starts with "secret": six asterisks, then the new character in clear.
  EXPECT_NE(std::find(renderer->drawn.begin(), renderer->drawn.end(), "******x"), renderer->drawn.end());
  TTestPeer::BlinkOn(*box) = true;
  // With the blink on, this tick ends the time in which the last character can be read, and the
  // next paint masks all seven.
  box->OnTimer(750, 0);
  renderer->drawn.clear();
  engine.PaintNow();
  EXPECT_NE(std::find(renderer->drawn.begin(), renderer->drawn.end(), "*******"), renderer->drawn.end());
  EXPECT_EQ(Value(box), "secretx");
}

TEST_F(TextBox, XmlAndCompiledBoxesLoadAlike) {
  Box* box = OpenBox("field");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->timerInterval, 750u);
  Compile(*page, "texts");
  engine.ClosePage(page, true);
  box = OpenBox("field");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(std::string(page->loadedFileName.Get_str()), "texts");
  // From here on the values come from the compiled page and must equal what the XML gave.
  EXPECT_EQ(Value(box), "12");
  EXPECT_TRUE(box->overwrite);
  EXPECT_EQ(TTestPeer::MaxLength(*box), 5);
  EXPECT_TRUE(TTestPeer::UseUpDownKeysToUpdateNumericValue(*box));
  auto* name = dynamic_cast<Box*>(page->Find("name"));
  EXPECT_EQ(std::string(TTestPeer::OnCommandCursorChanged(*name).Get_str()), "moved");
  EXPECT_EQ(std::string(name->GetAttribute("maxLength").Get_str()), "6");
  EXPECT_FALSE(TTestPeer::ShowVirtualKeyboard(*name));
}

}  // namespace
