/*
 * Renders TrueType text with FreeType and caches what it produces. The constructor opens the
 * regular face and any style variants found beside it. For a description, StyleFor picks a face,
 * GetSize finds or makes a size record, and GetChar finds or renders a glyph into that record.
 * Measuring runs a TPDAUIEngineTextLayoutTTF over prepared text, and plain-text extents are kept
 * in m_extents. Each face has one current pixel size, shared by all its records, so
 * m_facePixelSize must follow every change and the size must be set before a glyph is loaded.
 */
#include "fonts/PDAUIEngineFontRendererTTF.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

#include "BoundedGlyph.h"
#include "DUString.h"
#include "FitxUtils.h"
#include "StringNomFitx.h"
#include "fonts/PDAUIEngineArabicShaping.h"
#include "fonts/PDAUIEngineTextFlags.h"
#include "fonts/PDAUIEngineTextLayoutTTF.h"

namespace {

constexpr int kFirstPixelSize = 9;
constexpr int kLastPixelSize = 300;
constexpr FT_UInt kProbeGlyph = 65;
constexpr int kHalvedUnderlineSize = 20;

// Suffixes are tried in the order listed, and the first file that exists and opens is used.
const char* const kBoldSuffixes[] = {"_bold", "BD", "-Bold", "Bold", " Bold"};
const char* const kItalicSuffixes[] = {"_italic", "i", "-Italic", "Oblique", "-Oblique"};
const char* const kBoldItalicSuffixes[] = {"_bold_italic", "bi", "-BoldItalic", "BoldOblique"};

// The bit depths FreeType hands out for outlines and bitmap strikes that
// hold plain coverage (colour and sub-pixel formats do not).
bool PlainCoverage(const FT_Bitmap& bitmap) {
  return bitmap.pixel_mode == FT_PIXEL_MODE_MONO || bitmap.pixel_mode == FT_PIXEL_MODE_GRAY2 ||
         bitmap.pixel_mode == FT_PIXEL_MODE_GRAY4 || bitmap.pixel_mode == FT_PIXEL_MODE_GRAY;
}

// Coverage (0-255) of a pixel of a glyph row in one of those depths.
int Coverage(const FT_Bitmap& bitmap, const uint8_t* row, int x) {
  switch (bitmap.pixel_mode) {
    case FT_PIXEL_MODE_MONO: return ((row[x >> 3] >> (7 - (x & 7))) & 1) * 255;
    case FT_PIXEL_MODE_GRAY2: return ((row[x >> 2] >> (6 - 2 * (x & 3))) & 3) * 85;
    case FT_PIXEL_MODE_GRAY4: return ((row[x >> 1] >> (4 - 4 * (x & 1))) & 15) * 17;
    case FT_PIXEL_MODE_GRAY: return row[x];
    default: return 0;
  }
}

// The result is at least 2: 5 gives 8, 8 stays 8, and 0 gives 2.
int PowerOfTwoAtLeast(int n) {
  int p = 2;
  while (p < n) p *= 2;
  return p;
}

// The path itself is preferred; the extra folder is searched for the same file name only when that
// fails. An empty result means that neither exists.
DString ExistingFontPath(const DString& path, const DString& extraFolder) {
  DString found = FindFontFile(path);
  if (!found.IsEmpty() || extraFolder.IsEmpty()) return found;
  TStringNomFitx extra(path);
  extra.Set_Path(extraFolder.Get_str());
  return TFitxUtils::FileExistsOnDisk(extra) ? DString(extra) : DString();
}

// A size record's line height: one pixel past the size asked for, which
// is kept to the largest a skin gives.
int LineHeightOf(int size) {
  return std::min(size, TPDAUIEngineFontDescription::kMaxSize) + 1;
}

// The size whose record draws the description: sizes past the largest a
// skin gives are drawn at it.
int RequestedSize(const TPDAUIEngineFontDescription& font) {
  return std::min(font.size, TPDAUIEngineFontDescription::kMaxSize);
}

// The text in UTF-16, prepared for the direction of the skin.
std::u16string Prepared(const CDString& text, const TPDAUIEngineFontManager* manager) {
  const DUString wide(text);
  std::u16string buffer(wide.Get_str(), static_cast<size_t>(wide.Length()));
  // The direction is prepared in place and before layout, so measuring and fitting work on the
  // same character order.
  if (!buffer.empty()) PrepareTextDirection(&buffer[0], static_cast<int>(buffer.size()), RightToLeft(manager));
  return buffer;
}

}  // namespace

TPDAUIEngineFontRendererTTF::TPDAUIEngineFontRendererTTF(const DString& path, const DString&,
                                                         const DString& extraFolder) {
  const DString found = ExistingFontPath(path, extraFolder);
  if (found.IsEmpty()) return;
  if (FT_Init_FreeType(&m_library) != 0) {
    // Null tells the destructor that there is no library to close.
    m_library = nullptr;
    return;
  }
  const TStringNomFitx name(found);
  // Set before the face is opened, so a file that FreeType refuses still leaves a family name. On
  // success the name is set again below, cut at the dot.
  familyName = name.nom_fitx_sinext();
  if (!OpenFace(kRegular, found)) return;
  filePath = found;
  fileNames.Insert(name.nom_fitx_ext());
  // Missing variants are no failure: StyleFor falls back to the faces that did open.
  FindVariants(found);
  valid = 1;
  DString stem(name.nom_fitx_ext());
  const int dot = stem.FindChar('.');
  familyName = dot >= 0 ? stem.SubString(0, dot) : stem;
}

// Faces must be closed before their library. The file bytes in m_files outlive this body, as they
// must, because FreeType reads from them until FT_Done_Face.
TPDAUIEngineFontRendererTTF::~TPDAUIEngineFontRendererTTF() {
  for (int s = 0; s < kStyleCount; ++s) {
    m_sizes[s].clear();
    if (m_faces[s] != nullptr) FT_Done_Face(m_faces[s]);
  }
  if (m_library != nullptr) FT_Done_FreeType(m_library);
}

bool TPDAUIEngineFontRendererTTF::OpenFace(int style, const DString& path) {
  std::vector<uint8_t> data;
  if (!ReadWholeFontFile(path, data) || data.empty()) return false;
  FT_Face face = nullptr;
  if (FT_New_Memory_Face(m_library, data.data(), static_cast<FT_Long>(data.size()), 0, &face) != 0) return false;
  // FreeType does not copy a memory face's data. Swapping moves the buffer without changing its
  // address, so the pointer given to FreeType stays good; copying the vector and letting data go
  // would leave the face reading freed memory.
  m_files[style].swap(data);
  m_faces[style] = face;
  return true;
}

void TPDAUIEngineFontRendererTTF::FindVariants(const DString& path) {
  const TStringNomFitx regular(path);
  DString stem = regular.nom_fitx_sinext();
  // Variants are named from the bare stem: Sans-Regular.ttf becomes Sans, which leads to
  // Sans_bold.ttf, SansBD.ttf, Sans-Bold.ttf and so on.
  stem.Sustituye("-Regular", "");
  const DString extension = regular.extension();
  struct Variant {
    int style;
    const char* const* suffixes;
    size_t count;
  };
  const Variant variants[] = {{kBold, kBoldSuffixes, std::size(kBoldSuffixes)},
                              {kItalic, kItalicSuffixes, std::size(kItalicSuffixes)},
                              {kBoldItalic, kBoldItalicSuffixes, std::size(kBoldItalicSuffixes)}};
  for (const Variant& v : variants) {
    for (size_t i = 0; i < v.count; ++i) {
      TStringNomFitx candidate(regular);
      DString file;
      file << stem << v.suffixes[i] << "." << extension;
      candidate.Set_nom_fitx_ext(file.Get_str());
      // A file that exists but does not open is passed over like a missing one, and the next
      // suffix is tried.
      if (!TFitxUtils::FileExistsOnDisk(candidate) || !OpenFace(v.style, candidate)) continue;
      fileNames.Insert(file);
      break;
    }
  }
}

// When there is no bold italic face, italic is preferred to bold. The regular face is the last
// resort, and it is present whenever valid is set.
int TPDAUIEngineFontRendererTTF::StyleFor(const TPDAUIEngineFontDescription& font) const {
  if (font.bold && font.italic && m_faces[kBoldItalic] != nullptr) return kBoldItalic;
  if (font.italic && m_faces[kItalic] != nullptr) return kItalic;
  if (font.bold && m_faces[kBold] != nullptr) return kBold;
  return kRegular;
}

// Skips the FreeType call when the face already has this size. That holds only while every other
// place that sizes a face also updates m_facePixelSize, as the probing methods do.
void TPDAUIEngineFontRendererTTF::SetPixelSize(int style, int pixelSize) {
  if (m_facePixelSize[style] == pixelSize) return;
  FT_Set_Pixel_Sizes(m_faces[style], 0, static_cast<FT_UInt>(pixelSize));
  m_facePixelSize[style] = pixelSize;
}

TPDAUIEngineFontRendererTTF::TCachedSize* TPDAUIEngineFontRendererTTF::GetSize(
    const TPDAUIEngineFontDescription& font) {
  const int style = StyleFor(font);
  // Sizes past the largest a skin gives are drawn at it, so that every sum
  // of line heights, glyph tops and placeholder boxes stays small.
  const int requested = RequestedSize(font);
  // Records are matched by the size asked for, not by the pixel size found, since several requests
  // can end at the same pixel size. They are held by pointer, so a returned record stays put when
  // the list grows.
  for (const auto& record : m_sizes[style]) {
    if (record->requestedSize == requested) return record.get();
  }
  FT_Face face = m_faces[style];
  // Must come before the metrics are read: it leaves the face at pixel size j, and the metrics
  // always describe the face's current size.
  const int j = FindPixelSize(style, requested);
  auto record = std::make_unique<TCachedSize>();
  record->requestedSize = requested;
  record->pixelSize = j;
  record->style = style;
  // FreeType gives scaled metrics in 1/64 pixel, so 960 means 15 pixels.
  record->ascender = static_cast<int>(face->size->metrics.ascender / 64);
  record->descender = static_cast<int>(face->size->metrics.descender / 64);
  record->underlinePosition = face->underline_position / 64;
  record->underlineThickness = std::max(1, face->underline_thickness / 64);
  if (requested <= kHalvedUnderlineSize) {
    record->underlinePosition = face->underline_position / 128;
    record->underlineThickness >>= 1;
  }
  record->lineHeight = LineHeightOf(requested);
  m_sizes[style].push_back(std::move(record));
  return m_sizes[style].back().get();
}

// Walks up from 9 to the first pixel size whose line height reaches the request. It also stops at
// a size where FreeType fails and at 300, so the result may be a size that falls short. If heights
// were 18, 19 and 21 at sizes 15, 16 and 17, a request for 20 would give 17.
int TPDAUIEngineFontRendererTTF::FindPixelSize(int style, int requested) {
  int j = kFirstPixelSize;
  for (;; ++j) {
    // A known height comes from the cache without touching the face, so the face may be at another
    // size when the loop ends.
    const int height = ProbePixelSize(style, j);
    if (height == kProbeFailed || height >= requested || j == kLastPixelSize) break;
  }
  // The face is left at the size found, as the walk through FreeType leaves
  // it: its metrics fill the record. A size where FreeType failed is asked
  // again after the one before it, so that the face is in the same state.
  if (m_facePixelSize[style] == j) return j;
  FT_Face face = m_faces[style];
  if (m_probedHeights[style][j] == kProbeFailed && j > kFirstPixelSize) {
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(j - 1));
  }
  m_facePixelSize[style] = j;
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(j)) == 0) {
    zw_freetype::LoadBoundedGlyph(face, kProbeGlyph, FT_LOAD_RENDER | FT_LOAD_NO_BITMAP);
  }
  return j;
}

// Tells whether FindPixelSize would go beyond limit, by the same stopping rules but without
// finishing the walk. A limit below 9 gives true, as the walk starts there; one of 300 or more
// gives false, as it ends there.
bool TPDAUIEngineFontRendererTTF::PixelSizePast(const TPDAUIEngineFontDescription& font, int limit) {
  if (limit >= kLastPixelSize) return false;
  const int style = StyleFor(font);
  const int requested = RequestedSize(font);
  for (int j = kFirstPixelSize; j <= limit; ++j) {
    const int height = ProbePixelSize(style, j);
    if (height == kProbeFailed || height >= requested) return false;
  }
  return true;
}

// Each size is put to FreeType once per style. The table holds the height plus one, so that zero
// can mean not asked yet: a height of 24 is stored as 25. Failures are stored too, as
// kProbeFailed.
int TPDAUIEngineFontRendererTTF::ProbePixelSize(int style, int pixelSize) {
  std::vector<int>& heights = m_probedHeights[style];
  if (heights.empty()) heights.assign(kLastPixelSize + 1, 0);
  int& known = heights[pixelSize];
  if (known != 0) return known == kProbeFailed ? kProbeFailed : known - 1;
  FT_Face face = m_faces[style];
  // The calls below move the face to this size, so the note must change with it, or SetPixelSize
  // would later skip a needed change.
  m_facePixelSize[style] = pixelSize;
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0 ||
      zw_freetype::LoadBoundedGlyph(face, kProbeGlyph, FT_LOAD_RENDER | FT_LOAD_NO_BITMAP) != 0) {
    known = kProbeFailed;
    return kProbeFailed;
  }
  const int height = static_cast<int>(face->size->metrics.height / 64);
  known = height + 1;
  return height;
}

TPDAUIEngineFontRendererTTF::TCachedChar* TPDAUIEngineFontRendererTTF::GetChar(
    const TPDAUIEngineFontDescription& font, TCachedSize* size, int code) {
  // Codes are single UTF-16 units, so the key is 16 bits wide.
  const uint32_t key = static_cast<uint16_t>(code);
  auto range = size->byCode.equal_range(key);
  for (auto it = range.first; it != range.second; ++it) {
    // One code can have several entries in a record, one for each description, so the whole
    // description is compared.
    if (it->second->font == font) return it->second;
  }
  auto glyph = std::make_unique<TCachedChar>();
  glyph->code = static_cast<uint16_t>(code);
  glyph->font = font;
  glyph->size = size;
  // A glyph that fails to render is cached as well, empty, and is not tried again.
  RenderInto(*glyph, size->style);
  TCachedChar* result = glyph.get();
  size->chars.push_back(std::move(glyph));
  // chars owns the glyph; byCode only points to it. The pointer stays good when chars grows
  // because the vector holds unique pointers.
  size->byCode.emplace(key, result);
  return result;
}

void TPDAUIEngineFontRendererTTF::RenderInto(TCachedChar& glyph, int style) {
  FT_Face face = m_faces[style];
  // Another record of this style may have left the face at its own size.
  SetPixelSize(style, glyph.size->pixelSize);
  if (zw_freetype::LoadBoundedChar(face, glyph.code, FT_LOAD_RENDER) != 0) return;
  // The slot belongs to the face and is overwritten by the next load, so everything needed is
  // copied out here.
  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& source = slot->bitmap;
  // A glyph in a format without plain coverage stays empty, like one that does not load.
  if (source.rows > 0 && source.width > 0 && !PlainCoverage(source)) return;
  glyph.width = static_cast<int>(slot->metrics.width / 64);
  glyph.advance = static_cast<int>(slot->advance.x / 64);
  glyph.top = slot->bitmap_top;
  glyph.left = glyph.code == '\t' ? 0 : slot->bitmap_left;
  glyph.bitmapWidth = static_cast<int>(source.width);
  glyph.bitmapRows = static_cast<int>(source.rows);
  auto bitmap = std::make_unique<TDibIG>();
  // Two extra pixels leave at least one blank pixel on each side of the glyph. A glyph 7 wide
  // needs 9 and gets a bitmap 16 wide.
  const int w = PowerOfTwoAtLeast(glyph.bitmapWidth + 2);
  const int h = PowerOfTwoAtLeast(glyph.bitmapRows + 2);
  // If the bitmap cannot be made, the measures already set remain, so the character still takes up
  // its space.
  if (!bitmap->Crea(w, -h, 8)) return;
  bitmap->SetAllPixels(TColorIG(255, 255, 255));
  for (int y = 0; y < glyph.bitmapRows; ++y) {
    // Rows are stepped by pitch, which can include padding, and not by the pixel width.
    const uint8_t* in = source.buffer + static_cast<ptrdiff_t>(y) * source.pitch;
    uint8_t* out = bitmap->Row(y + 1) + 1;
    for (int x = 0; x < glyph.bitmapWidth; ++x) {
      // The cached bitmap holds ink inverted: 255 is empty, as in the white fill above, and 0 is
      // full coverage.
      out[x] = static_cast<uint8_t>(255 - Coverage(source, in, x));
    }
  }
  glyph.bitmap = std::move(bitmap);
}

TPointIG& TPDAUIEngineFontRendererTTF::GetTextExtent(TPointIG& size, const TPDAUIEngineFontDescription& font,
                                                     const CDString& text, int maximumWidth, int flags) {
  size = TPointIG(0, 0);
  if (!valid || font.size <= MinimumFontSize(manager)) return size;
  // Text that begins with the marker is laid out on every call and bypasses m_extents. The length
  // leaves out the marker's terminating zero, so longer text still matches.
  if (text.strncmp(kRichTextMarker, static_cast<int>(sizeof kRichTextMarker) - 1) == 0) {
    TPDAUIEngineFontDescription used(font);
    used.richText = true;
    return MeasuredExtent(size, used, text, maximumWidth, flags);
  }
  TPDAUIEngineTextExtents::Key key(font);
  // Cleared so that equal plain texts share one entry whatever the caller left in this field.
  key.font.richText = false;
  key.text.assign(text.Get_str(), static_cast<size_t>(text.Length()));
  key.maximumWidth = maximumWidth;
  key.flags = flags;
  // The skin's direction changes the prepared text, so an extent measured for one direction must
  // not answer for the other.
  key.rtl = RightToLeft(manager);
  if (const TPointIG* kept = m_extents.Find(key)) return size = *kept;
  MeasuredExtent(size, key.font, text, maximumWidth, flags);
  m_extents.Keep(key, size);
  return size;
}

TPointIG& TPDAUIEngineFontRendererTTF::MeasuredExtent(TPointIG& size, const TPDAUIEngineFontDescription& font,
                                                      const CDString& text, int maximumWidth, int flags) {
  std::u16string buffer = Prepared(text, manager);
  TPDAUIEngineTextLayoutTTF layout(*this, font);
  layout.Run(buffer, flags, maximumWidth, -1);
  size = TPointIG(layout.width, layout.height);
  // The layout always runs unturned; for text turned a quarter, width and height change places
  // afterwards.
  if (font.orientation == 90 || font.orientation == -90) size = TPointIG(size.y, size.x);
  return size;
}

// Searches for a size that fits, starting from 300, which is returned at once if it fits. A
// failure halves the size; a success adds half of the last step. For example 300 fails, 150 fits,
// 225 fails, and 112 is next. The search ends when the size no longer changes.
int TPDAUIEngineFontRendererTTF::GetFittingFontSize(const TPDAUIEngineFontDescription& font, const CDString& text,
                                                    const TRectIG& rect, int flags, int maximumLines) {
  if (!valid) return font.size;
  const bool turned = font.orientation == -90;
  const int availableWidth = turned ? rect.Height() : rect.Width();
  const int availableHeight = turned ? rect.Width() : rect.Height();
  TPDAUIEngineFontDescription trial(font);
  // For text at -90 the rectangle's sides were swapped above, so the trial itself is laid out
  // unturned.
  trial.orientation = 0;
  trial.richText = text.strncmp(kRichTextMarker, static_cast<int>(sizeof kRichTextMarker) - 1) == 0;
  const std::u16string prepared = Prepared(text, manager);
  int r = 300, previous = 0, steps = 0;
  for (;;) {
    if (std::abs(previous - r) < 1) return previous < r && steps > 0 ? previous : r;
    trial.size = r;
    // A size too tall for the rectangle is not laid out: its layout would
    // walk FreeType through every pixel size up to it for nothing.
    if (TallerThan(trial, flags, availableHeight) || !Fits(trial, prepared, flags, availableWidth, availableHeight,
                                                              maximumLines)) {
      previous = r;
      r /= 2;
      ++steps;
      continue;
    }
    if (steps == 0) return r;
    ++steps;
    const int next = r + std::abs(r - previous) / 2;
    previous = r;
    r = next;
  }
}

// A cheap test before the full layout. False does not mean that the text fits, only that Fits must
// decide.
bool TPDAUIEngineFontRendererTTF::TallerThan(const TPDAUIEngineFontDescription& trial, int flags, int height) {
  // The mark-up of a rich text changes sizes on the way.
  if (trial.richText) return false;
  // Every line of a plain text is at least its size's line height tall, but
  // a last line asked for at its pixel size, which is that tall.
  if ((flags & kTextLastLinePixelSize) != 0) return PixelSizePast(trial, height);
  return height < LineHeightOf(trial.size);
}

bool TPDAUIEngineFontRendererTTF::Fits(const TPDAUIEngineFontDescription& trial, const std::u16string& prepared,
                                       int flags, int availableWidth, int availableHeight, int maximumLines) {
  // The layout edits its text, so each trial starts from a copy of the prepared one.
  std::u16string buffer(prepared);
  TPDAUIEngineTextLayoutTTF layout(*this, trial);
  layout.Run(buffer, flags, availableWidth, maximumLines);
  // As the width is compared less one pixel, a layout 101 wide still fits in 100.
  return availableWidth >= layout.width - 1 && availableHeight >= layout.height;
}

// Wraps the text at maximumWidth and adds up the heights of its first lines. With -1 it returns
// the whole height, and when the text has fewer lines than asked for, those it has are summed.
int TPDAUIEngineFontRendererTTF::GetLinesHeight(const TPDAUIEngineFontDescription& font, const CDString& text,
                                                int lines, int maximumWidth) {
  if (!valid || font.size <= MinimumFontSize(manager)) return 0;
  TPDAUIEngineFontDescription used(font);
  used.richText = text.strncmp(kRichTextMarker, static_cast<int>(sizeof kRichTextMarker) - 1) == 0;
  std::u16string buffer = Prepared(text, manager);
  TPDAUIEngineTextLayoutTTF layout(*this, used);
  layout.Run(buffer, kTextWordBreak, maximumWidth, -1);
  if (lines == -1) return layout.height;
  int height = 0;
  for (int i = 0; i < lines && i < static_cast<int>(layout.lines.size()); ++i) height += layout.lines[i].height;
  return height;
}

// Counts the cached records and glyphs, so the total grows as text is used; the font files held in
// m_files are not in it.
int TPDAUIEngineFontRendererTTF::GetMemoryUsed() {
  int total = 224;
  for (const auto& sizes : m_sizes) {
    for (const auto& size : sizes) {
      total += 60;
      for (const auto& glyph : size->chars) {
        total += 180 + (glyph->bitmap != nullptr ? glyph->bitmap->GetMemorySize() : 0);
      }
    }
  }
  return total;
}

// The bitmap stays owned by the glyph cache, so the caller must not delete it or keep it past this
// renderer. It may be null for a glyph that did not load, although box, advance and top are then
// still set. When the font is not valid, they are left untouched.
TDibIG* TPDAUIEngineFontRendererTTF::GetGlyphBitmap(int code, int size, TRectIG& box, int& advance, int& top) {
  if (!valid) return nullptr;
  TPDAUIEngineFontDescription font;
  font.name = TPDAUIEngineFontManager::DefaultFontName();
  font.size = size;
  TCachedSize* record = GetSize(font);
  const TCachedChar* glyph = GetChar(font, record, code);
  // Starts at 1, 1 to step over the blank edge that RenderInto leaves.
  box = TRectIG(1, 1, glyph->bitmapWidth + 1, glyph->bitmapRows + 1);
  advance = glyph->advance;
  // Turns the height above the baseline into a distance from the top of the line: with an ascender
  // of 15 and a glyph top of 12, the glyph starts 3 pixels down.
  top = record->ascender - glyph->top;
  return glyph->bitmap.get();
}
