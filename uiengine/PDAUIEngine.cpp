/*
 * Keeps the page stack and the list of live engines, and gives the base answers for services that
 * a subclass or the hooks table can supply. An engine enters the process-wide list at the end of
 * its base constructor and leaves it in StopBackgroundWork, before its pages and queue are
 * released. Elements and pages being destroyed are looked up through that list, so that live
 * engines drop their pointers to them. Where both locks are needed, the list lock is taken first
 * and the queue lock inside it; the opposite order could deadlock.
 */
#include "PDAUIEngine.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "DibIG.h"
#include "EngineClock.h"
#include "PDAUIEngineCommandText.h"
#include "PDAUIEngineDownloadManager.h"
#include "RelojTierra.h"
#include "elements/PDAUIEngineElementPage.h"

// The header declares these instantiations extern; their one definition stands here, after the
// include that completes the page type.
template class VectorI<TPDAUIEngineElementPage>;
template class VectorP<TPDAUIEngineElementPage>;

namespace {

// The on-screen keyboard's layouts; the first character of each marks its
// kind. The inverted question mark is written in UTF-8, the text's code page.
const char kKeyboardLayouts[] =
    "@ABCDEFGHIJKLMNOPQRSTUVWXYZ|@QWERTYUIOP ASDFGHJKL ZXCVBNM|@AZERTYUIOP QSDFGHJKLM WXCVBN|"
    "#7894561230-+|!0123456789-.,;=?\xC2\xBF!\"()\\/%$#@_+";

// Engines alive in the process, so that a dying element can purge its
// queued events without trusting its own engine pointer.
std::mutex& LiveEnginesMutex() {
  static std::mutex mutex;
  return mutex;
}

// Read or change the list only while holding LiveEnginesMutex.
std::vector<TPDAUIEngine*>& LiveEngines() {
  static std::vector<TPDAUIEngine*> engines;
  return engines;
}

// Every engine's references to elements (see CountElementReferences). A page
// frees its elements by the hundred and almost none was ever named in a
// queue: with the count at zero their destructors take neither lock. A
// reference is counted before it is kept, so an element destroyed after an
// event naming it was posted, on any thread, sees the count and purges.
std::atomic<long> g_elementReferences{0};

// Counts only events that name a sender, the same ones for which DropQueuedEventsOf takes one off.
// The caller holds the queue lock.
long QueuedSenders(const VectorS<TPDAUIEngineCommand>& queue) {
  long count = 0;
  for (int i = 0; i < queue.Count(); ++i) count += queue.At(i)->sender != nullptr ? 1 : 0;
  return count;
}

}  // namespace

TPDAUIEngine::TPDAUIEngine() : pages(5, 5, false) {
  g_skinSettings = &skinSettings;
  downloadManager.reset(new TPDAUIEngineDownloadManager(this));
  keyboardLayouts = kKeyboardLayouts;
  // The callback is a static function, so the engine travels along as its user pointer.
  fontManager.imageCallback.user = this;
  fontManager.imageCallback.function = &TPDAUIEngine::FontImageLookup;
  // Must be set before GetMilliseconds is called, which subtracts it; the clock then starts near
  // 0.
  created = GetTickCountAdv();
  paintTime = GetMilliseconds();
  tickTime = paintTime;
  // Listed last, so that a thread posting through PostEventToLiveEngine cannot find an engine
  // whose base members are still being set up.
  std::lock_guard<std::mutex> lock(LiveEnginesMutex());
  LiveEngines().push_back(this);
}

TPDAUIEngine::~TPDAUIEngine() {
  // From here on no other thread can post, and ForgetSender no longer reaches this engine; the
  // events still queued are therefore settled by hand below.
  StopBackgroundWork();
  ReleasePages();
  TRelojTierra::SetCallbackRelojTierra(nullptr, nullptr);
  // A newer engine may have put its own settings here; those must survive this one's end.
  if (g_skinSettings == &skinSettings) g_skinSettings = nullptr;
  {
    TCriticalSectionITVEntra guard(&queueLock);
    // The count is global, so this queue's share has to come off while the events can still be
    // counted. Left in, it would keep ForgetSender from ever taking its short way again. The
    // senders are only compared with null, as they may be gone already.
    CountElementReferences(-QueuedSenders(eventQueue));
    eventQueue.Clear(true);
  }
}

void TPDAUIEngine::OnPageLoaded(TPDAUIEngineElementPage*) {}

void TPDAUIEngine::OnMessageBox() {}

uint8_t TPDAUIEngine::IsOnRoadMode() {
  // The hook writes its answer through the pointer; without a hook, or when it writes nothing, the
  // answer is 0.
  uint8_t result = 0;
  if (hooks.engineCommand != nullptr) {
    hooks.engineCommand(hooks.userData, RoadModeQuestionText(), DString(), 0, &result, nullptr);
  }
  return result;
}

void TPDAUIEngine::WakeUp() {}

void TPDAUIEngine::Shutdown() {
  // A second call, or one after Abort, does nothing.
  if (shuttingDown) return;
  RemoveAllFonts();
  shuttingDown = 1;
  Invalidate(0, true);
}

void TPDAUIEngine::Abort() {
  shuttingDown = 1;
}

bool TPDAUIEngine::HasFocus() {
  return hasFocus != 0;
}

int TPDAUIEngine::HasHardwareKeyboard() {
  return 0;
}

int TPDAUIEngine::HasHardwareKeyboardMultiplexed() {
  return 0;
}

// With created at 0xFFFFFFF0 and the counter now at 0x10, the result is 0x20, or 32 ms.
uint32_t TPDAUIEngine::GetMilliseconds() {
  // Modular: the counter wraps every 2^32 ms and the difference with it.
  return GetTickCountAdv() - created;
}

// This and the similar hook calls below answer 0 when the hook is not set, so a caller cannot tell
// a missing hook from a real 0.
int TPDAUIEngine::GetSoundVolume() {
  return hooks.getSoundVolume != nullptr ? hooks.getSoundVolume(hooks.userData, 0, 0) : 0;
}

int TPDAUIEngine::SetSoundVolume(int value) {
  return hooks.setSoundVolume != nullptr ? hooks.setSoundVolume(hooks.userData, value, 0) : 0;
}

int TPDAUIEngine::GetSoundMute() {
  return hooks.getSoundMute != nullptr ? hooks.getSoundMute(hooks.userData, 0, 0) : 0;
}

int TPDAUIEngine::SetSoundMute(int value) {
  return hooks.setSoundMute != nullptr ? hooks.setSoundMute(hooks.userData, value, 0) : 0;
}

void TPDAUIEngine::AddNativeMessageCommand(int, const DString&, TPDAUIEngineElement*) {}

void TPDAUIEngine::RemoveNativeMessageCommand(int, TPDAUIEngineElement*) {}

int TPDAUIEngine::OnUnhandledKey(TPDAUIEngineElement* element) {
  const int answer = OpenPlatformInput(element);
  if (answer != 0) return answer;
  if (hooks.unhandledKey == nullptr) return 0;
  // Set before the application is asked, so the key counts as handled whatever the hook returns,
  // unless the hook itself clears the mark.
  keyHandled = 1;
  return hooks.unhandledKey(hooks.userData, element);
}

int TPDAUIEngine::ComposeKey(WCHAR&, bool, int) {
  return 0;
}

void TPDAUIEngine::ClearKeyHandled(TPDAUIEngineElement*) {
  keyHandled = 0;
}

int TPDAUIEngine::ShowComboBoxPage(TPDAUIEngineElement* comboBox, int n) {
  return hooks.showComboBoxPage != nullptr ? hooks.showComboBoxPage(hooks.userData, comboBox, n) : 0;
}

int TPDAUIEngine::SendApplicationRequest(int a, int b, int c) {
  return hooks.applicationRequest != nullptr ? hooks.applicationRequest(hooks.userData, a, b, c) : 0;
}

int TPDAUIEngine::RequieresOpenGL() {
  return 0;
}

// The height is taken off the current screen height on entry and added to the current one on exit,
// so both calls need the same value: 480 with 80 asks for 400, and 400 with 80 asks for 480 again.
void TPDAUIEngine::SetFullScreenLayout(bool on, int, int, int, int height) {
  const int width = skinSettings.screenWidth;
  if (on) {
    fullScreenOn = 1;
    OnSize(0, 0, width, skinSettings.screenHeight - height);
    fullScreenLayout = 1;
    keyHandled = 1;
  } else {
    fullScreenLayout = 0;
    fullScreenOn = 0;
    OnSize(0, 0, width, skinSettings.screenHeight + height);
    keyHandled = 0;
  }
}

int TPDAUIEngine::CalibrateTouch() {
  return 0;
}

int TPDAUIEngine::CanCalibrateTouch() {
  return 0;
}

int TPDAUIEngine::SetDisplayOrientation(int&, int&) {
  return 0;
}

// The hook's outcome is not passed on; the result is 0 either way.
int TPDAUIEngine::SaveDisplayOrientation(int rotation, int n) {
  if (hooks.saveDisplayOrientation != nullptr) hooks.saveDisplayOrientation(hooks.userData, rotation, n);
  return 0;
}

int TPDAUIEngine::GetBrightness() {
  return hooks.getBrightness != nullptr ? hooks.getBrightness(hooks.userData, 0, 0) : 0;
}

int TPDAUIEngine::SetBrightness(int value) {
  return hooks.setBrightness != nullptr ? hooks.setBrightness(hooks.userData, value, 0) : 0;
}

void TPDAUIEngine::SetScale(float) {}

void TPDAUIEngine::SaveWindowPlacement() {
  if (hooks.saveWindowPlacement == nullptr) return;
  hooks.saveWindowPlacement(hooks.userData, screenMode, skinSettings.windowX, skinSettings.windowY,
                            skinSettings.screenWidth, skinSettings.screenHeight);
}

void TPDAUIEngine::SetClipboardText(const DString&) {}

DString TPDAUIEngine::GetClipboardText() {
  return DString();
}

int TPDAUIEngine::IsClipboardAvailable() {
  return 0;
}

void TPDAUIEngine::RefreshIfAnimating() {}

void TPDAUIEngine::SetTitle(const DString&) {}

void TPDAUIEngine::ResetPhysicalScreenSize() {
  physicalWidth = -1;
  physicalHeight = -1;
}

void TPDAUIEngine::ForgetSender(const TPDAUIEngineElement* sender) {
  // With no reference counted anywhere there is nothing to drop, and the locks are spared.
  if (sender == nullptr || g_elementReferences.load() == 0) return;
  // Held over the whole loop, so no engine can leave the list and be destroyed meanwhile. The
  // mutex is not recursive: a ForgetElement override must not destroy elements or pages, or post
  // through PostEventToLiveEngine.
  std::lock_guard<std::mutex> lock(LiveEnginesMutex());
  for (TPDAUIEngine* engine : LiveEngines()) {
    engine->DropQueuedEventsOf(sender);
    engine->ForgetElement(sender);
  }
}

bool TPDAUIEngine::PostEventToLiveEngine(TPDAUIEngine* engine, const TPDAUIEngineCommand& event) {
  std::lock_guard<std::mutex> lock(LiveEnginesMutex());
  const auto& engines = LiveEngines();
  // The pointer may be stale, so it is only compared until the list confirms it.
  if (std::find(engines.begin(), engines.end(), engine) == engines.end()) return false;
  // Still under the list lock: StopBackgroundWork has to wait for it, so the engine outlives the
  // post.
  engine->PostEvent(event);
  return true;
}

void TPDAUIEngine::ForgetPage(const TPDAUIEngineElementPage* page) {
  std::lock_guard<std::mutex> lock(LiveEnginesMutex());
  for (TPDAUIEngine* engine : LiveEngines()) engine->UnstackPage(page);
}

void TPDAUIEngine::StackPage(TPDAUIEngineElementPage* page) {
  pages.Insert(page);
  ++m_stackGeneration;
  // Other threads read this atomic instead of the stack, so it must follow each change: a second
  // page turns it to null.
  m_onlyPage = pages.Count() == 1 ? pages.At(0) : nullptr;
}

bool TPDAUIEngine::UnstackPage(const TPDAUIEngineElementPage* page) {
  const int index = pages.IndexOf(page);
  // A page that is not on the stack changes nothing, not even the generation, so ForgetPage may
  // ask engines that never held it.
  if (index < 0) return false;
  pages.RemoveAt(index);
  ++m_stackGeneration;
  m_onlyPage = pages.Count() == 1 ? pages.At(0) : nullptr;
  return true;
}

void TPDAUIEngine::ReleasePages() {
  while (pages.Count() > 0) {
    TPDAUIEngineElementPage* page = TopPage();
    // Taken off before the delete, so the stack never holds a freed page and the loop always
    // advances.
    UnstackPage(page);
    if (!page->modal && !page->keepAlive) {
      delete page;
      continue;
    }
    // Its owner still holds it: the page and its elements forget the
    // engine, which no longer runs anything of theirs.
    VectorP<TPDAUIEngineElement> elements(20, 20, false);
    // Collected while the page is still whole; the list only borrows the elements.
    page->CollectElements(elements, false);
    for (int i = 0; i < elements.Count(); ++i) {
      elements.At(i)->engine = nullptr;
      // A page hosted inside another has resources of its own that also point to the engine.
      if (auto* hosted = dynamic_cast<TPDAUIEngineElementPage*>(elements.At(i))) hosted->resources.ForgetEngine();
    }
    page->engine = nullptr;
    page->resources.ForgetEngine();
  }
}

TPDAUIEngineElementPage* TPDAUIEngine::TopPage() const {
  return pages.Count() > 0 ? pages.At(pages.Count() - 1) : nullptr;
}

TPDAUIEngineElementPage* TPDAUIEngine::PageAt(int index) const {
  return index >= 0 && index < pages.Count() ? pages.At(index) : nullptr;
}

void TPDAUIEngine::StopBackgroundWork() {
  // The download thread is cancelled and joined before its temporary files go.
  if (downloadManager != nullptr) downloadManager->DeleteTempFiles();
  std::lock_guard<std::mutex> lock(LiveEnginesMutex());
  auto& engines = LiveEngines();
  // Erasing an engine that is no longer listed does nothing, so a subclass and the base destructor
  // may both call this.
  engines.erase(std::remove(engines.begin(), engines.end(), this), engines.end());
}

void TPDAUIEngine::ForgetElement(const TPDAUIEngineElement*) {}

void TPDAUIEngine::DropQueuedEventsOf(const TPDAUIEngineElement* sender) {
  TCriticalSectionITVEntra guard(&queueLock);
  // Walks backwards because a removal shifts the later entries down: with senders A, B, A,
  // dropping A removes index 2 and then 0, and none is skipped.
  for (int i = eventQueue.Count() - 1; i >= 0; --i) {
    if (eventQueue.At(i)->sender != sender) continue;
    eventQueue.RemoveAt(i);
    CountElementReferences(-1);
  }
}

// Each amount added must later be taken off exactly once. Too low a count would let ForgetSender
// skip a purge and leave a pointer to a freed element.
void TPDAUIEngine::CountElementReferences(long delta) {
  g_elementReferences.fetch_add(delta);
}
