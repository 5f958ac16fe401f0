/*
 * Draws a compass in one of three forms, a turning rose, a smaller dial or a sliding tape, chosen
 * by the control's size and the skin pictures at hand. OnContentLoaded fetches the pictures and
 * starts the timer. OnTimer asks for a repaint once the heading has turned far enough or enough
 * time has passed, both measured from what Paint last noted. The pictures turn or slide by the
 * negative heading, so that the heading itself points up or lies in the middle.
 */
#include "UserControlCompass.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "DibIG.h"
#include "IDC.h"
#include "Matriz3RodAdv.h"
#include "PDAUIEngine.h"
#include "VisorPocket.h"
#include "WayfenApp.h"
#include "WidgetSupport.h"
#include "fonts/PDAUIEngineTextFlags.h"
#include "elements/PDAUIEngineElementPage.h"
#include "PDAUIEngineClipTo.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kFontSize = 18;
constexpr int kSmallerLetters = 6;
constexpr int kLetterRadiusGrowth = 4;
constexpr int kLetterCircleLimit = 24;
constexpr int kRoseHeight = 64;
constexpr int kDialHeight = 37;
constexpr int kDialWidth = 100;
constexpr int kTapeWidth = 360;
constexpr int kTapeHeight = 32;

// Radians in -pi .. pi.
double Wrapped(double radians) {
  // The fmod of an infinity or a NaN is NaN, and casting that to an int later on would be
  // undefined.
  if (!std::isfinite(radians)) return 0.0;
  double r = std::fmod(radians, 2 * kPi);
  // 270 degrees, about 4.71, comes back as -1.57: the same direction, the short way round.
  if (r > kPi) r -= 2 * kPi;
  if (r < -kPi) r += 2 * kPi;
  return r;
}

TRectIG Whole(const TDibIG& bitmap) {
  return TRectIG(0, 0, bitmap.Width(), bitmap.AbsHeight());
}

bool Usable(const TDibIG* bitmap) {
  return bitmap != nullptr && bitmap->Width() > 0 && bitmap->AbsHeight() > 0;
}

// The bitmap at the scale, centred in box and shrunk evenly to fit it.
TRectIG CentredFit(const TRectIG& box, const TDibIG& bitmap, float scale) {
  double w = bitmap.Width() * scale, h = bitmap.AbsHeight() * scale;
  // The 1.0 keeps a picture from growing beyond the scale, and max keeps a zero size from
  // dividing. At scale 1, 200 x 100 in a box of 100 x 100 shrinks by 0.5 to 100 x 50 and starts 25
  // below the top.
  const double shrink = std::min({1.0, box.Width() / std::max(w, 1.0), box.Height() / std::max(h, 1.0)});
  w *= shrink;
  h *= shrink;
  const int left = box.left + static_cast<int>((box.Width() - w) / 2);
  const int top = box.top + static_cast<int>((box.Height() - h) / 2);
  return TRectIG(left, top, left + static_cast<int>(w), top + static_cast<int>(h));
}

void Turned(IDC& dc, const TRectIG& place, const TDibIG& bitmap, double angle) {
  if (place.Width() <= 0 || place.Height() <= 0) return;
  const TRectIG source = Whole(bitmap);
  const TMatriz3RodAdv turn(place, source, angle);
  TAdvStetchDIBitsData data;
  data.modo = kAdvOpacidad | kAdvAlphaPixel;
  data.alpha = 255;
  data.rotacion = &turn;
  dc.StretchDIBits_Adv(place, source, &bitmap, data);
}

}  // namespace

TUserControlCompass::TUserControlCompass(TWayfenApp* appIn) : TAppUserControl(appIn, "usercontrolCompass") {
  font.size = kFontSize;
  font.bold = true;
  timerInterval = kTickMs;
}

void TUserControlCompass::OnContentLoaded() {
  m_rose = SkinBitmap("commonCompas");
  m_roseArrow = SkinBitmap("commonCompasArrow1");
  m_dialBack = SkinBitmap("commonCompas3Background");
  m_dialFront = SkinBitmap("commonCompas3Foreground");
  m_tape = SkinBitmap("commonCompas2Background");
  m_tapeFront = SkinBitmap("commonCompas2Foreground");
  m_tapeFront2 = SkinBitmap("commonCompas2Foreground2");
  // The memo keys are built from the picture pointers, and a newly loaded picture may lie at the
  // address of an old one.
  m_memo.Clear();
  timerInterval = kTickMs;
  if (engine != nullptr) StartTimer();
}

double TUserControlCompass::Heading() const {
  // A map turned by hand points the turned course up: the rose shows
  // where north went. Within one turn, so that whole degrees of it always
  // fit an int.
  const TVisor_ZuntemapPocket* view = app != nullptr ? app->EngineDoor().MapView() : nullptr;
  if (view != nullptr && view->GetRotacion() != 0.0) return view->GetRotacion();
  return std::fmod(widgets::FieldNumber(app, 47, 0.0), 360.0);
}

void TUserControlCompass::OnTimer(uint32_t, uint32_t) {
  if (engine == nullptr || GetPage() == nullptr) return;
  TPDAUIEngineElementPage* top = engine->TopPage();
  TPDAUIEngineElementPage* mine = GetPage();
  // A control in a page hosted by the top page counts as on top.
  bool onTop = top == mine;
  for (TPDAUIEngineElement* e = mine; !onTop && e != nullptr; e = e->parent) onTop = e->GetPage() == top;
  if (!onTop || !IsShown()) return;
  ++ticksSincePaint;
  const int heading = static_cast<int>(Heading());
  // Headings of 359 and 2 differ by 357, which the next line turns into 3, so crossing north does
  // not count as a big turn.
  int turn = std::abs(heading - drawnHeading) % 360;
  turn = std::min(turn, 360 - turn);
  if (turn > kTurnToRepaint || static_cast<uint32_t>(ticksSincePaint) * timerInterval > kRepaintMs) Invalidate();
}

void TUserControlCompass::Paint(IDC& dc, int ox, int oy) {
  TAppUserControl::Paint(dc, ox, oy);
  const double heading = Heading();
  // Noted even when there is no room to draw, so that OnTimer starts its count again instead of
  // asking for a repaint at each tick.
  drawnHeading = static_cast<int>(heading);
  ticksSincePaint = 0;
  const TRectIG content = widgets::ContentRect(*this, ox, oy);
  if (content.Width() <= 0 || content.Height() <= 0) return;
  const float s = widgets::SkinScale();
  // At scale 1 with all pictures there, a height of 80 takes the rose, 50 the dial, and 30 the
  // tape if the width is at least 100, else the dial. Without its picture a form is passed over
  // for the next.
  if (height > kRoseHeight * s && Usable(m_rose)) {
    PaintRose(dc, content, heading);
  } else if (Usable(m_dialBack) && Usable(m_dialFront) && (height > kDialHeight * s || width < kDialWidth * s)) {
    PaintDial(dc, content, heading);
  } else if (Usable(m_tape)) {
    PaintTape(dc, content, heading);
  }
}

void TUserControlCompass::PaintRose(IDC& dc, const TRectIG& content, double heading) {
  const float s = widgets::SkinScale();
  const int inset = static_cast<int>(2 * s);
  const TRectIG box(content.left + inset, content.top + inset, content.right - inset, content.bottom - inset);
  const TRectIG rose = CentredFit(box, *m_rose, s);
  const double turn = Wrapped(-heading * kPi / 180.0);
  TPDAUIEnginePaintMemo::Key key;
  key.Add(m_rose).Add(turn).Add(rose);
  // Only the turned rose goes through the memo. The letters and the arrow are drawn over it at
  // each paint, so a new bearing needs no new key.
  m_memo.Draw(dc, rose, key, [&] { Turned(dc, rose, *m_rose, turn); });
  PaintLetters(dc, rose, turn);
  const TValCampo bearing = widgets::ReadField(app, 313);
  if (Usable(m_roseArrow) && bearing.TieneValor() && bearing.numero > -360.0) {
    Turned(dc, CentredFit(box, *m_roseArrow, s), *m_roseArrow, bearing.numero * kPi / 180.0);
  }
}

void TUserControlCompass::PaintLetters(IDC& dc, const TRectIG& rose, double turn) {
  if (engine == nullptr) return;
  TPDAUIEngineFontDescription letters = font;
  double radius = std::min(rose.Width(), rose.Height()) / 2.0 - font.size / 2.0;
  int cx = (rose.left + rose.right) / 2, cy = (rose.top + rose.bottom) / 2;
  // A rose 64 across with font size 18 gives 32 - 9 = 23, so the letters shrink to 12 and move out
  // to 27; at 70 across the radius is 26 and they stay at 18.
  if (radius > kLetterCircleLimit) {
    ++cy;
  } else {
    letters.size = std::max(1, font.size - kSmallerLetters);
    radius += kLetterRadiusGrowth;
  }
  static const char* const kLetters[] = {"N", "E", "S", "W"};
  for (int i = 0; i < 4; ++i) {
    // Angles run clockwise from the top, a quarter turn per letter, and y grows downwards, hence
    // the sine for x and the minus before the cosine for y.
    const double a = turn + i * kPi / 2;
    const int lx = cx + static_cast<int>(std::lround(radius * std::sin(a)));
    const int ly = cy - static_cast<int>(std::lround(radius * std::cos(a)));
    TRectIG place(lx - letters.size, ly - letters.size, lx + letters.size, ly + letters.size);
    engine->DrawText(&dc, DString(kLetters[i]), &place, letters, style.foregrounds[kStateNormal], nullptr,
                     kTextCenter | kTextVCenter, 1);
  }
}

void TUserControlCompass::PaintDial(IDC& dc, const TRectIG& content, double heading) {
  const float s = widgets::SkinScale();
  const TRectIG place = CentredFit(content, *m_dialBack, s);
  const double turn = Wrapped(-heading * kPi / 180.0);
  TPDAUIEnginePaintMemo::Key key;
  key.Add(m_dialBack).Add(m_dialFront).Add(turn).Add(place);
  m_memo.Draw(dc, place, key, [&] {
    dc.StretchDIBits_Transparent(place, Whole(*m_dialBack), m_dialBack, TColorIG(widgets::kSkinTransparent));
    Turned(dc, place, *m_dialFront, turn);
  });
}

void TUserControlCompass::PaintTape(IDC& dc, const TRectIG& content, double heading) {
  const float s = widgets::SkinScale();
  const int w = static_cast<int>(kTapeWidth * s), h = static_cast<int>(kTapeHeight * s);
  // Past this point w is at least 1; with 0 the loops that step by w might never end.
  if (w <= 0 || h <= 0) return;
  const int top = content.top + (content.Height() - h) / 2;
  // A full turn is one strip width: at heading 90 and a width of 360 the strip moves about 90 to
  // the left, which brings the part a quarter turn on to the middle.
  const int shift = static_cast<int>(w * Wrapped(-heading * kPi / 180.0) / (2 * kPi));
  const TRectIG source(0, 0, kTapeWidth, kTapeHeight);
  const TColorIG key(widgets::kSkinTransparent);
  const zw_paint::ClipTo clip(dc, content);
  // The strip starts half a turn left of the middle, so north shows there
  // at a heading of 0; it repeats to cover the whole width.
  int left = (content.left + content.right) / 2 - w / 2 + shift;
  while (left > content.left) left -= w;
  for (; left < content.right; left += w) {
    dc.StretchDIBits_Transparent(TRectIG(left, top, left + w, top + h), source, m_tape, key);
  }
  // The foregrounds take no shift: they stay centred while the strip slides under them.
  const int middle = (content.left + content.right) / 2;
  if (Usable(m_tapeFront)) {
    dc.StretchDIBits_Transparent(TRectIG(middle - w / 2, top, middle + w / 2, top + h), Whole(*m_tapeFront),
                                 m_tapeFront, key);
  }
  if (Usable(m_tapeFront2) && content.Width() > w) {
    dc.StretchDIBits_Transparent(TRectIG(middle - w / 2, content.top + 1, middle + w / 2, content.bottom),
                                 Whole(*m_tapeFront2), m_tapeFront2, key);
  }
}
