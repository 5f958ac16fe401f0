// What is under the current position: the place there (field 374) with its
// description, the receiver's state (fields 46 and 330) while the
// manoeuvre display is on, else the compass or the file on show. Owned by its parent; the
// application outlives it.
#pragma once

#include <cstdint>

#include "AppWidget.h"

class TWayfenApp;

class TUserControlMapInfoCurrent : public TAppUserControl {
 public:
  explicit TUserControlMapInfoCurrent(TWayfenApp* app);

  void Paint(IDC& dc, int x, int y) override;
  void OnMouseUp(int x, int y, int button, bool& handled) override;
  // "showMore": the place's attachments, or the tap's own action without any.
  void OnCommand(TPDAUIEngineCommand& event) override;

  // Refreshes the children; true when one of them changed visibility.
  bool Refresh();
  // The receiver's state as the label shows it: "{E217}: " and the state.
  DString ReceiverText(int state);

  static constexpr uint32_t kRefreshMs = 1000;

  TPDAUIEngineElement* valueLabel = nullptr;
  TPDAUIEngineElement* moreButton = nullptr;
  TPDAUIEngineElement* compass = nullptr;

 protected:
  void OnContentLoaded() override;
};
