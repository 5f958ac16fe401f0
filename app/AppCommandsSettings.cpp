// Settings: the engine's settings objects in the property editor.
#include "AppCommands.h"

#include "PDAUIEngine.h"
#include "RelojTierra.h"
#include "VisorPocket.h"
#include "WayfenApp.h"
#include "pages/tree/PageProperties3.h"

namespace {

// The property editor's modes of the pages opened here.
constexpr int kSettingsMode = 0;
constexpr int kDeviceSettingsMode = 2;
// The settings live in the map view: without one there are none to show.
const char kNoMapView[] = "{K335}";

}  // namespace

bool TWayfenAppCommands::OpenSettings(int& result) {
  TRelojTierra busy(true);
  DString error;
  TVisor_ZuntemapPocket* view = MapView();
  TElementoGPS* object = view != nullptr
                             ? view->GetConfigManager(error, m_record.idComanda, m_record.argumento.Get_str())
                             : nullptr;
  if (object == nullptr) {
    if (error.IsEmpty()) error = m_app.Engine()->GetTranslatedText(DString(kNoMapView));
    const DString& title = m_app.Engine()->skinSettings.applicationTitle;
    const TMessageBoxOptions options = TMessageBoxOptions(kMessageBoxNoWait, 0).Reply("");
    result = m_app.ShowMessageBox(error.Get_str(), title.Get_str(), options) != 0 ? 1 : 0;
    return true;
  }
  return OpenPageWithReply(std::make_unique<TPageProperties3>(&m_app, object, kSettingsMode), result);
}

bool TWayfenAppCommands::ShowDeviceSettings(int& result) {
  DString error;
  TVisor_ZuntemapPocket* view = MapView();
  // Each of these commands has its one settings object, named by the command.
  TElementoGPS* object =
      view != nullptr ? view->GetConfigManager(error, m_record.idComanda, nullptr) : nullptr;
  TPDAUIEngine& engine = *m_app.Engine();
  if (object == nullptr) {
    if (error.IsEmpty()) error = m_app.Engine()->GetTranslatedText(DString(kNoMapView));
    result = engine.MessageBox(error, engine.skinSettings.applicationTitle);
    return true;
  }
  result = m_app.ShowProperties(object, kDeviceSettingsMode, m_reply, "");
  return true;
}
