#include <mutex>
#include <unordered_map>

#include "winerror_.h"
#include "winsync.h"

namespace zw_handle {
namespace {

// Handle values step by 4 like the platform's; they start high enough that no
// small integer a caller might confuse with a handle is ever valid.
constexpr uintptr_t kFirstHandle = 0x1000;
constexpr uintptr_t kHandleStep = 4;

struct Table {
  std::mutex lock;
  std::unordered_map<uintptr_t, std::shared_ptr<Object>> objects;
  uintptr_t next = kFirstHandle;
};

// Deliberately never destroyed: threads and static destructors may still
// close handles while the process exits.
Table& TheTable() {
  static Table* table = new Table;
  return *table;
}

}  // namespace

Object::~Object() = default;

HANDLE Insert(std::shared_ptr<Object> object) {
  Table& table = TheTable();
  std::lock_guard<std::mutex> guard(table.lock);
  const uintptr_t value = table.next;
  table.next += kHandleStep;
  table.objects.emplace(value, std::move(object));
  return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<Object> Find(HANDLE handle) {
  Table& table = TheTable();
  std::lock_guard<std::mutex> guard(table.lock);
  const auto it = table.objects.find(reinterpret_cast<uintptr_t>(handle));
  return it == table.objects.end() ? nullptr : it->second;
}

bool Erase(HANDLE handle) {
  std::shared_ptr<Object> closing;  // released after the lock: its destructor may be slow
  Table& table = TheTable();
  std::lock_guard<std::mutex> guard(table.lock);
  const auto it = table.objects.find(reinterpret_cast<uintptr_t>(handle));
  if (it == table.objects.end()) return false;
  closing = std::move(it->second);
  table.objects.erase(it);
  return true;
}

}  // namespace zw_handle

BOOL CloseHandle(HANDLE handle) {
  if (!zw_handle::Erase(handle)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}
