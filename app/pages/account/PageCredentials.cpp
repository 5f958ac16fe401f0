#include "PageCredentials.h"

#include "ComandasZuntemap.h"
#include "Credentials.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineCommandText.h"
#include "PDAUIEngineEventName.h"
#include "Vectors.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementBox.h"

namespace {

constexpr char kLogoutPrefix[] = "logout:";
// The longest service name a logout hands on.
constexpr int kMaxServiceName = 9999;

}  // namespace

TPageCredentials::TPageCredentials(TWayfenApp* appIn)
    : TAppPage(appIn, "pageCredentials") {}

void TPageCredentials::OnLayoutLoaded() {
  lblTitle = FindElementById(DString("lblTitle"), true);
  btnOk = FindElementById(DString("btnOk"), true);
  boxListCredentials = dynamic_cast<TPDAUIEngineElementBox*>(FindElementById(DString("boxListCredentials"), true));
  boxCredentialTemplate = FindElementById(DString("boxCredentialTemplate"), true);
}

void TPageCredentials::BuildList() {
  if (boxListCredentials == nullptr) return;
  boxListCredentials->RemoveAllChildren();
  VectorP<DString> services(5, 2, true);
  Credentials::GetCredentialServices(services);
  for (int i = 0; i < services.Count(); ++i) AddRow(*services.At(i));
}

void TPageCredentials::AddRow(const DString& service) {
  auto* row = boxCredentialTemplate != nullptr ? dynamic_cast<TPDAUIEngineElementBox*>(boxCredentialTemplate->Clone())
                                               : nullptr;
  if (row == nullptr) return;
  TPDAUIEngineElement* serviceLabel = row->FindElementById(DString("lblService"));
  TPDAUIEngineElement* loginLabel = row->FindElementById(DString("lblLogin"));
  TPDAUIEngineElement* logout = row->FindElementById(DString("btnLogout"));
  const Credentials credentials(service.Get_str(), app->EngineDoor().MapView());
  const bool in = credentials.IsLogIn();
  if (serviceLabel != nullptr) serviceLabel->SetText(service);
  if (loginLabel != nullptr)
    loginLabel->SetText(in ? credentials.GetLogin() : engine->GetTranslatedText(DString("{H980}")));
  if (logout != nullptr) {
    logout->SetVisible(in);
    logout->onCommand = kLogoutPrefix;
    logout->onCommand << service;
  }
  row->SetVisible(true);
  boxListCredentials->AddChild(row);
}

const TPDAUIEngineEventRow<TPageCredentials> TPageCredentials::kEvents[] = {
    {"load", &TPageCredentials::ShowList},
    {"ok", &TPageCredentials::Done},
    {"zunteEngine_datosModificados", &TPageCredentials::Rebuild},
};

void TPageCredentials::OnCommand(TPDAUIEngineCommand& event) {
  if (DispatchEvent(*this, kEvents, event)) return;
  if (event.name.strncmp(kLogoutPrefix, sizeof(kLogoutPrefix) - 1) == 0) {
    Logout(event);
  } else {
    event.handled = 0;
  }
}

void TPageCredentials::ShowList(TPDAUIEngineCommand&) {
  BuildList();
}

void TPageCredentials::Done(TPDAUIEngineCommand&) {
  Close(1);
}

void TPageCredentials::Logout(TPDAUIEngineCommand& event) {
  const int colon = event.name.FindChar(':');
  TPDAUIEngineCommand command;
  command.name = EngineCommandText(kCmdLogout, event.name.CopyChars(colon + 1, kMaxServiceName));
  engine->PostEvent(command);
}

void TPageCredentials::Rebuild(TPDAUIEngineCommand&) {
  TPDAUIEngineCommand load(nullptr, "load");
  OnCommand(load);
  UpdateLayout();
}
