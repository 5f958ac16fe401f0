// What the acceptance scenarios share: the window engine on a copy of the
// acceptance skin (style sheet, "dusk" theme, DejaVu Sans), pages built from
// the skin that navigate by their commands, input as the display delivers
// it, and frames compared with the reference pictures under
// data/reference/.
//
// The references are the headless frames of the pages (compared as
// ReferencePictures.h does). After a deliberate change of the engine's look,
// write them again with
//   ZW_UPDATE_REFERENCES=1 ctest -R 'acceptance_test_Acceptance$'
// (or by running the test program with that variable set), look at the
// pictures, and commit them.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "DibIGformat.h"
#include "EngineClock.h"
#include "FicheroITV.h"
#include "PDAUIEngine.h"
#include "ReferencePictures.h"
#include "TempFolder.h"
#include "elements/PDAUIEngineElementIFrame.h"
#include "elements/PDAUIEngineElementMenu.h"
#include "elements/PDAUIEngineElementPage.h"
#include "elements/PDAUIEngineElementUserControl.h"
#include "wince/PDAUIEngineWinCE.h"
#include "windows.h"
#include "zw_display.h"

namespace zw_accept {

constexpr uint32_t kStartTick = 5000;
constexpr const char kDejaVu[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A page of the acceptance skin, built from the skin file of its name. Its
// commands make it navigate as an application page would: "open:<page>"
// opens a page, "close" closes this one, "showMenu" shows the context menu,
// the on-screen keyboard's "key<code>" types the character; at "load" it
// opens the page its inline frame names inside the frame.
class AcceptancePage : public TPDAUIEngineElementPage {
 public:
  AcceptancePage(TPDAUIEngine* owner, const std::string& name)
      : TPDAUIEngineElementPage(owner, DString(name.c_str())) {}
  void OnLoad(TPDAUIEngine* engineIn, TPDAUIEngineElementPage* pageIn, TPDAUIEngineElement* parentIn,
              TPDAUIEngineXml* node, TFicheroITV* stream) override {
    if (node != nullptr || stream != nullptr) {
      TPDAUIEngineElementPage::OnLoad(engineIn, pageIn, parentIn, node, stream);
      return;
    }
    LoadPage(engineIn, this, parentIn, id);
  }
  void OnCommand(TPDAUIEngineCommand& event) override;

  TPDAUIEngineElement* Find(const char* elementId) { return FindElementById(DString(elementId), false); }

  std::vector<std::string> received;
};

inline void AcceptancePage::OnCommand(TPDAUIEngineCommand& event) {
  const std::string name = event.name.Get_str();
  received.push_back(name);
  if (name == "load") {
    auto* frame = dynamic_cast<TPDAUIEngineElementIFrame*>(Find("frame"));
    if (frame != nullptr && frame->hostedPage == nullptr && !frame->innerPageName.IsEmpty()) {
      engine->OpenPage(std::make_unique<AcceptancePage>(engine, frame->innerPageName.Get_str()), frame);
    }
  } else if (name.rfind("open:", 0) == 0) {
    engine->OpenPage(std::make_unique<AcceptancePage>(engine, name.substr(5)));
  } else if (name == "close") {
    Close(1);
  } else if (name == "showMenu") {
    if (auto* menu = dynamic_cast<TPDAUIEngineElementMenu*>(Find("context"))) menu->Show(20, 400);
  } else if (name.rfind("key", 0) == 0 && name.size() > 3) {
    engine->OnChar(std::atoi(name.c_str() + 3), 0);
  }
}

// The user controls the skin places: plain controls that load the file of
// their tag ("usercontrol/<type>"), as the program's own controls do.
inline TPDAUIEngineElement* MakeUserControl(void*, const DString& tag) {
  auto* control = new TPDAUIEngineElementUserControl();
  control->tagName = tag;
  return control;
}

// Which renderer draws the skin's text.
enum class Fonts { kTrueType, kBitmapFont, kSystemFont };

// The window engine of the scenarios, on the display chosen before.
class AcceptanceEngine : public TPDAUIEngineWinCE {
 public:
  AcceptanceEngine()
      : TPDAUIEngineWinCE(nullptr, u"ZWACCEPTANCE", u"Acceptance", 2, 0, 1.0f, 0, 0, -1, -1, 0) {
    hooks.createUserControl = &MakeUserControl;
    // Started: keys are handled from now on.
    ready = 1;
  }
};

class AcceptanceFixture : public ::testing::Test {
 protected:
  // backend "headless" or "sdl"; false when it cannot run here.
  bool Start(const char* backend = "headless", int width = 480, int height = 800) {
    zw_clock::UseFake(true, 1700000000000ULL, kStartTick);
    zw_display::Reset();
    if (!zw_display::UseBackend(backend)) return false;
    zw_display::SetScreenSize(width, height);
    std::filesystem::remove_all(folder.Native("skins"));
    std::filesystem::copy(std::string(ZW_TEST_DATA) + "/skins", folder.Native("skins"),
                          std::filesystem::copy_options::recursive);
    std::filesystem::copy_file(kDejaVu, folder.Native("skins/accept/DejaVuSans.ttf"));
    engine = std::make_unique<AcceptanceEngine>();
    engine->skinsFolder = DString(folder.Path(u"skins").c_str());
    engine->skinSettings.defaultSkinName = "base";
    DString skin("accept"), error;
    EXPECT_EQ(engine->LoadSkin(skin, DString("dusk"), DString(""), DString("day"), error), 1) << error.Get_str();
    return true;
  }
  void TearDown() override {
    if (engine != nullptr) {
      while (engine->PageCount() > 0) {
        if (!engine->ClosePage(engine->TopPage(), true)) break;
      }
    }
    engine.reset();
    zw_display::Reset();
    zw_clock::UseFake(false);
  }

  // The skin's text drawn by another renderer: a ".cfont" made from DejaVu
  // Sans, or the system's text drawing (the TrueType renderer withheld, so
  // that the ".ttf" falls to the system renderer).
  void UseFonts(Fonts fonts);

  HWND Window() const { return engine->mainWindow; }

  // Opens the page on the stack and shows it.
  AcceptancePage* Open(const std::string& name) {
    auto ownedPage = std::make_unique<AcceptancePage>(engine.get(), name);
    AcceptancePage* page = ownedPage.get();
    engine->OpenPage(std::move(ownedPage));
    Show();
    return page;
  }
  AcceptancePage* Top() const { return dynamic_cast<AcceptancePage*>(engine->TopPage()); }
  // Runs what is queued and two ticks 10 ms apart (the first delivers the
  // engine's events, the second closes the pages they flagged), then paints.
  void Show() {
    zw_display::RunPending();
    engine->OnTimerTick();
    zw_clock::Advance(10);
    engine->OnTimerTick();
    engine->Invalidate(1);
    zw_display::RunPending();
  }
  void Advance(uint32_t ms) {
    zw_clock::Advance(ms);
    Show();
  }

  // The centre of an element of the top page on the screen.
  TPointIG CentreOf(TPDAUIEngineElement* element) {
    TRectIG r;
    element->GetAbsoluteRect(r);
    return TPointIG((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  void Tap(int x, int y) {
    zw_display::PointerDown(Window(), x, y);
    zw_display::RunPending();
    zw_display::PointerUp(Window(), x, y);
    Show();
  }
  void Tap(TPDAUIEngineElement* element) {
    ASSERT_NE(element, nullptr);
    const TPointIG c = CentreOf(element);
    Tap(c.x, c.y);
  }
  // A drag in steps of 10 ms, the pointer held all the way.
  void Drag(int x0, int y0, int x1, int y1, int steps = 8) {
    zw_display::PointerDown(Window(), x0, y0);
    zw_display::RunPending();
    for (int i = 1; i <= steps; ++i) {
      zw_clock::Advance(10);
      zw_display::PointerMove(Window(), x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
      zw_display::RunPending();
    }
    zw_display::PointerUp(Window(), x1, y1);
    Show();
  }
  void Key(UINT key, const std::u16string& characters = u"") {
    zw_display::KeyDown(Window(), key, characters);
    zw_display::RunPending();
    zw_display::KeyUp(Window(), key);
    Show();
  }

  zw_display::Frame Frame() const { return zw_display::ReadFrame(Window()); }
  static uint32_t Pixel(const zw_display::Frame& frame, int x, int y) {
    return frame.pixels[static_cast<size_t>(y) * frame.width + x] & 0xFFFFFF;
  }

  // Writes the open page's compiled form where the skin keeps its pages
  // (the landscape name on a wide screen).
  void Compile(TPDAUIEngineElementPage& page, const std::string& name);
  // Compares the frame with the reference picture of that name, or writes
  // the picture when ZW_UPDATE_REFERENCES is set. A frame that differs is
  // saved beside the test program as <name>.actual.png.
  void ExpectReference(const zw_display::Frame& frame, const std::string& name);

  TempFolder folder;
  std::unique_ptr<AcceptanceEngine> engine;
};

using zw_pictures::DifferingPixels;

}  // namespace zw_accept
