// Online: the engine library's login request (its argument is the page's
// parameter string; a user's own "Log in" brings none and asks the engine
// library for its request), the logins kept, the friends service, the
// download alert and sharing a screenshot. The login page closes without a
// return event, its answer travelling as an engine command: its caller (a
// menu) is not answered and stays below it.
#include "AppCommands.h"

#include "DibIG.h"
#include "PDAUIEngine.h"
#include "VisorPocket.h"
#include "WayfenApp.h"
#include "pages/account/PageCredentials.h"
#include "pages/account/PageLoginPasswordInputBox.h"
#include "pages/dialogs/PageAdviceFriends.h"
#include "pages/dialogs/PageAlertDownload.h"

bool TWayfenAppCommands::OpenLoginPage(int& result) {
  DString parameters = m_record.argumento;
  if (parameters.IsEmpty()) parameters = m_app.engineInterface.SolicitudLogin(nullptr);
  m_app.Engine()->OpenPage(std::make_unique<TPageLoginPasswordInputBox>(&m_app, parameters.Get_str()));
  result = 1;
  return true;
}

bool TWayfenAppCommands::OpenCredentials(int& result) {
  return OpenPageOnTop(std::make_unique<TPageCredentials>(&m_app), result);
}

// The friends service asks for its terms first, unless the user turned the
// advice off; a refusal ends the command there.
bool TWayfenAppCommands::OpenFriendsAfterTerms(int& result) {
  TConfig& config = m_app.engineInterface.Config();
  if (config.adviceEnabled.IsOn()) {
    DString address("http://");
    address << config.ServidorWeb()
            << "/shop/friends.php?webview=0&lang=" << config.languageNumber.GetValor();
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

bool TWayfenAppCommands::ShareScreenshot(int&) {
  TPDAUIEngine& engine = *m_app.Engine();
  if (engine.PageCount() > 1) engine.TopPage()->Close(0);
  engine.Invalidate(1);
  TDibIG image;
  if (!engine.backBuffer.SavePaintDBuffer(image, engine.WantsOpenGL() ? 2 : 1)) return true;
  if (MapView() != nullptr) MapView()->Click_Command_Facebook_ScreenshotWall(image);
  return true;
}
