/*
 * Keeps the registered font files open as FreeType faces and finds the face that suits a logical
 * font. AddFontResourceW and RemoveFontResourceW count registrations by path, and the face is
 * closed when the count reaches zero. FaceForLocked compares normalised names, so
 * CreateFontIndirectW normalises the requested name in the same way before storing it. The
 * registry is used under FontsMutex, while new logical fonts are inserted under the window state's
 * lock.
 */
#include <algorithm>
#include <memory>
#include <vector>

#include "Fonts.h"
#include "winfile.h"
#include "winfont.h"

namespace zw_font {
namespace {

constexpr int kDefaultPixelHeight = 12;
constexpr char kDefaultFontFile[] = "DejaVuSans.ttf";

// A plain record that does not close its face when copied or destroyed. The registry owns the
// face, and RemoveFontResourceW or ~Registry closes it.
struct Resource {
  std::u16string path;
  std::string family;  // normalised
  std::string stem;    // normalised
  bool bold = false;
  bool italic = false;
  FT_Face face = nullptr;
  int count = 1;  // AddFontResourceW calls not yet removed
};

struct Registry {
  FT_Library library = nullptr;
  std::vector<Resource> resources;
  FT_Face defaultFace = nullptr;
  bool defaultTried = false;
  ~Registry() {
    // Faces belong to the library and must be closed before it.
    for (Resource& r : resources) FT_Done_Face(r.face);
    if (defaultFace != nullptr) FT_Done_Face(defaultFace);
    if (library != nullptr) FT_Done_FreeType(library);
  }
};

Registry& TheRegistry() {
  static Registry registry;
  // If FreeType could not start, the library stays null and the next call tries again.
  if (registry.library == nullptr && FT_Init_FreeType(&registry.library) != 0) registry.library = nullptr;
  return registry;
}

std::string NormaliseAscii(const std::string& name) {
  std::string out;
  for (char c : name) {
    if (c == ' ') continue;
    out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return out;
}

// Cuts at the last dot of the file name: "/fonts/Some.Font.ttf" gives "Some.Font".
std::string StemOf(const std::string& native) {
  const size_t slash = native.find_last_of('/');
  std::string name = slash == std::string::npos ? native : native.substr(slash + 1);
  const size_t dot = name.find_last_of('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// Weight counts 2 and slant 1, so weight decides first: for a bold italic request, a bold upright
// file scores 2 and a regular italic one 1.
int Score(const Resource& r, const LogicalFont& font) {
  return (r.bold == font.bold ? 2 : 0) + (r.italic == font.italic ? 1 : 0);
}

FT_Face DefaultFaceLocked(Registry& registry) {
  // The default file is opened at most once, and a failure is remembered. While the library is
  // null, the attempt is not used up.
  if (!registry.defaultTried && registry.library != nullptr) {
    registry.defaultTried = true;
    const std::string path = std::string(zw_path::FontsFolder()) + "/" + kDefaultFontFile;
    if (FT_New_Face(registry.library, path.c_str(), 0, &registry.defaultFace) != 0) registry.defaultFace = nullptr;
  }
  return registry.defaultFace;
}

}  // namespace

std::mutex& FontsMutex() {
  static std::mutex mutex;
  return mutex;
}

std::string Normalise(const std::u16string& name) {
  std::string ascii;
  // Each unit outside ASCII becomes '?', so a surrogate pair gives two.
  for (char16_t c : name) ascii += c < 0x80 ? static_cast<char>(c) : '?';
  return NormaliseAscii(ascii);
}

FT_Face FaceForLocked(const LogicalFont* font) {
  Registry& registry = TheRegistry();
  FT_Face face = nullptr;
  // Starting below 0 lets a name match with the wrong weight and slant, score 0, still win over
  // the default font.
  int best = -1;
  for (const Resource& r : registry.resources) {
    if (font == nullptr || (r.family != font->face && r.stem != font->face)) continue;
    // The strict comparison keeps the font registered first when scores are equal.
    if (Score(r, *font) > best) {
      best = Score(r, *font);
      face = r.face;
    }
  }
  if (face == nullptr) face = DefaultFaceLocked(registry);
  if (face != nullptr) {
    const int pixels = font != nullptr && font->pixelHeight > 0 ? font->pixelHeight : kDefaultPixelHeight;
    // Set on each call, because logical fonts of different sizes share one face. Width 0 means the
    // same as the height.
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels));
  }
  return face;
}

}  // namespace zw_font

using zw_font::FontsMutex;

int AddFontResourceW(LPCWSTR path) {
  if (path == nullptr) return 0;
  std::lock_guard<std::mutex> guard(FontsMutex());
  zw_font::Registry& registry = zw_font::TheRegistry();
  const std::u16string wide(path);
  // The same path text raises the count and reuses the open face, so it takes as many removals as
  // additions to close it.
  for (zw_font::Resource& r : registry.resources) {
    if (r.path != wide) continue;
    ++r.count;
    return static_cast<int>(r.face->num_faces);
  }
  const std::string native = zw_path::ToNative(path);
  FT_Face face = nullptr;
  // Opens the first face of the file; a collection still reports its full number of faces in the
  // result.
  if (registry.library == nullptr || FT_New_Face(registry.library, native.c_str(), 0, &face) != 0) return 0;
  zw_font::Resource r;
  r.path = wide;
  r.family = zw_font::NormaliseAscii(face->family_name != nullptr ? face->family_name : "");
  r.stem = zw_font::NormaliseAscii(zw_font::StemOf(native));
  r.bold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
  r.italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
  r.face = face;
  registry.resources.push_back(r);
  return static_cast<int>(face->num_faces);
}

BOOL RemoveFontResourceW(LPCWSTR path) {
  if (path == nullptr) return FALSE;
  std::lock_guard<std::mutex> guard(FontsMutex());
  auto& resources = zw_font::TheRegistry().resources;
  const std::u16string wide(path);
  for (auto it = resources.begin(); it != resources.end(); ++it) {
    if (it->path != wide) continue;
    if (--it->count == 0) {
      // Closed under FontsMutex, so no drawing call is using the face. The erase invalidates the
      // iterator, which is why the loop is left at once.
      FT_Done_Face(it->face);
      resources.erase(it);
    }
    return TRUE;
  }
  return FALSE;
}

HFONT CreateFontIndirectW(const LOGFONTW* logFont) {
  if (logFont == nullptr) return nullptr;
  auto font = std::make_shared<zw_font::LogicalFont>();
  const WCHAR* name = logFont->lfFaceName;
  // The search is limited to LF_FACESIZE units, so a name that fills the array without a
  // terminator is not read past its end.
  font->face = zw_font::Normalise(std::u16string(name, std::find(name, name + LF_FACESIZE, u'\0')));
  // The sign is dropped, so -16 and 16 both ask for 16 pixels. Height 0 is stored as 0, and
  // FaceForLocked then uses its default height.
  font->pixelHeight = logFont->lfHeight < 0 ? -logFont->lfHeight : logFont->lfHeight;
  font->bold = logFont->lfWeight >= FW_BOLD;
  font->italic = logFont->lfItalic != 0;
  zw_ui::State& state = zw_ui::TheState();
  std::lock_guard<std::mutex> guard(state.lock);
  return static_cast<HFONT>(zw_ui::InsertObjectLocked(font));
}
