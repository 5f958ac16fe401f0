#include "XmlParser.h"

#include <cstring>
#include <memory>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "CodePages.h"
#include "DString.h"
#include "MonitorProc.h"
#include "XmlReader.h"
#include "XmlText.h"

namespace {

// Nesting deeper than this is taken for a corrupt file.
constexpr int kMaxDepth = 256;
// Characters of a word after which the rest is taken in bulk up to the next
// '<', '>', '?' or '"', without the character tests.
constexpr size_t kBulkAfter = 256;

const char* const kEndMessage = "File end found before reading finished. %s file corrupt.%s";
const char* const kFormatMessage = "xml file is not correctly formatted (Err%i). %s";

constexpr uint64_t kBlankBits =
    (uint64_t{1} << ' ') | (uint64_t{1} << '\t') | (uint64_t{1} << '\r') | (uint64_t{1} << '\n');

bool IsBlank(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u <= ' ' && ((kBlankBits >> u) & 1u) != 0;
}

// Characters that a word takes without further tests, per mode.
struct TWordTable {
  bool plain[2][256];
  bool name[256];  // plain in a tag, and no '='
  constexpr TWordTable() : plain(), name() {
    for (int c = 0; c < 256; ++c) {
      const bool special = c == 0 || c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '<' ||
                           c == '>' || c == '?';
      plain[0][c] = !special;
      plain[1][c] = !special && c != '/' && c != '"';
      name[c] = plain[1][c] && c != '=';
    }
  }
};
constexpr TWordTable kWordTable;

bool IsPlain(int mode, char c) { return kWordTable.plain[mode][static_cast<unsigned char>(c)]; }

bool IsNameChar(char c) {
  return kWordTable.name[static_cast<unsigned char>(c)];
}

bool IsBulkStop(char c) { return c == '<' || c == '>' || c == '?' || c == '"' || c == 0; }

const char* SkipBlanks(const char* p, const char* end) {
  while (p < end && IsBlank(*p)) ++p;
  return p;
}

// '?' at p followed at once by '<' or '>' ends a word.
bool EndsWordAtQuestion(const char* p, const char* end) {
  return p + 1 < end && (p[1] == '<' || p[1] == '>');
}

// The character at p (no blank) ends a word that has begun.
bool EndsWordAt(int mode, const char* p, const char* end) {
  const char c = *p;
  return c == '<' || c == '>' || (c == '?' && EndsWordAtQuestion(p, end)) ||
         (mode == 1 && c == '/');
}

bool EqualsNoCase(const char* a, size_t n, const CDString& b) {
  if (static_cast<size_t>(b.Length()) != n) return false;
  const char* t = b.Get_str();
  for (size_t i = 0; i < n; ++i) {
    char x = a[i];
    char y = t[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// Position of the '=' that splits an attribute into name and value, with the
// rules of DString::SplitKeyValue; npos when it cannot be split.
size_t SplitPoint(const std::string& s) {
  return s.size() < 3 ? std::string::npos : s.find('=', 1);
}

bool IsQuoted(const char* v, size_t n) {
  return n >= 2 && v[0] == v[n - 1] && (v[0] == '"' || v[0] == '\'');
}

// A quoted value from its first character: the closing quote (null when the
// document ends first or a zero byte comes before it) and whether the value
// is already as the HTML cleaning would leave it, non-ASCII bytes aside.
// A value that is not known clean is tested again when it is stored, so
// "not clean" may be said of a clean value, never the other way round.
struct TValueScan {
  const char* close;
  bool clean;
};

// How a value byte takes part in the one pass over a quoted value: it ends
// the value, it is a zero byte (no plain value), it calls for the HTML
// cleaning, it is a blank (cleaning when doubled), or it is plain.
enum TValueClass : uint8_t { kValuePlain, kValueQuote, kValueZero, kValueUntidy, kValueBlank };

struct TValueTable {
  uint8_t of[256];
  constexpr TValueTable() : of() {
    of[static_cast<unsigned char>('"')] = kValueQuote;
    of[0] = kValueZero;
    for (const char c : {'<', '&', '\r', '\n', '\t'}) of[static_cast<unsigned char>(c)] = kValueUntidy;
    of[static_cast<unsigned char>(' ')] = kValueBlank;
  }
};
constexpr TValueTable kValueTable;

// The closing quote's verdict: a blank at either end of a value that is not
// empty calls for the cleaning.
TValueScan CloseAt(const char* value, const char* close, bool clean) {
  if (close > value && (value[0] == ' ' || close[-1] == ' ')) clean = false;
  return {close, clean};
}

// The value byte by byte, from p on; clean tells what the bytes before p
// showed. Two blanks in a row (the first of them before p included) call for
// the cleaning.
TValueScan ScanQuotedValueBytes(const char* value, const char* p, const char* end, bool clean) {
  for (; p < end; ++p) {
    switch (kValueTable.of[static_cast<unsigned char>(*p)]) {
      case kValuePlain:
        break;
      case kValueQuote:
        return CloseAt(value, p, clean);
      case kValueZero:
        return {nullptr, false};
      case kValueUntidy:
        clean = false;
        break;
      default:
        if (p > value && p[-1] == ' ') clean = false;
        break;
    }
  }
  return {nullptr, false};
}

#if defined(__SSE2__)
constexpr size_t kValueBlock = 16;
constexpr uint32_t kWholeBlock = 0xFFFFu;

// Bit i set where the block's byte i equals c.
uint32_t BytesEqual(__m128i block, char c) {
  return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8(c))));
}

// Bit i set where the block's byte i is a control character (below 0x20),
// which covers the tab, CR and LF that call for the cleaning.
uint32_t ControlBytes(__m128i block) {
  const __m128i low = _mm_min_epu8(block, _mm_set1_epi8(0x1F));
  return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(low, block)));
}

// The same scan sixteen bytes at a time while a whole block remains; the
// last bytes of the document go byte by byte. Any control character counts
// as calling for the cleaning.
TValueScan ScanQuotedValue(const char* value, const char* end) {
  bool clean = true;
  uint32_t blankBefore = 0;  // the byte before the block is a blank
  const char* p = value;
  for (; static_cast<size_t>(end - p) >= kValueBlock; p += kValueBlock) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const uint32_t zeros = BytesEqual(block, 0);
    const uint32_t stops = BytesEqual(block, '"') | zeros;
    // The bytes of the value in this block: those before the first stop.
    const uint32_t inside = stops != 0 ? (stops & (0u - stops)) - 1 : kWholeBlock;
    const uint32_t blanks = BytesEqual(block, ' ') & inside;
    const uint32_t untidy = (ControlBytes(block) | BytesEqual(block, '<') | BytesEqual(block, '&')) & inside;
    if (untidy != 0 || (blanks & ((blanks << 1) | blankBefore)) != 0) clean = false;
    if (stops != 0) {
      const int first = __builtin_ctz(stops);
      if ((zeros >> first) & 1u) return {nullptr, false};
      return CloseAt(value, p + first, clean);
    }
    blankBefore = blanks >> (kValueBlock - 1);
  }
  return ScanQuotedValueBytes(value, p, end, clean);
}
#else
TValueScan ScanQuotedValue(const char* value, const char* end) {
  return ScanQuotedValueBytes(value, value, end, true);
}
#endif

// Empties a node for a new element: no children, no texts, flags of an element.
void ResetNode(TXmlNode& node) {
  delete node.children;
  node.children = nullptr;
  node.name = "";
  node.value = "";
  node.isElement = 1;
  node.isDeclaration = 0;
  node.extraFlag = 0;
  node.hookData = 0;
}

}  // namespace

TXmlParser::TXmlParser(TXmlReader& settings, const char* data, size_t size, const char* name,
                       int64_t dataOrigin, TMonitorProc* progress)
    : reader(settings),
      begin(data),
      end(data + size),
      pos(data),
      sourceName(name ? name : ""),
      origin(dataOrigin),
      monitor(progress) {}

bool TXmlParser::Run(TXmlNode& root, DString& errorText) {
  error = &errorText;
  try {
    ParseDocument(root);
    return true;
  } catch (const Failure&) {
    return false;
  }
}

void TXmlParser::ReportProgress() {
  if (monitor == nullptr) return;
  monitor->done = static_cast<int32_t>(origin + (pos - begin));
  if (monitor->HayStop()) {
    *error = "Operacion Cancelada";
    throw Failure{};
  }
}

void TXmlParser::NextToken(int mode) {
  ReportProgress();
  for (;;) {
    const char* start = SkipBlanks(pos, end);
    blankBefore = start != pos;
    pos = start;
    if (pos == end) FailEnd("");
    switch (*pos) {
      case '>':
        ++pos;
        kind = TokenKind::Close;
        return;
      case '/':
        ++pos;
        kind = TokenKind::Slash;
        return;
      case '?': {
        const char* next = SkipBlanks(pos + 1, end);
        if (next < end && *next == '>') {
          pos = next + 1;
          kind = TokenKind::QuestionClose;
          return;
        }
        ReadWord(mode);
        return;
      }
      case '<':
        if (ReadOpen()) return;
        break;  // a bracket section other than CDATA: read on
      default:
        ReadWord(mode);
        return;
    }
  }
}

// After '<': "<!", "<?", a CDATA section or a plain "<". False when a bracket
// section other than CDATA was skipped and no token was produced.
bool TXmlParser::ReadOpen() {
  const char* next = SkipBlanks(pos + 1, end);
  if (next < end && *next == '!') {
    pos = next + 1;
    if (pos < end && *pos == '[') return ReadBracketSection();
    kind = TokenKind::OpenBang;
    return true;
  }
  if (next < end && *next == '?') {
    pos = next + 1;
    kind = TokenKind::OpenQuestion;
    return true;
  }
  pos = next;
  kind = TokenKind::Open;
  return true;
}

// From the '[' after "<!" through "]]>". A section that begins "[CDATA[" is
// the literal text between "[CDATA[" and "]]>".
bool TXmlParser::ReadBracketSection() {
  static const char kClose[] = "]]>";
  static const char kCdata[] = "[CDATA[";
  const char* close = pos;
  for (;;) {
    close = static_cast<const char*>(std::memchr(close, ']', static_cast<size_t>(end - close)));
    if (close == nullptr || end - close < 3) FailEnd("");
    if (std::memcmp(close, kClose, 3) == 0) break;
    ++close;
  }
  const char* section = pos;
  pos = close + 3;
  const size_t prefix = sizeof kCdata - 1;
  if (static_cast<size_t>(close - section) < prefix || std::memcmp(section, kCdata, prefix) != 0) {
    return false;
  }
  word.assign(section + prefix, close);
  kind = TokenKind::Cdata;
  return true;
}

// The common word in one step: a run of plain characters that '<', '>' or,
// inside a tag, a blank or '/' ends. In content the run may hold single
// blanks between plain characters, which the general reader keeps as they
// stand. False, with nothing read, when the run ends otherwise (the general
// reader then takes the word).
bool TXmlParser::ReadPlainWord(int mode) {
  const char* stop = pos;
  for (;;) {
    while (stop < end && IsPlain(mode, *stop)) ++stop;
    if (mode != 0 || stop == pos || end - stop < 2 || *stop != ' ' || !IsPlain(0, stop[1])) break;
    stop += 2;
  }
  const size_t run = static_cast<size_t>(stop - pos);
  if (run == 0 || run >= kBulkAfter || stop == end) return false;
  const char c = *stop;
  if (c != '<' && c != '>' && (mode == 0 || (c != '/' && !IsBlank(c)))) return false;
  word.assign(pos, run);
  pos = stop;
  return true;
}

// A word from pos (a character that is no token by itself). In mode 1 double
// quotes switch quoting, so that name="a value" is one word.
void TXmlParser::ReadWord(int mode) {
  kind = TokenKind::Word;
  if (ReadPlainWord(mode)) return;
  word.clear();
  bool quoted = false;
  for (;;) {
    if (word.size() >= kBulkAfter) AppendBulk();
    if (pos == end) FailEnd(" c=-1");
    const char c = *pos;
    if (c == 0) FailEnd(" c=0");
    if (quoted) {
      if (AppendQuoted()) return;
    } else if (IsBlank(c)) {
      if (mode == 1) return;
      AppendBlankRun();
    } else if (!word.empty() && EndsWordAt(mode, pos, end)) {
      return;
    } else if (mode == 1 && c == '"') {
      word += '"';
      ++pos;
      quoted = true;
    } else {
      const char* stop = pos + 1;
      while (stop < end && IsPlain(mode, *stop)) ++stop;
      word.append(pos, stop);
      pos = stop;
    }
  }
}

// The rest of a long word up to the next '<', '>', '?' or '"', as it stands.
void TXmlParser::AppendBulk() {
  const char* stop = pos;
  while (stop < end && !IsBulkStop(*stop)) ++stop;
  word.append(pos, stop);
  pos = stop;
}

// Quoted text up to the closing quote, which ends the word (true).
bool TXmlParser::AppendQuoted() {
  const char* stop = pos;
  while (stop < end && *stop != '"' && *stop != 0) ++stop;
  word.append(pos, stop);
  pos = stop;
  if (pos == end || *pos != '"') return false;
  word += '"';
  ++pos;
  return true;
}

// A run of blanks inside a word becomes one blank, also when the word ends
// after it ("the end  \n</r>" keeps "the end ").
void TXmlParser::AppendBlankRun() {
  word += ' ';
  pos = SkipBlanks(pos, end);
}

const char* TXmlParser::TokenText() const {
  switch (kind) {
    case TokenKind::Open:
      return "<";
    case TokenKind::OpenBang:
      return "<!";
    case TokenKind::OpenQuestion:
      return "<?";
    case TokenKind::Close:
      return ">";
    case TokenKind::Slash:
      return "/";
    case TokenKind::QuestionClose:
      return "?>";
    default:
      return word.c_str();
  }
}

size_t TXmlParser::TokenLength() const {
  return kind == TokenKind::Word || kind == TokenKind::Cdata ? word.size()
                                                             : std::strlen(TokenText());
}

bool TXmlParser::TokenIs(const char* s) const {
  const size_t n = std::strlen(s);
  return kind == TokenKind::Word && word.size() == n && std::memcmp(word.data(), s, n) == 0;
}

// The document's first real element ends up in root: an XML declaration
// ("<?") is read, its encoding taken, and the next element replaces it.
void TXmlParser::ParseDocument(TXmlNode& root) {
  bool first = true;
  do {
    ResetNode(root);
    ParseRoot(root);
    if (first && root.name.Strcmp("xml") == 0) ReadEncoding(root);
    first = false;
  } while (root.isDeclaration);
}

void TXmlParser::ParseRoot(TXmlNode& root) {
  if (!FindElementStart(root)) return;
  if (ReadStartTag(root, 0, false)) ReadContent(root, 1);
  if (reader.onElementStart && reader.onElementEnd) reader.onElementEnd(reader.user, 0, &root);
}

// Skips declarations up to an element's start and reads its name token.
// False when a text stands where the element was expected: the text then
// becomes the value of the (unnamed) node.
bool TXmlParser::FindElementStart(TXmlNode& node) {
  for (;;) {
    NextToken(0);
    if (kind == TokenKind::OpenBang) {
      SkipDeclaration();
      continue;
    }
    if (kind == TokenKind::Open || kind == TokenKind::OpenQuestion) {
      node.isDeclaration = kind == TokenKind::OpenQuestion;
      NextToken(1);
      return true;
    }
    XmlStoreText(node.value, TokenText(), TokenLength(), reader.codePage, kind == TokenKind::Cdata);
    const char* const after = pos;
    NextToken(1);
    if (kind == TokenKind::Open || kind == TokenKind::Close || kind == TokenKind::Slash) {
      FailFormat(6);
    }
    pos = after;  // the token after the text is not part of it
    return false;
  }
}

// Reads a start tag whose name is the current token: the attributes up to
// '>', "?>" or "/>". True when content follows.
bool TXmlParser::ReadStartTag(TXmlNode& node, int parentHookData, bool fresh) {
  if (kind == TokenKind::Slash || kind == TokenKind::Close || TokenIs("\"")) FailFormat(1);
  if (fresh) {
    // A node of the parser's own: its name is the shared copy of the tag.
    if (kind == TokenKind::Word) {
      names.Assign(node.name, word.data(), word.size());
    } else {
      node.name = DString::Interned(TokenText());
    }
  } else if (kind == TokenKind::Word) {
    XmlAssign(node.name, word.data(), word.size());  // a word holds no zero byte
  } else {
    node.name = TokenText();
  }
  const bool hooks = reader.onElementStart != nullptr;
  if (hooks) node.hookData = reader.onElementStart(reader.user, parentHookData, &node);
  for (;;) {
    if (ReadPlainAttribute(node)) continue;
    NextToken(1);
    if (kind == TokenKind::Close || kind == TokenKind::QuestionClose) break;
    if (kind == TokenKind::Slash) {
      NextToken(1);
      if (kind != TokenKind::Close) FailFormat(2);
      if (hooks && reader.onElementRead) reader.onElementRead(reader.user, parentHookData, &node);
      return false;
    }
    ReadAttribute(node);
  }
  if (hooks && reader.onElementRead) reader.onElementRead(reader.user, parentHookData, &node);
  return !node.isDeclaration;
}

// name="value" (or 'value'); the name, the '=' and the value may also come
// as separate tokens.
void TXmlParser::ReadAttribute(TXmlNode& node) {
  size_t eq = kind == TokenKind::Word ? SplitPoint(word) : std::string::npos;
  if (eq == std::string::npos) {
    JoinAttribute();
    eq = SplitPoint(word);
    if (eq == std::string::npos) FailFormat(7);
  }
  const size_t valueLength = word.size() - eq - 1;
  if (!IsQuoted(word.c_str() + eq + 1, valueLength)) FailFormat(8);
  // Cut name and value in place: the '=' and the closing quote become ends.
  word[eq] = 0;
  word[word.size() - 1] = 0;
  TXmlNode* child = new TXmlNode();
  child->name = DString::Interned(word.c_str());  // up to the '=' or a zero byte before it
  child->isElement = 0;
  node.AddChild(child);
  XmlStoreAttributeValue(child->value, word.c_str() + eq + 2, valueLength - 2, reader.codePage,
                         false);
}

// The common form name="value" read straight from the document, without the
// token's copy: a name of plain characters whose only '=' (after its first
// character) ends it, then a quoted value without a zero byte. The node is
// what the token path makes of the same text. False, with nothing read, for
// every other form.
bool TXmlParser::ReadPlainAttribute(TXmlNode& node) {
  const char* const name = SkipBlanks(pos, end);
  if (name == end || !IsPlain(1, *name)) return false;
  // The first character may be '=' too; the next '=' must end the name.
  const char* equals = name + 1;
  while (equals < end && IsNameChar(*equals)) ++equals;
  const size_t run = static_cast<size_t>(equals - name) + 1;
  if (run >= kBulkAfter || end - equals < 2 || *equals != '=' || equals[1] != '"') return false;
  const char* const value = equals + 2;
  const TValueScan scan = ScanQuotedValue(value, end);
  if (scan.close == nullptr) return false;
  ReportProgress();
  pos = scan.close + 1;
  std::unique_ptr<TXmlNode> child(new TXmlNode());
  names.Assign(child->name, name, run - 1);
  child->isElement = 0;
  node.AddChild(child.get());
  TXmlNode* const added = child.release();
  const size_t valueLength = static_cast<size_t>(scan.close - value);
  XmlStoreAttributeValue(added->value, value, valueLength, reader.codePage, scan.clean);
  return true;
}

// word = the current token joined with the next one and, when that one is
// "=", with one more.
void TXmlParser::JoinAttribute() {
  attribute.assign(TokenText(), TokenLength());
  NextToken(1);
  const bool equals = TokenIs("=");
  attribute.append(TokenText(), TokenLength());
  if (equals) {
    NextToken(1);
    attribute.append(TokenText(), TokenLength());
  }
  word.swap(attribute);
}

// The content of an element up to its closing tag.
void TXmlParser::ReadContent(TXmlNode& node, int depth) {
  text.clear();
  for (;;) {
    NextToken(0);
    switch (kind) {
      case TokenKind::Open:
        FlushText(node);
        NextToken(1);
        if (kind == TokenKind::Slash) {
          ReadClosingTag(node);
          return;
        }
        ReadChild(node, depth, false);
        break;
      case TokenKind::OpenQuestion:
        FlushText(node);
        NextToken(1);
        ReadChild(node, depth, true);
        break;
      case TokenKind::OpenBang:
        FlushText(node);
        SkipDeclaration();
        break;
      case TokenKind::Cdata:
        FlushText(node);
        XmlStoreText(node.value, word.c_str(), word.size(), reader.codePage, true);
        break;
      default:
        // Words and stray '>', '/', "?>" between two pieces of markup are
        // one text; a blank stands where blanks were skipped.
        if (blankBefore && !text.empty()) text += ' ';
        if (text.empty() && kind == TokenKind::Word) {
          text.swap(word);  // the first word of a text, without a copy
        } else {
          text.append(TokenText(), TokenLength());
        }
        break;
    }
  }
}

// A child element whose name is the current token. Text the parent already
// holds moves into an unnamed child before it.
void TXmlParser::ReadChild(TXmlNode& parent, int depth, bool declaration) {
  if (depth >= kMaxDepth) FailEnd("");
  if (!parent.value.IsEmpty()) {
    TXmlNode* textNode = new TXmlNode();
    parent.AddChild(textNode);
    textNode->value = std::move(parent.value);
  }
  TXmlNode* child = new TXmlNode();
  child->isDeclaration = declaration;
  parent.AddChild(child);
  if (ReadStartTag(*child, parent.hookData, true)) ReadContent(*child, depth + 1);
  if (reader.onElementStart && reader.onElementEnd &&
      reader.onElementEnd(reader.user, parent.hookData, child) == 0) {
    parent.children->RemoveAt(parent.children->Count() - 1 + parent.children->BaseIndex());
  }
}

// After "</": the name (any letter case) and '>'.
void TXmlParser::ReadClosingTag(const TXmlNode& node) {
  NextToken(1);
  if (!EqualsNoCase(TokenText(), TokenLength(), node.name)) FailFormat(4);
  NextToken(1);
  if (kind != TokenKind::Close) FailFormat(5);
}

// After "<!": up to the '>' that matches it, nested "<!" counted.
void TXmlParser::SkipDeclaration() {
  int level = 1;
  while (level > 0) {
    NextToken(0);
    if (kind == TokenKind::OpenBang) ++level;
    if (kind == TokenKind::Close) --level;
  }
}

void TXmlParser::FlushText(TXmlNode& node) {
  if (text.empty()) return;
  XmlStoreText(node.value, text.c_str(), text.size(), reader.codePage, false);
  text.clear();
}

void TXmlParser::ReadEncoding(const TXmlNode& declaration) {
  for (int i = 0; i < declaration.ChildCount(); ++i) {
    const TXmlNode* attr = declaration.ChildAt(i);
    if (!attr->isElement && attr->name.Strcmp("encoding") == 0) {
      reader.codePage = CodePageFromName(attr->value.Get_str());
      return;
    }
  }
}

void TXmlParser::FailFormat(int code) {
  error->Dsprintf(kFormatMessage, code, sourceName);
  throw Failure{};
}

void TXmlParser::FailEnd(const char* detail) {
  error->Dsprintf(kEndMessage, sourceName, detail);
  throw Failure{};
}
