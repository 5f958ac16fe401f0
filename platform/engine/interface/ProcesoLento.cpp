#include "ProcesoLento.h"

#include <memory>
#include <mutex>
#include <thread>

#include "EngineRegistrations.h"
#include "LogWriter.h"
#include "MonitorProc.h"
#include "ThreadITV.h"

namespace {

struct TRunning {
  TMonitorProc monitor;
  std::thread worker;
  DString text;
  // A process still running when the program ends without Close is asked
  // to stop and waited for, rather than torn down under its thread.
  ~TRunning() {
    if (!worker.joinable()) return;
    monitor.Cancelar();
    worker.join();
  }
};

// The process in progress; touched on the main thread only.
std::unique_ptr<TRunning>& Current() {
  static std::unique_ptr<TRunning> running;
  return running;
}

int Report(TRunning& running, int kind) {
  bool flag = false;
  return EngineCallbacks().procesosLentos.Fire(&running.monitor, running.text.Get_str(), "", &flag,
                                               kind, 0);
}

// Starts the work; the thread marks the monitor finished however the work
// ends, and wakes the main thread so that it sees the end soon.
std::unique_ptr<TRunning> Launch(const char* text, TProcesoLento::TWork work) {
  auto running = std::make_unique<TRunning>();
  running->text = text != nullptr ? text : "";
  TMonitorProc* monitor = &running->monitor;
  running->worker = std::thread([monitor, work] {
    try {
      if (work) work(*monitor);
    } catch (...) {
      LogLine("Slow process: the work failed");
    }
    monitor->finished = true;
    bool flag = false;
    EngineCallbacks().procesosLentos.Fire(monitor, "", "", &flag, kProcesoDespierta, 0);
  });
  return running;
}

void Finish() {
  std::unique_ptr<TRunning> running = std::move(Current());
  if (!running) return;
  running->worker.join();
  Report(*running, kProcesoCierra);
}

}  // namespace

bool TProcesoLento::Inicia(const char* text, TWork work) {
  // The display is the application's pages: they are opened from the main
  // thread only, and the process in progress is the main thread's.
  if (!TThreadITV::VerifyInMainThreadNow() || Current()) return false;
  Current() = Launch(text, std::move(work));
  Report(*Current(), kProcesoAbre);
  return true;
}

int TProcesoLento::IniciaModal(const char* text, TWork work) {
  if (!TThreadITV::VerifyInMainThreadNow() || Current()) return 0;
  std::unique_ptr<TRunning> running = Launch(text, std::move(work));
  const int answer = Report(*running, kProcesoModal);
  running->worker.join();
  return answer;
}

bool TProcesoLento::Beat() {
  if (!Current()) return false;
  if (!Current()->monitor.finished) {
    Report(*Current(), kProcesoRefresca);
    return true;
  }
  Finish();
  return false;
}

bool TProcesoLento::EnCurso() {
  return static_cast<bool>(Current());
}

void TProcesoLento::Cancela() {
  if (!Current()) return;
  Current()->monitor.Cancelar();
  Finish();
}
