// The engine configuration's file: every setting of a TConfigStore as one
// "name=value" line under a header line, kept in the application-data folder.
// A file that cannot be read leaves the settings at their defaults and says
// why; a save that fails leaves the previous file whole.
#pragma once

#include <string>

#include "Config.h"
#include "DString.h"

class TConfigFile {
 public:
  // The first line of every configuration file.
  static constexpr const char* kHeader = "[ZunteWayfen configuration 1]";
  // Files larger than this are refused unread.
  static constexpr size_t kMaxBytes = 4 * 1024 * 1024;

  // The file "ZunteConfig.txt" in the application-data folder ("\" form).
  static DString DefaultPath();

  // Replaces the store's settings with the file's. A missing file is not an
  // error (true, the store emptied: every setting at its default). A file
  // that cannot be read or parsed empties the store too, and returns false
  // with the reason in error; such a file (damaged, too large, unreadable)
  // is kept aside (KeepDamagedFile: ".damaged", then numbered copies) so
  // that the next save cannot overwrite it, and the user is told once.
  static bool Load(const char* path, TConfigStore& store, DString& error);
  // Writes the store's settings; false with the reason when the file could
  // not be replaced or would pass kMaxBytes, the previous file being
  // untouched.
  static bool Save(const char* path, const TConfigStore& store, DString& error);

  // The bytes of the header line, and of one setting's line, in the text form.
  static size_t HeaderBytes();
  static size_t LineBytes(const std::string& name, const std::string& value);

  // The text form. Parse fills settings only when the whole text is sound.
  static std::string Serialise(const std::map<std::string, std::string>& settings);
  static bool Parse(const std::string& text, std::map<std::string, std::string>& settings,
                    DString& error);
};
