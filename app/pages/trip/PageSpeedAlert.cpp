#include "PageSpeedAlert.h"

#include "PDAUIEngine.h"
#include "StringNomFitx.h"
#include "WayfenApp.h"

TPageSpeedAlert::TPageSpeedAlert(TWayfenApp* appIn)
    : TPDAUIEngineElementPage(appIn->Engine(), DString("pageSpeedAlert")), app(appIn) {}

DString TPageSpeedAlert::PicturePath() {
  TStringNomFitx file;
  file.Set_Path_Exe();
  file.Set_Final_Slash();
  file << "symbols";
  file.Set_Final_Slash();
  file << "internal";
  file.Set_Final_Slash();
  file << "pageSpeedAlertImage.png";
  return DString(file);
}

void TPageSpeedAlert::OnLoad(TPDAUIEngine* engineIn, TPDAUIEngineElementPage* pageIn, TPDAUIEngineElement* parentIn,
                             TPDAUIEngineXml* node, TFicheroITV* stream) {
  TPDAUIEngineElementPage::OnLoad(engineIn, pageIn, parentIn, node, stream);
  LoadPage(engineIn, this, parentIn, DString("pageSpeedAlert"));
  imbImage = FindElementById(DString("imbImage"));
  lblMessage = FindElementById(DString("lblMessage"));
  btnCancel = FindElementById(DString("btnCancel"));
  const DString picture = PicturePath();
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
