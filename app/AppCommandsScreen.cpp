// Screen: the top page's cancel, full screen and window mode, the skin,
// the rotation, the scale, the touch calibration, the map page's views and
// the screenshot.
#include "AppCommands.h"

#include <string>

#include "ComandasZuntemap.h"
#include "FitxUtils.h"
#include "PDAUIEngine.h"
#include "StringNomFitx.h"
#include "VisorPocket.h"
#include "WayfenApp.h"
#include "wince/PDAUIEngineWinCE.h"
#include "zw_display.h"

namespace {

// How long the notice of a saved screenshot stays, in seconds.
constexpr int kNoticeSeconds = 1;

// The screenshots are numbered from 1; past this many the last name is
// written over.
constexpr int kMostScreenshots = 100000;

}  // namespace

// With no page open nothing is sent, yet the command still counts as done with result 1.
bool TWayfenAppCommands::CancelTopPage(int& result) {
  if (m_app.Engine()->PageCount() > 0) SendToTopPage("cancel");
  result = 1;
  return true;
}

bool TWayfenAppCommands::ToggleFullScreen(int&) {
  TConfig& config = m_app.engineInterface.Config();
  // The stored mode decides, not the engine's current one: 3 turns into 1, and any other value,
  // such as 1 or 4, turns into 3.
  const int mode = config.screenMode.GetValor() == 3 ? 1 : 3;
  m_app.Engine()->SetScreenMode(mode, false);
  config.screenMode.SetValor(mode);
  Answer(1);
  return true;
}

bool TWayfenAppCommands::ShowFullScreenSoft(int&) {
  SendToFirstMainPage("showFullScreenSoft");
  Answer(0);
  return true;
}

bool TWayfenAppCommands::SwitchToWindowMode(int&) {
  // Mode 4 is not written to the settings, so a later ToggleFullScreen still works from the mode
  // stored before: a stored 3 gives 1.
  m_app.Engine()->SetScreenMode(4, false);
  Answer(1);
  return true;
}

bool TWayfenAppCommands::ReloadSkin(int& result) {
  result = m_app.ApplySkin();
  return true;
}

bool TWayfenAppCommands::RotateScreen(int&) {
  // A command without an argument passes -1 as the rotation.
  int rotation = m_record.argumento.Length() > 0 ? m_record.argumento.atoi() : -1;
  int before = 0;
  // The setting is stored only when the engine reports success, so a refused rotation leaves the
  // old value in place.
  if (m_app.Engine()->SetDisplayOrientation(rotation, before)) {
    m_app.engineInterface.Config().displayOrientation.SetValor(rotation);
  }
  return true;
}

bool TWayfenAppCommands::ApplyInterfaceScale(int&) {
  m_app.Engine()->SetScale(static_cast<float>(m_app.engineInterface.Config().uiScale.GetValor()));
  return true;
}

bool TWayfenAppCommands::ApplyBackBufferSetting(int&) {
  // The value is the UI engine's double-buffer option.
  m_app.Engine()->backBufferOption = m_app.engineInterface.Config().command197Value.GetValor();
  return true;
}

bool TWayfenAppCommands::CalibrateScreen(int&) {
  // A false from ConfirmFirst ends the command as handled, without reaching the Answer below.
  if (!ConfirmFirst(DString("{H296}"))) return true;
  // No touch calibration exists here: the answer is 0.
  Answer(m_app.Engine()->CanCalibrateTouch() ? m_app.Engine()->CalibrateTouch() : 0);
  return true;
}

bool TWayfenAppCommands::ChangeMapView(int&) {
  SendToMainMapPage("changeView");
  return true;
}

bool TWayfenAppCommands::CentreOrShowData(int&) {
  SendToTopPage("centerOrShowDataPage");
  return true;
}

bool TWayfenAppCommands::SwitchMapView(int&) {
  SendToFirstMainPage("switchMapView");
  return true;
}

bool TWayfenAppCommands::TakeScreenshot(int& result) {
  result = SaveScreenshot();
  return true;
}

// Picks a folder, finds a free file name, saves the window's frame there, then informs the map
// view and the user. Returns 1 when the file was written, else 0.
int TWayfenAppCommands::SaveScreenshot() {
  TConfig& config = m_app.engineInterface.Config();
  VectorS<DString> folders(4, 4);
  config.screenshotFolders.GetValor().Separa_En_Palabras(";", folders);
  TStringNomFitx folder;
  // Only the first folder of the list is used: "A;B" saves into A. A list with no parts falls back
  // to the application data path.
  if (folders.Count() > 0) {
    folder = *folders.At(0);
  } else {
    folder.Set_Path_AppData();
  }
  folder.Set_Final_Slash();
  TStringNomFitx file;
  for (int n = 1; n < kMostScreenshots; ++n) {
    // Each pass starts again from the folder, because the name is appended to it. The first free
    // number wins, so with 1 and 3 taken the picture becomes screenshot-2.png; with all taken, the
    // loop ends on 99999.
    file = folder;
    file << "screenshot-" << n << ".png";
    if (!TFitxUtils::Verifica_Existencia_Archivo(file)) break;
  }
  auto* window = dynamic_cast<TPDAUIEngineWinCE*>(m_app.Engine());
  // The order matters: the cast gives null for another engine class, and the window is read only
  // after that test.
  const bool saved = window != nullptr && window->mainWindow != nullptr &&
                     zw_display::SaveFramePng(window->mainWindow, zw_path::ToNative(TWideText(file)));
  // This runs after a failed save too, and the command then carries an empty path.
  if (config.screenshotOption.IsOn() && MapView() != nullptr) {
    TCommandZuntemapadv taken(kCmdSaveTrack, saved ? file.Get_str() : "");
    MapView()->EjecutaComanda(taken);
  }
  // The notice opens only after the frame has been saved, so it does not show up in the picture.
  if (saved) {
    DString text("{R209}");
    m_app.engineInterface.Sustituye_Id_Idioma(text);
    m_app.ShowMessageBox(text.Get_str(), "", TMessageBoxOptions(kMessageBoxNoWait, kNoticeSeconds).Reply(""));
  }
  return saved ? 1 : 0;
}
