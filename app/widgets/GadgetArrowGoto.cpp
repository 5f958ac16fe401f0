/*
 * Paints an arrow turned by the bearing that is read afresh at each paint. Paint draws the frame,
 * stops there when there is no bearing, and then chooses between the skin's bitmap and a vector
 * arrow. PaintBitmap picks the normal or the red picture and sends the turned blit through a memo,
 * which must be cleared when the bitmap is loaded again. The red copy is kept between paints and
 * tied to the bitmap it was made from.
 */
#include "GadgetArrowGoto.h"

#include <algorithm>
#include <cmath>

#include "DibIG.h"
#include "IDC.h"
#include "Matriz3RodAdv.h"
#include "WidgetSupport.h"
#include "skin/PDAUIEngineImageFilter.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// The blit flags of a turned arrow: blended by its own alpha, at an opacity.
constexpr uint32_t kArrowBlit = kAdvOpacidad | kAdvAlphaPixel;

}  // namespace

TGadgetArrowGoto::TGadgetArrowGoto(TWayfenApp* appIn) : TAppWidget(appIn) {
  widgets::SetPadding(*this, static_cast<int>(widgets::SkinScale()));
}

TGadgetArrowGoto::~TGadgetArrowGoto() = default;

void TGadgetArrowGoto::OnContentLoaded() {
  arrowBitmap = SkinBitmap("commonArrowGoto");
  // The remembered picture was turned from the bitmap of the previous load.
  m_memo.Clear();
}

void TGadgetArrowGoto::Paint(IDC& dc, int ox, int oy) {
  const TRectIG outer = widgets::OuterRect(*this, ox, oy);
  PaintStateFrame(dc, outer, VisualState());
  const TValCampo bearing = widgets::ReadField(app, 313);
  if (!bearing.TieneValor() || bearing.numero == kNoBearing) return;
  if (arrowBitmap == nullptr || arrowBitmap->Width() <= 0) {
    PaintVector(dc, widgets::ContentRect(*this, ox, oy), bearing.numero);
    return;
  }
  // The rotation takes radians: 90 degrees becomes about 1.571, while other units pass unchanged.
  const double angle = bearing.unidad == kUnitDegrees ? bearing.numero * kPi / 180.0 : bearing.numero;
  PaintBitmap(dc, outer, angle, widgets::FieldNumber(app, 317, 0.0) > kFarAway);
}

void TGadgetArrowGoto::PaintBitmap(IDC& dc, const TRectIG& outerIn, double angle, bool far) {
  TRectIG outer = outerIn;
  // For an excess of 5 the left side moves by 2 and the right by 3, so the odd pixel is not lost
  // and the width equals the height.
  const int excess = outer.Width() - outer.Height();
  if (excess > 0) {
    // A wide element keeps the arrow in a centred square.
    outer.left += excess / 2;
    outer.right -= excess - excess / 2;
  }
  if (outer.Width() <= 0 || outer.Height() <= 0) return;
  const TDibIG* drawn = arrowBitmap;
  if (far) {
    // The filter works on a copy, so the skin's own bitmap keeps its colours for when the target
    // is near again. The source is noted only after success, so a failed copy is tried again at
    // the next paint.
    if (m_redCopy == nullptr || m_redSource != arrowBitmap) {
      m_redCopy = std::make_unique<TDibIG>();
      if (!m_redCopy->Asigna(*arrowBitmap)) return;
      PrepareBitmapForFilters(m_redCopy.get(), nullptr);
      TPDAUIEngineImageFilterColorizeRed().Apply(m_redCopy.get());
      FinishBitmapAfterFilters(m_redCopy.get());
      m_redSource = arrowBitmap;
    }
    drawn = m_redCopy.get();
  } else if (arrowBitmap->BitsPerPixel() != 16) {
    // This converts the page's bitmap itself, not a copy; the depth test skips it once the bitmap
    // has 16 bits.
    arrowBitmap->ConvertDIB_16xAlpha();
  }
  const TRectIG source(0, 0, drawn->Width(), drawn->AbsHeight());
  const TMatriz3RodAdv turn(outer, source, angle);
  TAdvStetchDIBitsData data;
  data.modo = kArrowBlit;
  data.alpha = 255;
  data.rotacion = &turn;
  TPDAUIEnginePaintMemo::Key key;
  // The key holds what decides the turned picture. The red and normal bitmaps are different
  // objects, so crossing the distance limit changes the key as well.
  key.Add(drawn).Add(angle).Add(drawn->Width()).Add(drawn->AbsHeight()).Add(outer);
  m_memo.Draw(dc, outer, key, [&] { dc.StretchDIBits_Adv(outer, source, drawn, data); });
}

void TGadgetArrowGoto::PaintVector(IDC& dc, const TRectIG& content, double degrees) {
  const int w = content.Width(), h = content.Height();
  if (w <= 0 || h <= 0) return;
  const TPointIG centre(content.left + w / 2, content.top + h / 2);
  const double radius = 5.0 / 12.0 * std::min(w, h);
  // Screen y grows downwards, so the added 90 degrees make bearing 0 upright: the first point
  // passed to Flecha lies below the centre and the second above. In a 48 by 48 content the radius
  // is 20 and the arrow 40 long.
  const double a = (degrees + 90.0) * kPi / 180.0;
  const int dx = static_cast<int>(std::lround(radius * std::cos(a)));
  const int dy = static_cast<int>(std::lround(radius * std::sin(a)));
  const TColorIG colour = style.foregrounds[kStateNormal];
  dc.SetBrush(colour);
  dc.SetPen(colour, 1);
  dc.Flecha(TPointIG(centre.x + dx, centre.y + dy), TPointIG(centre.x - dx, centre.y - dy), 10, 10, true, 0, -1, 0.25);
}
