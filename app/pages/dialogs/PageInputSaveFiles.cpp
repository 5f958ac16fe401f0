#include "PageInputSaveFiles.h"

#include "ComandasZuntemap.h"
#include "DatosZuntemap.h"
#include "DialogNotices.h"
#include "ElementoGPS.h"
#include "OptionBoxes.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineEventName.h"
#include "VisorPocket.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementBox.h"

namespace {

TDatos_Zuntemap* DataOf(TWayfenApp& app) {
  return app.EngineDoor().MapView() != nullptr ? app.EngineDoor().MapView()->GetDatos() : nullptr;
}

}  // namespace

TPageInputSaveFiles::TPageInputSaveFiles(TWayfenApp* appIn, int32_t modeIn, const char* titleIn,
                                         const char* messageIn)
    : TDialogPage(appIn, "pageInputSaveFiles"),
      mode(modeIn),
      app(appIn),
      title(titleIn),
      message(messageIn) {}

const TPDAUIEngineEventRow<TPageInputSaveFiles> TPageInputSaveFiles::kEvents[] = {
    {"load", &TPageInputSaveFiles::Load},
    {"yes", &TPageInputSaveFiles::SaveAndFinish},
    {"no", &TPageInputSaveFiles::Finish},
    {"cancel", &TPageInputSaveFiles::CloseDismissed},
};

void TPageInputSaveFiles::OnCommand(TPDAUIEngineCommand& event) {
  if (closing && !Is(event, "load")) return;
  if (!DispatchEvent(*this, kEvents, event)) TPDAUIEngineElementPage::OnCommand(event);
}

// A failed write keeps the earlier files and the unsaved objects: the user
// hears why and the page stays, so that nothing is lost by a quit.
void TPageInputSaveFiles::SaveAndFinish(TPDAUIEngineCommand&) {
  DString error;
  if (!SaveChecked(error)) {
    dialog_notices::ShowInformation(*app, error);
    return;
  }
  Finish();
}

void TPageInputSaveFiles::Load(TPDAUIEngineCommand&) {
  const char* const ids[] = {"imgIcon", "lblTitle", "lblMessage", "boxOptions",
                             "chkTemplate", "btnYes", "btnNo", "btnCancel"};
  TPDAUIEngineElement** const slots[] = {&imgIcon, &lblTitle, &lblMessage, &boxOptions,
                                         &chkTemplate, &btnYes, &btnNo, &btnCancel};
  for (size_t i = 0; i < sizeof ids / sizeof ids[0]; ++i) *slots[i] = FindElementById(DString(ids[i]));
  if (chkTemplate != nullptr) chkTemplate->SetVisible(false);
  if (title != nullptr && lblTitle != nullptr) lblTitle->SetText(title);
  if (message != nullptr && lblMessage != nullptr) lblMessage->SetText(message);
  if (btnCancel != nullptr) btnCancel->SetVisible(mode == kSaveAndQuit);
  objects.Clear(false);
  m_saved.Clear(false);
  if (TDatos_Zuntemap* data = DataOf(*app)) {
    data->Guarda_Elementos_autoguardar(&m_saved);
    data->GetElemParaGuardar(objects);
  }
  AddOptions();
  Relayout();
  if (objects.Count() == 0) {
    TPDAUIEngineCommand nothing(this, "no");
    OnCommand(nothing);
  }
}

void TPageInputSaveFiles::AddOptions() {
  m_options.Clear(false);
  auto* box = dynamic_cast<TPDAUIEngineElementBox*>(boxOptions);
  if (box == nullptr || chkTemplate == nullptr) return;
  for (int i = 0; i < objects.Count(); ++i) {
    DString name;
    objects.At(i)->GetName(name);
    TPDAUIEngineElement* option = option_boxes::Add(*box, *chkTemplate, name, "optionChecked", true);
    if (option != nullptr) m_options.Insert(option);
  }
}

bool TPageInputSaveFiles::SaveChecked(DString& error) {
  // The objects and their check boxes stay as they are, so that a second
  // "yes" after a failed write saves exactly what is ticked then.
  VectorP<TElementoGPS> ticked(10, 10, false);
  for (int i = 0; i < objects.Count() && i < m_options.Count(); ++i) {
    if (m_options.At(i)->checked != 0) ticked.Insert(objects.At(i));
  }
  TDatos_Zuntemap* data = DataOf(*app);
  if (data == nullptr) return true;
  const bool saved = data->Guarda_Elementos(ticked, false, &error);
  // What one "yes" wrote stays told even when another failed.
  for (int i = 0; i < ticked.Count(); ++i) {
    TElementoGPS* object = ticked.At(i);
    if (ElementoGPS_EsValido(object) && !object->IsModified() && m_saved.IndexOf(object) < 0) m_saved.Insert(object);
  }
  if (saved) return true;
  if (error.Length() == 0) {
    error = "{K79}";
    app->EngineDoor().Sustituye_Id_Idioma(error);
  }
  return false;
}

DString TPageInputSaveFiles::SavedText() const {
  DString text;
  for (int i = 0; i < m_saved.Count(); ++i) {
    TElementoGPS* object = m_saved.At(i);
    if (!ElementoGPS_EsValido(object)) continue;
    DString name;
    object->GetName(name);
    text << "\n" << name;
  }
  if (text.IsEmpty()) {
    // Nothing needed saving: the user hears so rather than nothing at all.
    DString none("{K318}");
    app->EngineDoor().Sustituye_Id_Idioma(none);
    return none;
  }
  DString done("{E319}");
  app->EngineDoor().Sustituye_Id_Idioma(done);
  return done + text;
}

void TPageInputSaveFiles::Finish(TPDAUIEngineCommand&) {
  Finish();
}

void TPageInputSaveFiles::Finish() {
  // The command may close or delete this page with the others.
  Watch alive(this);
  TWayfenApp* owner = app;
  // Quitting leaves no time to read it.
  const DString saved = mode == kSaveAndQuit ? DString() : SavedText();
  // Quits at once, without the quit question.
  if (mode == kSaveAndQuit) owner->ExecuteAppCommand(kCmdSwitchOff, nullptr, -1, nullptr);
  if (alive.PageAlive()) Close(1);
  if (!saved.IsEmpty()) dialog_notices::ShowInformation(*owner, saved);
}
