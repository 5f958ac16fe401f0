/*
 * Recolours, fades or mirrors a bitmap in place, working on 16-bit pixels and a separate alpha
 * plane with one byte per pixel. PrepareBitmapForFilters must come first: it brings the bitmap to
 * that form and cancels premultiplied colours. The Apply methods then change it, and
 * FinishBitmapAfterFilters premultiplies it again. Each Apply reaches the buffer through PlanesOf,
 * so a bitmap that was not prepared to 16 bits stays unchanged.
 */
#include "PDAUIEngineImageFilter.h"

#include <algorithm>
#include <cstdint>

#include "DibIG.h"

namespace {

int Clamp(int v, int lo, int hi) {
  return std::min(std::max(v, lo), hi);
}

int64_t Clamp64(int64_t v, int64_t lo, int64_t hi) {
  return std::min(std::max(v, lo), hi);
}

// The 16-bit pixels and the alpha plane of a prepared bitmap; count is the
// number of pixel slots of the buffer (row padding included).
struct Planes {
  uint16_t* pixels = nullptr;
  uint8_t* alpha = nullptr;
  int count = 0;
};

Planes PlanesOf(TDibIG* bitmap) {
  Planes planes;
  // Null planes with a count of 0 make the callers' loops do nothing.
  if (bitmap == nullptr || bitmap->IsEmpty() || bitmap->BitsPerPixel() != 16) return planes;
  TGetTDibBits bits(*bitmap);
  planes.pixels = static_cast<uint16_t*>(bits.GetBits());
  planes.alpha = bits.GetBitsAlpha();
  planes.count = bitmap->BufferBytes() / 2;
  return planes;
}

// Channels widened to 8 bits and packed back.
struct Rgb8 {
  int r;
  int g;
  int b;
};

// The low bits stay zero, so full red is 248 and full green 252. Pack drops those bits again, so
// an untouched pixel comes back exact.
Rgb8 Unpack(uint16_t p) {
  return {((p >> 11) & 31) * 8, ((p >> 5) & 63) * 4, (p & 31) * 8};
}

// Channels must already lie in 0 to 255: nothing is masked, and a larger value would spill into
// its neighbour.
uint16_t Pack(int r8, int g8, int b8) {
  return static_cast<uint16_t>(((r8 >> 3) << 11) | ((g8 >> 2) << 5) | (b8 >> 3));
}

template <class F>
void ForEachPixel(TDibIG* bitmap, F f) {
  const Planes planes = PlanesOf(bitmap);
  for (int i = 0; i < planes.count; ++i) planes.pixels[i] = f(planes.pixels[i]);
}

template <class T>
void MirrorRow(T* row, int width) {
  for (int j = 0; j < width / 2; ++j) std::swap(row[j], row[width - 1 - j]);
}

}  // namespace

TDibIG* PrepareBitmapForFilters(TDibIG* bitmap, const char*) {
  if (bitmap == nullptr) return nullptr;
  if (bitmap->BitsPerPixel() != 16) bitmap->ConvertDIB_16xAlpha();
  bitmap->Cancel_PreMultiplied();
  return bitmap;
}

void FinishBitmapAfterFilters(TDibIG* bitmap) {
  if (bitmap != nullptr) bitmap->Set_PreMultiplied();
}

TPDAUIEngineImageFilterOpacity::TPDAUIEngineImageFilterOpacity(int percent)
    : m_percent(Clamp(percent, 0, 100)) {}

void TPDAUIEngineImageFilterOpacity::Apply(TDibIG* bitmap) {
  const Planes planes = PlanesOf(bitmap);
  if (planes.alpha == nullptr) return;
  for (int i = 0; i < planes.count; ++i) {
    const int a = planes.alpha[i];
    // Scales the distance from 255: at 50 percent an alpha of 55 becomes 255 - 200 * 50 / 100 =
    // 155.
    planes.alpha[i] = static_cast<uint8_t>(Clamp(255 - (255 - a) * m_percent / 100, 0, 255));
  }
}

TPDAUIEngineImageFilterBrightnessContrast::TPDAUIEngineImageFilterBrightnessContrast(int brightness,
                                                                                     int contrast)
    : m_brightness(Clamp(brightness, -100, 100)), m_contrast(Clamp(contrast, -100, 100)) {}

void TPDAUIEngineImageFilterBrightnessContrast::Apply(TDibIG* bitmap) {
  const int offset = static_cast<int>(m_brightness * 1.27);
  const float base = static_cast<float>((m_contrast + 100) * 0.01);
  // The factor is 0 at contrast -100, 1 at 0 and 4 at 100. Channels stretch around 127, so full
  // contrast alone turns 136 into 9 * 4 + 127 = 163.
  const float k = base * base;
  auto channel = [&](int v) { return Clamp(static_cast<int>((v + offset - 127) * k) + 127, 0, 255); };
  ForEachPixel(bitmap, [&](uint16_t p) {
    const Rgb8 c = Unpack(p);
    return Pack(channel(c.r), channel(c.g), channel(c.b));
  });
}

void TPDAUIEngineImageFilterGrayscale::Apply(TDibIG* bitmap) {
  ForEachPixel(bitmap, [](uint16_t p) {
    const Rgb8 c = Unpack(p);
    const int grey = (c.r + c.g + c.b) / 3;
    return Pack(grey, grey, grey);
  });
}

void TPDAUIEngineImageFilterFlipH::Apply(TDibIG* bitmap) {
  const Planes planes = PlanesOf(bitmap);
  if (planes.pixels == nullptr) return;
  // Counted in pixels, and may exceed the width. Mirroring only the width keeps the row padding at
  // the end.
  const int pitch = bitmap->LineBytes() / 2;
  const int rows = bitmap->AbsHeight();
  const int width = bitmap->Width();
  for (int y = 0; y < rows; ++y) {
    MirrorRow(planes.pixels + y * pitch, width);
    if (planes.alpha != nullptr) MirrorRow(planes.alpha + y * pitch, width);
  }
}

// Works on the packed channel widths, so nothing is rounded and a second pass restores the pixel.
void TPDAUIEngineImageFilterInvert::Apply(TDibIG* bitmap) {
  ForEachPixel(bitmap, [](uint16_t p) {
    const int r5 = 31 - ((p >> 11) & 31);
    const int g6 = 63 - ((p >> 5) & 63);
    const int b5 = 31 - (p & 31);
    return static_cast<uint16_t>((r5 << 11) | (g6 << 5) | b5);
  });
}

// The opacity stays unclamped because Apply reads -1 as leaving the alpha plane alone.
TPDAUIEngineImageFilterFill::TPDAUIEngineImageFilterFill(int red, int green, int blue, int opacity)
    : m_red(Clamp(red, 0, 255)), m_green(Clamp(green, 0, 255)), m_blue(Clamp(blue, 0, 255)),
      m_opacity(opacity) {}

void TPDAUIEngineImageFilterFill::Apply(TDibIG* bitmap) {
  const Planes planes = PlanesOf(bitmap);
  const uint16_t colour = Pack(m_red, m_green, m_blue);
  for (int i = 0; i < planes.count; ++i) planes.pixels[i] = colour;
  if (m_opacity == -1 || planes.alpha == nullptr) return;
  // Turns 0 to 255 into whole percent: 128 gives 50, so an alpha of 55 becomes 155.
  const int64_t scaled = int64_t(m_opacity) * 100 / 255;
  for (int i = 0; i < planes.count; ++i) {
    const int64_t a = 255 - scaled * (255 - planes.alpha[i]) / 100;
    planes.alpha[i] = static_cast<uint8_t>(a < 0 ? 0 : a > 255 ? 255 : a);
  }
}

TPDAUIEngineImageFilterHSL::TPDAUIEngineImageFilterHSL(int hue, int saturation, int lightness)
    : m_hue(hue), m_saturation(saturation), m_lightness(lightness) {}

// Every pixel takes the set hue and saturation; only its lightness survives, shifted by dl. Hue
// 120 becomes 85, saturation 100 becomes 256 and lightness 100 becomes 128.
void TPDAUIEngineImageFilterHSL::Apply(TDibIG* bitmap) {
  // Theme values are not clamped. The hue and the lightness change are kept
  // within what changes the result (a hue past a full turn greys, a change
  // past twice the range saturates); the saturation is taken whole.
  const int h = static_cast<int>(Clamp64(int64_t(m_hue) * 256 / 360, -1, 2048));
  const int64_t s = static_cast<int64_t>(m_saturation * 256.0 * 0.01);
  const int dl = static_cast<int>(Clamp64(static_cast<int64_t>(m_lightness * 256.0 * 0.005), -512, 512));
  ForEachPixel(bitmap, [&](uint16_t p) {
    const Rgb8 c = Unpack(p);
    const int l = (std::max({c.r, c.g, c.b}) + std::min({c.r, c.g, c.b})) / 2;
    int r = 0;
    int g = 0;
    int b = 0;
    HslToRgb(h, s, Clamp(l + dl, 0, 256), r, g, b);
    return Pack(r, g, b);
  });
}

// In 64 bits: with a saturation of any int percentage the products stay
// below 2^60 (v below 2^41, sv x v below 2^51).
void TPDAUIEngineImageFilterHSL::HslToRgb(int h, int64_t s, int l, int& r, int& g, int& b) {
  // Grey is the result of both early returns below: a v under 1, which must not reach the
  // division, and a hue outside the six sextants.
  r = g = b = Clamp(l, 0, 255);
  const int64_t lum = l;
  const int64_t v = lum <= 128 ? (lum * (s + 256)) >> 8 : s + lum - ((s * lum) >> 8);
  if (v < 1) return;
  const int64_t m = 2 * lum - v;
  const int64_t sv = (v - m) * 256 / v;
  const int h6 = h * 6;
  const int sextant = h6 >> 8;
  if (sextant > 5 || sextant < 0) return;
  // For h 85, s 256 and l 128, v is 256 and m is 0. Then h6 is 510, giving sextant 1 and fract
  // 254, and the row (2, 256, 0) clamps to (2, 255, 0), a green.
  const int64_t fract = (int64_t(h6 - sextant * 256) * sv * v) >> 16;
  const int64_t mid1 = m + fract;
  const int64_t mid2 = v - fract;
  const int64_t table[6][3] = {{v, mid1, m}, {mid2, v, m}, {m, v, mid1}, {m, mid2, v}, {mid1, m, v}, {v, m, mid2}};
  r = static_cast<int>(Clamp64(table[sextant][0], 0, 255));
  g = static_cast<int>(Clamp64(table[sextant][1], 0, 255));
  b = static_cast<int>(Clamp64(table[sextant][2], 0, 255));
}

void TPDAUIEngineImageFilterHSL::RgbToHsl(int r, int g, int b, int& h, int& s, int& l) {
  const int mx = std::max({r, g, b});
  const int mn = std::min({r, g, b});
  l = (mx + mn) >> 1;
  h = s = 0;
  const int d = mx - mn;
  if (d == 0) return;
  s = l <= 128 ? (d << 8) / (mx + mn) : (d << 8) / std::max(1, 512 - mx - mn);
  int sixths = 0;
  if (mx == r) {
    sixths = ((g - b) << 8) / d;
  } else if (mx == g) {
    sixths = 512 + (((b - r) << 8) / d);
  } else {
    sixths = 1024 + (((r - g) << 8) / d);
  }
  // A sixth of the circle spans 256 units. A red maximum with more blue than green gives a
  // negative value, which adding 256 wraps round: -128 / 6 = -21 becomes 235.
  h = ((sixths / 6) + 256) % 256;
}

void TPDAUIEngineImageFilterColorizeRed::Apply(TDibIG* bitmap) {
  ForEachPixel(bitmap, [](uint16_t p) {
    // Green has six bits, so the five-bit channels count double. The largest sum, 63 + 62 + 62 =
    // 187, gives 31, which still fits red's five bits.
    const int v = (((p >> 5) & 63) + 2 * (p & 31) + 2 * ((p >> 11) & 31)) / 6;
    return static_cast<uint16_t>(v << 11);
  });
}
