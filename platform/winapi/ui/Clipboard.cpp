// Local memory blocks and the clipboard that holds them.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_set>

#include "Resets.h"
#include "winerror_.h"
#include "winproc.h"

namespace {

// Each block carries its size in front of the caller's bytes.
struct BlockHeader {
  // Holds the size the caller asked for, not the number of bytes allocated. LocalSize reports it
  // back unchanged.
  size_t size;
  // The strictest fundamental alignment makes the address after the header fit for any ordinary
  // type, as with malloc. The one element only marks where the bytes start; LocalAlloc decides how
  // many follow.
  alignas(std::max_align_t) unsigned char data[1];
};
constexpr size_t kHeader = offsetof(BlockHeader, data);

// Steps back over the header, so it holds only for an address that LocalAlloc returned. Callers
// look the block up in the live set first.
BlockHeader* HeaderOf(HLOCAL block) {
  return reinterpret_cast<BlockHeader*>(static_cast<unsigned char*>(block) - kHeader);
}

// The blocks LocalAlloc handed out and nobody freed yet: anything else passed
// back is refused instead of being freed or read.
struct Blocks {
  std::mutex lock;
  std::unordered_set<HLOCAL> live;
};

// Created on first use and never deleted, so blocks can still be freed while other static objects
// are being destroyed.
Blocks& TheBlocks() {
  static Blocks* blocks = new Blocks;
  return *blocks;
}

bool IsLive(HLOCAL block) {
  Blocks& blocks = TheBlocks();
  std::lock_guard<std::mutex> guard(blocks.lock);
  return blocks.live.count(block) > 0;
}

struct Clipboard {
  std::mutex lock;
  bool open = false;
  HLOCAL text = nullptr;  // CF_UNICODETEXT, owned
};

Clipboard& TheClipboard() {
  static Clipboard* clipboard = new Clipboard;
  return *clipboard;
}

}  // namespace

HLOCAL LocalAlloc(UINT flags, size_t size) {
  // The size test keeps the sum from wrapping round to a small allocation. A request for zero
  // bytes still gets one, which gives the block an address of its own while its recorded size
  // stays 0.
  auto* header = size <= SIZE_MAX - kHeader
                     ? static_cast<BlockHeader*>(std::malloc(kHeader + (size ? size : 1)))
                     : nullptr;
  if (!header) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  header->size = size;
  if (flags & LMEM_ZEROINIT) std::memset(header->data, 0, size);
  Blocks& blocks = TheBlocks();
  std::lock_guard<std::mutex> guard(blocks.lock);
  blocks.live.insert(header->data);
  return header->data;
}

HLOCAL LocalFree(HLOCAL block) {
  if (!block) return nullptr;
  {
    Blocks& blocks = TheBlocks();
    std::lock_guard<std::mutex> guard(blocks.lock);
    // Erasing under the lock settles who frees the block: of two calls with the same handle, only
    // the first finds it. The second gets its handle back, which is how failure is reported.
    if (blocks.live.erase(block) == 0) {
      SetLastError(ERROR_INVALID_HANDLE);
      return block;
    }
  }
  std::free(HeaderOf(block));
  return nullptr;
}

// Handle and data address are the same value, so locking only checks that the block is live.
LPVOID LocalLock(HLOCAL block) { return IsLive(block) ? block : nullptr; }

BOOL LocalUnlock(HLOCAL) { return FALSE; }  // no lock count left, as for fixed blocks

size_t LocalSize(HLOCAL block) { return IsLive(block) ? HeaderOf(block)->size : 0; }

BOOL OpenClipboard(HWND) {
  Clipboard& clipboard = TheClipboard();
  std::lock_guard<std::mutex> guard(clipboard.lock);
  if (clipboard.open) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  clipboard.open = true;
  return TRUE;
}

BOOL CloseClipboard() {
  Clipboard& clipboard = TheClipboard();
  std::lock_guard<std::mutex> guard(clipboard.lock);
  const BOOL wasOpen = clipboard.open ? TRUE : FALSE;
  clipboard.open = false;
  return wasOpen;
}

BOOL EmptyClipboard() {
  Clipboard& clipboard = TheClipboard();
  std::lock_guard<std::mutex> guard(clipboard.lock);
  if (!clipboard.open) return FALSE;
  // LocalFree returns null once it has freed the block, so the assignment clears the slot too. An
  // empty slot passes through as null.
  clipboard.text = LocalFree(clipboard.text);
  return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
  Clipboard& clipboard = TheClipboard();
  std::lock_guard<std::mutex> guard(clipboard.lock);
  // The clipboard frees what it holds, so it takes only LocalAlloc blocks.
  if (!clipboard.open || format != CF_UNICODETEXT || !IsLive(data)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Setting the block that is already held must not free it, or the slot would keep a dead handle.
  if (clipboard.text != data) LocalFree(clipboard.text);
  clipboard.text = data;
  return data;
}

// The clipboard still owns the block it returns, so the caller must not free it.
HANDLE GetClipboardData(UINT format) {
  Clipboard& clipboard = TheClipboard();
  std::lock_guard<std::mutex> guard(clipboard.lock);
  if (!clipboard.open || format != CF_UNICODETEXT) return nullptr;
  return clipboard.text;
}

BOOL IsClipboardFormatAvailable(UINT format) {
  Clipboard& clipboard = TheClipboard();
  std::lock_guard<std::mutex> guard(clipboard.lock);
  return format == CF_UNICODETEXT && clipboard.text ? TRUE : FALSE;
}

// Unlike EmptyClipboard, this works whether or not the clipboard is open, and leaves it closed.
void zw_ui::ClearClipboard() {
  Clipboard& clipboard = TheClipboard();
  std::lock_guard<std::mutex> guard(clipboard.lock);
  clipboard.open = false;
  clipboard.text = LocalFree(clipboard.text);
}
