#include "PalabrasStr.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "FontIG.h"
#include "IDC.h"

namespace {

constexpr int kSinLimite = 0x3FFFFFFF;

bool EsContinuacion(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Where each character of a UTF-8 word begins, and its end.
std::vector<int> Caracteres(const char* text, int length) {
  std::vector<int> starts;
  for (int i = 0; i < length; ++i)
    if (i == 0 || !EsContinuacion(text[i])) starts.push_back(i);
  starts.push_back(length);
  return starts;
}

// The text's length cut to at most limit bytes, on a character boundary.
int LongitudSegura(const char* text, int limit) {
  int length = static_cast<int>(strnlen(text, static_cast<size_t>(limit) + 1));
  if (length <= limit) return length;
  length = limit;
  while (length > 0 && EsContinuacion(text[length])) --length;
  return length;
}

// The drawing context's font is swapped for font while an object lives.
class TFuenteTemporal {
 public:
  TFuenteTemporal(IDC& dc, const TFontIG& font) : m_dc(dc), m_previa(dc.GetFont()), m_font(font) {
    dc.SetFont(&m_font);
  }
  ~TFuenteTemporal() { m_dc.SetFont(m_previa); }
  TFuenteTemporal(const TFuenteTemporal&) = delete;
  TFuenteTemporal& operator=(const TFuenteTemporal&) = delete;

 private:
  IDC& m_dc;
  TFontIG* m_previa;
  TFontIG m_font;
};

}  // namespace

int TPalabrasStr::Parte(IDC& dc, const TFontIG& font, const char* text, int width) {
  Clear();
  if (width < 1) return 0;
  const char* p = text != nullptr ? text : "";
  const int length = LongitudSegura(p, kMaxBytes);
  int start = 0;
  while (start <= length && !Lleno()) {
    const char* feed = static_cast<const char*>(std::memchr(p + start, '\n', size_t(length - start)));
    const int end = feed != nullptr ? static_cast<int>(feed - p) : length;
    int paragraph = end - start;
    if (paragraph > 0 && p[start + paragraph - 1] == '\r') --paragraph;
    ParteParrafo(dc, font, p + start, paragraph, width);
    start = end + 1;
  }
  return NumLineas();
}

void TPalabrasStr::Clear() {
  m_lineas.clear();
  m_anchoMax = 0;
}

DString TPalabrasStr::Linea(int index) const {
  return index >= 0 && index < NumLineas() ? m_lineas[size_t(index)] : DString();
}

int TPalabrasStr::Ancho(IDC& dc, const TFontIG& font, const char* text, int length) {
  if (text == nullptr || length == 0) return 0;
  // A longer text is measured by its start: nothing shows more of it.
  length = length < 0 ? LongitudSegura(text, kMaxBytes) : std::min(length, kMaxBytes);
  TFuenteTemporal hold(dc, font);
  TRectIG rect(0, 0, kSinLimite, kSinLimite);
  dc.DrawTextA(text, length, rect, IDC::kDtCalcRect | IDC::kDtSingleLine);
  return std::max(0, rect.right - rect.left);
}

int TPalabrasStr::AltoLinea(IDC& dc, const TFontIG& font) {
  TFuenteTemporal hold(dc, font);
  TRectIG rect(0, 0, kSinLimite, kSinLimite);
  const int height = dc.DrawTextA("Ag", 2, rect, IDC::kDtCalcRect | IDC::kDtSingleLine);
  // Without a font file nothing is drawn; the layout still needs a pitch.
  return height > 0 ? height : std::max(1, font.Size());
}

// One paragraph (no line feeds): words are joined while they fit; a word
// wider than the width is cut until its rest fits. An empty paragraph
// still takes a line.
void TPalabrasStr::ParteParrafo(IDC& dc, const TFontIG& font, const char* text, int length,
                                int width) {
  const int space = Ancho(dc, font, " ", 1);
  std::string line;
  int lineWidth = 0;
  bool open = false;
  int pos = 0;
  while (pos < length && !Lleno()) {
    const char* blank = static_cast<const char*>(std::memchr(text + pos, ' ', size_t(length - pos)));
    const int end = blank != nullptr ? static_cast<int>(blank - text) : length;
    const char* word = text + pos;
    int wordLength = end - pos;
    pos = end + 1;
    if (wordLength == 0) continue;
    int wordWidth = Ancho(dc, font, word, wordLength);
    if (open && static_cast<long long>(lineWidth) + space + wordWidth <= width) {
      line.append(1, ' ').append(word, size_t(wordLength));
      lineWidth += space + wordWidth;
      continue;
    }
    if (open) Anyade(line.data(), static_cast<int>(line.size()), lineWidth);
    if (wordWidth > width) {
      CortaPalabra(dc, font, word, wordLength, width);
      wordWidth = Ancho(dc, font, word, wordLength);
    }
    line.assign(word, size_t(wordLength));
    lineWidth = wordWidth;
    open = true;
  }
  if (!Lleno()) Anyade(line.data(), static_cast<int>(line.size()), open ? lineWidth : 0);
}

// Makes lines of the longest starts of the word that fit (at least one
// character each) until its rest fits, and leaves the rest in word. Each
// search gallops from the start, so a cut costs what its line holds, not
// what the whole word holds.
void TPalabrasStr::CortaPalabra(IDC& dc, const TFontIG& font, const char*& word, int& length,
                                int width) {
  const std::vector<int> starts = Caracteres(word, length);
  const int characters = static_cast<int>(starts.size()) - 1;
  int first = 0;
  while (!Lleno()) {
    const int left = characters - first;
    const auto widthOf = [&](int n) {
      return Ancho(dc, font, word + starts[size_t(first)], starts[size_t(first + n)] - starts[size_t(first)]);
    };
    int good = 1, bad = left + 1;  // good fits (or is the one character forced), bad does not
    for (int n = 2; n < bad; n = n < left ? std::min(2 * n, left) : bad) {
      if (widthOf(n) <= width) good = n;
      else bad = n;
    }
    while (bad - good > 1) {
      const int middle = (good + bad) / 2;
      (widthOf(middle) <= width ? good : bad) = middle;
    }
    if (good == left) break;
    Anyade(word + starts[size_t(first)], starts[size_t(first + good)] - starts[size_t(first)], widthOf(good));
    first += good;
  }
  word += starts[size_t(first)];
  length -= starts[size_t(first)];
}

void TPalabrasStr::Anyade(const char* text, int length, int ancho) {
  m_lineas.push_back(DString(std::string(text, size_t(std::max(0, length))).c_str()));
  m_anchoMax = std::max(m_anchoMax, ancho);
}
