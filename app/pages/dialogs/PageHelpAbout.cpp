/*
 * Shows the splash picture with the version, build number and device text, and can swap that
 * picture for a detail one or open the licence text. The "load" event has to come first: it finds
 * the skin's elements, and the other handlers skip whatever it did not find. The picture lives in
 * boxImage's background style; SetBounds reads its size from there and fixes the box to it.
 * Commands run through the kEvents table, and those it does not take go on to the base page.
 */
#include "PageHelpAbout.h"

#include "DibIG.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineEventName.h"
#include "StringNomFitx.h"
#include "PDAUIEngineBackground.h"
#include "WayfenApp.h"
#include "pages/dialogs/PageSplash.h"

namespace {

void ShowLabel(TPDAUIEngineElement* label, const DString& text) {
  if (label == nullptr) return;
  label->SetText(text);
  label->SetVisible(true);
}

}  // namespace

TPageHelpAbout::TPageHelpAbout(TWayfenApp* appIn)
    : TDialogPage(appIn, "pageHelpAbout") {}

// The box gets its size before the base class lays the page out, and equal minimum and maximum
// leave the layout no freedom over it. Without a picture, or with a fitted size of 0, the box
// keeps its former limits. Only the normal state's bitmap is measured.
void TPageHelpAbout::SetBounds(int32_t left, int32_t top, int32_t widthIn, int32_t heightIn) {
  const TDibIG* bitmap = boxImage != nullptr ? boxImage->style.backgrounds[TPDAUIEngineStyle::kNormal].bitmap : nullptr;
  if (bitmap != nullptr) {
    int w = 0;
    int h = 0;
    FitSplashImage(bitmap->Width(), bitmap->AbsHeight(), widthIn, heightIn, w, h);
    if (w > 0 && h > 0) {
      boxImage->minimumWidth = boxImage->maximumWidth = w;
      boxImage->minimumHeight = boxImage->maximumHeight = h;
    }
  }
  TPDAUIEngineElementPage::SetBounds(left, top, widthIn, heightIn);
}

void TPageHelpAbout::OnKeyUp(int, bool& handled, uint32_t) {
  handled = true;
  Close(1);
}

const TPDAUIEngineEventRow<TPageHelpAbout> TPageHelpAbout::kEvents[] = {
    {"load", &TPageHelpAbout::Load},
    {"showDetail1", &TPageHelpAbout::ShowFirstDetail},
    {"showDetail2", &TPageHelpAbout::ShowSecondDetail},
    {"showCredits", &TPageHelpAbout::ShowCredits},
    {"cancel", &TPageHelpAbout::CloseAccepted},
};

void TPageHelpAbout::OnCommand(TPDAUIEngineCommand& event) {
  if (!DispatchEvent(*this, kEvents, event)) TPDAUIEngineElementPage::OnCommand(event);
}

void TPageHelpAbout::ShowFirstDetail(TPDAUIEngineCommand&) {
  ShowDetail("pageHelpAboutDetail1");
}

void TPageHelpAbout::ShowSecondDetail(TPDAUIEngineCommand&) {
  ShowDetail("pageHelpAboutDetail2");
}

// The order matters: boxImage is found before SetSplashImage needs it, and Relayout runs after the
// texts and the picture are in place.
void TPageHelpAbout::Load(TPDAUIEngineCommand&) {
  lblVersion = FindElementById(DString("lblVersion"));
  lblIBoot = FindElementById(DString("lblIBoot"));
  lblExtraData = FindElementById(DString("lblExtraData"));
  lblBuildNumber = FindElementById(DString("lblBuildNumber"));
  boxImage = FindElementById(DString("boxImage"));
  SetSplashImage();
  if (lblVersion != nullptr) {
    DString text("v. ");
    text << app->version;
    lblVersion->SetText(text);
  }
  ShowExtraInfo();
  if (lblBuildNumber != nullptr) {
    // The language id is replaced before the build number is appended, so only the id goes through
    // the translation.
    DString text("{H1157} ");
    app->EngineDoor().Sustituye_Id_Idioma(text);
    text << app->EngineDoor().GetBuildNumber();
    lblBuildNumber->SetText(text);
  }
  Relayout();
  Invalidate();
}

// The same picture, and the same choice between centred and stretched, as
// the splash page's.
void TPageHelpAbout::SetSplashImage() {
  TPageSplash::ShowSplashImage(*app, *this, boxImage);
}

// The engine library's extra text: from "Eboot" on it is the boot loader's
// line; what comes before goes to the extra data.
void TPageHelpAbout::ShowExtraInfo() {
  DString text = app->EngineDoor().GetExtraVersionInfo();
  if (text.Length() == 0) return;
  const int boot = text.strstr("Eboot");
  // With "XY Eboot 2" the position is 3: the boot label gets "Eboot 2", and SubString(0, 2) leaves
  // "XY", dropping the separator before the word.
  if (boot > 0) {
    ShowLabel(lblIBoot, text.SubString(boot));
    text = text.SubString(0, boot - 1);
  }
  if (lblExtraData == nullptr) return;
  DString shown(lblExtraData->label);
  shown << text;
  ShowLabel(lblExtraData, shown);
}

// An unknown bitmap name leaves the current picture standing. Normal and pressed states both get
// the new bitmap, otherwise a press would bring back the earlier picture. Nothing is laid out
// again here, so the box keeps its size until the next SetBounds.
void TPageHelpAbout::ShowDetail(const char* bitmapName) {
  if (boxImage == nullptr) return;
  TDibIG* bitmap = resources.GetBitmap(bitmapName);
  if (bitmap == nullptr) return;
  for (int state : {TPDAUIEngineStyle::kNormal, TPDAUIEngineStyle::kPressed}) {
    boxImage->style.backgrounds[state].kind = TPDAUIEngineBackground::kCentredScaled;
    boxImage->style.backgrounds[state].bitmap = bitmap;
  }
  Invalidate();
}

void TPageHelpAbout::ShowCredits(TPDAUIEngineCommand&) {
  TStringNomFitx file;
  file.Set_Path_Exe();
  file.Set_Final_Slash();
  file << "licenses.txt";
  DString name(file);
  const DString text = resources.ReadSkinTextFile(name, nullptr);
  DString title("{H595}");
  app->EngineDoor().Sustituye_Id_Idioma(title);
  app->ShowText(text.Get_str(), title.Get_str(), 1);
}
