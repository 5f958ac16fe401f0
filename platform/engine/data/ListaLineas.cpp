/*
 * Turns a list of texts into a header line followed by one escaped line per text, and back. Both
 * directions share kEscapes, so changing it alters how lists already saved are read.
 */
#include "ListaLineas.h"

#include "UserTextFile.h"

namespace {

constexpr TLineEscapes kEscapes{'\t', 't'};

// One '\r' before the line break is dropped, so lists with "\r\n" line ends read the same.
std::string LineaSinFin(const std::string& text, size_t start, size_t end) {
  std::string line = text.substr(start, end - start);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace

bool LeeListaLineas(const std::string& text, const char* header, std::vector<std::string>& lines, DString& error) {
  size_t end = text.find('\n');
  if (LineaSinFin(text, 0, end == std::string::npos ? text.size() : end) != header) {
    error = "not a list of its kind (header missing)";
    return false;
  }
  std::vector<std::string> read;
  // With "H\nab\n", start goes from 2 to 5, the text's size, so the final line break yields no
  // empty line; a header alone gives an empty list.
  for (size_t start = end == std::string::npos ? text.size() : end + 1; start < text.size(); start = end + 1) {
    end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = LineaSinFin(text, start, end);
    std::string entry;
    if (line.empty() || line.find('\0') != std::string::npos || !UnescapeLine(line, entry, kEscapes)) {
      error = "a line is empty or not sound";
      return false;
    }
    read.push_back(entry);
  }
  lines.insert(lines.end(), read.begin(), read.end());
  return true;
}

std::string EscribeListaLineas(const char* header, const std::vector<std::string>& lines) {
  std::string text = header;
  text += '\n';
  for (const std::string& line : lines) {
    AppendLineEscaped(text, line.data(), line.size(), kEscapes);
    text += '\n';
  }
  return text;
}
