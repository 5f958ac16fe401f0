#include "XmlNodeBlocks.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define ZW_XML_BLOCKS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZW_XML_BLOCKS_ASAN 1
#endif
#endif
#if ZW_XML_BLOCKS_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace {

constexpr size_t kSlabSize = 64 * 1024;
// The slab's record has the first cache line; the blocks follow it.
constexpr size_t kFirstBlock = 64;
constexpr size_t kBlocksPerSlab = (kSlabSize - kFirstBlock) / kXmlNodeBlockSize;
static_assert(kXmlNodeBlockSize % 8 == 0, "blocks keep 8-byte alignment");

// A slab's record. refs counts its blocks in use, plus one while a thread
// makes blocks from it; the slab is freed when the count reaches 0.
struct TSlab {
  std::atomic<int32_t> refs;
};
static_assert(sizeof(TSlab) <= kFirstBlock, "the record fits before the first block");

struct TFreeBlock {
  TFreeBlock* next;
};

// Freed blocks stay poisoned for the address sanitizer until made again.
void MarkFree(void* block) {
#if ZW_XML_BLOCKS_ASAN
  ASAN_POISON_MEMORY_REGION(static_cast<char*>(block) + sizeof(TFreeBlock),
                            kXmlNodeBlockSize - sizeof(TFreeBlock));
#else
  static_cast<void>(block);
#endif
}

void MarkInUse(void* block) {
#if ZW_XML_BLOCKS_ASAN
  ASAN_UNPOISON_MEMORY_REGION(block, kXmlNodeBlockSize);
#else
  static_cast<void>(block);
#endif
}

TSlab* SlabOf(void* block) {
  return reinterpret_cast<TSlab*>(reinterpret_cast<uintptr_t>(block) & ~uintptr_t{kSlabSize - 1});
}

void* BlockAt(TSlab* slab, size_t index) {
  return reinterpret_cast<char*>(slab) + kFirstBlock + index * kXmlNodeBlockSize;
}

TSlab* NewSlab(int32_t refs) {
  void* memory = std::aligned_alloc(kSlabSize, kSlabSize);
  if (memory == nullptr) throw std::bad_alloc();
  TSlab* slab = new (memory) TSlab;
  slab->refs.store(refs, std::memory_order_relaxed);
  return slab;
}

void Release(TSlab* slab) {
  if (slab->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    slab->~TSlab();
    std::free(slab);
  }
}

// The slab a thread makes its blocks from: the blocks not carved yet and the
// ones this thread gave back while the slab was still its own. Trivially
// destructible, so that it stays usable while the thread ends.
struct TSlabMaker {
  TSlab* slab;
  size_t carved;
  TFreeBlock* reusable;
  bool closerSet;
  bool closed;  // the thread is ending
};
thread_local TSlabMaker maker;

// Lets the slab go; it is freed once its blocks are all given back.
void Retire() {
  TSlab* slab = maker.slab;
  if (slab == nullptr) return;
  maker.slab = nullptr;
  maker.reusable = nullptr;
  Release(slab);
}

struct TSlabMakerCloser {
  ~TSlabMakerCloser() {
    maker.closed = true;
    Retire();
  }
};
thread_local TSlabMakerCloser closer;

void StartSlab() {
  Retire();
  if (!maker.closerSet) {
    static_cast<void>(&closer);  // made now, so that it retires the slab when the thread ends
    maker.closerSet = true;
  }
  maker.slab = NewSlab(1);
  maker.carved = 0;
}

void* TakeBlock() {
  TSlabMaker& m = maker;  // one look-up of the thread's record
  if (m.reusable != nullptr) {
    TFreeBlock* block = m.reusable;
    MarkInUse(block);
    m.reusable = block->next;
    m.slab->refs.fetch_add(1, std::memory_order_relaxed);
    return block;
  }
  if (m.closed) {
    // A block made while the thread ends gets a slab of its own.
    TSlab* own = NewSlab(1);
    return BlockAt(own, 0);
  }
  if (m.slab == nullptr || m.carved == kBlocksPerSlab) StartSlab();
  m.slab->refs.fetch_add(1, std::memory_order_relaxed);
  return BlockAt(m.slab, m.carved++);
}

}  // namespace

void* XmlTakeNodeBlock(size_t size) {
  if (size > kXmlNodeBlockSize) return ::operator new(size);
  return TakeBlock();
}

void XmlGiveNodeBlock(void* block, size_t size) noexcept {
  if (block == nullptr) return;
  if (size > kXmlNodeBlockSize) {
    ::operator delete(block);
    return;
  }
  TSlab* slab = SlabOf(block);
  TSlabMaker& m = maker;
  if (slab == m.slab) {
    // This thread still makes blocks from the slab: the block is made again.
    m.reusable = new (block) TFreeBlock{m.reusable};
    MarkFree(block);
  }
  Release(slab);
}
