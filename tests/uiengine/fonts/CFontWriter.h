// Writes ".cfont" files for the tests: every glyph of a range is a solid
// block of ink (or absent), so that pixels and widths are easy to predict.
#pragma once
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace zw_fonttest {

struct CFontRange {
  int32_t firstCode = 0;
  bool bold = false;
  int glyphWidth = 4;
  int before = 1;
  int after = 1;
  // Codes (relative to firstCode) that have a glyph; empty = all 256.
  std::vector<int> codes;
  // Breaks the atlas: a wrong unpacked size.
  bool badAtlasSize = false;
  // Puts the glyph of this relative code outside the atlas (-1 none).
  int outsideCode = -1;
};

struct CFontHeight {
  int32_t pixelHeight = 10;
  std::vector<CFontRange> ranges;
};

class CFontWriter {
 public:
  std::string Build(const std::vector<CFontHeight>& heights, const char* trailer = "CFONTEND") const {
    std::string out("HEAD5");
    out.push_back(1);
    Int(out, static_cast<int32_t>(heights.size()));
    for (const CFontHeight& h : heights) {
      Int(out, h.pixelHeight);
      Int(out, static_cast<int32_t>(h.ranges.size()));
      for (const CFontRange& r : h.ranges) Range(out, r, h.pixelHeight);
    }
    out.append(trailer, 8);
    return out;
  }

  // Glyph k sits in cell (k % 32, k / 32) of (glyphWidth + 2) x pixelHeight cells.
  static int CellX(const CFontRange& r, int k) { return (k % 32) * (r.glyphWidth + 2); }
  static int CellY(int pixelHeight, int k) { return (k / 32) * pixelHeight; }

 private:
  static void Int(std::string& out, int32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); }
  static void Short(std::string& out, int16_t v) { out.append(reinterpret_cast<const char*>(&v), 2); }

  static bool Has(const CFontRange& r, int k) {
    if (r.codes.empty()) return true;
    for (int c : r.codes) {
      if (c == k) return true;
    }
    return false;
  }

  void Range(std::string& out, const CFontRange& r, int ph) const {
    Int(out, r.firstCode);
    out.push_back(r.bold ? 1 : 0);
    const int rows = 8 * ph;
    std::vector<uint8_t> atlas(static_cast<size_t>(256 * rows), 255);
    for (int k = 0; k < 256; ++k) {
      const bool has = Has(r, k);
      const int x = k == r.outsideCode ? 252 : CellX(r, k);
      const int y = CellY(ph, k);
      Short(out, static_cast<int16_t>(x));
      Short(out, static_cast<int16_t>(y));
      out.push_back(static_cast<char>(has ? r.glyphWidth : 0));
      out.push_back(static_cast<char>(ph - 1));
      out.push_back(static_cast<char>(has ? r.before : 0));
      out.push_back(static_cast<char>(has ? r.after : 0));
      if (!has || k == r.outsideCode) continue;
      for (int row = 1; row < ph - 1; ++row) {
        for (int col = 1; col <= r.glyphWidth; ++col) atlas[static_cast<size_t>((y + row) * 256 + x + col)] = 0;
      }
    }
    uLongf packedSize = compressBound(atlas.size());
    std::vector<uint8_t> packed(packedSize);
    compress(packed.data(), &packedSize, atlas.data(), atlas.size());
    Int(out, static_cast<int32_t>(packedSize));
    Int(out, static_cast<int32_t>(atlas.size()) + (r.badAtlasSize ? 1 : 0));
    out.append(reinterpret_cast<const char*>(packed.data()), packedSize);
  }
};

}  // namespace zw_fonttest
