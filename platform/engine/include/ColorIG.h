// Colours of the engine: red, green, blue and an opacity.
//
// The 32-bit value of a colour (GetRGB, the numeric constructor) is
// 0x00BBGGRR: red in the low byte, no alpha. Alpha is opacity: 255 is
// opaque, 0 fully transparent.
#pragma once

#include <cstdint>

class TColorIG {
 public:
  constexpr TColorIG() = default;
  constexpr TColorIG(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255)
      : red(r), green(g), blue(b), alpha(a) {}
  // From a 0x00BBGGRR value; the colour is opaque.
  constexpr TColorIG(uint32_t rgb)
      : red(rgb & 0xFF), green((rgb >> 8) & 0xFF), blue((rgb >> 16) & 0xFF), alpha(255) {}

  // Reads a skin colour text: "#RRGGBB", "#RRGGBBAA" (hexadecimal, either
  // case) or a CSS colour name ("red", "DarkSlateGray", "transparent"...,
  // any case); blanks around the text are ignored. A text without alpha
  // gives alpha 255. On success the colour (alpha included) is set and
  // *alphaOut, when given, receives the alpha. An unreadable text changes
  // nothing and returns false.
  bool DecodeFromString(const char* text, int* alphaOut = nullptr);

  // The complementary colour (255 - each of red, green, blue); alpha kept.
  TColorIG Negative() const;
  // alpha is clamped to 0..255.
  void SetAlpha(int a);

  constexpr uint32_t GetRGB() const {
    return static_cast<uint32_t>(red) | (static_cast<uint32_t>(green) << 8) |
           (static_cast<uint32_t>(blue) << 16);
  }
  // Same red, green and blue (alpha not compared).
  constexpr bool SameRGB(const TColorIG& o) const {
    return red == o.red && green == o.green && blue == o.blue;
  }
  constexpr bool operator==(const TColorIG& o) const { return SameRGB(o) && alpha == o.alpha; }
  constexpr bool operator!=(const TColorIG& o) const { return !(*this == o); }

  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  uint8_t alpha = 255;
};

// The engine's named colours.
class TColoresIG {
 public:
  static constexpr TColorIG F_Black{0, 0, 0};
  static constexpr TColorIG F_White{255, 255, 255};
  static constexpr TColorIG F_Gray{128, 128, 128};
  static constexpr TColorIG F_LtRed{255, 128, 128};
  static constexpr TColorIG F_LtBlue{128, 128, 255};
  // The usual transparency colour of skin bitmaps.
  static constexpr TColorIG F_Magenta{255, 0, 255};
};
