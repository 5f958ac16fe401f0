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

  // Pages and screen.
  bool CancelTopPage(int& result);
  bool ChangeView(int& result);
  bool ToggleFullScreen(int& result);
  bool FullScreenSoft(int& result);
  bool ReloadSkin(int& result);
  bool RotateScreen(int& result);
  bool ApplyInterfaceScale(int& result);
  bool ApplyBackBufferSetting(int& result);
  bool WindowMode(int& result);
  bool ShowToolsMenu(int& result);
  bool CentreOrShowData(int& result);
  bool SwitchMapView(int& result);
  bool NothingDone(int& result);
  // Questions and warnings.
  bool CalibrateScreen(int& result);
  bool RoadBookAlarm(int& result);
  bool AskToQuit(int& result);
  bool ResetSettingsOrMenus(int& result);
  bool PowerLostWarning(int& result);
  bool AlarmWarning(int& result);
  bool PowerWarning(int& result);
  bool LowStorageWarning(int& result);
  // Locks and power.
  bool ToggleLock(int& result);
  bool LockedInputNotice(int& result);
  bool ScreenOff(int& result);
  bool LockKeys(int& result);
  bool ShutDownWhileLocked(int& result);
  bool BatteryLow(int& result);
  bool OpenStatusPage(int& result);
  bool VolumeKey(int& result);
  // Device and data.
  bool RemoveDataField(int& result);
  bool TakeScreenshot(int& result);
  bool StorageCardChanged(int& result);
  // The rows that open a page of this program.
  bool OpenLanguagePage(int& result);
  bool OpenListsPage(int& result);
  bool OpenSaveFilesPage(int& result);
  bool OpenElementList(int& result);
  bool OpenAboutPage(int& result);
  bool ShowFriendsTerms(int& result);
  bool AskDownload(int& result);
  // The data pages, their editor and the field chooser.
  bool OpenDataPages(int& result);
  bool OpenDataPagesEditor(int& result);
  bool OpenFieldChooser(int& result);
  bool OpenDataBarFields(int& result);
  bool OpenObjectFields(int& result);
  void OpenPageWithReply(TPDAUIEngineElementPage* page);
  bool OpenSkinManager(int& result);
  bool OpenKeysSelector(int& result);
  bool OpenInterfaceStatus(int& result);
  // The account pages: the engine library's login request and the logins kept.
  bool OpenLoginPage(int& result);
  bool OpenCredentials(int& result);
  // The commands that the map view runs or that need its map data.
  bool BusyMapCommand(int& result);
  bool ShowObjectText(int& result);
  bool GoHome(int& result);
  bool RouteHere(int& result);
  bool SwitchOff(int& result);
  bool MapTools(int& result);
  bool ShareScreenshot(int& result);
  bool MenuKey(int& result);
  bool MainMenu(int& result);
  // Rows that open a page only with the map data (or home) they need.
  bool CheckAddressMap(int& result);
  bool CheckItineraryMap(int& result);
  bool CheckSimulatorMap(int& result);
  bool CheckPoiMap(int& result);
  bool CheckPlaceNameMap(int& result);
  bool CheckHome(int& result);
  // The address, map-pick and course-and-distance search pages.
  bool OpenAddressPage(int& result);
  bool OpenChooseWithMapPage(int& result);
  bool OpenCourseAndDistancePage(int& result);
  bool OpenPhotoFolder(int& result);
  // The place pages.
  bool OpenHistoric(int& result);
  bool OpenMyDestinations(int& result);
  bool OpenDestinationsManager(int& result);
  bool OpenNewDestination(int& result);
  bool OpenItinerary(int& result);
  bool OpenPoiList(int& result);
  bool OpenRouteSimulator(int& result);
  bool OpenPoiNameSearch(int& result);
  // The tool-bar and receiver pages.
  bool OpenSatellitesPage(int& result);
  bool OpenToolbarSelector(int& result);
  bool OpenTrackGraph(int& result);
  // The data tree, the properties page and the show-in-map page.
  bool OpenDataTree(int& result);
  bool FilterDataTree(int& result);
  bool OpenObjectProperties(int& result);
  bool ShowSelectedInMap(int& result);
  // Shows the place on its page; the page's result.
  int ShowInMap(TElementoGPS* place);
  // The trip pages (615 in the dark skins, 616, 617) and the weather and
  // where-am-I pages.
  bool OpenTripPage(int& result);
  // The settings pages: 501, 561 and 1013 on the properties page, 187, 562
  // and 596 through the application's properties request; the current track.
  bool OpenSettings(int& result);
  bool ShowDeviceSettings(int& result);
  bool ShowCurrentTrack(int& result);

  TVisor_ZuntemapPocket* MapView() const;
  // The map view runs the record on the selected object; its success.
  int RunOnSelectedObject();
  void MenuKeyOverPages();
  bool FirstPageIsMain() const;
  // Opens the command menu on the sub-menu of the command id (-1: the top
  // level), the reply as its return event; the menu's page is the engine's.
  int OpenCommandMenu(int subMenu);
  // The message boxes for missing map data and a missing home.
  void NoMapBox(int type);
  void NoHomeBox();
  // Asks first; true when the argument is "force" and the command may act.
  bool ConfirmFirst(const DString& text);
  // The save-files page's mode named by the record's argument.
  int32_t SaveFilesMode() const;
  void AlarmSound();
  void SendToTopPage(const char* name);
  void SendToFirstMainPage(const char* name);
  // To the map page that the application's main page holds, when it has one.
  void SendToMainMapPage(const char* name);
  // Opens the lock page of the mode with its texts (null: the page's own);
  // the reply as its return event, in the host when there is one.
  void OpenBlocker(int32_t mode, const char* lockText, const char* noticeText, const char* unlockText);
  // An extra word that carries a text, or null.
  static const char* TextOf(intptr_t extra) { return reinterpret_cast<const char*>(extra); }
  // A message box of the type with the text, the reply as its return event
  // and the command to run on "yes" (-1: none).
  void PushMessageBox(int type, const DString& text, const DString& caption, int command = -1);
  int Screenshot();

  TWayfenApp& m_app;
  TCommandZuntemapadv& m_record;
  TPDAUIEngineCommand* m_reply;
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
