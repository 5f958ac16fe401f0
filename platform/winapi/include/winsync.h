// Stand-in declarations: kernel-object handles, critical sections, atomic
// counters and the identity of the running process and thread.
#pragma once
#include <memory>

#include "wintypes.h"

// A recursive lock: the thread that holds it may enter again and must leave
// as often as it entered. The storage holds the lock that
// InitializeCriticalSection builds in place; only these functions look inside.
struct CRITICAL_SECTION {
  alignas(std::max_align_t) unsigned char opaque[64];
};
typedef CRITICAL_SECTION* LPCRITICAL_SECTION;

void InitializeCriticalSection(CRITICAL_SECTION* section);
void DeleteCriticalSection(CRITICAL_SECTION* section);
void EnterCriticalSection(CRITICAL_SECTION* section);
void LeaveCriticalSection(CRITICAL_SECTION* section);
BOOL TryEnterCriticalSection(CRITICAL_SECTION* section);

// Atomic; both return the new value.
LONG InterlockedIncrement(LONG volatile* value);
LONG InterlockedDecrement(LONG volatile* value);

DWORD GetCurrentProcessId();
DWORD GetCurrentThreadId();

// Closes any handle made through zw_handle (files, searches, and whatever
// the other stand-ins register). FALSE with ERROR_INVALID_HANDLE for a value
// that is not an open handle.
BOOL CloseHandle(HANDLE handle);

// The table of open kernel objects behind HANDLE values. A handle is a small
// number, never NULL or INVALID_HANDLE_VALUE, and never reused while the
// process runs, so a stale handle is refused rather than mistaken for another
// object. The table shares ownership with whoever is using an object at the
// moment: closing a handle while another thread still works on it only ends
// the object's life when that thread lets go.
namespace zw_handle {
class Object {
 public:
  virtual ~Object();
};

HANDLE Insert(std::shared_ptr<Object> object);
std::shared_ptr<Object> Find(HANDLE handle);
template <class T>
std::shared_ptr<T> FindAs(HANDLE handle) {
  return std::dynamic_pointer_cast<T>(Find(handle));
}
// Removes the handle; false when it was not open.
bool Erase(HANDLE handle);
}  // namespace zw_handle
