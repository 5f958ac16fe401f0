// The root page of the application: created at start-up, shown after the
// splash page, owned by the application object. A thin host: its skin page
// holds frames, it creates the pages they show (the map page in the map
// frame), forwards input and animation queries to the hosted map page and
// runs the chain of start-up pages. Everything else opens above it.
#pragma once

#include <cstdint>

#include "DString.h"
#include "PDAUIEngineEventName.h"
#include "StringNomFitx.h"
#include "Vectors.h"
#include "elements/PDAUIEngineElementIFrame.h"
#include "pages/AppPage.h"

class TWayfenApp;
class TPageMap;

class TPageMain : public TAppPage {
 public:
  explicit TPageMain(TWayfenApp* app);
  ~TPageMain() override;

  void OnMouseWheel(int x, int y, int delta) override;
  void OnKeyDown(int key, bool& handled, bool& noCharacters) override;
  void OnCommand(TPDAUIEngineCommand& event) override;
  void Reload(int a, int b) override;
  int WantsOpenGL() override;
  int HasAnimation() override;
  void SetCPU100Mode(bool on) override;

  // Refreshes the hosted map page's buttons and data boxes and repaints.
  void RefreshMapPage();
  TPageMap* MapPage() const { return mapPage; }
  // The map page that this page hosts is going.
  void ForgetMapPage(const TPageMap* going) {
    if (mapPage == going) mapPage = nullptr;
  }

  // The photo view that the map page mirrors here so that it survives a
  // reload of the map page.
  uint8_t fotoShown = 0;
  TStringNomFitx fotoFile;
  DString fotoCaption;
  int32_t fotoLength = 0;
  uint8_t fotoFlag = 0;

 private:
  void OnLayoutLoaded() override;
  friend class TTestPeer;
  static const TPDAUIEngineEventRow<TPageMain> kEvents[];

  void FirstShow(TPDAUIEngineCommand&);
  void ShowRadars(TPDAUIEngineCommand&);
  void RadarsShown(TPDAUIEngineCommand&);
  void Repaint(TPDAUIEngineCommand&);
  void CloseOnShutdown(TPDAUIEngineCommand& event);
  void CreateFramePages();
  // The index-th frame of the element tree as it is now; null past the last.
  TPDAUIEngineElementIFrame* FrameAt(int index);
  // The page the frame shows, made for it; null for a frame that stays empty.
  std::unique_ptr<TPDAUIEngineElementPage> InnerPageFor(const TPDAUIEngineElementIFrame& frame);
  // Switches at most one hosted page to the variant its frame's shape asks for.
  void FollowFrameShapes(TPDAUIEngineCommand&);
  void ShowInitialSteps(TPDAUIEngineCommand&);
  // Sends the event to this page's own OnCommand.
  void Send(const char* name);
  bool ForwardToMapPage(TPDAUIEngineCommand& event);
  // The frames found at load; the vector owns only its cells.
  VectorP<TPDAUIEngineElementIFrame> frames{10, 10, false};
  // Lives in its frame (the element tree); a plain pointer, cleared when
  // the map page goes.
  TPageMap* mapPage = nullptr;
  // Counts the walks of CreateFramePages, so that a walk sees that a
  // rebuild of the page started another one.
  uint32_t framesLoads = 0;
};
