// System: the program's own pages (language, skins, keys, tool bar, the UI
// engine's status and about). The caller's reply comes back when the page
// closes.
#include "AppCommands.h"

#include "PDAUIEngine.h"
#include "WayfenApp.h"
#include "pages/dialogs/PageChooseLanguage.h"
#include "pages/dialogs/PageHelpAbout.h"
#include "pages/dialogs/PageKeysSelector.h"
#include "pages/dialogs/PageMenuSkinManager.h"
#include "pages/dialogs/PageUIEngineStatus.h"
#include "pages/menu/PageToolbarButtonsSelector.h"

namespace {

void OpenWithReply(TWayfenApp& app, TPDAUIEngineElementPage* page, const TPDAUIEngineCommand* reply) {
  if (reply != nullptr) page->returnEvent = *reply;
  app.Engine()->OpenPage(page);
}

}  // namespace

bool TWayfenAppCommands::OpenLanguagePage(int&) {
  m_app.Engine()->OpenPage(new TPageChooseLanguage(&m_app));
  return true;
}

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

bool TWayfenAppCommands::OpenToolbarSelector(int& result) {
  auto* page = new TPageToolbarButtonsSelector(&m_app);
  if (m_reply != nullptr) page->returnEvent = *m_reply;
  m_app.Engine()->OpenPage(page);
  result = 1;
  return true;
}

bool TWayfenAppCommands::OpenInterfaceStatus(int& result) {
  OpenWithReply(m_app, new TPageUIEngineStatus(&m_app), m_reply);
  result = 1;
  return true;
}

bool TWayfenAppCommands::OpenAboutPage(int&) {
  auto* about = new TPageHelpAbout(&m_app);
  if (m_reply != nullptr) about->returnEvent = *m_reply;
  m_app.Engine()->OpenPage(about, m_host);
  return true;
}
