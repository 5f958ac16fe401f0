// The one object that runs the skin-driven user interface: it owns the page
// stack, the event queue and the tick, the back buffer and the skin-wide
// settings, and reaches the application only through its hooks table.
// Every operation runs on the UI thread except PostEvent and WakeUp.
// The window binding (message loop, window services) lives in a subclass.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "CriticalSectionITV.h"
#include "DString.h"
#include "IDCdir.h"
#include "PDAUIEngineCommand.h"
#include "PDAUIEngineFrameMemo.h"
#include "PDAUIEngineGroundNote.h"
#include "PDAUIEngineHooks.h"
#include "PDAUIEngineSkinSettings.h"
#include "RectIG.h"
#include "Vectors.h"
#include "fonts/PDAUIEngineFontManager.h"
#include "skin/PDAUIEngineKeysManager.h"
#include "skin/PDAUIEngineResourceManager.h"

class TDibIG;
class TPDAUIEngineDownloadManager;
class TPDAUIEngineElement;
class TPDAUIEngineElementBox;
class TPDAUIEngineElementPage;
class TPDAUIEngineXml;
class TPDAUIEngineFontDescription;
class TvarConfig;

// (0, 0, width, height) of the bitmap, its height as a positive number.
void GetDibBits(const TDibIG* bitmap, TRectIG& rect);

// The page stack is instantiated once, where the page type is complete, so
// that a source which never sees the page type can still define engine
// members without deleting an incomplete type.
extern template class VectorI<TPDAUIEngineElementPage>;
extern template class VectorP<TPDAUIEngineElementPage>;

// What became of a page handed to the engine to open.
enum class TPageOpening : uint8_t {
  kOpened,   // on the stack, or in its parent
  kGone,     // what its load or its opening ran took it away again
  kRefused,  // a duplicate that replace would not open
};

class TPDAUIEngine {
 public:
  // Mouse buttons as the input operations number them.
  static constexpr int kButtonNone = -1;
  static constexpr int kButtonLeft = 0;
  static constexpr int kButtonRight = 1;
  static constexpr int kButtonMiddle = 15;

  TPDAUIEngine();
  virtual ~TPDAUIEngine();
  TPDAUIEngine(const TPDAUIEngine&) = delete;
  TPDAUIEngine& operator=(const TPDAUIEngine&) = delete;

  // --- Page stack -------------------------------------------------------
  // Pushes the page and runs a nested loop until it closes; the caller keeps
  // ownership of the page. Returns the page's result byte.
  virtual uint8_t ShowModal(TPDAUIEngineElementPage* page, bool replace = false);
  // Pushes the page without waiting. The engine owns it from here and deletes
  // it when it closes; with a parent the page becomes the parent's child and
  // the tree owns it instead. A page that replace refuses as a duplicate is
  // deleted at once. A caller that keeps a pointer to fill the page after
  // opening takes it before and uses it only while the page is open.
  virtual TPageOpening OpenPage(std::unique_ptr<TPDAUIEngineElementPage> page,
                                TPDAUIEngineElementBox* parent = nullptr, bool replace = false);
  // Pushes a page that its owner keeps (a modal page, or one it marks
  // keep-alive here): no closing, refusal or release of the engine deletes it.
  TPageOpening OpenKeptPage(TPDAUIEngineElementPage& page, bool replace = false);
  virtual uint8_t IsOnRoadMode();
  // Removes the top page; 1 when closed, 0 when refused or when what its
  // closing transition ran took the page away meanwhile.
  virtual int ClosePage(TPDAUIEngineElementPage* page, bool deletePage);
  virtual void CloseFlaggedPages(bool flag);
  // Asks every page above the first to close; with a tick, only pages
  // created before it.
  virtual void ClosePagesUntilFirst(uint32_t tick = 0);
  virtual void CloseLastPage();
  virtual void ClosePageByName(const DString& name, intptr_t key = 0);
  virtual void Paint();
  virtual void PaintPages();
  virtual void OnPageLoaded(TPDAUIEngineElementPage* page);

  // --- Window services (the window binding supplies them) ------------------
  // Takes messages until no more than depth pages are open or the engine
  // shuts down.
  virtual int RunMessageLoop(int depth) = 0;
  virtual int MessageBox(const DString& text, const DString& caption) = 0;
  // Told before every message box; the base does nothing.
  virtual void OnMessageBox();
  // kind 0 asks for a repaint; 1 and 2 repaint at once.
  virtual void Invalidate(int kind, bool force = false) = 0;
  // Makes the UI thread run a tick soon; safe from any thread.
  virtual void WakeUp();
  virtual void InvalidateElement(TPDAUIEngineElement* element) = 0;
  // Once only: releases the fonts, ends every loop and repaints.
  virtual void Shutdown();
  virtual void Abort();
  virtual bool HasFocus();
  virtual int HasHardwareKeyboard();
  virtual int HasHardwareKeyboardMultiplexed();
  // Milliseconds since the engine was created, wrapping at 2^32.
  virtual uint32_t GetMilliseconds();

  // --- Tick and refresh list ------------------------------------------------
  virtual void AddRefreshElement(TPDAUIEngineElement* element, uint32_t interval = 0);
  // Returns the engine library's beat result (0 when the tick was skipped).
  virtual int OnTimerTick();
  // Milliseconds until a tick may run again (ticks keep a minimum spacing);
  // 0 when one may run now.
  uint32_t TickSpacingLeft();
  virtual void RemoveRefreshElement(TPDAUIEngineElement* element);

  // --- Application hooks ------------------------------------------------------
  virtual int GetSoundVolume();
  virtual int SetSoundVolume(int value);
  virtual int GetSoundMute();
  virtual int SetSoundMute(int value);
  // Plays a skin sound: a name beginning "sound" only while interface
  // sounds are on; a name that is no file comes from the sounds folder.
  virtual void PlaySound(const DString& name, int unused, int flags);
  virtual void AddNativeMessageCommand(int message, const DString& commandName,
                                       TPDAUIEngineElement* target);
  virtual void RemoveNativeMessageCommand(int message, TPDAUIEngineElement* target);
  virtual int ShowMenuAsWindow(TPDAUIEngineElement* menu, int x, int y) = 0;
  // A key no page handled, for the focused element: the platform input is
  // asked first, then the application.
  virtual int OnUnhandledKey(TPDAUIEngineElement* element);
  virtual int ComposeKey(WCHAR& character, bool numbersOnly, int lastKey);
  virtual void ClearKeyHandled(TPDAUIEngineElement* element = nullptr);
  virtual int ShowComboBoxPage(TPDAUIEngineElement* comboBox, int n);
  virtual int SendApplicationRequest(int a, int b, int c);
  virtual bool IsSmallScreenDevice() = 0;
  virtual int IsKeyComposing() = 0;
  virtual int OpenPlatformInput(TPDAUIEngineElement* element) = 0;
  // Pointer-device queries.
  virtual int IsPlatformQueryA() = 0;
  virtual int IsPlatformQueryB() = 0;
  virtual int IsPlatformQueryC() = 0;
  virtual int RequieresOpenGL();
  virtual void SetFullScreenLayout(bool on, int unused1, int unused2, int unused3, int height);
  virtual int CalibrateTouch();
  virtual int CanCalibrateTouch();
  // rotation: in the wanted DMDO code (-1 the next supported), out the
  // applied one; current: out the code in force before.
  virtual int SetDisplayOrientation(int& rotation, int& current);
  virtual int SaveDisplayOrientation(int rotation, int n);
  // Repaints at once and writes the back buffer to the file (format by its
  // extension); 1 when written.
  virtual int SaveScreenshot(const DString& fileName, int n);
  virtual int GetBrightness();
  virtual int SetBrightness(int value);
  virtual void SetScreenMode(int mode, bool force) = 0;
  virtual void SetScale(float scale);
  virtual void SaveWindowPlacement();
  // The busy clock: registers the engine, whose ticks show the sand clock.
  virtual void StartEarthClock();
  virtual void OnEarthClockTick(bool show, int n);
  // Forwarders to the font manager; the temporary folder is every font's copy folder.
  virtual bool AddFont(const DString& path);
  virtual void SnapFontSize(TPDAUIEngineFontDescription& font);
  virtual TPointIG& GetTextExtent(TPointIG& size, const CDString& text, const TPDAUIEngineFontDescription& font,
                                  int maximumWidth, int flags);
  virtual int GetFittingFontSize(const CDString& text, const TRectIG& rect, const TPDAUIEngineFontDescription& font,
                                 int flags, int maximumLines);
  virtual int DrawText(IDC* dc, const CDString& text, TRectIG* rect, const TPDAUIEngineFontDescription& font,
                       TColorIG textColour, const TColorIG* background, int flags, int maximumLines);
  virtual int GetLinesHeight(const CDString& text, const TPDAUIEngineFontDescription& font, int lines,
                             int maximumWidth);
  virtual TDibIG* GetGlyphBitmap(const CDString& fontName, int code, int size, TRectIG& box, int& advance,
                                 int& top);
  virtual void RemoveAllFonts();
  // Lends the skin fonts to the engine library's own text drawing, or takes them back.
  virtual void SetFontCallbacks(bool on);
  virtual void SetClipboardText(const DString& text);
  virtual DString GetClipboardText();
  virtual int IsClipboardAvailable();
  // The text with its language keys replaced (unchanged without the hook).
  virtual DString GetTranslatedText(const DString& text);
  // Replaces the language keys in place; 0 without the hook.
  virtual int TranslateText(DString& text, int flag);

  // --- Input ------------------------------------------------------------------
  virtual int OnPointerDown(int x, int y, int button, int a = 0, int b = 0);
  virtual int OnPointerMove(int x, int y, int button, int a = 0, int b = 0);
  virtual int OnPointerUp(int x, int y, int button);
  virtual int OnPointerDoubleClick(int x, int y, int button, uint32_t time);
  virtual int OnMouseWheel(int x, int y, int delta);
  virtual void OnSize(int x, int y, int width, int height);
  virtual int OnKeyDown(int key);
  virtual int OnChar(int character, int flags);
  virtual int OnKeyUp(int key, int flags);
  // Bytes used by fonts, shared bitmaps, the engine and the open pages.
  virtual int GetMemoryUsed();

  // --- Painting and the queue -------------------------------------------------
  virtual bool WantsOpenGL();
  virtual void RefreshIfAnimating();
  // Any thread: queues a copy of the event and wakes the UI thread. Keeps at
  // most one pending "zunteEngine_datosModificados". Returns 1.
  virtual int PostEvent(const TPDAUIEngineCommand& event);
  virtual void DispatchQueuedEvents();
  // Takes the first queued event; false when the queue is empty.
  virtual bool PopEvent(TPDAUIEngineCommand& event);
  virtual void SetTitle(const DString& text);
  virtual void ResetPhysicalScreenSize();
  // Physical unit kinds 1-3 in pixels; -1 for any other kind.
  virtual int PhysicalToPixels(int n, int kind);
  // A raw length of any unit kind in pixels (element: whose geometry the
  // percentages use); -1 for an unknown kind.
  virtual int LengthToPixels(int n, int kind, const TPDAUIEngineElement* element);
  // The skin text of a raw length; empty for an unknown kind.
  virtual DString LengthToText(int n, int kind);

  // --- Non-virtual --------------------------------------------------------------
  // The platform's name for Abort, kept for the page loaders.
  void AbortOnLoadError() { Abort(); }
  // The last line of every message that ends the start.
  static constexpr const char* kProgramWillClose = "\nProgram will close.";
  // A new element for a skin tag (owned by the caller), or null.
  TPDAUIEngineElement* CreateElementByTag(const DString& tag);
  // The same for an element whose compiled record is read next, or a clone
  // that copies its id: the record or the copy gives the id, so the element
  // is not named here.
  TPDAUIEngineElement* CreateElementForRecord(const DString& tag);
  bool IsAnyPageVisible();
  // Makes the named skin the engine's look: finds and checks its "skin.xml",
  // takes its settings and themes, merges the style sheets of the base skin,
  // the default skin and the skin, and registers its fonts. skinName may
  // come back changed to the name under which the skin was found. 1 on
  // success; 0 with the error text, the engine unchanged.
  int LoadSkin(DString& skinName, const DString& themeName, const DString& secondThemeName,
               const DString& fallbackThemeName, DString& error);
  bool IsAnyPageAnimating();
  // Drops, in every live engine, the queued events of an element that is
  // being destroyed and every other reference the engine keeps to it, so
  // that nothing reads the freed element; called by the element's destructor.
  static void ForgetSender(const TPDAUIEngineElement* sender);
  // For threads that may outlive the engine (downloads): posts only while
  // the engine still takes events from other threads. False otherwise.
  static bool PostEventToLiveEngine(TPDAUIEngine* engine, const TPDAUIEngineCommand& event);
  // Takes a page that is being destroyed off the stack of every live
  // engine; called by the page's destructor.
  static void ForgetPage(const TPDAUIEngineElementPage* page);
  int PageCount() const { return pages.Count(); }
  // The pictures fetched for elements; null once the engine shut down.
  TPDAUIEngineDownloadManager* DownloadManager() const { return downloadManager.get(); }
  TPDAUIEngineElementPage* TopPage() const;
  TPDAUIEngineElementPage* PageAt(int index) const;
  int IndexOfPage(const TPDAUIEngineElementPage* page) const { return pages.IndexOf(page); }
  // Rises whenever a page enters or leaves the stack: an operation that
  // called out compares it to learn whether the stack moved meanwhile.
  uint32_t StackGeneration() const { return m_stackGeneration; }
  // Any thread: true when the page is the only one on the stack. Compares
  // pointers only; the page is never read.
  bool IsOnlyPage(const TPDAUIEngineElementPage* page) const { return page != nullptr && m_onlyPage.load() == page; }
  bool TransitionRunning() const { return m_transitionDepth > 0; }
  // Whether a press is under way, and when the pointer last went down or up.
  bool PointerHeld() const { return m_pointer.held != 0; }
  uint32_t LastPointerTime() const { return m_pointer.lastTime; }
  // Frames painted since the engine was created.
  int FramesPainted() const { return m_paint.frames; }
  // True while a frame is being painted.
  bool Painting() const { return m_paint.running != 0; }
  // Whether the frame being painted was asked for as a quick one (a zoom
  // held down): what is asked in quickRepaint goes with the next frame.
  bool QuickFrame() const { return m_paint.quick != 0; }
  // While repaints are held, an Invalidate is only remembered; whoever lets
  // them go asks TakeMissedPaint whether to repaint.
  void HoldPaint() {
    m_paint.held = 1;
    m_paint.missed = 0;
  }
  void ReleasePaint() { m_paint.held = 0; }
  bool TakeMissedPaint() {
    const bool missed = m_paint.missed != 0;
    m_paint.missed = 0;
    return missed;
  }

  // --- State ----------------------------------------------------------------------
  TPDAUIEngineSkinSettings skinSettings;
  TPDAUIEngineFontManager fontManager{this};
  TPDAUIEngineKeysManager keysManager{this};
  // The frames of the boxes last painted, kept to be put back.
  TPDAUIEngineFrameMemos frameMemos;
  // The ground of the box painting now, while its children know it.
  TPDAUIEngineGroundNote groundNote;
  DString skinsFolder;
  DString soundsFolder;
  DString fontsFolder;
  DString temporaryFolder;
  // Read by other threads (the engine library's workers ask before they
  // wake the UI thread).
  std::atomic<uint8_t> shuttingDown{0};
  int32_t screenMode = 1;
  uint8_t interfaceSounds = 1;
  uint32_t paintTime = 0;
  int32_t extraWidth = 0;
  int32_t extraHeight = 0;
  int32_t forcedX = -1;
  int32_t forcedY = -1;
  // 0 decide by the screen size, 2 small screen.
  int32_t screenSizeMode = 0;
  DString keyboardLayouts;
  uint8_t skinCompiling = 0;
  // While set, boxes keep the UI scale instead of putting their own box
  // scale in its place, and keyboards load without building their keys.
  uint8_t scaleExchangeSuspended = 0;
  uint8_t modalLoop = 1;
  uint8_t inchVersion = 0;
  int32_t languageId = 0;
  int32_t elementCounter = 0;
  IDCdir backBuffer;
  // Passed to the double buffer at every window paint.
  int32_t backBufferOption = -1;
  // The bitmaps shared by every page (names that contain "common").
  TPDAUIEngineResourceManager commonResources{this};
  // A copy of the screen kept while a keep-background page is open.
  const TDibIG* BackgroundSnapshot() const { return backgroundSnapshot.get(); }
  bool BackgroundSnapshotOn() const { return backgroundSnapshotOn != 0; }
  TvarConfig* pointerSetting = nullptr;
  uint32_t longPressTime = 600;
  // Asked by other threads (whether the program is visible).
  std::atomic<uint8_t> hasFocus{1};
  uint8_t popupsClosedByPress = 0;
  uint8_t contextMenuAllowed = 1;
  TPDAUIEngineHooks hooks;
  uint8_t busyIndicator = 0;
  uint8_t ready = 0;
  // Screen lock: keys and taps only let a few commands through.
  uint8_t locked = 0;
  uint8_t screenOff = 0;
  DString lockText;
  uint8_t speedLock = 0;
  DString speedLockText;
  // Keyboard focus behaviour.
  uint8_t focusMode = 0;
  uint8_t reversedTab = 0;
  uint8_t ctrlHeld = 0;
  uint8_t shiftHeld = 0;
  // Map page state shared with the widgets.
  uint8_t toolView = 0;
  uint8_t mapToolMode = 0;
  // Asks the next frame for a quick look; the frame takes and clears it.
  uint8_t quickRepaint = 0;
  uint8_t coveringPage = 0;
  uint8_t mapRepaintOnce = 0;
  DString countryKeyboard;
  DString fontLoaderText;
  int32_t fontLoaderValue = 0;
  // The last drawing flag the engine library stored for its text (bordered labels).
  uint8_t fontCallbackFlag = 0;

 protected:
  // Ends the posting from other threads; once it returns no other thread
  // touches the engine. The base destructor calls it; a subclass calls it
  // first in its own destructor, before its window goes. Idempotent.
  void StopBackgroundWork();
  // The paint state as the window binding needs it.
  bool PaintHeld() const { return m_paint.held != 0; }
  void NotePaintMissed() { m_paint.missed = 1; }
  // The page below a transition, painted into a screen-sized bitmap.
  void PaintPageInto(TDibIG& bitmap, TPDAUIEngineElementPage* page);
  // A bitmap of the shared resources (owned by them), or null.
  virtual TDibIG* GetCommonBitmap(const char* name);
  // Where the element of the top page lies on the screen, as the page's
  // paint places it (a popup at its own position); false when only a
  // whole repaint is sound (a layout pending, an element off the top page).
  bool TopPageElementRect(TPDAUIEngineElement* element, TRectIG& rect) const;
  // Drops what the engine keeps of an element that is being destroyed,
  // beyond its queued events; called under the engine list's lock.
  virtual void ForgetElement(const TPDAUIEngineElement* element);
  // Counts what the engines keep that names an element (a queued event's
  // sender, a derived engine's own rows that ForgetElement clears): add one
  // before keeping such a reference and take it off once it is dropped.
  // While the count is zero a destroyed element has nothing to forget.
  static void CountElementReferences(long delta);
  // Put a page on the stack or take it off without the opening and closing
  // work (no load, no transition, no return event).
  void StackPage(TPDAUIEngineElementPage* page);
  bool UnstackPage(const TPDAUIEngineElementPage* page);
  // Deletes the pages the engine owns and lets the others go, so that none
  // keeps a pointer to this engine. The base destructor calls it.
  void ReleasePages();

 private:
  bool ReplaceOpenPages(TPDAUIEngineElementPage* page);
  // A page asked to close is gone from the screen at once but leaves the
  // stack at the next tick: a press or a key that comes before goes to the
  // page the user sees, the flagged pages closed first.
  void CloseFlaggedPagesBeforeInput();
  // Opens a page whose owner is already settled (the engine, the parent's
  // tree, or whoever keeps a modal or keep-alive page).
  TPageOpening OpenSettledPage(TPDAUIEngineElementPage* page, TPDAUIEngineElementBox* parent);
  void LoadPushedPage(TPDAUIEngineElementPage* page);
  void RunOpeningTransition(TPDAUIEngineElementPage* page);
  void RunClosingTransition(TPDAUIEngineElementPage* page);
  bool TransitionsApply(TPDAUIEngineElementPage* page) const;
  void DeliverReturnEvent(TPDAUIEngineCommand event, TPDAUIEngineElementPage* closed, uint8_t result);
  void AfterTopPageChanged();
  void DropSnapshotWithoutKeepers();
  void UnwindModalOnShutdown(TPDAUIEngineElementPage* page);
  // Takes the page, and whatever lies above it, off the stack.
  void TakeOffStack(TPDAUIEngineElementPage* page);
  // Timers started before the page was hosted run in the page that hosts it.
  void MoveTimersToHost(TPDAUIEngineElementPage* hosted);
  int FirstPageToPaint(int top) const;
  // False when what the pages ran moved the stack: the frame then ends.
  bool PaintStack(int first, int top);
  void PaintTopPage(TPDAUIEngineElementPage* page);
  // The page reloads itself when its skin changed; false when that moved
  // the stack, which ends the frame.
  bool ReloadBeforePaint(TPDAUIEngineElementPage* page);
  // True when the stack is as it was at generation; else asks for a new frame.
  bool StackUnchanged(uint32_t generation);
  void PaintLongPressIndicator();
  void PaintPointerTrail();
  void PaintSandClock();

  void RunRefreshList();
  // The page's element timers, until the page asks to close; true when it did.
  bool RunPageTimers(TPDAUIEngineElementPage* page);
  // Whether the element's timer is due at the tick time.
  bool TimerDue(const TPDAUIEngineElement& element) const;
  bool TimerInCall(const TPDAUIEngineElement* element) const;
  void UpdateLongPressIndicator(uint32_t now);
  bool LongPressOpensContextMenu(TPDAUIEngineElementPage* page) const;
  void KeysManagerTick();
  void DeliverEvent(TPDAUIEngineCommand& event);
  void DeliverToElement(TPDAUIEngineCommand& event);
  void HandDownloadCompletion(const TPDAUIEngineCommand& event);
  // The font manager's bitmap lookup; user is the engine.
  static TDibIG* FontImageLookup(void* user, const char* name);
  // Skin loading in its steps.
  int LoadSkinOnce(DString& skinName, const DString& themeName, const DString& secondThemeName,
                   const DString& fallbackThemeName, DString& error, bool mayFallBack);
  void ReadSkinSettings(const TPDAUIEngineXml& root);
  void LoadThemes(TPDAUIEngineXml* root, const DString& skinXmlPath, const DString& fallbackThemeName);
  void LoadStyleSheets();
  void LoadSkinFonts();
  void DropQueuedEventsOf(const TPDAUIEngineElement* sender);
  // The factory behind CreateElementByTag and CreateElementForRecord.
  TPDAUIEngineElement* MakeElement(const DString& tag, bool named);
  // Pointer input in its steps.
  void AddTrailPoint(int x, int y);
  void PressLeft(TPDAUIEngineElementPage* page, int x, int y, int a, int b);
  void PressOther(TPDAUIEngineElementPage* page, int x, int y, int button, int a, int b);
  void ReleaseLeft(TPDAUIEngineElementPage* page, int x, int y);
  void ReleaseOther(TPDAUIEngineElementPage* page, int x, int y, int button);
  void UpdateHover(TPDAUIEngineElementPage* page, int x, int y);
  // The scroll bar that takes the pointer over from the element, or null;
  // origin receives the bar's top-left corner on the screen.
  TPDAUIEngineElement* ScrollBarTakeover(TPDAUIEngineElement* element, bool hitPopup, TPointIG& origin) const;
  // The element under the point on the page, its popups first (top one down).
  TPDAUIEngineElement* ElementUnder(TPDAUIEngineElementPage* page, int x, int y, bool& onPopup) const;
  bool IsLive(const TPDAUIEngineElement* element) const;
  // The UI scale that the screen-size and density modes ask for.
  void UpdateScaleForScreen();

  // What the pointer is doing: the press under way, the last positions and
  // the trail that marks them.
  struct TPointerState {
    uint32_t lastInputTime = 0;
    uint32_t lastTime = 0;
    uint8_t held = 0;
    uint8_t moved = 0;
    TPointIG last;
    TPointIG pressPoint;
    int32_t pressedButton = kButtonNone;
    uint32_t pressTime = 0;
    int32_t scrollBarTop = 0;
    VectorS<TPointIG> trail{10, 10};
  };
  // The indicator that grows while a press is held still, and the context
  // menu that the release then opens.
  struct TLongPressState {
    uint8_t shown = 0;
    uint32_t start = 0;
    uint8_t due = 0;
  };
  // Paints: one running, held back by the application, asked for while held,
  // counted.
  struct TPaintState {
    uint8_t running = 0;
    uint8_t held = 0;
    uint8_t missed = 0;
    // The request of the frame being painted: a quick look.
    uint8_t quick = 0;
    int32_t count = 0;
    int32_t frames = 0;
  };

  friend class TTestPeer;

  // Fetches elements' pictures in the background; shut down before the pages go.
  std::unique_ptr<TPDAUIEngineDownloadManager> downloadManager;
  uint32_t created = 0;
  uint32_t tickTime = 0;
  uint32_t lastTick = 0;
  TPointerState m_pointer;
  TLongPressState m_longPress;
  TPaintState m_paint;
  // Not owned; when its value is non-zero the pointer trail is marked.
  TvarConfig* touchPointsSetting = nullptr;
  uint8_t fullScreenLayout = 0;
  uint8_t fullScreenOn = 0;
  uint8_t keyHandled = 0;
  int32_t physicalWidth = -1;
  int32_t physicalHeight = -1;
  uint8_t contextMenuOnRightRelease = 1;
  float lengthFactor = 7.0f;
  // Open pages, bottom first; the engine does not own them through it.
  VectorP<TPDAUIEngineElementPage> pages;
  uint32_t m_stackGeneration = 0;
  // The page when exactly one is open, else null; published for other threads.
  std::atomic<const TPDAUIEngineElementPage*> m_onlyPage{nullptr};
  int m_transitionDepth = 0;
  // A copy of the screen kept while a keep-background page is open.
  std::unique_ptr<TDibIG> backgroundSnapshot;
  uint8_t backgroundSnapshotOn = 0;
  // The engine library's busy clock and font callbacks, undone when the engine goes.
  class TServiceRegistrations {
   public:
    explicit TServiceRegistrations(TPDAUIEngine* owner) : m_owner(owner) {}
    ~TServiceRegistrations();
    TServiceRegistrations(const TServiceRegistrations&) = delete;
    TServiceRegistrations& operator=(const TServiceRegistrations&) = delete;
    void EarthClock(bool on);
    void FontCallbacks(bool on);

   private:
    TPDAUIEngine* m_owner;
    bool m_earthClock = false;
    bool m_fontCallbacks = false;
  };
  TServiceRegistrations m_registrations{this};
  bool m_tickRan = false;
  // Elements whose timer call is running: a tick nested in it (a modal
  // page's loop) does not call it again.
  std::vector<const TPDAUIEngineElement*> m_timersInCall;
  // A window size change under way (OnSize does not nest).
  bool m_resizing = false;
  // Guards eventQueue; PostEvent and PopEvent hold it, never a delivery.
  TCriticalSectionITV queueLock;
  VectorS<TPDAUIEngineCommand> eventQueue{10, 10};
};
