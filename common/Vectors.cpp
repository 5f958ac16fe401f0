#include "Vectors.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "LogWriter.h"

namespace {

// Errors past this many are still thrown but no longer logged, so that a
// loop of misuse cannot flood the log.
constexpr int kLoggedErrors = 255;

std::atomic<int> g_errorCount{0};

}  // namespace

void Error_Vectores_DG_x(int code, const char* typeName, int a, int b, int c, int d) {
  // The thrown pointer must outlive this frame; each thread keeps its own.
  static thread_local char message[96];
  std::snprintf(message, sizeof message, "VDGerr:%d-%s-%d,%d,%d,%d", code, typeName ? typeName : "", a,
                b, c, d);
  const int count = ++g_errorCount;
  if (count <= kLoggedErrors) LogLine(message, 1);
  throw static_cast<const char*>(message);
}

void Verifica_Ptr(const void* p, int size, int count) {
  if (p == nullptr) Error_Vectores_DG_x(15, "", size, count, -1, -1);
}

int Vectores_ErrorCount() {
  return g_errorCount.load();
}

namespace vectores_detail {

void** AllocSlots(int64_t n) {
  if (n < 0 || n > INT32_MAX) return nullptr;
  // At least one slot, so that an empty vector still has an array.
  return static_cast<void**>(std::calloc(static_cast<size_t>(n > 0 ? n : 1), sizeof(void*)));
}

void** GrowSlots(void** slots, int64_t oldCapacity, int64_t n) {
  if (n < 0 || n > INT32_MAX) return nullptr;
  // realloc lets large arrays grow in place or by remapping pages, so the
  // fixed growth step does not turn long appends into repeated copies.
  auto* grown = static_cast<void**>(std::realloc(slots, static_cast<size_t>(n > 0 ? n : 1) * sizeof(void*)));
  if (grown != nullptr && n > oldCapacity) {
    std::memset(grown + oldCapacity, 0, static_cast<size_t>(n - oldCapacity) * sizeof(void*));
  }
  return grown;
}

bool IsNull(const void* p) {
  return p == nullptr;
}

int Saturated(int64_t value) {
  if (value > INT32_MAX) return INT32_MAX;
  return value < INT32_MIN ? INT32_MIN : static_cast<int>(value);
}

}  // namespace vectores_detail
