// The rows of the command executor that open the account pages: the
// engine library's login request (its argument is the page's parameter
// string; a user's own "Log in" brings none and asks the engine library for
// its request) and the list of the logins kept. The login page closes
// without a return event, its answer travelling as an engine command: its
// caller (a menu) is not answered and stays below it.
#include "AppCommands.h"
#include "PDAUIEngine.h"
#include "WayfenApp.h"
#include "pages/account/PageCredentials.h"
#include "pages/account/PageLoginPasswordInputBox.h"

bool TWayfenAppCommands::OpenLoginPage(int& result) {
  DString parameters = m_record.argumento;
  if (parameters.IsEmpty()) parameters = m_app.engineInterface.SolicitudLogin(nullptr);
  m_app.Engine()->OpenPage(new TPageLoginPasswordInputBox(&m_app, parameters.Get_str()));
  result = 1;
  return true;
}

bool TWayfenAppCommands::OpenCredentials(int& result) {
  auto* page = new TPageCredentials(&m_app);
  if (m_reply != nullptr) page->returnEvent = *m_reply;
  m_app.Engine()->OpenPage(page);
  result = 1;
  return true;
}
