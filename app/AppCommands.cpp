#include "AppCommands.h"

#include <fstream>
#include <iterator>
#include <string>

#include "ComandasZuntemap.h"
#include "FitxUtils.h"
#include "PDAUIEngine.h"
#include "StringNomFitx.h"
#include "VisorPocket.h"
#include "WayfenApp.h"
#include "pages/dialogs/PageBatteryLow.h"
#include "pages/dialogs/PageBlocker.h"
#include "pages/data/DataPagesSetting.h"
#include "pages/dialogs/PageChooseLanguage.h"
#include "pages/dialogs/PageInputSaveFiles.h"
#include "pages/dialogs/PageListas.h"
#include "pages/dialogs/PageMessageBox.h"
#include "pages/dialogs/PageShutdown.h"
#include "pages/map/PageMain.h"
#include "pages/map/PageMap.h"
#include "wince/PDAUIEngineWinCE.h"
#include "windows.h"
#include "zw_display.h"

namespace {

// The extra value of a storage-card change that says the card is gone.
constexpr intptr_t kStorageCardRemoved = 0x8004;

// The event that switches the device off, for the warnings' buttons.
DString SwitchOffEvent() {
  DString event("ZunteEngCommand:");
  event << kCmdSwitchOff;
  return event;
}

// The outermost page that holds the element: the page on the stack for a
// page hosted in a frame.
TPDAUIEngineElementPage* StackPageOf(TPDAUIEngineElement* element) {
  TPDAUIEngineElementPage* found = nullptr;
  for (TPDAUIEngineElement* e = element; e != nullptr; e = e->parent) {
    if (auto* page = dynamic_cast<TPDAUIEngineElementPage*>(e)) found = page;
  }
  return found;
}

DString JoinIds(const VectorS<DString>& ids, int field) {
  DString joined;
  bool first = true;
  for (int i = 0; i < ids.Count(); ++i) {
    const DString& id = *ids.At(i);
    if (id.Length() > 0 && id.atoi() == field && id.FindChar('.') < 0) {
      DString digits;
      digits << field;
      if (id.Strcmp(digits.Get_str()) == 0) continue;
    }
    if (!first) joined << ",";
    joined << id;
    first = false;
  }
  return joined;
}

// The whole content of a file; empty when it cannot be read.
std::string ReadWholeFile(const TStringNomFitx& file) {
  std::ifstream in(zw_path::ToNative(TWideText(file)), std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

DString RemoveFromEntry(const DString& entry, int field) {
  VectorS<DString> ids(8, 8);
  const int colon = entry.FindChar(':');
  const DString list = colon >= 0 ? entry.SubString(colon + 1) : entry;
  if (list.Length() > 0) list.Separa_En_Palabras(",", ids, -1, true);
  DString result = colon >= 0 ? entry.SubString(0, colon + 1) : DString();
  result << JoinIds(ids, field);
  return result;
}

}  // namespace

DString RemoveFieldFromDataPages(const DString& value, int field) {
  VectorS<DString> entries(8, 8);
  value.Separa_En_Palabras(";", entries, -1, true);
  DString text;
  for (int i = 0; i < entries.Count(); ++i) {
    if (i > 0) text << ";";
    text << RemoveFromEntry(*entries.At(i), field);
  }
  text.Sustituye(";;", ";86;", false);
  return text;
}

TWayfenAppCommands::TWayfenAppCommands(TWayfenApp& app, TCommandZuntemapadv& record,
                                       TPDAUIEngineCommand* reply, intptr_t extra1, intptr_t extra2,
                                       TPDAUIEngineElementBox* host, intptr_t)
    : m_app(app),
      m_record(record),
      m_reply(reply),
      m_sender(reply),
      m_extra1(extra1),
      m_extra2(extra2),
      m_host(host) {}

void TWayfenAppCommands::ReplyNow(TPDAUIEngineCommand* reply, int result) {
  if (reply == nullptr) return;
  reply->result = static_cast<uint8_t>(result);
  if (reply->sender != nullptr) reply->sender->OnCommand(*reply);
}

void TWayfenAppCommands::RouteReply(int result) {
  if (m_reply == nullptr || !m_sender.SenderAlive()) return;
  TPDAUIEngine& engine = *m_app.Engine();
  TPDAUIEngineElementPage* top = engine.TopPage();
  if (m_reply->sender != nullptr && m_reply->sender == top) {
    Answer(result);
    return;
  }
  auto* senderPage = dynamic_cast<TPDAUIEngineElementPage*>(m_reply->sender);
  // A page hosted in a frame of the top page (the map page in the main
  // page) is answered at once like the top page itself.
  if (senderPage != nullptr && top != nullptr && engine.IndexOfPage(senderPage) < 0 &&
      StackPageOf(senderPage) == top) {
    Answer(result);
    return;
  }
  if (senderPage != nullptr) {
    // A sender that is no longer open has nobody to answer: the page above
    // a missing sender would be an unrelated one.
    const int index = engine.IndexOfPage(senderPage);
    if (index < 0 || index + 1 >= engine.PageCount()) return;
    TPDAUIEngineElementPage* above = engine.PageAt(index + 1);
    if (above->returnEvent.name.Length() == 0) {
      above->returnEvent = *m_reply;
      above->returnEvent.sender = above;
      return;
    }
    m_reply->result = static_cast<uint8_t>(result);
    above->OnCommand(*m_reply);
    return;
  }
  m_reply->result = static_cast<uint8_t>(result);
  if (top != nullptr) top->OnCommand(*m_reply);
}

bool TWayfenAppCommands::CancelTopPage(int& result) {
  if (m_app.Engine()->PageCount() > 0) SendToTopPage("cancel");
  result = 1;
  return true;
}

bool TWayfenAppCommands::ChangeView(int&) {
  SendToMainMapPage("changeView");
  return true;
}

bool TWayfenAppCommands::ToggleFullScreen(int&) {
  TConfig& config = m_app.engineInterface.Config();
  const int mode = config.screenMode.GetValor() == 3 ? 1 : 3;
  m_app.Engine()->SetScreenMode(mode, false);
  config.screenMode.SetValor(mode);
  Answer(1);
  return true;
}

bool TWayfenAppCommands::FullScreenSoft(int&) {
  SendToFirstMainPage("showFullScreenSoft");
  Answer(0);
  return true;
}

bool TWayfenAppCommands::ReloadSkin(int& result) {
  result = m_app.ApplySkin();
  return true;
}

bool TWayfenAppCommands::RotateScreen(int&) {
  int rotation = m_record.argumento.Length() > 0 ? m_record.argumento.atoi() : -1;
  int before = 0;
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

bool TWayfenAppCommands::WindowMode(int&) {
  m_app.Engine()->SetScreenMode(4, false);
  Answer(1);
  return true;
}

bool TWayfenAppCommands::ShowToolsMenu(int&) {
  SendToTopPage("showToolsMenu");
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

bool TWayfenAppCommands::NothingDone(int&) {
  return true;
}

bool TWayfenAppCommands::CalibrateScreen(int&) {
  if (!ConfirmFirst(DString("{H296}"))) return true;
  // No touch calibration exists here: the answer is 0.
  Answer(m_app.Engine()->CanCalibrateTouch() ? m_app.Engine()->CalibrateTouch() : 0);
  return true;
}

bool TWayfenAppCommands::AskToQuit(int&) {
  TPDAUIEngine& engine = *m_app.Engine();
  auto* top = dynamic_cast<TPageMessageBox*>(engine.TopPage());
  if ((top == nullptr || top->type != TPageMessageBox::kSaveQuestion) && !engine.locked &&
      !engine.screenOff) {
    TPDAUIEngineCommand* reply = m_reply;
    m_reply = nullptr;
    PushMessageBox(TPageMessageBox::kSaveQuestion, m_app.engineInterface.Get_Idioma_GPS(2), DString());
    m_reply = reply;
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
  m_app.ShowMessageBox(e.Get_Idioma_GPS(317).Get_str(), e.Get_Idioma_GPS(1).Get_str(), 0x1000, 0, nullptr,
                       "");
  return true;
}

bool TWayfenAppCommands::PowerLostWarning(int&) {
  TZuntemapEngineInterface& e = m_app.engineInterface;
  if (e.Config().warningSwitch1.IsOn() && !e.Config().warningSwitch2.IsOn()) {
    AlarmSound();
    m_app.ShowMessageBox(e.Get_Idioma_GPS(260).Get_str(), e.Get_Idioma_GPS(1).Get_str(), 0x5000, 1800,
                         nullptr, "", nullptr, nullptr, SwitchOffEvent().Get_str(), nullptr);
  }
  return true;
}

bool TWayfenAppCommands::AlarmWarning(int&) {
  TZuntemapEngineInterface& e = m_app.engineInterface;
  AlarmSound();
  m_app.ShowMessageBox(e.Get_Idioma_GPS(268).Get_str(), e.Get_Idioma_GPS(1).Get_str(), 0x1000, 10, nullptr,
                       SwitchOffEvent().Get_str());
  return true;
}

bool TWayfenAppCommands::PowerWarning(int&) {
  TZuntemapEngineInterface& e = m_app.engineInterface;
  if (!e.Config().warningSwitch2.IsOn()) {
    AlarmSound();
    m_app.ShowMessageBox(e.Get_Idioma_GPS(270).Get_str(), e.Get_Idioma_GPS(1).Get_str(), 0x5000, 10, nullptr,
                         SwitchOffEvent().Get_str());
  }
  return true;
}

bool TWayfenAppCommands::LowStorageWarning(int&) {
  AlarmSound();
  m_app.ShowMessageBox(m_record.argumento.Get_str(), m_app.engineInterface.Get_Idioma_GPS(1).Get_str(),
                       0x1000, 0, nullptr, "");
  return true;
}

bool TWayfenAppCommands::ToggleLock(int&) {
  TPDAUIEngine& engine = *m_app.Engine();
  if (engine.screenOff) {
    m_app.ExecuteAppCommand(kCmdScreenOff, nullptr, -1, nullptr);
  } else if (engine.locked) {
    m_app.ExecuteAppCommand(kCmdLockKeys, nullptr, -1, nullptr);
  }
  m_app.engineInterface.WakeUpClick();
  return true;
}

bool TWayfenAppCommands::LockedInputNotice(int&) {
  // The notice of locked keys, only while they are locked, and only once.
  TPDAUIEngine& engine = *m_app.Engine();
  if (engine.locked == 0 || dynamic_cast<TPageBlocker*>(engine.TopPage()) != nullptr) return true;
  OpenBlocker(TPageBlocker::kNotice, m_record.argumento.Get_str(), engine.lockText.Get_str(), TextOf(m_extra2));
  return true;
}

bool TWayfenAppCommands::ScreenOff(int&) {
  // Locked keys with the screen on stay as they are.
  TPDAUIEngine& engine = *m_app.Engine();
  if (engine.locked != 0 && engine.screenOff == 0) return true;
  const int32_t mode = engine.locked != 0 ? TPageBlocker::kUnlockScreenOn : TPageBlocker::kLockScreenOff;
  OpenBlocker(mode, m_record.argumento.Get_str(), TextOf(m_extra1), TextOf(m_extra2));
  return true;
}

bool TWayfenAppCommands::LockKeys(int&) {
  TPDAUIEngine& engine = *m_app.Engine();
  if (engine.screenOff) return true;
  const bool unlock = engine.locked != 0;
  if (unlock) {
    engine.lockText = "";
  } else if (m_extra1 != 0) {
    engine.lockText = TextOf(m_extra1);
  }
  // The lock page sets or clears the lock as it opens.
  OpenBlocker(unlock ? TPageBlocker::kUnlock : TPageBlocker::kLock, m_record.argumento.Get_str(), TextOf(m_extra1),
              TextOf(m_extra2));
  return true;
}

bool TWayfenAppCommands::ShutDownWhileLocked(int&) {
  TPDAUIEngine& engine = *m_app.Engine();
  if (!engine.locked && !engine.screenOff) {
    // The shutdown page never refuses to replace: the engine takes it.
    engine.OpenPage(new TPageShutdown(&m_app), nullptr, true);
    return true;
  }
  engine.ClosePageByName(DString("pageShutdown"), 0);
  m_app.ExecuteAppCommand(kCmdLockUnlock, nullptr, -1, nullptr);
  return true;
}

bool TWayfenAppCommands::BatteryLow(int&) {
  m_app.engineInterface.WakeUpClick();
  if (m_app.Engine()->GetBrightness() > 50) m_app.Engine()->SetBrightness(50);
  AlarmSound();
  auto* page = new TPageBatteryLow(&m_app);
  if (m_reply != nullptr) page->returnEvent = *m_reply;
  m_app.Engine()->OpenPage(page, m_host);
  return true;
}

bool TWayfenAppCommands::RemoveDataField(int& result) {
  // The same setting as the data pages that read it, saved safely: a
  // failed save keeps the stored pages as they were.
  const TDataPagesSetting pages(m_app);
  const DString text = RemoveFieldFromDataPages(pages.Text(), static_cast<int>(m_extra2));
  DString error;
  if (!pages.Store(pages.Setting(), text, error)) pages.ShowSaveError(error);
  m_app.BroadcastDataModified(nullptr, 0);
  Answer(1);
  result = 1;
  return true;
}

bool TWayfenAppCommands::TakeScreenshot(int& result) {
  result = Screenshot();
  return true;
}

bool TWayfenAppCommands::StorageCardChanged(int&) {
  m_app.engineInterface.SD_Changed(m_extra1 == kStorageCardRemoved);
  m_app.BroadcastDataModified(nullptr, 0);
  return true;
}

bool TWayfenAppCommands::OpenLanguagePage(int&) {
  m_app.Engine()->OpenPage(new TPageChooseLanguage(&m_app));
  return true;
}

bool TWayfenAppCommands::OpenListsPage(int&) {
  auto* list = new TPageListas(&m_app, m_app.engineInterface.ObjetoListaActual(), 4, 0);
  list->returnEvent.data = nullptr;
  m_app.Engine()->OpenPage(list, m_host);
  return true;
}

bool TWayfenAppCommands::OpenSaveFilesPage(int&) {
  const int32_t mode =
      m_record.idComanda == kCmdSaveAs ? TPageInputSaveFiles::kSaveAndClose : SaveFilesMode();
  auto* page = new TPageInputSaveFiles(&m_app, mode);
  if (m_reply != nullptr) page->returnEvent = *m_reply;
  m_app.Engine()->OpenPage(page, m_host);
  return true;
}

bool TWayfenAppCommands::OpenElementList(int&) {
  TElementoGPS* selected = MapView() != nullptr ? MapView()->GetObjetoSeleccionado() : nullptr;
  auto* list = new TPageListas(&m_app, selected, 2, 0);
  if (m_reply != nullptr) list->returnEvent = *m_reply;
  m_app.Engine()->OpenPage(list, m_host);
  return true;
}

int32_t TWayfenAppCommands::SaveFilesMode() const {
  if (m_record.argumento.Strcmp("saveAndQuit") == 0) return TPageInputSaveFiles::kSaveAndQuit;
  if (m_record.argumento.Strcmp("saveAndClose") == 0) return TPageInputSaveFiles::kSaveAndClose;
  return TPageInputSaveFiles::kSave;
}

bool TWayfenAppCommands::ConfirmFirst(const DString& text) {
  if (m_record.argumento.Strcmp("force") == 0) return true;
  DString translated = text;
  m_app.engineInterface.Sustituye_Id_Idioma(translated);
  DString yes("ZunteEngCommand:");
  yes << m_record.idComanda;
  m_app.ShowMessageBox(translated.Get_str(), m_app.engineInterface.Get_Idioma_GPS(1).Get_str(), 0x1001, 0,
                       nullptr, "", yes.Get_str(), "force");
  return false;
}

void TWayfenAppCommands::AlarmSound() {
  m_app.engineInterface.WakeUpClick();
  TStringNomFitx sound = m_app.Engine()->soundsFolder;
  sound.Set_Final_Slash();
  sound << "soundMessageBox.wav";
  if (m_app.Engine()->interfaceSounds) m_app.engineInterface.PlaySoundW(sound.Get_str(), 1);
}

void TWayfenAppCommands::SendToTopPage(const char* name) {
  TPDAUIEngineElementPage* top = m_app.Engine()->TopPage();
  if (top == nullptr) return;
  TPDAUIEngineCommand event(nullptr, name);
  top->OnCommand(event);
}

void TWayfenAppCommands::SendToFirstMainPage(const char* name) {
  TPDAUIEngine& engine = *m_app.Engine();
  auto* main = engine.PageCount() > 0 ? dynamic_cast<TPageMain*>(engine.PageAt(0)) : nullptr;
  if (main == nullptr) return;
  TPDAUIEngineCommand event(nullptr, name);
  main->OnCommand(event);
}

void TWayfenAppCommands::SendToMainMapPage(const char* name) {
  TPageMain* main = m_app.MainPage();
  TPageMap* map = main != nullptr ? main->MapPage() : nullptr;
  if (map == nullptr) return;
  TPDAUIEngineCommand event(nullptr, name);
  map->OnCommand(event);
}

void TWayfenAppCommands::PushMessageBox(int type, const DString& text, const DString& caption, int command) {
  auto* box = new TPageMessageBox(&m_app, 0);
  box->type = type;
  box->command = command;
  box->text = text;
  box->caption = caption;
  if (m_reply != nullptr) box->returnEvent = *m_reply;
  m_app.Engine()->OpenPage(box);
}

int TWayfenAppCommands::Screenshot() {
  TConfig& config = m_app.engineInterface.Config();
  VectorS<DString> folders(4, 4);
  config.screenshotFolders.GetValor().Separa_En_Palabras(";", folders);
  TStringNomFitx folder;
  if (folders.Count() > 0) {
    folder = *folders.At(0);
  } else {
    folder.Set_Path_AppData();
  }
  folder.Set_Final_Slash();
  TStringNomFitx file;
  for (int n = 1; n < 100000; ++n) {
    file = folder;
    file << "screenshot-" << n << ".png";
    if (!TFitxUtils::Verifica_Existencia_Archivo(file)) break;
  }
  auto* window = dynamic_cast<TPDAUIEngineWinCE*>(m_app.Engine());
  const bool saved = window != nullptr && window->mainWindow != nullptr &&
                     zw_display::SaveFramePng(window->mainWindow, zw_path::ToNative(TWideText(file)));
  if (config.screenshotOption.IsOn() && MapView() != nullptr) {
    TCommandZuntemapadv taken(kCmdSaveTrack, saved ? file.Get_str() : "");
    MapView()->EjecutaComanda(taken);
  }
  if (saved) {
    DString text("{R209}");
    m_app.engineInterface.Sustituye_Id_Idioma(text);
    m_app.ShowMessageBox(text.Get_str(), "", 0x1000, 1, nullptr, "");
  }
  return saved ? 1 : 0;
}

bool TWayfenAppCommands::RoadBookAlarm(int&) {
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
  text << "\n" << key << ":" << "\n" << position.texto;
  DString caption("{E1}");
  m_app.engineInterface.Sustituye_Id_Idioma(caption);
  TPDAUIEngineCommand* reply = m_reply;
  m_reply = nullptr;
  PushMessageBox(TPageMessageBox::kInformation, text, caption);
  m_reply = reply;
  return true;
}
