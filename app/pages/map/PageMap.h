// The moving-map screen, hosted by the main page in its map frame: the map
// view gadget, the data bars, the navigation boxes, the zoom, view-mode,
// auto-centre, mute and track buttons, two tool bars, an auto-hide message
// box and a photo box. Its event table is in PageMapEvents.cpp, the periodic
// refresh of buttons and boxes in PageMapRefresh.cpp.
#pragma once

#include <cstdint>

#include "AppMenusKeeper.h"
#include "DString.h"
#include "StringNomFitx.h"
#include "Vectors.h"
#include "elements/PDAUIEngineElementPage.h"

class TWayfenApp;
class TGadgetVisor2D;
class TGadgetPolivalentDataItem;
class TPageMain;
class TPDAUIEngineElementBox;
class TPDAUIEngineElementSliderBox;
class TUserControlGraficas_2011B;
class TVectorComandas;

class TPageMap : public TPDAUIEngineElementPage {
 public:
  // The page's elements, looked up at load (see kElementIds).
  enum ElementIndex : int {
    kBtnZoomIn, kBtnZoomOut, kBtnShowPageRadars, kBtn3D, kBtn3DPlus, kBtn2D, kBtnTMCEventsOn,
    kBtnTMCEventsOff, kBtnAutoCenter, kBtnMute, kBtnChangeView, kBtnChangeViewButtons, kBtnTrackStop,
    kBtnTrackActivate, kBtnNavigationMenu, kBtnPage, kBtnTrackPause,
    kLblTime, kLblAutoHideMessage, kLblStatusTriplog, kLblStatusHour, kImgStatusItemIcon,
    kBoxGadgetVisor2D, kBoxPolivalentDataTemplate, kBoxPolivalentDataTemplateContainer,
    kBoxPolivalentDataContainer, kBoxPolivalentDataTemplateSuperior, kBoxPolivalentDataContainerSuperior,
    kBoxAutoHideMessage, kBoxToolbarContainer, kBoxNavigationNextDistanceGadget, kBoxNavigationNextDistance,
    kBoxMainFotoView, kBoxNavigation, kBoxNextManuobreContainerHead, kBoxMenu, kBoxDatabar, kBoxScalebar,
    kBoxInfoNext, kBoxNextEvent, kBoxInfocurrent, kBoxChangeView, kBoxContainerZooms, kBoxNextManuobre,
    kBoxNextManuobreContainer, kBoxWayfenAds, kBoxBottomBar,
    kSliderBox, kSliderBoxButtons, kSliderTop, kSliderBottom,
    kTlbMainToolBar, kTlbInferiorToolBar, kMniToolbarItemTemplate, kMniToolbarInferiorItemTemplate,
    kCtmContextMenu, kUserControlMapInfoNext, kUserControlMapInfoCurrent, kUserControlGraficas,
    kImlFriends,
    kElementCount
  };
  // The refresh interval of the page's timer.
  static constexpr uint32_t kRefreshInterval = 2000;
  // How long the tool view stays after the last switch or pointer input.
  static constexpr uint32_t kToolViewHold = 3000;
  // A tap on the map this soon after the tool view went by itself was
  // aimed at the tool view the user still saw.
  static constexpr uint32_t kLateTapGrace = 1000;
  // Where the chart paints to learn whether it has anything to draw.
  static constexpr int kChartOffScreen = -500;
  // The tool view's button that switches a drag between moving and turning
  // the map (optional in a skin).
  static constexpr const char* kBtnToolViewRotate = "btnToolViewRotate";

  explicit TPageMap(TWayfenApp* app);
  ~TPageMap() override;

  void OnLoad(TPDAUIEngine* engine, TPDAUIEngineElementPage* owner, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroITV* stream) override;
  void OnMouseWheel(int x, int y, int delta) override;
  void OnContextMenu(int x, int y, bool& handled) override;
  // Keys never move the focus on the map.
  void OnKeyDown(int key, bool& handled, bool& noCharacters) override;
  void OnTimer(uint32_t interval, uint32_t now) override;
  void OnCommand(TPDAUIEngineCommand& event) override;
  int WantsOpenGL() override;
  int HasAnimation() override;
  void SetCPU100Mode(bool on) override;

  // Fills or hides the photo box; returns 1.
  int ShowFotoView(const TStringNomFitx& file, const DString& caption, int length, uint8_t flag);
  // The periodic refresh of buttons and boxes.
  void RefreshControls();
  void ShowAutoHideMessage(const DString& text);
  // The current views of "sliderBox" and "sliderBoxButtons", kept in the
  // engine library's configuration as "a|b".
  void SaveSliderState();
  void RestoreSliderState();

  TPDAUIEngineElement* Element(int index) const { return m_elements[index]; }
  TGadgetVisor2D* Gadget() const { return gadget; }
  // The track chart of the skin (null when it has none).
  TUserControlGraficas_2011B* TrackChart() const;
  void Paint(IDC& dc, int x, int y) override;
  // As a plain page: the chart's trial paint lies off the screen.
  void CollectOpaqueAreas(int ox, int oy, std::vector<TRectIG>& out) override;

  // The main page that created this page for its frame; it clears this
  // pointer when it goes first.
  TPageMain* mainHost = nullptr;

 private:
  friend class TPageMapEvents;
  void LookUpElements();
  void CreateGadgets();
  // The field ids of the data bar: entry 0 of the data-pages string.
  void DataBarFields(VectorS<DString>& fields) const;
  void AddDataItem(TPDAUIEngineElementBox& table, TPDAUIEngineElementBox& itemTemplate, int field, int count);
  // The field's gadget in the place of the item's value box.
  TGadgetPolivalentDataItem* AddValueGadget(TPDAUIEngineElementBox& item, int field);
  void LoadDataBar(bool superior);
  void LoadToolBars();
  // Fills a tool bar from a command list with the application's command-menu
  // builder; false without the bar or the list (the bar is then empty).
  bool BuildToolBar(int bar, int itemTemplate, TVectorComandas* list);
  // The engine's list that the main tool bar shows now.
  TVectorComandas* MainToolBarList() const;
  void FillFotoBox(TPDAUIEngineElementBox& box, const TStringNomFitx& file, const DString& caption,
                   uint8_t flag);
  // Refresh steps; each sets changed when a visibility changed.
  void RefreshZoomAndModes(bool& changed);
  void RefreshRotateButton();
  void RefreshSpeedLock();
  void RefreshNavigationBoxes(bool& changed);
  void RefreshLandscapeDataBar();
  // Whether the next-manoeuvre strip's row lies across the data bar's
  // column, so that the bar must start below the strip.
  bool StripOverDataBar() const;
  void RefreshDataBarStart(bool& changed);
  void RefreshBars(bool& changed);
  void RefreshBoxList(bool& changed);
  // The tool-bar entries' states from the map view; changed is set when an
  // entry's visibility changed (the page is then laid out again).
  void RefreshToolBarStates(bool& changed);
  void RefreshTrack();
  // The chart takes the track the engine shows now, unless a page covers the map.
  void LoadTrackChart();
  void RefreshChangeViewText();
  void ApplyDataContainerFlag();
  // The bars slide to their other view: normal to tool view and back.
  void SwitchViewsBack();
  // The bars of the tool view on show at once.
  void ShowToolViewBars();
  // The top and bottom bars with the slide that hides each towards its
  // edge: sliding to the next view (back) or showing the tool view.
  void SlideToolBars(bool back);
  // A tap on the map that came just after the tool view went by itself:
  // the tool view comes back and the tap goes to what it shows there.
  // False when the tap was not such a one.
  bool TakeLateToolViewTap(int tapX, int tapY);
  void SetShown(int index, bool shown, bool& changed);
  void SetShown(int index, bool shown);
  bool Shown(int index) const;
  TPDAUIEngineElementSliderBox* Slider(int index) const;
  TPDAUIEngineElementBox* Box(int index) const;
  bool DarknessSkin() const;
  bool Landscape() const;
  void Send(const char* name);

  TPDAUIEngineElement* m_elements[kElementCount] = {};
  // The page's own lower tool-bar list, made once, refilled each time.
  TVectorComandas* m_inferiorList = nullptr;
  // Keeps the engine's command items that the tool bars point at.
  TCommandItemsKeeper::Claim m_commandItems;
  // Whether the last layout gave the message strip its place.
  bool m_messageLaidOut = false;
  TWayfenApp* app;
  TGadgetVisor2D* gadget = nullptr;
  // The main page when hosted in its frame; the page itself on a reload.
  TPDAUIEngineElementPage* owner = nullptr;
  uint32_t lastViewSwitch = 0;
  // Whether the last switch was the tool view going by itself.
  bool m_switchedBackByItself = false;
  uint8_t fullScreen = 0;
  uint8_t dataContainer = 1;
  uint8_t cpu100 = 0;
  uint8_t landscapeAtBuild = 0;
};
