// Downloads on a worker thread: http and https addresses through the
// network, file:// addresses and plain paths from the disk.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "DString.h"

// What a finished download reports. Valid only during the callback.
struct TDownloadData {
  DString address;    // as requested
  DString key;        // as given with the request
  DString mimeType;   // "type/subtype" in lower case as the server sent it; may be empty
  DString localFile;  // as requested; empty for a download into memory
  int32_t replySize = 0;  // bytes of the reply text, which may hold zeros
};

// Runs exactly once per accepted request, on the download thread (or, for a
// request cancelled before it started, on the cancelling thread). A callback
// that reaches the UI only posts an event. reply: with no
// local file, the downloaded bytes (zero-terminated); with a local file, the
// empty text; on failure, why it failed. ok: the data is complete, and a
// local file is in place. On failure no local file is written, and an
// existing one is left as it was.
typedef void (*TDownloadCallback)(void* user, const TDownloadData* data, const char* reply, bool ok);

// One worker thread serves the requests of one downloader in order.
class TThreadFileDownload {
 public:
  TThreadFileDownload();
  // Cancels everything and waits for the thread. Must not run inside one
  // of this downloader's callbacks.
  ~TThreadFileDownload();
  TThreadFileDownload(const TThreadFileDownload&) = delete;
  TThreadFileDownload& operator=(const TThreadFileDownload&) = delete;

  // The process-wide downloader.
  static TThreadFileDownload* GetInst();

  // What a download into a file may take unless its caller says otherwise.
  static constexpr uint64_t kDefaultMaxBytes = 256ull << 20;

  // Queues a download of address into localFile (empty: into memory). False,
  // and no callback ever, for an empty address or a null callback; otherwise
  // the callback will run exactly once. Any thread. A reply (decoded) longer
  // than maxBytes fails as "reply too large" and leaves no file; memory
  // replies never take more than 16 MB whatever maxBytes says. Local reads
  // take regular files only. An http download still running after timeoutMs
  // (0: no such bound) fails and leaves no file.
  bool DownLoadFile(const DString& localFile, const DString& address, const DString& key,
                    TDownloadCallback callback, void* user, uint64_t maxBytes = kDefaultMaxBytes,
                    uint32_t timeoutMs = 0);
  // Cancels the requests of one user (null: all), running or queued. Each
  // ends with its callback (ok false, reply "cancelled") before Cancel
  // returns: a queued one at once on the calling thread, the running one on
  // the download thread once stopped. Called from a callback, Cancel does
  // not wait for the running request (the one reporting). Any thread.
  void Cancel(const void* user = nullptr);
  // Waits until nothing is queued or running; false when timeoutMs of real
  // time passed first.
  bool WaitIdle(uint32_t timeoutMs);

 private:
  struct State;
  std::shared_ptr<State> m_state;  // shared with the worker thread
};

// The answer of a replaced transfer.
struct TDownloadAnswer {
  bool ok = true;
  DString mimeType;
  std::string body;  // the bytes served
  DString error;     // the reply of a failure
};

// A replacement for the network and the disk, for test tools: while one is
// installed every downloader asks it first, still on its own thread, and
// writes the answer's bytes to the local file as a real download would.
// It returns false to let the address go through the normal transfer. It
// runs on download threads and must be safe to call from any of them.
typedef bool (*TDownloadAnswerHook)(const char* address, TDownloadAnswer& answer);
// Installs the replacement (null: none); returns the one it replaces.
TDownloadAnswerHook SetDownloadAnswerHook(TDownloadAnswerHook hook);
