// Shows a titled text, in a label or in the skin's signpost control;
// "cancel" closes it.
#pragma once

#include "DialogPage.h"


class TPageTextViewer : public TDialogPage {
 public:
  TPageTextViewer(TWayfenApp* app, const char* title, const char* text, bool signpost);

  void OnCommand(TPDAUIEngineCommand& event) override;
  // The wheel scrolls the text wherever the pointer is.
  void OnMouseWheel(int x, int y, int delta) override;

  DString title;
  DString text;
  uint8_t signpost;

 private:
  friend class TTestPeer;
  static const TPDAUIEngineEventRow<TPageTextViewer> kEvents[];

  void Load(TPDAUIEngineCommand&);
  // Found at "load"; any of them may be missing from a skin.
  TPDAUIEngineElement* boxContainer = nullptr;
  TPDAUIEngineElement* lblTitle = nullptr;
  TPDAUIEngineElement* lblText = nullptr;
  TPDAUIEngineElement* usercontrolSignpost = nullptr;
};
