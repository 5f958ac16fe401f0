/*
 * Tests the base element through canvases, labels and boxes, along with its font description, its
 * memo of sizes and the block pool. Tests that need a page call CanvasOnPage, which nests a canvas
 * in a Catcher inside a page opened on the engine; a command raised on the canvas goes up to its
 * parent, where the Catcher notes the name. Attribute tests set text and check the parsed fields,
 * with the engine's uiScale set first because lengths are scaled as they are parsed. Record tests
 * write to a file, close it, and load a second object from it.
 */
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "ElementTesting.h"
#include "FicheroITV.h"
#include "TestPeer.h"
#include "elements/PDAUIEngineElementCanvas.h"
#include "elements/PDAUIEngineElementLabel.h"
#include "elements/PDAUIEngineElementLink.h"
#include "elements/base/PDAUIEngineElementPool.h"

namespace {

using zw_elementtest::ElementFixture;

// Turns a DString into a std::string, so that EXPECT_EQ compares the characters; two char pointers
// would be compared by address.
std::string Text(const DString& s) {
  return s.Get_str();
}

// A box that records the commands that reach it from its children.
class Catcher : public TPDAUIEngineElementBox {
 public:
  void OnCommand(TPDAUIEngineCommand& event) override {
    // The name is copied as text, so the record outlasts the event. The base handler is not
    // called, so the command goes no further up from here.
    received.push_back(event.name.Get_str());
    // Marks the command as done: RaiseCommand on a child is expected to return true in
    // PropagatedStatesAndCommands.
    event.result = 1;
  }
  std::vector<std::string> received;
};

class Element : public ElementFixture {
 protected:
  // A canvas inside a page on the engine, at (10, 10) of 40 x 20.
  TPDAUIEngineElement* CanvasOnPage() {
    auto opened = std::make_unique<TPDAUIEngineElementPage>(&engine, DString("p"));
    // Taken before the move, which leaves opened null. The engine holds the page from then on, so
    // a test closes it through the engine and does not delete it.
    page = opened.get();
    engine.OpenPage(std::move(opened));
    page->layoutKind = TPDAUIEngineElementBox::kAbsolute;
    catcher = new Catcher;
    catcher->layoutKind = TPDAUIEngineElementBox::kAbsolute;
    page->AddChild(catcher);
    // The qualified name bypasses virtual dispatch: the base element's SetBounds runs, not an
    // override in a box class.
    catcher->TPDAUIEngineElement::SetBounds(0, 0, 480, 800);
    auto* canvas = new TPDAUIEngineElementCanvas;
    catcher->AddChild(canvas);
    // The mouse handlers take positions relative to this box, so x runs from 0 to 39 inside it and
    // y from 0 to 19, although the canvas starts at (10, 10).
    canvas->SetBounds(10, 10, 40, 20);
    return canvas;
  }
  // Both are set by CanvasOnPage and null until it is called; a further call points them at the
  // new page and box.
  TPDAUIEngineElementPage* page = nullptr;
  Catcher* catcher = nullptr;
};

TEST_F(Element, ALinkEmptiesWhenItsElementLeavesItsPageOrDies) {
  enum End { kRemoved, kDeleted, kPageReloaded };
  for (const End end : {kRemoved, kDeleted, kPageReloaded}) {
    SCOPED_TRACE(end);
    TPDAUIEngineElement* canvas = CanvasOnPage();
    if (end == kDeleted) {
      // One that its owner deletes without taking it out of a box.
      canvas = new TPDAUIEngineElementCanvas;
      // Hands the element its page without calling AddChild. The page matters: a link to an
      // element in no page stays empty, as the loose canvas at the end shows, and the checks on
      // filled links would fail.
      canvas->OnLoad(&engine, page, catcher, nullptr, nullptr);
    }
    TPDAUIEngineElementLink local = canvas;
    TPDAUIEngineElementLink copy = local;
    page->pressedElement = page->hoverElement = page->keyDownTarget = canvas;
    // The links must be seen filled first, or the null checks after the end would also pass for
    // links that never held anything.
    ASSERT_EQ(copy, canvas);
    ASSERT_EQ(page->keyDownTarget, canvas);
    if (end == kRemoved) catcher->RemoveChild(canvas);
    if (end == kDeleted) delete canvas;
    if (end == kPageReloaded) page->Reload(0, 0);
    // The canvas may already be freed here, so the pointers are only compared with null and not
    // followed.
    for (TPDAUIEngineElement* held : {local.Get(), copy.Get(), page->pressedElement.Get(),
                                      page->hoverElement.Get(), page->keyDownTarget.Get()}) {
      EXPECT_EQ(held, nullptr);
    }
    engine.ClosePage(page, true);
  }
  // An element in no page is never linked: nothing would empty the link.
  TPDAUIEngineElementCanvas loose;
  TPDAUIEngineElementLink link = &loose;
  EXPECT_EQ(link.Get(), nullptr);
}

TEST_F(Element, AttributesAreSetAndReadBack) {
  TPDAUIEngineElementCanvas e;
  // Values are matched with their case: "TRUE" does not count as true, while "true" does for
  // fontBold further down.
  e.SetAttribute("visible", "TRUE");
  EXPECT_FALSE(e.visible);
  e.SetAttribute("align", "End");
  // An unknown word leaves the earlier value in place, so align stays at End.
  e.SetAttribute("align", "middle");
  EXPECT_EQ(e.align, TPDAUIEngineElement::kEnd);
  EXPECT_EQ(Text(e.GetAttribute("align")), "End");
  // One value fills the sides together, and the percent sign is kept as a flag beside the number
  // on each side.
  e.SetAttribute("margin", "10%");
  EXPECT_EQ(e.style.margin.left, 10);
  EXPECT_TRUE(e.style.margin.leftPercent && e.style.margin.bottomPercent);
  // The order matters: the plain background set afterwards overwrites the colour of each state,
  // the pressed one included. A state's own colour has to be set after the common one.
  e.SetAttribute("backgroundPressed", "#FF0000");
  e.SetAttribute("background", "#00FF00");
  for (int s = 0; s < TPDAUIEngineElement::kStateCount; ++s) {
    EXPECT_EQ(e.style.backgrounds[s].color, TColorIG(0, 255, 0)) << s;
  }
  // Single sides do not show in the common value, which still reads 0 after left is 3 and top is
  // 4; setting padding itself changes it.
  e.SetAttribute("paddingLeft", "3");
  e.SetAttribute("paddingTop", "4");
  EXPECT_EQ(Text(e.GetAttribute("padding")), "0");
  e.SetAttribute("padding", "5");
  EXPECT_EQ(Text(e.GetAttribute("padding")), "5");
  e.SetAttribute("image", "arrow.png");
  EXPECT_EQ(Text(e.GetAttribute("imageName")), "arrow.png");
  EXPECT_EQ(Text(e.GetAttribute("image")), "");
  e.SetAttribute("fontBold", "true");
  // Set as fontUpperCase and read as fontUppercase: both spellings reach the same setting.
  e.SetAttribute("fontUpperCase", "true");
  EXPECT_TRUE(e.font.bold);
  EXPECT_EQ(Text(e.GetAttribute("fontUppercase")), "true");
  e.SetAttribute("fontSize", "14");
  EXPECT_EQ(e.font.size, 14);
  e.SetAttribute("flex", "3");
  e.SetAttribute("onCommand", "go");
  EXPECT_EQ(Text(e.GetAttribute("flex")), "3");
  EXPECT_EQ(Text(e.GetAttribute("onCommand")), "go");
  EXPECT_EQ(Text(e.GetAttribute("noSuchThing")), "");
}

TEST_F(Element, ScaledAttributes) {
  engine.skinSettings.uiScale = 1.5f;
  TPDAUIEngineElementCanvas e;
  // 10 x 1.5 = 15. A length without a percent sign is scaled when it is set, unlike the 10%
  // margin, which keeps its number.
  e.SetAttribute("margin", "10");
  EXPECT_EQ(e.style.margin.left, 15);
  EXPECT_FALSE(e.style.margin.leftPercent);
  e.SetAttribute("fontSize", "14");
  EXPECT_EQ(e.font.size, 21);
}

TEST_F(Element, LengthsAndTheirUnits) {
  engine.skinSettings.uiScale = 1.5f;
  const struct {
    const char* text;
    // pixels is the scaled result, raw the number as written. Only unit 0 is scaled here: 120 x
    // 1.5 = 180. An unknown suffix falls back to unit 0, and the fraction is cut off: "5mm" gives
    // 7.5, so 7. The other units keep their number.
    int pixels, raw, unit;
  } cases[] = {{"120", 180, 120, 0}, {"12hmpa", 12, 12, 2}, {"5mm", 7, 5, 0},
               {"10%x", 10, 10, 7}, {"3#", 3, 3, 4},       {"50%w", 50, 50, 8}};
  TPDAUIEngineElementCanvas e;
  for (const auto& c : cases) {
    int32_t pixels = 0, raw = 0, unit = 0;
    e.ParseLength(pixels, raw, unit, c.text);
    EXPECT_EQ(pixels, c.pixels) << c.text;
    EXPECT_EQ(raw, c.raw) << c.text;
    EXPECT_EQ(unit, c.unit) << c.text;
  }
}

TEST_F(Element, GeometryOfAPlainElement) {
  TPDAUIEngineElementCanvas e;
  // With the limits crossed, the maximum wins over the minimum: 30, not 40.
  e.minimumHeight = 40;
  e.maximumHeight = 30;
  EXPECT_EQ(e.GetPreferredHeight(100), 30);
  // A negative width empties the whole box: the height of 50 is dropped as well.
  e.SetBounds(0, 0, -1, 50);
  EXPECT_EQ(e.width, 0);
  EXPECT_EQ(e.height, 0);
  e.SetBounds(10, 10, 20, 20);
  // The right and bottom edges are outside: 10 + 20 = 30, so 29 is the last column and row that
  // hit.
  EXPECT_EQ(e.HitTest(29, 29), &e);
  EXPECT_EQ(e.HitTest(30, 15), nullptr);
  e.isClickable = false;
  EXPECT_EQ(e.HitTest(15, 15), nullptr);
}

TEST_F(Element, IdsSiblingsAndCards) {
  TPDAUIEngineElement* label = engine.CreateElementByTag(DString("label"));
  ASSERT_NE(label, nullptr);
  // rfind with start 0 can only match at the very beginning, so this checks that the generated id
  // starts with the tag.
  EXPECT_EQ(Text(label->id).rfind("label", 0), 0u);
  TPDAUIEngineElementBox cards;
  cards.layoutKind = TPDAUIEngineElementBox::kCardVertical;
  // Cards show one child at a time, the one at this index: the label, added third, is at index 2.
  cards.cardIndex = 2;
  cards.AddChild(new TPDAUIEngineElementCanvas);
  cards.AddChild(new TPDAUIEngineElementCanvas);
  cards.AddChild(label);
  EXPECT_TRUE(label->IsShown());
  EXPECT_FALSE(cards.ChildAt(0)->IsShown());
  EXPECT_EQ(label->GetNextSibling(), nullptr);
  EXPECT_EQ(label->GetPreviousSibling(), cards.ChildAt(1));
  label->numericId = 1042;
  label->id = "";
  label->EnsureId();
  // An id made by EnsureId is a fixed prefix followed by the element's number.
  EXPECT_EQ(Text(label->id), "uniqueId1042");
  cards.ChildAt(1)->visible = false;
  EXPECT_EQ(cards.VisibleIndexOfChild(cards.ChildAt(1)), -1);
  // The count goes by the children's own visible flag, not by what the cards show: child 0 is not
  // shown but still counts, child 1 is hidden and does not, so the label moves from index 2 to 1.
  EXPECT_EQ(cards.VisibleIndexOfChild(label), 1);
}

TEST_F(Element, TheCompiledRecordKeepsTheFields) {
  engine.skinSettings.uiScale = 1.5f;
  TPDAUIEngineElementLabel source;
  source.OnLoad(&engine, nullptr, nullptr, nullptr, nullptr);
  source.SetAttribute("id", "src");
  source.SetAttribute("width", "50%w");
  source.SetAttribute("left", "30");
  source.SetAttribute("image", "arrow.bmp");
  source.SetAttribute("flex", "300");
  source.SetAttribute("wordBreak", "true");
  source.SetAttribute("maxLines", "2");
  source.SetAttribute("for", "target");
  source.SetAttribute("shortcut", "Ctrl+S");
  const std::u16string path = folder.Path(u"record.bin");
  {
    TFicheroITV out;
    ASSERT_TRUE(out.Abre(DString(path.c_str()), kFitxWrite | kFitxBinary));
    source.WriteCache(out);
    // Closing reports whether the writing succeeded, and the file has to be complete before the
    // loop below opens it for reading.
    ASSERT_TRUE(out.CierraEx());
  }
  // The record is written once at 1.5 and loaded at the same scale and at another, to show which
  // fields are scaled again on loading.
  for (float scale : {1.5f, 2.0f}) {
    engine.skinSettings.uiScale = scale;
    TFicheroITV in;
    ASSERT_TRUE(in.Abre(DString(path.c_str()), kFitxRead | kFitxBinary));
    // The mark and the tag come first in the record and are read here by the caller; OnLoad then
    // goes on from that position, so they must be consumed before it.
    unsigned char mark = 0;
    DString tag;
    in >> mark >> tag;
    EXPECT_EQ(mark, 42);
    EXPECT_EQ(Text(tag), "label");
    TPDAUIEngineElementLabel copy;
    copy.OnLoad(&engine, nullptr, nullptr, nullptr, &in);
    EXPECT_FALSE(in.Failed());
    EXPECT_EQ(Text(copy.id), "src");
    EXPECT_EQ(TTestPeer::WidthUnit(copy), 8);
    EXPECT_EQ(TTestPeer::RawWidth(copy), 50);
    EXPECT_EQ(copy.width, 50);
    // The position is stored unscaled and scaled with the engine's current factor: 30 x 1.5 = 45
    // and 30 x 2 = 60. The width of 50%w stays 50 at both.
    EXPECT_EQ(copy.x, scale == 2.0f ? 60 : 45);
    // The record names the image with another extension than the .bmp that was set.
    EXPECT_EQ(Text(copy.image), "arrow.cbmp");
    // The record keeps only the low byte of flex: 300 - 256 = 44.
    EXPECT_EQ(copy.flex, 44);
    EXPECT_TRUE(copy.wordBreak);
    EXPECT_EQ(copy.maxLines, 2);
    EXPECT_EQ(Text(copy.forId), "target");
    EXPECT_EQ(Text(copy.shortcut.text), "Ctrl+S");
  }
}

TEST_F(Element, CloneCopiesButGetsItsOwnNumber) {
  TPDAUIEngineElementBox box;
  box.OnLoad(&engine, nullptr, nullptr, nullptr, nullptr);
  auto* label = new TPDAUIEngineElementLabel;
  box.AddChild(label);
  label->SetAttribute("id", "named");
  label->SetAttribute("shortcut", "Ctrl+S");
  TPDAUIEngineElement* clone = label->Clone();
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(Text(clone->id), "named");
  EXPECT_EQ(clone->shortcut.key, label->shortcut.key);
  EXPECT_EQ(clone->shortcut.ctrl, 1);
  // The id is copied but the number is not; the clone starts with 0, so two elements do not share
  // one number.
  EXPECT_EQ(clone->numericId, 0);
  // The clone was put in no box, so the test has to free it.
  delete clone;
}

TEST_F(Element, AReleaseRaisesTheCommandOnlyInsideWithTheLeftButton) {
  TPDAUIEngineElement* canvas = CanvasOnPage();
  canvas->onCommand = "tap";
  const struct {
    int y, button;
    bool raises;
  } cases[] = {{19, 0, true}, {20, 0, false}, {5, 1, false}};
  for (const auto& c : cases) {
    catcher->received.clear();
    bool handled = false;
    canvas->OnMouseDown(5, c.y, c.button, 0, 0);
    canvas->OnMouseUp(5, c.y, c.button, handled);
    EXPECT_EQ(catcher->received.size(), c.raises ? 1u : 0u) << c.y << " " << c.button;
    // The pressed state ends with the release even when no command is raised.
    EXPECT_EQ(canvas->pressed, 0);
  }
  // With a popup open on the page, the release raises nothing.
  auto* popup = new TPDAUIEngineElementCanvas;
  catcher->AddChild(popup);
  page->ShowPopup(popup);
  catcher->received.clear();
  bool handled = false;
  canvas->OnMouseUp(5, 5, 0, handled);
  EXPECT_TRUE(catcher->received.empty());
}

TEST_F(Element, PropagatedStatesAndCommands) {
  TPDAUIEngineElement* canvas = CanvasOnPage();
  catcher->SetAttribute("propagateState", "true");
  catcher->onCommand = "box";
  canvas->onCommand = "child";
  canvas->OnMouseDown(1, 1, 0, 0, 0);
  EXPECT_TRUE(catcher->pressed);
  EXPECT_TRUE(canvas->IsPressed());
  // Only the parent is disabled, yet the child answers as disabled too, and that look wins over
  // the press it is still holding.
  catcher->enabled = false;
  EXPECT_FALSE(canvas->IsEnabled());
  EXPECT_EQ(canvas->VisualState(), TPDAUIEngineElement::kStateDisabled);
  // Without parent the command goes nowhere and counts as done.
  TPDAUIEngineElementCanvas loose;
  EXPECT_TRUE(loose.RaiseCommand(DString("x"), 0, 0, true));
  // Calling RaiseCommand directly is not held back by the disabled state: "y" still reaches the
  // catcher, whose result makes the call return true.
  EXPECT_TRUE(canvas->RaiseCommand(DString("y"), 0, 0, false));
  EXPECT_EQ(catcher->received.back(), "y");
}

TEST_F(Element, RaisedEventsAreQueuedUnderTheElementsNumber) {
  TPDAUIEngineElement* canvas = CanvasOnPage();
  canvas->numericId = 1005;
  canvas->RaiseEvent("changed", 1, 2, nullptr);
  TPDAUIEngineCommand event;
  // Opening the page or placing elements may have queued events of their own, so the queue is
  // drained and a match at any place counts.
  bool found = false;
  while (engine.PopEvent(event)) found = found || event.name.Strcmp("PDAUIEngineElement:1005:changed") == 0;
  EXPECT_TRUE(found);
}

TEST_F(Element, ContextMenuRaisesAtTheScreenPosition) {
  TPDAUIEngineElement* canvas = CanvasOnPage();
  canvas->onContextMenuCommand = "menu";
  bool handled = false;
  canvas->OnContextMenu(3, 4, handled);
  EXPECT_TRUE(handled);
  ASSERT_EQ(catcher->received.size(), 1u);
  EXPECT_EQ(catcher->received[0], "menu");
}

TEST_F(Element, StateSettersChangeTheStateAndRepaintOnlyOnAChange) {
  TPDAUIEngineElement* canvas = CanvasOnPage();
  struct Case {
    const char* what;
    // Plain function pointers are enough because the lambdas capture nothing; the element comes in
    // as the argument.
    void (*set)(TPDAUIEngineElement&);
    bool (*holds)(const TPDAUIEngineElement&);
  };
  const Case cases[] = {
      {"visible", [](TPDAUIEngineElement& e) { e.SetVisible(false); },
       [](const TPDAUIEngineElement& e) { return !e.visible; }},
      {"enabled", [](TPDAUIEngineElement& e) { e.SetEnabled(false); },
       [](const TPDAUIEngineElement& e) { return !e.enabled; }},
      {"checked", [](TPDAUIEngineElement& e) { e.SetChecked(true); },
       [](const TPDAUIEngineElement& e) { return e.checked == 1; }},
      {"pressed", [](TPDAUIEngineElement& e) { e.SetPressed(true); },
       [](const TPDAUIEngineElement& e) { return e.pressed == 1; }},
      {"text", [](TPDAUIEngineElement& e) { e.SetText(DString("Stop")); },
       [](const TPDAUIEngineElement& e) { return Text(e.label) == "Stop"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Counted from here for each case, since the cases share one canvas and their changes pile up.
    // It is hidden from the first case on, and the later setters still count one invalidation
    // each.
    const int before = engine.elementInvalidations;
    c.set(*canvas);
    EXPECT_TRUE(c.holds(*canvas));
    EXPECT_EQ(engine.elementInvalidations, before + 1);
    c.set(*canvas);
    EXPECT_EQ(engine.elementInvalidations, before + 1) << "the same value again repaints nothing";
  }
}

}  // namespace

namespace {

// Built on the element fixture for its engine, whose uiScale affects the font size, and for its
// folder, where the file is written.
class FontDescription : public zw_elementtest::ElementFixture {};

TEST_F(FontDescription, AttributesEqualityAndTheCompiledForm) {
  TPDAUIEngineFontDescription a, b;
  EXPECT_TRUE(a == b);
  b.orientation = 90;
  EXPECT_FALSE(a == b);
  engine.skinSettings.uiScale = 1.5f;
  EXPECT_TRUE(a.SetAttribute("Size", "14"));
  EXPECT_EQ(a.size, 21);
  // The name is accepted as an attribute, but the font stays the default one. An unknown attribute
  // such as Colour is refused with false.
  EXPECT_TRUE(a.SetAttribute("Name", "courier"));
  EXPECT_FALSE(a.SetAttribute("Colour", "red"));
  EXPECT_STREQ(a.name.Get_str(), TPDAUIEngineFontManager::DefaultFontName().Get_str());
  // Too large for the single byte the file keeps: 300 - 256 = 44 is read back below.
  a.size = 300;
  // Set directly on the field, past SetAttribute; reading the record still yields the default font
  // name.
  a.name = "another";
  a.italic = true;
  a.paddingEllipsis = 7;
  const std::u16string path = folder.Path(u"font.bin");
  {
    TFicheroITV out;
    ASSERT_TRUE(out.Abre(DString(path.c_str()), kFitxWrite | kFitxBinary));
    a.Write(out);
    ASSERT_TRUE(out.CierraEx());
  }
  TFicheroITV in;
  ASSERT_TRUE(in.Abre(DString(path.c_str()), kFitxRead | kFitxBinary));
  TPDAUIEngineFontDescription read;
  read.Read(in);
  EXPECT_FALSE(in.Failed());
  EXPECT_EQ(read.size, 44);
  EXPECT_TRUE(read.italic);
  EXPECT_EQ(read.paddingEllipsis, 7);
  EXPECT_STREQ(read.name.Get_str(), TPDAUIEngineFontManager::DefaultFontName().Get_str());
}

// The memo of measured sizes: keys found until cleared, and a full memo
// starts again rather than growing.
TEST(ElementSizeMemo, KeepsKeysUntilClearedAndStartsAgainWhenFull) {
  TPDAUIEngineElementCanvas canvas;
  // -1 means that nothing is stored for the pair.
  EXPECT_EQ(canvas.CachedSize(100, 50), -1);
  canvas.ClearSizeCache();  // nothing to clear yet
  canvas.StoreSize(100, 50, 7);
  // An available size of -1 is a key like any other and must not be confused with the -1 that
  // reports a miss.
  canvas.StoreSize(100, -1, 9);
  EXPECT_EQ(canvas.CachedSize(100, 50), 7);
  EXPECT_EQ(canvas.CachedSize(100, -1), 9);
  // The order of the pair is part of the key: (50, 100) is not (100, 50).
  EXPECT_EQ(canvas.CachedSize(50, 100), -1);
  canvas.ClearSizeCache();
  EXPECT_EQ(canvas.CachedSize(100, 50), -1);
  // Eight entries fit. Each size is its key plus one, so a value returned for the wrong key would
  // be noticed.
  for (int key = 0; key < 8; ++key) canvas.StoreSize(key, 0, key + 1);
  for (int key = 0; key < 8; ++key) EXPECT_EQ(canvas.CachedSize(key, 0), key + 1);
  // The ninth entry finds the memo full: the old ones are dropped and only this one is kept, so
  // key 0 misses again.
  canvas.StoreSize(8, 0, 9);
  EXPECT_EQ(canvas.CachedSize(8, 0), 9);
  EXPECT_EQ(canvas.CachedSize(0, 0), -1);
}

// Element blocks of every size, the pool's largest and past it, taken and
// given back, written over whole; a block given back may be handed out again.
TEST(ElementPool, BlocksOfEverySizeAreWholeAndReusable) {
  for (std::size_t size : {std::size_t{1}, std::size_t{64}, std::size_t{65}, sizeof(TPDAUIEngineElementLabel),
                           std::size_t{4096}, std::size_t{4097}, std::size_t{100000}}) {
    std::vector<void*> blocks;
    // The 600 blocks are held at the same time, so they must all be different memory; the mask
    // keeps the fill value in one byte, as i goes past 255.
    for (int i = 0; i < 600; ++i) {
      void* block = zw_element_pool::Take(size);
      ASSERT_NE(block, nullptr);
      std::memset(block, i & 0xFF, size);
      blocks.push_back(block);
    }
    // A block goes back with the size it was taken with, since Give is told the size by its
    // caller.
    for (void* block : blocks) zw_element_pool::Give(block, size);
    void* again = zw_element_pool::Take(size);
    std::memset(again, 0, size);
    zw_element_pool::Give(again, size);
  }
  zw_element_pool::Give(nullptr, 64);
}

// Elements made on one thread and freed on another, both ways, and a
// thread's kept blocks freed when it ends.
TEST(ElementPool, ElementsCrossThreads) {
  std::vector<TPDAUIEngineElement*> made;
  std::thread maker([&made] {
    for (int i = 0; i < 50; ++i) made.push_back(new TPDAUIEngineElementLabel);
  });
  // The vector has no lock: joining makes the maker's additions visible here and ends its use of
  // the vector.
  maker.join();
  for (TPDAUIEngineElement* e : made) delete e;
  // The pointers are dangling after the deletes, so they are dropped before the vector is filled
  // for the other direction.
  made.clear();
  for (int i = 0; i < 50; ++i) made.push_back(new TPDAUIEngineElementCanvas);
  std::thread freer([&made] {
    for (TPDAUIEngineElement* e : made) delete e;
  });
  freer.join();
  // Read after the join, when the other thread can no longer change the count, and compared as a
  // difference because other elements may still be alive.
  const int live = TPDAUIEngineElement::LiveCount();
  auto* reused = new TPDAUIEngineElementLabel;
  EXPECT_EQ(TPDAUIEngineElement::LiveCount(), live + 1);
  delete reused;
}

}  // namespace
