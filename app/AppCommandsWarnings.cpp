// Warnings: the questions before quitting or resetting, and the warnings
// of alarms, power, storage and battery, with their sound.
#include "AppCommands.h"

#include <fstream>
#include <iterator>
#include <string>

#include "ComandasZuntemap.h"
#include "FitxUtils.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineCommandText.h"
#include "StringNomFitx.h"
#include "VisorPocket.h"
#include "WayfenApp.h"
#include "pages/dialogs/PageBatteryLow.h"
#include "pages/dialogs/PageMessageBox.h"
#include "windows.h"

namespace {

// The event that switches the device off, for the warnings' buttons.
DString SwitchOffEvent() {
  return EngineCommandText(kCmdSwitchOff);
}

// How long the warnings wait for an answer, in seconds.
constexpr int kWarningSeconds = 10;
constexpr int kPowerLostSeconds = 1800;

// A box that tells and does not wait for its answer.
TMessageBoxOptions Notice(int seconds) {
  return TMessageBoxOptions(kMessageBoxNoWait, seconds).Reply("");
}

// A box of the power warnings, which also closes once power comes back.
TMessageBoxOptions PowerNotice(int seconds) {
  return TMessageBoxOptions(kMessageBoxNoWait | TMessageBoxOptions::kUntilPowerBack, seconds).Reply("");
}

// The whole content of a file; empty when it cannot be read.
std::string ReadWholeFile(const TStringNomFitx& file) {
  std::ifstream in(zw_path::ToNative(TWideText(file)), std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

bool TWayfenAppCommands::AskToQuit(int&) {
  TPDAUIEngine& engine = *m_app.Engine();
  auto* top = dynamic_cast<TPageMessageBox*>(engine.TopPage());
  if ((top == nullptr || top->type != TPageMessageBox::kSaveQuestion) && !engine.locked &&
      !engine.screenOff) {
    // The question answers nobody: the caller is not waiting for it.
    PushMessageBox(TPageMessageBox::kSaveQuestion, m_app.engineInterface.Get_Idioma_GPS(2), DString(), nullptr);
  }
  return true;
}

bool TWayfenAppCommands::ResetSettingsOrMenus(int&) {
  TZuntemapEngineInterface& e = m_app.engineInterface;
  if (!ConfirmFirst(e.Get_Idioma_GPS(243))) return true;
  if (m_record.idComanda == kCmdResetSettings && MapView() != nullptr) {
    TCommandZuntemapadv reset(kCmdResetSettings, nullptr, nullptr, 0, 0);
    MapView()->EjecutaComanda(reset);
  }
  m_app.commandItems.Reload(e, true);
  m_app.Engine()->ClosePagesUntilFirst(0);
  SendToFirstMainPage("zunteEngine_datosModificados");
  m_app.ShowMessageBox(e.Get_Idioma_GPS(317).Get_str(), e.Get_Idioma_GPS(1).Get_str(), Notice(0));
  return true;
}

bool TWayfenAppCommands::ShowRoadBookAlarm(int&) {
  TStringNomFitx file;
  file.Set_Path_Exe();
  file.Set_Final_Slash();
  file << "res.res\\roadbookAlarm_" << m_app.engineInterface.NomCurtIdioma2() << ".txt";
  std::string content = ReadWholeFile(file);
  // A language without its own text, missing or empty, gets the English one.
  if (content.empty()) {
    file.Set_nom_fitx_ext("roadbookAlarm_en.txt");
    content = ReadWholeFile(file);
  }
  DString text(content.c_str());
  DString key("{H180}");
  m_app.engineInterface.Sustituye_Id_Idioma(key);
  TValCampo position;
  m_app.engineInterface.Retorna_Val_Campo_Global(19, position, false, false);
  text << "\n"
       << key << ":"
       << "\n"
       << position.texto;
  DString caption("{E1}");
  m_app.engineInterface.Sustituye_Id_Idioma(caption);
  PushMessageBox(TPageMessageBox::kInformation, text, caption, nullptr);
  return true;
}

bool TWayfenAppCommands::PowerLostWarning(int&) {
  TZuntemapEngineInterface& e = m_app.engineInterface;
  if (e.Config().warningSwitch1.IsOn() && !e.Config().warningSwitch2.IsOn()) {
    AlarmSound();
    // Unanswered, the box switches the device off.
    const DString switchOff = SwitchOffEvent();
    m_app.ShowMessageBox(e.Get_Idioma_GPS(260).Get_str(), e.Get_Idioma_GPS(1).Get_str(),
                         PowerNotice(kPowerLostSeconds).OnCancel(switchOff.Get_str()));
  }
  return true;
}

bool TWayfenAppCommands::AlarmWarning(int&) {
  TZuntemapEngineInterface& e = m_app.engineInterface;
  AlarmSound();
  const DString switchOff = SwitchOffEvent();
  m_app.ShowMessageBox(e.Get_Idioma_GPS(268).Get_str(), e.Get_Idioma_GPS(1).Get_str(),
                       TMessageBoxOptions(kMessageBoxNoWait, kWarningSeconds).Reply(switchOff.Get_str()));
  return true;
}

bool TWayfenAppCommands::PowerWarning(int&) {
  TZuntemapEngineInterface& e = m_app.engineInterface;
  if (!e.Config().warningSwitch2.IsOn()) {
    AlarmSound();
    const DString switchOff = SwitchOffEvent();
    m_app.ShowMessageBox(e.Get_Idioma_GPS(270).Get_str(), e.Get_Idioma_GPS(1).Get_str(),
                         PowerNotice(kWarningSeconds).Reply(switchOff.Get_str()));
  }
  return true;
}

bool TWayfenAppCommands::LowStorageWarning(int&) {
  AlarmSound();
  m_app.ShowMessageBox(m_record.argumento.Get_str(), m_app.engineInterface.Get_Idioma_GPS(1).Get_str(),
                       Notice(0));
  return true;
}

bool TWayfenAppCommands::BatteryLowWarning(int&) {
  m_app.engineInterface.WakeUpClick();
  if (m_app.Engine()->GetBrightness() > 50) m_app.Engine()->SetBrightness(50);
  AlarmSound();
  auto page = std::make_unique<TPageBatteryLow>(&m_app);
  OpenPageWithReply(std::move(page));
  return true;
}

void TWayfenAppCommands::AlarmSound() {
  m_app.engineInterface.WakeUpClick();
  TStringNomFitx sound = m_app.Engine()->soundsFolder;
  sound.Set_Final_Slash();
  sound << "soundMessageBox.wav";
  if (m_app.Engine()->interfaceSounds) m_app.engineInterface.PlaySoundW(sound.Get_str(), 1);
}
