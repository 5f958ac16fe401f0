// The compass: a rose turned against the heading (field 47, or the map's
// own turn while the map is turned by hand) with the
// letters of the four directions and the arrow to the target (field 313),
// a smaller dial, or a horizontal tape, whichever the control's height and
// the skin's bitmaps allow. It repaints itself from its timer while its
// page is on top and the heading moved. Owned by its parent; the
// application outlives it.
#pragma once

#include <cstdint>

#include "AppWidget.h"
#include "PDAUIEnginePaintMemo.h"

class TDibIG;
class TWayfenApp;

class TUserControlCompass : public TAppUserControl {
 public:
  explicit TUserControlCompass(TWayfenApp* app);

  void Paint(IDC& dc, int x, int y) override;
  void OnTimer(uint32_t interval, uint32_t now) override;

  static constexpr uint32_t kTickMs = 50;
  // A turn of more than this many degrees repaints at once ...
  static constexpr int kTurnToRepaint = 5;
  // ... and anything after this long.
  static constexpr uint32_t kRepaintMs = 750;

  int32_t drawnHeading = 0;
  int32_t ticksSincePaint = 0;

 protected:
  void OnContentLoaded() override;

 private:
  enum Picture { kRose, kDial, kTape, kPictureCount };
  // The heading in degrees, 0 without one; the map's turn when it has one.
  double Heading() const;
  void PaintRose(IDC& dc, const TRectIG& content, double heading);
  void PaintLetters(IDC& dc, const TRectIG& rose, double turn);
  void PaintDial(IDC& dc, const TRectIG& content, double heading);
  void PaintTape(IDC& dc, const TRectIG& content, double heading);
  TDibIG* m_rose = nullptr;
  TDibIG* m_roseArrow = nullptr;
  TDibIG* m_dialBack = nullptr;
  TDibIG* m_dialFront = nullptr;
  TDibIG* m_tape = nullptr;
  TDibIG* m_tapeFront = nullptr;
  TDibIG* m_tapeFront2 = nullptr;
  // The turned rose, or the dial, of the last paint, copied back while
  // neither the heading nor what lies under it changes.
  TPDAUIEnginePaintMemo m_memo;
};
