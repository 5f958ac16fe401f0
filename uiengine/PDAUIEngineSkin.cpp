// Skin loading: how a skin folder on disk becomes the engine's settings,
// themes, style sheet and fonts.
#include <memory>
#include <vector>

#include "FicheroITV.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineXml.h"
#include "StringNomFitx.h"

namespace {

constexpr const char* kCskin = ".cskin";

// The whole text of a file opened for text reading; false when it does not open.
bool ReadWholeText(const DString& path, DString& text) {
  // When the file does not open, text keeps its old content, so callers must look at the result
  // before using it.
  TFicheroITV file;
  if (!file.Abre(path, kFitxRead | kFitxText)) return false;
  file.Lee_Todo_Str(text);
  file.CierraEx(false);
  return true;
}

// Parses text into root; the parser writes into its own copy.
bool ParseXml(const DString& text, TPDAUIEngineXml& root) {
  // The range leaves out the closing zero, which is therefore added by hand. The buffer is gone
  // when this function returns, so root must not keep pointers into it.
  std::vector<char> buffer(text.Get_str(), text.Get_str() + text.Length());
  buffer.push_back(0);
  return root.Parse(buffer.data());
}

DString WithoutCskin(const DString& name) {
  DString plain(name);
  plain.Sustituye(kCskin, "");
  return plain;
}

DString Path3(const DString& folder, const CDString& middle, const char* file) {
  DString path(folder);
  path << "\\" << middle << "\\" << file;
  return path;
}

// Finds skin.xml by the five tries; on success skinName is the name under
// which it was found and text holds the file. path is the last path tried.
bool FindSkinXml(const DString& skinsFolder, DString& skinName, DString& path, DString& text) {
  // For the name "blue" the folders tried are blue, blue.cskin, default and default.cskin. For
  // "blue.cskin" the second try is blue. skinName changes only when a try succeeds.
  path = Path3(skinsFolder, skinName, "skin.xml");
  if (ReadWholeText(path, text)) return true;
  if (path.strstr(kCskin) >= 0) {
    path.Sustituye(kCskin, "");
    if (ReadWholeText(path, text)) {
      skinName.Sustituye(kCskin, "");
      return true;
    }
  } else {
    DString packed(skinName);
    packed << kCskin;
    path = Path3(skinsFolder, packed, "skin.xml");
    if (ReadWholeText(path, text)) {
      skinName = packed;
      return true;
    }
  }
  // These are the literal names, not skinSettings.defaultSkinName, which LoadSkinOnce uses for its
  // own fallback after a version mismatch.
  for (const char* fallback : {"default", "default.cskin"}) {
    path = Path3(skinsFolder, DString(fallback), "skin.xml");
    if (ReadWholeText(path, text)) {
      skinName = fallback;
      return true;
    }
  }
  return false;
}

DString VersionError(const DString& skinName, int version, int needed) {
  DString error("Invalid Skin version '");
  error << skinName << " v." << version << "', needed '" << needed << "'.";
  // Called only on a mismatch. With 440 needed, a skin of version 430 asks for newer skins and one
  // of version 450 asks for newer software.
  error << (version < needed ? "\nYou must update your skins.\nProgram will close."
                             : "\nYou must upgrade your software.\nProgram will close.");
  return error;
}

}  // namespace

// Returns 1 on success and rewrites skinName to the skin really loaded, which may be the default
// one. On 0 skinName is unchanged and error holds the message.
int TPDAUIEngine::LoadSkin(DString& skinName, const DString& themeName, const DString& secondThemeName,
                           const DString& fallbackThemeName, DString& error) {
  return LoadSkinOnce(skinName, themeName, secondThemeName, fallbackThemeName, error, true);
}

int TPDAUIEngine::LoadSkinOnce(DString& skinName, const DString& themeName, const DString& secondThemeName,
                               const DString& fallbackThemeName, DString& error, bool mayFallBack) {
  DString path;
  DString text;
  DString foundName(skinName);
  if (!FindSkinXml(skinsFolder, foundName, path, text)) {
    error = "Invalid Skin, unable to open '";
    // The path as the platform writes it.
    path.Sustituye('\\', '/');
    error << path << "' program will close.";
    return 0;
  }
  TPDAUIEngineXml root;
  // A broken description has no trustworthy version: it fails the check.
  const bool parsed = ParseXml(text, root);
  const int version = parsed ? root.GetIntAttribute("version", 0) : 0;
  const int needed = skinSettings.neededSkinVersion;
  // The version must match exactly, so 441 is refused when 440 is needed. Clearing checkVersion or
  // setting the needed version to 0 turns the test off, and then even a description that failed to
  // parse goes on with version 0.
  if (skinSettings.checkVersion && needed != 0 && version != needed) {
    // The default skin is tried once; a wrong default skin is an error,
    // whatever its name says about packing.
    const bool isDefault = WithoutCskin(foundName).Strcmp(WithoutCskin(skinSettings.defaultSkinName).Get_str()) == 0;
    if (!isDefault && mayFallBack) {
      // Both names are copied because the nested call writes to its skinName argument and
      // reassigns these two settings while it loads.
      DString defaultName(skinSettings.defaultSkinName);
      const DString second(skinSettings.secondThemeName);
      // Passing false for mayFallBack ends the recursion after one level. The requested theme
      // names are not carried over: the fallback theme and the second theme from the settings take
      // their place.
      const int result = LoadSkinOnce(defaultName, fallbackThemeName, second, fallbackThemeName, error, false);
      if (result) skinName = defaultName;
      return result;
    }
    error = VersionError(foundName, version, needed);
    return 0;
  }
  // Nothing in the engine has been changed before this point, so a load that fails leaves the
  // previous skin's settings and fonts in place. From here on the load runs through to success.
  skinName = foundName;
  RemoveAllFonts();
  skinSettings.skinVersion = version;
  skinSettings.skinName = foundName;
  skinSettings.themeName = themeName;
  skinSettings.themeName.A_Minusculas();
  skinSettings.secondThemeName = secondThemeName;
  skinSettings.secondThemeName.A_Minusculas();
  skinSettings.author = root.GetAttribute("author", "");
  // Must be known before LoadThemes, which does not let a packed skin inherit themes.
  skinSettings.packedSkin = foundName.strstr(kCskin) >= 0;
  // Must come before the theme, style sheet and font steps: they use the defaultSkinName and
  // embeddedFontNames read here.
  ReadSkinSettings(root);
  LoadThemes(&root, path, fallbackThemeName);
  skinSettings.title = root.GetAttribute("title", "");
  skinSettings.description = root.GetAttribute("description", "");
  commonResources.ReloadAll();
  LoadStyleSheets();
  LoadSkinFonts();
  return 1;
}

void TPDAUIEngine::ReadSkinSettings(const TPDAUIEngineXml& root) {
  TPDAUIEngineSkinSettings& s = skinSettings;
  auto text = [&](const char* name, const DString& current) {
    return root.GetChildAttribute(name, "value", current.Get_str());
  };
  auto integer = [&](const char* name) {
    const TPDAUIEngineXml* child = root.GetChild(name);
    return child != nullptr ? child->GetIntAttribute("value", 0) : 0;
  };
  // Two rules apply to an absent entry. Fields that pass their current value keep it from the skin
  // before; the font names, the font increments and the map positions are reset, so nothing of the
  // earlier skin remains in them.
  s.defaultSkinName = text("defaultSkinName", s.defaultSkinName);
  s.fontName = text("fontName", DString());
  s.fontSizeIncrement = integer("fontSizeIncrement");
  s.fontSizeIncrementRTL = integer("fontSizeIncrementRTL");
  s.bitmapExtension = text("bitmapExtension", s.bitmapExtension);
  s.soundButton = text("soundButton", s.soundButton);
  s.soundClick = text("soundClick", s.soundClick);
  s.soundMessageBox = text("soundMessageBox", s.soundMessageBox);
  const DString middle("50;50");
  s.carMapPosition = text("carMapPosition", middle);
  s.carMapPosition3D = text("carMapPosition3D", middle);
  s.carMapPositionFullScreen = text("carMapPositionFullScreen", middle);
  s.carMapPosition3DFullScreen = text("carMapPosition3DFullScreen", middle);
  s.embeddedFontNames = text("embeddedFontNames", DString());
  const TPDAUIEngineXml* transitions = root.GetChild("screenPageTransitionsEnabled");
  // Transitions are on unless the skin turns them off, although the field itself starts as 0.
  s.pageTransitions = transitions != nullptr ? transitions->GetBoolAttribute("value", true) : true;
}

void TPDAUIEngine::LoadThemes(TPDAUIEngineXml* root, const DString& skinXmlPath, const DString& fallbackThemeName) {
  TPDAUIEngineXml* themes = root->GetChild("themes");
  TPDAUIEngineXml defaultRoot;
  if (themes != nullptr && !skinSettings.packedSkin && themes->GetBoolAttribute("inheritsFromDefaultSkin", false)) {
    // For skins\blue\skin.xml and the default skin "default", the joined path
    // skins\blue\..\default\skin.xml collapses to skins\default\skin.xml. If that file does not
    // open, the skin goes on with its own themes alone.
    TStringNomFitx path(TStringNomFitx(skinXmlPath).npath());
    path << "\\..\\" << skinSettings.defaultSkinName << "\\skin.xml";
    path.CollapseDotDot();
    DString text;
    if (ReadWholeText(path, text)) {
      ParseXml(text, defaultRoot);
      TPDAUIEngineTheme::MergeThemes(themes, defaultRoot.GetChild("themes"));
    }
  }
  // themes is null when the description has no such element. The fallback name is passed for both
  // themes.
  skinSettings.theme.LoadTheme(themes, skinSettings.themeName, fallbackThemeName);
  skinSettings.secondTheme.LoadTheme(themes, skinSettings.secondThemeName, fallbackThemeName);
  skinSettings.themeList = DString();
  for (int i = 0; themes != nullptr && i < themes->children.Count(); ++i) {
    const TPDAUIEngineXml* theme = themes->children.At(i);
    const DString name = theme->GetAttribute("name", "");
    // A theme without a title is listed under its name, so the list may read
    // "day=Daylight;night=night;".
    skinSettings.themeList << name << "=" << theme->GetAttribute("title", name.Get_str()) << ";";
  }
}

void TPDAUIEngine::LoadStyleSheets() {
  // The order is from general to specific: the base sheet, the default skin's sheet, then the
  // skin's own. The default skin is left out when it is "base", so that sheet is not read twice.
  DString list("..\\base\\styles.css;");
  if (skinSettings.defaultSkinName.Strcmp("base") != 0) {
    list << "..\\" << skinSettings.defaultSkinName << "\\styles.css;";
  }
  list << "styles.css";
  VectorS<DString> entries;
  list.Separa_En_Palabras(";", entries);
  DString joined;
  for (int i = 0; i < entries.Count(); ++i) {
    const DString& entry = *entries.At(i);
    TStringNomFitx path(skinsFolder);
    if (entry.FindChar('\\') >= 0) {
      // ".." steps back from a folder "empty" into the skins folder itself.
      path << "\\empty\\" << entry;
      path.CollapseDotDot();
    } else {
      // Relies on skinSettings.skinName, which LoadSkinOnce has already set to the folder where
      // the skin was found.
      path << "\\" << skinSettings.skinName << "\\" << entry;
    }
    DString text;
    // A sheet that does not open is skipped without an error. The line break keeps the end of one
    // sheet from running into the start of the next.
    if (ReadWholeText(path, text)) joined << text << "\n";
  }
  // A skin without style sheets must not keep the rules of the skin before it.
  skinSettings.styleSheet.Parse(joined.Get_str());
  // The user controls' trees were read from the skin before and styled by its sheet.
  skinSettings.userControlTrees.Clear();
}

void TPDAUIEngine::LoadSkinFonts() {
  VectorS<DString> names;
  skinSettings.embeddedFontNames.Separa_En_Palabras(",", names);
  for (int i = 0; i < names.Count(); ++i) {
    AddFont(Path3(skinsFolder, skinSettings.skinName, names.At(i)->Get_str()));
  }
  // Arial steps in only when there is still no renderer after the skin's own fonts were added. The
  // path names no drive, so Windows resolves it against the current one.
  if (fontManager.RendererCount() == 0) AddFont(DString("\\windows\\fonts\\arial.ttf"));
}
