// A road sign of the control's text (set by the pages and controls that
// host it), word-wrapped on a plate in the element's font and colours, at
// most five lines. No background and no children are painted. Owned by
// its box; the application outlives it.
#pragma once

#include "AppWidget.h"
#include "SignPostPaint.h"

class TWayfenApp;

class TUserControlSignpost : public TAppUserControl {
 public:
  explicit TUserControlSignpost(TWayfenApp* app);

  // Five lines of the font at the width less the side paddings, or the
  // sign built last in as many lines when that is higher, the paddings
  // around them; at least the minimum height.
  int GetPreferredHeight(int availableWidth) const override;
  void Paint(IDC& dc, int x, int y) override;

  // The sign built last; an empty text keeps it.
  const TSignPostPaint& Sign() const { return m_sign; }
  // Builds the sign of text at most width pixels wide in the element's
  // font and colour, as its paint draws it, for a host that leaves the
  // element's own text empty; the number of lines it takes.
  int BuildSign(const DString& text, int width);

  int32_t lines = 5;

 private:
  // The font size the sign is built with (unscaled).
  int SignFontSize();

  TSignPostPaint m_sign;
};
