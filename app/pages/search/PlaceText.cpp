#include "PlaceText.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "GeoCode.h"
#include "codec/Utf8Codec.h"

namespace place_text {

namespace {

// The digits' view the address keyboard adds after the letters.
const char kDigitsView[] = "#0123456789";

// U+200E in UTF-8: drawn as nothing, it makes the text beside it run left
// to right.
const char kLeftToRightMark[] = "\xE2\x80\x8E";

bool IsViewMark(char c) { return c == '@' || c == '#' || c == '!'; }

}  // namespace

DString KeyboardLayout(const WCHAR* letters) {
  const std::u16string wide = letters != nullptr ? std::u16string(reinterpret_cast<const char16_t*>(letters)) : u"";
  const std::string text = zw_utf::Utf16ToUtf8(wide, zw_utf::Invalid::Replace);
  if (!text.empty() && IsViewMark(text[0])) return DString(text.c_str());
  // The letters in the order the user's keyboard setting picks (the
  // alphabet, QWERTY or AZERTY), with the country's own letters last.
  const std::string alphabet = text.empty() ? "ABCDEFGHIJKLMNOPQRSTUVWXYZ" : text;
  std::string extra;
  for (size_t i = 0; i < alphabet.size(); ++i) {
    if (static_cast<unsigned char>(alphabet[i]) >= 0x80) extra += alphabet[i];
  }
  DString layout("@");
  layout << alphabet.c_str() << "|@QWERTYUIOP ASDFGHJKL ZXCVBNM" << extra.c_str() << "|@AZERTYUIOP QSDFGHJKLM WXCVBN"
         << extra.c_str() << "|" << kDigitsView;
  return layout;
}

bool KeyText(const char* code, DString& key) {
  if (code == nullptr || *code < '0' || *code > '9') return false;
  errno = 0;
  char* end = nullptr;
  const long value = std::strtol(code, &end, 10);
  if (errno != 0 || *end != '\0' || value <= 0 || value > 0xFFFF) return false;
  if (zw_utf::IsSurrogate(static_cast<char32_t>(value))) return false;
  char bytes[5] = {};
  const int n = zw_utf::ToUtf8(static_cast<char32_t>(value), bytes, zw_utf::Invalid::Replace);
  if (n <= 0) return false;
  key = DString(std::string(bytes, static_cast<size_t>(n)).c_str());
  return true;
}

size_t LastCharacterStart(const std::string& text) {
  if (text.empty()) return 0;
  size_t i = text.size() - 1;
  // Back over continuation bytes, at most three, to the lead byte.
  for (int n = 0; n < 3 && i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80; ++n) --i;
  return i;
}

bool IsMore(const TGeoCode& place) {
  return place.localidad.Strcmp("...") == 0 || place.calle.Strcmp("...") == 0;
}

DString LocalityItem(const TGeoCode& place) {
  DString text;
  if (!place.subLocalidad.IsEmpty()) {
    text << place.subLocalidad << " (" << place.localidad;
    if (!place.area.IsEmpty()) text << ", " << place.area;
    text << ")";
    return text;
  }
  text << place.localidad;
  if (!place.area.IsEmpty()) text << " (" << place.area << ")";
  return text;
}

DString SubTitle(const TGeoCode& place, int step) {
  DString text;
  if (step == 0) return text;
  text << place.localidad;
  if (!place.subLocalidad.IsEmpty()) text << " > " << place.subLocalidad;
  if (step >= 2) text << " / " << place.calle;
  return text;
}

DString HouseNumberDomain(const TGeoCode& place, bool rightToLeft) {
  // In right-to-left text the two dots would part the numbers and put the
  // highest first.
  const char* mark = rightToLeft ? kLeftToRightMark : "";
  DString text(mark);
  text << "[" << place.numeroMin << ".." << place.numeroMax << "]" << mark;
  return text;
}

DString ResultCount(int held, int returned) {
  DString text("(");
  text << held << "/" << returned << ")";
  return text;
}

DString RecentText(const TGeoCode& place) {
  DString text;
  text << place.pais << "\\" << place.localidad << "\\" << place.numLocalidad << "\\" << place.area << "\\"
       << place.subLocalidad << "\\" << place.masTexto;
  return text;
}

void ReadRecent(const DString& entry, TGeoCode& place) {
  // Split at every "\", quotes or not: a name with a quote in it reads back
  // as it was written.
  std::vector<std::string> fields(1);
  for (const char* c = entry.Get_str(); *c != '\0'; ++c) {
    if (*c == '\\') fields.emplace_back();
    else fields.back() += *c;
  }
  if (fields.size() <= 1) {
    place.localidad = entry;
    return;
  }
  DString* const texts[] = {&place.pais, &place.localidad, nullptr, &place.area, &place.subLocalidad,
                            &place.masTexto};
  for (size_t i = 0; i < fields.size() && i < 6; ++i) {
    if (texts[i] != nullptr) *texts[i] = fields[i].c_str();
    else place.numLocalidad = DString(fields[i].c_str()).atoi();
  }
}

}  // namespace place_text
