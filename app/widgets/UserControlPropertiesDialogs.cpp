// The property editor's dialogs: the pages a field's button or combo opens
// (file, folder, coordinates, field chooser, text viewer, tools menu) and
// the replies that write the chosen value back into the field.
//
// A dialog is opened without waiting, so that anything may happen before it
// answers: the engine may delete the object, the rows may be rebuilt, the
// editor itself may be loaded again or closed with its page. The reply
// therefore carries no pointer into the editor: it names the field and the
// opening it answers, and the editor takes it only while it still waits
// for that opening and its object is still the one it was opened for.
#include "CamposGlobal.h"
#include "ConfigEngine.h"
#include "ElementoGPS.h"
#include "EngineCallbacks.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineCommandText.h"
#include "PDAUIEngineEventName.h"
#include "StringNomFitx.h"
#include "UserControlProperties.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementComboBox.h"
#include "elements/PDAUIEngineElementPage.h"
#include "pages/data/PagePolivalentDataSelector.h"
#include "pages/data/PagePolivalentDataSelectorField.h"
#include "pages/dialogs/PageCoordinatesInputBox.h"
#include "pages/dialogs/PageFileOpen.h"
#include "pages/dialogs/PageFolderOpen.h"
#include "pages/dialogs/PageTextViewer.h"
#include "pages/menu/PageToolsMenu.h"

namespace {

// The file request's filter before the engine library fills it.
constexpr const char* kAnyFile = "*.*|*.*";

// Every opening of a dialog by any editor gets its own number, so that a
// reply meant for an editor that is gone never matches its successor.
int32_t g_lastDialogSerial = 0;

// The text of the combo that raised the event; empty for other senders.
DString ComboText(const TPDAUIEngineCommand& event) {
  auto* combo = dynamic_cast<TPDAUIEngineElementComboBox*>(event.sender);
  return combo != nullptr ? combo->value : DString();
}

// The replies, each taken by TakeReply.
const char* const kReplies[] = {"showFileOpenEnd", "showFolderOpenEnd", "showCoordinatesInputBoxEnd",
                                "showDataFieldChooserEnd", "showDataFieldChooser1End"};

}  // namespace

bool TUserControlProperties::HandleDialogs(TPDAUIEngineCommand& event) {
  for (const char* reply : kReplies) {
    if (!Is(event, reply)) continue;
    TakeReply(event);
    return true;
  }
  if (Is(event, "showToolsMenu")) {
    if (ObjectKnown() && engine != nullptr)
      engine->OpenPage(std::make_unique<TPageToolsMenu>(app, object, 0));
    return true;
  }
  static const char* const kOpeners[] = {"showFileOpen",         "showFolderOpen",    "showCoordinatesInputBox",
                                         "showDataFieldChooser", "ejecutaAccion",     "showEjecutaDialogPropiedad",
                                         "showStringEncriptValue"};
  for (const char* opener : kOpeners) {
    if (!Is(event, opener)) continue;
    // The combos that open a dialog show no list of their own.
    event.result = 0;
    const TDatosCampo* field = FieldOf(event);
    if (field != nullptr && ObjectKnown() && engine != nullptr) RunFieldDialogs(event, TDatosCampo(*field));
    return true;
  }
  return false;
}

bool TUserControlProperties::RunFieldDialogs(TPDAUIEngineCommand& event, const TDatosCampo& field) {
  const int32_t fid = field.campo;
  if (Is(event, "showFileOpen")) {
    OpenFileDialog(fid);
  } else if (Is(event, "showFolderOpen")) {
    // The combo's text is where the chooser starts; the configuration's
    // folder value holds the roots it may not leave.
    const TConfig& config = app->EngineDoor().Config();
    DString start = ComboText(event);
    config.Decodifica_MacrosZuntemap(start);
    OpenDialog(std::make_unique<TPageFolderOpen>(app, start, config.folderValue.GetValor()),
               "showFolderOpenEnd", fid);
  } else if (Is(event, "showCoordinatesInputBox")) {
    const DString text = ComboText(event);
    OpenDialog(
        std::make_unique<TPageCoordinatesInputBox>(app, Nombre_Campo(fid, 0).Get_str(), text.Get_str()),
        "showCoordinatesInputBoxEnd", fid);
  } else if (Is(event, "showDataFieldChooser")) {
    OpenDataFieldChooser(fid);
  } else if (Is(event, "showStringEncriptValue")) {
    ShowEncryptedValue(fid);
  } else {
    DString argument;
    const int command = object->GetFieldCommand(fid, argument);
    if (command == -1) return true;
    if (Is(event, "showEjecutaDialogPropiedad")) {
      app->ExecuteAppCommand(command, nullptr, -1, argument.Get_str());
      return true;
    }
    const DString text = EngineCommandText(command, argument);
    engine->PostEvent(TPDAUIEngineCommand(nullptr, text.Get_str()));
    RebuildFieldRows(-1, nullptr);
  }
  return true;
}

void TUserControlProperties::OpenFileDialog(int32_t field) {
  TOpenFileNameZunte request;
  request.filtro = kAnyFile;
  // The page answers into its request, which the reply reads.
  request.modal = 1;
  app->EngineDoor().GetOpenDataCampo(field, request);
  request.titulo = Nombre_Campo(field, 0);
  TValCampo current;
  object->GetFieldValue(field, current, false, true);
  if (!current.texto.IsEmpty()) {
    request.carpetas = TStringNomFitx(current.texto.Get_str()).npath();
    request.fichero = current.texto;
  }
  OpenDialog(std::make_unique<TPageFileOpen>(app, request), "showFileOpenEnd", field);
}

void TUserControlProperties::OpenDataFieldChooser(int32_t field) {
  DString setting, settingText;
  if (!object->GetFieldSetting(field, setting, settingText)) return;
  TConfig& config = app->EngineDoor().Config();
  const TConfig::TListaCampos list = config.ListaCampos(setting);
  if (list.lista == nullptr) return;
  if (list.tipo != config.singleFieldKind.GetValor()) {
    OpenDialog(std::make_unique<TPagePolivalentDataSelector>(app, list.ofrecidos, list.lista),
               "showDataFieldChooserEnd", field);
    return;
  }
  const int comma = settingText.FindChar(',');
  const int first = (comma >= 0 ? settingText.SubString(0, comma) : settingText).atoi();
  OpenDialog(std::make_unique<TPagePolivalentDataSelectorField>(app, first > 0 ? first : -1, list.ofrecidos,
                                                                list.lista),
             "showDataFieldChooser1End", field);
}

void TUserControlProperties::ShowEncryptedValue(int32_t field) {
  TValCampo value;
  object->GetFieldValue(field, value, false, false);
  engine->OpenPage(
      std::make_unique<TPageTextViewer>(app, Nombre_Campo(field, 0).Get_str(), value.texto.Get_str(), false));
}

void TUserControlProperties::OpenDialog(std::unique_ptr<TPDAUIEngineElementPage> dialog, const char* reply,
                                        int32_t field) {
  pendingDialog.serial = ++g_lastDialogSerial;
  pendingDialog.field = field;
  pendingDialog.object = object;
  dialog->returnEvent = TPDAUIEngineCommand(nullptr, reply);
  dialog->returnEvent.x = field;
  dialog->returnEvent.y = pendingDialog.serial;
  engine->OpenPage(std::move(dialog));
}

TPDAUIEngineElementPage* TUserControlProperties::AcceptedReply(const TPDAUIEngineCommand& event) {
  const TPendingDialog waited = pendingDialog;
  if (waited.serial == 0 || event.y != waited.serial || event.x != waited.field) return nullptr;
  // Answered, taken or not: a second reply to the same opening changes nothing.
  pendingDialog = TPendingDialog();
  if (event.result == 0 || closing || waited.object != object || !ObjectKnown()) return nullptr;
  return dynamic_cast<TPDAUIEngineElementPage*>(event.sender);
}

void TUserControlProperties::TakeReply(TPDAUIEngineCommand& event) {
  TPDAUIEngineElementPage* dialog = AcceptedReply(event);
  if (dialog == nullptr) return;
  const int32_t field = event.x;
  if (auto* files = dynamic_cast<TPageFileOpen*>(dialog)) {
    if (files->Request().resultado != 0) WriteValue(field, 0, files->Request().fichero, false);
  } else if (auto* folders = dynamic_cast<TPageFolderOpen*>(dialog)) {
    WriteValue(field, 0, folders->Selected(), false);
  } else if (auto* coordinates = dynamic_cast<TPageCoordinatesInputBox*>(dialog)) {
    const DString& text = coordinates->ResultText();
    if (!text.IsEmpty()) WriteValue(field, text.atof(true), text, false);
  } else if (dynamic_cast<TPagePolivalentDataSelector*>(dialog) != nullptr ||
             dynamic_cast<TPagePolivalentDataSelectorField*>(dialog) != nullptr) {
    RebuildFieldRows(-1, nullptr);
  }
}
