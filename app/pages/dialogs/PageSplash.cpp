/*
 * Runs the program's start-up from a page timer while a picture and version texts are on show.
 * Load finds the elements, sets the picture and starts the timer; each tick then moves the state
 * in Step, from kStart through InitEngine to kReady and, one tick later, to the start-up files and
 * the closing. The page's result carries the outcome, and the destructor hands it to the
 * application. The picture's box is sized apart from this, each time the page gets its bounds.
 */
#include "PageSplash.h"

#include "DibIG.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineBackground.h"
#include "VisorPocket.h"
#include "WayfenApp.h"

namespace {

// The files named on the command line and those the program opens at
// every start go to the map view.
void OpenStartUpFiles(TWayfenApp& app, TPDAUIEngine* engine) {
  TVisor_ZuntemapPocket* view = app.EngineDoor().MapView();
  if (view == nullptr || engine == nullptr) return;
  view->Carga_AutoOpen1(app.commandLine.Get_str(), engine->skinSettings.screenWidth,
                        engine->skinSettings.screenHeight, app.autoOpenText.Get_str());
}

TDibIG* NormalBackground(TPDAUIEngineElement* element) {
  if (element == nullptr) return nullptr;
  return element->style.backgrounds[TPDAUIEngineStyle::kNormal].bitmap;
}

}  // namespace

// The page's shorter side is filled first, and the other side is used only when the result
// overflows. A 200x400 bitmap on a 480x800 page first gives 480x960, too high, so it becomes
// 400x800. The casts cut fractions, so a very flat bitmap can end with a side of 0.
void FitSplashImage(int bitmapWidth, int bitmapHeight, int pageWidth, int pageHeight, int& width, int& height) {
  width = height = 0;
  if (bitmapWidth <= 0 || bitmapHeight <= 0 || pageWidth <= 0 || pageHeight <= 0) return;
  const double ratio = static_cast<double>(bitmapWidth) / bitmapHeight;
  if (pageHeight < pageWidth) {
    height = pageHeight;
    width = static_cast<int>(pageHeight * ratio);
    if (width > pageWidth) {
      width = pageWidth;
      height = static_cast<int>(pageWidth / ratio);
    }
  } else {
    width = pageWidth;
    height = static_cast<int>(pageWidth / ratio);
    if (height > pageHeight) {
      height = pageHeight;
      width = static_cast<int>(pageHeight * ratio);
    }
  }
}

TPageSplash::TPageSplash(TWayfenApp* appIn)
    : TAppPage(appIn, "pageSplash") {}

// Reports only while the application still holds this page as its splash; a result other than 1
// counts as a start-up that did not succeed.
TPageSplash::~TPageSplash() {
  if (app->SplashPage() == this) app->OnSplashGone(result == 1);
}

void TPageSplash::SetBounds(int32_t left, int32_t top, int32_t widthIn, int32_t heightIn) {
  // The box limits come first, so that the base call already finds them set for the new page size.
  FitImageBox(widthIn, heightIn);
  TPDAUIEngineElementPage::SetBounds(left, top, widthIn, heightIn);
}

void TPageSplash::OnTimer(uint32_t, uint32_t) {
  // Painting and stepping may both end with this page deleted; no member may be read after either
  // until the watch has answered.
  Watch watch(this);
  // The first tick comes before any paint: the picture goes on the screen
  // now, so that it shows while the engine library starts.
  if (state == kStart && engine != nullptr) {
    engine->Invalidate(1);
    if (!watch.PageAlive()) return;
  }
  Step();
  if (watch.PageAlive()) Invalidate();
}

void TPageSplash::OnCommand(TPDAUIEngineCommand& event) {
  if (event.name.Strcmp("load") == 0) {
    Load();
    return;
  }
  TPDAUIEngineElementPage::OnCommand(event);
}

void TPageSplash::SetStatus(const char* text) {
  statusText = text != nullptr ? text : "";
  if (lblStatus == nullptr) return;
  lblStatus->SetText(statusText);
  // An empty label had no height: the page lays out again.
  Relayout();
  Invalidate();
}

void TPageSplash::Load() {
  boxImage = FindElementById(DString("boxImage"));
  lblVersion = FindElementById(DString("lblVersion"));
  lblBuildNumber = FindElementById(DString("lblBuildNumber"));
  lblStatus = FindElementById(DString("lblStatus"));
  SetSplashImage();
  if (lblVersion != nullptr) {
    lblVersion->SetText("v. ");
    lblVersion->label << app->version;
  }
  if (lblBuildNumber != nullptr) {
    DString build("{H1157}: ");
    app->EngineDoor().Sustituye_Id_Idioma(build);
    lblBuildNumber->SetText(build);
    lblBuildNumber->label << app->EngineDoor().GetBuildNumber();
  }
  // Every tick of the engine reaches the page.
  timerInterval = 1;
  StartTimer();
  if (engine != nullptr) engine->WakeUp();
}

void TPageSplash::SetSplashImage() {
  ShowSplashImage(*app, *this, boxImage);
}

void TPageSplash::ShowSplashImage(TWayfenApp& owner, TPDAUIEngineElementPage& shown, TPDAUIEngineElement* box) {
  if (box == nullptr || shown.engine == nullptr) return;
  // Checked before the path is asked for, so a skin's background costs no bitmap load.
  if (box->style.backgrounds[TPDAUIEngineStyle::kNormal].kind != TPDAUIEngineBackground::kNone) return;
  const DString path = owner.GetSplashImagePath();
  if (path.Length() == 0) return;
  TDibIG* bitmap = shown.resources.GetBitmap(path.Get_str());
  if (bitmap == nullptr) return;
  const TPDAUIEngineSkinSettings& s = shown.engine->skinSettings;
  // Both sides must be strictly smaller: on an 800x480 screen at scale 1 a 400x200 bitmap gets the
  // "$" prefix, while one 800 wide does not.
  const bool centred = s.uiScale <= 1.5f && bitmap->Width() < s.screenWidth && bitmap->AbsHeight() < s.screenHeight;
  DString value(centred ? "$" : "");
  value << path;
  box->SetAttribute("background", value.Get_str());
}

void TPageSplash::FitImageBox(int pageWidth, int pageHeight) {
  const TDibIG* bitmap = NormalBackground(boxImage);
  if (bitmap == nullptr) return;
  int w = 0;
  int h = 0;
  FitSplashImage(bitmap->Width(), bitmap->AbsHeight(), pageWidth, pageHeight, w, h);
  // Equal minimum and maximum pin the box to the fitted size; a side cut to 0 leaves the old
  // limits.
  if (w <= 0 || h <= 0) return;
  boxImage->minimumWidth = boxImage->maximumWidth = w;
  boxImage->minimumHeight = boxImage->maximumHeight = h;
}

void TPageSplash::Step() {
  switch (state) {
    case kInitialising:
      // A tick while the engine library still initialises is a second
      // start: the start-up ends rather than running twice.
      state = kAborted;
      StopTimer();
      if (engine != nullptr) engine->Shutdown();
      Close(0);
      return;
    case kStart:
      // Set before the call, so that a tick arriving inside InitEngine meets kInitialising and not
      // kStart.
      state = kInitialising;
      if (app->InitEngine() == 0) {
        StopTimer();
        Close(0);
        return;
      }
      state = kReady;
      if (engine != nullptr) engine->WakeUp();
      return;
    case kReady:
      state = kDone;
      StopTimer();
      app->ApplyHardwareSettings();
      // Needs the engine's screen size, so it runs before the page closes.
      OpenStartUpFiles(*app, engine);
      Close(1);
      return;
    default:
      return;
  }
}
