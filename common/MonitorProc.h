// The progress record of long operations (file transfers, copies, the slow
// processes of the engine library). One thread does the work and updates the
// record; others (the progress page, once a second) read it and may ask the
// work to stop. Every field read across threads is atomic; the two texts sit
// behind a lock and are handed out as copies.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "DString.h"

class TMonitorProc {
 public:
  TMonitorProc() = default;
  TMonitorProc(const TMonitorProc&) = delete;
  TMonitorProc& operator=(const TMonitorProc&) = delete;

  // Asks the work to stop; it stops after its current piece.
  void Cancelar() { cancel = true; }
  bool HayStop() const { return cancel; }
  // Clears a stop request so that the record can serve a new operation.
  void ResetStop() { cancel = false; }

  // done * 100 / total, clamped to 0 .. 100; 0 while the total is unknown.
  int Porcentaje() const;

  DString Titulo() const;
  void SetTitulo(const char* title);
  DString Texto_Proceso() const;
  void SetTexto_Proceso(const char* text);

  // Bytes (or steps) done and in all.
  std::atomic<int32_t> done{0};
  std::atomic<int32_t> total{0};
  // The display words of a slow process: (-2, -1) shows a busy animation
  // without a bar, (-1, -1) shows neither; anything else shows the bar.
  std::atomic<int32_t> progressWord1{0};
  std::atomic<int32_t> progressWord2{0};
  // The process asks its progress display not to show the busy animation.
  std::atomic<bool> hideAnimation{false};
  // Set by the process when it has ended.
  std::atomic<bool> finished{false};

 private:
  std::atomic<bool> cancel{false};
  mutable std::mutex textLock;  // guards title and progressText
  DString title;
  DString progressText;
};

// The progress text becomes "<done> Kb / <total> Kb " (kilobytes, truncated),
// or "<done> Kb " while the total is at most 1 byte.
void FormatProgressKb(TMonitorProc* monitor);
