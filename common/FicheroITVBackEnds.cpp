/*
 * Gives the typed file stream three interchangeable ways to reach its bytes: a buffered FILE*, a
 * Windows HANDLE and a block of memory owned by the caller. The factories at the end return each
 * one through the common base class, which keeps the concrete types private here. The two disk
 * versions start closed and need a successful Open before any transfer or seek, while the memory
 * one starts open and refuses Open. Read and Write return true only when the full count was moved;
 * a failed call may still have moved part of it.
 */
#include "FicheroITVBackEnds.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "FitxUtils.h"

namespace {

constexpr int32_t kAccessBits = kFitxRead | kFitxWrite | kFitxAppend;

// Exactly one of read, write and append.
bool IsSingleAccess(int32_t mode) {
  // Masking drops the update and other flags first. Read plus write leaves two bits, which equals
  // none of the three values, and no access bit at all leaves 0, so both are refused.
  const int32_t access = mode & kAccessBits;
  return access == kFitxRead || access == kFitxWrite || access == kFitxAppend;
}

// Update makes even a read mode writable.
bool IsWritableMode(int32_t mode) {
  return (mode & (kFitxWrite | kFitxAppend | kFitxUpdate)) != 0;
}

// The runtime's stream functions over a FILE*.
class StdStreamBackEnd : public TFicheroITVBackEnd {
 public:
  ~StdStreamBackEnd() override { Close(); }

  bool Open(const DString& name, int32_t mode) override {
    if (!IsSingleAccess(mode)) throw "Error en TFicheroITV::Abre";
    // Room for the longest mode, three characters and the terminator: read with update gives
    // "r+b".
    WCHAR modeText[4] = {0, 0, 0, 0};
    int i = 0;
    const int32_t access = mode & kAccessBits;
    modeText[i++] = access == kFitxRead ? u'r' : access == kFitxWrite ? u'w' : u'a';
    if (mode & kFitxUpdate) modeText[i++] = u'+';
    modeText[i] = u'b';
    file = _wfopen(TWideText(name), modeText);
    return file != nullptr;
  }

  bool Close() override {
    if (file == nullptr) return false;
    // fclose writes out what is still buffered, so false here can mean lost data. The stream is
    // gone either way, hence the pointer is cleared even on failure.
    const bool ok = fclose(file) == 0;
    file = nullptr;
    return ok;
  }

  bool IsOpen() const override { return file != nullptr; }

  bool Read(void* data, int64_t n) override {
    SwitchTo(kReading);
    return fread(data, 1, static_cast<size_t>(n), file) == static_cast<size_t>(n);
  }

  bool Write(const void* data, int64_t n) override {
    SwitchTo(kWriting);
    return fwrite(data, 1, static_cast<size_t>(n), file) == static_cast<size_t>(n);
  }

  bool SetPos(int64_t pos) override {
    lastOp = kNone;
    return pos >= 0 && _fseeki64(file, pos, SEEK_SET) == 0;
  }

  // feof turns true only after a read has tried to pass the end; having read exactly the last byte
  // is not enough.
  bool Eof() override { return feof(file) != 0; }
  int64_t GetPos() override { return _ftelli64(file); }

  // Measures by seeking to the end and back. Those seeks already count as the repositioning an
  // update stream needs, so lastOp is cleared.
  int64_t Size() override {
    const int64_t pos = _ftelli64(file);
    if (_fseeki64(file, 0, SEEK_END) != 0) return 0;
    const int64_t size = _ftelli64(file);
    _fseeki64(file, pos, SEEK_SET);
    lastOp = kNone;
    return size < 0 ? 0 : size;
  }

  void Flush() override { fflush(file); }
  bool Truncate() override { return true; }

 private:
  enum LastOp { kNone, kReading, kWriting };

  // An update stream must be repositioned between reading and writing.
  void SwitchTo(LastOp op) {
    // A seek of 0 bytes from the current position moves nothing but satisfies that rule.
    if (lastOp != kNone && lastOp != op) _fseeki64(file, 0, SEEK_CUR);
    lastOp = op;
  }

  FILE* file = nullptr;
  LastOp lastOp = kNone;
};

// The system's file functions over a HANDLE.
class SystemFileBackEnd : public TFicheroITVBackEnd {
 public:
  ~SystemFileBackEnd() override { Close(); }

  bool Open(const DString& name, int32_t mode) override {
    if (!IsSingleAccess(mode)) return false;
    DWORD access = 0, share = 0, creation = 0;
    switch (mode & kAccessBits) {
      // Reading needs an existing file and lets others read it meanwhile. The other two modes
      // share nothing; write empties or creates the file, append keeps its content or creates it.
      case kFitxRead: access = GENERIC_READ; creation = OPEN_EXISTING; share = FILE_SHARE_READ; break;
      case kFitxWrite: access = GENERIC_WRITE; creation = CREATE_ALWAYS; break;
      default: access = GENERIC_READ | GENERIC_WRITE; creation = OPEN_ALWAYS; break;
    }
    if (mode & kFitxUpdate) access |= GENERIC_READ | GENERIC_WRITE;
    handle = CreateFileW(TWideText(name), access, share, nullptr, creation, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      handle = nullptr;
      return false;
    }
    writable = IsWritableMode(mode);
    // Must precede the append seek, which uses it as its target.
    size = Size();
    // Appending must never overwrite what the file already holds.
    if ((mode & kAccessBits) == kFitxAppend) SetPos(size);
    return true;
  }

  bool Close() override {
    if (handle == nullptr) return false;
    const bool ok = CloseHandle(handle) != 0;
    handle = nullptr;
    return ok;
  }

  bool IsOpen() const override { return handle != nullptr; }

  bool Read(void* data, int64_t n) override {
    return Transfer(static_cast<char*>(data), n, [&](char* p, DWORD piece, DWORD* done) {
      return ReadFile(handle, p, piece, done, nullptr);
    });
  }

  bool Write(const void* data, int64_t n) override {
    const bool ok = Transfer(static_cast<const char*>(data), n,
                             [&](const char* p, DWORD piece, DWORD* done) {
                               return WriteFile(handle, p, piece, done, nullptr);
                             });
    // Taken from the real position even after a failed transfer, since some pieces may have been
    // written. With size 100, writing 20 bytes at 90 ends at 110 and size becomes 110; writing
    // them at 10 leaves it at 100.
    const int64_t pos = GetPos();
    if (pos > size) size = pos;
    return ok;
  }

  bool SetPos(int64_t pos) override {
    // A read-only file of 100 bytes accepts position 100 but not 101; a writable one may go beyond
    // its end.
    if (pos < 0 || (!writable && pos > size)) return false;
    LONG high = static_cast<LONG>(pos >> 32);
    SetLastError(NO_ERROR);
    const DWORD low = SetFilePointer(handle, static_cast<LONG>(pos & 0xFFFFFFFF), &high, FILE_BEGIN);
    // The low half of a valid position can equal the error value, as with 0x1FFFFFFFF, so only the
    // last error, cleared beforehand, tells failure apart.
    return !(low == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR);
  }

  // Unlike feof, this is true as soon as the position reaches the end, so an empty file is at its
  // end right after opening.
  bool Eof() override { return GetPos() >= size; }

  int64_t GetPos() override { return Seek(0, FILE_CURRENT); }

  int64_t Size() override {
    const int64_t pos = GetPos();
    const int64_t end = Seek(0, FILE_END);
    Seek(pos, FILE_BEGIN);
    return end < 0 ? 0 : end;
  }

  void Flush() override {}
  bool Truncate() override { return SetEndOfFile(handle) != 0; }

 private:
  // Moves n bytes in pieces that fit a DWORD.
  template <class Ptr, class Op>
  static bool Transfer(Ptr p, int64_t n, Op op) {
    // A count of 2.5 GiB goes as pieces of 1, 1 and 0.5 GiB. A short piece ends the loop with
    // false, and a count of 0 succeeds without a system call.
    while (n > 0) {
      const DWORD piece = n > 0x40000000 ? 0x40000000 : static_cast<DWORD>(n);
      DWORD done = 0;
      if (!op(p, piece, &done) || done != piece) return false;
      p += piece;
      n -= piece;
    }
    return true;
  }

  int64_t Seek(int64_t distance, DWORD method) {
    LONG high = static_cast<LONG>(distance >> 32);
    SetLastError(NO_ERROR);
    const DWORD low =
        SetFilePointer(handle, static_cast<LONG>(distance & 0xFFFFFFFF), &high, method);
    if (low == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR) return -1;
    return (static_cast<int64_t>(high) << 32) | low;
  }

  HANDLE handle = nullptr;
  bool writable = false;
  int64_t size = 0;  // taken at open, grown by writes
};

// A caller-owned block, read-only.
class MemoryBackEnd : public TFicheroITVBackEnd {
 public:
  MemoryBackEnd(const void* block, int64_t blockSize) {
    view.data = static_cast<const char*>(block);
    // A null block or a negative size becomes an empty view, so Read never touches the pointer.
    view.size = block == nullptr || blockSize < 0 ? 0 : blockSize;
  }

  bool Open(const DString&, int32_t) override { return false; }
  bool Close() override {
    const bool wasOpen = open;
    open = false;
    return wasOpen;
  }
  bool IsOpen() const override { return open; }

  bool Read(void* out, int64_t n) override {
    const int64_t available = view.size - view.pos;
    // With 10 bytes, position 8 and n 5, the last 2 are copied, the position becomes 10 and the
    // result is false.
    const int64_t moved = n < available ? n : available;
    if (moved > 0) {
      std::memcpy(out, view.data + view.pos, static_cast<size_t>(moved));
      view.pos += moved;
    }
    return moved == n;
  }

  bool Write(const void*, int64_t) override { return false; }

  bool SetPos(int64_t newPos) override {
    if (newPos < 0 || newPos > view.size) return false;
    view.pos = newPos;
    return true;
  }

  bool Eof() override { return view.pos >= view.size; }
  int64_t GetPos() override { return view.pos; }
  int64_t Size() override { return view.size; }
  void Flush() override {}
  bool Truncate() override { return false; }
  // Hands out the live view, not a copy: a position changed through it is the one Read uses next.
  // The pointer is valid only as long as this object.
  TMemoryView* MemoryView() override { return &view; }

 private:
  TMemoryView view;
  bool open = true;
};

}  // namespace

bool TFicheroITVBackEnd::AllowsCacheWindow(int64_t) { return true; }

std::unique_ptr<TFicheroITVBackEnd> MakeStdStreamBackEnd() {
  return std::make_unique<StdStreamBackEnd>();
}

std::unique_ptr<TFicheroITVBackEnd> MakeSystemFileBackEnd() {
  return std::make_unique<SystemFileBackEnd>();
}

std::unique_ptr<TFicheroITVBackEnd> MakeMemoryBackEnd(const void* block, int64_t size) {
  return std::make_unique<MemoryBackEnd>(block, size);
}
