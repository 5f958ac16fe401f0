// The commands that the application runs itself, for one run of the
// command executor; every other command goes to the map view.
#pragma once

#include <cstdint>
#include <memory>

#include "DString.h"
#include "elements/PDAUIEngineElementPage.h"

class TWayfenApp;
class TCommandZuntemapadv;
class TElementoGPS;
class TPDAUIEngineCommand;
class TPDAUIEngineElementBox;
class TPDAUIEngineElementPage;
class TPageMessageBox;
class TVisor_ZuntemapPocket;

// Watches the reply's sender across a call-out: what runs in the middle
// may close and delete the sender's page (and the element with it).
class TReplySenderWatch {
 public:
  explicit TReplySenderWatch(const TPDAUIEngineCommand* reply);
  // False once the sender's page was deleted.
  bool SenderAlive() const { return m_watch == nullptr || m_watch->PageAlive(); }

 private:
  std::unique_ptr<TPDAUIEngineElementPage::Watch> m_watch;
};

class TWayfenAppCommands {
 public:
  TWayfenAppCommands(TWayfenApp& app, TCommandZuntemapadv& record, TPDAUIEngineCommand* reply,
                     intptr_t extra1, intptr_t extra2, TPDAUIEngineElementBox* host, intptr_t extra3);

  // True when the command is the application's own; result then holds its result.
  bool Run(int& result);
  // A command of the map view.
  int DefaultPath();
  // Sets the reply's result byte and hands the reply to its sender.
  static void ReplyNow(TPDAUIEngineCommand* reply, int result);
  // The same for this run's reply, unless its sender is gone.
  void Answer(int result);
  // The answer of a map-view command: at once to a sender on top; for a
  // sender below other pages, through the page just above it (its return
  // event when it has none yet, else its OnCommand); else to the top page.
  void RouteReply(int result);

 private:
  // A command that the application runs itself: false hands it on (to the
  // notice of a missing page, else to the map view); result holds its
  // result, 0 unless the handler says otherwise.
  using Handler = bool (TWayfenAppCommands::*)(int& result);
  struct Row {
    int id;
    Handler run;
  };
  static const Row kRows[];
  static Handler HandlerOf(int id);

  // Screen (AppCommandsScreen.cpp).
  bool CancelTopPage(int& result);
  bool ToggleFullScreen(int& result);
  bool ShowFullScreenSoft(int& result);
  bool SwitchToWindowMode(int& result);
  bool ReloadSkin(int& result);
  bool RotateScreen(int& result);
  bool ApplyInterfaceScale(int& result);
  bool ApplyBackBufferSetting(int& result);
  bool CalibrateScreen(int& result);
  bool ChangeMapView(int& result);
  bool CentreOrShowData(int& result);
  bool SwitchMapView(int& result);
  bool TakeScreenshot(int& result);
  // Saves the screen to the next free numbered file; 1 when saved.
  int SaveScreenshot();
  // Menus (AppCommandsMenus.cpp).
  bool ShowMenu(int& result);
  bool OpenMainMenu(int& result);
  bool ShowToolsMenu(int& result);
  bool OpenMapTools(int& result);
  bool FirstPageIsMain() const;
  // Opens the command menu on the sub-menu of the command id (-1: the top
  // level), the reply as its return event; the menu's page is the engine's.
  int OpenCommandMenu(int subMenu);
  void MenuKeyOverPages();
  // Warnings (AppCommandsWarnings.cpp).
  bool AskToQuit(int& result);
  bool ResetSettingsOrMenus(int& result);
  bool ShowRoadBookAlarm(int& result);
  bool PowerLostWarning(int& result);
  bool AlarmWarning(int& result);
  bool PowerWarning(int& result);
  bool LowStorageWarning(int& result);
  bool BatteryLowWarning(int& result);
  void AlarmSound();
  // Locks (AppCommandsLocks.cpp).
  bool ToggleLock(int& result);
  bool ShowLockedNotice(int& result);
  bool ToggleScreenOffLock(int& result);
  bool ToggleKeysLock(int& result);
  bool OpenShutdownOrUnlock(int& result);
  bool SwitchOff(int& result);
  // Opens the lock page of the mode with its texts (null: the page's own);
  // the reply as its return event, in the host when there is one.
  void OpenBlocker(int32_t mode, const char* lockText, const char* noticeText, const char* unlockText);
  // Device (AppCommandsDevice.cpp).
  bool OpenStatusPage(int& result);
  bool StepVolume(int& result);
  bool OpenSatellitesPage(int& result);
  bool TellStorageCardChange(int& result);
  // System (AppCommandsSystem.cpp).
  bool OpenLanguagePage(int& result);
  bool OpenSkinManager(int& result);
  bool OpenKeysSelector(int& result);
  bool OpenToolbarSelector(int& result);
  bool OpenInterfaceStatus(int& result);
  bool OpenAboutPage(int& result);
  // Files (AppCommandsFiles.cpp).
  bool OpenListsPage(int& result);
  bool OpenSaveFilesPage(int& result);
  bool OpenElementList(int& result);
  // The command menu on its level of recent files; without any, the notice
  // that there are none.
  bool OpenRecentFiles(int& result);
  // The save-files page's mode named by the record's argument.
  int32_t SaveFilesMode() const;
  // Online (AppCommandsOnline.cpp).
  bool OpenLoginPage(int& result);
  bool OpenCredentials(int& result);
  bool OpenFriendsAfterTerms(int& result);
  bool AskDownload(int& result);
  bool ShareScreenshot(int& result);
  // DataPages (AppCommandsDataPages.cpp).
  bool OpenDataPages(int& result);
  bool OpenDataPagesEditor(int& result);
  bool OpenFieldChooser(int& result);
  bool OpenDataBarFields(int& result);
  bool OpenObjectFields(int& result);
  bool RemoveDataField(int& result);
  // Map (AppCommandsMap.cpp).
  bool RunWithBusyBox(int& result);
  // Day or night by hand: the map view's switch, then the pages' look and
  // the brightness of the new light.
  bool SwitchDayNight(int& result);
  bool SaveTrack(int& result);
  bool GoHome(int& result);
  bool RouteHere(int& result);
  // Search (AppCommandsSearch.cpp).
  bool OpenAddressPage(int& result);
  bool OpenChooseWithMapPage(int& result);
  bool OpenCourseAndDistancePage(int& result);
  // Places (AppCommandsPlaces.cpp).
  bool OpenHistoric(int& result);
  bool OpenMyDestinations(int& result);
  bool OpenDestinationsManager(int& result);
  bool OpenNewDestination(int& result);
  bool OpenPoiList(int& result);
  bool OpenPoiNameSearch(int& result);
  bool OpenItinerary(int& result);
  bool OpenRouteSimulator(int& result);
  // Trip (AppCommandsTrip.cpp).
  bool OpenTripPage(int& result);
  bool OpenTrackGraph(int& result);
  // Tree (AppCommandsTree.cpp).
  bool OpenDataTree(int& result);
  bool OpenPhotosTree(int& result);
  // The data tree on the root: the whole tree with its root line, or one
  // collection titled with the command's name.
  void OpenTreePage(TElementoGPS* root, bool whole);
  bool FilterDataTree(int& result);
  bool OpenObjectProperties(int& result);
  bool ShowCurrentTrack(int& result);
  bool ShowSelectedInMap(int& result);
  bool ShowHomeInMap(int& result);
  // Shows the place on its page; the page's result.
  int ShowInMap(TElementoGPS* place);
  // Settings (AppCommandsSettings.cpp).
  bool OpenSettings(int& result);
  bool ShowDeviceSettings(int& result);
  // Taken with nothing done (AppExecutor.cpp).
  bool NothingDone(int& result);

  // Shared by the groups (AppCommands.cpp).
  TVisor_ZuntemapPocket* MapView() const;
  // The map view runs the record on the selected object; its success.
  int RunOnSelectedObject();
  // Opens the page with the reply as its return event: in the host when
  // there is one, or always on top of the page stack.
  void OpenPageWithReply(std::unique_ptr<TPDAUIEngineElementPage> page);
  void OpenPageOnTop(std::unique_ptr<TPDAUIEngineElementPage> page);
  // The same for the rows that only open the page: the command answers 1
  // and is taken.
  bool OpenPageWithReply(std::unique_ptr<TPDAUIEngineElementPage> page, int& result);
  bool OpenPageOnTop(std::unique_ptr<TPDAUIEngineElementPage> page, int& result);
  // Rows that open a page only with the map data (or home) they need: true
  // when it is missing and its box answered.
  bool CheckAddressMap(int& result);
  bool CheckItineraryMap(int& result);
  bool CheckSimulatorMap(int& result);
  bool CheckPoiMap(int& result);
  bool CheckPlaceNameMap(int& result);
  // The message boxes for missing map data and a missing home.
  void NoMapBox(int type);
  void NoHomeBox();
  // Asks first; true when the argument is "force" and the command may act.
  bool ConfirmFirst(const DString& text);
  void SendToTopPage(const char* name);
  void SendToFirstMainPage(const char* name);
  // To the map page that the application's main page holds, when it has one.
  void SendToMainMapPage(const char* name);
  // An extra word that carries a text, or null.
  static const char* TextOf(intptr_t extra) { return reinterpret_cast<const char*>(extra); }
  // A message box of the type with the text, the reply (or null) as its
  // return event and the command to run on "yes" (-1: none).
  void PushMessageBox(int type, const DString& text, const DString& caption, const TPDAUIEngineCommand* reply,
                      int command = -1);

  TWayfenApp& m_app;
  TCommandZuntemapadv& m_record;
  TPDAUIEngineCommand* const m_reply;
  TReplySenderWatch m_sender;
  intptr_t m_extra1;
  intptr_t m_extra2;
  TPDAUIEngineElementBox* m_host;
};

// Removes a field id from a data-pages text ("name_template:id,id;...")
// and gives the new text; an emptied entry without a name becomes the
// placeholder field 86.
DString RemoveFieldFromDataPages(const DString& value, int field);
// A translated text used as a pattern: its first "%s" or "%d" becomes the
// value and "%%" becomes "%"; any other "%" stays as it is.
DString FillTranslatedPattern(const DString& pattern, const DString& value);
