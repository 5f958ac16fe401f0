/*
 * Shows a text file picked by the current language and ties the check box to the adviceEnabled
 * setting. The box means the opposite of the setting, so the value is inverted both when it is
 * loaded and when "ok" stores it.
 */
#include "PageAdvice.h"

#include "ConfigEngine.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineEventName.h"
#include "StringNomFitx.h"
#include "WayfenApp.h"

TPageAdvice::TPageAdvice(TWayfenApp* appIn) : TAdvicePage(appIn, "pageAdvice") {}

const TPDAUIEngineEventRow<TPageAdvice> TPageAdvice::kEvents[] = {
    {"load", &TPageAdvice::Load},
    {"ok", &TPageAdvice::StopOrKeepAdvice},
    {"cancel", &TPageAdvice::Dismiss},
};

void TPageAdvice::OnCommand(TPDAUIEngineCommand& event) {
  if (!DispatchEvent(*this, kEvents, event)) TPDAUIEngineElementPage::OnCommand(event);
}

void TPageAdvice::StopOrKeepAdvice(TPDAUIEngineCommand&) {
  app->EngineDoor().Config().adviceEnabled.SetValor(!Ticked());
  Accept();
}

void TPageAdvice::Load(TPDAUIEngineCommand&) {
  FindAdviceElements();
  DString text = ReadAdvice(app->EngineDoor().NomCurtIdioma2());
  // An empty text, whatever the cause, falls back to the English file.
  if (text.Length() == 0) text = ReadAdvice(DString("en"));
  if (lblAdvice != nullptr) lblAdvice->SetText(text);
  if (chkCheckBox != nullptr) chkCheckBox->SetChecked(!app->EngineDoor().Config().adviceEnabled.IsOn());
  Relayout();
  Invalidate();
}

DString TPageAdvice::ReadAdvice(const DString& language) {
  TStringNomFitx file;
  // The folder and its slash must be in place before the name is appended, giving for "en" the
  // program folder followed by advice_en.txt.
  file.Set_Path_Exe();
  file.Set_Final_Slash();
  file << "advice_" << language << ".txt";
  DString name(file);
  return resources.ReadSkinTextFile(name, nullptr);
}
