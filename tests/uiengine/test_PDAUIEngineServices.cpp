// The engine's services: which sounds play from where, screenshots of the
// back buffer, text translation through the hook, the fonts lent to the
// engine library, the busy clock and the memory count.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "DibIGformat.h"
#include "EngineTesting.h"
#include "IDC.h"
#include "LogWriter.h"
#include "RelojTierra.h"
#include "TempFolder.h"
#include "TestPeer.h"

namespace {

using zw_uitest::ColourPage;

// Shared record between the hook functions below and the test bodies. The engine hands its address
// back as the hooks' user pointer, so plain functions can report into it.
struct Played {
  std::vector<std::string> paths;
  // Mute() returns this on each call, so a test can change it between two sounds without setting
  // the hook again.
  int mute = 0;
};

// Stores the path as a std::string copy, so what a test compares does not hang on the life of the
// engine's DString.
void RecordSound(void* user, const DString& path, int) {
  static_cast<Played*>(user)->paths.push_back(path.Get_str());
}

int Mute(void* user, int, int) {
  return static_cast<Played*>(user)->mute;
}

// The replacement depends on the flag, so the resulting text reveals which flag the engine passed:
// 1 gives "Hello", 2 gives "Other".
void Translate(void*, DString& text, int flag) {
  text.Sustituye("{H1}", flag == 1 ? "Hello" : "Other");
}

// The hooks are set after the base SetUp, which has to provide the engine first. The translateText
// hook is left alone here, because the translation test first checks what happens without it.
class Services : public zw_uitest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine->hooks.userData = &played;
    engine->hooks.playSound = &RecordSound;
    engine->hooks.getSoundMute = &Mute;
    engine->soundsFolder = DString(zw_path::FromNative(folder.native()).c_str());
  }
  Played played;
  TempFolder folder;
};

TEST_F(Services, SoundsFollowTheInterfaceSwitchAndTheSoundsFolder) {
  folder.Write("real.mp3", "x");
  const std::string sounds = zw_path::ToNative(zw_path::FromNative(folder.native()).c_str());
  const DString real(zw_path::FromNative(folder.Native("real.mp3")).c_str());
  // With the switch at 0 the interface sound "soundClick" is dropped, and the empty name plays
  // nothing either. Of the four calls, "alarm" and the full path remain, hence two records.
  engine->interfaceSounds = 0;
  engine->PlaySound(DString("soundClick"), 0, 0);
  engine->PlaySound(DString("alarm"), 0, 0);
  engine->PlaySound(real, 0, 0);
  engine->PlaySound(DString(), 0, 0);
  ASSERT_EQ(played.paths.size(), 2u);
  // A bare name gets the sounds folder in front and ".wav" behind. Both sides end in native form,
  // so the kind of separator does not matter.
  EXPECT_EQ(zw_path::ToNative(zw_path::FromNative(played.paths[0]).c_str()), folder.Native("alarm.wav"));
  // The path of an existing file reaches the hook unchanged, with its own ".mp3" ending.
  EXPECT_STREQ(played.paths[1].c_str(), real.Get_str());
  engine->interfaceSounds = 1;
  // The switch and the mute hook must both allow an interface sound. Here the switch is on but the
  // hook answers 1, so the count stays at 2; once the hook answers 0 the same call makes it 3.
  played.mute = 1;
  engine->PlaySound(DString("soundClick"), 0, 0);
  EXPECT_EQ(played.paths.size(), 2u);
  played.mute = 0;
  engine->PlaySound(DString("soundClick"), 0, 0);
  EXPECT_EQ(played.paths.size(), 3u);
}

TEST_F(Services, ScreenshotWritesTheRepaintedBackBuffer) {
  // The page has one flat colour, so a single pixel read back from the file tells whether the page
  // was painted before the shot was taken.
  engine->OpenPage(std::make_unique<ColourPage>(engine.get(), "pageMain", TColorIG(10, 200, 30)));
  const DString file(zw_path::FromNative(folder.Native("screenshot-1.png")).c_str());
  ASSERT_EQ(engine->SaveScreenshot(file, 1), 1);
  TDibIGformat shot;
  ASSERT_TRUE(shot.Lee(file));
  EXPECT_EQ(shot.Width(), 480);
  EXPECT_TRUE(zw_uitest::SameColour(shot.GetPixel(100, 100), TColorIG(10, 200, 30)));
  // A file that cannot be written is reported by the return value 0.
  EXPECT_EQ(engine->SaveScreenshot(DString("\\\\no\\\\such\\\\folder\\\\x.png"), 1), 0);
}

TEST_F(Services, TranslationGoesThroughTheHook) {
  // Without a hook the text comes back with its key in place, and TranslateText answers 0.
  EXPECT_STREQ(engine->GetTranslatedText(DString("{H1} world")).Get_str(), "{H1} world");
  DString text("{H1}");
  EXPECT_EQ(engine->TranslateText(text, 2), 0);
  engine->hooks.translateText = &Translate;
  EXPECT_STREQ(engine->GetTranslatedText(DString("{H1} world")).Get_str(), "Hello world");
  // TranslateText rewrites its argument in place. The failed call above left "{H1}" in it, so
  // there is still a key to replace, and flag 2 turns it into "Other".
  EXPECT_EQ(engine->TranslateText(text, 2), 1);
  EXPECT_STREQ(text.Get_str(), "Other");
}

// A key drawn as it stands reached the user untranslated: the log names
// each such key once; texts with braces of other kinds are no keys.
TEST_F(Services, AKeyDrawnUntranslatedIsLoggedOnce) {
  std::string logPath = folder.Native("ui.log");
  std::replace(logPath.begin(), logPath.end(), '/', '\\');
  TLogWriter::Install(std::make_shared<TLogWriter>(logPath.c_str(), TLogWriterOptions{}));
  TDibIGformat bitmap;
  ASSERT_TRUE(bitmap.Crea(200, 40, 32));
  IDC dc(&bitmap);
  TPDAUIEngineFontDescription font;
  font.size = 12;
  // "{H7301}" is drawn twice, inside a longer text and alone, yet may be logged once. The third
  // text holds four brace forms that must not count as keys, and "{E7302}" is a second real key.
  for (const char* text : {"OK {H7301} there", "{H7301}", "Tue{2} {h1} {Q} {B12345678}", "{E7302}"}) {
    TRectIG rect(0, 0, 200, 40);
    engine->DrawText(&dc, DString(text), &rect, font, TColorIG(0, 0, 0), nullptr, 0, 1);
  }
  // The writer is installed globally, so it is taken out before the file is read and does not stay
  // behind for later tests.
  TLogWriter::Install(nullptr);
  const std::string log = folder.Read("ui.log");
  const auto count = [&log](const std::string& key) {
    int n = 0;
    for (size_t at = log.find(key); at != std::string::npos; at = log.find(key, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("untranslated: {H7301}"), 1) << log;
  EXPECT_EQ(count("untranslated: {E7302}"), 1) << log;
  // The total of 2 equals the two named keys, which proves that the third text added no line of
  // its own.
  EXPECT_EQ(count("untranslated"), 2) << log;
}

TEST_F(Services, FontCallbacksNeedAPageAndGoAwayWithTheEngine) {
  ASSERT_TRUE(engine->fontManager.AddFont(DString("\\windows\\fonts\\DejaVuSans.ttf"), DString(), DString()));
  engine->SetFontCallbacks(true);
  const TIDCFontCallbacks& callbacks = IDC::GetFontFunctionCallbacks();
  ASSERT_NE(callbacks.textExtent, nullptr);
  // No page is open yet, so there is no font to measure with: the extent comes back as (-1, 0) and
  // drawText answers 0.
  TPointIG size;
  callbacks.textExtent(callbacks.user, "Label", 0, 0, 0, &size);
  EXPECT_EQ(size, TPointIG(-1, 0));
  TDibIG canvas;
  canvas.Crea(100, -30, 32);
  IDC dc(&canvas);
  TRectIG rect(0, 0, 100, 30);
  EXPECT_EQ(callbacks.drawText(callbacks.user, &dc, "Label", &rect, TColorIG(0, 0, 0), 0, 0), 0);

  auto page = std::make_unique<ColourPage>(engine.get(), "pageMain", TColorIG(255, 255, 255));
  // The page's font name must match a font already added to the manager, here the file loaded at
  // the top of the test.
  page->font.name = "DejaVuSans";
  engine->OpenPage(std::move(page));
  callbacks.textExtent(callbacks.user, "Label", 20, 0, 0, &size);
  EXPECT_GT(size.x, 20);
  EXPECT_EQ(size.y, 21);
  // A white canvas lets every pixel that is not white be counted as ink. More than 50 of the 3000
  // pixels must change, so a call that answers 1 but draws nothing fails.
  canvas.SetAllPixels(TColorIG(255, 255, 255));
  EXPECT_EQ(callbacks.drawText(callbacks.user, &dc, "Label", &rect, TColorIG(0, 0, 0), 0, 20), 1);
  int ink = 0;
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 100; ++x) ink += canvas.GetPixel(x, y) != TColorIG(255, 255, 255);
  }
  EXPECT_GT(ink, 50);
  TRectIG box;
  int advance = 0, top = 0;
  EXPECT_NE(callbacks.glyphBitmap(callbacks.user, 'A', 20, &box, &advance, &top), nullptr);
  // The callback answers 0 while the engine's flag ends up holding the 1 passed in.
  EXPECT_EQ(callbacks.drawingFlag(callbacks.user, 1), 0);
  EXPECT_EQ(engine->fontCallbackFlag, 1);

  engine->SetFontCallbacks(false);
  EXPECT_EQ(IDC::GetFontFunctionCallbacks().drawText, nullptr);
  // The callbacks are registered again so that TearDown, and not the call with false above, is
  // what has to clear them.
  engine->SetFontCallbacks(true);
  TearDown();
  EXPECT_EQ(IDC::GetFontFunctionCallbacks().drawText, nullptr);
  // GoogleTest calls TearDown once more after the body, so the fixture must be built up again.
  SetUp();
}

TEST_F(Services, BusyClockShowsTheSandClockOnlyAfterTwoFrames) {
  engine->OpenPage(std::make_unique<ColourPage>(engine.get(), "pageMain", TColorIG(0, 0, 0)));
  // The frame count is set by hand through the test peer. At 0 a tick must paint nothing; at 2 the
  // same tick paints the window once.
  TTestPeer::Paint(*engine).frames = 0;
  const int before = engine->windowPaints;
  engine->OnEarthClockTick(true, 1);
  EXPECT_EQ(engine->windowPaints, before);
  TTestPeer::Paint(*engine).frames = 2;
  engine->OnEarthClockTick(true, 1);
  EXPECT_EQ(engine->windowPaints, before + 1);
  EXPECT_EQ(engine->busyIndicator, 0);
  engine->StartEarthClock();
  {
    TRelojTierra busy(true);
    // The test clock is moved past the delay while the outer object is alive, so no real waiting
    // is needed.
    zw_clock::Advance(TRelojTierra::kShowAfterMs + 1);
    TRelojTierra inner(true);  // a long busy span shows the next step
  }
  // The tick above already accounts for before + 1, so a further paint is needed to pass.
  EXPECT_GT(engine->windowPaints, before + 1);
}

TEST_F(Services, MemoryCountsFontsBitmapsAndTheEngine) {
  const int empty = engine->GetMemoryUsed();
  EXPECT_EQ(empty, 48 + engine->commonResources.GetMemoryUsed() + 1544);
  ASSERT_TRUE(engine->fontManager.AddFont(DString("\\windows\\fonts\\DejaVuSans.ttf"), DString(), DString()));
  // Adding the one font must raise the total by exactly 224, with the other parts unchanged.
  EXPECT_EQ(engine->GetMemoryUsed(), empty + 224);
}

// An open page counts whole: itself, its elements and its own bitmaps.
TEST_F(Services, MemoryCountsTheOpenPagesWhole) {
  auto ownedPage = std::make_unique<ColourPage>(engine.get(), "counted", TColorIG(90, 90, 90));
  // Ownership moves to the engine in the next call, so this plain pointer is kept to reach the
  // page while it is open.
  ColourPage* page = ownedPage.get();
  engine->OpenPage(std::move(ownedPage));
  ASSERT_EQ(engine->PageCount(), 1);
  int paints = 0;
  page->AddChild(new zw_uitest::Backdrop(TColorIG(0, 0, 0), &paints));
  // Measured after the child is added, so the figure includes it; measuring earlier would make the
  // sum below too small.
  const int pageSize = page->GetMemorySize();
  EXPECT_GT(pageSize, page->resources.GetMemoryUsed() + static_cast<int>(sizeof(TPDAUIEngineElementPage)));
  const int shared = engine->fontManager.GetMemoryUsed() + engine->commonResources.GetMemoryUsed() + 1544;
  // An exact sum, so a page counted twice or only in part would show.
  EXPECT_EQ(engine->GetMemoryUsed(), shared + pageSize);
}

// The sign of the height given to Crea sets the row order, not the size: 7 by 5 and 7 by -5 must
// both give the rectangle (0, 0, 7, 5).
TEST(DibBits, AreTheBitmapsSizeWithAPositiveHeight) {
  TDibIG bottomUp;
  bottomUp.Crea(7, 5, 32);
  TRectIG rect;
  GetDibBits(&bottomUp, rect);
  EXPECT_EQ(rect, TRectIG(0, 0, 7, 5));
  TDibIG topDown;
  topDown.Crea(7, -5, 32);
  GetDibBits(&topDown, rect);
  EXPECT_EQ(rect, TRectIG(0, 0, 7, 5));
}

}  // namespace
