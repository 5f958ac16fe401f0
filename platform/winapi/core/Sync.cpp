/*
 * Provides critical sections, atomic counters and process and thread ids. A recursive mutex lives
 * inside the caller's CRITICAL_SECTION, so InitializeCriticalSection must come before any other
 * use and DeleteCriticalSection after the last, with the lock released.
 */
#include <unistd.h>

#include <mutex>
#include <new>

#include "winsync.h"

namespace {

static_assert(sizeof(std::recursive_mutex) <= sizeof(CRITICAL_SECTION::opaque),
              "the critical section's storage must hold the lock");
static_assert(alignof(std::recursive_mutex) <= alignof(CRITICAL_SECTION),
              "the critical section's storage must be aligned for the lock");

std::recursive_mutex& LockOf(CRITICAL_SECTION* section) {
  // launder is needed because the bytes were declared as plain storage and hold an object of
  // another type.
  return *std::launder(reinterpret_cast<std::recursive_mutex*>(section->opaque));
}

}  // namespace

void InitializeCriticalSection(CRITICAL_SECTION* section) {
  // Built in place, without allocating.
  new (section->opaque) std::recursive_mutex;
}

void DeleteCriticalSection(CRITICAL_SECTION* section) {
  LockOf(section).~recursive_mutex();
}

void EnterCriticalSection(CRITICAL_SECTION* section) { LockOf(section).lock(); }

void LeaveCriticalSection(CRITICAL_SECTION* section) { LockOf(section).unlock(); }

BOOL TryEnterCriticalSection(CRITICAL_SECTION* section) {
  return LockOf(section).try_lock() ? TRUE : FALSE;
}

LONG InterlockedIncrement(LONG volatile* value) { return __atomic_add_fetch(value, 1, __ATOMIC_SEQ_CST); }

LONG InterlockedDecrement(LONG volatile* value) { return __atomic_sub_fetch(value, 1, __ATOMIC_SEQ_CST); }

DWORD GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }

DWORD GetCurrentThreadId() {
  // Asked from the kernel once per thread, then kept.
  thread_local const DWORD id = static_cast<DWORD>(gettid());
  return id;
}
