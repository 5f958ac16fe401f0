// The rows of the command executor that open the system pages: the skin
// manager, the key selector and the UI engine's status. The caller's reply
// comes back when the page closes.
#include "AppCommands.h"
#include "PDAUIEngine.h"
#include "WayfenApp.h"
#include "pages/dialogs/PageKeysSelector.h"
#include "pages/dialogs/PageMenuSkinManager.h"
#include "pages/dialogs/PageUIEngineStatus.h"

namespace {

void OpenWithReply(TWayfenApp& app, TPDAUIEngineElementPage* page, const TPDAUIEngineCommand* reply) {
  if (reply != nullptr) page->returnEvent = *reply;
  app.Engine()->OpenPage(page);
}

}  // namespace

bool TWayfenAppCommands::OpenSkinManager(int& result) {
  OpenWithReply(m_app, new TPageMenuSkinManager(&m_app), m_reply);
  result = 1;
  return true;
}

bool TWayfenAppCommands::OpenKeysSelector(int& result) {
  OpenWithReply(m_app, new TPageKeysSelector(&m_app), m_reply);
  result = 1;
  return true;
}

bool TWayfenAppCommands::OpenInterfaceStatus(int& result) {
  OpenWithReply(m_app, new TPageUIEngineStatus(&m_app), m_reply);
  result = 1;
  return true;
}
