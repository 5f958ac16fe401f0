// The busy clock: guards mark the spans in which the main thread is busy,
// so that a long one can show a sand clock.
#pragma once

// show: true asks for the sand clock (n counts its steps from 1); false,
// with n = 1, asks for a repaint without it once the busy span is over.
typedef void (*TCallbackRelojTierra)(void* user, bool show, int n);

// A busy thread runs nothing else, so the clock is driven by the guards
// themselves, and only on the thread that registered the callback: when a
// guard starts or ends inside a busy span that has lasted kShowAfterMs or
// more, the callback is asked to show the next step (at most one step per
// kStepMs); when the outermost guard ends after a step was shown, the
// callback is asked to repaint without it. Guards on other threads, and all
// guards while no callback is registered, only keep their count.
class TRelojTierra {
 public:
  static constexpr unsigned kShowAfterMs = 500;
  static constexpr unsigned kStepMs = 100;

  explicit TRelojTierra(bool activa = true);
  ~TRelojTierra();
  TRelojTierra(const TRelojTierra&) = delete;
  TRelojTierra& operator=(const TRelojTierra&) = delete;

  // Starts or ends this guard's part in the busy span.
  void Activa(bool on);
  bool IsActive() const { return m_active; }

  // Registers the callback for the calling thread; a null function removes
  // it. The user data is handed back unchanged.
  static void SetCallbackRelojTierra(TCallbackRelojTierra fn, void* user);
  // Whether a guard is active on the calling thread.
  static bool IsBusy();

 private:
  bool m_active = false;
};
