// Filters that change a freshly loaded skin bitmap in place: a theme's image
// rules run them on the bitmaps they name, and widgets may run one directly.
// Every filter works on RGB565 pixels with a separate plane of 8-bit
// transparency values (0 opaque, 255 clear). The caller prepares the bitmap
// with PrepareBitmapForFilters, applies the filters in order and finishes it
// with FinishBitmapAfterFilters.
#pragma once

#include <cstdint>

class TDibIG;

class TPDAUIEngineImageFilter {
 public:
  virtual ~TPDAUIEngineImageFilter() = default;
  // Changes the bitmap in place; a null bitmap is left alone.
  virtual void Apply(TDibIG* bitmap) = 0;
};

// Converts the bitmap to 16 bits with alpha when it has another depth and
// cancels its pre-multiplied alpha. The name is not used. Null stays null.
TDibIG* PrepareBitmapForFilters(TDibIG* bitmap, const char* name);
// Pre-multiplies the alpha again; null is allowed.
void FinishBitmapAfterFilters(TDibIG* bitmap);

class TPDAUIEngineImageFilterOpacity : public TPDAUIEngineImageFilter {
 public:
  explicit TPDAUIEngineImageFilterOpacity(int percent);
  void Apply(TDibIG* bitmap) override;

 private:
  int m_percent;
};

class TPDAUIEngineImageFilterBrightnessContrast : public TPDAUIEngineImageFilter {
 public:
  TPDAUIEngineImageFilterBrightnessContrast(int brightness, int contrast);
  void Apply(TDibIG* bitmap) override;

 private:
  int m_brightness;
  int m_contrast;
};

class TPDAUIEngineImageFilterGrayscale : public TPDAUIEngineImageFilter {
 public:
  void Apply(TDibIG* bitmap) override;
};

class TPDAUIEngineImageFilterFlipH : public TPDAUIEngineImageFilter {
 public:
  void Apply(TDibIG* bitmap) override;
};

class TPDAUIEngineImageFilterInvert : public TPDAUIEngineImageFilter {
 public:
  void Apply(TDibIG* bitmap) override;
};

class TPDAUIEngineImageFilterFill : public TPDAUIEngineImageFilter {
 public:
  // opacity -1 keeps the alpha plane.
  TPDAUIEngineImageFilterFill(int red, int green, int blue, int opacity);
  void Apply(TDibIG* bitmap) override;

 private:
  int m_red;
  int m_green;
  int m_blue;
  int m_opacity;
};

class TPDAUIEngineImageFilterHSL : public TPDAUIEngineImageFilter {
 public:
  // Hue in degrees, saturation in percent, lightness change in percent.
  TPDAUIEngineImageFilterHSL(int hue, int saturation, int lightness);
  void Apply(TDibIG* bitmap) override;

  // The conversions in 1/256 units (hue in 1/256 turns); channels 0..255.
  // The saturation may lie outside 0..256: a theme's value is taken as it
  // stands, and only the resulting channels are clamped.
  static void HslToRgb(int h, int64_t s, int l, int& r, int& g, int& b);
  static void RgbToHsl(int r, int g, int b, int& h, int& s, int& l);

 private:
  int m_hue;
  int m_saturation;
  int m_lightness;
};

class TPDAUIEngineImageFilterColorizeRed : public TPDAUIEngineImageFilter {
 public:
  void Apply(TDibIG* bitmap) override;
};
