// Which thread is the main (user-interface) thread.
#pragma once

class TThreadITV {
 public:
  // Makes the calling thread the main thread. Until some thread does, the
  // thread that loaded the library is the main thread.
  static void SetMainThreadNow();
  static bool InMainThreadNow();
  // For code that must run on the main thread: true there; elsewhere the
  // misuse is logged and the answer is false.
  static bool VerifyInMainThreadNow();
};
