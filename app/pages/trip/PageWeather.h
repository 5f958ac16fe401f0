// The weather page: it asks the engine library's map view for the weather
// report (command 174), which the map shows once it arrives.
#pragma once

#include "PuntoCoord.h"
#include "PDAUIEngineEventName.h"
#include "elements/PDAUIEngineElementPage.h"

class TWayfenApp;

class TPageWeather : public TPDAUIEngineElementPage {
 public:
  explicit TPageWeather(TWayfenApp* app);

  void OnLoad(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroITV* stream) override;
  void OnCommand(TPDAUIEngineCommand& event) override;

 private:
  friend class TTestPeer;
  static const TPDAUIEngineEventRow<TPageWeather> kEvents[];

  void FirstShow(TPDAUIEngineCommand&);
  void LayOutAgain(TPDAUIEngineCommand&);
  void Cancel(TPDAUIEngineCommand&);
  // Runs the weather command on the map view.
  void AskForWeather();
  void AskForWeather(TPDAUIEngineCommand&) { AskForWeather(); }

  TWayfenApp* app;
  TPuntoCoord m_point;
  TPDAUIEngineElement* lblTitle = nullptr;
  TPDAUIEngineElement* btnOk = nullptr;
  TPDAUIEngineElement* btnCancel = nullptr;
};
