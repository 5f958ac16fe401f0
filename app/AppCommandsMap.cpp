// Map: the commands that the map view runs itself with something more
// around them: the busy box, the saved track's notice, the home and the
// route map they need.
#include "AppCommands.h"

#include "ComandasZuntemap.h"
#include "PDAUIEngine.h"
#include "VisorPocket.h"
#include "WayfenApp.h"
#include "pages/dialogs/PageMessageBox.h"

namespace {

// How long the saved track's notice stays, in seconds: it names the track
// and its file, long enough to read both.
constexpr int kSavedTrackSeconds = 3;

// The busy box shown while the map view works: closed with 1 however the
// work ends (a failure that throws included), unless someone closed it.
class TBusyBox {
 public:
  TBusyBox(TWayfenApp& app, const DString& caption, const DString& text) {
    auto box = std::make_unique<TPageMessageBox>(&app, 0);
    box->type = 6;
    box->busy = 1;
    box->caption = caption;
    box->text = text;
    // Nobody in the engine library asked for it: nobody is answered.
    box->answeredByCaller = 1;
    m_box = box.get();
    m_watch = std::make_unique<TPDAUIEngineElementPage::Watch>(m_box);
    app.Engine()->OpenPage(std::move(box));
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

bool TWayfenAppCommands::RunWithBusyBox(int& result) {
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

bool TWayfenAppCommands::SwitchDayNight(int& result) {
  RunWithBusyBox(result);
  if (result != 0) m_app.ApplyDayNightLook();
  return true;
}

bool TWayfenAppCommands::SaveTrack(int&) {
  TVisor_ZuntemapPocket* view = MapView();
  if (view == nullptr) return true;
  TCommandZuntemapadv ask(kCmdSaveTrack, nullptr, nullptr, 0, 0);
  view->EjecutaComanda(ask);
  if (ask.objeto == nullptr || !view->IsValidObject(ask.objeto)) return true;
  DString name;
  ask.objeto->GetName(name);
  DString pattern("{R212}");
  m_app.engineInterface.Sustituye_Id_Idioma(pattern);
  DString text = FillTranslatedPattern(pattern, name);
  const DString& file = ask.objeto->ArchivoGuardado();
  if (!file.IsEmpty()) {
    DString filePattern("{K404}");
    m_app.engineInterface.Sustituye_Id_Idioma(filePattern);
    text << "\n" << FillTranslatedPattern(filePattern, file);
  }
  m_app.ShowMessageBox(text.Get_str(), "",
                       TMessageBoxOptions(kMessageBoxNoWait, kSavedTrackSeconds).Reply(""));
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
