#include "XmlNodeBlocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

namespace {

// More blocks than three slabs hold; even.
constexpr int kManyBlocks = 5000;

// Fills each block with a pattern of its own number.
void Stamp(const std::vector<void*>& blocks) {
  for (size_t i = 0; i < blocks.size(); ++i) {
    std::memset(blocks[i], static_cast<int>(i & 0x7F), kXmlNodeBlockSize);
  }
}

// True when every block still holds its pattern.
bool StampsIntact(const std::vector<void*>& blocks) {
  for (size_t i = 0; i < blocks.size(); ++i) {
    const auto* bytes = static_cast<const unsigned char*>(blocks[i]);
    for (size_t b = 0; b < kXmlNodeBlockSize; ++b) {
      if (bytes[b] != (i & 0x7F)) return false;
    }
  }
  return true;
}

std::vector<void*> TakeMany(int n, size_t size = kXmlNodeBlockSize) {
  std::vector<void*> blocks;
  for (int i = 0; i < n; ++i) blocks.push_back(XmlTakeNodeBlock(size));
  return blocks;
}

void GiveAll(const std::vector<void*>& blocks, size_t size = kXmlNodeBlockSize) {
  for (void* block : blocks) XmlGiveNodeBlock(block, size);
}

TEST(XmlNodeBlocks, BlocksAreApartAlignedAndKeepTheirBytes) {
  for (const size_t size : {size_t{1}, size_t{24}, kXmlNodeBlockSize, kXmlNodeBlockSize + 1}) {
    SCOPED_TRACE(size);
    const std::vector<void*> blocks = TakeMany(kManyBlocks, size);
    std::vector<uintptr_t> starts;
    for (void* block : blocks) {
      ASSERT_NE(block, nullptr);
      EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 8, 0u);
      starts.push_back(reinterpret_cast<uintptr_t>(block));
    }
    std::sort(starts.begin(), starts.end());
    for (size_t i = 1; i < starts.size(); ++i) ASSERT_GE(starts[i] - starts[i - 1], size);
    Stamp(blocks);
    EXPECT_TRUE(StampsIntact(blocks));
    GiveAll(blocks, size);
  }
  XmlGiveNodeBlock(nullptr, kXmlNodeBlockSize);  // nothing to give back
}

TEST(XmlNodeBlocks, GivenBackBlocksAreMadeAgainWithoutTouchingTheOthers) {
  std::vector<void*> blocks = TakeMany(kManyBlocks);
  Stamp(blocks);
  // Give back every other block, the newest first, then as many again.
  std::vector<void*> kept;
  std::set<void*> given;
  for (size_t i = blocks.size(); i-- > 0;) {
    if (i % 2 == 0) {
      XmlGiveNodeBlock(blocks[i], kXmlNodeBlockSize);
      given.insert(blocks[i]);
    } else {
      kept.push_back(blocks[i]);
    }
  }
  std::vector<void*> again = TakeMany(kManyBlocks / 2);
  // The blocks given back to the slab still in use come back first.
  EXPECT_EQ(given.count(again.front()), 1u);
  for (void* block : again) {
    EXPECT_EQ(std::find(kept.begin(), kept.end(), block), kept.end());
    std::memset(block, 0xEE, kXmlNodeBlockSize);
  }
  for (size_t k = 0; k < kept.size(); ++k) {
    const size_t i = blocks.size() - 1 - 2 * k;  // the odd ones, newest first
    ASSERT_EQ(kept[k], blocks[i]);
    EXPECT_EQ(*static_cast<unsigned char*>(kept[k]), i & 0x7F);
  }
  GiveAll(again);
  GiveAll(kept);
}

// Blocks made on one thread are given back on others, while those threads
// make and give back blocks of their own; the threads end with blocks of
// theirs still in use elsewhere. The address and thread sanitizers check
// that every slab is freed once, when its last block goes.
TEST(XmlNodeBlocks, ThreadsGiveBackEachOthersBlocks) {
  constexpr int kThreads = 4;
  std::vector<std::vector<void*>> made(kThreads);
  {
    std::vector<std::thread> makers;
    for (int t = 0; t < kThreads; ++t) {
      makers.emplace_back([&made, t] {
        made[t] = TakeMany(kManyBlocks);
        Stamp(made[t]);
        // Some given back at once by the thread that made them.
        for (int i = 0; i < 100; ++i) {
          XmlGiveNodeBlock(made[t].back(), kXmlNodeBlockSize);
          made[t].pop_back();
        }
      });
    }
    for (std::thread& thread : makers) thread.join();
  }
  std::vector<std::thread> givers;
  for (int t = 0; t < kThreads; ++t) {
    givers.emplace_back([&made, t] {
      const std::vector<void*>& theirs = made[(t + 1) % kThreads];
      EXPECT_TRUE(StampsIntact(theirs));
      std::vector<void*> own = TakeMany(kManyBlocks / 4);
      GiveAll(theirs);
      Stamp(own);
      EXPECT_TRUE(StampsIntact(own));
      GiveAll(own);
    });
  }
  for (std::thread& thread : givers) thread.join();
}

}  // namespace
