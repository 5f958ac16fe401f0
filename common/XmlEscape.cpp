/*
 * Appends a text to a string byte by byte, putting references in place of markup characters and,
 * on request, of blanks.
 */
#include "XmlEscape.h"

namespace {

const char* BlankReference(char ch) {
  switch (ch) {
    case ' ': return "&#32;";
    case '\t': return "&#9;";
    case '\n': return "&#10;";
    case '\r': return "&#13;";
    default: return nullptr;
  }
}

}  // namespace

void AppendXmlEscaped(std::string& out, const char* text, bool keepBlanks) {
  for (const char* p = text; *p != 0; ++p) {
    // Null means no blank to replace, so the markup tests below decide.
    const char* blank = keepBlanks ? BlankReference(*p) : nullptr;
    if (blank != nullptr) out += blank;
    else if (*p == '&') out += "&amp;";
    else if (*p == '<') out += "&lt;";
    else if (*p == '>') out += "&gt;";
    else if (*p == '"') out += "&quot;";
    else out += *p;
  }
}
