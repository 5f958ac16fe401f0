/*
 * Moves typed values, text tokens and raw blocks between memory and a back end that holds a file
 * or a memory block. Values are encoded as little-endian bytes, or as separated items in text
 * mode, and written through WriteRaw. ReadRaw serves pushed-back characters first, then the cache
 * window or the back end. Binary reads of a memory stream can bypass it through directView, which
 * must be recomputed when the pushed-back characters or the cache change. Attach sets up a newly
 * opened stream; CierraEx ends it and decides whether a temporary file replaces its target.
 */
#include "FicheroITV.h"

#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "FicheroITVBackEnds.h"
#include "FitxUtils.h"
#include "StringNomFitx.h"

namespace {

constexpr int64_t kCacheBytes = 0x10000;
// Piece size used when the caller passes a chunk below 1.
constexpr int32_t kMonitorPiece = 32000;
constexpr int32_t kMaxBinaryText = 32767;
constexpr int32_t kCopyBigBlock = 32768;
constexpr int32_t kCopySmallBlock = 4096;
// TFicheroITVdatos tests these four bits together, so that a memory stream opens for plain reading
// only.
constexpr int32_t kAccessBits = kFitxRead | kFitxWrite | kFitxAppend | kFitxUpdate;

void AppendError(DString* error, const char* text) {
  if (error != nullptr) *error << text;
}

// The error text becomes format with the file name in its "%s".
void SetNamedError(DString* error, const char* format, const DString& name) {
  if (error != nullptr) error->Dsprintf(format, name.Get_str());
}

// The suffix goes after the full name: a.txt gives a.txt.$$$, in the same directory. Opening,
// closing and committing each derive the name again, so the rule must not change while a file is
// open.
DString TemporaryName(const DString& name) {
  DString temp(name);
  temp << ".$$$";
  return temp;
}

// Carriage return and line feed end a token even when separators lacks them. A zero byte does not
// end one.
bool EndsToken(char c, const DString& separators) {
  return c == '\r' || c == '\n' || (c != 0 && separators.FindChar(c) >= 0);
}

// A text-mode integer: an optional sign, then "0x" and hexadecimal digits or
// decimal digits.
int64_t ParseInteger(const char* s) {
  const bool negative = *s == '-';
  if (*s == '-' || *s == '+') ++s;
  // For "-0x1F" the sign is skipped and "1F" read in base 16 gives 31, so the result is -31. A
  // leading zero alone stays decimal: "010" is 10.
  const bool hex = s[0] == '0' && (s[1] == 'x' || s[1] == 'X');
  const uint64_t magnitude = std::strtoull(hex ? s + 2 : s, nullptr, hex ? 16 : 10);
  // The negation is done on the unsigned value, where wrapping is defined, so that the lowest
  // 64-bit integer comes out without signed overflow.
  return negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
}

// Moves size bytes in pieces, keeping the monitor's counts and honouring its
// stop request before each piece.
template <class Ptr, class Op>
bool MoveInPieces(Ptr data, int32_t size, TMonitorProc& monitor, int32_t chunk, Op move) {
  // A size of 70000 without a chunk moves as 32000, 32000 and 6000 bytes. After a false return the
  // earlier pieces stay moved, and monitor.done holds their sum.
  if (chunk < 1) chunk = kMonitorPiece;
  monitor.done = 0;
  monitor.total = size;
  int32_t moved = 0;
  while (moved < size) {
    if (monitor.HayStop()) return false;
    const int32_t piece = std::min(chunk, size - moved);
    if (!move(data + moved, piece)) return false;
    moved += piece;
    monitor.done = moved;
  }
  return true;
}

}  // namespace

TFicheroITV::TFicheroITV() : separators(" \t\n") {}

// Destruction commits a temporary file and reports no error. To abandon the output, call
// CierraEx(false, ...) before the object goes away.
TFicheroITV::~TFicheroITV() { CierraEx(true, nullptr); }

// Returns 0 for a failed read as well as for a zero byte; where zero bytes can occur, use the
// result of ReadBlock instead.
char TFicheroITV::ReadChar() {
  char c = 0;
  return ReadBlock(&c, 1) ? c : 0;
}

bool TFicheroITV::Posicionate(int32_t pos) { return Posicionate64(pos); }

int32_t TFicheroITV::PosActual() { return static_cast<int32_t>(PosActual64()); }

// Pushed-back characters count as unread: with the back end at 10 and three characters pushed
// back, the position is 7.
int64_t TFicheroITV::PosActual64() {
  if (!backEnd) return 0;
  const int64_t pos = cacheBuffer ? cachePos : backEnd->GetPos();
  return pos - static_cast<int64_t>(pushedBack.size());
}

int32_t TFicheroITV::FileSize() { return static_cast<int32_t>(FileSize64()); }

bool TFicheroITV::Eof() {
  if (!backEnd) return true;
  if (!pushedBack.empty()) return false;
  // A failed cache load counts as the end, so that loops reading until Eof stop.
  if (cacheBuffer) return cacheFailed || cachePos >= cacheFileSize;
  return backEnd->Eof();
}

// Failure shows in the return value and does not set failed, unlike the << operators. WriteRaw
// still records a refused write, which keeps CierraEx from committing a temporary.
bool TFicheroITV::WriteBlock(const void* data, int32_t size, TMonitorProc* monitor, int32_t chunk) {
  if (!backEnd || size < 0) return false;
  if (monitor == nullptr) return WriteRaw(data, size);
  return MoveInPieces(static_cast<const char*>(data), size, *monitor, chunk,
                      [this](const char* p, int32_t n) { return WriteRaw(p, n); });
}

bool TFicheroITV::ReadBlock(void* data, int32_t size, TMonitorProc* monitor, int32_t chunk) {
  if (!backEnd || size < 0) return false;
  if (monitor == nullptr) return ReadRaw(data, size);
  return MoveInPieces(static_cast<char*>(data), size, *monitor, chunk,
                      [this](char* p, int32_t n) { return ReadRaw(p, n); });
}

bool TFicheroITV::Abre(const DString& name, int32_t openMode, DString* error, TMonitorProc*) {
  // The open file keeps its name: its temporary must still find its target.
  if (backEnd) {
    AppendError(error, " file already oppened.");
    return false;
  }
  // OpenChecks reads both fields, so they are set before it runs.
  fileName = name;
  mode = openMode;
  std::unique_ptr<TFicheroITVBackEnd> end = (mode & (kFitxWinCE | kFitxCache))
                                                ? MakeSystemFileBackEnd()
                                                : MakeStdStreamBackEnd();
  if (!OpenChecks(error)) return false;
  const DString openName = (mode & kFitxTempWrite) ? TemporaryName(name) : name;
  if (!end->Open(openName, mode)) {
    // The message names the file the caller asked for, even when the temporary is the one that
    // could not be opened.
    SetNamedError(error, (mode & kFitxWrite) ? "Error writing %s file." : "Error: %s File not found",
                  name);
    return false;
  }
  Attach(std::move(end), mode);
  return true;
}

// Ends the stream and returns whether closing and the writes before it succeeded. With a
// temporary, commit and success together replace the target; otherwise the temporary is deleted
// and the target stays as it was. A second call finds no back end and returns false.
bool TFicheroITV::CierraEx(bool commit, DString* error) {
  cacheBuffer.reset();
  cacheSize = 0;
  pushedBack.clear();
  if (!backEnd) return false;
  // Close stands first in the condition so that it runs even after a failed write.
  const bool ok = backEnd->Close() && !writeFailed;
  // Both views come from the back end, so they are cleared before it is destroyed.
  memoryView = nullptr;
  directView = nullptr;
  backEnd.reset();
  if (!tempWrite) return ok;
  tempWrite = false;
  if (commit && ok) return CommitTemporary(error);
  TFitxUtils::Delete_File(TemporaryName(fileName));
  return ok;
}

bool TFicheroITV::IsOpen() const { return backEnd && backEnd->IsOpen(); }

void TFicheroITV::Flush() {
  if (backEnd) backEnd->Flush();
}

// Drops pushed-back characters, since they belong to the old position. With a cache, a position
// inside the window costs no file access, and one beyond the file size is refused.
bool TFicheroITV::Posicionate64(int64_t pos) {
  if (!backEnd || pos < 0) return false;
  pushedBack.clear();
  UpdateDirectView();
  if (!cacheBuffer) return backEnd->SetPos(pos);
  if (pos > cacheFileSize) return false;
  cachePos = pos;
  if (pos >= cacheStart && pos < cacheEnd) return true;
  return FillCache(pos);
}

int64_t TFicheroITV::FileSize64() {
  if (!backEnd) return 0;
  // With a cache this is the size taken when the cache was switched on.
  return cacheBuffer ? cacheFileSize : backEnd->Size();
}

char TFicheroITV::GetChar() {
  char c = 0;
  return NextChar(c) ? c : 0;
}

// Pushed-back characters form a stack: the last one pushed is the first one read. The direct view
// is dropped because it would read past them.
void TFicheroITV::UngetChar(char c) {
  pushedBack.push_back(c);
  directView = nullptr;
}

void TFicheroITV::UngetString(const char* text) {
  if (text == nullptr) return;
  // Pushed from the end, so that "abc" goes in as c, b, a and is read again as "abc".
  for (size_t i = std::strlen(text); i > 0; --i) pushedBack.push_back(text[i - 1]);
  UpdateDirectView();
}

// Calling it on a closed, binary or unreadable stream throws a const char*. The end of the stream
// only returns false and leaves failed alone, unlike ReadValue.
bool TFicheroITV::get_dato_texto(DString& token) {
  if (!backEnd || !IsTextMode() || !IsReadable()) throw "Error en get_dato_texto";
  return ReadTextToken(token);
}

TFicheroITV& TFicheroITV::operator<<(const char* text) {
  const char* s = text == nullptr ? "" : text;
  const size_t length = std::strlen(s);
  if (IsTextMode()) {
    WriteTextItem(s, length);
    return *this;
  }
  // Longer texts keep their first 32768 bytes and lose the terminator.
  const int32_t n = static_cast<int32_t>(std::min<size_t>(length, kMaxBinaryText));
  // "abc" is stored as 03 00 61 62 63 00: the length without the terminator, then the characters
  // with it.
  PutLE<uint16_t>(static_cast<uint16_t>(n));
  if (!WriteRaw(s, n + 1)) failed = true;
  return *this;
}

TFicheroITV& TFicheroITV::operator<<(const CDString& text) { return *this << text.Get_str(); }

TFicheroITV& TFicheroITV::operator<<(bool value) {
  if (IsTextMode()) WriteTextNumber(value ? 1 : 0);
  else PutLE<uint8_t>(value ? 1 : 0);
  return *this;
}

// In text mode a char is written as its number, 'A' as 65. The signed cast makes byte FF come out
// as -1 whether or not plain char is signed.
TFicheroITV& TFicheroITV::operator<<(char value) {
  if (IsTextMode()) WriteTextNumber(static_cast<signed char>(value));
  else PutLE<uint8_t>(static_cast<uint8_t>(value));
  return *this;
}

TFicheroITV& TFicheroITV::operator<<(signed char value) { return *this << static_cast<char>(value); }

template <class T>
TFicheroITV& TFicheroITV::WriteInteger(T value) {
  if (IsTextMode()) WriteTextNumber(value);
  else PutLE<std::make_unsigned_t<T>>(static_cast<std::make_unsigned_t<T>>(value));
  // In binary mode the value goes through its unsigned type, so a short of -2 becomes FFFE and is
  // stored as FE FF.
  return *this;
}

TFicheroITV& TFicheroITV::operator<<(unsigned char value) { return WriteInteger(value); }

TFicheroITV& TFicheroITV::operator<<(short value) { return WriteInteger(value); }

TFicheroITV& TFicheroITV::operator<<(unsigned short value) { return WriteInteger(value); }

TFicheroITV& TFicheroITV::operator<<(int value) { return WriteInteger(value); }

TFicheroITV& TFicheroITV::operator<<(unsigned int value) { return WriteInteger(value); }

// A long is 32 bits in every file, whatever its width in memory.
TFicheroITV& TFicheroITV::operator<<(long value) { return *this << static_cast<int32_t>(value); }

TFicheroITV& TFicheroITV::operator<<(unsigned long value) {
  return *this << static_cast<uint32_t>(value);
}

TFicheroITV& TFicheroITV::operator<<(float value) {
  if (IsTextMode()) {
    char text[32];
    // Nine significant digits are enough for a 32-bit float to read back as the same value.
    const int n = std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    WriteTextItem(text, static_cast<size_t>(n));
  } else {
    // The bit pattern passes unchanged through an integer, which lets PutLE fix the byte order.
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    PutLE<uint32_t>(bits);
  }
  return *this;
}

TFicheroITV& TFicheroITV::ReadValue(DString& text) {
  if (IsTextMode()) {
    if (!ReadTextToken(text)) {
      text = "";
      failed = true;
    }
  } else {
    ReadBinaryText(text);
  }
  return *this;
}

TFicheroITV& TFicheroITV::ReadValue(bool& value) {
  value = (IsTextMode() ? ReadTextNumber() : GetLE<uint8_t>()) != 0;
  return *this;
}

TFicheroITV& TFicheroITV::ReadValue(char& value) {
  value = static_cast<char>(IsTextMode() ? ReadTextNumber() : GetLE<uint8_t>());
  return *this;
}

TFicheroITV& TFicheroITV::ReadValue(unsigned char& value) {
  value = static_cast<unsigned char>(IsTextMode() ? ReadTextNumber() : GetLE<uint8_t>());
  return *this;
}

TFicheroITV& TFicheroITV::ReadValue(short& value) {
  value = static_cast<short>(IsTextMode() ? ReadTextNumber() : GetLE<uint16_t>());
  return *this;
}

TFicheroITV& TFicheroITV::ReadValue(unsigned short& value) {
  value = static_cast<unsigned short>(IsTextMode() ? ReadTextNumber() : GetLE<uint16_t>());
  return *this;
}

TFicheroITV& TFicheroITV::ReadValue(int& value) {
  if (!IsTextMode()) {
    value = static_cast<int32_t>(GetLE<uint32_t>());
    return *this;
  }
  DString token;
  if (!ReadTextToken(token)) failed = true;
  value = token.atoi();
  return *this;
}

TFicheroITV& TFicheroITV::ReadValue(unsigned int& value) {
  // A negative number in text mode wraps: "-1" gives 4294967295.
  value = static_cast<uint32_t>(IsTextMode() ? ReadTextNumber() : GetLE<uint32_t>());
  return *this;
}

TFicheroITV& TFicheroITV::ReadValue(float& value) {
  if (IsTextMode()) {
    DString token;
    if (!ReadTextToken(token)) failed = true;
    value = std::strtof(token.Get_str(), nullptr);
  } else {
    const uint32_t bits = GetLE<uint32_t>();
    std::memcpy(&value, &bits, sizeof value);
  }
  return *this;
}

// Reads from the current position to the end and returns the number of bytes read, not the length
// after conversion. Returns 0 without a back end, and -1 for a failed read or a rest too large for
// an int.
int32_t TFicheroITV::Lee_Todo_Str(DString& text) {
  text = "";
  text.SetCodepage(kDefaultCodepage);
  if (!backEnd) return 0;
  const int64_t rest = std::max<int64_t>(FileSize64() - PosActual64(), 0);
  // Keeps count + 3, the capacity asked for below, within an int.
  if (rest > INT_MAX - 3) return -1;
  const int32_t count = static_cast<int32_t>(rest);
  text.Reserve(count + 3);
  char* p = &text[0];
  if (count > 0 && !ReadRaw(p, count)) {
    p[0] = 0;
    failed = true;
    return -1;
  }
  p[count] = 0;
  if (codePage == kCodepageUtf16LE || codePage == kCodepageUtf16BE) {
    DecodeUtf16(text, count);
  } else if (codePage >= 0 && codePage != kDefaultCodepage) {
    // The bytes are first labelled with the code page they came in, then converted. A codePage of
    // -1, left when no text encoding was detected, skips this and keeps the bytes.
    text.SetCodepage(codePage);
    text.ConvertCodepage(kDefaultCodepage);
  }
  return count;
}

// Runs only while codePage is still -1. On a match the stream stays just after the mark: FF FE and
// FE FF select UTF-16, EF BB BF selects UTF-8. Otherwise it returns to where it started, so the
// bytes are read again as text.
bool TFicheroITV::ReadBom() {
  if (codePage != -1 || !backEnd) return false;
  const int64_t start = PosActual64();
  const unsigned char b1 = static_cast<unsigned char>(ReadChar());
  if (b1 < 0xFF && b1 != 0xEF && b1 != 0xFE) {
    Posicionate64(start);
    return false;
  }
  const unsigned char b2 = static_cast<unsigned char>(ReadChar());
  if ((b1 == 0xFF && b2 == 0xFE) || (b1 == 0xFE && b2 == 0xFF)) {
    codePage = b1 == 0xFF ? kCodepageUtf16LE : kCodepageUtf16BE;
    return true;
  }
  const unsigned char b3 = static_cast<unsigned char>(ReadChar());
  if (b1 == 0xEF && b2 == 0xBB && b3 == 0xBF) {
    codePage = 65001;
    return true;
  }
  Posicionate64(start);
  codePage = 0;
  return false;
}

void TFicheroITV::WriteBom(int cp) {
  // The mark is valid only at the very start, hence the position test.
  if (cp == 65001 && PosActual64() == 0) WriteRaw("\xEF\xBB\xBF", 3);
}

// With plainExtension a.txt is copied to a.txt.BAK. Returns false when there is nothing to copy;
// the callers here ignore the result, so saving goes on without a backup.
bool TFicheroITV::MakeBackup(const DString& name, bool plainExtension) {
  if (!TFitxUtils::FileExistsOnDisk(name)) return false;
  TStringNomFitx backup(name);
  if (plainExtension)
    backup << ".BAK";
  else
    backup.Cambia_Ext("BAK");
  return TFitxUtils::Copy_File(name, backup, nullptr, false);
}

void TFicheroITV::SetMemoryCache(bool on) {
  if (!on) {
    // Uncached reading goes on where the cache left off.
    if (cacheBuffer && backEnd) backEnd->SetPos(cachePos);
    cacheBuffer.reset();
    cacheSize = 0;
    UpdateDirectView();
    return;
  }
  // Writable streams get no cache, because WriteRaw goes straight to the back end and would leave
  // the window out of date.
  if (!backEnd || cacheBuffer || IsWritable()) return;
  cacheFileSize = backEnd->Size();
  cacheSize = kCacheBytes;
  // A small file, or a back end that refuses a window, is loaded whole.
  if (cacheFileSize < cacheSize || !backEnd->AllowsCacheWindow(cacheSize)) cacheSize = cacheFileSize;
  cacheBuffer = std::make_unique<char[]>(static_cast<size_t>(std::max<int64_t>(cacheSize, 1)));
  cacheFailed = false;
  // Start and end are equal, so the window is empty until FillCache loads it.
  cachePos = cacheStart = cacheEnd = backEnd->GetPos();
  UpdateDirectView();
  FillCache(cachePos);
}

// Copies size bytes from the current position; 10000 bytes in small blocks go as 4096, 4096 and
// 1808. False leaves the blocks already written in the target.
bool TFicheroITV::CopyData(TFicheroITV& target, int64_t size, TMonitorProc* monitor, bool bigBlocks) {
  const int32_t block = bigBlocks ? kCopyBigBlock : kCopySmallBlock;
  std::vector<char> buffer(static_cast<size_t>(block));
  if (monitor != nullptr) {
    monitor->done = 0;
    monitor->total = static_cast<int32_t>(size);
  }
  for (int64_t moved = 0; moved < size;) {
    if (monitor != nullptr && monitor->HayStop()) return false;
    const int32_t n = static_cast<int32_t>(std::min<int64_t>(block, size - moved));
    // The monitor is not passed on, since ReadBlock would restart its counts for each block.
    if (!ReadBlock(buffer.data(), n) || !target.WriteBlock(buffer.data(), n)) return false;
    moved += n;
    if (monitor != nullptr) {
      monitor->done = static_cast<int32_t>(moved);
      FormatProgressKb(monitor);
    }
  }
  return true;
}

void TFicheroITV::Attach(std::unique_ptr<TFicheroITVBackEnd> end, int32_t openMode) {
  mode = openMode;
  backEnd = std::move(end);
  memoryView = backEnd ? backEnd->MemoryView() : nullptr;
  tempWrite = (mode & kFitxTempWrite) != 0;
  codePage = -1;
  failed = false;
  writeFailed = false;
  pushedBack.clear();
  UpdateDirectView();
  // The order matters from here on: the cache comes first so that the byte-order mark is read
  // through it, and the leading integer comes after the mark.
  if ((mode & kFitxRead) && (mode & kFitxCache) && !(mode & kFitxUpdate)) SetMemoryCache(true);
  if (IsTextMode()) DetectTextEncoding();
  if ((mode & kFitxRead) && (mode & kFitxLeadingInt)) *this >> leadingInt;
}

bool TFicheroITV::OpenChecks(DString* error) {
  const bool writes = (mode & (kFitxWrite | kFitxTempWrite)) != 0;
  if (writes && TFitxUtils::FileExistsOnDisk(fileName) && TFitxUtils::IsReadOnly(fileName)) {
    // The named error replaces the text and the next call appends to it, so swapping them would
    // lose the second part.
    SetNamedError(error, "Error writing %s file.", fileName);
    AppendError(error, " Error, file is ReadOnly.");
    return false;
  }
  // A direct write needs its backup before the file is opened. With a temporary the target is
  // still intact at closing, so CommitTemporary makes the backup then.
  if ((mode & kFitxWrite) && !(mode & kFitxTempWrite)) {
    if (mode & kFitxBackupExt) MakeBackup(fileName, false);
    if (mode & kFitxBackupName) MakeBackup(fileName, true);
  }
  return true;
}

// An existing text file is read for its byte-order mark (none: the system's
// 8-bit code page 1); a new one gets the UTF-8 mark unless told otherwise.
void TFicheroITV::DetectTextEncoding() {
  // A file opened for update or append is new when it is empty; otherwise it is new when not
  // opened for reading.
  const bool isNew = (mode & (kFitxUpdate | kFitxAppend)) ? FileSize64() == 0
                                                          : (mode & kFitxRead) == 0;
  if (!isNew) {
    if (!(IsReadable() && ReadBom())) codePage = 1;
  } else if (!(mode & kFitxNoBom) && kDefaultCodepage == 65001) {
    WriteBom(65001);
  }
}

// Runs after the back end is closed. A missing temporary is an error and leaves the target alone;
// backups are taken just before the replacement.
bool TFicheroITV::CommitTemporary(DString* error) {
  const DString temp = TemporaryName(fileName);
  if (!TFitxUtils::FileExistsOnDisk(temp)) {
    if (error != nullptr) *error = "Error TFicheroITV close 1";
    return false;
  }
  const bool hadTarget = TFitxUtils::FileExistsOnDisk(fileName);
  if (hadTarget) {
    if (mode & kFitxBackupExt) MakeBackup(fileName, false);
    if (mode & kFitxBackupName) MakeBackup(fileName, true);
  }
  // One rename replaces the target, so it is never missing or half written.
  if (TFitxUtils::Replace_File(temp, fileName)) return true;
  if (error != nullptr)
    error->Dsprintf("Error TFicheroITV close 2. err=%u ex=%d file=%s",
                    static_cast<unsigned>(GetLastError()), hadTarget ? 2 : 0, fileName.Get_str());
  return false;
}

bool TFicheroITV::ReadRaw(void* data, int64_t n) {
  if (!backEnd) return false;
  char* out = static_cast<char*>(data);
  if (!pushedBack.empty()) {
    for (; n > 0 && !pushedBack.empty(); --n) {
      *out++ = pushedBack.back();
      pushedBack.pop_back();
    }
    // The direct view may return once the last pushed-back character is gone. From here n counts
    // only the bytes still owed by the cache or the back end.
    UpdateDirectView();
  }
  if (n == 0) return true;
  return cacheBuffer ? ReadCached(out, n) : backEnd->Read(out, n);
}

bool TFicheroITV::WriteRaw(const void* data, int64_t n) {
  if (!backEnd) return false;
  if (n == 0 || backEnd->Write(data, n)) return true;
  // A write refused by a read-only stream loses nothing of the file.
  if (IsWritable()) writeFailed = true;
  return false;
}

bool TFicheroITV::ReadCached(char* data, int64_t n) {
  if (n > cacheSize) {
    // Bigger than the cache: straight from the file at the logical position.
    if (!backEnd->SetPos(cachePos)) return false;
    const bool ok = backEnd->Read(data, n);
    cachePos = backEnd->GetPos();
    return ok;
  }
  // With a window of 0 to 65536, reading 1000 bytes at 65000 would end at 66000, so the window is
  // loaded again from 65000.
  if (cachePos < cacheStart || cachePos + n > cacheEnd) {
    if (cachePos >= cacheFileSize) return false;
    FillCache(cachePos);
  }
  const int64_t available = cachePos >= cacheStart ? std::max<int64_t>(cacheEnd - cachePos, 0) : 0;
  // Near the end of the file this hands over what is left, advances by that much and returns
  // false.
  const int64_t moved = std::min(n, available);
  if (moved > 0) std::memcpy(data, cacheBuffer.get() + (cachePos - cacheStart), static_cast<size_t>(moved));
  cachePos += moved;
  return moved == n;
}

// Loads the window from pos without moving cachePos. At the end of the file it takes the last
// bytes instead: size 100000 and pos 100000 load 34464 to 100000.
bool TFicheroITV::FillCache(int64_t pos) {
  int64_t start = pos;
  if (start >= cacheFileSize) start = std::max<int64_t>(cacheFileSize - cacheSize, 0);
  const int64_t n = std::min(cacheSize, cacheFileSize - start);
  // The window is emptied first, so a failed load leaves no stale bytes that could be served.
  cacheStart = cacheEnd = start;
  if (n <= 0) return true;
  if (!backEnd->SetPos(start) || !backEnd->Read(cacheBuffer.get(), n)) {
    cacheFailed = true;
    return false;
  }
  cacheEnd = start + n;
  return true;
}

bool TFicheroITV::NextChar(char& c) { return ReadRaw(&c, 1); }

void TFicheroITV::UpdateDirectView() {
  // Direct access is valid only when nothing stands between the reader and the memory block:
  // binary mode, no pushed-back characters and no cache.
  const bool direct = !IsTextMode() && pushedBack.empty() && !cacheBuffer;
  directView = direct ? memoryView : nullptr;
}

void TFicheroITV::WriteTextItem(const char* text, size_t length) {
  bool ok = WriteRaw(text, static_cast<int64_t>(length));
  // The separator is written even if the text failed, and a zero separator writes none.
  if (separator != 0) ok = WriteRaw(&separator, 1) && ok;
  if (!ok) failed = true;
}

void TFicheroITV::WriteTextNumber(int64_t value) {
  char text[24];
  const int n = std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
  WriteTextItem(text, static_cast<size_t>(n));
}

// Skips leading zero bytes and separators, then reads up to the next separator and consumes it.
// "12  34" gives "12" and "34", with no empty token between them. The end of the stream also
// closes a word; false means that no word was found.
bool TFicheroITV::ReadTextToken(DString& token) {
  char c = 0;
  do {
    if (!NextChar(c)) return false;
  } while (c == 0 || EndsToken(c, separators));
  std::string word(1, c);
  while (NextChar(c) && !EndsToken(c, separators)) word.push_back(c);
  token = word.c_str();
  return true;
}

int64_t TFicheroITV::ReadTextNumber() {
  DString token;
  if (!ReadTextToken(token)) {
    failed = true;
    return 0;
  }
  return ParseInteger(token.Get_str());
}

template <class T>
void TFicheroITV::PutLE(T value) {
  unsigned char bytes[sizeof(T)];
  // Shifting fixes the file's byte order whatever the processor's: 0x1234 is written as 34 12.
  for (size_t i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<unsigned char>(value >> (8 * i));
  if (!WriteRaw(bytes, sizeof bytes)) failed = true;
}

template <class T>
T TFicheroITV::GetLE(bool* ok) {
  unsigned char bytes[sizeof(T)];
  bool read = true;
  // Set only when direct reading is allowed. With too few bytes left in the block, ReadRaw takes
  // over and decides on failure.
  TFicheroITVBackEnd::TMemoryView* view = directView;
  if (view != nullptr && view->size - view->pos >= static_cast<int64_t>(sizeof(T))) {
    // A memory stream: the value straight from the block.
    std::memcpy(bytes, view->data + view->pos, sizeof(T));
    view->pos += static_cast<int64_t>(sizeof(T));
  } else {
    read = ReadRaw(bytes, sizeof bytes);
  }
  if (ok != nullptr) *ok = read;
  if (!read) {
    failed = true;
    return 0;
  }
  T value = 0;
  for (size_t i = 0; i < sizeof(T); ++i) value = static_cast<T>(value | (T(bytes[i]) << (8 * i)));
  return value;
}

// A 16-bit length n, then n + 1 bytes that must end with the terminator. The
// length is never trusted beyond what the stream holds.
void TFicheroITV::ReadBinaryText(DString& text) {
  if (ReadDirectText(text)) return;
  text = "";
  bool ok = false;
  // The terminator is included, so count runs from 1 to 65536 and bounds the allocation below.
  const int32_t count = GetLE<uint16_t>(&ok) + 1;
  if (!ok) return;
  if (count == 1) {
    // An empty text, the most common one in compiled records: no block.
    char terminator = 1;
    if (!ReadRaw(&terminator, 1) || terminator != 0) failed = true;
    return;
  }
  text.Reserve(count + 1);
  char* p = &text[0];
  if (!ReadRaw(p, count)) {
    p[0] = 0;
    failed = true;
    return;
  }
  // An extra terminator keeps the text bounded even when the last stored byte is not zero, which
  // the next line reports.
  p[count] = 0;
  if (p[count - 1] != 0) failed = true;
}

// A whole text of a memory stream, terminator included, copied straight from
// the block; false (nothing consumed) for anything else, which the reader
// above then handles and reports.
bool TFicheroITV::ReadDirectText(DString& text) {
  TFicheroITVBackEnd::TMemoryView* view = directView;
  if (view == nullptr || view->size - view->pos < 2) return false;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(view->data + view->pos);
  const int64_t count = (p[0] | (p[1] << 8)) + 1;
  const char* chars = view->data + view->pos + 2;
  if (view->size - view->pos - 2 < count || chars[count - 1] != 0) return false;
  text = chars;
  // Steps over the length and the characters: 03 00 61 62 63 00 has count 4 and advances 6 bytes.
  view->pos += 2 + count;
  return true;
}

// The units are copied out before text is rewritten, because bytes points into its block. An odd
// last byte is dropped.
void TFicheroITV::DecodeUtf16(DString& text, int32_t count) {
  const int32_t units = count / 2;
  std::vector<WCHAR> wide(static_cast<size_t>(units) + 1);
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text.Get_str());
  // Offset of the low byte in each pair: the big-endian bytes 00 41 give 0x0041.
  const int low = codePage == kCodepageUtf16LE ? 0 : 1;
  for (int32_t i = 0; i < units; ++i)
    wide[i] = static_cast<WCHAR>(bytes[2 * i + low] | (bytes[2 * i + 1 - low] << 8));
  wide[units] = 0;
  text.SetCodepage(kDefaultCodepage);
  if (units == 0)
    text = "";
  else
    text.Lee_Unicode(wide.data(), units);
}

TFicheroITVdatos::TFicheroITVdatos(int32_t openMode, const void* block, int64_t size) {
  if ((openMode & kAccessBits) != kFitxRead) throw "Error en TFicheroITV::Abre";
  // These flags are removed because a cache would turn off the direct view, and a temporary would
  // make closing act on files on disk.
  Attach(MakeMemoryBackEnd(block, size), openMode & ~(kFitxCache | kFitxWinCE | kFitxTempWrite));
}
