// The engine's smaller services: keys (forwarded to the keys manager),
// sounds, screenshots, text translation, the busy clock, the font
// callbacks lent to the engine library, and memory accounting.
#include "DibIG.h"
#include "DibIGformat.h"
#include "FitxUtils.h"
#include "IDC.h"
#include "PDAUIEngine.h"
#include "RelojTierra.h"
#include "StringNomFitx.h"
#include "elements/PDAUIEngineElementPage.h"

namespace {

constexpr int kEngineOwnBytes = 1544;

// The pointer must be the one registered as user data, m_owner, handed over as exactly this type;
// a void pointer carries nothing to check it by.
TPDAUIEngine* EngineOf(void* user) {
  return static_cast<TPDAUIEngine*>(user);
}

void EarthClockCallback(void* user, bool show, int n) {
  EngineOf(user)->OnEarthClockTick(show, n);
}

// The top page's font, sized as the engine library asks (size 0 keeps it).
bool TopPageFont(TPDAUIEngine* engine, int size, TPDAUIEngineFontDescription& font) {
  const TPDAUIEngineElementPage* page = engine->TopPage();
  if (page == nullptr) return false;
  // The description is copied, so the size set on the next line does not change the page's own
  // font.
  font = page->font;
  if (size > 0) font.size = size;
  return true;
}

// Returns 0 and draws nothing when no page is open. Whether the text is bordered comes from the
// last CallbackDrawingFlag call, not from the arguments here.
int CallbackDrawText(void* user, IDC* dc, const char* text, TRectIG* rect, TColorIG colour, int flags, int size) {
  TPDAUIEngine* engine = EngineOf(user);
  TPDAUIEngineFontDescription font;
  if (!TopPageFont(engine, size, font)) return 0;
  font.bordered = engine->fontCallbackFlag != 0;
  engine->DrawText(dc, DString(text), rect, font, colour, nullptr, flags, -1);
  return 1;
}

int CallbackTextExtent(void* user, const char* text, int size, int maxWidth, int flags, TPointIG* out) {
  TPDAUIEngine* engine = EngineOf(user);
  TPDAUIEngineFontDescription font;
  // Without a page this value is what the caller gets: a width of -1 and a height of 0, still with
  // a return of 1.
  TPointIG extent(-1, 0);
  if (TopPageFont(engine, size, font)) engine->GetTextExtent(extent, DString(text), font, maxWidth, flags);
  if (out != nullptr) *out = extent;
  return 1;
}

int CallbackDrawingFlag(void* user, int flag) {
  EngineOf(user)->fontCallbackFlag = static_cast<uint8_t>(flag);
  return 0;
}

// Uses the font manager's default font, not the top page's, so it does not depend on a page being
// open. Each output pointer may be null, which is why the results go through locals.
TDibIG* CallbackGlyphBitmap(void* user, int code, int size, TRectIG* box, int* advance, int* top) {
  TRectIG rect;
  int a = 0, t = 0;
  TPDAUIEngine* engine = EngineOf(user);
  TDibIG* bitmap = engine->GetGlyphBitmap(engine->fontManager.defaultFontName, code, size, rect, a, t);
  if (box != nullptr) *box = rect;
  if (advance != nullptr) *advance = a;
  if (top != nullptr) *top = t;
  return bitmap;
}

}  // namespace

void GetDibBits(const TDibIG* bitmap, TRectIG& rect) {
  // AbsHeight is used because a DIB may carry a negative height to mark its row order. A null
  // bitmap gives a default rectangle.
  rect = bitmap != nullptr ? TRectIG(0, 0, bitmap->Width(), bitmap->AbsHeight()) : TRectIG();
}

// --- Keys -----------------------------------------------------------------------

int TPDAUIEngine::OnKeyDown(int key) {
  // Done before the key is passed on, so that a page already flagged to close does not get it.
  // OnChar and OnKeyUp do not repeat this step.
  CloseFlaggedPagesBeforeInput();
  return keysManager.OnKeyDown(key) ? 1 : 0;
}

int TPDAUIEngine::OnChar(int character, int) {
  return keysManager.OnKeyChar(character) ? 1 : 0;
}

int TPDAUIEngine::OnKeyUp(int key, int) {
  return keysManager.OnKeyUp(key) ? 1 : 0;
}

void TPDAUIEngine::KeysManagerTick() {
  keysManager.OnTimerTick();
}

// --- Sounds, screenshots, texts ---------------------------------------------------

void TPDAUIEngine::PlaySound(const DString& name, int, int flags) {
  if (name.IsEmpty()) return;
  // Names that begin with "sound" count as interface sounds and play only while interfaceSounds is
  // 1. Other names skip this test but still obey the mute below.
  if (name.strncmp("sound", 5) == 0 && interfaceSounds != 1) return;
  if (GetSoundMute() != 0 || hooks.playSound == nullptr) return;
  TStringNomFitx path(name);
  // A name that exists on disk is used as the path itself. Otherwise "beep" becomes beep.wav in
  // the sounds folder, with "wav" being the starting value of soundExtension.
  if (!TFitxUtils::FileExistsOnDisk(name)) {
    path = soundsFolder;
    path.Set_Final_Slash();
    path << name;
    path.Cambia_Ext(skinSettings.soundExtension.Get_str());
  }
  hooks.playSound(hooks.userData, path, flags);
}

int TPDAUIEngine::SaveScreenshot(const DString& fileName, int n) {
  Invalidate(1, n != 0);
  TDibIGformat shot;
  // The mode follows the way the engine paints, 2 for OpenGL and 1 otherwise. If the back buffer
  // cannot be read, no file is written and the result is 0.
  if (!backBuffer.SavePaintDBuffer(shot, WantsOpenGL() ? 2 : 1)) return 0;
  return shot.Guarda(fileName) ? 1 : 0;
}

// Works on a copy and leaves the argument alone; without a translation hook the text comes back
// unchanged.
DString TPDAUIEngine::GetTranslatedText(const DString& text) {
  DString copy(text);
  if (hooks.translateText != nullptr) hooks.translateText(hooks.userData, copy, 1);
  return copy;
}

// Translates in place. The result 1 says that the hook was called, not that the text changed.
int TPDAUIEngine::TranslateText(DString& text, int flag) {
  if (hooks.translateText == nullptr) return 0;
  hooks.translateText(hooks.userData, text, flag);
  return 1;
}

// --- Busy clock and font callbacks ------------------------------------------------

void TPDAUIEngine::StartEarthClock() {
  m_registrations.EarthClock(true);
}

void TPDAUIEngine::OnEarthClockTick(bool show, int n) {
  // Ticks are ignored during a paint, which keeps this callback from starting another one inside
  // it, and until at least two frames have been counted.
  if (m_paint.running || m_paint.frames < 2) return;
  if (!show) {
    Invalidate(0, n != 0);
    return;
  }
  // The flag is up only for the length of this Invalidate call, so paints at other times do not
  // see it.
  busyIndicator = 1;
  Invalidate(2, true);
  busyIndicator = 0;
}

void TPDAUIEngine::SetFontCallbacks(bool on) {
  m_registrations.FontCallbacks(on);
}

// Switching off clears the user pointer along with the callback, so no pointer to the engine stays
// behind. m_earthClock records what the destructor has to undo.
void TPDAUIEngine::TServiceRegistrations::EarthClock(bool on) {
  TRelojTierra::SetCallbackRelojTierra(on ? EarthClockCallback : nullptr, on ? m_owner : nullptr);
  m_earthClock = on;
}

void TPDAUIEngine::TServiceRegistrations::FontCallbacks(bool on) {
  if (on) {
    IDC::SetFontFunctionCallbacks(CallbackDrawText, CallbackTextExtent, CallbackDrawingFlag, CallbackGlyphBitmap,
                                  m_owner);
  } else {
    IDC::SetFontFunctionCallbacks(nullptr, nullptr, nullptr, nullptr, nullptr);
  }
  m_fontCallbacks = on;
}

TPDAUIEngine::TServiceRegistrations::~TServiceRegistrations() {
  if (m_earthClock) EarthClock(false);
  // Only this engine's own callbacks are taken back.
  if (m_fontCallbacks && IDC::GetFontFunctionCallbacks().user == m_owner) FontCallbacks(false);
}

// --- Memory ---------------------------------------------------------------------------

int TPDAUIEngine::GetMemoryUsed() {
  // The engine's own share is a fixed figure, so it does not follow changes to the class.
  int total = fontManager.GetMemoryUsed() + commonResources.GetMemoryUsed() + kEngineOwnBytes;
  // A page's size holds its elements and its own bitmaps.
  for (int i = 0; i < pages.Count(); ++i) total += pages.At(i)->GetMemorySize();
  return total;
}
