/*
 * Runs download requests one after another on a single worker thread and reports each accepted one
 * through its callback. DownLoadFile queues a request and starts the worker on first use; Run
 * takes it from the queue, Serve moves the bytes through a DownloadSink, and Deliver calls back
 * with no lock held. State's mutex guards the queue, the running request and the stop flag. Cancel
 * reports queued requests on the calling thread and waits for the running one.
 */
#include "ThreadFileDownload.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "DownloadSink.h"
#include "DownloadTransfer.h"
#include "LogWriter.h"

namespace {

// The cancel member holds a mutex and an atomic, so a Request can be neither copied nor moved; the
// queue therefore holds pointers, and the address in State::running stays valid while it is
// served.
struct Request {
  uint64_t id = 0;
  DString localFile;
  DString address;
  DString key;
  TDownloadCallback callback = nullptr;
  void* user = nullptr;
  uint64_t maxBytes = 0;
  uint32_t timeoutMs = 0;
  TransferCancel cancel;
};

// An installed replacement is asked before the address is looked at, so it can answer for schemes
// that would otherwise be refused.
TransferOutcome Transfer(const Request& request, DownloadSink& sink, TransferCancel& cancel) {
  TransferOutcome outcome;
  const char* address = request.address.Get_str();
  if (TransferReplaced(address, sink, outcome)) return outcome;
  if (IsHttpAddress(address)) return TransferHttp(address, sink, cancel, request.timeoutMs);
  if (IsUnsupportedAddress(address)) {
    outcome.error = "unsupported address";
    return outcome;
  }
  return TransferLocal(address, sink, cancel);
}

// Nothing may leave the download thread, and every request is reported:
// a transfer that throws (out of memory, say) is a failure like any other.
TransferOutcome TransferCaught(const Request& request, DownloadSink& sink, TransferCancel& cancel) {
  try {
    return Transfer(request, sink, cancel);
  } catch (...) {
    TransferOutcome outcome;
    outcome.error = "download failed";
    return outcome;
  }
}

// The data and the reply point to objects that live only for the call: a callback must copy what
// it wants to keep. The reply is the body for a memory download, empty for a file, and the error
// text after a failure.
void Deliver(Request& request, const TransferOutcome& outcome, const DownloadSink& sink) {
  TDownloadData data;
  data.address = request.address;
  data.key = request.key;
  data.mimeType = outcome.mimeType;
  data.localFile = request.localFile;
  const std::string& memory = sink.Memory();
  const bool memoryReply = outcome.ok && sink.ToMemory();
  const char* reply = memoryReply ? memory.c_str() : outcome.ok ? "" : outcome.error.Get_str();
  // A body may contain zero bytes, so its size comes from the string and not from strlen.
  data.replySize = memoryReply ? static_cast<int32_t>(memory.size()) : static_cast<int32_t>(std::strlen(reply));
  // An exception let through here would end the worker thread and with it the program.
  try {
    request.callback(request.user, &data, reply, outcome.ok);
  } catch (...) {
    LogLine("TThreadFileDownload: a download callback threw");
  }
}

// A request that never started.
void DeliverCancelled(Request& request) {
  TransferOutcome outcome;
  outcome.error = "cancelled";
  // The sink is never opened; Deliver just needs one to ask.
  Deliver(request, outcome, DownloadSink(request.localFile, request.maxBytes));
}

// Runs one request to its end and reports it.
void Serve(Request& request) {
  DownloadSink sink(request.localFile, request.maxBytes);
  TransferOutcome outcome;
  if (request.cancel.Requested()) {
    outcome.error = "cancelled";
  } else if (sink.Open(outcome.error)) {
    outcome = TransferCaught(request, sink, request.cancel);
  }
  // A cancel during the last bytes still wins; one that arrives after this check no longer changes
  // the result.
  if (outcome.ok && request.cancel.Requested()) {
    outcome.ok = false;
    outcome.error = "cancelled";
  }
  // Commit comes before Deliver, so the local file is in place when the callback hears of success.
  if (outcome.ok && !sink.Commit(outcome.error)) outcome.ok = false;
  if (!outcome.ok) sink.Discard();
  Deliver(request, outcome, sink);
}

}  // namespace

struct TThreadFileDownload::State {
  std::mutex mutex;
  std::condition_variable wake;     // the worker waits for work or stop
  std::condition_variable changed;  // Cancel and WaitIdle wait for progress
  std::deque<std::unique_ptr<Request>> queue;
  Request* running = nullptr;  // owned by the worker while it runs
  bool stop = false;
  uint64_t nextId = 1;
  std::thread worker;
  // Until a worker starts this is the default id, which equals no running thread's, so OnWorker is
  // false.
  std::thread::id workerId;

  bool OnWorker() const { return std::this_thread::get_id() == workerId; }
  static void Run(std::shared_ptr<State> state);
};

// Takes the state by value: this share keeps it alive when the owner is destroyed inside a
// callback.
void TThreadFileDownload::State::Run(std::shared_ptr<State> state) {
  std::unique_lock<std::mutex> lock(state->mutex);
  for (;;) {
    state->wake.wait(lock, [&state] { return state->stop || !state->queue.empty(); });
    // Woken with an empty queue means stop; requests still queued at that time are served first.
    if (state->queue.empty()) return;
    std::unique_ptr<Request> request = std::move(state->queue.front());
    state->queue.pop_front();
    state->running = request.get();
    // Served without the lock, so that a callback may itself call DownLoadFile or Cancel.
    lock.unlock();
    Serve(*request);
    lock.lock();
    // Cancel reads the running request under the lock: unpublish it first.
    state->running = nullptr;
    request.reset();
    state->changed.notify_all();
  }
}

TThreadFileDownload::TThreadFileDownload() : m_state(std::make_shared<State>()) {}

// Cancels and reports what is left before stop is set; the worker, idle again, then leaves its
// loop.
TThreadFileDownload::~TThreadFileDownload() {
  Cancel(nullptr);
  {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->stop = true;
  }
  m_state->wake.notify_all();
  if (!m_state->worker.joinable()) return;
  // From inside a callback the worker cannot be joined; it finishes on its
  // own, keeping the state alive through its share of it.
  if (m_state->OnWorker()) {
    m_state->worker.detach();
  } else {
    m_state->worker.join();
  }
}

TThreadFileDownload* TThreadFileDownload::GetInst() {
  static TThreadFileDownload instance;
  return &instance;
}

bool TThreadFileDownload::DownLoadFile(const DString& localFile, const DString& address, const DString& key,
                                       TDownloadCallback callback, void* user, uint64_t maxBytes,
                                       uint32_t timeoutMs) {
  // When this function returns false the callback is never called.
  if (address.IsEmpty() || callback == nullptr) return false;
  auto request = std::make_unique<Request>();
  request->localFile = localFile;
  request->address = address;
  request->key = key;
  request->callback = callback;
  request->user = user;
  request->maxBytes = maxBytes;
  request->timeoutMs = timeoutMs;
  {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    if (m_state->stop) return false;
    request->id = m_state->nextId++;
    m_state->queue.push_back(std::move(request));
    // Checked under the lock, so two callers cannot both start a worker. The new thread blocks on
    // the same lock until workerId is set.
    if (!m_state->worker.joinable()) {
      m_state->worker = std::thread(&State::Run, m_state);
      m_state->workerId = m_state->worker.get_id();
    }
  }
  m_state->wake.notify_one();
  return true;
}

// A null user matches every request. Outside the worker, the matching requests found here have
// been reported by the time this returns.
void TThreadFileDownload::Cancel(const void* user) {
  const auto matches = [user](const Request& r) { return user == nullptr || r.user == user; };
  // Moved out of the queue so that their callbacks run after the lock is released; one that calls
  // back into this class would otherwise deadlock.
  std::vector<std::unique_ptr<Request>> dropped;
  uint64_t stopping = 0;
  {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    auto& queue = m_state->queue;
    for (auto it = queue.begin(); it != queue.end();) {
      if (matches(**it)) {
        dropped.push_back(std::move(*it));
        it = queue.erase(it);
      } else {
        ++it;
      }
    }
    Request* running = m_state->running;
    if (running != nullptr && matches(*running)) {
      // The lock keeps the request alive here, as the worker needs it to unpublish the request
      // before freeing it.
      running->cancel.Request();
      // The id is remembered instead of the pointer, because a later request may be allocated at
      // the same address. Ids start at 1, so 0 means none.
      stopping = running->id;
    }
  }
  // Dropping requests may have emptied the queue, which WaitIdle waits for.
  m_state->changed.notify_all();
  for (std::unique_ptr<Request>& request : dropped) DeliverCancelled(*request);
  if (stopping == 0) return;
  std::unique_lock<std::mutex> lock(m_state->mutex);
  // Inside a callback the running request is the caller's own, and waiting for its end would never
  // finish.
  if (m_state->OnWorker()) return;
  m_state->changed.wait(lock, [this, stopping] {
    return m_state->running == nullptr || m_state->running->id != stopping;
  });
}

// False on timeout, and at once on the worker, whose own request keeps it from being idle.
bool TThreadFileDownload::WaitIdle(uint32_t timeoutMs) {
  std::unique_lock<std::mutex> lock(m_state->mutex);
  if (m_state->OnWorker()) return false;
  return m_state->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                   [this] { return m_state->queue.empty() && m_state->running == nullptr; });
}
