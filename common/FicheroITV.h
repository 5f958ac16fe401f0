// The typed file stream of the system. A file is opened with mode bits that
// choose reading or writing, text or binary representation, backups, writing
// through a temporary file, the byte-order mark, a leading integer, the back
// end and a read cache. Typed operators then write and read values as
// separated text tokens (text mode) or as fixed-width little-endian bytes
// (binary mode). Misuse is thrown as a const char* text; a file that cannot
// be opened is an ordinary failure reported through the caller's error text.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>

#include "DString.h"
#include "MonitorProc.h"

// Mode bits of TFicheroITV::Abre. Exactly one of read, write and append is
// given; update may be added to any of them.
enum : int32_t {
  kFitxRead = 1,
  kFitxWrite = 2,          // create or truncate
  kFitxAppend = 4,         // open or create, write at the end
  kFitxText = 8,           // tokens and byte-order marks
  kFitxBinary = 16,        // raw little-endian values
  kFitxBackupExt = 32,     // back up an existing file as name.BAK
  kFitxLeadingInt = 64,    // read a leading integer right after opening
  kFitxUpdate = 128,       // reading and writing both allowed
  kFitxTempWrite = 0x100,  // write name.$$$ and replace the target on commit
  kFitxBackupName = 0x200, // back up an existing file as name.ext.BAK
  kFitxWinCE = 0x400,      // the system file back end
  kFitxCache = 0x1000,     // the system file back end with a 64 KB read cache
  kFitxNoBom = 0x4000,     // no byte-order mark on a new text file
};

// Code pages recorded for files that start with a UTF-16 byte-order mark.
constexpr int kCodepageUtf16LE = 1200;
constexpr int kCodepageUtf16BE = 1201;

// The file access under a stream. The stream owns its back end.
class TFicheroITVBackEnd {
 public:
  virtual ~TFicheroITVBackEnd() = default;
  // Opens the file; a mode that is not exactly one of read, write and append
  // (plus update) fails, or throws where the back end says so.
  virtual bool Open(const DString& name, int32_t mode) = 0;
  virtual bool Close() = 0;
  virtual bool IsOpen() const = 0;
  // Both are true only when all n bytes moved.
  virtual bool Read(void* data, int64_t n) = 0;
  virtual bool Write(const void* data, int64_t n) = 0;
  virtual bool SetPos(int64_t pos) = 0;
  virtual bool Eof() = 0;
  virtual int64_t GetPos() = 0;
  virtual int64_t Size() = 0;
  virtual void Flush() = 0;
  virtual bool Truncate() = 0;
  virtual bool AllowsCacheWindow(int64_t size);

  // A back end over memory shows its bytes and its position, so that the
  // stream's typed reads take them without a call per value. Owned by the
  // back end; null for files.
  struct TMemoryView {
    const char* data = nullptr;
    int64_t size = 0;
    int64_t pos = 0;
  };
  virtual TMemoryView* MemoryView() { return nullptr; }
};

class TFicheroITV {
 public:
  TFicheroITV();
  // Closes the file as CierraEx(true) does.
  virtual ~TFicheroITV();
  TFicheroITV(const TFicheroITV&) = delete;
  TFicheroITV& operator=(const TFicheroITV&) = delete;

  // One byte; 0 when nothing could be read.
  virtual char ReadChar();
  virtual bool Posicionate(int32_t pos);
  virtual int32_t PosActual();
  // The position less the characters pushed back.
  virtual int64_t PosActual64();
  virtual int32_t FileSize();
  virtual bool Eof();
  // Transfers size bytes. With a monitor the block moves in pieces of chunk
  // bytes (32000 when chunk < 1), the monitor's done count grows after each
  // piece and its stop request ends the transfer with false.
  virtual bool WriteBlock(const void* data, int32_t size, TMonitorProc* monitor = nullptr,
                          int32_t chunk = 0);
  virtual bool ReadBlock(void* data, int32_t size, TMonitorProc* monitor = nullptr,
                         int32_t chunk = 0);

  // Opens name with the mode bits; false with the reason in *error (when
  // given) on failure. The progress record is accepted and not used.
  bool Abre(const DString& name, int32_t mode, DString* error = nullptr,
            TMonitorProc* monitor = nullptr);
  // Closes the file. A file written through name.$$$ replaces its target on
  // commit (atomically, after the backup) and is deleted without. False when
  // the close or any write since opening failed; such a temporary is
  // incomplete and never replaces its target.
  bool CierraEx(bool commit = true, DString* error = nullptr);
  bool IsOpen() const;
  void Flush();
  bool Posicionate64(int64_t pos);
  int64_t FileSize64();

  // Characters, pushed-back ones first (last pushed, first read).
  char GetChar();
  void UngetChar(char c);
  void UngetString(const char* text);
  // The next text token into token; false (token unchanged) at the end of
  // the data. Throws on a file not opened for text reading.
  bool get_dato_texto(DString& token);

  // Writing: text mode writes the value as text followed by the separator
  // character; binary mode writes fixed-width little-endian bytes (bool,
  // chars 1 byte, shorts 2, ints and longs 4, float 4 IEEE) and texts as a
  // 16-bit length n (at most 32767) and n + 1 bytes, terminator included.
  TFicheroITV& operator<<(const char* text);
  TFicheroITV& operator<<(const CDString& text);
  TFicheroITV& operator<<(bool value);
  TFicheroITV& operator<<(char value);
  TFicheroITV& operator<<(signed char value);
  TFicheroITV& operator<<(unsigned char value);
  TFicheroITV& operator<<(short value);
  TFicheroITV& operator<<(unsigned short value);
  TFicheroITV& operator<<(int value);
  TFicheroITV& operator<<(unsigned int value);
  TFicheroITV& operator<<(long value);
  TFicheroITV& operator<<(unsigned long value);
  TFicheroITV& operator<<(float value);

  // Reading back what the operators above wrote. A value that cannot be read
  // whole becomes 0 (a text empty) and marks the stream as failed. The
  // fixed-width ones are inline (below the class): a compiled page reads
  // thousands of them from a memory block, one at a time.
  TFicheroITV& operator>>(DString& text);
  TFicheroITV& operator>>(bool& value);
  TFicheroITV& operator>>(char& value);
  TFicheroITV& operator>>(signed char& value);
  TFicheroITV& operator>>(unsigned char& value);
  TFicheroITV& operator>>(short& value);
  TFicheroITV& operator>>(unsigned short& value);
  TFicheroITV& operator>>(int& value);
  TFicheroITV& operator>>(unsigned int& value);
  TFicheroITV& operator>>(long& value);
  TFicheroITV& operator>>(unsigned long& value);
  TFicheroITV& operator>>(float& value);
  // Passes over a text as operator>> reads it, without keeping it (a short
  // stream fails the same way).
  TFicheroITV& SkipText();

  // Copies the next n bytes of a binary memory stream straight from its
  // block, for a record that decodes a fixed run of values at once; false,
  // with nothing consumed, for any other stream or when fewer than n bytes
  // remain: the typed reads then take the values one by one (and report a
  // short stream as they do).
  bool TakeDirectBytes(void* data, int32_t n) {
    const unsigned char* span = TakeDirectSpan(n);
    if (span == nullptr) return false;
    std::memcpy(data, span, static_cast<size_t>(n));
    return true;
  }
  // As TakeDirectBytes, but the n bytes stay where they are: the result
  // points into the stream's block (valid while the block lives), or is null
  // with nothing consumed.
  // As TakeDirectSpan, but nothing is consumed.
  const unsigned char* PeekDirectSpan(int32_t n) const {
    const TFicheroITVBackEnd::TMemoryView* view = directView;
    if (view == nullptr || n < 0 || view->size - view->pos < n) return nullptr;
    return reinterpret_cast<const unsigned char*>(view->data + view->pos);
  }
  const unsigned char* TakeDirectSpan(int32_t n) {
    TFicheroITVBackEnd::TMemoryView* view = directView;
    if (view == nullptr || n < 0 || view->size - view->pos < n) return nullptr;
    const unsigned char* span = reinterpret_cast<const unsigned char*>(view->data + view->pos);
    view->pos += n;
    return span;
  }

  // Reads from the position to the end into text, converted from the file's
  // code page to the default one; returns the byte count read from the file,
  // -1 when the rest cannot be held in a string.
  int32_t Lee_Todo_Str(DString& text);
  // Detects a byte-order mark at the position (only while the code page is
  // unknown); true when one was found and skipped.
  bool ReadBom();
  // Writes the UTF-8 mark when cp is 65001 and the position is 0.
  void WriteBom(int cp);
  // Copies an existing file to name.BAK (plainExtension) or to the name with
  // its extension replaced by BAK; an existing backup is kept.
  static bool MakeBackup(const DString& name, bool plainExtension);
  void SetMemoryCache(bool on);
  // Copies size bytes from the position into target in blocks of 32768
  // (bigBlocks) or 4096 bytes; false on a short transfer or a stop request.
  bool CopyData(TFicheroITV& target, int64_t size, TMonitorProc* monitor, bool bigBlocks);

  char Separator() const { return separator; }
  // The character written after each text item; 0 writes none.
  void SetSeparator(char c) { separator = c; }
  // The characters that end a text token (CR and LF always do).
  void SetSeparators(const char* set) { separators = set; }
  int32_t Mode() const { return mode; }
  // -1 until detected; 65001 for UTF-8, 1 for a text file without a mark.
  int32_t Codepage() const { return codePage; }
  int32_t LeadingInt() const { return leadingInt; }
  const DString& FileName() const { return fileName; }
  // True once a typed value could not be read or written whole (or a binary
  // text lacked its terminator) since the file was opened.
  bool Failed() const { return failed; }

 protected:
  // Takes an open back end as this stream's file, then does what opening
  // does after the file is open (cache, byte-order mark, leading integer).
  void Attach(std::unique_ptr<TFicheroITVBackEnd> end, int32_t openMode);

 private:
  bool OpenChecks(DString* error);
  void DetectTextEncoding();
  bool CommitTemporary(DString* error);
  bool IsTextMode() const { return (mode & kFitxText) != 0; }
  bool IsReadable() const { return (mode & (kFitxRead | kFitxUpdate)) != 0; }
  bool IsWritable() const { return (mode & (kFitxWrite | kFitxAppend | kFitxUpdate)) != 0; }

  // Every byte goes through these two: pushed-back characters, the cache
  // and the back end.
  bool ReadRaw(void* data, int64_t n);
  bool WriteRaw(const void* data, int64_t n);
  bool ReadCached(char* data, int64_t n);
  bool FillCache(int64_t pos);
  bool NextChar(char& c);

  // The typed reads that do not come straight from a memory block.
  TFicheroITV& ReadValue(DString& text);
  // The whole, terminated text at the position of a memory stream's block,
  // count bytes with its terminator; null for any other stream or text.
  const char* DirectText(int64_t& count) const;
  TFicheroITV& ReadValue(bool& value);
  TFicheroITV& ReadValue(char& value);
  TFicheroITV& ReadValue(unsigned char& value);
  TFicheroITV& ReadValue(short& value);
  TFicheroITV& ReadValue(unsigned short& value);
  TFicheroITV& ReadValue(int& value);
  TFicheroITV& ReadValue(unsigned int& value);
  TFicheroITV& ReadValue(float& value);
  // The next little-endian value of a binary memory stream, taken straight
  // from its block; false (nothing consumed) without a direct view (see
  // directView) or when the block holds fewer than sizeof(T) more bytes: the
  // slow reader then decides.
  template <class T> bool TakeDirect(T& value);
  // The one road of the integer operators: a number in text mode, else the
  // value's bytes as the unsigned type of its width.
  template <class T> TFicheroITV& ReadInteger(T& value);
  template <class T> TFicheroITV& WriteInteger(T value);
  // Sets directView after any change of the conditions it stands for.
  void UpdateDirectView();

  // The one place for each encoding of the typed operators.
  void WriteTextItem(const char* text, size_t length);
  void WriteTextNumber(int64_t value);
  bool ReadTextToken(DString& token);
  int64_t ReadTextNumber();
  template <class T> void PutLE(T value);
  template <class T> T GetLE(bool* ok = nullptr);
  void ReadBinaryText(DString& text);
  bool ReadDirectText(DString& text);
  void DecodeUtf16(DString& text, int32_t count);

  char separator = ' ';
  int32_t leadingInt = 0;
  int32_t mode = 0;
  int32_t codePage = -1;
  DString separators;
  std::string pushedBack;  // characters given back, the next one last
  std::unique_ptr<TFicheroITVBackEnd> backEnd;
  bool tempWrite = false;
  DString fileName;
  bool failed = false;
  // The back end's memory, while it has one (see TMemoryView).
  TFicheroITVBackEnd::TMemoryView* memoryView = nullptr;
  // memoryView while typed reads may take their bytes straight from it: a
  // binary stream without pushed-back characters or a read cache; else null.
  TFicheroITVBackEnd::TMemoryView* directView = nullptr;
  bool writeFailed = false;  // a write since opening did not go through whole

  // Read cache: the stretch [cacheStart, cacheEnd) of the file is in
  // cacheBuffer; cachePos is the stream's logical position.
  std::unique_ptr<char[]> cacheBuffer;
  int64_t cacheSize = 0;
  int64_t cachePos = 0;
  int64_t cacheStart = 0;
  int64_t cacheEnd = 0;
  int64_t cacheFileSize = 0;
  bool cacheFailed = false;
};

template <class T>
inline bool TFicheroITV::TakeDirect(T& value) {
  TFicheroITVBackEnd::TMemoryView* view = directView;
  if (view == nullptr || view->size - view->pos < static_cast<int64_t>(sizeof(T))) return false;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(view->data + view->pos);
  T v = 0;
  if constexpr (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__) {
    std::memcpy(&v, p, sizeof v);  // one load
  } else {
    for (size_t i = 0; i < sizeof(T); ++i) v = static_cast<T>(v | (T(p[i]) << (8 * i)));
  }
  view->pos += static_cast<int64_t>(sizeof(T));
  value = v;
  return true;
}

inline const char* TFicheroITV::DirectText(int64_t& count) const {
  const TFicheroITVBackEnd::TMemoryView* view = directView;
  if (view == nullptr || view->size - view->pos < 3) return nullptr;
  const char* p = view->data + view->pos;
  count = (static_cast<unsigned char>(p[0]) | (static_cast<unsigned char>(p[1]) << 8)) + 1;
  if (view->size - view->pos - 2 < count || p[2 + count - 1] != 0) return nullptr;
  return p + 2;
}

inline TFicheroITV& TFicheroITV::operator>>(DString& text) {
  // An empty text (a zero length and the terminator), the most common one
  // in a compiled record, costs no call; a whole, terminated text of the
  // block is copied straight from it.
  int64_t count = 0;
  const char* direct = DirectText(count);
  if (direct == nullptr) return ReadValue(text);
  if (count == 1) {
    if (!text.IsEmpty()) text = "";
  } else {
    text = direct;
  }
  directView->pos += 2 + count;
  return *this;
}

inline TFicheroITV& TFicheroITV::SkipText() {
  int64_t count = 0;
  if (DirectText(count) == nullptr) {
    DString ignored;
    return ReadValue(ignored);
  }
  directView->pos += 2 + count;
  return *this;
}

inline TFicheroITV& TFicheroITV::operator>>(bool& value) {
  uint8_t b = 0;
  if (!TakeDirect(b)) return ReadValue(value);
  value = b != 0;
  return *this;
}

template <class T>
inline TFicheroITV& TFicheroITV::ReadInteger(T& value) {
  std::make_unsigned_t<T> bits = 0;
  if (!TakeDirect(bits)) return ReadValue(value);
  value = static_cast<T>(bits);
  return *this;
}

inline TFicheroITV& TFicheroITV::operator>>(char& value) { return ReadInteger(value); }

inline TFicheroITV& TFicheroITV::operator>>(signed char& value) {
  char c = 0;
  *this >> c;
  value = static_cast<signed char>(c);
  return *this;
}

inline TFicheroITV& TFicheroITV::operator>>(unsigned char& value) { return ReadInteger(value); }
inline TFicheroITV& TFicheroITV::operator>>(short& value) { return ReadInteger(value); }
inline TFicheroITV& TFicheroITV::operator>>(unsigned short& value) { return ReadInteger(value); }
inline TFicheroITV& TFicheroITV::operator>>(int& value) { return ReadInteger(value); }
inline TFicheroITV& TFicheroITV::operator>>(unsigned int& value) { return ReadInteger(value); }

// A long is 32 bits in every file, whatever its width in memory.
inline TFicheroITV& TFicheroITV::operator>>(long& value) {
  int32_t v = 0;
  *this >> v;
  value = v;
  return *this;
}

inline TFicheroITV& TFicheroITV::operator>>(unsigned long& value) {
  uint32_t v = 0;
  *this >> v;
  value = v;
  return *this;
}

inline TFicheroITV& TFicheroITV::operator>>(float& value) {
  uint32_t bits = 0;
  if (!TakeDirect(bits)) return ReadValue(value);
  std::memcpy(&value, &bits, sizeof value);
  return *this;
}

// The little-endian values of a block taken by TakeDirectBytes.
inline uint16_t LittleEndian16(const unsigned char* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

inline uint32_t LittleEndian32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// A read stream over a memory block that the caller owns and keeps alive for
// the stream's lifetime (the stream never frees it). Only read modes are
// accepted (17 for binary, 9 for text); the size is the block's size.
class TFicheroITVdatos : public TFicheroITV {
 public:
  TFicheroITVdatos(int32_t mode, const void* block, int64_t size);
};
