// The first-run steps: a comma-separated list of step events that the
// page, hidden the whole time, sends itself one after the other. The list
// is stored back at the end, so that a step can change itself for the
// next start.
#pragma once

#include "PDAUIEngineEventName.h"
#include "Vectors.h"
#include "pages/AppPage.h"

class TWayfenApp;

class TPageInitialSteps : public TAppPage {
 public:
  TPageInitialSteps(TWayfenApp* app, const DString& stepList);

  void OnCommand(TPDAUIEngineCommand& event) override;

 private:
  static const TPDAUIEngineEventRow<TPageInitialSteps> kEvents[];
  // Steps and answers that carry a word after their name ("gotoStep:<step>").
  static const TPDAUIEngineEventPrefixRow<TPageInitialSteps> kEventFamilies[];
  void Loaded(TPDAUIEngineCommand& event);
  // The sequence.
  void NextStep(TPDAUIEngineCommand& event);
  void PreviousStep(TPDAUIEngineCommand& event);
  void GotoStep(TPDAUIEngineCommand& event, const DString& step);
  // The steps.
  void ShowVideo(TPDAUIEngineCommand& event, const DString& file);
  void ShowSplash(TPDAUIEngineCommand& event);
  void ShowAdvice(TPDAUIEngineCommand& event);
  void ChooseLanguage(TPDAUIEngineCommand& event, const DString& mode);
  void AskContinueNavigation(TPDAUIEngineCommand& event);
  void LoginMyWayfen(TPDAUIEngineCommand& event);
  void WaitForDefaultData(TPDAUIEngineCommand& event);
  void SelectCategoriesFilter(TPDAUIEngineCommand& event);
  void NavigateTo(TPDAUIEngineCommand& event, const DString& which);
  // The answers of the pages the steps opened.
  void StepDone(TPDAUIEngineCommand& event);
  void LanguageChosen(TPDAUIEngineCommand& event, const DString& mode);
  void ContinueNavigationAnswered(TPDAUIEngineCommand& event);
  void NavigationChosen(TPDAUIEngineCommand& event);
  // Sends the text to the page as an event; false when nobody took it.
  bool SendStep(const DString& text);
  void Send(const char* name);
  DString PreviousNavigationText();
  TPDAUIEngineElement* lblTitle = nullptr;
  VectorS<DString> steps{10, 10};
  // -1 before the first step.
  int32_t index = -1;
};
