/*
 * Stores the settings as text: a header line, then one escaped name=value line per setting. Save
 * takes a snapshot of the store, serialises it and hands the text to SaveFileSafely. Load empties
 * the store, has LoadUserTextFile read the file and call Parse, and fills the store from the
 * finished map only on success.
 */
#include "ConfigFile.h"

#include <cstring>

#include "SafeSave.h"
#include "StringNomFitx.h"
#include "UserTextFile.h"

namespace {

// Names and values escape "\", "=" and line breaks so that any text survives.
constexpr TLineEscapes kEscapes{'=', 'e'};

void AppendEscaped(std::string& out, const std::string& text) {
  AppendLineEscaped(out, text.data(), text.size(), kEscapes);
}

void LineError(DString& error, int line, const char* what) {
  error = "Configuration line ";
  error << line << ": " << what;
}

bool ParseLine(const std::string& line, int number, std::map<std::string, std::string>& settings,
               DString& error) {
  if (line.empty()) return true;
  if (line.find('\0') != std::string::npos) {
    LineError(error, number, "contains a zero byte");
    return false;
  }
  // The first bare "=" is the separator, because one inside a name is written as "\e": "a\eb=c"
  // sets "a=b" to "c". A bare "=" further on is taken as part of the value.
  const size_t equals = line.find('=');
  std::string key;
  std::string value;
  if (equals == std::string::npos || equals == 0) {
    LineError(error, number, "is not name=value");
    return false;
  }
  if (!UnescapeLine(line.substr(0, equals), key, kEscapes) ||
      !UnescapeLine(line.substr(equals + 1), value, kEscapes)) {
    LineError(error, number, "has a broken escape");
    return false;
  }
  // emplace does not overwrite, so a name given twice rejects the whole file instead of letting
  // one of the lines win.
  if (!settings.emplace(key, value).second) {
    LineError(error, number, "repeats a setting");
    return false;
  }
  return true;
}

}  // namespace

DString TConfigFile::DefaultPath() {
  TStringNomFitx folder;
  folder.Set_Path_AppData();
  TStringNomFitx path;
  path.Set_Path_y_Fitx(folder.Get_str(), "ZunteConfig.txt");
  return path;
}

bool TConfigFile::Load(const char* path, TConfigStore& store, DString& error) {
  // Emptied first, so that after a failed load no setting of an earlier file remains.
  store.Clear();
  std::map<std::string, std::string> settings;
  // A file that cannot be read whole (too large, unreadable) is as lost as a
  // damaged one: both are kept beside.
  const bool read = LoadUserTextFile(
      path, kMaxBytes, "Configuration file", "default settings are used",
      [&settings](const std::string& text, DString& reason) { return Parse(text, settings, reason); }, error);
  // A missing file also counts as read: Parse is not called, and the store receives an empty map.
  if (read) store.ReplaceAll(std::move(settings));
  return read;
}

bool TConfigFile::Save(const char* path, const TConfigStore& store, DString& error) {
  return SaveFileSafely(EngineNativePath(path), Serialise(store.Snapshot()), kMaxBytes, error);
}

size_t TConfigFile::HeaderBytes() {
  return std::strlen(kHeader) + 1;
}

// Must agree with what Serialise writes. The name "a=b" (4 bytes once escaped) with the value "x"
// gives 4 + 1 + 2 = 7.
size_t TConfigFile::LineBytes(const std::string& name, const std::string& value) {
  std::string line;
  AppendEscaped(line, name);
  AppendEscaped(line, value);
  // The "=" between them and the line's end.
  return line.size() + 2;
}

std::string TConfigFile::Serialise(const std::map<std::string, std::string>& settings) {
  std::string out = kHeader;
  out += '\n';
  for (const auto& setting : settings) {
    AppendEscaped(out, setting.first);
    out += '=';
    AppendEscaped(out, setting.second);
    out += '\n';
  }
  return out;
}

bool TConfigFile::Parse(const std::string& text, std::map<std::string, std::string>& settings,
                        DString& error) {
  size_t headerEnd = text.find('\n');
  if (headerEnd == std::string::npos) headerEnd = text.size();
  // Line ends of "\r\n" are accepted too, as an editor may leave them.
  const size_t headerLength = headerEnd > 0 && text[headerEnd - 1] == '\r' ? headerEnd - 1 : headerEnd;
  if (headerLength != std::strlen(kHeader) || text.compare(0, headerLength, kHeader) != 0) {
    error = "not a configuration file (header missing)";
    return false;
  }
  // Lines are gathered here first, so the caller's map stays untouched if a later line is bad.
  std::map<std::string, std::string> read;
  int number = 1;
  for (size_t start = headerEnd + 1; start < text.size(); ++number) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!ParseLine(line, number + 1, read, error)) return false;
    start = end + 1;
  }
  settings = std::move(read);
  return true;
}
