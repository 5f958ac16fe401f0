/*
 * Serves downloads from a table of scripted answers kept for the whole process, guarded by one
 * mutex. While the table is empty TransferScripted declines and the caller can go on to a
 * transfer; once it has an entry, each request is answered from it, if only with an error.
 */
#include <map>
#include <mutex>
#include <string>

#include "DownloadSink.h"
#include "DownloadTransfer.h"
#include "ThreadFileDownload.h"

namespace {

struct Script {
  std::mutex mutex;
  std::map<std::string, TDownloadFakeAnswer> answers;
  int served = 0;
};

Script& TheScript() {
  static Script script;
  return script;
}

}  // namespace

bool TransferScripted(const char* address, DownloadSink& sink, TransferOutcome& outcome) {
  TDownloadFakeAnswer answer;
  bool found = false;
  {
    Script& script = TheScript();
    std::lock_guard<std::mutex> lock(script.mutex);
    if (script.answers.empty()) return false;
    // An exact address wins over the "*" entry, which stands for the rest.
    auto it = script.answers.find(address);
    if (it == script.answers.end()) it = script.answers.find("*");
    found = it != script.answers.end();
    // The answer is copied under the lock so that the sink is written to without holding it.
    if (found) answer = it->second;
    // Requests that found no answer count as served too.
    ++script.served;
  }
  outcome = TransferOutcome();
  if (!found) {
    outcome.error = "no scripted answer";
  } else if (!answer.ok) {
    outcome.error = answer.error.IsEmpty() ? DString("failed") : answer.error;
  } else if (sink.Write(answer.body.data(), answer.body.size(), outcome.error)) {
    outcome.mimeType = answer.mimeType;
    outcome.ok = true;
  }
  // True means that the request was handled; whether it succeeded is in outcome.ok.
  return true;
}

void TDownloadFake::Answer(const char* address, const TDownloadFakeAnswer& answer) {
  Script& script = TheScript();
  std::lock_guard<std::mutex> lock(script.mutex);
  script.answers[address != nullptr ? address : ""] = answer;
}

void TDownloadFake::Clear() {
  Script& script = TheScript();
  std::lock_guard<std::mutex> lock(script.mutex);
  script.answers.clear();
  script.served = 0;
}

bool TDownloadFake::IsActive() {
  Script& script = TheScript();
  std::lock_guard<std::mutex> lock(script.mutex);
  return !script.answers.empty();
}

int TDownloadFake::Served() {
  Script& script = TheScript();
  std::lock_guard<std::mutex> lock(script.mutex);
  return script.served;
}
