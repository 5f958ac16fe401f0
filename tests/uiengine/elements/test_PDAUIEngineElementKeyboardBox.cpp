/*
 * Drives an on-screen keyboard through its layout string, views, allowed characters and key
 * repeat, and checks the commands that reach its page. A layout holds views separated by a bar,
 * each opened by a marker character, and the change-view command steps through them and wraps
 * around. The tests reach the inner boxes and special keys through TTestPeer. Further tests cover
 * the keyboard's size under one skin and screen, a keyboard opened without keys, and whether a
 * key's kept picture ever differs from a fresh drawing.
 */
#include <functional>

#include "DibIG.h"
#include "ElementKindTesting.h"
#include "IDC.h"
#include "elements/PDAUIEngineElementButton.h"
#include "elements/PDAUIEngineElementKeyboardBox.h"
#include "TestPeer.h"

namespace {

using zw_elementtest::KindFixture;
using zw_elementtest::SkinPage;

using Keyboard = TPDAUIEngineElementKeyboardBox;
using Button = TPDAUIEngineElementButton;

class Keyboards : public KindFixture {
 protected:
  // The labels of the grid's keys, rows of a three-row view separated by "/".
  static std::string Keys(Keyboard* kb) {
    // A letters view nests its keys in row boxes, while the other views put them straight into the
    // grid, so the cast tells the two apart. A key without a label counts as a space, which keeps
    // its place visible in the result.
    std::string out;
    for (int i = 0; i < TTestPeer::KeysBox(*kb)->ChildCount(); ++i) {
      TPDAUIEngineElement* child = TTestPeer::KeysBox(*kb)->ChildAt(i);
      if (auto* row = dynamic_cast<TPDAUIEngineElementBox*>(child)) {
        if (!out.empty()) out += "/";
        for (int j = 0; j < row->ChildCount(); ++j) out += row->ChildAt(j)->label.Get_str();
      } else {
        out += child->label.IsEmpty() ? " " : child->label.Get_str();
      }
    }
    return out;
  }
  // Works for views whose keys lie directly in the grid. In a letters view the child is a row, the
  // cast fails and the result is null.
  Button* KeyAt(Keyboard* kb, int index) { return dynamic_cast<Button*>(TTestPeer::KeysBox(*kb)->ChildAt(index)); }
  // The first letter key, given the rounded look of a skin's keys.
  static Button* RoundedLetterKey(Keyboard* kb) {
    auto* row = dynamic_cast<TPDAUIEngineElementBox*>(TTestPeer::KeysBox(*kb)->ChildAt(0));
    auto* key = row != nullptr ? dynamic_cast<Button*>(row->ChildAt(0)) : nullptr;
    if (key == nullptr) return nullptr;
    // One background per state: the loop runs to kStateCount, so a new state needs a new entry
    // here.
    const char* const backgrounds[] = {"#3A444E", "#2F6FB0", "#2A3138", "#3A444E", "#3A444E"};
    for (int s = 0; s < TPDAUIEngineElement::kStateCount; ++s) {
      // Round corners leave backdrop pixels inside the key's rectangle, so a kept picture is valid
      // for one backdrop and not for another.
      key->style.borders[s].Parse(DString("Round 1 #56616C 6"));
      key->style.backgrounds[s].Parse(DString(backgrounds[s]), nullptr);
    }
    return key;
  }
  // The key drawn alone at (10, 10) of a picture filled with the backdrop.
  static std::vector<uint32_t> DrawKey(Button& key, uint32_t backdrop) {
    TDibIG picture;
    picture.Crea(kSide, -kSide, 32);
    picture.SetAllPixels(TColorIG(backdrop));
    IDC dc(&picture);
    // Taking away the key's own position cancels it: a key at x 30 gets the offset -20 and is
    // drawn at 10, wherever the layout put it.
    key.Paint(dc, 10 - key.x, 10 - key.y);
    std::vector<uint32_t> pixels;
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) pixels.push_back(picture.GetPixel(x, y).GetRGB());
    }
    return pixels;
  }
  static std::vector<uint32_t> DrawKeyAfresh(Button& key, uint32_t backdrop) {
    // With pictures off the key has to draw itself in full, which gives the reference to compare
    // with. The flag is set to true afterwards whatever it was, so callers should start with it
    // on.
    key.keepsPictures = false;
    std::vector<uint32_t> pixels = DrawKey(key, backdrop);
    key.keepsPictures = true;
    return pixels;
  }
  static constexpr int kSide = 160;
  static constexpr uint32_t kBackdrop = 0x2C2620;
};

TEST_F(Keyboards, XmlAndCompiledPagesAgree) {
  SkinPage* page = ExpectCompiledLikeXml("keyboard");
  auto* kb = Get<Keyboard>(page, "kb");
  EXPECT_EQ(kb->ChildCount(), 2);
  EXPECT_EQ(TTestPeer::BottomRow(*kb)->ChildCount(), 7);
}

TEST_F(Keyboards, TheDefaultLayoutKeepsQwertyInThreeCentredRows) {
  SkinPage* page = Open("keyboard");
  auto* kb = Get<Keyboard>(page, "kb");
  ASSERT_EQ(kb->views.size(), 3u);
  // Spaces in the layout part the rows. The first has ten letters, hence ten columns in its row
  // box, while the outer grid has a single column of rows.
  EXPECT_STREQ(kb->views[0].Get_str(), "@QWERTYUIOP ASDFGHJKL ZXCVBNM");
  EXPECT_EQ(Keys(kb), "QWERTYUIOP/ASDFGHJKL/ZXCVBNM");
  EXPECT_EQ(TTestPeer::KeysBox(*kb)->layoutColumns, 1);
  EXPECT_EQ(dynamic_cast<TPDAUIEngineElementBox*>(TTestPeer::KeysBox(*kb)->ChildAt(0))->layoutColumns, 10);
  EXPECT_EQ(TTestPeer::KeysBox(*kb)->ChildAt(1)->align, TPDAUIEngineElement::kCenter);
  EXPECT_TRUE(TTestPeer::CapitalKey(*kb)->visible);
  EXPECT_FALSE(TTestPeer::DotKey(*kb)->visible);
  EXPECT_STREQ(TTestPeer::ChangeViewKey(*kb)->label.Get_str(), "123 ");
}

TEST_F(Keyboards, EachViewSendsItsKeyCommands) {
  SkinPage* page = Open("keyboard");
  auto* kb = Get<Keyboard>(page, "kb");
  engine.PaintNow();
  // Letters: a tap on the first key of the first row.
  auto* row = dynamic_cast<TPDAUIEngineElementBox*>(TTestPeer::KeysBox(*kb)->ChildAt(0));
  // This tap goes through the engine, which takes page coordinates, so the key's absolute
  // rectangle is needed. The later keys are called directly with local ones.
  TRectIG rect;
  row->ChildAt(0)->GetAbsoluteRect(rect);
  engine.OnPointerDown(rect.left + 2, rect.top + 2, 0);
  engine.OnPointerUp(rect.left + 2, rect.top + 2, 0);
  // Digits, then symbols, then the letters again.
  TPDAUIEngineCommand toDigits(TTestPeer::ChangeViewKey(*kb), "changeview");
  kb->OnCommand(toDigits);
  EXPECT_EQ(Keys(kb), "7894561230-+");
  EXPECT_EQ(TTestPeer::KeysBox(*kb)->layoutColumns, 3);
  EXPECT_EQ(TTestPeer::KeysBox(*kb)->layoutRows, 4);
  EXPECT_TRUE(TTestPeer::DotKey(*kb)->visible);
  EXPECT_FALSE(TTestPeer::SpaceKey(*kb)->visible);
  bool handled = false;
  KeyAt(kb, 0)->OnMouseDown(1, 1, 0, 0, 0);
  // Lets the key's timer fire between press and release. The key55 command must still arrive once,
  // not once for the tick and again for the release.
  zw_clock::Advance(20);
  engine.OnTimerTick();
  KeyAt(kb, 0)->OnMouseUp(1, 1, 0, handled);
  TTestPeer::DotKey(*kb)->OnMouseUp(1, 1, 0, handled);
  TPDAUIEngineCommand change(TTestPeer::ChangeViewKey(*kb), "changeview");
  kb->OnCommand(change);
  // The views run 0, 1, 2 and then back to 0, so the third change shows the letters again.
  EXPECT_EQ(TTestPeer::CurrentView(*kb), 2);
  KeyAt(kb, 0)->OnMouseDown(1, 1, 0, 0, 0);
  KeyAt(kb, 0)->OnMouseUp(1, 1, 0, handled);
  // These keys raise their command on the release alone, with no press before it.
  for (Button* key : {TTestPeer::SpaceKey(*kb), TTestPeer::BackKey(*kb), TTestPeer::LeftKey(*kb), TTestPeer::RightKey(*kb)}) key->OnMouseUp(1, 1, 0, handled);
  kb->OnCommand(change);
  EXPECT_EQ(TTestPeer::CurrentView(*kb), 0);
  // The number after "key" is the character code: 81 is Q, 55 is 7, 46 is the dot and 48 is 0, the
  // first key of the symbols view.
  EXPECT_EQ(page->received,
            (std::vector<std::string>{"key81", "key55", "key46", "key48", "space", "back", "left", "right"}));
}

TEST_F(Keyboards, CapitalsAllowedCharactersAndTheBackKey) {
  SkinPage* page = Open("keyboard");
  auto* kb = Get<Keyboard>(page, "kb");
  // The command reads the shown state of the capital key, so it is released first. The letters
  // then turn small, and the first key sends 113, the code of q.
  TTestPeer::CapitalKey(*kb)->showPressed = 0;
  TPDAUIEngineCommand capital(TTestPeer::CapitalKey(*kb), "capital");
  kb->OnCommand(capital);
  EXPECT_EQ(Keys(kb), "qwertyuiop/asdfghjkl/zxcvbnm");
  EXPECT_STREQ(dynamic_cast<TPDAUIEngineElementBox*>(TTestPeer::KeysBox(*kb)->ChildAt(0))->ChildAt(0)->onCommand.Get_str(),
               "key113");
  kb->SetAllowedChars(DString("0123456789"));
  // The row is kept across the later SetAllowedChars calls, which therefore have to switch the
  // existing keys on and off and not rebuild them.
  auto* row = dynamic_cast<TPDAUIEngineElementBox*>(TTestPeer::KeysBox(*kb)->ChildAt(1));
  for (int i = 0; i < row->ChildCount(); ++i) EXPECT_FALSE(row->ChildAt(i)->enabled) << i;
  EXPECT_FALSE(TTestPeer::SpaceKey(*kb)->enabled);
  kb->SetAllowedChars(DString("A"));
  // The row was last seen in small letters, yet a capital A enables its first key: case does not
  // matter here.
  EXPECT_TRUE(row->ChildAt(0)->enabled);
  EXPECT_FALSE(row->ChildAt(1)->enabled);
  // A lone star allows every character again, the space included.
  kb->SetAllowedChars(DString("*"));
  for (int i = 0; i < row->ChildCount(); ++i) EXPECT_TRUE(row->ChildAt(i)->enabled) << i;
  EXPECT_TRUE(TTestPeer::SpaceKey(*kb)->enabled);
  kb->SetAttribute("showBackKey", "false");
  EXPECT_FALSE(TTestPeer::BackKey(*kb)->visible);
  kb->SetAttribute("showBackKey", "true");
  EXPECT_TRUE(TTestPeer::BackKey(*kb)->visible);
}

TEST_F(Keyboards, AHeldKeyRepeatsFasterAndRestsOnRelease) {
  SkinPage* page = Open("keyboard");
  auto* kb = Get<Keyboard>(page, "kb");
  kb->SetLayout(DString("#0123456789"));
  kb->ShowView(0);
  // With a single view there is nothing to change to, so the key for it is hidden.
  EXPECT_FALSE(TTestPeer::ChangeViewKey(*kb)->visible);
  // The digits come out in keypad order with minus and plus added, not in the order the layout
  // lists them.
  EXPECT_EQ(Keys(kb), "7894561230-+");
  Button* seven = KeyAt(kb, 0);
  seven->OnMouseDown(1, 1, 0, 0, 0);
  std::vector<uint32_t> intervals;
  for (int i = 0; i < 3; ++i) {
    // 600 is longer than the longest interval, 500, so each tick fires the timer. The first firing
    // sets the long wait before repeating, and the later ones set the short 50.
    zw_clock::Advance(600);
    engine.OnTimerTick();
    intervals.push_back(seven->timerInterval);
  }
  EXPECT_EQ(intervals, (std::vector<uint32_t>{500, 50, 50}));
  bool handled = false;
  seven->OnMouseUp(1, 1, 0, handled);
  // The release's "unkey" stays in the keyboard.
  EXPECT_EQ(seven->timerInterval, 10u);
  EXPECT_EQ(page->received.back(), "key55");
}

TEST_F(Keyboards, DegenerateLayouts) {
  SkinPage* page = Open("keyboard");
  auto* kb = Get<Keyboard>(page, "kb");
  // An empty layout has no view to show, so the calls after it, with indices below and above the
  // range, just have to return.
  kb->SetLayout(DString(""));
  TPDAUIEngineCommand change(TTestPeer::ChangeViewKey(*kb), "changeview");
  kb->OnCommand(change);
  kb->ShowView(-1);
  kb->ShowView(5);
  // Three views with markers but no characters. Index 7 lies outside them, and the keyboard ends
  // up at view 0.
  kb->SetLayout(DString("@|#|!"));
  kb->ShowView(7);
  EXPECT_EQ(TTestPeer::CurrentView(*kb), 0);
  kb->SetAllowedChars(DString(""));
  page->UpdateLayout();
  engine.PaintNow();
}

TEST_F(Keyboards, TheMorvantaSkinOnA240SquareScreenGetsAKeyboard80High) {
  struct Case {
    const char* skin;
    int width;
    int height;
    bool small;
  };
  const Case kCases[] = {
      {"morvanta_test", 240, 240, true},
      {"morvanta_test", 240, 320, false},
      {"test", 240, 240, false},
  };
  // The copy differs from the test skin in its folder name alone, so a different height can come
  // only from the name and the screen size.
  std::filesystem::copy(folder.Native("skins/test"), folder.Native("skins/morvanta_test"),
                        std::filesystem::copy_options::recursive);
  // The compiled page is written on an ordinary screen and loads on each.
  for (bool compiled : {false, true}) {
    // The compiled pass has to come second: once a compiled record exists it is loaded in place of
    // the XML, which the first pass expects to read.
    if (compiled) {
      SkinPage* xml = Open("keyboard");
      Compile(*xml, "keyboard");
      std::filesystem::copy_file(CompiledPath("keyboard"), folder.Native("skins/morvanta_test/keyboard.cpage"));
      engine.ClosePage(xml, true);
    }
    for (const Case& k : kCases) {
      SCOPED_TRACE(std::string(k.skin) + " " + std::to_string(k.width) + "x" + std::to_string(k.height) +
                   (compiled ? " compiled" : " xml"));
      // Skin and screen are set before the page opens, because the keyboard takes its height while
      // loading.
      engine.skinSettings.skinName = k.skin;
      engine.skinSettings.screenWidth = k.width;
      engine.skinSettings.screenHeight = k.height;
      SkinPage* page = Open("keyboard");
      EXPECT_STREQ(page->loadedFileName.Get_str(), compiled ? "keyboard" : "keyboard.xml");
      auto* kb = Get<Keyboard>(page, "kb");
      if (k.small) {
        EXPECT_EQ(kb->GetPreferredHeight(240), 80);
      }
      // Compares both ways: the limits are 80 when skin and screen both match, and must not both
      // be 80 when either differs.
      EXPECT_EQ(kb->minimumHeight == 80 && kb->maximumHeight == 80, k.small);
      EXPECT_EQ(TTestPeer::BottomRow(*kb)->ChildCount(), 7);
      engine.ClosePage(page, true);
    }
    // The next pass opens and compiles the page from the test skin, so its name is put back.
    engine.skinSettings.skinName = "test";
  }
}

TEST_F(Keyboards, WhileTheScaleExchangeIsSuspendedNoKeysAreBuilt) {
  // Set before opening, since the keys are built while the page loads.
  engine.scaleExchangeSuspended = 1;
  SkinPage* page = Open("keyboard");
  auto* kb = Get<Keyboard>(page, "kb");
  EXPECT_EQ(kb->ChildCount(), 0);
  EXPECT_EQ(TTestPeer::KeysBox(*kb), nullptr);
  EXPECT_TRUE(kb->views.empty());
  // The operations pages call stay harmless on the empty keyboard.
  TPDAUIEngineCommand change(kb, "changeview");
  kb->OnCommand(change);
  kb->RefreshView();
  kb->ShowLettersView();
  kb->SetAllowedChars(DString("0123456789"));
  page->UpdateLayout();
  engine.PaintNow();
  // Its compiled record still loads once the exchange is back.
  Compile(*page, "keyboard");
  engine.ClosePage(page, true);
  engine.scaleExchangeSuspended = 0;
  page = Open("keyboard");
  EXPECT_STREQ(page->loadedFileName.Get_str(), "keyboard");
  kb = Get<Keyboard>(page, "kb");
  // The record was written without keys, so finding them here shows that loading builds them anew.
  ASSERT_NE(TTestPeer::KeysBox(*kb), nullptr);
  EXPECT_EQ(TTestPeer::BottomRow(*kb)->ChildCount(), 7);
}

// What changes a key's pixels changes its look or lies beneath it: after
// each change the key draws what it draws without pictures, never the
// picture of before.
TEST_F(Keyboards, AKeyNeverPutsBackAPictureOfAnotherLookOrBackdrop) {
  // Each case gives a change to the key and the backdrop for the drawing after it. The last one
  // leaves the key alone and changes just what lies beneath.
  struct Case {
    const char* what;
    std::function<void(Button&)> change;
    uint32_t backdrop;
  };
  const Case cases[] = {
      {"pressed", [](Button& k) { k.pressed = 1; }, kBackdrop},
      {"shown pressed", [](Button& k) { k.showPressed = 1; }, kBackdrop},
      {"disabled", [](Button& k) { k.SetEnabled(false); }, kBackdrop},
      {"night background", [](Button& k) { k.style.backgrounds[TPDAUIEngineElement::kStateNormal].color = TColorIG(0x101828u); }, kBackdrop},
      {"night border", [](Button& k) { k.style.borders[TPDAUIEngineElement::kStateNormal].color = TColorIG(0x0000C0u); }, kBackdrop},
      {"night text", [](Button& k) { k.style.foregrounds[TPDAUIEngineElement::kStateNormal] = TColorIG(0x00C000u); }, kBackdrop},
      {"larger font", [](Button& k) { k.font.size += 6; }, kBackdrop},
      {"other letter", [](Button& k) { k.SetText("MW"); }, kBackdrop},
      {"wider", [](Button& k) { k.SetBounds(k.x, k.y, k.width + 7, k.height); }, kBackdrop},
      {"lower", [](Button& k) { k.SetBounds(k.x, k.y, k.width, k.height - 5); }, kBackdrop},
      {"other backdrop", [](Button&) {}, 0x808080},
  };
  for (const Case& c : cases) {
    // A fresh page per case keeps one change from carrying over into the next.
    SkinPage* page = Open("keyboard");
    Button* key = RoundedLetterKey(Get<Keyboard>(page, "kb"));
    ASSERT_NE(key, nullptr);
    // Without kept pictures both ways of drawing would be the same, and the comparisons below
    // would prove nothing.
    ASSERT_TRUE(key->keepsPictures);
    const std::vector<uint32_t> before = DrawKey(*key, kBackdrop);
    EXPECT_EQ(before, DrawKeyAfresh(*key, kBackdrop)) << c.what;
    // Draws once more with the look unchanged, when a kept picture may be used: it has to match
    // the first drawing pixel for pixel.
    EXPECT_EQ(before, DrawKey(*key, kBackdrop)) << c.what;
    c.change(*key);
    const std::vector<uint32_t> after = DrawKey(*key, c.backdrop);
    // Makes sure the change is visible at all. Otherwise an old picture would pass the next
    // comparison unnoticed.
    EXPECT_NE(after, before) << c.what;
    EXPECT_EQ(after, DrawKeyAfresh(*key, c.backdrop)) << c.what;
    engine.ClosePage(page, true);
  }
}

}  // namespace
