// The full-screen data pages: one page of data-field items per entry of the
// data-pages text (entry 0, the map's data bar, aside), each laid out by
// one of the skin's thirteen page templates, paged through with previous
// and next.
#pragma once

#include <cstdint>

#include "DataPagesPlan.h"
#include "DataPagesText.h"
#include "Graficas_2011B.h"
#include "PDAUIEngineEventName.h"
#include "elements/PDAUIEngineElementPage.h"

class TWayfenApp;
class TPDAUIEngineElementBox;
class TPDAUIEngineElementSliderBox;
class TUserControlGraficas_2011B;

class TPagePolivalentData : public TPDAUIEngineElementPage {
 public:
  // Presses of previous and next closer than this are one press.
  static constexpr uint32_t kPressDebounceMs = 1000;
  static constexpr uint32_t kRefreshMs = 200;

  explicit TPagePolivalentData(TWayfenApp* app);
  ~TPagePolivalentData() override;

  void OnLoad(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroITV* stream) override;
  void OnContextMenu(int x, int y, bool& handled) override;
  void OnTimer(uint32_t interval, uint32_t now) override;
  void OnCommand(TPDAUIEngineCommand& event) override;

  // The next page; past the last the page closes.
  void ShowNextView();
  // Rebuilds every data page from the stored text.
  void BuildDataPages();

  // The slider's current page and its number of pages.
  int CurrentIndex() const;
  int PageCount() const;
  DString Title() const;

  // Set by the application before the page opens.
  uint8_t openAtFirstPage = 0;
  uint8_t openAtLastPage = 0;

 private:
  friend class TTestPeer;
  static const TPDAUIEngineEventRow<TPagePolivalentData> kEvents[];

  void Load(TPDAUIEngineCommand&);
  void Previous(TPDAUIEngineCommand&);
  void Next(TPDAUIEngineCommand&);
  void PreviousPressed(TPDAUIEngineCommand&);
  void NextPressed(TPDAUIEngineCommand&);
  void ChangeView(TPDAUIEngineCommand&);
  void RefreshButtons(TPDAUIEngineCommand&);
  void ShowMenu(TPDAUIEngineCommand&);
  void ReturnToMap(TPDAUIEngineCommand&);
  void ShowToolsMenu(TPDAUIEngineCommand&);
  void ShowContextMenu(TPDAUIEngineCommand&);
  void MenuItemClicked(TPDAUIEngineCommand&);
  void MenuItemClickedEnd(TPDAUIEngineCommand&);
  void DataModified(TPDAUIEngineCommand&);
  void ZoomIn(TPDAUIEngineCommand&);
  void ZoomOut(TPDAUIEngineCommand&);
  void LoadGraphData(TPDAUIEngineCommand&);
  void Cancel(TPDAUIEngineCommand&);

  bool Darkness() const;
  void FindElements();
  // Reads the fields of the page shown into its items.
  void RefreshShownItems();
  // Moves the slider, stores the index and refreshes the title.
  void Slide(bool forward);
  bool AcceptPress();
  void StoreIndex();
  void Send(const char* name);
  void BuildPage(const TDataPagesPlan::Page& planned);
  // The 1-based place of the data item that raised its context menu on
  // the current page; 0 when none did.
  int RaisedItemPosition();
  // The training's page (the last) is on the screen.
  bool ShowingTraining() const;

  // The charts (see PagePolivalentDataCharts.cpp).
  TPDAUIEngineElement* CurrentPage() const;
  void CurrentCharts(VectorP<TUserControlGraficas_2011B>& charts) const;
  TUserControlGraficas_2011B* FieldChart(int32_t field) const;
  // The zoom commands of a field's context menu end here: true for them.
  bool RunChartCommand(int command, int32_t field);
  // A rebuild keeps the chart's window: true when there was a chart.
  bool KeepChartState();
  void RestoreChartState();

  TWayfenApp* app;
  TPDAUIEngineElement* lblTitle = nullptr;
  TPDAUIEngineElementSliderBox* boxSlider = nullptr;
  TPDAUIEngineElementBox* templates[TDataPagesText::kLastTemplate + 1] = {};
  TPDAUIEngineElementBox* boxFieldTemplate = nullptr;
  TPDAUIEngineElement* btnPrevious = nullptr;
  TPDAUIEngineElement* btnNext = nullptr;
  TPDAUIEngineElement* btnMap = nullptr;
  TPDAUIEngineElement* btnCancel = nullptr;
  DString text;
  uint8_t firstBuild = 1;
  uint32_t lastPressTime = 0;
  GraficasState m_chartState;
  TDataPagesPlan m_plan;
};
