// The command executor: runs one command record, answering the caller's
// reply event at once or when the page opened for the command closes.
#include <cstring>
#include <string>

#include "PDAUIEngine.h"
#include "ThreadITV.h"
#include "VisorPocket.h"
#include "WayfenApp.h"
#include "AppCommands.h"
#include "pages/dialogs/PageMessageBox.h"
#include "pages/map/PageMain.h"

namespace {

// Commands whose pages this program does not have yet, with the page's class.
struct MissingPage {
  int id;
  const char* page;
};
const MissingPage kMissingPages[] = {
    {123, "TPageShowInMap"},
    {157, "TPageShowInMap"}, {126, "TPageArbolDeDatos"}, {147, "TPageMenuSkinManager"},
    {151, "TPageProperties3"}, {354, "TPageProperties3"}, {451, "TPageProperties3"},
    {751, "TPageProperties3"}, {851, "TPageProperties3"}, {174, "TPageWeather"},
    {185, "TPageShowInMap"}, {187, "TPageProperties3"}, {562, "TPageProperties3"},
    {596, "TPageProperties3"}, {188, "TPageWhereIAm"}, {193, "TPagePolivalentData"},
    {230, "TPagePolivalentDataSelector"}, {232, "TPageSatellites"}, {272, "TPageMenuAddress"},
    {278, "TPageMenuAddress"}, {273, "TPageMenuHistoric"}, {274, "TPageMenuMyDestinations"},
    {275, "TPageMenuChooseWithMap"}, {279, "TPageMenuChooseWithMap"},
    {367, "TPageMenuMyDestinationsManager"}, {401, "TPagePolivalentDataSelector"},
    {405, "TPageArbolDeDatos"}, {578, "TPageArbolDeDatos"}, {702, "TPageArbolDeDatos"},
    {802, "TPageArbolDeDatos"}, {2438, "TPageArbolDeDatos"}, {501, "TPageProperties3"},
    {561, "TPageProperties3"}, {1013, "TPageProperties3"}, {508, "TPageToolbarButtonsSelector"},
    {545, "TPageLoginPasswordInputBox"}, {546, "TPageKeysSelector"}, {548, "TPageBlocker"},
    {549, "TPageBlocker"}, {551, "TPageBlocker"}, {577, "TPageUIEngineStatus"}, {600, "TPageStatus"},
    {615, "TPageStatus"}, {616, "TPageTriplog3"}, {617, "TPageDestination3"}, {671, "TPageBatteryLow"},
    {755, "TPageTrackGraph"}, {865, "TPageTrackGraph"}, {807, "TPageRouteSimulator"},
    {1101, "TPageMenuMyDestinationsManagerNew"}, {1504, "TPageHelpAbout"},
    {2302, "TPageArbolDeDatos"}, {2434, "TPageVolume"}, {2435, "TPageVolume"}, {2437, "TPageArbolDeDatos"},
    {2439, "TPageShutdown"}, {2443, "TPageProperties3"}, {2463, "TPageMenuPOIS"},
    {2464, "TPagePolivalentDataSelectorField"}, {2465, "TPageMenuItinerary"},
    {2470, "TPageMenuGotoByCourseAndDistance"}, {2508, "TPageMenuPOIS"},
    {2519, "TPageMenuMyDestinationsManager"}, {2528, "TPageMenuPOISByName"},
    {2634, "TPagePolivalentDataSelector"}, {3204, "TPageAdviceFriends"}, {4500, "TPageCredentials"},
    {4700, "TPageAlertDownload"},
};

const char* MissingPageOf(int id) {
  for (const MissingPage& row : kMissingPages) {
    if (row.id == id) return row.page;
  }
  return nullptr;
}

// How long the notice of a missing page stays before it closes itself.
const int kNoticeSeconds = 3;

// Tells the user, briefly, that the command's page is not there yet: a
// notice that closes itself and answers nobody. Asked again while that
// notice shows, the one notice is enough.
void ShowNotAvailableNotice(TWayfenApp& app, int id) {
  TPDAUIEngine* engine = app.Engine();
  if (engine == nullptr || engine->shuttingDown) return;
  DString name;
  if (!app.engineInterface.NomComanda(id, name) || name.Length() == 0) name = "This function";
  app.engineInterface.Sustituye_Id_Idioma(name);
  DString text(name);
  text << ": not available in this version yet.";
  auto* top = dynamic_cast<TPageMessageBox*>(engine->TopPage());
  if (top != nullptr && !top->closing && top->text.Strcmp(text.Get_str()) == 0) return;
  auto* notice = new TPageMessageBox(&app, kNoticeSeconds);
  notice->type = TPageMessageBox::kInformation;
  notice->text = text;
  notice->answeredByCaller = 1;
  engine->OpenPage(notice);
}

}  // namespace

int TWayfenApp::ExecuteAppCommand(int id, TPDAUIEngineCommand* reply, int32_t last, const char* argument,
                                  intptr_t extra1, intptr_t extra2, TPDAUIEngineElementBox* host,
                                  intptr_t extra3) {
  TCommandZuntemapadv record(id, argument, nullptr, 0, 0);
  record.extra = last;
  return ExecuteCommand(record, reply, extra1, extra2, host, extra3);
}

void TWayfenApp::PostEngineCommand(const TCommandZuntemapadv& record) {
  if (uiEngine == nullptr) return;
  TPDAUIEngineCommand event;
  event.name = "ZunteEngCommand:";
  event.name << record.idComanda;
  if (record.argumento.Length() > 0) event.name << "," << record.argumento;
  uiEngine->PostEvent(event);
}

int AppCallbackEjecutaComanda(void* user, TCommandZuntemapadv* record, bool runNow) {
  TWayfenApp& app = *static_cast<TWayfenApp*>(user);
  if (record == nullptr) return 0;
  // Commands touch pages: one asked to run now from another thread is
  // posted all the same and runs on the UI thread.
  if (runNow && TThreadITV::InMainThreadNow()) return app.ExecuteCommand(*record, nullptr, 0, 0, nullptr, 0);
  app.PostEngineCommand(*record);
  return 0;
}

int TWayfenApp::PageNotAvailable(int id, const char* page, TPDAUIEngineCommand* reply) {
  DString log("ExecuteCommand ");
  log << id << ": the page " << page << " is not available";
  LogLine(log.Get_str());
  TWayfenAppCommands::ReplyNow(reply, 0);
  ShowNotAvailableNotice(*this, id);
  return 0;
}

int TWayfenApp::ExecuteCommand(TCommandZuntemapadv& record, TPDAUIEngineCommand* reply, intptr_t extra1,
                               intptr_t extra2, TPDAUIEngineElementBox* host, intptr_t extra3) {
  if (engineInterface.visor != nullptr && !engineInterface.visor->PreCommandLog(record)) return 0;
  if (uiEngine == nullptr) return 0;
  TWayfenAppCommands commands(*this, record, reply, extra1, extra2, host, extra3);
  int result = 0;
  if (commands.Run(result)) return result;
  if (const char* page = MissingPageOf(record.idComanda)) return PageNotAvailable(record.idComanda, page, reply);
  return commands.DefaultPath();
}
