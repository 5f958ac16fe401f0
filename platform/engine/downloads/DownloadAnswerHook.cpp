/*
 * Lets an installed hook answer a download in place of the transfer, its body passing through the
 * caller's sink and so under that sink's size limit.
 */
#include <atomic>

#include "DownloadSink.h"
#include "DownloadTransfer.h"
#include "ThreadFileDownload.h"

namespace {

std::atomic<TDownloadAnswerHook> g_hook{nullptr};

}  // namespace

TDownloadAnswerHook SetDownloadAnswerHook(TDownloadAnswerHook hook) {
  return g_hook.exchange(hook);
}

// True means the hook took the address, even when its answer or the write failed; outcome.ok tells
// these apart.
bool TransferReplaced(const char* address, DownloadSink& sink, TransferOutcome& outcome) {
  const TDownloadAnswerHook hook = g_hook.load();
  TDownloadAnswer answer;
  if (hook == nullptr || !hook(address, answer)) return false;
  outcome = TransferOutcome();
  if (!answer.ok) {
    outcome.error = answer.error.IsEmpty() ? DString("failed") : answer.error;
  } else if (sink.Write(answer.body.data(), answer.body.size(), outcome.error)) {
    outcome.mimeType = answer.mimeType;
    outcome.ok = true;
  }
  return true;
}
