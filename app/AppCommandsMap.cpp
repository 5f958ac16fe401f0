// The commands that the map view runs itself or that first need its map
// data, and the answer of every other command the map view runs.
#include "AppCommands.h"

#include "ComandasZuntemap.h"
#include "DibIG.h"
#include "GeoCode.h"
#include "PDAUIEngine.h"
#include "VisorPocket.h"
#include "WayfenApp.h"
#include "pages/dialogs/PageMessageBox.h"
#include "pages/map/PageMain.h"
#include "pages/menu/PageMenu.h"
#include "pages/menu/PageMenu3.h"
#include "pages/tree/PageShowInMap.h"

namespace {

// The busy box shown while the map view works: closed with 1 however the
// work ends (a failure that throws included), unless someone closed it.
class TBusyBox {
 public:
  TBusyBox(TWayfenApp& app, const DString& caption, const DString& text) {
    m_box = new TPageMessageBox(&app, 0);
    m_box->type = 6;
    m_box->busy = 1;
    m_box->caption = caption;
    m_box->text = text;
    // Nobody in the engine library asked for it: nobody is answered.
    m_box->answeredByCaller = 1;
    m_watch = std::make_unique<TPDAUIEngineElementPage::Watch>(m_box);
    app.Engine()->OpenPage(m_box);
  }
  ~TBusyBox() {
    if (!m_watch->PageAlive()) return;
    m_box->busy = 0;
    m_box->CloseWithResult(1);
  }
  TBusyBox(const TBusyBox&) = delete;
  TBusyBox& operator=(const TBusyBox&) = delete;

 private:
  TPageMessageBox* m_box;
  std::unique_ptr<TPDAUIEngineElementPage::Watch> m_watch;
};

}  // namespace

DString FillTranslatedPattern(const DString& pattern, const DString& value) {
  DString text;
  bool filled = false;
  const char* p = pattern.Get_str();
  while (*p != '\0') {
    if (p[0] == '%' && p[1] == '%') {
      text << "%";
      p += 2;
    } else if (!filled && p[0] == '%' && (p[1] == 's' || p[1] == 'd')) {
      text << value;
      filled = true;
      p += 2;
    } else {
      const char one[2] = {*p, '\0'};
      text << one;
      ++p;
    }
  }
  return text;
}

TReplySenderWatch::TReplySenderWatch(const TPDAUIEngineCommand* reply) {
  if (reply == nullptr || reply->sender == nullptr) return;
  TPDAUIEngineElementPage* page = reply->sender->GetPage();
  if (page != nullptr) m_watch = std::make_unique<TPDAUIEngineElementPage::Watch>(page);
}

TVisor_ZuntemapPocket* TWayfenAppCommands::MapView() const {
  return m_app.engineInterface.visor;
}

void TWayfenAppCommands::Answer(int result) {
  if (m_sender.SenderAlive()) ReplyNow(m_reply, result);
}

int TWayfenAppCommands::DefaultPath() {
  TVisor_ZuntemapPocket* view = MapView();
  if (view == nullptr) return 0;
  if (m_record.objeto == nullptr) m_record.objeto = view->GetObjetoSeleccionado();
  const int result = view->EjecutaComanda(m_record) != 0 ? 1 : 0;
  RouteReply(result);
  return result;
}

int TWayfenAppCommands::RunOnSelectedObject() {
  TVisor_ZuntemapPocket* view = MapView();
  if (view == nullptr) return 0;
  m_record.objeto = view->GetObjetoSeleccionado();
  return view->EjecutaComanda(m_record) != 0 ? 1 : 0;
}

bool TWayfenAppCommands::BusyMapCommand(int& result) {
  TZuntemapEngineInterface& e = m_app.engineInterface;
  TPDAUIEngine& engine = *m_app.Engine();
  DString caption("{E1}");
  DString text("{E283}");
  e.Sustituye_Id_Idioma(caption);
  e.Sustituye_Id_Idioma(text);
  // The box closes before the answer goes out.
  {
    TBusyBox busy(m_app, caption, text);
    engine.Invalidate(1);
    e.ClearRasterCache();
    const int32_t gpsSetting = e.Config().gpsSetting.GetValor();
    result = RunOnSelectedObject();
    int rotation = e.Config().displayOrientation.GetValor();
    int current = 0;
    engine.SetDisplayOrientation(rotation, current);
    if (e.Config().gpsSetting.GetValor() != gpsSetting) e.SaveGPSParams();
  }
  Answer(result);
  return true;
}

bool TWayfenAppCommands::ShowObjectText(int&) {
  TVisor_ZuntemapPocket* view = MapView();
  if (view == nullptr) return true;
  TCommandZuntemapadv ask(kCmdSaveTrack, nullptr, nullptr, 0, 0);
  view->EjecutaComanda(ask);
  if (ask.objeto == nullptr || !view->IsValidObject(ask.objeto)) return true;
  DString name;
  ask.objeto->GetName(name);
  DString pattern("{R212}");
  m_app.engineInterface.Sustituye_Id_Idioma(pattern);
  const DString text = FillTranslatedPattern(pattern, name);
  m_app.ShowMessageBox(text.Get_str(), "", 0x1000, 1, nullptr, "");
  return true;
}

bool TWayfenAppCommands::GoHome(int& result) {
  if (m_app.engineInterface.GetHomeGeocode() == nullptr) {
    NoHomeBox();
    return true;
  }
  TVisor_ZuntemapPocket* view = MapView();
  result = view != nullptr && view->EjecutaComanda(m_record) != 0 ? 1 : 0;
  Answer(result);
  return true;
}

bool TWayfenAppCommands::RouteHere(int& result) {
  if (m_app.engineInterface.Carga_Mapa_Vectorial_Routing(0, nullptr)) {
    result = RunOnSelectedObject();
  } else {
    NoMapBox(0);
  }
  return true;
}

bool TWayfenAppCommands::SwitchOff(int&) {
  TPDAUIEngine& engine = *m_app.Engine();
  engine.ClosePagesUntilFirst(0);
  // Without a map view nobody holds the program back.
  TVisor_ZuntemapPocket* view = MapView();
  if (view == nullptr || view->Salir(true)) engine.Shutdown();
  return true;
}

bool TWayfenAppCommands::MapTools(int&) {
  if (MapView() != nullptr) MapView()->SubOperacion(4, 0);
  return true;
}

bool TWayfenAppCommands::ShareScreenshot(int&) {
  TPDAUIEngine& engine = *m_app.Engine();
  if (engine.PageCount() > 1) engine.TopPage()->Close(0);
  engine.Invalidate(1);
  TDibIG image;
  if (!engine.backBuffer.SavePaintDBuffer(image, engine.WantsOpenGL() ? 2 : 1)) return true;
  if (MapView() != nullptr) MapView()->Click_Command_Facebook_ScreenshotWall(image);
  return true;
}

bool TWayfenAppCommands::MenuKey(int& result) {
  // The menu opens over the main page alone; a lone other page has no
  // menu to show and the key is simply taken.
  if (m_app.Engine()->PageCount() <= 1 && FirstPageIsMain()) {
    result = OpenCommandMenu(m_record.idComanda == kCmdMenu ? -1 : m_record.idComanda);
    return true;
  }
  if (m_app.Engine()->PageCount() > 1) MenuKeyOverPages();
  result = 1;
  return true;
}

bool TWayfenAppCommands::MainMenu(int& result) {
  if (FirstPageIsMain()) {
    result = OpenCommandMenu(m_record.idComanda);
  } else {
    Answer(0);
  }
  return true;
}

// Rows that open a page only with the map data (or home) they need:
// without it the no-map (no-home) box answers; with it the row goes on to
// its page (false).
bool TWayfenAppCommands::CheckAddressMap(int&) {
  if (m_app.engineInterface.Carga_Mapa_Vectorial_Routing(3, nullptr)) return false;
  NoMapBox(1);
  return true;
}

bool TWayfenAppCommands::CheckItineraryMap(int& result) {
  m_app.engineInterface.PrepareItinerary();
  return CheckAddressMap(result);
}

bool TWayfenAppCommands::CheckSimulatorMap(int& result) {
  TZuntemapEngineInterface& e = m_app.engineInterface;
  if (e.Config().roadMode.GetValor() != 1 || e.Carga_Mapa_Vectorial_Routing(1, nullptr)) return false;
  NoMapBox(1);
  result = 1;
  return true;
}

bool TWayfenAppCommands::CheckPoiMap(int&) {
  const bool held = MapView() != nullptr && MapView()->HayPuntosInteres();
  if (held || m_app.engineInterface.Carga_Mapa_Vectorial_Routing(2, m_record.argumento.Get_str()))
    return false;
  NoMapBox(0);
  return true;
}

bool TWayfenAppCommands::CheckPlaceNameMap(int&) {
  if (m_app.engineInterface.Carga_Mapa_Vectorial_Routing(4, m_record.argumento.Get_str())) return false;
  NoMapBox(0);
  return true;
}

bool TWayfenAppCommands::CheckHome(int& result) {
  if (TGeoCode* home = m_app.engineInterface.GetHomeGeocode()) {
    result = ShowInMap(home);
    return true;
  }
  NoHomeBox();
  return true;
}

bool TWayfenAppCommands::FirstPageIsMain() const {
  TPDAUIEngineElementPage* first = m_app.Engine()->PageAt(0);
  return first != nullptr && dynamic_cast<TPageMain*>(first) != nullptr;
}

int TWayfenAppCommands::OpenCommandMenu(int subMenu) {
  TPDAUIEngineElementPage* menu = nullptr;
  if (m_app.Engine()->skinSettings.skinName.strstr("darkness") >= 0) {
    menu = new TPageMenu3(&m_app, subMenu);
    menu->returnEvent.name = "refresh";
  } else {
    menu = new TPageMenu(&m_app, subMenu);
  }
  if (m_reply != nullptr) menu->returnEvent = *m_reply;
  m_app.Engine()->OpenPage(menu);
  return 1;
}

void TWayfenAppCommands::MenuKeyOverPages() {
  TPDAUIEngineElementPage* top = m_app.Engine()->TopPage();
  if (auto* showInMap = dynamic_cast<TPageShowInMap*>(top)) {
    TPDAUIEngineCommand ok(nullptr, "ok");
    showInMap->OnCommand(ok);
    return;
  }
  bool handled = false;
  if (top != nullptr) top->OnContextMenu(0, 0, handled);
}

void TWayfenAppCommands::NoMapBox(int type) {
  PushMessageBox(type, m_app.engineInterface.Get_Idioma_Movingmap(105), DString());
}

void TWayfenAppCommands::NoHomeBox() {
  PushMessageBox(3, m_app.engineInterface.Get_Idioma_Movingmap(202), DString(), kCmdManageDestinations);
}
