/*
 * Composes one plain text from five sections, each appended to the same string by its own helper,
 * and puts it into the page's label at load. The helpers only read the engine passed to them and
 * keep no state, so the sections depend on each other just for their order in the text.
 */
#include "PageUIEngineStatus.h"

#include "PDAUIEngine.h"
#include "PDAUIEngineEventName.h"
#include "WayfenApp.h"
#include "pages/map/PageMain.h"
#include "pages/map/PageMap.h"

namespace {

// Writes one entry per line, so a width of 480 reads "* width: 480". The value is passed by copy.
template <typename T>
void Line(DString& report, const char* key, T value) {
  report << "* " << key << ": " << value << "\n";
}

// "N res (S bytes)" of a resource manager, with another one's added.
DString Resources(const TPDAUIEngineResourceManager& own, const TPDAUIEngineResourceManager* more) {
  // Counts and sizes are added separately: 12 resources of 3000 bytes plus 5 of 1000 give "17 res
  // (4000 bytes)".
  int count = own.CachedCount();
  int bytes = own.GetMemoryUsed();
  if (more != nullptr) {
    count += more->CachedCount();
    bytes += more->GetMemoryUsed();
  }
  DString text;
  text << count << " res (" << bytes << " bytes)";
  return text;
}

void EngineSection(DString& r, TPDAUIEngine& e) {
  const TPDAUIEngineSkinSettings& s = e.skinSettings;
  r << "PDAUIEngine\n";
  Line(r, "GetDebugMemoryUsed", e.GetMemoryUsed());
  // The atomics are read with load() because Line takes its value by copy and an atomic cannot be
  // copied.
  Line(r, "shutingDown", e.shuttingDown.load() != 0);
  Line(r, "windowStatus", static_cast<int>(e.hasFocus.load()));
  Line(r, "debug", false);
  Line(r, "width", s.screenWidth);
  Line(r, "height", s.screenHeight);
  Line(r, "scale", s.uiScale);
  Line(r, "idLang", e.languageId);
  Line(r, "bpp", s.colorDepth);
  Line(r, "ppi", s.dpi);
  Line(r, "ppiDefault", s.referenceDpi);
  Line(r, "autoScalePPI", s.scaleByDpi != 0);
  Line(r, "autoScaleRes", s.scaleByScreenSize != 0);
  Line(r, "landscape", s.landscape != 0);
  Line(r, "rtl", s.rightToLeft != 0);
  Line(r, "rotation", s.displayRotation);
  Line(r, "fontManager Memory used", e.fontManager.GetMemoryUsed());
}

// Lists the common resources first, then one line per page in the engine's page order, skipping
// null entries.
void PagesSection(DString& r, TPDAUIEngine& e) {
  r << "\nPAGES\n";
  r << "* resources: " << Resources(e.commonResources, nullptr) << "\n";
  for (int i = 0; i < e.PageCount(); ++i) {
    TPDAUIEngineElementPage* page = e.PageAt(i);
    if (page == nullptr) continue;
    const auto* main = dynamic_cast<const TPageMain*>(page);
    // The map page hosted by the main page has a resource manager of its own; its figures are
    // added to the main page's line. Without a hosted map the pointer is null and only the page's
    // own figures count.
    const TPageMap* hosted = main != nullptr ? main->MapPage() : nullptr;
    r << "* " << page->id << ": " << Resources(page->resources, hosted != nullptr ? &hosted->resources : nullptr)
      << "\n";
  }
}

// The keys are report labels and do not always match the field names: "theme2" prints
// secondThemeName and "defaultSkinTheme" prints fallbackThemeName.
void SkinSection(DString& r, TPDAUIEngine& e) {
  const TPDAUIEngineSkinSettings& s = e.skinSettings;
  r << "\nSKIN\n";
  Line(r, "name", s.skinName);
  Line(r, "theme", s.themeName);
  Line(r, "theme2", s.secondThemeName);
  Line(r, "version", s.skinVersion);
  Line(r, "title", s.title);
  Line(r, "author", s.author);
  Line(r, "bitmapExtension", s.bitmapExtension);
  Line(r, "defaultSkinName", s.defaultSkinName);
  Line(r, "defaultSkinTheme", s.fallbackThemeName);
  Line(r, "embeddedFontNames", s.embeddedFontNames);
  Line(r, "fontName", s.fontName);
  Line(r, "fontSizeIncrement", s.fontSizeIncrement);
  Line(r, "fontSizeIncrementRTL", s.fontSizeIncrementRTL);
  Line(r, "requiredVersion", s.neededSkinVersion);
}

void CapabilitiesSection(DString& r, TPDAUIEngine& e) {
  r << "\nCAPABILITIES\n";
  Line(r, "HasHardwareKeyboard", e.HasHardwareKeyboard());
  Line(r, "HasHardwareKeyboardMultiplexed", e.HasHardwareKeyboardMultiplexed());
  // The three platform queries have neutral names, so the label beside each is what gives its
  // answer a meaning in the report; keep the pairs together.
  Line(r, "HasHardwareMouse", e.IsPlatformQueryA());
  Line(r, "HasHardwareMouseTouchScreen", e.IsPlatformQueryB());
  Line(r, "HasHardwareMouseTouchScreenDouble", e.IsPlatformQueryC());
  Line(r, "IsOpenGlRequired", e.RequieresOpenGL());
  Line(r, "CanCalibrateTouchScreen", e.CanCalibrateTouch());
}

void PathsSection(DString& r, TPDAUIEngine& e) {
  r << "\nPATHS\n";
  Line(r, "skinsPath", e.skinsFolder);
  Line(r, "soundsPath", e.soundsFolder);
  Line(r, "tempPath", e.temporaryFolder);
}

}  // namespace

TPageUIEngineStatus::TPageUIEngineStatus(TWayfenApp* appIn)
    : TDialogPage(appIn, "pageUIEngineStatus") {}

// Static and given its engine, so a report can be had without opening the page. Every section but
// the first begins with a line break, which leaves a blank line between them.
DString TPageUIEngineStatus::BuildReport(TPDAUIEngine& engine) {
  DString report;
  EngineSection(report, engine);
  PagesSection(report, engine);
  SkinSection(report, engine);
  CapabilitiesSection(report, engine);
  PathsSection(report, engine);
  return report;
}

void TPageUIEngineStatus::OnLayoutLoaded() {
  lblMessage = FindElementById(DString("lblMessage"), true);
  // Without the label no report is built.
  if (lblMessage != nullptr) lblMessage->SetText(BuildReport(*engine));
}

const TPDAUIEngineEventRow<TPageUIEngineStatus> TPageUIEngineStatus::kEvents[] = {
    {"cancel", &TPageUIEngineStatus::CloseDismissed},
};

void TPageUIEngineStatus::OnCommand(TPDAUIEngineCommand& event) {
  // Events outside the table are marked unhandled here instead of going to the base page.
  if (!DispatchEvent(*this, kEvents, event)) event.handled = 0;
}
