// The speed-camera warner's full page: a fixed set of data fields in large
// items, two alternative boxes that follow whether the next manoeuvre
// (field 319) holds an object, and buttons for the options menu, the status
// page, the map and quitting.
#pragma once

#include <cstdint>

#include "PDAUIEngineEventName.h"
#include "pages/AppPage.h"

class TPDAUIEngineElementBox;

class TPageRadars : public TAppPage {
 public:
  static constexpr uint32_t kRefreshMs = 500;
  static constexpr int kTemplateCount = 4;
  // The fields of the page, in the order they fill its containers.
  static constexpr int32_t kFields[] = {47, 352, 351, 319, 21, 98, 379, 306, 41, 86};

  explicit TPageRadars(TWayfenApp* app);

  void Paint(IDC& dc, int x, int y) override;
  void OnTimer(uint32_t interval, uint32_t now) override;
  void OnCommand(TPDAUIEngineCommand& event) override;

  // The fields placed, in container order.
  int PlacedCount() const { return m_placed; }

 private:
  friend class TTestPeer;
  void OnLayoutLoaded() override;
  static const TPDAUIEngineEventRow<TPageRadars> kEvents[];

  void ShowStatusPage(TPDAUIEngineCommand&);
  void StatusPageClosed(TPDAUIEngineCommand&);
  void ShowOptions(TPDAUIEngineCommand&);
  void Cancel(TPDAUIEngineCommand&);
  void ReturnToMap(TPDAUIEngineCommand&);
  void Quit(TPDAUIEngineCommand&);
  void BuildFields();
  // The template for a container of that class (the first one for others).
  TPDAUIEngineElementBox* TemplateFor(const DString& containerClass) const;
  TPDAUIEngineElementBox* NewFieldBox(const DString& containerClass, int32_t field);
  // Shows the alternative box that field 319 asks for; true when either
  // visibility changed.
  bool ChooseAlternative();

  TPDAUIEngineElement* lblTitle = nullptr;
  TPDAUIEngineElement* boxBiestable1 = nullptr;
  TPDAUIEngineElement* boxBiestable2 = nullptr;
  TPDAUIEngineElementBox* boxFieldTemplates[kTemplateCount] = {};
  TPDAUIEngineElement* btnOptions = nullptr;
  TPDAUIEngineElement* btnQuit = nullptr;
  TPDAUIEngineElement* btnMap = nullptr;
  int m_placed = 0;
};
