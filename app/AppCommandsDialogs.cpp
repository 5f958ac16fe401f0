// The commands that open the about, terms and download pages.
#include "AppCommands.h"

#include "ConfigEngine.h"
#include "PDAUIEngine.h"
#include "WayfenApp.h"
#include "pages/dialogs/PageAdviceFriends.h"
#include "pages/dialogs/PageAlertDownload.h"
#include "pages/dialogs/PageHelpAbout.h"

bool TWayfenAppCommands::OpenAboutPage(int&) {
  auto* about = new TPageHelpAbout(&m_app);
  if (m_reply != nullptr) about->returnEvent = *m_reply;
  m_app.Engine()->OpenPage(about, m_host);
  return true;
}

// The friends service asks for its terms first, unless the user turned the
// advice off; a refusal ends the command there.
bool TWayfenAppCommands::ShowFriendsTerms(int& result) {
  TConfig& config = m_app.engineInterface.Config();
  if (config.adviceEnabled.IsOn()) {
    DString address("http://");
    address << config.ServidorWeb() << "/shop/friends.php?webview=0&lang=" << config.languageNumber.GetValor();
    TPageAdviceFriends terms(&m_app);
    terms.SetUrl(address);
    if (m_app.Engine()->ShowModal(&terms) == 0) {
      result = 0;
      Answer(0);
      return true;
    }
  }
  // The map view runs the friends service itself.
  result = DefaultPath();
  return true;
}

bool TWayfenAppCommands::AskDownload(int& result) {
  TPageAlertDownload alert(&m_app, "un nombre", "un tamanyo");
  result = m_app.Engine()->ShowModal(&alert);
  Answer(result);
  return true;
}
