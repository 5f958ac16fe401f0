/*
 * Works out the percentage and the texts that a display shows for a running operation; the texts
 * are copied under textLock, so a reader never shares one with the writer.
 */
#include "MonitorProc.h"

int TMonitorProc::Porcentaje() const {
  // Read once, so that the value tested is the one divided by even if the worker changes it. The
  // 64-bit product matters once done passes 21,474,836.
  const int64_t all = total;
  if (all <= 0) return 0;
  const int64_t percent = static_cast<int64_t>(done) * 100 / all;
  if (percent < 0) return 0;
  return percent > 100 ? 100 : static_cast<int>(percent);
}

DString TMonitorProc::Titulo() const {
  std::lock_guard<std::mutex> lock(textLock);
  return title;
}

void TMonitorProc::SetTitulo(const char* text) {
  std::lock_guard<std::mutex> lock(textLock);
  title = text;
}

DString TMonitorProc::Texto_Proceso() const {
  std::lock_guard<std::mutex> lock(textLock);
  return progressText;
}

void TMonitorProc::SetTexto_Proceso(const char* text) {
  std::lock_guard<std::mutex> lock(textLock);
  progressText = text;
}

void FormatProgressKb(TMonitorProc* monitor) {
  if (monitor == nullptr) return;
  const int32_t doneKb = monitor->done / 1024;
  const int32_t totalBytes = monitor->total;
  DString text;
  if (totalBytes > 1)
    text.Dsprintf("%d Kb / %d Kb ", doneKb, totalBytes / 1024);
  else
    text.Dsprintf("%d Kb ", doneKb);
  monitor->SetTexto_Proceso(text.Get_str());
}
