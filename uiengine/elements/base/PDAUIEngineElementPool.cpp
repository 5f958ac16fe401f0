#include "PDAUIEngineElementPool.h"

#include <new>

namespace {

// Sizes are rounded up to steps of kGranule; larger blocks are not kept.
constexpr std::size_t kGranule = 64;
constexpr std::size_t kClassCount = 64;
constexpr std::size_t kLargestKept = kGranule * kClassCount;
// Freed blocks kept per size and thread: enough for a large page.
constexpr int kKeptPerClass = 512;

// Address sanitizing must see every block freed, so that a late use of an
// element is reported: it gets no reuse.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kReuse = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kReuse = false;
#else
constexpr bool kReuse = true;
#endif
#else
constexpr bool kReuse = true;
#endif

// A kept block holds the link to the next one of its size.
struct FreeBlock {
  FreeBlock* next;
};

struct ClassList {
  FreeBlock* head = nullptr;
  int count = 0;
};

// The thread's kept blocks. Plain data, alive as long as the thread, so
// that an element freed late in the thread's end still finds them.
thread_local ClassList t_lists[kClassCount];
// Set once the thread's blocks are freed: later blocks go straight back.
thread_local bool t_closed = false;

// Frees the thread's kept blocks when the thread ends; made by the first
// block the thread keeps.
struct Releaser {
  bool armed = false;
  ~Releaser() {
    t_closed = true;
    for (ClassList& list : t_lists) {
      while (list.head != nullptr) {
        FreeBlock* block = list.head;
        list.head = block->next;
        ::operator delete(block);
      }
      list.count = 0;
    }
  }
};

thread_local Releaser t_releaser;

// The size class of a block of size bytes, or kClassCount when not kept.
std::size_t ClassOf(std::size_t size) {
  if (!kReuse || size == 0 || size > kLargestKept) return kClassCount;
  return (size - 1) / kGranule;
}

}  // namespace

namespace zw_element_pool {

void* Take(std::size_t size) {
  const std::size_t c = ClassOf(size);
  if (c == kClassCount) return ::operator new(size);
  ClassList& list = t_lists[c];
  if (list.head != nullptr) {
    FreeBlock* block = list.head;
    list.head = block->next;
    --list.count;
    return block;
  }
  return ::operator new((c + 1) * kGranule);
}

void Give(void* block, std::size_t size) noexcept {
  if (block == nullptr) return;
  const std::size_t c = ClassOf(size);
  if (c == kClassCount) {
    ::operator delete(block);
    return;
  }
  ClassList& list = t_lists[c];
  if (t_closed || list.count >= kKeptPerClass) {
    ::operator delete(block);
    return;
  }
  t_releaser.armed = true;
  FreeBlock* kept = static_cast<FreeBlock*>(block);
  kept->next = list.head;
  list.head = kept;
  ++list.count;
}

}  // namespace zw_element_pool
