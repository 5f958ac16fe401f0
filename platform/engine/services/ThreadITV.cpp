/*
 * Remembers one thread as the main one and compares the calling thread with it. The id is atomic,
 * so it can be set while other threads ask.
 */
#include "ThreadITV.h"

#include <atomic>
#include <thread>

#include "LogWriter.h"

namespace {

// Initialised while the library loads, on the loading thread.
std::atomic<std::thread::id> g_mainThread{std::this_thread::get_id()};

}  // namespace

void TThreadITV::SetMainThreadNow() {
  g_mainThread.store(std::this_thread::get_id());
}

bool TThreadITV::InMainThreadNow() {
  return g_mainThread.load() == std::this_thread::get_id();
}

bool TThreadITV::VerifyInMainThreadNow() {
  if (InMainThreadNow()) return true;
  LogLine("TThreadITV: called outside the main thread");
  return false;
}
