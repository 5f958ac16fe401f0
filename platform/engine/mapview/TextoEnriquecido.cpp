// Rich-text attachments (HTML, RTF or plain text) as the plain text of a
// label: markup dropped, paragraphs and line breaks kept as new lines.
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "FicheroITV.h"
#include "Utf8Codec.h"
#include "VisorPocket.h"

namespace {

// Attachments larger than this are not shown as text.
constexpr int64_t kMaxBytes = int64_t(1) << 20;

// Appends one code point to out as UTF-8. Zero, the surrogates and values above 0x10FFFF are
// turned into '?' first, so a numeric entity such as &#0; cannot put a null character into the
// label.
void Utf8(std::string& out, unsigned code) {
  if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = '?';
  char bytes[4];
  out.append(bytes, zw_utf::ToUtf8(code, bytes, zw_utf::Invalid::Replace));
}

// Only s is lowered, so word must be given in lower case. The test of at comes first because
// s.size() - at would wrap around for an index past the end.
bool StartsNoCase(const std::string& s, size_t at, const char* word) {
  const size_t n = std::strlen(word);
  if (at > s.size() || s.size() - at < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(s[at + i])) != word[i]) return false;
  return true;
}

// One entity at text[i] ('&'); appends it and returns the index after it.
size_t Entity(const std::string& text, size_t i, std::string& out) {
  const size_t end = text.find(';', i);
  // A ';' more than ten characters on does not belong to this '&', which is then ordinary text.
  if (end == std::string::npos || end - i > 10) {
    out += '&';
    return i + 1;
  }
  const std::string name = text.substr(i + 1, end - i - 1);
  static const struct { const char* name; unsigned code; } kNamed[] = {
      {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}, {"nbsp", ' '}};
  for (const auto& e : kNamed) {
    if (name != e.name) continue;
    Utf8(out, e.code);
    return end + 1;
  }
  if (name.size() > 1 && name[0] == '#') {
    const bool hex = name[1] == 'x' || name[1] == 'X';
    const std::string digits = name.substr(hex ? 2 : 1);
    // At most seven digits keeps the value small enough for std::stoul, which throws on overflow,
    // and the character check rules out signs and blanks. "&#x41;" leaves "41", read in base 16 as
    // 65, an 'A'.
    if (!digits.empty() && digits.size() <= 7 &&
        digits.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") == std::string::npos) {
      Utf8(out, unsigned(std::stoul(digits, nullptr, hex ? 16 : 10)));
      return end + 1;
    }
  }
  // Only the '&' is written and reading goes on right after it, so an unknown "&foo;" comes out
  // unchanged.
  out += '&';
  return i + 1;
}

// The text of the first <title> element.
std::string Title(const std::string& in) {
  for (size_t i = 0; i < in.size(); ++i) {
    if (!StartsNoCase(in, i, "<title>")) continue;
    // The title ends at the next '<' of any kind, or at the end of the input when there is none.
    const size_t end = in.find('<', i + 7);
    std::string raw = in.substr(i + 7, (end == std::string::npos ? in.size() : end) - i - 7), title;
    for (size_t k = 0; k < raw.size();) {
      if (raw[k] == '&') {
        k = Entity(raw, k, title);
      } else {
        title += raw[k] == '\n' || raw[k] == '\r' || raw[k] == '\t' ? ' ' : raw[k];
        ++k;
      }
    }
    return title;
  }
  return std::string();
}

void Html(const std::string& in, std::string& text, std::string& title) {
  // The title is fetched by a scan of its own, because the loop below jumps over the whole head.
  title = Title(in);
  size_t i = 0;
  while (i < in.size()) {
    if (in[i] == '&') {
      i = Entity(in, i, text);
      continue;
    }
    if (in[i] != '<') {
      text += (in[i] == '\r' || in[i] == '\n' || in[i] == '\t') ? ' ' : in[i];
      ++i;
      continue;
    }
    const size_t close = in.find('>', i);
    // A '<' with no '>' after it ends the text: the rest is dropped.
    if (close == std::string::npos) break;
    // Scripts, styles and the head show nothing.
    for (const char* skip : {"<script", "<style", "<head"}) {
      if (!StartsNoCase(in, i, skip)) continue;
      // skip + 1 leaves out the '<', so "<script" is looked for as "</script". With no closing tag
      // the search runs to the end of the input and nothing more is shown.
      const std::string closing = std::string("</") + (skip + 1);
      size_t at = close;
      while (at < in.size() && !StartsNoCase(in, at, closing.c_str())) ++at;
      i = at;
      break;
    }
    // Opening and closing tags both break the line: "<p>a</p><p>b</p>" gives "\na\n\nb\n", which
    // Tidy cuts down to "a", one empty line and "b".
    if (StartsNoCase(in, i, "<br") || StartsNoCase(in, i, "<p") || StartsNoCase(in, i, "</p") ||
        StartsNoCase(in, i, "<li") || StartsNoCase(in, i, "<div") || StartsNoCase(in, i, "</div"))
      text += '\n';
    const size_t tagEnd = in.find('>', i);
    i = tagEnd == std::string::npos ? in.size() : tagEnd + 1;
  }
}

// One pass that counts braces in depth. skipDepth holds the depth of the group being skipped, or
// -1, so groups nested inside it do not end the skipping.
void Rtf(const std::string& in, std::string& text) {
  int depth = 0;
  int skipDepth = -1;  // inside a {\* ...} destination: skipped
  for (size_t i = 0; i < in.size(); ++i) {
    const char c = in[i];
    if (c == '{') {
      ++depth;
      // For a brace at the very end, i + 1 equals the size, which compare still accepts.
      if (skipDepth < 0 && in.compare(i + 1, 2, "\\*") == 0) skipDepth = depth;
    } else if (c == '}') {
      // Compared before depth goes down, since skipDepth was noted after the opening brace had
      // raised it.
      if (depth == skipDepth) skipDepth = -1;
      if (depth > 0) --depth;
    } else if (c == '\\' && i + 1 < in.size()) {
      const char n = in[i + 1];
      if (n == '\\' || n == '{' || n == '}') {
        if (skipDepth < 0) text += n;
        ++i;
      } else if (n == '\'' && i + 3 < in.size() && std::isxdigit(static_cast<unsigned char>(in[i + 2])) &&
                 std::isxdigit(static_cast<unsigned char>(in[i + 3]))) {
        // The two hex digits are used directly as a code point: \'e1 gives U+00E1.
        if (skipDepth < 0) Utf8(text, unsigned(std::stoul(in.substr(i + 2, 2), nullptr, 16)));
        i += 3;
      } else {
        size_t end = i + 1;
        while (end < in.size() && std::isalpha(static_cast<unsigned char>(in[end]))) ++end;
        const std::string word = in.substr(i + 1, end - i - 1);
        while (end < in.size() && (in[end] == '-' || std::isdigit(static_cast<unsigned char>(in[end])))) ++end;
        // One blank after a control word only ends it and is not text: "\par Hello" gives a new
        // line and "Hello".
        if (end < in.size() && in[end] == ' ') ++end;
        if (skipDepth < 0 && (word == "par" || word == "line")) text += '\n';
        // These tables need no \* mark. In "{\rtf1{\fonttbl{\f0 Arial;}}Hi}" skipping starts at
        // depth 2 and stops at that group's own brace, leaving "Hi".
        if (word == "fonttbl" || word == "colortbl" || word == "stylesheet" || word == "info")
          if (skipDepth < 0) skipDepth = depth;
        i = end - 1;
      }
    } else if (skipDepth < 0 && c != '\r' && c != '\n') {
      text += c;
    }
  }
}

// Blanks collapsed, lines trimmed, at most one empty line in a row.
std::string Tidy(const std::string& in) {
  std::string out;
  std::string line;
  int empty = 0;
  auto flush = [&]() {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    // Empty lines at the start are dropped, and after that just the first of a run is kept; a line
    // with text starts the count again.
    if (line.empty() && (out.empty() || ++empty > 1)) return line.clear();
    if (!line.empty()) empty = 0;
    if (!out.empty()) out += '\n';
    out += line;
    line.clear();
  };
  for (char c : in) {
    if (c == '\n') {
      flush();
    } else if (c != ' ' || (!line.empty() && line.back() != ' ')) {
      line += c;
    }
  }
  // The last line may have no new line after it to flush it.
  flush();
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

}  // namespace

// The kind is judged by content alone: "{\rtf" after any leading white space, else a '<' and a '>'
// for HTML, else plain text. Null data counts as empty. Only HTML fills second.
bool TVisor_ZuntemapPocket::ConvierteTexto(const char* data, size_t size, DString& text, DString& second) {
  const std::string in(data != nullptr ? data : "", data != nullptr ? size : 0);
  std::string plain, title;
  size_t start = 0;
  while (start < in.size() && std::isspace(static_cast<unsigned char>(in[start]))) ++start;
  if (in.compare(start, 5, "{\\rtf") == 0)
    Rtf(in, plain);
  else if (in.find('<', start) != std::string::npos && in.find('>', start) != std::string::npos)
    Html(in, plain, title);
  else
    plain = in;
  text = Tidy(plain).c_str();
  second = Tidy(title).c_str();
  return true;
}

// Both texts are emptied first, so a failure leaves nothing from an earlier file. An empty file
// succeeds with empty texts.
bool TVisor_ZuntemapPocket::Convierte_Texto_Enriquecido(const CDString& file, DString& text, DString& second) {
  text = "";
  second = "";
  TFicheroITV in;
  DString error;
  if (!in.Abre(DString(file), kFitxRead | kFitxBinary, &error)) return false;
  const int64_t size = in.FileSize64();
  // This limit also keeps the size within the int32_t that ReadBlock is given.
  if (size < 0 || size > kMaxBytes) return false;
  // The extra byte keeps the buffer from being empty for an empty file; it is not counted in the
  // size passed on.
  std::vector<char> bytes(size_t(size) + 1, 0);
  if (size > 0 && !in.ReadBlock(bytes.data(), int32_t(size))) return false;
  return ConvierteTexto(bytes.data(), size_t(size), text, second);
}
