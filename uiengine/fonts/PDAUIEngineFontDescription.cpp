#include "fonts/PDAUIEngineFontDescription.h"

#include <cstring>

#include "FicheroITV.h"
#include "IDC.h"
#include "PDAUIEngineSkinSettings.h"
#include "fonts/PDAUIEngineFontManager.h"

namespace {

using zw_skin::UiScale;

// A skin's number times the UI scale (in float, as the compiled pages
// scale), kept within lo..hi.
int32_t Scaled(int number, int32_t lo, int32_t hi) {
  const float scaled = static_cast<float>(number) * UiScale();
  if (!(scaled >= static_cast<float>(lo))) return lo;
  return scaled >= static_cast<float>(hi) ? hi : static_cast<int32_t>(scaled);
}

// The engine's stock fonts live as long as the process, and one request
// always gives the same font. Every element makes its font at construction
// and again from its record, mostly the same two or three, so the last
// requests of this thread are kept and a repeat spares the engine's lookup.
struct StockFontRequest {
  DString name;
  int32_t size = 0;
  bool italic = false;
  bool bold = false;
  int id = 0;
  TFontIG* font = nullptr;

  bool Matches(const DString& n, int32_t s, bool i, bool b) const {
    // Names are mostly the interned default font name: the same text.
    return id != 0 && size == s && italic == i && bold == b &&
           (name.Get_str() == n.Get_str() || name.Strcmp(n.Get_str()) == 0);
  }
};

constexpr int kKeptRequests = 4;
thread_local StockFontRequest t_requests[kKeptRequests];
thread_local int t_nextRequest = 0;

}  // namespace

TPDAUIEngineFontDescription::TPDAUIEngineFontDescription() {
  // The manager's name is one string for good: setting it changes this one.
  const DString& defaultName = TPDAUIEngineFontManager::DefaultFontName();
  if (defaultName.IsEmpty()) TPDAUIEngineFontManager::SetDefaultFontName("arial");
  name = defaultName;
  CreateFont(nullptr);
}

void TPDAUIEngineFontDescription::CreateFont(IDC* dc) {
  if (dc != nullptr) dc->RestoreFont();
  for (const StockFontRequest& kept : t_requests) {
    if (!kept.Matches(name, size, italic, bold)) continue;
    stockFontId = kept.id;
    stockFont = kept.font;
    return;
  }
  stockFontId = IDC::CreateStockFont(name.Get_str(), size, italic ? 1 : 0, bold, 0);
  stockFont = IDC::GetStockFont(stockFontId);
  StockFontRequest& kept = t_requests[t_nextRequest];
  t_nextRequest = (t_nextRequest + 1) % kKeptRequests;
  kept.name = name;
  kept.size = size;
  kept.italic = italic;
  kept.bold = bold;
  kept.id = stockFontId;
  kept.font = stockFont;
}

bool TPDAUIEngineFontDescription::operator==(const TPDAUIEngineFontDescription& other) const {
  return name.Strcmp(other.name.Get_str()) == 0 && size == other.size && bold == other.bold &&
         italic == other.italic && underline == other.underline && upperCase == other.upperCase &&
         lowercase == other.lowercase && simplifyCharacters == other.simplifyCharacters &&
         bordered == other.bordered && shadowed == other.shadowed && richText == other.richText &&
         paddingEllipsis == other.paddingEllipsis && orientation == other.orientation;
}

bool* TPDAUIEngineFontDescription::FlagNamed(const char* subName) {
  struct Flag {
    const char* name;
    bool TPDAUIEngineFontDescription::*field;
  };
  static const Flag kFlags[] = {
      {"Bold", &TPDAUIEngineFontDescription::bold},
      {"Italic", &TPDAUIEngineFontDescription::italic},
      {"Underline", &TPDAUIEngineFontDescription::underline},
      {"UpperCase", &TPDAUIEngineFontDescription::upperCase},
      {"Uppercase", &TPDAUIEngineFontDescription::upperCase},
      {"Lowercase", &TPDAUIEngineFontDescription::lowercase},
      {"SimplifyCharacters", &TPDAUIEngineFontDescription::simplifyCharacters},
      {"Bordered", &TPDAUIEngineFontDescription::bordered},
      {"Shadowed", &TPDAUIEngineFontDescription::shadowed},
      {"RichText", &TPDAUIEngineFontDescription::richText},
  };
  for (const Flag& flag : kFlags) {
    if (std::strcmp(flag.name, subName) == 0) return &(this->*flag.field);
  }
  return nullptr;
}

bool TPDAUIEngineFontDescription::SetAttribute(const char* subName, const char* value) {
  if (subName == nullptr || value == nullptr) return false;
  if (bool* flag = FlagNamed(subName)) {
    *flag = std::strcmp(value, "true") == 0;
    return true;
  }
  const int number = DString(value).atoi();
  if (std::strcmp(subName, "Size") == 0) {
    size = Scaled(number, 0, kMaxSize);
  } else if (std::strcmp(subName, "PaddingEllipsis") == 0) {
    paddingEllipsis = static_cast<int16_t>(Scaled(number, INT16_MIN, INT16_MAX));
  } else if (std::strcmp(subName, "Orientation") == 0) {
    orientation = static_cast<int16_t>(number);
  } else {
    // "Name" is accepted and ignored: the family is the default font's.
    return std::strcmp(subName, "Name") == 0;
  }
  return true;
}

bool TPDAUIEngineFontDescription::GetAttribute(const char* subName, DString& out) const {
  out = "";
  if (bool* flag = const_cast<TPDAUIEngineFontDescription*>(this)->FlagNamed(subName)) {
    out = *flag ? "true" : "false";
  } else if (std::strcmp(subName, "Size") == 0) {
    out << static_cast<double>(size / UiScale());
  } else if (std::strcmp(subName, "PaddingEllipsis") == 0) {
    out << static_cast<int>(paddingEllipsis);
  } else if (std::strcmp(subName, "Orientation") == 0) {
    out << static_cast<int>(orientation);
  } else if (std::strcmp(subName, "Name") == 0) {
    out = name;
  } else {
    return false;
  }
  return true;
}

void TPDAUIEngineFontDescription::Write(TFicheroITV& stream) const {
  stream << name << static_cast<unsigned char>(size & 0xFF);
  stream << bold << italic << underline << upperCase << lowercase << simplifyCharacters;
  stream << static_cast<short>(orientation) << bordered << shadowed << richText;
  stream << static_cast<short>(paddingEllipsis);
}

void TPDAUIEngineFontDescription::Read(TFicheroITV& stream, int32_t (*toScreen)(int32_t)) {
  // The stored name gives way to the default one below.
  stream.SkipText();
  // The size, six flags, the angle, three flags and the ellipsis: one block
  // from a memory stream.
  constexpr int kFixedBytes = 14;
  if (const unsigned char* bytes = stream.TakeDirectSpan(kFixedBytes)) {
    size = bytes[0];
    bool* const flags[] = {&bold, &italic, &underline, &upperCase, &lowercase, &simplifyCharacters};
    for (int i = 0; i < 6; ++i) *flags[i] = bytes[1 + i] != 0;
    orientation = static_cast<int16_t>(LittleEndian16(bytes + 7));
    bordered = bytes[9] != 0;
    shadowed = bytes[10] != 0;
    richText = bytes[11] != 0;
    paddingEllipsis = static_cast<int16_t>(LittleEndian16(bytes + 12));
  } else {
    unsigned char sizeByte = 0;
    short angle = 0, ellipsis = 0;
    stream >> sizeByte;
    stream >> bold >> italic >> underline >> upperCase >> lowercase >> simplifyCharacters;
    stream >> angle >> bordered >> shadowed >> richText >> ellipsis;
    size = sizeByte;
    orientation = angle;
    paddingEllipsis = ellipsis;
  }
  const DString& defaultName = TPDAUIEngineFontManager::DefaultFontName();
  // Mostly the name is the default already (the constructor's, the very
  // same interned text): no copy then.
  if (name.Get_str() != defaultName.Get_str() &&
      (name.Strcmp(defaultName.Get_str()) != 0 || name.GetCodepage() != defaultName.GetCodepage())) {
    name = defaultName;
  }
  if (toScreen != nullptr) size = toScreen(size);
  CreateFont(nullptr);
}
