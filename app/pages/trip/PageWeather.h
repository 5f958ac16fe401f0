// The weather page: it asks the engine library's map view for the weather
// report (command 174), which the map shows once it arrives.
#pragma once

#include "PuntoCoord.h"
#include "PDAUIEngineEventName.h"
#include "pages/AppPage.h"


class TPageWeather : public TAppPage {
 public:
  explicit TPageWeather(TWayfenApp* app);

  void OnCommand(TPDAUIEngineCommand& event) override;

 private:
  friend class TTestPeer;
  void OnLayoutLoaded() override;
  static const TPDAUIEngineEventRow<TPageWeather> kEvents[];

  void FirstShow(TPDAUIEngineCommand&);
  void LayOutAgain(TPDAUIEngineCommand&);
  void Cancel(TPDAUIEngineCommand&);
  // Runs the weather command on the map view.
  void AskForWeather();
  // Whether the map view has a weather server to ask.
  bool CanAsk() const;
  // Refresh works while a request can be made; without a server the text
  // says how to set one.
  void ShowWhetherItCanAsk();
  // The report is drawn at the top of the map: the menus this page was
  // chosen from close, so that the map shows above it.
  void UncoverTheMap();
  void AskForWeather(TPDAUIEngineCommand&) { AskForWeather(); }

  TPuntoCoord m_point;
  TPDAUIEngineElement* lblTitle = nullptr;
  TPDAUIEngineElement* btnOk = nullptr;
  TPDAUIEngineElement* btnCancel = nullptr;
  TPDAUIEngineElement* lblText = nullptr;
};
