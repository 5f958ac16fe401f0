// What the element tests share: a copy of the test skins in a temporary
// folder, an engine on it, a test double of the font manager's renderer
// interface (fixed-advance glyph boxes), and a page that builds itself
// from the skin by its name and records the events it gets.
#pragma once

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "EngineTesting.h"
#include "Clipboard.h"
#include "FicheroITV.h"
#include "IDC.h"
#include "TempFolder.h"

namespace zw_elementtest {

// Test double of a renderer: every character is a box of half the font size
// wide and the font size high; word break wraps by characters.
class GlyphBoxRenderer : public TPDAUIEngineFontManager::TFontRenderer {
 public:
  GlyphBoxRenderer() {
    familyName = "arial";
    valid = 1;
  }
  static int Advance(const TPDAUIEngineFontDescription& font) { return font.size > 1 ? font.size / 2 : 1; }
  // Lines and characters per line of a text at a width.
  static void Block(const TPDAUIEngineFontDescription& font, const CDString& text, int maximumWidth, int flags,
                    int& perLine, int& lines) {
    const int n = text.Length();
    perLine = n > 0 ? n : 1;
    if ((flags & 0x10) != 0 && maximumWidth > 0) perLine = std::max(1, maximumWidth / Advance(font));
    lines = n > 0 ? (n + perLine - 1) / perLine : 1;
  }
  void SnapFontSize(TPDAUIEngineFontDescription&) override {}
  TPointIG& GetTextExtent(TPointIG& size, const TPDAUIEngineFontDescription& font, const CDString& text,
                          int maximumWidth, int flags) override {
    int perLine = 0, lines = 0;
    Block(font, text, maximumWidth, flags, perLine, lines);
    size = TPointIG(std::min(text.Length(), perLine) * Advance(font), lines * font.size);
    return size;
  }
  int GetFittingFontSize(const TPDAUIEngineFontDescription& font, const CDString&, const TRectIG&, int,
                         int) override {
    return font.size;
  }
  int DrawText(IDC* dc, const TPDAUIEngineFontDescription& font, TColorIG colour, const TColorIG*,
               const CDString& text, TRectIG* rect, int flags, int maximumLines) override {
    drawn.push_back(text.Get_str());
    drawnSizes.push_back(font.size);
    drawnRects.push_back(*rect);
    int perLine = 0, lines = 0;
    Block(font, text, rect->Width(), flags, perLine, lines);
    if (maximumLines > 0) lines = std::min(lines, maximumLines);
    const int a = Advance(font);
    const int blockW = std::min(text.Length(), perLine) * a, blockH = lines * font.size;
    int left = rect->left, top = rect->top;
    if (flags & 0x1) left += (rect->Width() - blockW) / 2;
    if (flags & 0x2) left = rect->right - blockW;
    if (flags & 0x4) top += (rect->Height() - blockH) / 2;
    if (flags & 0x8) top = rect->bottom - blockH;
    dc->SetBrush(colour);
    for (int i = 0; i < text.Length() && i / perLine < lines; ++i) {
      const int gx = left + (i % perLine) * a, gy = top + (i / perLine) * font.size;
      dc->Rectangle(TRectIG(gx, gy + 1, gx + a - 1, gy + font.size - 1));
    }
    return 1;
  }
  int GetLinesHeight(const TPDAUIEngineFontDescription& font, const CDString&, int lines, int) override {
    return lines * font.size;
  }
  int GetMemoryUsed() override { return 0; }
  TDibIG* GetGlyphBitmap(int, int, TRectIG&, int&, int&) override { return nullptr; }

  std::vector<std::string> drawn;
  std::vector<int> drawnSizes;
  std::vector<TRectIG> drawnRects;
};

// A page built from the skin file of its name; records its events.
class SkinPage : public TPDAUIEngineElementPage {
 public:
  // fromSkin false: a page built in code, loaded as an empty box.
  SkinPage(TPDAUIEngine* owner, const char* name, bool fromSkin = true)
      : TPDAUIEngineElementPage(owner, DString(name)), m_fromSkin(fromSkin) {}
  void OnLoad(TPDAUIEngine* engineIn, TPDAUIEngineElementPage* pageIn, TPDAUIEngineElement* parentIn,
              TPDAUIEngineXml* node, TFicheroITV* stream) override {
    if (node != nullptr || stream != nullptr || !m_fromSkin) {
      TPDAUIEngineElementPage::OnLoad(engineIn, pageIn, parentIn, node, stream);
      return;
    }
    LoadPage(engineIn, this, parentIn, id);
  }
  void OnCommand(TPDAUIEngineCommand& event) override {
    received.push_back(event.name.Get_str());
    senders.push_back(event.sender);
    if (onCommand) onCommand(event);
  }
  TPDAUIEngineElement* Find(const char* elementId) { return FindElementById(DString(elementId), false); }

  std::vector<std::string> received;
  std::vector<TPDAUIEngineElement*> senders;
  // Run after each command is recorded (a handler that rebuilds the page).
  std::function<void(TPDAUIEngineCommand&)> onCommand;

 private:
  bool m_fromSkin;
};

// Records the message boxes it is asked to show.
class RecordingEngine : public zw_uitest::TestEngine {
 public:
  int MessageBox(const DString& text, const DString& caption) override {
    messages.push_back(std::string(caption.Get_str()) + ": " + text.Get_str());
    return 1;
  }
  // The clipboard of the Windows stand-in, as the device engine uses it.
  void SetClipboardText(const DString& text) override { Clipboard::SetTextBuf(text); }
  DString GetClipboardText() override { return Clipboard::GetTextBuf(); }
  std::vector<std::string> messages;
};

// The test clock and a fresh headless display, for one test.
struct TestWorld {
  TestWorld() {
    zw_clock::UseFake(true, 1700000000000ULL, zw_uitest::kStartTick);
    zw_display::Reset();
    zw_display::UseBackend("headless");
  }
  ~TestWorld() {
    zw_display::Reset();
    zw_clock::UseFake(false);
  }
};

class ElementFixture : public ::testing::Test {
 protected:
  ElementFixture() {
    std::filesystem::copy(std::string(ZW_SKIN_DATA) + "/skins", folder.Native("skins"),
                          std::filesystem::copy_options::recursive);
    engine.skinsFolder = DString(folder.Path(u"skins").c_str());
    engine.skinSettings.skinName = "test";
    engine.skinSettings.defaultSkinName = "default";
    engine.fontManager.factories.trueType = [](const DString&, const DString&,
                                               const DString&) -> TPDAUIEngineFontManager::TFontRenderer* {
      return new GlyphBoxRenderer();
    };
    engine.fontManager.AddFont(DString("arial.ttf"), DString(""), DString(""));
    renderer = static_cast<GlyphBoxRenderer*>(engine.fontManager.RendererAt(0));
  }

  // Opens the skin page of that name on the engine (the engine owns it).
  SkinPage* Open(const char* name) {
    auto ownedPage = std::make_unique<SkinPage>(&engine, name);
    SkinPage* page = ownedPage.get();
    engine.OpenPage(std::move(ownedPage));
    page->UpdateLayout();
    page->received.clear();
    return page;
  }
  // Writes the page's compiled form where the skin keeps its pages.
  void Compile(TPDAUIEngineElementPage& page, const char* name) {
    TFicheroITV file;
    const std::u16string path = folder.Path(u"skins/test/") + std::u16string(name, name + std::strlen(name)) + u".cpage";
    ASSERT_TRUE(file.Abre(DString(path.c_str()), kFitxWrite | kFitxBinary));
    page.WriteCache(file);
    ASSERT_TRUE(file.CierraEx());
  }
  std::string CompiledPath(const char* name) { return folder.Native("skins/test/" + std::string(name) + ".cpage"); }

  TestWorld world;
  TempFolder folder;
  // The last painted frame as a list of pixel values.
  std::vector<uint32_t> Frame() { return zw_uitest::FramePixels(engine.backBuffer); }

  // Paints a frame, then one afresh (a recording paints past whatever was
  // kept: a list's rows, a key's or label's face): the number of pixels
  // where the two differ.
  size_t PixelsAPaintShowsUnlikeAFreshPaint() {
    engine.PaintNow();
    const std::vector<uint32_t> kept = Frame();
    engine.backBuffer.SetRecording(true);
    engine.PaintNow();
    engine.backBuffer.SetRecording(false);
    engine.backBuffer.ClearRecording();
    const std::vector<uint32_t> fresh = Frame();
    size_t differing = kept.size() > fresh.size() ? kept.size() - fresh.size() : fresh.size() - kept.size();
    for (size_t i = 0; i < std::min(kept.size(), fresh.size()); ++i) differing += kept[i] != fresh[i] ? 1 : 0;
    return differing;
  }

  // One change to an element that keeps its face, named for the trace.
  struct FaceStep {
    const char* name;
    std::function<void()> change;
  };
  // After each change, a paint (the first keeps the face, the next puts it
  // back) shows what a fresh paint shows. Then, unchanged, the face is put
  // back without drawing a text; and once spoil (a padding reaching out of
  // the box) makes the text fall outside, it is drawn at every paint.
  void ExpectKeptFacesLikeFreshPaints(const std::vector<FaceStep>& steps,
                                      const std::function<void()>& spoil) {
    for (const FaceStep& step : steps) {
      SCOPED_TRACE(step.name);
      step.change();
      engine.PaintNow();
      EXPECT_EQ(PixelsAPaintShowsUnlikeAFreshPaint(), 0u);
    }
    engine.PaintNow();
    renderer->drawn.clear();
    engine.PaintNow();
    EXPECT_TRUE(renderer->drawn.empty());
    spoil();
    engine.PaintNow();
    renderer->drawn.clear();
    engine.PaintNow();
    EXPECT_EQ(renderer->drawn.size(), 1u);
  }

  RecordingEngine engine;
  GlyphBoxRenderer* renderer = nullptr;
};

// The tree below an element as text: tag, id and bounds per element.
inline void DescribeTree(TPDAUIEngineElement* element, std::string& out, int depth = 0) {
  out += std::string(depth * 2, ' ') + element->tagName.Get_str() + "#" + element->id.Get_str() + " " +
         std::to_string(element->x) + "," + std::to_string(element->y) + " " + std::to_string(element->width) +
         "x" + std::to_string(element->height) + (element->visible ? "" : " hidden") + "\n";
  if (auto* box = dynamic_cast<TPDAUIEngineElementBox*>(element)) {
    for (int i = 0; i < box->ChildCount(); ++i) DescribeTree(box->ChildAt(i), out, depth + 1);
  }
}

}  // namespace zw_elementtest
