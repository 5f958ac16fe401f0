// The application object: owns the engine library's interface, the UI
// engine, the main page and the splash page; every operation of the
// application core is one of its virtual operations or a routine that
// receives it. Lives on the UI thread from start-up to the end of the run.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "AppMenusKeeper.h"
#include "DString.h"
#include "EngineDoor.h"
#include "EngineRequests.h"
#include "ZuntemapEngineInterface.h"

class TPDAUIEngine;
class TPDAUIEngineCommand;
class TPDAUIEngineElement;
class TPDAUIEngineElementBox;
class TPDAUIEngineElementMenu;
class TPDAUIEngineElementMenuItem;
class TPDAUIEngineElementPage;
class TPageMain;
class TPageSplash;
class TPageLoading;
class TPageChat;
class TMonitorProc;
class TElementoGPS;
struct TCallbackZunte;
struct TOpenFileNameZunte;

// A message box's flags (with kMessageBoxNoWait), countdown and events by
// name, for `TWayfenApp::ShowMessageBox`. The texts are the caller's and
// must live until the call returns; null stands for an empty text.
struct TMessageBoxOptions {
  // The box also closes once external power comes back.
  static constexpr int kUntilPowerBack = 0x4000;
  // The box asks a question with yes and no.
  static constexpr int kQuestion = 0x1;
  // The box asks yes or no.
  static constexpr int kYesNo = 0x4;
  // The box shows an error.
  static constexpr int kError = 0x2000;
  // The pages' boxes that do not wait: a yes-or-no question and an error.
  static constexpr int kAskYesNo = kMessageBoxNoWait | kYesNo;
  static constexpr int kErrorNotice = kMessageBoxNoWait | kError;

  TMessageBoxOptions(int boxFlags, int countdownSeconds) : flags(boxFlags), seconds(countdownSeconds) {}
  TMessageBoxOptions& Reply(const char* name) {
    replyName = name;
    return *this;
  }
  TMessageBoxOptions& OnYes(const char* event, const char* argument = nullptr) {
    yesEvent = event;
    yesArgument = argument;
    return *this;
  }
  TMessageBoxOptions& OnCancel(const char* event, const char* argument = nullptr) {
    cancelEvent = event;
    cancelArgument = argument;
    return *this;
  }

  int flags;
  int seconds;
  const TCallbackZunte* record = nullptr;
  const char* replyName = nullptr;
  const char* yesEvent = nullptr;
  const char* yesArgument = nullptr;
  const char* cancelEvent = nullptr;
  const char* cancelArgument = nullptr;
};

// What a command carries besides its id, reply, last value and argument,
// by name, for `TWayfenApp::ExecuteAppCommand`; most commands carry
// nothing. Each command reads the words its own way: a command item's
// pointer and two values, the data pages' first or last page, the field
// chooser's position and field, the field to remove, the lock's texts
// (which must live until the call returns), the storage card's change.
struct TAppCommandExtras {
  intptr_t first = 0;
  intptr_t second = 0;
  intptr_t third = 0;
  // The box that shows the command's page (null: on top of the pages).
  TPDAUIEngineElementBox* host = nullptr;
};

class TWayfenApp {
 public:
  TWayfenApp();
  virtual ~TWayfenApp();
  TWayfenApp(const TWayfenApp&) = delete;
  TWayfenApp& operator=(const TWayfenApp&) = delete;

  // --- Virtual operations, in slot order ---------------------------------
  virtual int Init();
  virtual int InitEngine();
  virtual int Run();
  virtual int ShowProgress(TMonitorProc* monitor, const char* text, const char* valueText, bool* flag,
                           int kind, int value);
  virtual int ShowMessageBox(const char* text, const char* title, int flags, int seconds,
                             const TCallbackZunte* record, const char* replyName,
                             const char* yesEvent = nullptr, const char* yesArgument = nullptr,
                             const char* cancelEvent = nullptr, const char* cancelArgument = nullptr);
  // The same with the options by name.
  int ShowMessageBox(const char* text, const char* title, const TMessageBoxOptions& options);
  // The engine library's box request: the only boxes that answer the library
  // when they close. Every other box belongs to the page or command that
  // opened it, which hears the answer through its events.
  int ShowRequestedMessageBox(const char* text, const char* title, int flags, int seconds,
                              const TCallbackZunte* record);
  virtual int ShowAlertBox(const char* title, const char* value, const char* text, int kind);
  virtual int ShowProperties(TElementoGPS* object, int mode, TPDAUIEngineCommand* reply,
                             const char* title);
  virtual int ShowList(TElementoGPS* object, int flags, int objectTypes, int contextFlags,
                       const char* text);
  virtual int ShowFileOpen(TOpenFileNameZunte* request);
  virtual int ShowInputBoxWithReply(const char* title, const char* message, const char* text,
                                    const char* units, int kind, const TPDAUIEngineCommand* reply,
                                    int flag);
  virtual int EditElementText(const char* title, const char* message, const char* units,
                              TPDAUIEngineElement* element, int kind, int flag);
  virtual int ShowInputText(const char* title, const char* message, const char* text,
                            const char* units, int kind, int flag);
  virtual int ShowInputTime(const char* first, const char* second, const char* third);
  virtual int ShowAskRadio(const char* title, const char* message, const VectorS<DString>* options,
                           int selected, int flag);
  virtual int ShowComboBoxPage(const char* title, TPDAUIEngineElement* comboBox);
  virtual int OnEngineRequest(int a, int b, int c);
  virtual int ShowImage(const char* file, const char* title, int kind);
  virtual int ShowText(const char* text, const char* title, int kind);
  virtual int ShowAttachment(TElementoGPS* key, const char* file, const char* text, int length);
  virtual int ShowAlertDownload(const char* name, const char* sizeText);
  // Fills the menu with an entry for each command of the list (a sub-menu
  // for each sub-list); returns the number of visible entries. The list
  // stays the caller's and must outlive the entries, which point at its items.
  virtual int BuildCommandMenu(TPDAUIEngineElementMenu* menu, TPDAUIEngineElementMenuItem* templateEntry,
                               TVectorComandas* list, int depth, const char* eventName, intptr_t pointer,
                               int32_t value1, int32_t value2, bool insertAtFront, bool noIcons);
  // Brings the entries' states up to date; changed becomes 1 when an
  // entry's visibility changed (and is left alone otherwise).
  virtual void RefreshCommandMenu(TPDAUIEngineElementMenu* menu, uint8_t& changed);
  virtual int AskGeoCode(const char* title, int flags, const char* fileName);
  virtual int ExecuteCommand(TCommandZuntemapadv& record, TPDAUIEngineCommand* reply, intptr_t extra1,
                             intptr_t extra2, TPDAUIEngineElementBox* host, intptr_t extra3);
  virtual int ApplySkin();
  // The stored theme of a theme's name: at night the look in force is the
  // stored theme with the night suffix, which is never stored.
  static DString StoredTheme(const DString& inForce, bool night);
  virtual int ChangeUITheme(const char* themeName);
  virtual int UpdateScreenMode();
  virtual void OnModalQuit() = 0;
  virtual DString GetSplashImagePath();

  // --- Non-virtual operations ----------------------------------------------
  int ExecuteAppCommand(int id, TPDAUIEngineCommand* reply, int32_t last, const char* argument,
                        const TAppCommandExtras& extras = {});
  // Runs a menu item's command for owner, which hears "menuItemClickedEnd":
  // the answer carries the item as a token only (the item may be gone by
  // then) and the command id in its x field.
  void RunMenuItem(TPDAUIEngineElementMenuItem& item, TPDAUIEngineElement* owner);
  void PostEngineCommand(const TCommandZuntemapadv& record);
  // The one list of the commands that still run while the keys are locked,
  // by id and by command text ("ZunteEngCommand:" + id [+ "," ...]); the UI
  // engine asks through its hook for the keys' commands.
  static bool RunsWhileLocked(int id);
  static bool CommandTextRunsWhileLocked(const DString& text);
  void OnEngineCommand(const DString& name, const DString& argument, int value, uint8_t* handled,
                       void* element);
  void BroadcastDataModified(void* element, int flags);
  void BroadcastGraphData();
  void OnLanguageChanged();
  // The main menus' default contents follow the skin loaded: in groups for
  // a skin whose menu shows them in a bottom bar, flat otherwise. Lists
  // already read are read again when that changes.
  void MatchMenusToSkin();
  void ApplyHardwareSettings();
  int OnTimerBeat();
  bool CheckForUpdate(DString commandLine);
  void Clean_And_Refresh_System_Files();
  // The splash page that the engine owns (started without waiting) has
  // gone: the main page follows it when the run step is waiting for that.
  void OnSplashGone(bool succeeded);

  // Runs work on the UI thread: at once when called there, else queued and
  // run by the UI thread's next event dispatch. Work still queued when the
  // application goes is not run: its cancel runs instead (when given), so
  // that whoever asked still hears an answer.
  void RunOnUiThread(std::function<void()> work, std::function<void()> cancel = nullptr);
  // Runs what other threads queued; UI thread only.
  void RunQueuedWork();
  // From now on queued work wakes the UI engine, and what was queued before
  // it existed runs at its next event dispatch; UI thread only.
  void WakeForQueuedWork();
  // Cancels what other threads queued and has not run yet; UI thread only.
  void CancelQueuedWork();

  // Writes a line to the engine library's log.
  void LogLine(const char* text);
  TPDAUIEngine* Engine() const { return uiEngine; }
  TPageMain* MainPage() const { return mainPage; }
  TPageSplash* SplashPage() const { return splashPage; }
  // What pages and widgets ask of the engine library goes through here.
  TEngineDoor& EngineDoor() { return m_engineDoor; }
  const TEngineDoor& EngineDoor() const { return m_engineDoor; }

  // --- Fields, in order ----------------------------------------------------
  DString commandLine;
  TZuntemapEngineInterface engineInterface;
  // Re-reads and resets of the engine's command lists go through here.
  TCommandItemsKeeper commandItems;
  // The chat page open now (the UI engine owns it); its destructor clears this.
  TPageChat* chatPage = nullptr;
  DString version;
  DString build;
  DString autoOpenText;
  uint8_t onExternalPower = 0;

  // The key file shipped beside the program, which gives each key its
  // default command; set at start.
  static constexpr const char* kShippedKeysFile = "WfKeys_D.cxml";
  DString shippedKeysFile;

 protected:
  // The window binding creates the UI engine; the application owns it from then on.
  void AdoptEngine(TPDAUIEngine* engine) { uiEngine = engine; }
  // The engine library forgets the application's callbacks, so that no
  // thread reaches the application once it goes.
  void UnregisterEngineCallbacks();
  // Deletes the splash page, the main page and the UI engine, in that order.
  void ReleaseUi();
  // The automatic day-and-night check (field 348), and the look of the
  // light in force, which it and the switch by hand put on.
  void CheckDayNight();
  void ApplyDayNightLook();
  void MarkTopPageForReload();
  void CheckBattery();
  void CheckDiskSpace();
  // Removes the temporary files that saves killed midway left in the
  // application-data folder; only while no other instance runs there.
  void RemoveInterruptedSavesOfDataFolder();

  // Whether the engine library is closed with its data saved when the application goes.
  uint8_t closeCleanly = 1;

 private:
  friend class TTestPeer;
  // Set while a box of the engine library's request opens.
  bool m_boxRequested = false;
  void RegisterEngineCallbacks();
  void ConnectHooks();
  // The data-modified event to every open page, bottom first.
  void SendDataModified(void* element, int flags);
  void ApplyStartupSettings();
  // Tells the user, once a start, that the application-data folder cannot
  // be written.
  void WarnIfDataFolderReadOnly();
  int ShowSplash();
  // The lists request for a conversation: the chat page, replacing the one
  // open before.
  int ShowChat(TElementoGPS* conversation, const char* title);
  // A slow process has ended: its progress pages close and forget its monitor.
  void EndProgressPages(TMonitorProc* monitor, TPageLoading* top);
  // The data tree for the engine library's lists request (flag 0x80).
  void OpenDataTreeList(TElementoGPS* object, int flags, int contextFlags, const char* text);

  TPDAUIEngine* uiEngine = nullptr;
  // Holds references to engineInterface and commandItems, declared above.
  TEngineDoor m_engineDoor{engineInterface, commandItems};
  TPageMain* mainPage = nullptr;
  TPageSplash* splashPage = nullptr;
  DString skinNameOverride;
  DString themeOverride;
  uint8_t fastDayNightCheck = 0;
  uint8_t alarmsOff = 0;
  uint8_t batteryLowLatch = 0;
  uint32_t lastBatteryLowTime = 0;
  uint8_t diskLowLatch = 0;
  uint32_t lastDiskLowTime = 0;

  struct QueuedWork {
    std::function<void()> work;
    std::function<void()> cancel;
  };
  std::mutex m_workLock;
  std::vector<QueuedWork> m_work;
  // The UI engine exists and hears the event that runs queued work; guarded
  // by m_workLock, so that other threads read uiEngine only once it is set.
  bool m_uiWakes = false;
  // The orientation in force before the hardware settings changed it.
  int m_savedOrientation = -1;
  // The run step found the splash page still open (no modal loops): the
  // main page opens when the splash page has gone.
  bool m_mainPageAfterSplash = false;
  // Program-wide times of the last periodic checks.
  uint32_t m_lastDayNightCheck = 0;
  bool m_dayNightChecked = false;
  // The light the automatic check saw last (-1: none yet, 0 day, 1 night).
  // It switches the look only when the light changes, so that a look the
  // user chose holds until the next dawn or dusk.
  int m_lastLight = -1;
  uint32_t m_lastBatteryCheck = 0;
  uint32_t m_lastDiskCheck = 0;
  bool m_batteryChecked = false;
  bool m_diskChecked = false;

  friend class TWayfenAppCommands;
};

// The result of the compatibility check of the engine library; error is
// set on a mismatch.
int CheckEngineCompatibility(TZuntemapEngineInterface& engineInterface, DString& error);
