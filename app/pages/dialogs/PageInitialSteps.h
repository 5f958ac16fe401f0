// The first-run steps: a comma-separated list of step events that the
// page, hidden the whole time, sends itself one after the other. The list
// is stored back at the end, so that a step can change itself for the
// next start.
#pragma once

#include "Vectors.h"
#include "elements/PDAUIEngineElementPage.h"

class TWayfenApp;

class TPageInitialSteps : public TPDAUIEngineElementPage {
 public:
  TPageInitialSteps(TWayfenApp* app, const DString& stepList);

  void OnLoad(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroITV* stream) override;
  void OnCommand(TPDAUIEngineCommand& event) override;

 private:
  bool RunSequence(TPDAUIEngineCommand& event);
  bool RunStep(TPDAUIEngineCommand& event);
  bool RunStepEnd(TPDAUIEngineCommand& event);
  void NextStep();
  void PreviousStep();
  void GotoStep(const DString& text);
  // Sends the text to the page as an event; false when nobody took it.
  bool SendStep(const DString& text);
  void Send(const char* name);
  void AskContinueNavigation();
  void NavigateTo(const DString& which);
  DString PreviousNavigationText();
  TWayfenApp* app;
  TPDAUIEngineElement* lblTitle = nullptr;
  VectorS<DString> steps{10, 10};
  // -1 before the first step.
  int32_t index = -1;
};
