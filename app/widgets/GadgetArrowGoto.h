// The arrow to the target: the skin's "commonArrowGoto" turned by the
// bearing of field 313, red while the target is more than 50 away (field
// 317), or a drawn arrow in the foreground colour when the skin has no such
// bitmap. A bearing of -360 (none) leaves only the background. Owned by its
// parent; the application outlives it.
#pragma once

#include <memory>

#include "AppWidget.h"
#include "PDAUIEnginePaintMemo.h"
#include "elements/base/PDAUIEngineElement.h"

class TDibIG;
class TWayfenApp;

class TGadgetArrowGoto : public TAppWidget<TPDAUIEngineElement> {
 public:
  explicit TGadgetArrowGoto(TWayfenApp* app);
  ~TGadgetArrowGoto() override;

  void Paint(IDC& dc, int x, int y) override;

  // Bearing that means "no target".
  static constexpr double kNoBearing = -360.0;
  // The unit of a bearing given in degrees; any other unit is radians.
  static constexpr int32_t kUnitDegrees = 40;
  // Further than this from the target the arrow is red.
  static constexpr double kFarAway = 50.0;

  // The skin's bitmap (owned by the page's resources), or null.
  TDibIG* arrowBitmap = nullptr;

 protected:
  void OnContentLoaded() override;

 private:
  void PaintBitmap(IDC& dc, const TRectIG& outer, double angle, bool far);
  void PaintVector(IDC& dc, const TRectIG& content, double degrees);
  // The red copy of arrowBitmap, made on first need.
  std::unique_ptr<TDibIG> m_redCopy;
  const TDibIG* m_redSource = nullptr;
  // The turned arrow of the last paint, copied back while nothing changes.
  TPDAUIEnginePaintMemo m_memo;
};
