#include "AppCommands.h"

#include <fstream>
#include <iterator>
#include <string>

#include "FitxUtils.h"
#include "PDAUIEngine.h"
#include "StringNomFitx.h"
#include "VisorPocket.h"
#include "WayfenApp.h"
#include "pages/dialogs/PageChooseLanguage.h"
#include "pages/dialogs/PageInputSaveFiles.h"
#include "pages/dialogs/PageListas.h"
#include "pages/dialogs/PageMessageBox.h"
#include "pages/map/PageMain.h"
#include "pages/map/PageMap.h"
#include "wince/PDAUIEngineWinCE.h"
#include "windows.h"
#include "zw_display.h"

namespace {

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

bool TWayfenAppCommands::Run(int& result) {
  const int id = m_record.idComanda;
  return RunPagesAndScreen(id, result) || RunQuestionsAndWarnings(id, result) ||
         RunLocksAndPower(id, result) || RunDeviceAndData(id, result) || RunOwnPages(id, result) ||
         RunMapViewCommands(id, result);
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

bool TWayfenAppCommands::RunPagesAndScreen(int id, int& result) {
  TPDAUIEngine& engine = *m_app.Engine();
  TConfig& config = m_app.engineInterface.Config();
  switch (id) {
    case 11:
      if (engine.PageCount() > 0) SendToTopPage("cancel");
      result = 1;
      return true;
    case 115:
      SendToMainMapPage("changeView");
      result = 0;
      return true;
    case 128: {
      const int mode = config.screenMode.GetValor() == 3 ? 1 : 3;
      engine.SetScreenMode(mode, false);
      config.screenMode.SetValor(mode);
      Answer(1);
      result = 0;
      return true;
    }
    case 136:
      SendToFirstMainPage("showFullScreenSoft");
      Answer(0);
      result = 0;
      return true;
    case 169:
      result = m_app.ApplySkin();
      return true;
    case 184: {
      int rotation = m_record.argumento.Length() > 0 ? m_record.argumento.atoi() : -1;
      int before = 0;
      if (engine.SetDisplayOrientation(rotation, before)) config.displayOrientation.SetValor(rotation);
      result = 0;
      return true;
    }
    case 194:
      engine.SetScale(static_cast<float>(config.uiScale.GetValor()));
      result = 0;
      return true;
    case 197:
      // The value is the UI engine's double-buffer option.
      engine.backBufferOption = config.command197Value.GetValor();
      result = 0;
      return true;
    case 564:
      engine.SetScreenMode(4, false);
      Answer(1);
      result = 0;
      return true;
    case 2445:
      SendToTopPage("showToolsMenu");
      result = 0;
      return true;
    case 2447:
      SendToTopPage("centerOrShowDataPage");
      result = 0;
      return true;
    case 3068:
      SendToFirstMainPage("switchMapView");
      result = 0;
      return true;
    case 2522: case 2540: case 2541: case 4523: case 4524: case 4525: case 4526:
      result = 0;
      return true;
    default:
      return false;
  }
}

bool TWayfenAppCommands::RunQuestionsAndWarnings(int id, int& result) {
  TZuntemapEngineInterface& e = m_app.engineInterface;
  TConfig& config = e.Config();
  const DString title = e.Get_Idioma_GPS(1);
  DString cancel675("ZunteEngCommand:");
  cancel675 << 675;
  result = 0;
  switch (id) {
    case 183:
      if (!ConfirmFirst(DString("{H296}"))) return true;
      // No touch calibration exists here: the answer is 0.
      Answer(m_app.Engine()->CanCalibrateTouch() ? m_app.Engine()->CalibrateTouch() : 0);
      return true;
    case 198:
      RoadBookAlarm();
      return true;
    case 506: {
      TPDAUIEngine& engine = *m_app.Engine();
      auto* top = dynamic_cast<TPageMessageBox*>(engine.TopPage());
      if ((top == nullptr || top->type != TPageMessageBox::kSaveQuestion) && !engine.locked && !engine.screenOff) {
        TPDAUIEngineCommand* reply = m_reply;
        m_reply = nullptr;
        PushMessageBox(TPageMessageBox::kSaveQuestion, e.Get_Idioma_GPS(2), DString());
        m_reply = reply;
      }
      return true;
    }
    case 595:
    case 612:
      if (!ConfirmFirst(e.Get_Idioma_GPS(243))) return true;
      if (id == 595 && MapView() != nullptr) {
        TCommandZuntemapadv reset(595, nullptr, nullptr, 0, 0);
        MapView()->EjecutaComanda(reset);
      }
      m_app.commandItems.Reload(e, true);
      m_app.Engine()->ClosePagesUntilFirst(0);
      SendToFirstMainPage("zunteEngine_datosModificados");
      m_app.ShowMessageBox(e.Get_Idioma_GPS(317).Get_str(), title.Get_str(), 0x1000, 0, nullptr, "");
      return true;
    case 672:
      if (config.warningSwitch1.IsOn() && !config.warningSwitch2.IsOn()) {
        AlarmSound();
        m_app.ShowMessageBox(e.Get_Idioma_GPS(260).Get_str(), title.Get_str(), 0x5000, 1800, nullptr, "",
                             nullptr, nullptr, cancel675.Get_str(), nullptr);
      }
      return true;
    case 673:
      AlarmSound();
      m_app.ShowMessageBox(e.Get_Idioma_GPS(268).Get_str(), title.Get_str(), 0x1000, 10, nullptr,
                           cancel675.Get_str());
      return true;
    case 674:
      if (!config.warningSwitch2.IsOn()) {
        AlarmSound();
        m_app.ShowMessageBox(e.Get_Idioma_GPS(270).Get_str(), title.Get_str(), 0x5000, 10, nullptr,
                             cancel675.Get_str());
      }
      return true;
    case 680:
      AlarmSound();
      m_app.ShowMessageBox(m_record.argumento.Get_str(), title.Get_str(), 0x1000, 0, nullptr, "");
      return true;
    default:
      return false;
  }
}

bool TWayfenAppCommands::RunLocksAndPower(int id, int& result) {
  TPDAUIEngine& engine = *m_app.Engine();
  result = 0;
  switch (id) {
    case 547:
      if (engine.screenOff) {
        m_app.ExecuteAppCommand(549, nullptr, -1, nullptr);
      } else if (engine.locked) {
        m_app.ExecuteAppCommand(551, nullptr, -1, nullptr);
      }
      m_app.engineInterface.WakeUpClick();
      return true;
    case 548:
      // The notice of locked keys, only while they are locked.
      return engine.locked == 0;
    case 549:
      // Locked keys with the screen on stay as they are.
      return engine.locked != 0 && engine.screenOff == 0;
    case 551: {
      if (engine.screenOff) return true;
      const bool unlock = engine.locked != 0;
      if (unlock) {
        engine.lockText = "";
      } else if (m_extra1 != 0) {
        engine.lockText = reinterpret_cast<const char*>(m_extra1);
      }
      // The lock page's notice is not there yet; the lock it sets is, so
      // that whoever asked for the lock sees it taken.
      SetKeysLocked(!unlock);
      return false;
    }
    case 2439:
      if (engine.locked || engine.screenOff) {
        engine.ClosePageByName(DString("pageShutdown"), 0);
        m_app.ExecuteAppCommand(547, nullptr, -1, nullptr);
        return true;
      }
      return false;
    case 671: {
      m_app.engineInterface.WakeUpClick();
      if (engine.GetBrightness() > 50) engine.SetBrightness(50);
      AlarmSound();
      return false;
    }
    default:
      return false;
  }
}

bool TWayfenAppCommands::RunDeviceAndData(int id, int& result) {
  TZuntemapEngineInterface& e = m_app.engineInterface;
  TConfig& config = e.Config();
  result = 0;
  switch (id) {
    case 240: {
      // The same choice as the data pages that read the setting.
      TstringConfig& setting = e.IsANTPlus() ? config.dataPagesAntPlus : config.dataPages;
      const DString text = RemoveFieldFromDataPages(setting.GetValor(), static_cast<int>(m_extra2));
      setting.SetValor(text.Get_str());
      m_app.BroadcastDataModified(nullptr, 0);
      Answer(1);
      result = 1;
      return true;
    }
    case 550:
      result = Screenshot();
      return true;
    case 2611:
      e.SD_Changed(m_extra1 == 0x8004);
      m_app.BroadcastDataModified(nullptr, 0);
      return true;
    default:
      return false;
  }
}

bool TWayfenAppCommands::RunOwnPages(int id, int& result) {
  TPDAUIEngine& engine = *m_app.Engine();
  result = 0;
  switch (id) {
    case 199:
      engine.OpenPage(new TPageChooseLanguage(&m_app));
      return true;
    case 247: {
      auto* list = new TPageListas(&m_app, m_app.engineInterface.ObjetoListaActual(), 4, 0);
      list->returnEvent.data = nullptr;
      engine.OpenPage(list, m_host);
      return true;
    }
    case 502:
    case 503: {
      auto* page = new TPageInputSaveFiles(&m_app, id == 503 ? TPageInputSaveFiles::kSaveAndClose : SaveFilesMode());
      if (m_reply != nullptr) page->returnEvent = *m_reply;
      engine.OpenPage(page, m_host);
      return true;
    }
    case 870: {
      TElementoGPS* selected = MapView() != nullptr ? MapView()->GetObjetoSeleccionado() : nullptr;
      auto* list = new TPageListas(&m_app, selected, 2, 0);
      if (m_reply != nullptr) list->returnEvent = *m_reply;
      engine.OpenPage(list, m_host);
      return true;
    }
    default:
      return false;
  }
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

void TWayfenAppCommands::SetKeysLocked(bool locked) {
  TPDAUIEngine& engine = *m_app.Engine();
  engine.locked = locked ? 1 : 0;
  engine.screenOff = 0;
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
    TCommandZuntemapadv taken(205, saved ? file.Get_str() : "");
    MapView()->EjecutaComanda(taken);
  }
  if (saved) {
    DString text("{R209}");
    m_app.engineInterface.Sustituye_Id_Idioma(text);
    m_app.ShowMessageBox(text.Get_str(), "", 0x1000, 1, nullptr, "");
  }
  return saved ? 1 : 0;
}

void TWayfenAppCommands::RoadBookAlarm() {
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
}
