#include "AppLastSave.h"

#include "DatosZuntemap.h"
#include "VisorPocket.h"
#include "WayfenApp.h"

namespace {

void LogFailure(TWayfenApp& app, const char* what, const DString& error) {
  DString line("Before the forced end, ");
  line << what << " could not be saved: " << error;
  app.LogLine(line.Get_str());
}

}  // namespace

void SaveBeforeForcedEnd(TWayfenApp& app) {
  TZuntemapEngineInterface& engine = app.engineInterface;
  if (engine.Stage() <= 0) return;
  TDatos_Zuntemap* data = engine.visor != nullptr ? engine.visor->GetDatos() : nullptr;
  if (data != nullptr) {
    // The tracks save themselves; what Quit would ask about is saved too,
    // since nobody can be asked now.
    data->Guarda_Elementos_autoguardar();
    VectorP<TElementoGPS> changed(10, 10, false);
    data->GetElemParaGuardar(changed);
    DString error;
    if (changed.Count() > 0 && !data->Guarda_Elementos(changed, true, &error)) {
      LogFailure(app, "changed data", error);
    }
  }
  DString error;
  if (!engine.Config().Save(error)) LogFailure(app, "the settings", error);
}
