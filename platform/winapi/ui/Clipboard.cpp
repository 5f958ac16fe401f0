// Local memory blocks and the clipboard that holds them.
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "Resets.h"
#include "winerror_.h"
#include "winproc.h"

namespace {

// Each block carries its size in front of the caller's bytes.
struct BlockHeader {
  size_t size;
  alignas(std::max_align_t) unsigned char data[1];
};
constexpr size_t kHeader = offsetof(BlockHeader, data);

BlockHeader* HeaderOf(HLOCAL block) {
  return reinterpret_cast<BlockHeader*>(static_cast<unsigned char*>(block) - kHeader);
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
  auto* header = static_cast<BlockHeader*>(std::malloc(kHeader + (size ? size : 1)));
  if (!header) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  header->size = size;
  if (flags & LMEM_ZEROINIT) std::memset(header->data, 0, size);
  return header->data;
}

HLOCAL LocalFree(HLOCAL block) {
  if (block) std::free(HeaderOf(block));
  return nullptr;
}

LPVOID LocalLock(HLOCAL block) { return block; }

BOOL LocalUnlock(HLOCAL) { return FALSE; }  // no lock count left, as for fixed blocks

size_t LocalSize(HLOCAL block) { return block ? HeaderOf(block)->size : 0; }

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
  clipboard.text = LocalFree(clipboard.text);
  return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
  Clipboard& clipboard = TheClipboard();
  std::lock_guard<std::mutex> guard(clipboard.lock);
  if (!clipboard.open || format != CF_UNICODETEXT || !data) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (clipboard.text != data) LocalFree(clipboard.text);
  clipboard.text = data;
  return data;
}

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

void zw_ui::ClearClipboard() {
  Clipboard& clipboard = TheClipboard();
  std::lock_guard<std::mutex> guard(clipboard.lock);
  clipboard.open = false;
  clipboard.text = LocalFree(clipboard.text);
}
