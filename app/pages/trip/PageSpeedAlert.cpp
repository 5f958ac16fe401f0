/*
 * Puts a fixed picture from the program's folder on the page at load and closes the page with
 * result 0 on "close".
 */
#include "PageSpeedAlert.h"

#include "PDAUIEngine.h"
#include "StringNomFitx.h"
#include "WayfenApp.h"

TPageSpeedAlert::TPageSpeedAlert(TWayfenApp* appIn)
    : TAppPage(appIn, "pageSpeedAlert") {}

DString TPageSpeedAlert::PicturePath() {
  TStringNomFitx file;
  // The program's folder comes first, and a slash is set after each folder before the next part is
  // appended.
  file.Set_Path_Exe();
  file.Set_Final_Slash();
  file << "symbols";
  file.Set_Final_Slash();
  file << "internal";
  file.Set_Final_Slash();
  file << "pageSpeedAlertImage.png";
  return DString(file);
}

void TPageSpeedAlert::OnLayoutLoaded() {
  imbImage = FindElementById(DString("imbImage"));
  lblMessage = FindElementById(DString("lblMessage"));
  btnCancel = FindElementById(DString("btnCancel"));
  const DString picture = PicturePath();
  // The bitmap is loaded as a test first: if that fails, the element keeps the image it had from
  // the skin.
  if (imbImage != nullptr && resources.GetBitmap(picture.Get_str(), true) != nullptr) {
    imbImage->SetAttribute("image", picture.Get_str());
  }
}

const TPDAUIEngineEventRow<TPageSpeedAlert> TPageSpeedAlert::kEvents[] = {
    {"close", &TPageSpeedAlert::Cancel},
};

void TPageSpeedAlert::OnCommand(TPDAUIEngineCommand& event) {
  if (!DispatchEvent(*this, kEvents, event)) TPDAUIEngineElementPage::OnCommand(event);
}

void TPageSpeedAlert::Cancel(TPDAUIEngineCommand&) {
  Close(0);
}
