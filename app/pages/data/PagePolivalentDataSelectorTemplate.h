// The layout chooser of a new data page: one row per offered template
// with its field count and picture.
#pragma once

#include <cstdint>

#include "PDAUIEngineEventName.h"
#include "pages/AppPage.h"

class TPDAUIEngineElementListBox;

class TPagePolivalentDataSelectorTemplate : public TAppPage {
 public:
  // The templates offered, in list order (0 and 1 are not).
  static const int32_t kOffered[];
  static const int kOfferedCount;

  // Shows templateNumber selected (none for 0); after "ok" it holds the
  // chosen template.
  TPagePolivalentDataSelectorTemplate(TWayfenApp* app, int32_t templateNumber);

  void OnCommand(TPDAUIEngineCommand& event) override;

  int32_t templateNumber;

 private:
  friend class TTestPeer;
  static const TPDAUIEngineEventRow<TPagePolivalentDataSelectorTemplate> kEvents[];

  void SelectionChanged(TPDAUIEngineCommand&);
  void TakeTemplate(TPDAUIEngineCommand&);
  void Cancel(TPDAUIEngineCommand&);
  void Load(TPDAUIEngineCommand&);
  TPDAUIEngineElementListBox* lstItems = nullptr;
  TPDAUIEngineElement* btnOk = nullptr;
};
