/*
 * Keeps login settings in memory and mirrors them in one checksummed file. Load reads the file,
 * Open unwraps it and TConfigFile parses the text into m_settings; Save runs the same path
 * backwards through Serialise and Seal. Global hands out one shared store and loads it again when
 * the default path changes. m_lock guards m_path and the load and save steps, and a method that
 * holds it must not call another that takes it, as std::mutex is not recursive.
 */
#include "CredentialStore.h"

#include <sys/stat.h>
#include <zlib.h>

#include <cstdint>
#include <random>

#include "ConfigFile.h"
#include "LogWriter.h"
#include "SafeSave.h"
#include "StoreNotices.h"
#include "StringNomFitx.h"

namespace {

// The file is laid out as 8 marker bytes, 16 salt bytes, the scrambled body and 4 checksum bytes,
// so an empty body still gives 28 bytes. Changing one of these sizes makes existing files
// unreadable.
constexpr char kMagic[] = "ZWCRED1\n";
constexpr size_t kMagicSize = sizeof(kMagic) - 1;
constexpr size_t kSaltSize = 16;
constexpr size_t kCrcSize = 4;
constexpr char kFileName[] = "Credentials.dat";

// The keystream of the salt: splitmix64 over the salt's two words.
void Scramble(std::string& data, const std::string& salt) {
  uint64_t state = 0;
  // The salt bytes are folded into one 64-bit state; unsigned overflow simply wraps, so the same
  // salt gives the same stream again.
  for (size_t i = 0; i < salt.size(); ++i) state = state * 131 + static_cast<unsigned char>(salt[i]);
  uint64_t word = 0;
  for (size_t i = 0; i < data.size(); ++i) {
    if (i % 8 == 0) {
      state += 0x9E3779B97F4A7C15ull;
      word = state;
      word = (word ^ (word >> 30)) * 0xBF58476D1CE4E5B9ull;
      word = (word ^ (word >> 27)) * 0x94D049BB133111EBull;
      word ^= word >> 31;
    }
    // A new word is drawn for each 8 bytes and used from its low byte up: byte 10 takes the second
    // word shifted by 16 bits. XOR undoes itself, so Seal and Open share this function.
    data[i] = static_cast<char>(data[i] ^ static_cast<char>(word >> (8 * (i % 8))));
  }
}

uint32_t Crc(const std::string& text) {
  return static_cast<uint32_t>(
      crc32(0L, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));
}

std::string NewSalt() {
  std::random_device device;
  std::string salt(kSaltSize, '\0');
  for (char& c : salt) c = static_cast<char>(device() & 0xFF);
  return salt;
}

std::string DefaultNativePath() {
  TStringNomFitx folder;
  folder.Set_Path_AppData();
  TStringNomFitx path;
  path.Set_Path_y_Fitx(folder.Get_str(), kFileName);
  return EngineNativePath(path.Get_str());
}

}  // namespace

TCredentialStore::TCredentialStore() {
  // Nothing is kept that the next start could not read back.
  m_settings.SetLimit(kMaxBytes, kMagicSize + kSaltSize + kCrcSize + TConfigFile::HeaderBytes());
}

DString TCredentialStore::StoreFullText() {
  std::lock_guard<std::mutex> lock(m_lock);
  return ::StoreFullText(m_path.empty() ? DefaultNativePath() : m_path, kMaxBytes);
}

TCredentialStore& TCredentialStore::Global() {
  static TCredentialStore store;
  const std::string path = DefaultNativePath();
  bool stale = false;
  {
    std::lock_guard<std::mutex> lock(store.m_lock);
    stale = store.m_path != path;
  }
  // Load takes m_lock itself, so the block above has to release it first. Load also sets m_path
  // before reading, so a file that fails is not tried again on the next call.
  if (stale) {
    DString error;
    if (!store.Load(path, error)) LogLine((DString("Credentials: ") << error).Get_str());
  }
  return store;
}

std::string TCredentialStore::Seal(const std::string& text, const std::string& salt) {
  std::string body(text);
  Scramble(body, salt);
  // The checksum covers the plain text, not the scrambled body, so Open must unscramble before it
  // can compare.
  const uint32_t crc = Crc(text);
  std::string bytes(kMagic, kMagicSize);
  bytes += salt;
  bytes += body;
  // Lowest byte first, whatever the machine's byte order; Open puts the bytes together the same
  // way.
  for (size_t i = 0; i < kCrcSize; ++i) bytes += static_cast<char>((crc >> (8 * i)) & 0xFF);
  return bytes;
}

// Fills text only after the marker and the checksum have matched; on failure text is left as it
// was. The size test comes first because the body size below is an unsigned subtraction that would
// wrap on a shorter input.
bool TCredentialStore::Open(const std::string& bytes, std::string& text, DString& error) {
  if (bytes.size() < kMagicSize + kSaltSize + kCrcSize || bytes.compare(0, kMagicSize, kMagic) != 0) {
    error = "not a credentials file";
    return false;
  }
  const std::string salt = bytes.substr(kMagicSize, kSaltSize);
  const size_t bodySize = bytes.size() - kMagicSize - kSaltSize - kCrcSize;
  std::string body = bytes.substr(kMagicSize + kSaltSize, bodySize);
  Scramble(body, salt);
  uint32_t stored = 0;
  for (size_t i = 0; i < kCrcSize; ++i)
    stored |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[bytes.size() - kCrcSize + i])) << (8 * i);
  if (stored != Crc(body)) {
    error = "the credentials file is damaged (checksum)";
    return false;
  }
  text.swap(body);
  return true;
}

bool TCredentialStore::Load(const std::string& path, DString& error) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_path = path;
  m_settings.Clear();
  struct stat info {};
  // With no file there yet, as on a first start, the store is empty and that counts as success.
  if (stat(path.c_str(), &info) != 0) return true;
  std::string bytes;
  std::string text;
  std::map<std::string, std::string> settings;
  if (!ReadWholeFile(path, bytes, kMaxBytes, error) || !Open(bytes, text, error) ||
      !TConfigFile::Parse(text, settings, error)) {
    std::string keptAs;
    KeepDamagedFile(path, &keptAs);
    NoteDamagedStore(path, keptAs, error);
    // The reason is copied first because error is rebuilt to begin with the path.
    DString reason(error);
    error = path.c_str();
    error << ": " << reason << "; moved aside, the logins start empty";
    return false;
  }
  m_settings.ReplaceAll(std::move(settings));
  return true;
}

bool TCredentialStore::Save(DString& error) {
  std::lock_guard<std::mutex> lock(m_lock);
  if (m_path.empty()) m_path = DefaultNativePath();
  // A fresh salt for each save makes the file's bytes differ even when the settings have not
  // changed.
  const std::string bytes = Seal(TConfigFile::Serialise(m_settings.Snapshot()), NewSalt());
  DString reason;
  if (!SaveFileSafely(m_path, bytes, kMaxBytes, reason)) {
    error = SaveFailureText(m_path, reason);
    m_lastError = error;
    LogLine((DString("Credentials: the logins could not be saved: ") << error).Get_str());
    return false;
  }
  // Limits the file to reading and writing by its owner, done after each successful save because
  // the save may have put a new file in place.
  chmod(m_path.c_str(), S_IRUSR | S_IWUSR);
  m_lastError = "";
  return true;
}
