/*
 * Collects in one process-wide log what the window services were asked to do, so that it can be
 * read back later. The functions in zw_ui::rec append to the log, and the readers in zw_display
 * return snapshots of it. Message-box answers travel the other way: they are queued through
 * zw_display and used up, oldest first, by NextAnswer. The containers are touched only under the
 * one lock. Drawing calls are kept only between StartGdiRecording and the next TakeGdiRecording or
 * Clear.
 */
#include "Recorders.h"

#include <atomic>
#include <deque>
#include <mutex>

namespace zw_ui::rec {
namespace {

struct Log {
  std::mutex lock;
  std::vector<zw_display::MessageBoxRecord> boxes;
  std::deque<int> answers;
  std::vector<zw_display::BroadcastRecord> broadcasts;
  std::vector<zw_display::IoControlRecord> ioControls;
  std::vector<HWND> foreground;
  std::vector<zw_display::DialogResult> dialogs;
  std::vector<zw_display::GdiRecord> gdi;
  // Atomic so that GdiRecording can test it without the lock; its writers hold the lock, which
  // keeps it in step with gdi.
  std::atomic<bool> recordingGdi{false};
};

// Never deleted, so the log can still be used while static objects are destroyed at exit.
Log& TheLog() {
  static Log* log = new Log;
  return *log;
}

// Takes the lock itself, so callers must not hold it; the result is copied before the guard lets
// go.
template <class T>
std::vector<T> Copy(const std::vector<T>& items) {
  std::lock_guard<std::mutex> guard(TheLog().lock);
  return items;
}

}  // namespace

void MessageBox(const zw_display::MessageBoxRecord& record) {
  std::lock_guard<std::mutex> guard(TheLog().lock);
  TheLog().boxes.push_back(record);
}

bool NextAnswer(int& answer) {
  Log& log = TheLog();
  std::lock_guard<std::mutex> guard(log.lock);
  // With nothing queued, answer stays as the caller set it.
  if (log.answers.empty()) return false;
  answer = log.answers.front();
  log.answers.pop_front();
  return true;
}

void Broadcast(UINT message, WPARAM wParam, LPARAM lParam) {
  std::lock_guard<std::mutex> guard(TheLog().lock);
  TheLog().broadcasts.push_back({message, wParam, lParam});
}

void IoControl(DWORD code, DWORD inSize, DWORD outSize) {
  std::lock_guard<std::mutex> guard(TheLog().lock);
  TheLog().ioControls.push_back({code, inSize, outSize});
}

void Foreground(HWND window) {
  std::lock_guard<std::mutex> guard(TheLog().lock);
  TheLog().foreground.push_back(window);
}

void Dialog(HWND dialog, INT_PTR result) {
  std::lock_guard<std::mutex> guard(TheLog().lock);
  TheLog().dialogs.push_back({dialog, result});
}

bool GdiRecording() { return TheLog().recordingGdi.load(std::memory_order_relaxed); }

void Gdi(const zw_display::GdiRecord& record) {
  Log& log = TheLog();
  std::lock_guard<std::mutex> guard(log.lock);
  // Tested again under the lock, since recording may have stopped after a caller asked
  // GdiRecording.
  if (log.recordingGdi) log.gdi.push_back(record);
}

void Clear() {
  Log& log = TheLog();
  std::lock_guard<std::mutex> guard(log.lock);
  log.boxes.clear();
  log.answers.clear();
  log.broadcasts.clear();
  log.ioControls.clear();
  log.foreground.clear();
  log.dialogs.clear();
  log.gdi.clear();
  log.recordingGdi = false;
}

}  // namespace zw_ui::rec

namespace zw_display {

std::vector<MessageBoxRecord> MessageBoxes() { return zw_ui::rec::Copy(zw_ui::rec::TheLog().boxes); }

void PushMessageBoxAnswer(int answer) {
  std::lock_guard<std::mutex> guard(zw_ui::rec::TheLog().lock);
  zw_ui::rec::TheLog().answers.push_back(answer);
}

std::vector<BroadcastRecord> Broadcasts() { return zw_ui::rec::Copy(zw_ui::rec::TheLog().broadcasts); }

std::vector<IoControlRecord> IoControls() { return zw_ui::rec::Copy(zw_ui::rec::TheLog().ioControls); }

std::vector<HWND> ForegroundRequests() { return zw_ui::rec::Copy(zw_ui::rec::TheLog().foreground); }

std::vector<DialogResult> DialogResults() { return zw_ui::rec::Copy(zw_ui::rec::TheLog().dialogs); }

void StartGdiRecording() {
  auto& log = zw_ui::rec::TheLog();
  std::lock_guard<std::mutex> guard(log.lock);
  log.gdi.clear();
  log.recordingGdi = true;
}

std::vector<GdiRecord> TakeGdiRecording() {
  auto& log = zw_ui::rec::TheLog();
  std::lock_guard<std::mutex> guard(log.lock);
  log.recordingGdi = false;
  std::vector<GdiRecord> taken;
  // Swapping empties the log's list without copying a record.
  taken.swap(log.gdi);
  return taken;
}

}  // namespace zw_display
