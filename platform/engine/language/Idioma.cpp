#include "Idioma.h"

#include <map>
#include <string>
#include <vector>

#include "IdiomaTextos.h"

namespace {

struct TLanguage {
  const char* name;
  const char* code;
  bool rightToLeft;
  const char* extraFont;
};

// Every language shows the English texts where it has none of its own.
constexpr TLanguage kLanguages[] = {
    {"English", "en", false, ""},
    {"Espa\xC3\xB1ol", "es", false, ""},
    {"Fran\xC3\xA7" "ais", "fr", false, ""},
    {"\xD7\xA2\xD7\x91\xD7\xA8\xD7\x99\xD7\xAA", "he", true, "DejaVu Sans"},
};
constexpr int kLanguageCount = sizeof kLanguages / sizeof kLanguages[0];

const std::map<std::string, const char*>& KeyTable() {
  static const std::map<std::string, const char*> table = [] {
    std::map<std::string, const char*> keys;
    for (int i = 0; i < kTextosClaveCount; ++i) keys.emplace(kTextosClave[i].key, kTextosClave[i].text);
    return keys;
  }();
  return table;
}

DString Numbered(const TTextoNumero* table, int count, int n) {
  for (int i = 0; i < count; ++i) {
    if (table[i].number == n) return DString(table[i].text);
  }
  return DString();
}

// The length of a key "{X123}" starting at text[0], or 0.
size_t KeyLength(const char* text) {
  if (text[0] != '{' || text[1] < 'A' || text[1] > 'Z') return 0;
  size_t i = 2;
  while (text[i] >= '0' && text[i] <= '9' && i < 9) ++i;
  return i > 2 && text[i] == '}' ? i + 1 : 0;
}

}  // namespace

TIdiomas& TIdiomas::Global() {
  static TIdiomas languages;
  return languages;
}

int TIdiomas::Sustituye_Id_Idioma(DString& text) const {
  if (text.IsEmpty() || text.FindChar('{') < 0) return 0;
  const char* source = text.Get_str();
  std::string out;
  int replaced = 0;
  for (size_t i = 0; source[i] != 0;) {
    const size_t length = KeyLength(source + i);
    const auto found = length > 0 ? KeyTable().find(std::string(source + i, length)) : KeyTable().end();
    if (found == KeyTable().end()) {
      out += source[i++];
      continue;
    }
    out += found->second;
    i += length;
    ++replaced;
  }
  if (replaced > 0) {
    const int codePage = text.GetCodepage();
    text = out.c_str();
    text.SetCodepage(codePage);
  }
  return replaced;
}

bool TIdiomas::TextoClave(const char* key, DString& text) const {
  const auto found = KeyTable().find(key != nullptr ? key : "");
  if (found == KeyTable().end()) return false;
  text = found->second;
  return true;
}

DString TIdiomas::Get_Idioma_GPS(int n) const {
  return Numbered(kTextosGPS, kTextosGPSCount, n);
}

DString TIdiomas::Get_Idioma_Menu(int n) const {
  return Numbered(kTextosMenu, kTextosMenuCount, n);
}

DString TIdiomas::Get_Idioma_Movingmap(int n) const {
  return Numbered(kTextosMovingmap, kTextosMovingmapCount, n);
}

bool TIdiomas::CambiaIdioma(int language) {
  if (language < 0 || language >= kLanguageCount) return false;
  m_current = language;
  return true;
}

int TIdiomas::GetIdioma_Count() const {
  return kLanguageCount;
}

DString TIdiomas::GetIdioma_Name(int language) const {
  if (language < 0 || language >= kLanguageCount) return DString();
  return DString(kLanguages[language].name);
}

DString TIdiomas::NomCurtIdioma2() const {
  return DString(kLanguages[m_current].code);
}

bool TIdiomas::GetIdioma_IsRightToLeft() const {
  return kLanguages[m_current].rightToLeft;
}

DString TIdiomas::ExtraFontsName(int language) const {
  if (language < 0 || language >= kLanguageCount) return DString();
  return DString(kLanguages[language].extraFont);
}

const char* const* IdiomaClaves() {
  static const std::vector<const char*> keys = [] {
    std::vector<const char*> list;
    for (int i = 0; i < kTextosClaveCount; ++i) list.push_back(kTextosClave[i].key);
    list.push_back(nullptr);
    return list;
  }();
  return keys.data();
}
