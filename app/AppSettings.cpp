// Skin, themes, language and the device settings carried from the engine
// library's configuration into the UI engine.
#include "Comandas.h"
#include "ComandasZuntemap.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineCommandText.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementPage.h"
#include "pages/map/PageMain.h"
#include "pages/menu/CommandMenuPage.h"
#include "skin/PDAUIEngineSkinNames.h"

DString TWayfenApp::StoredTheme(const DString& inForce, bool night) {
  return night ? skin_names::DayThemeOf(inForce) : inForce;
}

// A page on its way out (a busy box of the command that changed the look)
// never paints again: the page under it takes the new look.
void TWayfenApp::MarkTopPageForReload() {
  for (int i = uiEngine->PageCount() - 1; i >= 0; --i) {
    TPDAUIEngineElementPage* page = uiEngine->PageAt(i);
    if (page == nullptr || page->closing) continue;
    page->MarkForReload();
    return;
  }
}

int TWayfenApp::ApplySkin() {
  TPDAUIEngineSkinSettings& skin = uiEngine->skinSettings;
  TConfig& config = engineInterface.Config();
  DString skinName = skin.skinName;
  DString theme = skin.themeName;
  DString secondTheme = skin.secondThemeName;
  DString variant;
  skin.stateImages = "";
  if (themeOverride.Length() > 0) {
    theme = themeOverride;
    secondTheme = themeOverride;
    variant = "gray";
    skin.stateImages = "pagemenuheaderoff,commonoff,commonoffpressed,commonofffocused";
  } else if (config.themeMode.GetValor() == 1) {
    theme = config.themeSecond.GetValor();
    secondTheme = config.themeFirst.GetValor();
    variant = "gray";
    skin.stateImages = "pagemenuheaderoff,commonoff,commonoffpressed,commonofffocused";
  } else {
    theme = config.themeFirst.GetValor();
    secondTheme = config.themeSecond.GetValor();
    variant = "green";
    skin.stateImages = "pagemenuheaderon,commonon,commononfocused,commononpressed";
  }
  if (config.nightMode.IsOn()) {
    theme = skin_names::NightVariantOf(theme);
    secondTheme = skin_names::NightVariantOf(secondTheme);
  }
  DString error;
  const int loaded = uiEngine->LoadSkin(skinName, theme, secondTheme, variant, error);
  MatchMenusToSkin();
  MarkTopPageForReload();
  if (loaded == 0) {
    LogLine(error.Get_str());
    uiEngine->MessageBox(error, skin.applicationTitle);
  }
  return loaded;
}

void TWayfenApp::MatchMenusToSkin() {
  const bool groups = skin_names::IsSkinOfKind(uiEngine->skinSettings.skinName, skin_names::kDuredi);
  if (!engineInterface.SetMenusInGroups(groups)) return;
  TVectorComandas* onRoad = engineInterface.ListaComandas(TZuntemapEngineInterface::kMenuOnRoad);
  TVectorComandas* general = engineInterface.ListaComandas(TZuntemapEngineInterface::kMenuGeneral);
  // Before start-up reads them, the lists are empty and take the new
  // contents at that read.
  if (onRoad->Count() == 0 && general->Count() == 0) return;
  // An open menu keeps pointing at the items it shows, through its claim.
  commandItems.Retire({onRoad, general});
  onRoad->Lee();
  general->Lee();
}

int TWayfenApp::ChangeUITheme(const char* themeName) {
  themeOverride = themeName != nullptr ? themeName : "";
  if (uiEngine != nullptr) {
    uiEngine->PostEvent(TPDAUIEngineCommand(nullptr, EngineCommandText(kCmdReloadSkin).Get_str()));
  }
  return 1;
}

namespace {

// The pages whose labels were translated when they were built, and that build
// themselves again in place: the main page and the open command menus.
void MarkTranslatedPagesForReload(TPDAUIEngine& engine, TPDAUIEngineElementPage* mainPage) {
  if (mainPage != nullptr) mainPage->MarkForReload();
  for (int i = 0; i < engine.PageCount(); ++i) {
    TPDAUIEngineElementPage* page = engine.PageAt(i);
    if (dynamic_cast<TCommandMenuPage*>(page) != nullptr) page->MarkForReload();
  }
}

}  // namespace

void TWayfenApp::OnLanguageChanged() {
  if (uiEngine == nullptr) return;
  const int previous = uiEngine->languageId;
  uiEngine->languageId = engineInterface.Config().language.GetValor();
  // The main page's and the open menus' labels were translated when they
  // were built: they are built again, in the new language, when they next show.
  if (uiEngine->languageId != previous) MarkTranslatedPagesForReload(*uiEngine, mainPage);
  uiEngine->skinSettings.rightToLeft = engineInterface.GetIdioma_IsRightToLeft() ? 1 : 0;
  const DString font = engineInterface.ExtraFontsName(uiEngine->languageId);
  uiEngine->skinSettings.extraFontName = font;
  if (font.Length() == 0) {
    uiEngine->fontManager.SetDefaultFontToFirst();
    return;
  }
  if (uiEngine->fontManager.SetDefaultFont(font)) return;
  if (engineInterface.Stage() < 3) {
    engineInterface.CambiaIdioma(0);
    uiEngine->MessageBox(
        DString("Font file for the selected language has not been found. Application will run in english."),
        uiEngine->skinSettings.applicationTitle);
    return;
  }
  DString argument;
  argument << previous;
  TCommandZuntemapadv record(kCmdFontLanguage, argument.Get_str(), nullptr, 0, 0);
  ExecuteCommand(record, nullptr, 0, 0, nullptr, 0);
}

void TWayfenApp::ApplyHardwareSettings() {
  TConfig& config = engineInterface.Config();
  int rotation = config.displayOrientation.GetValor();
  int before = -1;
  uiEngine->SetDisplayOrientation(rotation, before);
  m_savedOrientation = before;
  const bool night = config.nightMode.IsOn();
  uiEngine->SetBrightness(night ? config.nightBrightness.GetValor() : config.dayBrightness.GetValor());
  uiEngine->SetSoundVolume(config.soundVolume.GetValor());
  engineInterface.InicializaHWSettings();
}

int TWayfenApp::UpdateScreenMode() {
  uiEngine->SetScreenMode(engineInterface.Config().screenMode.GetValor(), false);
  return 1;
}
