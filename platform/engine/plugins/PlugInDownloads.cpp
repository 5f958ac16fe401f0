// The download service of the plug-ins: one synchronous request at a time
// through the engine's downloader, bounded by the timeout.
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>

#include "PlugInHost.h"
#include "PlugInInterface.h"
#include "ThreadFileDownload.h"

// One request's end, filled by the downloader's callback on its thread.
struct TPlugInDownloadWait {
  std::mutex lock;
  std::condition_variable done;
  bool finished = false;
  bool ok = false;
  std::string reply;  // the bytes (to memory) or the failure
  std::string mimeType;
};

namespace {

void OnDownloaded(void* user, const TDownloadData* data, const char* reply, bool ok) {
  auto* waiter = static_cast<TPlugInDownloadWait*>(user);
  std::lock_guard<std::mutex> guard(waiter->lock);
  try {
    const size_t size = data && data->replySize > 0 ? static_cast<size_t>(data->replySize) : 0;
    waiter->reply.assign(reply ? reply : "", reply ? (ok ? size : std::strlen(reply)) : 0);
    if (data) waiter->mimeType = data->mimeType.Get_str();
    waiter->ok = ok;
  } catch (...) {
    waiter->ok = false;
  }
  waiter->finished = true;
  waiter->done.notify_all();
}

void SetText(char (&field)[100], const std::string& text) {
  const size_t n = text.size() < sizeof field - 1 ? text.size() : sizeof field - 1;
  std::memcpy(field, text.data(), n);
  field[n] = 0;
}

// False, with the reason, for a request that cannot be served.
bool Checked(const TPlugInDownloadRequest& r, std::string& why) {
  if (!r.url || !*r.url) why = "no address to download";
  else if (r.mode == kPlugInDownloadToFile && (!r.file || !*r.file)) why = "no file to download into";
  else if (r.mode == kPlugInDownloadToMemory && (!r.buffer || r.capacity <= 0)) why = "no buffer to download into";
  else if (r.mode != kPlugInDownloadToFile && r.mode != kPlugInDownloadToMemory) why = "unknown download mode";
  return why.empty();
}

}  // namespace

struct TPlugInDownloads::Engine {
  TThreadFileDownload downloader;
};

TPlugInDownloads::TPlugInDownloads()
    : m_engine(std::make_unique<Engine>()), m_service(std::make_unique<TPlugInDownloadService>()) {
  m_service->reserved = 0;
  m_service->download = Serve;
  m_service->context = this;
}

TPlugInDownloads::~TPlugInDownloads() = default;

int32_t TPlugInDownloads::Serve(void* context, TPlugInDownloadRequest* request) {
  if (!context || !request || !ZW_PLUGIN_HAS(TPlugInDownloadRequest, error, request->size)) return 0;
  try {
    return static_cast<TPlugInDownloads*>(context)->Fetch(*request) ? 1 : 0;
  } catch (...) {
    SetText(request->error, "download failed");
    return 0;
  }
}

bool TPlugInDownloads::Wait(TPlugInDownloadWait& waiter) {
  std::unique_lock<std::mutex> lock(waiter.lock);
  if (waiter.done.wait_for(lock, std::chrono::milliseconds(m_timeoutMs), [&] { return waiter.finished; })) {
    return true;
  }
  lock.unlock();
  m_engine->downloader.Cancel(&waiter);  // returns once the callback ran
  lock.lock();
  return waiter.ok;  // it may have ended just in time
}

bool TPlugInDownloads::Fetch(TPlugInDownloadRequest& request) {
  std::string why;
  const bool usable = Checked(request, why);
  m_log.push_back({request.url ? request.url : "", request.file && usable ? request.file : "", request.passThrough,
                   request.mode});
  if (!usable) {
    SetText(request.error, why);
    return false;
  }
  const bool toFile = request.mode == kPlugInDownloadToFile;
  TPlugInDownloadWait waiter;
  if (!m_engine->downloader.DownLoadFile(DString(toFile ? request.file : ""), DString(request.url), DString(),
                                         OnDownloaded, &waiter)) {
    SetText(request.error, "download refused");
    return false;
  }
  if (!Wait(waiter)) {
    SetText(request.error, "download timed out");
    return false;
  }
  if (!waiter.ok) {
    SetText(request.error, waiter.reply.empty() ? "download failed" : waiter.reply);
    return false;
  }
  if (!toFile) {
    if (waiter.reply.size() > static_cast<size_t>(request.capacity)) {
      SetText(request.error, "the reply does not fit the buffer");
      return false;
    }
    std::memcpy(request.buffer, waiter.reply.data(), waiter.reply.size());
  }
  SetText(request.reply1, waiter.mimeType);
  return true;
}
