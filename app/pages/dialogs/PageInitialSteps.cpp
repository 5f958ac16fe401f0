/*
 * Runs a list of start-up steps by sending each one to itself as an event. NextStep moves index on
 * and sends the step found there; a handler either sends "nextStep" at once or opens something
 * whose closing comes back as an "...End" event, which moves the sequence on. A step that nobody
 * handles is skipped. GotoStep and PreviousStep change index out of order. When the list is used
 * up it is joined again, stored in the configuration and the page closes with 1, so a handler that
 * neither sends an event nor arranges an answer would leave the page waiting.
 */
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

// Compares only as many characters as the prefix has, so "stepShowVideo:intro" begins with
// "stepShowVideo:".
bool Begins(const DString& text, const char* prefix) {
  return text.strncmp(prefix, static_cast<int>(std::strlen(prefix))) == 0;
}

// The part of a step before its first ':' (the whole step without one).
DString StepName(const DString& step) {
  // In "stepNavigateTo:previous" the colon is at 14, which gives "stepNavigateTo".
  const int colon = step.FindChar(':');
  return colon < 0 ? step : step.SubString(0, colon);
}

// A stored navigation without its kind markers, cut at the first '>' and
// reduced to its file name.
DString NavigationFileName(DString text) {
  // The markers contain a '>' themselves, so they have to go before the cut: otherwise
  // "N>C:\Maps\Home.kml>5" would shrink to "N". Traced through, it becomes "C:\Maps\Home.kml>5",
  // then "C:\Maps\Home.kml", then "Home.kml".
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
    : TAppPage(appIn, "pageInitialSteps") {
  stepList.Separa_En_Palabras(",", steps);
  // The setting follows the list: it is on exactly when the step that asks about the former
  // navigation occurs somewhere in it.
  app->EngineDoor().Config().askContinueNavigation.SetValor(
      stepList.strstr("stepShowContinueOrNewNavigation") >= 0);
}

const TPDAUIEngineEventRow<TPageInitialSteps> TPageInitialSteps::kEvents[] = {
    {"load", &TPageInitialSteps::Loaded},
    {"nextStep", &TPageInitialSteps::NextStep},
    {"previousStep", &TPageInitialSteps::PreviousStep},
    {"stepShowSplash", &TPageInitialSteps::ShowSplash},
    {"stepShowPageAdvice", &TPageInitialSteps::ShowAdvice},
    {"stepShowContinueOrNewNavigation", &TPageInitialSteps::AskContinueNavigation},
    {"stepLoginMyWayfen", &TPageInitialSteps::LoginMyWayfen},
    {"stepWaitForDefaultData", &TPageInitialSteps::WaitForDefaultData},
    {"stepShowSelectCategoriesFilter", &TPageInitialSteps::SelectCategoriesFilter},
    {"stepShowSplashEnd", &TPageInitialSteps::StepDone},
    {"stepShowPageAdviceEnd", &TPageInitialSteps::StepDone},
    {"stepShowSelectCategoriesFilterEnd", &TPageInitialSteps::StepDone},
    {"stepShowContinueOrNewNavigationEnd", &TPageInitialSteps::ContinueNavigationAnswered},
    {"stepNavigateToEnd", &TPageInitialSteps::NavigationChosen},
};

// The final ':' belongs to each prefix. It keeps "stepShowPageIdioma:" from also matching the
// answer "stepShowPageIdiomaEnd:", and the handler receives what follows it.
const TPDAUIEngineEventPrefixRow<TPageInitialSteps> TPageInitialSteps::kEventFamilies[] = {
    {"gotoStep:", &TPageInitialSteps::GotoStep},
    {"stepShowVideo:", &TPageInitialSteps::ShowVideo},
    {"stepShowPageIdioma:", &TPageInitialSteps::ChooseLanguage},
    {"stepNavigateTo:", &TPageInitialSteps::NavigateTo},
    {"stepShowPageIdiomaEnd:", &TPageInitialSteps::LanguageChosen},
};

void TPageInitialSteps::OnCommand(TPDAUIEngineCommand& event) {
  if (DispatchEvent(*this, kEvents, event) || DispatchEventFamily(*this, kEventFamilies, event)) return;
  TPDAUIEngineElementPage::OnCommand(event);
}

void TPageInitialSteps::Loaded(TPDAUIEngineCommand&) {
  SetVisible(false);
  lblTitle = FindElementById(DString("lblTitle"));
  // Only the first load starts the sequence. A later one finds index at 0 or more and must not
  // skip the step that is still waiting for its answer.
  if (index == -1) Send("nextStep");
}

// The sequence does not wait for an answer here: "nextStep" is sent as soon as the call returns,
// and also when there is no map view to play the file.
void TPageInitialSteps::ShowVideo(TPDAUIEngineCommand&, const DString& file) {
  TVisor_ZuntemapPocket* view = app->EngineDoor().MapView();
  DString reason;
  if (view != nullptr) view->Ejecuta_Adjunto(nullptr, file, reason, false, 0, nullptr, nullptr);
  Send("nextStep");
}

void TPageInitialSteps::ShowSplash(TPDAUIEngineCommand&) {
  auto about = std::make_unique<TPageHelpAbout>(app);
  // The return event is set while the page is still held here, because OpenPage takes over its
  // ownership. Its name leads to StepDone.
  about->returnEvent = TPDAUIEngineCommand(this, "stepShowSplashEnd");
  engine->OpenPage(std::move(about));
}

void TPageInitialSteps::ShowAdvice(TPDAUIEngineCommand&) {
  if (!app->EngineDoor().Config().adviceEnabled.IsOn()) {
    // With the advice switched off, the step sends its own end event, so both ways continue
    // through StepDone.
    Send("stepShowPageAdviceEnd");
    return;
  }
  auto advice = std::make_unique<TPageAdvice>(app);
  advice->returnEvent = TPDAUIEngineCommand(this, "stepShowPageAdviceEnd");
  engine->OpenPage(std::move(advice));
}

void TPageInitialSteps::ChooseLanguage(TPDAUIEngineCommand&, const DString& mode) {
  if (mode.Strcmp("never") == 0) {
    Send("nextStep");
    return;
  }
  auto languages = std::make_unique<TPageChooseLanguage>(app);
  languages->returnEvent = TPDAUIEngineCommand(this, "stepShowPageIdiomaEnd:");
  // The mode travels in the event's name: "first" makes it "stepShowPageIdiomaEnd:first", and
  // LanguageChosen gets "first" back as its word.
  languages->returnEvent.name << mode;
  engine->OpenPage(std::move(languages));
}

void TPageInitialSteps::LoginMyWayfen(TPDAUIEngineCommand&) {
  // Logging in is the user's own step (Tools > Log in): nothing to do here.
  Send("nextStep");
}

void TPageInitialSteps::WaitForDefaultData(TPDAUIEngineCommand&) {
  TVisor_ZuntemapPocket* view = app->EngineDoor().MapView();
  if (view != nullptr) view->WaitForRemoteDataDownloaded();
  Send("nextStep");
}

void TPageInitialSteps::SelectCategoriesFilter(TPDAUIEngineCommand&) {
  TPDAUIEngineCommand reply(this, "stepShowSelectCategoriesFilterEnd");
  app->ExecuteAppCommand(kCmdMapSettings, &reply, -1, "catfilters");
}

void TPageInitialSteps::StepDone(TPDAUIEngineCommand&) {
  Send("nextStep");
}

// For "first" the current step is rewritten to "never" in the list; NextStep stores the list at
// the end, and from then on ChooseLanguage passes over the step. The index check guards the access
// to the list. For "always" the step stays as it is and the language setting is copied to
// languageNumber. Other modes change nothing.
void TPageInitialSteps::LanguageChosen(TPDAUIEngineCommand&, const DString& mode) {
  TConfig& config = app->EngineDoor().Config();
  if (mode.Strcmp("first") == 0 && index >= 0 && index < steps.Count()) {
    *steps.At(index) = "stepShowPageIdioma:never";
  } else if (mode.Strcmp("always") == 0) {
    config.languageNumber.SetValor(config.language.GetValor());
  }
  Send("nextStep");
}

void TPageInitialSteps::ContinueNavigationAnswered(TPDAUIEngineCommand& event) {
  auto* box = dynamic_cast<TPDAUIEngineElementPage*>(event.sender);
  // A sender that is no page counts as a no. A yes jumps to the navigation step with the word
  // "previous"; a no clears the stored navigation, so that it is not offered again, and goes on in
  // list order.
  if (box != nullptr && box->result != 0) {
    Send("gotoStep:stepNavigateTo:previous");
  } else {
    app->EngineDoor().Config().previousNavigation.SetValor("");
    Send("nextStep");
  }
}

void TPageInitialSteps::NavigationChosen(TPDAUIEngineCommand& event) {
  // A data tree left without a choice goes back to the step before.
  auto* tree = dynamic_cast<TPageArbolDeDatos*>(event.sender);
  // Only a data tree closed with 0 goes back. With other senders, or a tree with another result,
  // the sequence goes on.
  Send(tree != nullptr && tree->result == 0 ? "previousStep" : "nextStep");
}

void TPageInitialSteps::NextStep(TPDAUIEngineCommand&) {
  ++index;
  // Past the end, the steps are joined with commas as they are now, including a language step
  // changed on the way. An empty list gets here on the first call and stores an empty text.
  if (index >= steps.Count()) {
    DString joined;
    for (int i = 0; i < steps.Count(); ++i) {
      if (i > 0) joined << ",";
      joined << *steps.At(i);
    }
    app->EngineDoor().Config().initialSteps.SetValor(joined.Get_str());
    Close(1);
    return;
  }
  Watch watch(this);
  // The step may destroy the page, so PageAlive is asked before the member closing is read. An
  // unhandled step sends "nextStep" from within this call, so a run of unknown steps nests one
  // call deeper for each.
  if (!SendStep(*steps.At(index)) && watch.PageAlive() && !closing) Send("nextStep");
}

void TPageInitialSteps::PreviousStep(TPDAUIEngineCommand&) {
  if (index > 0) --index;
  // Videos go on by themselves, so stopping at one would only play it and return to the step just
  // left. One video is stepped over: with index 3 and a video at 2, step 1 is sent. At index 0 the
  // first step is sent again.
  if (index > 0 && index < steps.Count() && Begins(*steps.At(index), "stepShowVideo:")) --index;
  if (index >= steps.Count()) return;
  Watch watch(this);
  if (SendStep(*steps.At(index)) || !watch.PageAlive() || closing) return;
  // If the step before finds no taker, the sequence ends: index goes far past the list, and
  // NextStep then stores the steps and closes the page.
  index = 1000;
  Send("nextStep");
}

// The word after the colon is ignored in the search but kept in what is sent:
// "stepNavigateTo:previous" finds a listed "stepNavigateTo:" step with any word. With several
// matches the last one sets index. Without a match index stays, and the step is sent all the same.
void TPageInitialSteps::GotoStep(TPDAUIEngineCommand&, const DString& step) {
  const DString name = StepName(step);
  for (int i = 0; i < steps.Count(); ++i) {
    if (StepName(*steps.At(i)).Strcmp(name.Get_str()) == 0) index = i;
  }
  SendStep(step);
}

bool TPageInitialSteps::SendStep(const DString& text) {
  // The event is a local object, so its handled flag can still be read after a handler has
  // destroyed the page.
  TPDAUIEngineCommand event(this, text.Get_str());
  OnCommand(event);
  return event.handled != 0;
}

void TPageInitialSteps::Send(const char* name) {
  SendStep(DString(name));
}

void TPageInitialSteps::AskContinueNavigation(TPDAUIEngineCommand&) {
  const DString previous = app->EngineDoor().Config().previousNavigation.GetValor();
  if (previous.Length() == 0) {
    Send("nextStep");
    return;
  }
  const DString pattern = engine->GetTranslatedText(DString("{R197}"));
  const DString question = FillTranslatedPattern(pattern, PreviousNavigationText());
  // The box answers with the event that leads to ContinueNavigationAnswered; until then no step is
  // sent.
  app->ShowMessageBox(question.Get_str(), "", 0x1001, 0, nullptr, "stepShowContinueOrNewNavigationEnd");
}

// A stored file gives its bare name. The mark "#HISTORIC" names no file, so the text comes from a
// geocode instead, and stays empty when that cannot be had.
DString TPageInitialSteps::PreviousNavigationText() {
  const DString previous = app->EngineDoor().Config().previousNavigation.GetValor();
  if (previous.Strcmp("#HISTORIC") != 0) return NavigationFileName(previous);
  TGeoCode place;
  DString text;
  if (app->EngineDoor().GetGeocode(place, 4)) place.A_StrCurt(text);
  return text;
}

void TPageInitialSteps::NavigateTo(TPDAUIEngineCommand&, const DString& which) {
  TConfig& config = app->EngineDoor().Config();
  // Only the word "previous" picks the stored former navigation; any other word, or none, takes
  // the configured target. An empty target skips the step.
  const DString target =
      which.Strcmp("previous") == 0 ? config.previousNavigation.GetValor() : config.navigateTo.GetValor();
  if (target.Length() == 0) {
    Send("nextStep");
    return;
  }
  TPDAUIEngineCommand reply(this, "stepNavigateToEnd");
  app->ExecuteAppCommand(kCmdNavigateTo, &reply, -1, target.Get_str());
}
