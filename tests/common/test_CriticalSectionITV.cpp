#include <gtest/gtest.h>

#include <future>
#include <thread>
#include <vector>

#include "CriticalSectionITV.h"

namespace {

// True when a second thread gets into the section: nobody holds it any more.
bool AnotherThreadEnters(TCriticalSectionITV& section) {
  bool entered = false;
  std::thread([&] {
    TCriticalSectionITVEntra hold(&section);
    entered = true;
  }).join();
  return entered;
}

TEST(CriticalSectionITV, GuardsExcludeOtherThreads) {
  TCriticalSectionITV section;
  int counter = 0;  // deliberately not atomic: only the section protects it
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 20000; ++i) {
        TCriticalSectionITVEntra hold(&section);
        ++counter;
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(counter, 80000);
}

TEST(CriticalSectionITV, TheHolderMayEnterAgain) {
  TCriticalSectionITV section;
  {
    TCriticalSectionITVEntra outer(&section);
    TCriticalSectionITVEntra inner(&section);
    TCriticalSectionITVEntra innermost(&section, true, nullptr);
  }
  // Every entry was left: another thread gets in.
  EXPECT_TRUE(AnotherThreadEnters(section));
}

TEST(CriticalSectionITV, AGuardWithoutEnterHoldsNothing) {
  TCriticalSectionITV section;
  std::promise<void> held, release;
  std::thread holder([&] {
    TCriticalSectionITVEntra hold(&section);
    held.set_value();
    release.get_future().wait();
  });
  held.get_future().wait();
  {
    // Neither blocks on the section the other thread holds.
    TCriticalSectionITVEntra notEntered(&section, false);
    TCriticalSectionITVEntra none(nullptr);
  }
  release.set_value();
  holder.join();
  EXPECT_TRUE(AnotherThreadEnters(section));
}

}  // namespace
