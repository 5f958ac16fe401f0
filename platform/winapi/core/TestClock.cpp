/*
 * Supplies the tick count, the wall-clock time and Sleep, either from the system clocks or from a
 * fake clock that moves when told to. UseFake and Advance change the readings under the lock,
 * release it, and then run the listeners so that waiting code can look at the time again. Sleep on
 * the fake clock advances it instead of waiting. Where both mutexes are needed, running is taken
 * before lock.
 */
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "wintime.h"

namespace {

struct Listener {
  int id;
  void (*fn)(void*);
  void* user;
};

struct FakeClock {
  std::atomic<bool> on{false};
  std::mutex lock;  // guards the two readings and the listener list
  uint64_t unixMs = 0;
  uint32_t tick = 0;
  std::vector<Listener> listeners;
  int nextListenerId = 1;
  // Held while listeners run, so that RemoveListener returns only once no
  // other thread is inside the listener any more. Recursive: a listener may
  // remove itself or advance the clock again.
  std::recursive_mutex running;
};

// Never destroyed: threads may still ask for the time while the process exits.
FakeClock& Clock() {
  static FakeClock* clock = new FakeClock;
  return *clock;
}

bool IsListening(FakeClock& clock, int id) {
  std::lock_guard<std::mutex> guard(clock.lock);
  return std::any_of(clock.listeners.begin(), clock.listeners.end(),
                     [id](const Listener& l) { return l.id == id; });
}

// Works on a copy of the list, so a listener may add or remove entries, and calls without holding
// lock, so it may read the time.
void RunListeners(FakeClock& clock) {
  std::lock_guard<std::recursive_mutex> running(clock.running);
  std::vector<Listener> listeners;
  {
    std::lock_guard<std::mutex> guard(clock.lock);
    listeners = clock.listeners;
  }
  for (const Listener& listener : listeners) {
    // Checked again just before the call, because an earlier listener of this round may have
    // removed this one.
    if (IsListening(clock, listener.id)) listener.fn(listener.user);
  }
}

uint64_t ReadMs(clockid_t id) {
  timespec ts{};
  clock_gettime(id, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000 + static_cast<uint64_t>(ts.tv_nsec) / 1000000;
}

}  // namespace

DWORD GetTickCount() {
  FakeClock& clock = Clock();
  if (clock.on) {
    std::lock_guard<std::mutex> guard(clock.lock);
    return clock.tick;
  }
  // The cast keeps the low 32 bits, so the count wraps to 0 after about 49.7 days.
  return static_cast<DWORD>(ReadMs(CLOCK_MONOTONIC));
}

void Sleep(DWORD ms) {
  if (zw_clock::IsFake()) {
    zw_clock::Advance(ms);
    std::this_thread::yield();
    return;
  }
  if (ms == 0) {
    std::this_thread::yield();
    return;
  }
  timespec remaining{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000};
  // nanosleep stores the unslept time back into remaining, so a sleep cut short by a signal
  // resumes with the rest instead of starting over.
  while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
  }
}

namespace zw_clock {

void UseFake(bool on, uint64_t unixMs, uint32_t tick) {
  FakeClock& clock = Clock();
  {
    std::lock_guard<std::mutex> guard(clock.lock);
    clock.unixMs = unixMs;
    clock.tick = tick;
    clock.on = on;
  }
  // Loops waiting for the old clock work out their timers again.
  RunListeners(clock);
}

bool IsFake() { return Clock().on; }

void Advance(uint32_t ms) {
  FakeClock& clock = Clock();
  {
    // The block ends before RunListeners: lock is not recursive, and a listener that reads the
    // fake time takes it again.
    std::lock_guard<std::mutex> guard(clock.lock);
    if (!clock.on) return;
    clock.unixMs += ms;
    // Wraps modulo 2^32 as the real tick count does, while unixMs carries on.
    clock.tick += ms;
  }
  RunListeners(clock);
}

// Moves the tick count alone, leaving the wall clock as it is, and runs no listeners. Does nothing
// on the real clock.
void SetTick(uint32_t tick) {
  FakeClock& clock = Clock();
  std::lock_guard<std::mutex> guard(clock.lock);
  if (clock.on) clock.tick = tick;
}

uint64_t NowUnixMs() {
  FakeClock& clock = Clock();
  if (clock.on) {
    std::lock_guard<std::mutex> guard(clock.lock);
    return clock.unixMs;
  }
  return ReadMs(CLOCK_REALTIME);
}

int AddListener(void (*fn)(void*), void* user) {
  FakeClock& clock = Clock();
  std::lock_guard<std::mutex> guard(clock.lock);
  const int id = clock.nextListenerId++;
  clock.listeners.push_back(Listener{id, fn, user});
  return id;
}

void RemoveListener(int id) {
  FakeClock& clock = Clock();
  // Waits for a round running on another thread, so the caller must not hold a lock that a
  // listener needs.
  std::lock_guard<std::recursive_mutex> running(clock.running);
  std::lock_guard<std::mutex> guard(clock.lock);
  clock.listeners.erase(std::remove_if(clock.listeners.begin(), clock.listeners.end(),
                                       [id](const Listener& l) { return l.id == id; }),
                        clock.listeners.end());
}

}  // namespace zw_clock
