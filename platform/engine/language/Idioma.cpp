/*
 * Finds the engine's visible texts in the current language and falls back to English where a text
 * is missing. Keyed texts come from maps built once with the English ones merged in; numbered
 * texts, command names and engine names fall back at each lookup. m_current holds the language
 * number, 0 being English, and CambiaIdioma checks its range before storing it, so the lookups
 * index the language list and the key maps without testing again. The Tiene methods look at a
 * language's own tables, without the fallback.
 */
#include "Idioma.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "IdiomaTextos.h"

namespace {

// What the program shows and needs for a language: its name in its own script as UTF-8, its short
// code, the writing direction, and an extra font or an empty text.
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
    {"Deutsch", "de", false, ""},
    {"\xD7\xA2\xD7\x91\xD7\xA8\xD7\x99\xD7\xAA", "he", true, "DejaVu Sans"},
};
// A row's position is the language number, which also indexes kTablasIdioma and the texts of
// TNombreMotor, so the three must keep the same order.
constexpr int kLanguageCount = sizeof kLanguages / sizeof kLanguages[0];

using TKeyMap = std::map<std::string, const char*>;

// Each language's keyed texts, its missing ones taken from English.
const std::vector<TKeyMap>& KeyTables() {
  static const std::vector<TKeyMap> tables = [] {
    std::vector<TKeyMap> all(static_cast<size_t>(kLanguageCount));
    // Bounded by both counts: a language without a table keeps an empty map here and gets its
    // texts from English below.
    for (int lang = 0; lang < kLanguageCount && lang < kTablasIdiomaCount; ++lang) {
      const TTablaIdioma& t = kTablasIdioma[lang];
      // emplace keeps the first text if a key appears twice in a table.
      for (int i = 0; i < t.numClaves; ++i) all[size_t(lang)].emplace(t.claves[i].key, t.claves[i].text);
    }
    // insert leaves existing keys alone, so a language's own text wins and only the gaps are
    // filled. English, at 0, is the source and is skipped.
    for (size_t lang = 1; lang < all.size(); ++lang) all[lang].insert(all[0].begin(), all[0].end());
    return all;
  }();
  return tables;
}

// The first entry with the number wins; a null table gives null whatever its count.
const char* Numbered(const TTextoNumero* table, int count, int n) {
  for (int i = 0; table != nullptr && i < count; ++i) {
    if (table[i].number == n) return table[i].text;
  }
  return nullptr;
}

// One of a language's numbered tables, with its length.
std::pair<const TTextoNumero*, int> NumberedTable(const TTablaIdioma& t, TIdiomas::TTablaNumerada table) {
  switch (table) {
    case TIdiomas::kTablaGPS: return {t.gps, t.numGps};
    case TIdiomas::kTablaMenu: return {t.menu, t.numMenu};
    case TIdiomas::kTablaMovingmap: return {t.movingmap, t.numMovingmap};
  }
  // Reached only by a value outside the enumeration; the empty table makes lookups find nothing.
  return {nullptr, 0};
}

// A number without a table gets the English one, so callers that must tell the two apart check the
// range first.
const TTablaIdioma& Table(int language) {
  return kTablasIdioma[language >= 0 && language < kTablasIdiomaCount ? language : 0];
}

const char* NumberedIn(int language, TIdiomas::TTablaNumerada table, int n) {
  const auto [texts, count] = NumberedTable(Table(language), table);
  return Numbered(texts, count, n);
}

// A numbered text of the language, else the English one, else empty.
DString NumberedText(int language, TIdiomas::TTablaNumerada table, int n) {
  const char* text = NumberedIn(language, table, n);
  if (text == nullptr) text = NumberedIn(0, table, n);
  return DString(text != nullptr ? text : "");
}

// The length of a key "{X123}" starting at text[0], or 0.
size_t KeyLength(const char* text) {
  // In "{K79}" the digits end at position 4, where the brace stands, so the length is 5. "{K}" has
  // no digit and gives 0. At most seven digits are taken, and each test stops at the terminating
  // zero before reading past it.
  if (text[0] != '{' || text[1] < 'A' || text[1] > 'Z') return 0;
  size_t i = 2;
  while (text[i] >= '0' && text[i] <= '9' && i < 9) ++i;
  return i > 2 && text[i] == '}' ? i + 1 : 0;
}

// The engine's names by their English text.
const TNombreMotor* NombreMotorIngles(const char* english) {
  static const std::map<std::string, const TNombreMotor*> byEnglish = [] {
    std::map<std::string, const TNombreMotor*> all;
    for (int i = 0; i < kNombresMotorCount; ++i) all.emplace(kNombresMotor[i].texts[0], &kNombresMotor[i]);
    return all;
  }();
  // A null name is searched as an empty one, since a std::string cannot be made from null.
  const auto found = byEnglish.find(english != nullptr ? english : "");
  return found != byEnglish.end() ? found->second : nullptr;
}

const char* NombreEnIdioma(int language, const char* english) {
  const TNombreMotor* names = NombreMotorIngles(english);
  if (names == nullptr || language < 0 || language >= kIdiomasNombres) return nullptr;
  // May be null for a name not translated; callers treat that as missing.
  return names->texts[language];
}

}  // namespace

TIdiomas& TIdiomas::Global() {
  static TIdiomas languages;
  return languages;
}

// Replaces the known keys inside the text and returns how many it replaced. With none, the text is
// not touched.
int TIdiomas::Sustituye_Id_Idioma(DString& text) const {
  if (text.IsEmpty() || text.FindChar('{') < 0) return 0;
  const TKeyMap& table = KeyTables()[size_t(m_current.load())];
  // Points into the caller's text, which must therefore stay unchanged until the loop is over.
  const char* source = text.Get_str();
  std::string out;
  int replaced = 0;
  for (size_t i = 0; source[i] != 0;) {
    const size_t length = KeyLength(source + i);
    const auto found = length > 0 ? table.find(std::string(source + i, length)) : table.end();
    if (found == table.end()) {
      // Only one character is copied when no known key starts here, so in "{{G86}" the first brace
      // stays and the key after it is still found.
      out += source[i++];
      continue;
    }
    // The replacement goes straight to the output and is not searched again, so a text that
    // contains a key cannot cause a loop.
    out += found->second;
    i += length;
    ++replaced;
  }
  if (replaced > 0) {
    // The code page is put back because the assignment replaces the whole text.
    const int codePage = text.GetCodepage();
    text = out.c_str();
    text.SetCodepage(codePage);
  }
  return replaced;
}

// On an unknown key the text is left as it was, so callers that ignore the result must set it
// beforehand.
bool TIdiomas::TextoClave(const char* key, DString& text) const {
  const TKeyMap& table = KeyTables()[size_t(m_current.load())];
  const auto found = table.find(key != nullptr ? key : "");
  if (found == table.end()) return false;
  text = found->second;
  return true;
}

// Puts the values in place of each %s in turn. An unknown key serves as the pattern itself, so key
// must not be null.
DString TIdiomas::Rellena(const char* key, std::initializer_list<DString> values) const {
  DString pattern;
  if (!TextoClave(key, pattern)) pattern = key;
  DString text;
  auto next = values.begin();
  for (const char* p = pattern.Get_str(); *p != '\0'; ++p) {
    // With one value x, "a %s b %s" gives "a x b %s": places without a value stay as written, and
    // values left over are dropped.
    if (p[0] == '%' && p[1] == 's' && next != values.end()) {
      text << *next++;
      // Steps onto the s; the loop's own step then passes it.
      ++p;
    } else {
      text << *p;
    }
  }
  return text;
}

DString TIdiomas::Get_Idioma_GPS(int n) const {
  return NumberedText(m_current, kTablaGPS, n);
}

DString TIdiomas::Get_Idioma_Menu(int n) const {
  return NumberedText(m_current, kTablaMenu, n);
}

DString TIdiomas::Get_Idioma_Movingmap(int n) const {
  return NumberedText(m_current, kTablaMovingmap, n);
}

// Command names have no English table here, so the caller supplies the English name as the
// fallback.
DString TIdiomas::NombreComanda(int id, const char* english) const {
  const TTablaIdioma& t = Table(m_current);
  const char* text = Numbered(t.comandas, t.numComandas, id);
  return DString(text != nullptr ? text : english != nullptr ? english : "");
}

// Searches the language's own table rather than the merged map, where an English text would count
// as its own.
bool TIdiomas::TieneTexto(int language, const char* key) {
  if (language < 0 || language >= kLanguageCount || language >= kTablasIdiomaCount || key == nullptr) return false;
  const TTablaIdioma& t = kTablasIdioma[language];
  for (int i = 0; i < t.numClaves; ++i)
    if (std::string(t.claves[i].key) == key) return true;
  return false;
}

bool TIdiomas::TieneComanda(int language, int id) {
  if (language < 0 || language >= kLanguageCount || language >= kTablasIdiomaCount) return false;
  return Numbered(kTablasIdioma[language].comandas, kTablasIdioma[language].numComandas, id) != nullptr;
}

DString TIdiomas::NombreMotor(const char* english) const {
  const char* text = NombreEnIdioma(m_current, english);
  return DString(text != nullptr ? text : english != nullptr ? english : "");
}

bool TIdiomas::TieneNombreMotor(int language, const char* english) {
  return language >= 0 && language < kLanguageCount && NombreEnIdioma(language, english) != nullptr;
}

bool TIdiomas::TieneNumerado(int language, TTablaNumerada table, int n) {
  // Without this check Table would put English in place of an unknown language and the answer
  // could be a wrong yes.
  if (language < 0 || language >= kLanguageCount || language >= kTablasIdiomaCount) return false;
  return NumberedIn(language, table, n) != nullptr;
}

// A number out of range is refused and the current language stays.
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

// The array ends with a null pointer, as no count is returned. It is built once and stays valid
// until the program ends.
const char* const* IdiomaClaves() {
  static const std::vector<const char*> keys = [] {
    std::vector<const char*> list;
    for (int i = 0; i < kTextosClaveCount; ++i) list.push_back(kTextosClave[i].key);
    list.push_back(nullptr);
    return list;
  }();
  return keys.data();
}

// The numbers come from the English table, in its order.
std::vector<int> IdiomaNumeros(TIdiomas::TTablaNumerada table) {
  const auto [texts, count] = NumberedTable(kTablasIdioma[0], table);
  std::vector<int> numbers;
  for (int i = 0; i < count; ++i) numbers.push_back(texts[i].number);
  return numbers;
}
