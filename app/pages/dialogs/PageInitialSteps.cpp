#include "PageInitialSteps.h"

#include <cstring>

#include "AppCommands.h"
#include "ComandasZuntemap.h"
#include "GeoCode.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineEventName.h"
#include "VisorPocket.h"
#include "WayfenApp.h"
#include "ConfigEngine.h"
#include "pages/dialogs/PageAdvice.h"
#include "pages/dialogs/PageChooseLanguage.h"
#include "pages/dialogs/PageHelpAbout.h"
#include "pages/tree/PageArbolDeDatos.h"

namespace {

bool Begins(const DString& text, const char* prefix) {
  return text.strncmp(prefix, static_cast<int>(std::strlen(prefix))) == 0;
}

DString After(const DString& text, const char* prefix) {
  return text.SubString(static_cast<int>(std::strlen(prefix)));
}

// The part of a step before its first ':' (the whole step without one).
DString StepName(const DString& step) {
  const int colon = step.FindChar(':');
  return colon < 0 ? step : step.SubString(0, colon);
}

// A stored navigation without its kind markers, cut at the first '>' and
// reduced to its file name.
DString NavigationFileName(DString text) {
  for (const char* marker : {"N>", "W>", "T>", "R>"}) text.Sustituye(marker, "");
  const int mark = text.FindChar('>');
  if (mark >= 0) text = text.SubString(0, mark);
  int start = 0;
  for (int i = 0; i < text.Length(); ++i) {
    if (text[i] == '\\' || text[i] == '/') start = i + 1;
  }
  return text.SubString(start);
}

}  // namespace

TPageInitialSteps::TPageInitialSteps(TWayfenApp* appIn, const DString& stepList)
    : TPDAUIEngineElementPage(appIn->Engine(), DString("pageInitialSteps")), app(appIn) {
  stepList.Separa_En_Palabras(",", steps);
  app->engineInterface.Config().askContinueNavigation.SetValor(stepList.strstr("stepShowContinueOrNewNavigation") >= 0);
}

void TPageInitialSteps::OnLoad(TPDAUIEngine* engineIn, TPDAUIEngineElementPage* pageIn, TPDAUIEngineElement* parentIn,
                               TPDAUIEngineXml* node, TFicheroITV* stream) {
  TPDAUIEngineElementPage::OnLoad(engineIn, pageIn, parentIn, node, stream);
  LoadPage(engineIn, this, parentIn, DString("pageInitialSteps"));
}

void TPageInitialSteps::OnCommand(TPDAUIEngineCommand& event) {
  if (Is(event, "load")) {
    SetVisible(false);
    lblTitle = FindElementById(DString("lblTitle"));
    if (index == -1) Send("nextStep");
    return;
  }
  if (RunSequence(event) || RunStep(event) || RunStepEnd(event)) return;
  TPDAUIEngineElementPage::OnCommand(event);
}

bool TPageInitialSteps::RunSequence(TPDAUIEngineCommand& event) {
  if (Is(event, "nextStep")) {
    NextStep();
  } else if (Is(event, "previousStep")) {
    PreviousStep();
  } else if (Begins(event.name, "gotoStep:")) {
    GotoStep(After(event.name, "gotoStep:"));
  } else {
    return false;
  }
  return true;
}

bool TPageInitialSteps::RunStep(TPDAUIEngineCommand& event) {
  TConfig& config = app->engineInterface.Config();
  TVisor_ZuntemapPocket* view = app->engineInterface.visor;
  if (Begins(event.name, "stepShowVideo:")) {
    DString reason;
    if (view != nullptr) view->Ejecuta_Adjunto(nullptr, After(event.name, "stepShowVideo:"), reason, false, 0, nullptr, nullptr);
    Send("nextStep");
  } else if (Is(event, "stepShowSplash")) {
    auto* about = new TPageHelpAbout(app);
    about->returnEvent = TPDAUIEngineCommand(this, "stepShowSplashEnd");
    engine->OpenPage(about);
  } else if (Is(event, "stepShowPageAdvice")) {
    if (!config.adviceEnabled.IsOn()) {
      Send("stepShowPageAdviceEnd");
      return true;
    }
    auto* advice = new TPageAdvice(app);
    advice->returnEvent = TPDAUIEngineCommand(this, "stepShowPageAdviceEnd");
    engine->OpenPage(advice);
  } else if (Begins(event.name, "stepShowPageIdioma:")) {
    const DString mode = After(event.name, "stepShowPageIdioma:");
    if (mode.Strcmp("never") == 0) {
      Send("nextStep");
      return true;
    }
    auto* languages = new TPageChooseLanguage(app);
    languages->returnEvent = TPDAUIEngineCommand(this, "stepShowPageIdiomaEnd:");
    languages->returnEvent.name << mode;
    engine->OpenPage(languages);
  } else if (Is(event, "stepShowContinueOrNewNavigation")) {
    AskContinueNavigation();
  } else if (Is(event, "stepLoginMyWayfen")) {
    Watch watch(this);
    if (config.loginOnStart.IsOn() && (view == nullptr || !view->IsPushStart())) {
      app->ExecuteAppCommand(kCmdLoginMyWayfen, nullptr, -1, nullptr);
    }
    if (watch.PageAlive()) Send("nextStep");
  } else if (Is(event, "stepWaitForDefaultData")) {
    if (view != nullptr) view->WaitForRemoteDataDownloaded();
    Send("nextStep");
  } else if (Is(event, "stepShowSelectCategoriesFilter")) {
    TPDAUIEngineCommand reply(this, "stepShowSelectCategoriesFilterEnd");
    app->ExecuteAppCommand(kCmdMapSettings, &reply, -1, "catfilters");
  } else if (Begins(event.name, "stepNavigateTo:")) {
    NavigateTo(After(event.name, "stepNavigateTo:"));
  } else {
    return false;
  }
  return true;
}

bool TPageInitialSteps::RunStepEnd(TPDAUIEngineCommand& event) {
  if (Is(event, "stepShowSplashEnd") || Is(event, "stepShowPageAdviceEnd") ||
      Is(event, "stepShowSelectCategoriesFilterEnd")) {
    Send("nextStep");
  } else if (Begins(event.name, "stepShowPageIdiomaEnd:")) {
    const DString mode = After(event.name, "stepShowPageIdiomaEnd:");
    TConfig& config = app->engineInterface.Config();
    if (mode.Strcmp("first") == 0 && index >= 0 && index < steps.Count()) {
      *steps.At(index) = "stepShowPageIdioma:never";
    } else if (mode.Strcmp("always") == 0) {
      config.languageNumber.SetValor(config.language.GetValor());
    }
    Send("nextStep");
  } else if (Is(event, "stepShowContinueOrNewNavigationEnd")) {
    auto* box = dynamic_cast<TPDAUIEngineElementPage*>(event.sender);
    if (box != nullptr && box->result != 0) {
      Send("gotoStep:stepNavigateTo:previous");
    } else {
      app->engineInterface.Config().previousNavigation.SetValor("");
      Send("nextStep");
    }
  } else if (Is(event, "stepNavigateToEnd")) {
    // A data tree left without a choice goes back to the step before.
    auto* tree = dynamic_cast<TPageArbolDeDatos*>(event.sender);
    Send(tree != nullptr && tree->result == 0 ? "previousStep" : "nextStep");
  } else {
    return false;
  }
  return true;
}

void TPageInitialSteps::NextStep() {
  ++index;
  if (index >= steps.Count()) {
    DString joined;
    for (int i = 0; i < steps.Count(); ++i) {
      if (i > 0) joined << ",";
      joined << *steps.At(i);
    }
    app->engineInterface.Config().initialSteps.SetValor(joined.Get_str());
    Close(1);
    return;
  }
  Watch watch(this);
  if (!SendStep(*steps.At(index)) && watch.PageAlive() && !closing) Send("nextStep");
}

void TPageInitialSteps::PreviousStep() {
  if (index > 0) --index;
  if (index > 0 && index < steps.Count() && Begins(*steps.At(index), "stepShowVideo:")) --index;
  if (index >= steps.Count()) return;
  Watch watch(this);
  if (SendStep(*steps.At(index)) || !watch.PageAlive() || closing) return;
  index = 1000;
  Send("nextStep");
}

void TPageInitialSteps::GotoStep(const DString& text) {
  const DString name = StepName(text);
  for (int i = 0; i < steps.Count(); ++i) {
    if (StepName(*steps.At(i)).Strcmp(name.Get_str()) == 0) index = i;
  }
  SendStep(text);
}

bool TPageInitialSteps::SendStep(const DString& text) {
  TPDAUIEngineCommand event(this, text.Get_str());
  OnCommand(event);
  return event.handled != 0;
}

void TPageInitialSteps::Send(const char* name) {
  SendStep(DString(name));
}

void TPageInitialSteps::AskContinueNavigation() {
  const DString previous = app->engineInterface.Config().previousNavigation.GetValor();
  if (previous.Length() == 0) {
    Send("nextStep");
    return;
  }
  const DString pattern = engine->GetTranslatedText(DString("{R197}"));
  const DString question = FillTranslatedPattern(pattern, PreviousNavigationText());
  app->ShowMessageBox(question.Get_str(), "", 0x1001, 0, nullptr, "stepShowContinueOrNewNavigationEnd");
}

DString TPageInitialSteps::PreviousNavigationText() {
  const DString previous = app->engineInterface.Config().previousNavigation.GetValor();
  if (previous.Strcmp("#HISTORIC") != 0) return NavigationFileName(previous);
  TGeoCode place;
  DString text;
  if (app->engineInterface.GetGeocode(place, 4)) place.A_StrCurt(text);
  return text;
}

void TPageInitialSteps::NavigateTo(const DString& which) {
  TConfig& config = app->engineInterface.Config();
  const DString target =
      which.Strcmp("previous") == 0 ? config.previousNavigation.GetValor() : config.navigateTo.GetValor();
  if (target.Length() == 0) {
    Send("nextStep");
    return;
  }
  TPDAUIEngineCommand reply(this, "stepNavigateToEnd");
  app->ExecuteAppCommand(kCmdNavigateTo, &reply, -1, target.Get_str());
}
