#include "XmlText.h"

#include <cstdint>
#include <cstring>

#include "CodePages.h"
#include "DString.h"
#include "HexDigit.h"

namespace {

struct TXmlEntity {
  const char* name;
  uint16_t codePoint;
};

// Named entities; names compare exactly, with case.
constexpr TXmlEntity kEntities[] = {
    {"quot", 34},    {"rdquo", 8221}, {"rsquo", 8217}, {"ldquo", 8220}, {"lsquo", 8216},
    {"amp", 38},     {"apos", 39},    {"lt", 60},      {"gt", 62},      {"nbsp", 160},
    {"sup2", 178},   {"sup3", 179},   {"acute", 180},  {"middot", 183}, {"cedil", 184},
    {"Agrave", 192}, {"Aacute", 193}, {"Atilde", 195}, {"Auml", 196},   {"ordm", 186},
    {"Ccedil", 199}, {"Egrave", 200}, {"Eacute", 201}, {"Ecirc", 202},  {"Igrave", 204},
    {"Iacute", 205}, {"Icirc", 206},  {"Iuml", 207},   {"Ntilde", 209}, {"Ograve", 210},
    {"Oacute", 211}, {"Ocirc", 212},  {"Otilde", 213}, {"Ouml", 214},   {"Ugrave", 217},
    {"Uacute", 218}, {"Ucirc", 219},  {"Uuml", 220},   {"Yacute", 221}, {"agrave", 224},
    {"aacute", 225}, {"acirc", 226},  {"atilde", 227}, {"auml", 228},   {"aring", 229},
    {"aelig", 230},  {"ccedil", 231}, {"egrave", 232}, {"eacute", 233}, {"ecirc", 234},
    {"igrave", 236}, {"iacute", 237}, {"icirc", 238},  {"ntilde", 241}, {"ograve", 242},
    {"oacute", 243}, {"ocirc", 244},  {"otilde", 245}, {"ugrave", 249}, {"uacute", 250},
    {"ucirc", 251},  {"yacute", 253}, {"circ", 710},   {"tilde", 732},
};

// What an entity with a name outside the table, or with a number no
// character has, decodes to.
constexpr uint32_t kUnknownEntity = '_';
constexpr size_t kMaxEntityName = 10;
constexpr uint32_t kMaxCodePoint = 0x10FFFF;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsNameChar(char c) { return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

constexpr size_t kEntityCount = sizeof kEntities / sizeof kEntities[0];

constexpr size_t NameLength(const char* name) {
  size_t n = 0;
  while (name[n] != 0) ++n;
  return n;
}

// Where the look-up of a name of n characters starts: its length and its
// first, middle and last characters, mixed.
constexpr size_t EntityHome(const char* name, size_t n, size_t slots) {
  const auto at = [name](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(name[i])); };
  const uint32_t h = ((static_cast<uint32_t>(n) * 31u + at(0)) * 31u + at(n / 2)) * 31u + at(n - 1);
  return static_cast<size_t>((h * 2654435761u) >> 16) % slots;
}

// The entity names in an open table: each entry goes to the first free slot
// from its home on. A quarter of the slots are taken, so that a look-up
// meets a free slot soon.
struct TEntityIndex {
  static constexpr size_t kSlots = 256;
  static_assert(kEntityCount < kSlots / 2, "the table keeps free slots");
  uint8_t entry[kSlots];  // index in kEntities + 1; 0 for a free slot
  uint8_t length[kEntityCount];
  constexpr TEntityIndex() : entry(), length() {
    for (size_t e = 0; e < kEntityCount; ++e) {
      length[e] = static_cast<uint8_t>(NameLength(kEntities[e].name));
      size_t slot = EntityHome(kEntities[e].name, length[e], kSlots);
      while (entry[slot] != 0) slot = (slot + 1) % kSlots;
      entry[slot] = static_cast<uint8_t>(e + 1);
    }
  }
};
constexpr TEntityIndex kEntityIndex;

uint32_t LookUpEntity(const char* name, size_t n) {
  for (size_t slot = EntityHome(name, n, TEntityIndex::kSlots); kEntityIndex.entry[slot] != 0;
       slot = (slot + 1) % TEntityIndex::kSlots) {
    const size_t e = kEntityIndex.entry[slot] - 1u;
    if (kEntityIndex.length[e] == n && std::memcmp(kEntities[e].name, name, n) == 0) {
      return kEntities[e].codePoint;
    }
  }
  return kUnknownEntity;
}

// Digits of a numeric entity from p; the value saturates above the last code
// point. Returns the position after the digits.
const char* ReadNumber(const char* p, const char* end, int radix, uint32_t& value) {
  value = 0;
  for (; p < end; ++p) {
    const int d = radix == 16 ? zw_text::HexDigitValue(*p) : (IsDigit(*p) ? *p - '0' : -1);
    if (d < 0) break;
    if (value <= kMaxCodePoint)
      value = value * static_cast<uint32_t>(radix) + static_cast<uint32_t>(d);
  }
  return p;
}

// Length of the entity at p (p[0] is '&', its ';' included) and its code
// point; 0 when the text at p is no entity.
size_t MatchEntity(const char* p, const char* end, uint32_t& codePoint) {
  const char* q = p + 1;
  if (q < end && *q == '#') {
    ++q;
    const bool hex = q < end && *q == 'x';
    if (hex) ++q;
    const char* digits = q;
    q = ReadNumber(q, end, hex ? 16 : 10, codePoint);
    if (q == digits || q >= end || *q != ';') return 0;
    return static_cast<size_t>(q + 1 - p);
  }
  const char* name = q;
  while (q < end && IsNameChar(*q) && static_cast<size_t>(q - name) <= kMaxEntityName) ++q;
  const size_t n = static_cast<size_t>(q - name);
  if (n == 0 || n > kMaxEntityName || q >= end || *q != ';') return 0;
  codePoint = LookUpEntity(name, n);
  return n + 2;
}

// Appends the character in the default code page; 0 appends nothing.
void AppendCodePoint(std::string& out, uint32_t cp) {
  if (cp == 0) return;
  if (cp > kMaxCodePoint || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kUnknownEntity;
  if (cp < 0x80) {
    out += static_cast<char>(cp);  // the default code page keeps ASCII as it is
    return;
  }
  WCHAR wide[2];
  int units = 1;
  if (cp >= 0x10000) {
    wide[0] = static_cast<WCHAR>(0xD800 | ((cp - 0x10000) >> 10));
    wide[1] = static_cast<WCHAR>(0xDC00 | (cp & 0x3FF));
    units = 2;
  } else {
    wide[0] = static_cast<WCHAR>(cp);
  }
  char bytes[16];
  const int n = CodePageTable().FromUnicode(kDefaultCodepage, wide, units, bytes, sizeof bytes);
  out.append(bytes, static_cast<size_t>(n > 0 ? n : 0));
}

bool IsAscii(const char* text, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (static_cast<unsigned char>(text[i]) >= 0x80) return false;
  }
  return true;
}

// True when text in codePage has to be converted to reach the default code
// page (every code page in use keeps ASCII as it is).
bool NeedsConversion(const char* text, size_t n, int codePage) {
  const int cp = NormalizeCodepage(codePage);
  return cp != 0 && cp != kDefaultCodepage && !IsAscii(text, n);
}

void ConvertToDefault(DString& s, int codePage) {
  s.SetCodepage(codePage);
  s.ConvertCodepage(kDefaultCodepage);
}

// Assigns a text in the default code page, whatever the target held before.
void AssignDefault(DString& target, const char* text) {
  target = text;
  if (target.GetCodepage() != kDefaultCodepage) target.SetCodepage(kDefaultCodepage);
}

// The same for text[0..n), which holds no zero byte.
void AssignDefault(DString& target, const char* text, size_t n) {
  XmlAssign(target, text, n);
  if (target.GetCodepage() != kDefaultCodepage) target.SetCodepage(kDefaultCodepage);
}

// Replaces every occurrence of from, left to right; replaced text is not
// searched again.
void ReplaceAll(std::string& s, const char* from, const char* to) {
  const size_t fromLength = std::strlen(from);
  size_t match = s.find(from);
  if (match == std::string::npos) return;
  std::string out;
  out.reserve(s.size());
  size_t done = 0;
  for (; match != std::string::npos; match = s.find(from, done)) {
    out.append(s, done, match - done);
    out += to;
    done = match + fromLength;
  }
  out.append(s, done, std::string::npos);
  s.swap(out);
}

// Removes every run from a '<' to the next '>'; a '<' without one stays.
void RemoveTags(std::string& s) {
  size_t open = s.find('<');
  if (open == std::string::npos) return;
  std::string out;
  out.reserve(s.size());
  size_t done = 0;
  for (; open != std::string::npos; open = s.find('<', done)) {
    const size_t close = s.find('>', open);
    if (close == std::string::npos) break;
    out.append(s, done, open - done);
    done = close + 1;
  }
  out.append(s, done, std::string::npos);
  s.swap(out);
}

void TrimEnds(std::string& s, const char* characters) {
  const size_t first = s.find_first_not_of(characters);
  if (first == std::string::npos) {
    s.clear();
    return;
  }
  s.erase(s.find_last_not_of(characters) + 1);
  s.erase(0, first);
}

void CollapseBlanks(std::string& s) {
  size_t out = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == ' ' && out > 0 && s[out - 1] == ' ') continue;
    s[out++] = s[i];
  }
  s.resize(out);
}

// Cleaning as HTML text, in this order: line-break tags become line feeds,
// other tags vanish, entities are decoded, blanks are trimmed and collapsed,
// then blanks after line breaks and surplus blank lines go.
// Working texts of this thread, reused from text to text so that storing a
// value costs no allocation of its own. No caller runs while one is in use.
std::string& ScratchValue() {
  thread_local std::string value;
  return value;
}

std::string& ScratchDecoded() {
  thread_local std::string decoded;
  return decoded;
}

// Gives back what one huge value made the working texts hold.
void TrimScratch() {
  constexpr size_t kKeep = 64 * 1024;
  if (ScratchValue().capacity() > kKeep) std::string().swap(ScratchValue());
  if (ScratchDecoded().capacity() > kKeep) std::string().swap(ScratchDecoded());
}

// Whether the blank tidying of CleanHtml would change s: a tab, CR or LF,
// a blank at either end or two blanks in a row.
bool HasUntidyBlanks(const std::string& s) {
  if (s.empty()) return false;
  if (s.front() == ' ' || s.back() == ' ') return true;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '\t' || c == '\r' || c == '\n' || (c == ' ' && i > 0 && s[i - 1] == ' ')) return true;
  }
  return false;
}

// Whether s holds a '<' or a CR.
bool HasTagOrReturn(const std::string& s) {
  for (const char c : s) {
    if (c == '<' || c == '\r') return true;
  }
  return false;
}

void CleanHtml(std::string& s) {
  static const char* const kLineBreaks[] = {"</h1>", "</h2>", "</h3>", "</h4>",
                                            "<br>",  "<br/>", "<br />"};
  // Every tag holds a '<' and the only other pattern starts with CR.
  if (HasTagOrReturn(s)) {
    ReplaceAll(s, "\r\n", " ");
    for (const char* tag : kLineBreaks) ReplaceAll(s, tag, "\n");
    ReplaceAll(s, "</p>", "\n\n");
    ReplaceAll(s, "</ p>", "\n\n");
    RemoveTags(s);
  }
  if (s.find('&') != std::string::npos) {
    std::string& decoded = ScratchDecoded();
    decoded.clear();
    XmlDecodeEntities(s.data(), s.size(), decoded);
    s.swap(decoded);
  }
  if (!HasUntidyBlanks(s)) return;
  TrimEnds(s, " \t");
  CollapseBlanks(s);
  TrimEnds(s, "\r\n");
  ReplaceAll(s, "\r ", "");
  for (int pass = 0; pass < 2; ++pass) ReplaceAll(s, "\n ", "\n");
  for (int pass = 0; pass < 3; ++pass) ReplaceAll(s, "\n\n\n", "\n\n");
}

// True when cleaning would leave the value as it is: no tag, entity, line
// break or tab, no blank at either end and no run of blanks.
bool IsCleanValue(const char* text, size_t n) {
  if (n == 0) return true;
  if (text[0] == ' ' || text[n - 1] == ' ') return false;
  for (size_t i = 0; i < n; ++i) {
    switch (text[i]) {
      case '<':
      case '&':
      case '\r':
      case '\n':
      case '\t':
        return false;
      case ' ':
        // Not the last character: that one is no blank.
        if (text[i + 1] == ' ') return false;
        break;
      default:
        break;
    }
  }
  return true;
}

}  // namespace

void XmlAssign(DString& target, const char* text, size_t n) {
  if (n == 0) {
    target = "";
    return;
  }
  target.Reserve(static_cast<int64_t>(n) + 1);
  // Written through the block just reserved: the writable operator[] would
  // grow a one-character block again for its spare room.
  char* out = const_cast<char*>(target.Get_str());
  std::memcpy(out, text, n);
  out[n] = 0;
}

void XmlDecodeEntities(const char* text, size_t n, std::string& out) {
  const char* end = text + n;
  const char* p = text;
  while (p < end) {
    const char* amp = static_cast<const char*>(std::memchr(p, '&', static_cast<size_t>(end - p)));
    if (amp == nullptr) {
      out.append(p, static_cast<size_t>(end - p));
      return;
    }
    out.append(p, static_cast<size_t>(amp - p));
    uint32_t codePoint = 0;
    const size_t length = MatchEntity(amp, end, codePoint);
    if (length == 0) {
      out += '&';
      p = amp + 1;
    } else {
      AppendCodePoint(out, codePoint);
      p = amp + length;
    }
  }
}

void XmlStoreText(DString& target, const char* text, size_t n, int codePage, bool literal) {
  if (n > kXmlMaxDecodedText) {
    target = text;
    target.SetCodepage(codePage);
    return;
  }
  DString converted;
  if (NeedsConversion(text, n, codePage)) {
    converted = text;
    ConvertToDefault(converted, codePage);
    text = converted.Get_str();
    n = static_cast<size_t>(converted.Length());
  }
  if (literal || std::memchr(text, '&', n) == nullptr) {
    AssignDefault(target, text);
    return;
  }
  std::string& decoded = ScratchDecoded();
  decoded.clear();
  XmlDecodeEntities(text, n, decoded);
  AssignDefault(target, decoded.c_str());
}

void XmlStoreAttributeValue(DString& target, const char* text, size_t n, int codePage,
                            bool knownClean) {
  const bool convert = NeedsConversion(text, n, codePage);
  if (!convert && (knownClean || IsCleanValue(text, n))) {
    AssignDefault(target, text, n);
    return;
  }
  std::string& value = ScratchValue();
  value.assign(text, n);
  if (convert) {
    DString converted;
    XmlAssign(converted, text, n);
    ConvertToDefault(converted, codePage);
    value.assign(converted.Get_str(), static_cast<size_t>(converted.Length()));
  }
  CleanHtml(value);
  AssignDefault(target, value.c_str());
  TrimScratch();
}
