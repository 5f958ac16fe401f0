// The show-in-map page: one place or object of the engine library on a
// full-screen live map (the show-in-map control), ended with "ok",
// "cancel" or "gotoMap". The map view is in its show-one-place mode while
// the page is open.
#pragma once

#include "pages/AppPage.h"

class TElementoGPS;
class TUserControlShowInMap;

class TPageShowInMap : public TAppPage {
 public:
  // place: the engine's, not owned; the control checks it before each use.
  TPageShowInMap(TWayfenApp* app, TElementoGPS* place);
  ~TPageShowInMap() override;
  TPageShowInMap(const TPageShowInMap&) = delete;
  TPageShowInMap& operator=(const TPageShowInMap&) = delete;

  void OnMouseWheel(int x, int y, int delta) override;
  void OnKeyDown(int key, bool& handled, bool& noCharacters) override;
  void OnCommand(TPDAUIEngineCommand& event) override;
  void SetCPU100Mode(bool on) override { cpu100 = on; }
  int ClosedByReplace() const override { return kReplaceSameTarget; }
  const void* ReplaceTarget() const override { return place; }

  TUserControlShowInMap* Control() const { return control; }
  TElementoGPS* Place() const { return place; }

 private:
  void OnLayoutLoaded() override;
  TElementoGPS* place;
  // Owned by the page's tree.
  TUserControlShowInMap* control = nullptr;
  bool cpu100 = false;
};
