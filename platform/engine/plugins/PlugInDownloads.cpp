// The download service of the plug-ins: one synchronous request at a time
// through the engine's downloader, bounded by the timeout.
#include <strings.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>

#include "PlugInHost.h"
#include "DownloadTransfer.h"
#include "FitxUtils.h"
#include "PlugInInterface.h"
#include "PlugInTiles.h"
#include "ThreadFileDownload.h"

// One request's end, filled by the downloader's callback on its thread.
struct TPlugInDownloadWait {
  // Guards the fields below, which the callback writes on its thread. The whole struct lives on
  // Fetch's stack, so Fetch must not return while a callback may still use it.
  std::mutex lock;
  std::condition_variable done;
  bool finished = false;
  bool ok = false;
  std::string reply;  // the bytes (to memory) or the failure
  std::string mimeType;
};

namespace {

constexpr char kHiddenValue[] = "***";

void OnDownloaded(void* user, const TDownloadData* data, const char* reply, bool ok) {
  auto* waiter = static_cast<TPlugInDownloadWait*>(user);
  std::lock_guard<std::mutex> guard(waiter->lock);
  // Copying the reply may throw. The catch turns that into a failed download, so finished is still
  // set and the waiting thread still woken.
  try {
    const size_t size = data && data->replySize > 0 ? static_cast<size_t>(data->replySize) : 0;
    // A good reply is raw bytes of the given size and may contain zeros; a failed one is a
    // zero-terminated message, measured with strlen.
    waiter->reply.assign(reply ? reply : "", reply ? (ok ? size : std::strlen(reply)) : 0);
    if (data) waiter->mimeType = data->mimeType.Get_str();
    waiter->ok = ok;
  } catch (...) {
    waiter->ok = false;
  }
  waiter->finished = true;
  // Notified with the lock still held: otherwise Fetch could see finished, return and destroy the
  // condition variable before this call.
  waiter->done.notify_all();
}

// Keeps at most 99 bytes and always ends the field with a zero; longer text is cut.
void SetText(char (&field)[100], const std::string& text) {
  const size_t n = text.size() < sizeof field - 1 ? text.size() : sizeof field - 1;
  std::memcpy(field, text.data(), n);
  field[n] = 0;
}

// False, with the reason, for a request that cannot be served.
bool Checked(const TPlugInDownloadRequest& r, std::string& why) {
  // An empty reason means the request passed. The null address is ruled out first, so the later
  // tests can read the address.
  if (!r.url || !*r.url) why = "no address to download";
  else if (r.mode == kPlugInDownloadToFile && (!r.file || !*r.file)) why = "no file to download into";
  else if (r.mode == kPlugInDownloadToMemory && (!r.buffer || r.capacity <= 0)) why = "no buffer to download into";
  else if (r.mode != kPlugInDownloadToFile && r.mode != kPlugInDownloadToMemory) why = "unknown download mode";
  else if (!IsHttpAddress(r.url)) why = std::string("not an http or https address: ") + r.url;
  return why.empty();
}

// Compares the whole name without regard to case: "KEY" matches, "keyword" does not.
bool IsSecretParameter(const std::string& name) {
  static const char* const kSecrets[] = {"key", "gppkey", "token"};
  for (const char* secret : kSecrets) {
    if (strcasecmp(name.c_str(), secret) == 0) return true;
  }
  return false;
}

// The address with the values of its key and token parameters hidden: the
// log outlives the request and must not hand them on.
std::string WithSecretsHidden(const std::string& url) {
  const size_t query = url.find('?');
  if (query == std::string::npos) return url;
  std::string out = url.substr(0, query + 1);
  size_t at = query + 1;
  // Takes the parameters between '&' signs one at a time: "x=1&key=abc" becomes "x=1&key=***".
  // When the address ends in '?' or '&', one last pass adds an empty parameter and the loop stops.
  while (at <= url.size()) {
    const size_t end = std::min(url.find('&', at), url.size());
    const std::string parameter = url.substr(at, end - at);
    const size_t equals = parameter.find('=');
    const bool secret = equals != std::string::npos && IsSecretParameter(parameter.substr(0, equals));
    out += secret ? parameter.substr(0, equals + 1) + kHiddenValue : parameter;
    if (end < url.size()) out += '&';
    at = end + 1;
  }
  return out;
}

}  // namespace

struct TPlugInDownloads::Engine {
  TThreadFileDownload downloader;
};

TPlugInDownloads::TPlugInDownloads()
    : m_engine(std::make_unique<Engine>()), m_service(std::make_unique<TPlugInDownloadService>()) {
  m_service->reserved = 0;
  m_service->download = Serve;
  // Serve gets this pointer back as its context, so the object must stay at the same address while
  // plug-ins can use the service.
  m_service->context = this;
}

TPlugInDownloads::~TPlugInDownloads() { DeleteAllDownloaded(); }

void TPlugInDownloads::DeleteDownloaded(const DString& file) {
  // A file that is not in the list of finished downloads is left alone, so a plug-in cannot have
  // other files deleted through here.
  const auto it = m_written.find(file.Get_str());
  if (it == m_written.end()) return;
  TFitxUtils::Delete_File(DString(it->c_str()));
  m_written.erase(it);
}

void TPlugInDownloads::DeleteAllDownloaded() {
  for (const std::string& file : m_written) TFitxUtils::Delete_File(DString(file.c_str()));
  m_written.clear();
}

void TPlugInDownloads::Remember(const TPlugInDownloadRequest& request, bool usable) {
  // The oldest entry makes room for the new one. Fetch logs before downloading, so refused and
  // failed requests appear too, an unusable one without its file.
  if (m_log.size() >= kLogEntries) m_log.erase(m_log.begin());
  m_log.push_back({WithSecretsHidden(request.url ? request.url : ""),
                   request.file && usable ? request.file : "", request.passThrough, request.mode});
}

int32_t TPlugInDownloads::Serve(void* context, TPlugInDownloadRequest* request) {
  // A request too short to hold the error field has nowhere to put a reason, so it gets a plain 0.
  if (!context || !request || !ZW_PLUGIN_HAS(TPlugInDownloadRequest, error, request->size)) return 0;
  try {
    // Exceptions stop here and become an error text, so that none crosses into the plug-in.
    return static_cast<TPlugInDownloads*>(context)->Fetch(*request) ? 1 : 0;
  } catch (...) {
    SetText(request->error, "download failed");
    return 0;
  }
}

bool TPlugInDownloads::Wait(TPlugInDownloadWait& waiter) {
  std::unique_lock<std::mutex> lock(waiter.lock);
  // True means only that the request ended, well or badly; Fetch checks ok afterwards.
  if (waiter.done.wait_for(lock, std::chrono::milliseconds(m_timeoutMs), [&] { return waiter.finished; })) {
    return true;
  }
  // The callback takes this same lock, so holding it while Cancel waits for the callback would
  // block both threads for good.
  lock.unlock();
  m_engine->downloader.Cancel(&waiter);  // returns once the callback ran
  lock.lock();
  return waiter.ok;  // it may have ended just in time
}

bool TPlugInDownloads::Fetch(TPlugInDownloadRequest& request) {
  std::string why;
  const bool usable = Checked(request, why);
  Remember(request, usable);
  if (!usable) {
    SetText(request.error, why);
    return false;
  }
  const bool toFile = request.mode == kPlugInDownloadToFile;
  TPlugInDownloadWait waiter;
  // The waiter's address is both the callback's user pointer and the key that Wait passes to
  // Cancel. An empty file name goes with a download to memory.
  if (!m_engine->downloader.DownLoadFile(DString(toFile ? request.file : ""), DString(request.url), DString(),
                                         OnDownloaded, &waiter,
                                         toFile ? kMaxTileBytes : TThreadFileDownload::kDefaultMaxBytes)) {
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
  // Recorded only after success, so the delete methods act on finished downloads.
  if (toFile) m_written.insert(request.file);
  if (!toFile) {
    // The reply is copied whole or not at all: 10 bytes fit a capacity of 10, 11 leave the buffer
    // untouched. Checked has already required a positive capacity, so the cast cannot wrap.
    if (waiter.reply.size() > static_cast<size_t>(request.capacity)) {
      SetText(request.error, "the reply does not fit the buffer");
      return false;
    }
    std::memcpy(request.buffer, waiter.reply.data(), waiter.reply.size());
  }
  SetText(request.reply1, waiter.mimeType);
  return true;
}
