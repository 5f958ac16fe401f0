// The online services for which the engine library keeps a login, one row
// each with the login and a button that logs out. Logging out is the
// engine library's: the page posts its command and rebuilds the list when
// the engine announces the change. Opened without waiting by the command
// executor; the engine deletes it.
#pragma once

#include "DString.h"
#include "PDAUIEngineEventName.h"
#include "pages/AppPage.h"

class TPageCredentials : public TAppPage {
 public:
  explicit TPageCredentials(TWayfenApp* app);

  void OnCommand(TPDAUIEngineCommand& event) override;

  TPDAUIEngineElementBox* List() const { return boxListCredentials; }

 private:
  void OnLayoutLoaded() override;
  static const TPDAUIEngineEventRow<TPageCredentials> kEvents[];

  void ShowList(TPDAUIEngineCommand&);
  void Done(TPDAUIEngineCommand&);
  void Logout(TPDAUIEngineCommand& event);
  void Rebuild(TPDAUIEngineCommand&);

  void BuildList();
  void AddRow(const DString& service);

  TPDAUIEngineElement* lblTitle = nullptr;
  TPDAUIEngineElement* btnOk = nullptr;
  TPDAUIEngineElementBox* boxListCredentials = nullptr;
  TPDAUIEngineElement* boxCredentialTemplate = nullptr;
  DString text;
};
