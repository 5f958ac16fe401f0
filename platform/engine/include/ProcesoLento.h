// The engine's slow processes (loading a large file, building an index):
// the work runs on a thread of its own and reports through its monitor,
// while the application shows the progress through the slow-process
// callback, which is always called on the main thread.
#pragma once

#include <functional>

class TMonitorProc;

// The kinds handed to the slow-process callback (EModoProcesosLentos).
enum EModoProcesosLentos {
  kProcesoModal = 0,     // show the progress modally until the work ends
  kProcesoAbre = 1,      // open the progress display
  kProcesoRefresca = 2,  // refresh it
  kProcesoCierra = 3,    // close it
  kProcesoDespierta = 4, // wake the main thread
};

class TProcesoLento {
 public:
  typedef std::function<void(TMonitorProc& monitor)> TWork;

  // On the main thread: starts the work and asks the application to open
  // its progress display. False when a process is already running, or
  // when called from another thread (nothing is started then).
  static bool Inicia(const char* text, TWork work);
  // On the main thread: runs the work while the application shows the
  // progress modally (the callback returns when the work has finished,
  // or the process is waited for afterwards). Returns the callback's answer.
  static int IniciaModal(const char* text, TWork work);
  // On the main thread, once per engine beat: refreshes the display while
  // the work runs; once it has ended, closes the display and returns false.
  static bool Beat();
  static bool EnCurso();
  // Asks the work to stop and waits for it; the display is closed.
  static void Cancela();
};
