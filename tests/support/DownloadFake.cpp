/*
 * Keeps one script of answers for the whole process and hooks it into the downloader. Answer fills
 * the script and installs the hook, and each request then looks its address up there. One mutex
 * guards all of it, since downloads ask from their own threads.
 */
#include "DownloadFake.h"

#include <map>
#include <mutex>
#include <string>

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

bool AnswerFromScript(const char* address, TDownloadAnswer& answer) {
  Script& script = TheScript();
  std::lock_guard<std::mutex> lock(script.mutex);
  if (script.answers.empty()) return false;
  auto it = script.answers.find(address);
  if (it == script.answers.end()) it = script.answers.find("*");
  // Counted before the result is known, so a request that fails for want of an answer counts too.
  ++script.served;
  if (it != script.answers.end()) {
    answer = it->second;
  } else {
    answer.ok = false;
    answer.error = "no scripted answer";
  }
  return true;
}

}  // namespace

void TDownloadFake::Answer(const char* address, const TDownloadFakeAnswer& answer) {
  Script& script = TheScript();
  std::lock_guard<std::mutex> lock(script.mutex);
  script.answers[address != nullptr ? address : ""] = answer;
  SetDownloadAnswerHook(AnswerFromScript);
}

void TDownloadFake::Clear() {
  Script& script = TheScript();
  std::lock_guard<std::mutex> lock(script.mutex);
  // A request already waiting for the mutex finds the script empty afterwards and returns false.
  SetDownloadAnswerHook(nullptr);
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
