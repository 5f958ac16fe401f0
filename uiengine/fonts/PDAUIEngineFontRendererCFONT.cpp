/*
 * Loads a pre-rendered bitmap font and answers sizing and measuring calls from it. The constructor
 * runs Parse, which keeps the glyph tables in memory but only the file offset of each packed
 * atlas. FindGlyph calls Inflate the first time a range is needed, so the file at filePath must
 * still be readable long after construction. The measuring methods choose a height and pass it to
 * Layout with their own copy of the text, because Layout edits the text it is given.
 */
#include "fonts/PDAUIEngineFontRendererCFONT.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "DUString.h"
#include "Desenzipa.h"
#include "FicheroITV.h"
#include "StringNomFitx.h"
#include "fonts/PDAUIEngineArabicShaping.h"
#include "fonts/PDAUIEngineFontDescription.h"
#include "fonts/PDAUIEngineTextFlags.h"

namespace {

constexpr char kTrailer[] = "CFONTEND";
constexpr int kTrailerSize = 8;
constexpr int kHeaderSize = 6;  // five header bytes and the flag
constexpr int kGlyphBytes = 8;
// All of a range except its packed atlas: 4 + 1 + 2048 + 4 + 4 = 2061 bytes.
constexpr int kRangeFixedBytes = 4 + 1 + 256 * kGlyphBytes + 4 + 4;
// An atlas larger than this is refused (256 x 65536 pixels).
constexpr int32_t kMaxAtlasBytes = 256 * 65536;
constexpr int32_t kMaxPixelHeight = 4096;

// Little-endian reads over the file image that never pass its end.
class Reader {
 public:
  explicit Reader(const std::vector<uint8_t>& data) : m_data(data) {}
  // Skip and Bytes both test this before moving m_pos, so the position stays within the data and
  // the subtraction cannot wrap.
  size_t Left() const { return m_data.size() - m_pos; }
  size_t Pos() const { return m_pos; }
  bool Skip(size_t n) {
    if (Left() < n) return false;
    m_pos += n;
    return true;
  }
  bool Int32(int32_t& out) { return Bytes(&out, 4); }
  bool Int16(int16_t& out) { return Bytes(&out, 2); }
  bool Byte(uint8_t& out) { return Bytes(&out, 1); }
  bool Bytes(void* out, size_t n) {
    if (Left() < n) return false;
    std::memcpy(out, m_data.data() + m_pos, n);  // the files and this machine are little-endian
    m_pos += n;
    return true;
  }

 private:
  const std::vector<uint8_t>& m_data;
  size_t m_pos = 0;
};

bool ReadGlyph(Reader& in, TPDAUIEngineFontRendererCFONT::TGlyph& g, int atlasRows) {
  if (!in.Int16(g.x) || !in.Int16(g.y) || !in.Byte(g.width) || !in.Byte(g.height) || !in.Byte(g.before) ||
      !in.Byte(g.after))
    return false;
  // The drawn box is columns x .. x + width + 1 and rows y .. y + height.
  g.inAtlas = g.x >= 0 && g.y >= 0 && g.x + g.width + 1 < TPDAUIEngineFontRendererCFONT::kAtlasWidth &&
              g.y + g.height < atlasRows;
  // A glyph outside the atlas is flagged, not refused, so it does not cost the whole font. With x
  // = 250, a width of 4 ends at column 255 and passes; a width of 5 ends at 256 and does not.
  return true;
}

// The range's fixed fields; the glyph table is read once the atlas size is known.
bool ReadRange(Reader& in, TPDAUIEngineFontRendererCFONT::TRange& range) {
  // This one test covers all the fixed fields, so the results of the reads below need no check.
  if (in.Left() < static_cast<size_t>(kRangeFixedBytes)) return false;
  uint8_t bold = 0;
  in.Int32(range.firstCode);
  in.Byte(bold);
  range.bold = bold != 0;
  in.Skip(256 * kGlyphBytes);
  in.Int32(range.packedSize);
  in.Int32(range.unpackedSize);
  // The sizes are signed in the file; a negative one would become huge in the casts to size_t.
  if (range.packedSize < 0 || range.unpackedSize < 0 || range.unpackedSize > kMaxAtlasBytes) return false;
  if (in.Left() < static_cast<size_t>(range.packedSize)) return false;
  range.atlasOffset = static_cast<int64_t>(in.Pos());
  return in.Skip(static_cast<size_t>(range.packedSize));
}

}  // namespace

TPDAUIEngineFontRendererCFONT::TPDAUIEngineFontRendererCFONT(const DString& path, const DString&) {
  const DString found = FindFontFile(path);
  // Without a file on disk the requested path still supplies the family name.
  const TStringNomFitx name(found.IsEmpty() ? path : found);
  DString stem(name.nom_fitx_ext());
  const int dot = stem.FindChar('.');
  familyName = dot >= 0 ? stem.SubString(0, dot) : stem;
  if (found.IsEmpty()) return;
  filePath = found;
  std::vector<uint8_t> data;
  if (!ReadWholeFontFile(found, data)) return;
  valid = Parse(data) ? 1 : 0;
  fileNames.Insert(name.nom_fitx_ext());
}

TPDAUIEngineFontRendererCFONT::~TPDAUIEngineFontRendererCFONT() = default;

// Walks the data front to back and stops at the first field that does not hold. Heights read
// before that stay in m_heights, so valid, not the list, tells whether the font loaded.
bool TPDAUIEngineFontRendererCFONT::Parse(const std::vector<uint8_t>& data) {
  Reader in(data);
  int32_t heightCount = 0;
  if (!in.Skip(kHeaderSize) || !in.Int32(heightCount) || heightCount < 0) return false;
  for (int32_t h = 0; h < heightCount; ++h) {
    auto height = std::make_unique<THeight>();
    int32_t rangeCount = 0;
    if (!in.Int32(height->pixelHeight) || !in.Int32(rangeCount) || rangeCount < 0) return false;
    if (height->pixelHeight < 0 || height->pixelHeight > kMaxPixelHeight) return false;
    // Refuses a count the remaining bytes cannot hold before any range is allocated: with 5000
    // bytes left, at most 5000 / 2061 = 2 ranges pass.
    if (in.Left() / kRangeFixedBytes < static_cast<size_t>(rangeCount)) return false;
    for (int32_t r = 0; r < rangeCount; ++r) {
      auto range = std::make_unique<TRange>();
      const size_t start = in.Pos();
      if (!ReadRange(in, *range)) return false;
      // The glyph table sits between the bold byte and the sizes.
      Reader table(data);
      // Five bytes are the int32 first code and the bold byte. ReadRange has already proved that
      // the table is there, so this skip and the 256 glyph reads cannot run short.
      table.Skip(start + 5);
      // A partial last row does not count: 1000 unpacked bytes give 3 rows.
      const int rows = range->unpackedSize / kAtlasWidth;
      for (TGlyph& g : range->glyphs) ReadGlyph(table, g, rows);
      height->ranges.push_back(std::move(range));
    }
    m_heights.push_back(std::move(height));
  }
  char trailer[kTrailerSize];
  return in.Bytes(trailer, kTrailerSize) && std::memcmp(trailer, kTrailer, kTrailerSize) == 0;
}

void TPDAUIEngineFontRendererCFONT::Inflate(TRange& range) {
  // Set before anything can fail, so a broken atlas is tried once and not read from disk again for
  // every character.
  range.inflateTried = true;
  TFicheroITV file;
  if (!file.Abre(filePath, kFitxRead | kFitxBinary) || !file.Posicionate64(range.atlasOffset)) return;
  std::vector<uint8_t> packed(static_cast<size_t>(range.packedSize));
  const bool read = range.packedSize == 0 || file.ReadBlock(packed.data(), range.packedSize);
  file.CierraEx(false);
  if (!read) return;
  std::unique_ptr<uint8_t[]> atlas(new uint8_t[static_cast<size_t>(std::max(1, range.unpackedSize))]);
  // Only an exact unpacked size is accepted; otherwise atlas stays null and FindGlyph reports the
  // range's glyphs as missing.
  if (Desenzipa_MEM_MEM(packed.data(), range.packedSize, atlas.get(), range.unpackedSize) != range.unpackedSize) return;
  range.atlas = std::move(atlas);
}

int TPDAUIEngineFontRendererCFONT::AtlasAt(const TRange& range, int x, int y) {
  if (range.atlas == nullptr || x < 0 || y < 0 || x >= kAtlasWidth) return 255;
  const int64_t at = static_cast<int64_t>(y) * kAtlasWidth + x;
  return at < range.unpackedSize ? range.atlas[at] : 255;
}

// Takes the heights in file order, so the result is the nearest larger one only if the file lists
// them ascending. With 12, 16 and 24, size 14 gives 16 and size 30 gives 24.
TPDAUIEngineFontRendererCFONT::THeight* TPDAUIEngineFontRendererCFONT::FindHeight(int size) const {
  for (const auto& h : m_heights) {
    if (h->pixelHeight >= size) return h.get();
  }
  return m_heights.empty() ? nullptr : m_heights.back().get();
}

const TPDAUIEngineFontRendererCFONT::TGlyph* TPDAUIEngineFontRendererCFONT::FindGlyph(THeight* height, int code,
                                                                                     bool bold, const TRange** out) {
  TRange* range = nullptr;
  auto holds = [&](const TRange* r) {
    // Bold must match exactly: there is no fallback to a regular range. The difference is taken in
    // 64 bits because firstCode comes from the file and may be far below zero.
    return r != nullptr && r->bold == bold && code >= r->firstCode &&
           static_cast<int64_t>(code) - r->firstCode < kRangeSize;
  };
  // Ranges of other heights can hold the same codes, so the remembered range must also belong to
  // this height. Without that test, text could get glyphs of the height used just before.
  if (holds(m_lastRange) && std::any_of(height->ranges.begin(), height->ranges.end(),
                                        [&](const std::unique_ptr<TRange>& r) { return r.get() == m_lastRange; })) {
    range = m_lastRange;
  } else {
    for (const auto& r : height->ranges) {
      // There is no break, so among overlapping ranges this search takes the last.
      if (holds(r.get())) range = r.get();
    }
  }
  if (range == nullptr) return nullptr;
  m_lastRange = range;
  if (!range->inflateTried) Inflate(*range);
  if (range->atlas == nullptr) return nullptr;
  if (out != nullptr) *out = range;
  const TGlyph& glyph = range->glyphs[code - range->firstCode];
  return glyph.inAtlas ? &glyph : nullptr;
}

// Rounds down to a height the font has, but never below the first one. With 12, 16 and 24: 14
// becomes 12, 8 becomes 12, and 30 becomes 24.
void TPDAUIEngineFontRendererCFONT::SnapFontSize(TPDAUIEngineFontDescription& font) {
  if (font.size <= MinimumFontSize(manager) || m_heights.empty()) return;
  int snapped = m_heights.back()->pixelHeight;
  for (size_t i = 0; i < m_heights.size(); ++i) {
    const int h = m_heights[i]->pixelHeight;
    if (h < font.size) continue;
    snapped = h == font.size || i == 0 ? h : m_heights[i - 1]->pixelHeight;
    break;
  }
  if (snapped != 0) font.size = snapped;
}

TPointIG& TPDAUIEngineFontRendererCFONT::GetTextExtent(TPointIG& size, const TPDAUIEngineFontDescription& font,
                                                       const CDString& text, int maximumWidth, int flags) {
  size = TPointIG(0, 0);
  THeight* height = FindHeight(font.size);
  if (!valid || font.size <= MinimumFontSize(manager) || height == nullptr) return size;
  const DUString wide(text);
  std::u16string buffer(wide.Get_str(), static_cast<size_t>(wide.Length()));
  const TLayoutResult r = Layout(buffer, font, height, flags, maximumWidth, -1);
  size = TPointIG(r.width, r.height);
  if (font.orientation == 90 || font.orientation == -90) size = TPointIG(size.y, size.x);
  return size;
}

int TPDAUIEngineFontRendererCFONT::GetFittingFontSize(const TPDAUIEngineFontDescription& font, const CDString& text,
                                                      const TRectIG& rect, int flags, int) {
  if (!valid || m_heights.empty()) return font.size;
  const DUString wide(text);
  TPDAUIEngineFontDescription trial(font);
  for (size_t i = 0; i < m_heights.size(); ++i) {
    trial.size = m_heights[i]->pixelHeight;
    // Each trial needs a fresh copy, since Layout may have added line feeds or dots to the last
    // one.
    std::u16string buffer(wide.Get_str(), static_cast<size_t>(wide.Length()));
    const TLayoutResult r = Layout(buffer, trial, m_heights[i].get(), flags, 99999, -1);
    // The first height that does not fit ends the search and the one before it is returned. The
    // first height is returned even when it is too big itself. One pixel of excess width is
    // tolerated.
    if (r.width - 1 > rect.Width() || r.height > rect.Height()) {
      return m_heights[i == 0 ? 0 : i - 1]->pixelHeight;
    }
  }
  return m_heights.back()->pixelHeight;
}

int TPDAUIEngineFontRendererCFONT::GetMemoryUsed() {
  int total = 96;
  for (const auto& h : m_heights) {
    total += 36;
    for (const auto& r : h->ranges) total += 2072 + (r->atlas != nullptr ? r->unpackedSize : 0);
  }
  return total;
}
