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

bool TWayfenAppCommands::OpenLanguagePage(int&) {
  m_app.Engine()->OpenPage(std::make_unique<TPageChooseLanguage>(&m_app));
  return true;
}

bool TWayfenAppCommands::OpenSkinManager(int& result) {
  return OpenPageOnTop(std::make_unique<TPageMenuSkinManager>(&m_app), result);
}

bool TWayfenAppCommands::OpenKeysSelector(int& result) {
  return OpenPageOnTop(std::make_unique<TPageKeysSelector>(&m_app), result);
}

bool TWayfenAppCommands::OpenToolbarSelector(int& result) {
  return OpenPageOnTop(std::make_unique<TPageToolbarButtonsSelector>(&m_app), result);
}

bool TWayfenAppCommands::OpenInterfaceStatus(int& result) {
  return OpenPageOnTop(std::make_unique<TPageUIEngineStatus>(&m_app), result);
}

bool TWayfenAppCommands::OpenAboutPage(int&) {
  auto about = std::make_unique<TPageHelpAbout>(&m_app);
  OpenPageWithReply(std::move(about));
  return true;
}
