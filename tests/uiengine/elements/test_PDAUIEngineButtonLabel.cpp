#include <string>
#include <vector>

#include "ElementTesting.h"
#include "elements/PDAUIEngineElementAnchor.h"
#include "elements/PDAUIEngineElementAutoHideBox.h"
#include "elements/PDAUIEngineElementButton.h"
#include "elements/PDAUIEngineElementCanvas.h"
#include "elements/PDAUIEngineElementLabel.h"
#include "elements/PDAUIEngineElementSeparator.h"

namespace {

using zw_elementtest::ElementFixture;
using zw_elementtest::SkinPage;

class ButtonLabel : public ElementFixture {
 protected:
  // A page with the element at (10, 10), 100 x 40.
  template <class T>
  T* OnPage() {
    auto opened = std::make_unique<SkinPage>(&engine, "code", false);
    page = opened.get();
    engine.OpenPage(std::move(opened));
    page->received.clear();
    page->layoutKind = TPDAUIEngineElementBox::kAbsolute;
    auto* element = new T;
    page->AddChild(element);
    element->SetAttribute("left", "10");
    element->SetAttribute("top", "10");
    element->SetAttribute("width", "100");
    element->SetAttribute("height", "40");
    page->UpdateLayout();
    return element;
  }
  // The page's button "b", set to raise its command on every tick while it
  // is held and "stop" at the end, pressed.
  static TPDAUIEngineElementButton* PressRepeatingButton(SkinPage* p) {
    auto* button = static_cast<TPDAUIEngineElementButton*>(p->Find("b"));
    button->raiseMultipleCommandsWhenPressed = true;
    button->onMultipleCommandEnd = "stop";
    button->OnMouseDown(5, 5, 0, 0, 0);
    return button;
  }
  SkinPage* page = nullptr;
};

TEST_F(ButtonLabel, AButtonShowsEveryVisualState) {
  SkinPage* p = Open("buttons");
  auto* button = static_cast<TPDAUIEngineElementButton*>(p->Find("b"));
  ASSERT_NE(button, nullptr);
  struct Look {
    const char* name;
    std::function<void()> set;
    TColorIG background;
  };
  const Look looks[] = {
      {"normal", [&] {}, TColorIG(0, 160, 0)},
      {"hover", [&] { button->hover = true; }, TColorIG(160, 160, 0)},
      {"focus", [&] { p->SetFocus(button); }, TColorIG(0, 0, 160)},
      {"pressed", [&] { button->pressed = 1; }, TColorIG(160, 0, 0)},
      {"shown pressed", [&] { button->showPressed = 1; }, TColorIG(160, 0, 0)},
      {"disabled", [&] { button->enabled = false; }, TColorIG(128, 128, 128)},
  };
  for (const Look& look : looks) {
    button->hover = false;
    button->pressed = 0;
    button->showPressed = 0;
    button->enabled = true;
    p->SetFocus(nullptr);
    look.set();
    engine.PaintNow();
    EXPECT_EQ(engine.Pixel(12, 12), look.background) << look.name;
  }
  // The text is drawn centred in the state's colour: white, black when pressed.
  button->enabled = true;
  button->pressed = 0;
  engine.PaintNow();
  EXPECT_EQ(renderer->drawn.back(), "Go");
  EXPECT_EQ(engine.Pixel(57, 30), TColorIG(255, 255, 255));
  button->pressed = 1;
  engine.PaintNow();
  EXPECT_EQ(engine.Pixel(57, 30), TColorIG(0, 0, 0));
}

TEST_F(ButtonLabel, AnImageSetAfterLoadingIsLookedUpAndDrawnInPlaceOfTheText) {
  auto* button = OnPage<TPDAUIEngineElementButton>();
  button->label = "Go";
  button->SetAttribute("image", "btn");
  ASSERT_NE(button->imageBitmap, nullptr);
  EXPECT_EQ(button->imageBitmap, page->resources.GetBitmap("btn"));
  renderer->drawn.clear();
  engine.PaintNow();
  EXPECT_TRUE(renderer->drawn.empty());
  button->SetAttribute("image", "");
  EXPECT_EQ(button->imageBitmap, nullptr);
  engine.PaintNow();
  ASSERT_FALSE(renderer->drawn.empty());
  EXPECT_EQ(renderer->drawn.back(), "Go");
}

// A button puts its face back from the pixels it kept while its look and
// what lies beneath stay; its image changed in place (at the same address)
// is drawn afresh, as a button that keeps nothing draws it.
TEST_F(ButtonLabel, AButtonsImageChangedInPlaceIsDrawnAfresh) {
  auto* button = OnPage<TPDAUIEngineElementButton>();
  button->SetAttribute("image", "btn");
  TDibIG* image = button->imageBitmap;
  ASSERT_NE(image, nullptr);
  ASSERT_TRUE(button->keepsPictures);
  engine.PaintNow();
  const std::vector<uint32_t> first = Frame();
  engine.PaintNow();
  EXPECT_EQ(Frame(), first);
  image->SetAllPixels(TColorIG(0x123456u));
  engine.PaintNow();
  const std::vector<uint32_t> kept = Frame();
  button->keepsPictures = false;
  engine.PaintNow();
  EXPECT_EQ(Frame(), kept);
  EXPECT_NE(kept, first);
}

// A plain label puts its finished face back while its look and what lies
// beneath stay, and draws afresh after any change to its text, state, ink,
// ground, image (also changed in place) or the pixels beneath: after every
// step the frame is the one a fresh paint shows (a recording paints afresh).
// Kinds built on the label, and a label whose padding reaches out of its
// box, draw afresh at every frame.
TEST_F(ButtonLabel, ALabelsKeptFaceShowsWhatAFreshPaintShows) {
  auto* label = OnPage<TPDAUIEngineElementLabel>();
  label->label = "Ab";
  page->SetAttribute("background", "#204060");
  TDibIG* image = page->resources.GetBitmap("btn");
  ASSERT_NE(image, nullptr);
  ExpectKeptFacesLikeFreshPaints(
      {
          {"the first paint", [] {}},
          {"the text changes", [&] { label->label = "Cde"; }},
          {"pressed", [&] { label->SetPressed(true); }},
          {"released", [&] { label->SetPressed(false); }},
          {"disabled", [&] { label->enabled = false; }},
          {"enabled", [&] { label->enabled = true; }},
          {"new ink", [&] { label->SetAttribute("foreground", "#FF8000"); }},
          {"a ground of its own", [&] { label->SetAttribute("background", "#00A000"); }},
          {"see-through again", [&] { label->SetAttribute("background", "#00A00000"); }},
          {"the page beneath changes", [&] { page->SetAttribute("background", "#602040"); }},
          {"aligned to the end", [&] { label->SetAttribute("align", "End"); }},
          {"a larger font", [&] { label->font.size += 4; }},
          {"in capitals", [&] { label->SetAttribute("onlyCaps", "true"); }},
          {"an image beside the text", [&] { label->SetAttribute("image", "btn"); }},
          {"the image changed in place", [&] { image->SetAllPixels(TColorIG(0x3060C0u)); }},
          {"the image hidden", [&] { label->SetAttribute("showImage", "false"); }},
          {"the image changed while hidden", [&] { image->SetAllPixels(TColorIG(0xC06030u)); }},
          {"the image shown again", [&] { label->SetAttribute("showImage", "true"); }},
          {"the image hidden again", [&] { label->SetAttribute("showImage", "false"); }},
          // The face keeps what the painted state takes of the style.
          {"pressed again", [&] { label->SetPressed(true); }},
          {"a ground of its own when pressed",
           [&] { label->SetAttribute("backgroundPressed", "#A00000"); }},
          {"an ink of its own when pressed",
           [&] { label->SetAttribute("foregroundPressed", "#00FFFF"); }},
          {"a border of its own when pressed",
           [&] { label->SetAttribute("borderPressed", "Solid 1 #FFFFFF"); }},
          {"the normal border widens under the pressed one",
           [&] { label->style.borders[TPDAUIEngineStyle::kNormal].width += 3; }},
          {"released", [&] { label->SetPressed(false); }},
      },
      [&] {
        // A padding reaching out of the box: the text may fall outside it.
        label->SetAttribute("padding", "-4");
        page->UpdateLayout();
      });
}

// Labels on a framed box's kept ground take that ground as noted, without
// reading it, only while nothing drew over it: after each change, the first
// paint over a ground kept for frames shows what a fresh paint shows.
TEST_F(ButtonLabel, LabelsOnANotedGroundShowWhatAFreshPaintShows) {
  auto* framed = OnPage<TPDAUIEngineElementBox>();
  framed->layoutKind = TPDAUIEngineElementBox::kAbsolute;
  framed->SetAttribute("background", "#2A3138");
  framed->SetAttribute("border", "Round 1 #3A444E 8");
  framed->SetAttribute("height", "90");
  const auto add = [](TPDAUIEngineElementBox& box, TPDAUIEngineElement* child, const char* top) {
    box.AddChild(child);
    child->SetAttribute("left", "4");
    child->SetAttribute("top", top);
    child->SetAttribute("width", "90");
    child->SetAttribute("height", "18");
    return child;
  };
  auto* first = static_cast<TPDAUIEngineElementLabel*>(add(*framed, new TPDAUIEngineElementLabel, "4"));
  auto* cover = add(*framed, new TPDAUIEngineElementCanvas, "24");
  cover->visible = false;
  auto* second = static_cast<TPDAUIEngineElementLabel*>(add(*framed, new TPDAUIEngineElementLabel, "24"));
  auto* inner = static_cast<TPDAUIEngineElementBox*>(add(*framed, new TPDAUIEngineElementBox, "46"));
  inner->layoutKind = TPDAUIEngineElementBox::kAbsolute;
  inner->SetAttribute("height", "40");
  auto* third = static_cast<TPDAUIEngineElementLabel*>(add(*inner, new TPDAUIEngineElementLabel, "10"));
  first->label = "Wmwmwm";
  second->label = "Ab";
  third->label = "Cd";
  const struct {
    const char* name;
    std::function<void()> change;
  } steps[] = {
      {"nothing changes", [] {}},
      // A glyph of each in the other's gaps.
      {"a label painted before moves over it", [&] {
         first->SetAttribute("left", "5");
         first->SetAttribute("top", "24");
       }},
      {"it is painted first", [&] { framed->SetAttribute("drawInInvertOrder", "true"); }},
      {"it is painted last again", [&] { framed->SetAttribute("drawInInvertOrder", "false"); }},
      {"the label moves back", [&] {
         first->SetAttribute("left", "4");
         first->SetAttribute("top", "4");
       }},
      {"a kind that draws its own way shows over it", [&] {
         cover->SetAttribute("background", "#C0402080");
         cover->visible = true;
       }},
      {"it hides again", [&] { cover->visible = false; }},
      {"the box between takes a see-through ground", [&] { inner->SetAttribute("background", "#60803080"); }},
      {"the box between takes a ground", [&] { inner->SetAttribute("background", "#608030"); }},
      {"the box between takes a border", [&] { inner->SetAttribute("border", "Solid 1 #FFFFFF"); }},
      {"the framed ground changes", [&] { framed->SetAttribute("background", "#404850"); }},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    // Kept frame and faces, put back over and over.
    for (int i = 0; i < 3; ++i) engine.PaintNow();
    step.change();
    page->UpdateLayout();
    EXPECT_EQ(PixelsAPaintShowsUnlikeAFreshPaint(), 0u);
  }
}

// A kept button face is put back over whatever lies under its opaque
// ground (here a kind painted before it, drawing there), and painted again
// over a ground around it that changed.
TEST_F(ButtonLabel, AKeptButtonFaceIsComparedOnlyAroundItsOpaqueGround) {
  auto* under = OnPage<TPDAUIEngineElementCanvas>();
  under->SetAttribute("background", "#ABCDEF");
  under->visible = false;
  auto* button = new TPDAUIEngineElementButton;
  page->AddChild(button);
  for (const char* name : {"left", "top"}) button->SetAttribute(name, "10");
  button->SetAttribute("width", "100");
  button->SetAttribute("height", "40");
  button->label = "Q";
  page->SetAttribute("background", "#204060");
  button->SetAttribute("background", "#3A444E");
  button->SetAttribute("border", "Round 1 #56616C 6");
  page->UpdateLayout();
  EXPECT_EQ(PixelsAPaintShowsUnlikeAFreshPaint(), 0u);
  const std::vector<uint32_t> shown = Frame();
  // Inside the ground, within the border's width of its edge.
  under->SetAttribute("left", "11");
  under->SetAttribute("top", "11");
  under->SetAttribute("width", "98");
  under->SetAttribute("height", "38");
  under->visible = true;
  page->UpdateLayout();
  renderer->drawn.clear();
  engine.PaintNow();
  EXPECT_TRUE(renderer->drawn.empty());
  EXPECT_EQ(Frame(), shown);
  page->SetAttribute("background", "#602040");
  EXPECT_EQ(PixelsAPaintShowsUnlikeAFreshPaint(), 0u);
}

TEST_F(ButtonLabel, KindsBuiltOnTheLabelDrawTheirTextAtEveryFrame) {
  auto* anchor = OnPage<TPDAUIEngineElementAnchor>();
  anchor->label = "Ab";
  engine.PaintNow();
  renderer->drawn.clear();
  engine.PaintNow();
  EXPECT_EQ(renderer->drawn, std::vector<std::string>{"Ab"});
}

TEST_F(ButtonLabel, ClicksTogglesRepeatsAndKeys) {
  SkinPage* p = Open("buttons");
  auto* button = static_cast<TPDAUIEngineElementButton*>(p->Find("b"));
  bool handled = false, noMore = false;
  // A release exactly on the right edge still counts.
  button->OnMouseDown(100, 5, 0, 0, 0);
  button->OnMouseUp(100, 5, 0, handled);
  EXPECT_EQ(p->received, std::vector<std::string>{"go"});
  p->received.clear();
  button->autoPress = true;
  for (int i = 0; i < 2; ++i) {
    button->OnMouseDown(5, 5, 0, 0, 0);
    button->OnMouseUp(5, 5, 0, handled);
  }
  EXPECT_EQ(button->pressed, 0);
  EXPECT_EQ(p->received.size(), 2u);
  button->autoPress = false;
  p->received.clear();
  p->SetFocus(button);
  button->OnKeyDown(32, handled, noMore);
  EXPECT_TRUE(button->pressed);
  handled = false;
  button->OnChar(32, handled, noMore);
  EXPECT_TRUE(handled);
  button->OnKeyUp(32, handled, 0);
  EXPECT_EQ(p->received, std::vector<std::string>{"go"});
}

TEST_F(ButtonLabel, AHeldButtonRepeatsItsCommandOncePerTick) {
  SkinPage* p = Open("buttons");
  auto* button = PressRepeatingButton(p);
  EXPECT_TRUE(button->timerRunning);
  for (int i = 0; i < 3; ++i) {
    zw_clock::Advance(60);
    engine.OnTimerTick();
  }
  EXPECT_EQ(p->received, (std::vector<std::string>{"go", "go", "go"}));
  bool handled = false;
  button->OnMouseUp(5, 5, 0, handled);
  EXPECT_EQ(p->received.back(), "stop");
  EXPECT_EQ(p->received.size(), 4u);
  EXPECT_FALSE(button->timerRunning);
  // A tap released before the first repeat raises the command once, then the end.
  p->received.clear();
  button->OnMouseDown(5, 5, 0, 0, 0);
  button->OnMouseUp(5, 5, 0, handled);
  EXPECT_EQ(p->received, (std::vector<std::string>{"go", "stop"}));
}

// A held button whose command handler deletes it raises nothing more when
// it is released: the end command would come from freed memory.
TEST_F(ButtonLabel, AHeldButtonDeletedByItsCommandRaisesNoEnd) {
  SkinPage* p = Open("buttons");
  auto* button = PressRepeatingButton(p);
  p->onCommand = [p, button](TPDAUIEngineCommand& event) {
    auto* box = dynamic_cast<TPDAUIEngineElementBox*>(button->parent);
    if (event.name.Strcmp("go") == 0 && box != nullptr) box->RemoveChild(button);
  };
  bool handled = false;
  button->OnMouseUp(5, 5, 0, handled);
  p->onCommand = nullptr;
  EXPECT_EQ(p->received, std::vector<std::string>{"go"});
  EXPECT_EQ(p->Find("b"), nullptr);
}

TEST_F(ButtonLabel, PreferredSizesAreMemoised) {
  auto* button = OnPage<TPDAUIEngineElementButton>();
  button->label = "abcd";
  const int first = button->GetPreferredHeight(100);
  // 12-pixel text, padding 4 + 4.
  EXPECT_EQ(first, 20);
  button->font.size = 30;
  EXPECT_EQ(button->GetPreferredHeight(100), first);
  button->ClearSizeCache();
  EXPECT_EQ(button->GetPreferredHeight(100), 38);
  EXPECT_EQ(button->GetPreferredWidth(40), 4 * 15 + 4);
}

TEST_F(ButtonLabel, LabelMeasuring) {
  auto* label = OnPage<TPDAUIEngineElementLabel>();
  // An empty label is one line of "A" high.
  EXPECT_EQ(label->GetPreferredHeight(100), 12);
  label->ClearSizeCache();
  label->label = "abcdefghijklmnopqrstuvwxyzabcdef";  // 32 characters of 6 pixels
  label->wordBreak = true;
  EXPECT_EQ(label->GetPreferredHeight(48), 4 * 12);
  label->maxLines = 2;
  label->ClearSizeCache();
  EXPECT_EQ(label->GetPreferredHeight(48), 2 * 12);
  label->ClearSizeCache();
  EXPECT_EQ(label->GetPreferredWidth(-1), 32 * 6);
}

TEST_F(ButtonLabel, ALabelShrinksItsFontUntilTheTextFits) {
  auto* label = OnPage<TPDAUIEngineElementLabel>();
  label->resizeFontToEnsureAllTextFits = true;
  label->label = "short";
  label->Relayout();
  EXPECT_EQ(label->fittedFontSize, 0);
  label->label = "a much longer text than fits in the label";  // 41 characters
  label->Relayout();
  EXPECT_GT(label->fittedFontSize, 0);
  EXPECT_LE(label->fittedFontSize / 2 * 41, 100);
  engine.PaintNow();
  EXPECT_EQ(renderer->drawnSizes.back(), label->fittedFontSize);
  label->label = std::string(500, 'x').c_str();
  label->Relayout();
  EXPECT_GE(label->fittedFontSize, 1);
}

TEST_F(ButtonLabel, MeasuringALabelKeepsTheFontItWasFittedTo) {
  auto* label = OnPage<TPDAUIEngineElementLabel>();
  label->resizeFontToEnsureAllTextFits = true;
  label->label = "a much longer text than fits in the label";
  label->Relayout();
  const int fitted = label->fittedFontSize;
  ASSERT_GT(fitted, 0);
  for (const int available : {-1, 0, 48, 100, 1000}) {
    label->ClearSizeCache();
    label->GetPreferredHeight(available);
    label->GetPreferredWidth(available);
    EXPECT_EQ(label->fittedFontSize, fitted) << available;
  }
  engine.PaintNow();
  EXPECT_EQ(renderer->drawnSizes.back(), fitted);
  label->resizeFontToEnsureAllTextFits = false;
  label->Relayout();
  EXPECT_EQ(label->fittedFontSize, 0);
  engine.PaintNow();
  EXPECT_EQ(renderer->drawnSizes.back(), label->font.size);
}

TEST_F(ButtonLabel, ALabelForAnotherElementFocusesItOnARelease) {
  auto* label = OnPage<TPDAUIEngineElementLabel>();
  auto* target = new TPDAUIEngineElementButton;
  target->id = "target";
  page->AddChild(target);
  label->SetAttribute("for", "target");
  label->onCommand = "fallback";
  bool handled = false;
  label->OnMouseDown(5, 5, 0, 0, 0);
  EXPECT_TRUE(label->pressed);
  label->OnMouseUp(150, 5, 0, handled);
  EXPECT_NE(page->focusedElement, target);
  label->OnMouseUp(5, 5, 0, handled);
  EXPECT_EQ(page->focusedElement, target);
  EXPECT_TRUE(page->received.empty());
  label->forId = "";
  label->OnMouseUp(150, 5, 0, handled);
  EXPECT_EQ(page->received, std::vector<std::string>{"fallback"});
}

TEST_F(ButtonLabel, RightToLeftLabelsSwapPaddingsAndDrawAtTheRight) {
  engine.skinSettings.rightToLeft = 1;
  SkinPage* p = Open("elements");
  auto* title = static_cast<TPDAUIEngineElementLabel*>(p->Find("title"));
  auto* item = static_cast<TPDAUIEngineElementLabel*>(p->Find("item1"));
  EXPECT_EQ(title->TextFlags(true) & 0x3, 0x1) << "centred stays centred";
  EXPECT_EQ(item->TextFlags(true) & 0x3, 0x2);
  item->wordReverse = true;
  EXPECT_EQ(item->TextFlags(true) & 0x3, 0x0);
}

TEST_F(ButtonLabel, SmallKinds) {
  SkinPage* p = Open("elements");
  auto* line = static_cast<TPDAUIEngineElementSeparator*>(p->Find("line"));
  EXPECT_EQ(line->style.backgrounds[0].kind, TPDAUIEngineBackground::kStretch);
  EXPECT_STREQ(line->style.backgrounds[0].imageName.Get_str(), "commonSeparatorBackground");
  EXPECT_GE(line->height, 2);
  auto* anchor = static_cast<TPDAUIEngineElementAnchor*>(p->Find("link"));
  anchor->hover = true;
  bool underlinedWhileDrawn = false;
  renderer->drawn.clear();
  engine.PaintNow();
  underlinedWhileDrawn = !renderer->drawn.empty();
  EXPECT_TRUE(underlinedWhileDrawn);
  EXPECT_FALSE(anchor->font.underline) << "the anchor's own setting comes back";
  auto* hider = new TPDAUIEngineElementAutoHideBox;
  p->AddChild(hider);
  hider->visible = true;
  hider->StartTimer();
  zw_clock::Advance(500);
  engine.OnTimerTick();
  EXPECT_TRUE(hider->visible);
  zw_clock::Advance(600);
  engine.OnTimerTick();
  EXPECT_FALSE(hider->visible);
  EXPECT_FALSE(hider->timerRunning);
}

// What the sound and translation hooks of the engine were asked.
struct HookLog {
  std::vector<std::string> sounds;
};

void RecordSound(void* user, const DString& path, int) {
  static_cast<HookLog*>(user)->sounds.push_back(path.Get_str());
}

void TranslateGo(void*, DString& text, int) {
  text.Sustituye("Go", "Ir");
}

TEST_F(ButtonLabel, ATapPlaysTheCommandSound) {
  HookLog log;
  engine.hooks.userData = &log;
  engine.hooks.playSound = &RecordSound;
  engine.soundsFolder = DString(folder.Path(u"sounds").c_str());
  SkinPage* p = Open("buttons");
  auto* button = static_cast<TPDAUIEngineElementButton*>(p->Find("b"));
  ASSERT_NE(button, nullptr);
  button->onCommandSound = "soundClick";
  // Through the engine's pointer input, as a finger on the screen.
  engine.OnPointerDown(20, 20, 0);
  engine.OnPointerUp(20, 20, 0);
  EXPECT_EQ(p->received, std::vector<std::string>{"go"});
  ASSERT_EQ(log.sounds.size(), 1u);
  const std::string& path = log.sounds[0];
  EXPECT_EQ(path.substr(path.size() - std::string("soundClick.wav").size()), "soundClick.wav") << path;
  // A command raised without sound (a timer's repeat, a shortcut) is silent.
  button->RaiseCommand(DString("go"), 0, 0, false);
  EXPECT_EQ(p->received.size(), 2u);
  EXPECT_EQ(log.sounds.size(), 1u);
  // Interface sounds switched off silence the button; no sound name, no sound.
  engine.interfaceSounds = 0;
  button->RaiseCommand(DString("go"), 0, 0, true);
  EXPECT_EQ(log.sounds.size(), 1u);
  engine.interfaceSounds = 1;
  button->onCommandSound = "";
  button->RaiseCommand(DString("go"), 0, 0, true);
  EXPECT_EQ(log.sounds.size(), 1u);
  button->onCommandSound = "soundClick";
  button->RaiseCommand(DString("go"), 0, 0, true);
  EXPECT_EQ(log.sounds.size(), 2u);
}

TEST_F(ButtonLabel, LabelsAreTranslatedWhenThePageLoads) {
  // Compiled untranslated first, so that the second load reads the compiled form.
  SkinPage* plain = Open("buttons");
  EXPECT_STREQ(plain->Find("b")->label.Get_str(), "Go");
  Compile(*plain, "buttons");
  engine.hooks.translateText = &TranslateGo;
  SkinPage* p = Open("buttons");
  auto* button = p->Find("b");
  ASSERT_NE(button, nullptr);
  EXPECT_STREQ(button->label.Get_str(), "Ir");
  engine.PaintNow();
  EXPECT_EQ(renderer->drawn.back(), "Ir");
  // An element outside any page keeps its text.
  TPDAUIEngineElementLabel loose;
  loose.label = "Go";
  loose.TranslateTexts();
  EXPECT_STREQ(loose.label.Get_str(), "Go");
}

}  // namespace
