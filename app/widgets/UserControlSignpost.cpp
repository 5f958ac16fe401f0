/*
 * Builds a word-wrapped sign from the element's text and style, works out the height it needs and
 * draws it clipped to the content rectangle. Painting and the host's direct build fill the same
 * sign object, so the preferred height follows whichever build came last. Paint rebuilds the sign
 * only for a non-empty label; otherwise it draws what is already there.
 */
#include "UserControlSignpost.h"

#include <algorithm>

#include "DibIG.h"
#include "IDC.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineClipTo.h"

namespace {

constexpr int kInnerPadding = 2;
// The widest a sign is built; a narrower control breaks it at its own width,
// so that no line runs past its edge.
constexpr int kWidestSign = 768;

}  // namespace

TUserControlSignpost::TUserControlSignpost(TWayfenApp* appIn) : TAppUserControl(appIn, "usercontrolSignpost") {
  style.padding.Clear();
  style.padding.pixels[TPDAUIEnginePadding::kInner] = kInnerPadding;
}

int TUserControlSignpost::GetPreferredHeight(int availableWidth) const {
  const TPDAUIEnginePadding& p = style.padding;
  int textHeight = 0;
  if (engine != nullptr && lines > 0) {
    DString probe;
    // The probe has one character per line, so the measured height depends on the font and the
    // line count, not on the text shown.
    for (int i = 0; i < lines; ++i) probe << "*\n";
    const int textWidth = std::max(1, availableWidth - p.GetLeft() - p.GetRight());
    textHeight = std::max(0, engine->GetLinesHeight(probe, font, lines, textWidth));
  }
  // The sign built last may need more than the lines of the font: it keeps its frame.
  const int signHeight = std::max(textHeight + p.GetInner(), m_sign.HeightFor(lines));
  return std::max(minimumHeight, signHeight + p.GetTop() + p.GetBottom());
}

int TUserControlSignpost::SignFontSize() {
  // A scale that is zero or negative counts as 1, which keeps the division defined. A font of 30
  // at scale 1.5 gives 20; fractions are cut off.
  const float scale = UiScale() > 0.0f ? UiScale() : 1.0f;
  return static_cast<int>(font.size / scale);
}

int TUserControlSignpost::BuildSign(const DString& text, int signWidth) {
  TDibIG probe;
  probe.Crea(1, -1, 32);
  IDC dc(&probe);
  m_sign.NewSignPost(dc, text, nullptr, SignFontSize(), font.bold, style.foregrounds[kStateNormal], signWidth,
                     style.padding.GetInner());
  return m_sign.NumLineas();
}

void TUserControlSignpost::Paint(IDC& dc, int ox, int oy) {
  const TRectIG content = ContentRectOf(TRectIG(ox + x, oy + y, ox + x + width, oy + y + height));
  if (content.Width() <= 0 || content.Height() <= 0) return;
  TFontIG* keptFont = dc.GetFont();
  if (font.stockFont != nullptr) dc.SetFont(font.stockFont);
  const int size = SignFontSize();
  const TColorIG colour = style.foregrounds[kStateNormal];
  const int inner = style.padding.GetInner();
  if (!label.IsEmpty()) {
    // Content 1000 pixels wide builds at 768, content 300 wide at 300.
    m_sign.NewSignPost(dc, label, nullptr, size, font.bold, colour, std::min(kWidestSign, content.Width()), inner);
  }
  const TPDAUIEngineBackground& ground = style.backgrounds[kStateNormal];
  const bool opaque = ground.kind != TPDAUIEngineBackground::kNone && ground.alpha > 0;
  const TColorIG keptBk = dc.GetBkColor();
  if (opaque) dc.SetBkColor(ground.color);
  {
    // The inner block ends the clip before the context's own colour and font are put back.
    const zw_paint::ClipTo clip(dc, content);
    m_sign.Pinta(dc, TPointIG(content.left, content.top), opaque, false, size, font.bold, colour, lines, inner);
  }
  dc.SetBkColor(keptBk);
  dc.SetFont(keptFont);
}
