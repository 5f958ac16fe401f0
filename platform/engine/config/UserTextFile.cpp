/*
 * Common ground of the line-based user files: escapes that keep any text on one line, and a loader
 * that moves a damaged file aside and queues a notice about it.
 */
#include "UserTextFile.h"

#include <sys/stat.h>

#include "SafeSave.h"
#include "StoreNotices.h"

void AppendLineEscaped(std::string& out, const char* text, size_t length, TLineEscapes escapes) {
  for (size_t i = 0; i < length; ++i) {
    const char ch = text[i];
    if (ch == '\\') out += "\\\\";
    else if (ch == '\n') out += "\\n";
    else if (ch == '\r') out += "\\r";
    else if (ch == escapes.separator) (out += '\\') += escapes.letter;
    else out += ch;
  }
}

bool UnescapeLine(const std::string& text, std::string& out, TLineEscapes escapes) {
  out.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    if (++i == text.size()) return false;
    // The letters \, n and r are tested before escapes.letter, so a format must choose a different
    // one.
    const char letter = text[i];
    if (letter == '\\') out += '\\';
    else if (letter == 'n') out += '\n';
    else if (letter == 'r') out += '\r';
    else if (letter == escapes.letter) out += escapes.separator;
    else return false;
  }
  return true;
}

bool LoadUserTextFile(const char* path, size_t maxBytes, const char* what, const char* outcome,
                      const std::function<bool(const std::string& text, DString& error)>& parse,
                      DString& error) {
  const std::string native = EngineNativePath(path);
  struct stat info;
  // A file that stat cannot find is no damage: parse is not called and error stays as it was.
  if (stat(native.c_str(), &info) != 0) return true;
  std::string text;
  error = "";
  const bool read = ReadWholeFile(native, text, maxBytes, error);
  const bool parsed = read && parse(text, error);
  // parse may succeed and still set error, meaning that some lines were dropped. The file is then
  // kept aside as well and the result is false.
  if (parsed && error.IsEmpty()) return true;
  std::string keptAs;
  KeepDamagedFile(native, &keptAs);
  // Copied because error is rebuilt below with the reason inside it.
  DString reason(error);
  NoteDamagedStore(native, keptAs, reason);
  error = what;
  error << " \"" << path << "\" is damaged (" << reason << "); "
        << (parsed ? "its sound lines are kept" : outcome);
  if (!keptAs.empty()) error << "; the file is kept as \"" << keptAs.c_str() << "\"";
  return false;
}
