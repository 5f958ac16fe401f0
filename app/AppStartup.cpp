// Start-up after the UI engine exists, the engine library's compatibility
// check and second stage, the run step, the update check, the backup
// clean-up, the splash image and the progress of slow processes.
#include <cstdio>
#include <cstring>
#include <string>

#include "AppCallbacks.h"
#include "AppHooks.h"
#include "FicheroITV.h"
#include "FitxUtils.h"
#include "MonitorProc.h"
#include "PDAUIEngine.h"
#include "PocketSH.h"
#include "SafeSave.h"
#include "StoreNotices.h"
#include "StringNomFitx.h"
#include "WayfenApp.h"
#include "pages/dialogs/PageLoading.h"
#include "pages/dialogs/PageMessageBox.h"
#include "pages/dialogs/PageSplash.h"
#include "pages/map/PageMain.h"
#include "pages/menu/PageToolbarButtonsSelector.h"
#include "skin/PDAUIEngineSkinNames.h"
#include "windows.h"

namespace {

// The folder of the data folder where the engine saves the data tree's
// objects unless told otherwise (TDatos_Zuntemap::GetCarpetaGuardados).
constexpr const char* kSavedObjectsFolder = "Saved";

struct NativeMessage {
  int message;
  const char* name;
};
const NativeMessage kNativeMessages[] = {
    {5202, "WM_POSTIEMPOREAL"},          {6103, "WM_ACTU_FRAME_GRAFICAS"},
    {6114, "WM_ACTU_PINTA_POLIVALENTE"}, {6113, "WM_CANCEL_MOVINGMAP_DEMO"},
    {17698, "WM_ZUNTEMAP_API"},          {6050, "WM_ITV_RELOADMENU"},
    {16, "WM_CLOSE"},
};

TStringNomFitx ProgramFolder() {
  TStringNomFitx folder;
  folder.Set_Path_Exe();
  return folder;
}

TStringNomFitx InProgramFolder(const char* relative) {
  TStringNomFitx path = ProgramFolder();
  path.Set_Final_Slash();
  path << relative;
  return path;
}

void FillProgressPage(TPageLoading& page, TMonitorProc* monitor, const char* text, const char* valueText,
                      bool* flag) {
  page.process = monitor;
  page.message = text != nullptr ? text : "";
  page.valueText = valueText != nullptr ? valueText : "";
  page.request = flag != nullptr && *flag ? 1 : 0;
}

// Whether a file can be written into the folder: a probe file is made and
// removed again.
bool FolderWritable(const TStringNomFitx& folder) {
  TStringNomFitx probe(folder);
  probe.Set_Final_Slash();
  probe << "ZunteWayfen.probe";
  TFicheroITV file;
  if (!file.Abre(probe, kFitxWrite | kFitxBinary)) return false;
  file.CierraEx(false);
  TFitxUtils::Delete_File(probe);
  return true;
}

void AppendSizeMismatch(DString& log, const char* label, int32_t reported, int32_t expected) {
  if (reported == expected) return;
  log << label << reported << ":" << expected;
}

}  // namespace

int CheckEngineCompatibility(TZuntemapEngineInterface& engineInterface, DString& error) {
  DString log("Error sizeof dll ");
  const int before = log.Length();
  AppendSizeMismatch(log, "datos: ", engineInterface.SizeofDatos(), 2968);
  AppendSizeMismatch(log, "visor: ", engineInterface.SizeofVisor(), 4904);
  AppendSizeMismatch(log, "engineinterface: ", engineInterface.SizeofEngineInterface(), 84);
  AppendSizeMismatch(log, "temps utc: ", engineInterface.SizeofTempsUtc(), 28);
  AppendSizeMismatch(log, "config: ", engineInterface.SizeofConfig(), 22648);
  const int32_t mask = engineInterface.CalcMaskDefineC();
  if (mask != 282) log << "mask 1:" << 282 << " 2: " << mask;
  if (log.Length() != before) {
    engineInterface.Log(log.Get_str(), true);
    error = "sizeof error dll";
    return 0;
  }
  if (engineInterface.GetVersionAppDll().Strcmp("_Version__2.9") != 0) {
    error = "Incorrect dll-exe versions. Version";
    return 0;
  }
  if (engineInterface.GetBuildNumberDll().Strcmp("554435") != 0) {
    error = "Incorrect dll-exe versions. Build ";
    return 0;
  }
  return engineInterface.Inicializa1(error) ? 1 : 0;
}

int TWayfenApp::Init() {
  SetCallbackProcesosLentos(&AppCallbackProcesosLentos, &AppCallbackMessageBox, this);
  ConnectHooks();
  WakeForQueuedWork();
  TConfig& config = engineInterface.Config();
  uiEngine->backBufferOption = config.doubleBufferMode.GetValor();
  uiEngine->interfaceSounds = config.interfaceSounds.IsOn() ? 1 : 0;
  config.Crea_Carpetas(false);
  WarnIfDataFolderReadOnly();
  uiEngine->skinsFolder = InProgramFolder("symbols\\skins");
  uiEngine->soundsFolder = InProgramFolder("symbols\\sounds");
  uiEngine->fontsFolder = config.fontsFolder.GetValor();
  // The user's keys, else the shipped defaults.
  TStringNomFitx userKeys("WfKeys.cxml");
  const DString shippedKeys = InProgramFolder(kShippedKeysFile);
  shippedKeysFile = shippedKeys;
  if (userKeys.Set_Path_AppData()) {
    uiEngine->keysManager.LoadUserKeyDefinitions(userKeys, shippedKeys);
  } else {
    uiEngine->keysManager.LoadKeyDefinitions(shippedKeys);
  }
  // Damaged files of the user's (settings, places, logins, keys) were set
  // aside while loading: the user hears of each once.
  for (const DString& notice : TakeStoreNotices()) {
    uiEngine->MessageBox(notice, uiEngine->skinSettings.applicationTitle);
  }
  skinNameOverride = "";
  DString skin = config.skinName.GetValor();
  if (skin.Length() == 0) skin = "default";
  uiEngine->skinSettings.skinName = skin;
  uiEngine->fontLoaderText = config.fontLoaderText.GetValor();
  uiEngine->fontLoaderValue = config.fontLoaderValue.GetValor();
  if (ApplySkin() == 0) return 0;
  uiEngine->skinSettings.openGLSetting = &config.openGL;
  mainPage = new TPageMain(this);
  // The application owns the main page for the whole run: the engine never
  // deletes it when it closes, however it was opened.
  mainPage->keepAlive = 1;
  for (const NativeMessage& row : kNativeMessages) {
    uiEngine->AddNativeMessageCommand(row.message, DString(row.name), mainPage);
  }
  uiEngine->languageId = config.language.GetValor();
  uiEngine->skinSettings.extraFontName = engineInterface.ExtraFontsName(uiEngine->languageId);
  OnLanguageChanged();
  ApplyStartupSettings();
  const int result = ShowSplash();
  uiEngine->ResetPhysicalScreenSize();
  return result;
}

void TWayfenApp::WarnIfDataFolderReadOnly() {
  TStringNomFitx folder("x");
  folder.Set_Path_AppData();
  folder = TStringNomFitx(folder.npath());
  if (FolderWritable(folder)) return;
  // The path as the platform writes it.
  DString shown(folder);
  shown.Sustituye('\\', '/');
  DString text("The data folder ");
  text << shown << " cannot be written: settings, tracks and the log are not kept.";
  // The message goes to the log, which lives in that folder: the error
  // stream hears it too.
  std::fprintf(stderr, "%s\n", text.Get_str());
  uiEngine->MessageBox(text, uiEngine->skinSettings.applicationTitle);
}

void TWayfenApp::RemoveInterruptedSavesOfDataFolder() {
  TStringNomFitx folder("x");
  if (!folder.Set_Path_AppData()) return;
  const std::string native = EngineNativePath(folder.npath().Get_str());
  // The saved objects (GPX) are written in a folder of their own there.
  const int removed = RemoveInterruptedSaves(native) + RemoveInterruptedSaves(native + "/" + kSavedObjectsFolder);
  if (removed == 0) return;
  DString line("Removed ");
  line << removed << " temporary file(s) of interrupted saves from " << native.c_str();
  LogLine(line.Get_str());
}

void TWayfenApp::ApplyStartupSettings() {
  TConfig& config = engineInterface.Config();
  uiEngine->pointerSetting = &config.paintPointerMode;
  uiEngine->skinSettings.soundExtension = "wav";
  uiEngine->longPressTime = static_cast<uint32_t>(config.pointerHoldTime.GetValor());
  uiEngine->skinSettings.pageTransitions =
      (uiEngine->skinSettings.pageTransitions && config.pageTransitions.IsOn()) ? 1 : 0;
  // Map labels drawn by the engine library use the skin fonts; its busy
  // spans show the sand clock.
  uiEngine->SetFontCallbacks(true);
  uiEngine->StartEarthClock();
}

int TWayfenApp::ShowSplash() {
  if (uiEngine->modalLoop == 1) {
    // Shown modally, the splash page stays the application's: Run deletes it.
    splashPage = new TPageSplash(this);
    return uiEngine->ShowModal(splashPage) != 0 ? 1 : 0;
  }
  // Without modal loops the splash page belongs to the engine once opened:
  // it tells the application when it goes, and Run never deletes it.
  auto splash = std::make_unique<TPageSplash>(this);
  splash->startedWithoutWaiting = 1;
  splashPage = splash.get();
  uiEngine->OpenPage(std::move(splash));
  return 1;
}

int TWayfenApp::InitEngine() {
  DString error;
  if (CheckEngineCompatibility(engineInterface, error) == 0) {
    DString text("Error: ");
    text << error;
    uiEngine->MessageBox(text, uiEngine->skinSettings.applicationTitle);
    return 0;
  }
  uiEngine->skinSettings.rightToLeft = engineInterface.GetIdioma_IsRightToLeft() ? 1 : 0;
  uiEngine->skinSettings.applicationTitle = engineInterface.Get_Idioma_GPS(1);
  if (!engineInterface.Inicializa2(error)) {
    uiEngine->MessageBox(error, uiEngine->skinSettings.applicationTitle);
    return 0;
  }
  RegisterEngineCallbacks();
  for (int i = 0; i < TZuntemapEngineInterface::kListCount; ++i) {
    if (TVectorComandas* list = engineInterface.ListaComandas(i)) list->Lee();
  }
  // A damaged tool bar shows what is sound in it.
  for (const int bar : {TZuntemapEngineInterface::kToolBarMap, TZuntemapEngineInterface::kToolBarData,
                        TZuntemapEngineInterface::kToolBarNavigation}) {
    if (TVectorComandas* list = engineInterface.ListaComandas(bar)) {
      TPageToolbarButtonsSelector::KeepSoundCommands(*list, EngineDoor());
    }
  }
  const std::u16string keyboard = engineInterface.GetCountryKeyboard();
  uiEngine->countryKeyboard = DString(keyboard.c_str());
  uiEngine->contextMenuAllowed = engineInterface.CanShowContextMenu() ? 1 : 0;
  uiEngine->ready = 1;
  return 1;
}

int TWayfenApp::Run() {
  if (splashPage != nullptr && !splashPage->startedWithoutWaiting) {
    delete splashPage;
    splashPage = nullptr;
  }
  if (CheckForUpdate(commandLine)) return 0;
  Clean_And_Refresh_System_Files();
  if (!uiEngine->shuttingDown) {
    if (uiEngine->modalLoop == 1) {
      uiEngine->ShowModal(mainPage);
    } else if (splashPage != nullptr) {
      m_mainPageAfterSplash = true;
    } else {
      uiEngine->OpenKeptPage(*mainPage);
    }
  }
  if (m_savedOrientation >= 0) {
    int rotation = m_savedOrientation;
    int current = 0;
    uiEngine->SetDisplayOrientation(rotation, current);
  }
  return 0;
}

void TWayfenApp::OnSplashGone(bool succeeded) {
  splashPage = nullptr;
  if (!m_mainPageAfterSplash || uiEngine == nullptr || uiEngine->shuttingDown) return;
  m_mainPageAfterSplash = false;
  if (!succeeded) {
    uiEngine->Shutdown();
    return;
  }
  uiEngine->PostEvent(TPDAUIEngineCommand(nullptr, "zunteEngine_showMainPage"));
}

bool TWayfenApp::CheckForUpdate(DString line) {
  TFlashCardSearch search;
  DString root;
  TStringNomFitx package;
  bool found = PocketSH_FindFirstFlashCard(search, root);
  while (found) {
    package = root;
    package.Set_Final_Slash();
    package << "ZUpdater.exe";
    if (TFitxUtils::Verifica_Existencia_Archivo(package)) break;
    found = PocketSH_FindNextFlashCard(search, root);
  }
  if (!found) return false;
  DString checksum;
  if (!package.FileMd5(checksum, "Zupdate.exe file corrupted", 2, 0, -1)) return false;
  if (line.Length() > 0 && (line.strstr("/UP") >= 0 || line.strstr("UP") >= 0)) {
    Sleep(2000);
    TFitxUtils::Delete_File(package);
    return false;
  }
  PocketSH_FreeAygshell();
  const std::u16string program(TWideText(package).c_str());
  std::u16string arguments = u"\"" + program + u"\"";
  STARTUPINFOW startup{};
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(program.c_str(), arguments.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    // The program goes on; a package that cannot start must not end every start.
    DString text("TWayfenApp::CheckForUpdate cannot start ");
    text << package;
    LogLine(text.Get_str());
    return false;
  }
  CloseHandle(process.hProcess);
  if (process.hThread != nullptr) CloseHandle(process.hThread);
  closeCleanly = 0;
  return true;
}

void TWayfenApp::Clean_And_Refresh_System_Files() {
  TStringNomFitx backup = ProgramFolder();
  while (backup.Length() > 1 && (backup.LastChar() == '\\' || backup.LastChar() == '/')) backup.DropLast(1);
  backup << "_1E3F03B";
  if (!backup.Verifica_Existencia_Carpeta()) return;
  LogLine("TWayfenApp::Clean_And_Refresh_System_Files Deleting backup folder Wayfen_1E3F03B. Begin.");
  Borra_Carpeta(backup.Get_str());
  LogLine("TWayfenApp::Clean_And_Refresh_System_Files Deleting backup folder Wayfen_1E3F03B. End.");
}

DString TWayfenApp::GetSplashImagePath() {
  DString name("symbols\\internal\\pageSplashNormal");
  if (uiEngine != nullptr) {
    const TPDAUIEngineSkinSettings& s = uiEngine->skinSettings;
    if (s.screenWidth == s.screenHeight) {
      name << skin_names::kSquareVariant;
    } else if (s.landscape) {
      name << skin_names::kLandscapeVariant;
    }
  }
  name << ".cbmp";
  TStringNomFitx path = InProgramFolder(name.Get_str());
  if (!TFitxUtils::Verifica_Existencia_Archivo(path)) return DString();
  return path;
}

void TWayfenApp::EndProgressPages(TMonitorProc* monitor, TPageLoading* top) {
  if (top != nullptr) {
    top->process = nullptr;
    top->Close(1);
    uiEngine->Invalidate(1);
  }
  // The monitor goes with the process: a progress page of it that another
  // page covers forgets it now and closes once it is on top again.
  if (monitor == nullptr) return;
  for (int i = 0; i < uiEngine->PageCount(); ++i) {
    auto* loading = dynamic_cast<TPageLoading*>(uiEngine->PageAt(i));
    if (loading == nullptr || loading->process != monitor) continue;
    loading->process = nullptr;
    loading->Close(1);
  }
}

int TWayfenApp::ShowProgress(TMonitorProc* monitor, const char* text, const char* valueText, bool* flag,
                             int kind, int value) {
  if (uiEngine == nullptr || uiEngine->shuttingDown) return 0;
  if (kind == 4) {
    uiEngine->WakeUp();
    return 1;
  }
  TPDAUIEngineElementPage* top = uiEngine->TopPage();
  if (uiEngine->PageCount() == 1 && top != nullptr && top->id.CompareNoCase(DString("pageSplash")) == 0) {
    if (auto* splash = dynamic_cast<TPageSplash*>(top)) splash->SetStatus(text);
    // The wait has an end: a process without a monitor has nothing to wait for.
    while (monitor != nullptr && !monitor->finished.load()) {
      Sleep(100);
      uiEngine->Invalidate(1);
    }
    return 0;
  }
  switch (kind) {
    case 1: {
      auto loading = std::make_unique<TPageLoading>(this, false, value);
      FillProgressPage(*loading, monitor, text, valueText, flag);
      uiEngine->OpenPage(std::move(loading));
      uiEngine->Invalidate(1);
      return 0;
    }
    case 2:
      if (auto* loading = dynamic_cast<TPageLoading*>(top)) {
        loading->OnTimer(0, uiEngine->GetMilliseconds());
        uiEngine->Invalidate(1);
      }
      return 0;
    case 3:
      EndProgressPages(monitor, dynamic_cast<TPageLoading*>(top));
      return 0;
    case 0: {
      if (uiEngine->modalLoop != 1) return 0;
      TPageLoading loading(this, true, value);
      FillProgressPage(loading, monitor, text, valueText, flag);
      return uiEngine->ShowModal(&loading);
    }
    default:
      return 0;
  }
}
