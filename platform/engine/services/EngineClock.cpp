/*
 * Gives the engine its tick count and a queue of work to be run later. Any thread may Post;
 * BeatTimer runs what is waiting on the thread that calls it.
 */
#include "EngineClock.h"

#include <deque>
#include <exception>
#include <memory>
#include <mutex>

#include "DString.h"
#include "LogWriter.h"
#include "windows.h"

namespace {

struct PostQueue {
  std::mutex mutex;
  std::deque<std::unique_ptr<TBasePostExecute>> work;
};

PostQueue& Queue() {
  static PostQueue queue;
  return queue;
}

void LogFailure(const char* what) {
  DString line("TBasePostExecute: work failed: ");
  line << what;
  LogLine(line.Get_str());
}

}  // namespace

uint32_t GetTickCountAdv() {
  return GetTickCount();
}

TBasePostExecute::~TBasePostExecute() = default;

// Takes ownership of work, which is deleted after it has run.
void TBasePostExecute::Post(TBasePostExecute* work) {
  if (work == nullptr) return;
  PostQueue& queue = Queue();
  std::lock_guard<std::mutex> lock(queue.mutex);
  queue.work.emplace_back(work);
}

int TBasePostExecute::BeatTimer() {
  std::deque<std::unique_ptr<TBasePostExecute>> due;
  {
    PostQueue& queue = Queue();
    std::lock_guard<std::mutex> lock(queue.mutex);
    // The queue is emptied in one swap and run unlocked, so Execute may Post again without a
    // deadlock; that work waits for the next beat.
    due.swap(queue.work);
  }
  for (std::unique_ptr<TBasePostExecute>& work : due) {
    try {
      work->Execute();
    } catch (const char* text) {
      LogFailure(text != nullptr ? text : "");
    } catch (const std::exception& e) {
      LogFailure(e.what());
    } catch (...) {
      LogFailure("unknown exception");
    }
    work.reset();
  }
  // Work that threw is counted too.
  return static_cast<int>(due.size());
}
