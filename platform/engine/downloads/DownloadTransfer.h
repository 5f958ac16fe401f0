// One transfer of the download service: the network or a local file into a
// sink (internal to the download service).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>

#include "DString.h"

class DownloadSink;

// A cancel request that reaches a transfer wherever it waits. Any thread may
// call Request; the transfer installs a waker that interrupts its wait.
class TransferCancel {
 public:
  void Request();
  bool Requested() const { return m_requested.load(); }
  // The waker runs under the lock, so clearing it (null) before the waited-on
  // object dies makes sure it is never woken afterwards.
  void SetWaker(std::function<void()> waker);

 private:
  std::atomic<bool> m_requested{false};
  std::mutex m_mutex;
  std::function<void()> m_waker;
};

struct TransferOutcome {
  bool ok = false;
  DString mimeType;  // "type/subtype", lower case; empty when not reported
  DString error;     // why it failed
};

// http:// and https:// addresses.
TransferOutcome TransferHttp(const char* address, DownloadSink& sink, TransferCancel& cancel,
                             uint32_t timeoutMs = 0);
// A file by its path, or by a file:// address.
TransferOutcome TransferLocal(const char* address, DownloadSink& sink, TransferCancel& cancel);
// True for addresses TransferHttp takes.
bool IsHttpAddress(const char* address);
// True for addresses with a scheme other than http, https and file.
bool IsUnsupportedAddress(const char* address);
// While a replacement is installed (SetDownloadAnswerHook) and takes the
// address, writes its answer into the sink and returns true; otherwise false.
bool TransferReplaced(const char* address, DownloadSink& sink, TransferOutcome& outcome);
