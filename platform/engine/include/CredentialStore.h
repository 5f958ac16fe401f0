// The engine's logins of the online services, in a file of their own in the
// user's application-data folder ("Credentials.dat"), readable by the user
// alone. No password is ever stored: only the service names, the logins and
// whether the user is logged in. The file is scrambled with a random salt so
// that the logins do not lie about in plain text (a scramble, not a cipher:
// the platform has no key store), and sealed with a checksum: a damaged file
// is moved aside to "<file>.damaged" and the store starts empty. A save
// replaces the file in one step; when it fails the previous file stays whole.
//
// File layout: "ZWCRED1\n", 16 bytes of salt, the scrambled settings text of
// TConfigFile (one "name=value" line each), the CRC-32 of that text (4
// bytes, little-endian). Files above kMaxBytes are refused unread.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>

#include "Config.h"
#include "DString.h"

class TCredentialStore {
 public:
  static constexpr size_t kMaxBytes = 1024 * 1024;

  // Its settings refuse a change that would take the file past kMaxBytes.
  TCredentialStore();

  // The store of the current application-data folder: read again when the
  // folder changed since it was last read.
  static TCredentialStore& Global();

  // The settings; changes reach the file through Save.
  TConfigStore& Settings() { return m_settings; }
  // Reads the file at path (native form): false, with the reason, when it
  // was damaged (then moved aside) or unreadable; a missing file is an
  // empty store.
  bool Load(const std::string& path, DString& error);
  // Writes the settings to the file it was loaded from; false, with the
  // reason, when the file could not be replaced.
  bool Save(DString& error);
  const DString& LastError() const { return m_lastError; }
  // What the user is told of a change refused for the file's limit.
  DString StoreFullText();
  const std::string& Path() const { return m_path; }

  // The file's bytes for the settings text, with this salt (16 bytes).
  static std::string Seal(const std::string& text, const std::string& salt);
  // The settings text of a file's bytes; false when they are not sound.
  static bool Open(const std::string& bytes, std::string& text, DString& error);

 private:
  std::mutex m_lock;
  TConfigStore m_settings;
  std::string m_path;
  DString m_lastError;
};
