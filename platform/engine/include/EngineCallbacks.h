// The engine's requests to the application: the records they carry and the
// callbacks the application registers for them. The engine may call any of
// them from any thread.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "DString.h"
#include "Vectors.h"

class TElementoGPS;
class TMonitorProc;
class TCommandZuntemapadv;

// The record of five words handed with a message-box request. The fifth
// word is a function that the box calls with the record once answered; the
// first word then carries the answer.
struct TCallbackZunte {
  intptr_t resultado = 0;
  intptr_t dato1 = 0;
  intptr_t dato2 = 0;
  intptr_t dato3 = -1;
  void (*funcion)(TCallbackZunte* record) = nullptr;
};

// A file open or save request.
struct TOpenFileNameZunte {
  uint8_t modal = 0;        // 1: shown modally, the answer written back here
  uint8_t resultado = 0;    // out: 1 a file was chosen, 0 cancelled
  uint32_t modo = 0;        // 0 open, 3 save, else a free name
  DString fichero;          // in: proposed name; out: the chosen path
  DString titulo;
  DString carpetas;         // ";"-separated root folders
  DString filtro;           // "description|patterns|..."
  DString carpetasPorTipo;  // "|"-separated folder lists, one per type
  int32_t tipo = 0;         // in/out: the file type
  void (*listCallback)(intptr_t user, VectorS<DString>* entries) = nullptr;
  intptr_t callbackData = 0;
  uint8_t soloRaices = 1;   // the user cannot climb above the roots
};

// One registered callback: a function and the user data it gets first.
template <class Signature>
class TEngineCallback;

template <class R, class... Args>
class TEngineCallback<R(void*, Args...)> {
 public:
  typedef R (*Function)(void* user, Args... args);

  void Set(Function function, void* user) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_function = function;
    m_user = user;
  }
  void Clear() { Set(nullptr, nullptr); }
  // Forgets the callback when it was registered with this user data, then
  // waits until the calls that other threads are still making with it have
  // returned: afterwards nothing of the engine runs with the user data, so
  // its owner may go. Calls in progress on the calling thread itself (the
  // callback unregistering from inside) are not waited for.
  void ResetIf(const void* user) {
    std::unique_lock<std::mutex> lock(m_lock);
    if (m_user == user) {
      m_function = nullptr;
      m_user = nullptr;
    }
    const std::thread::id self = std::this_thread::get_id();
    m_idle.wait(lock, [&] {
      return std::none_of(m_calls.begin(), m_calls.end(), [&](const Call& call) {
        return call.user == user && call.thread != self;
      });
    });
  }
  bool IsSet() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_function != nullptr;
  }
  // Calls the callback on the calling thread. Without one, or when it
  // throws (nothing crosses back into the engine), the answer is R().
  R Fire(Args... args) const {
    Function function;
    void* user;
    {
      std::lock_guard<std::mutex> lock(m_lock);
      function = m_function;
      user = m_user;
      if (function == nullptr) return R();
      m_calls.push_back(Call{std::this_thread::get_id(), user});
    }
    const CallScope scope(*this, user);
    try {
      return function(user, args...);
    } catch (...) {
      Failed();
      return R();
    }
  }

 private:
  struct Call {
    std::thread::id thread;
    const void* user;
  };
  // Ends the record of one call in progress, however the call ends.
  class CallScope {
   public:
    CallScope(const TEngineCallback& owner, const void* user) : m_owner(owner), m_user(user) {}
    ~CallScope() { m_owner.EndCall(m_user); }
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;

   private:
    const TEngineCallback& m_owner;
    const void* m_user;
  };

  void EndCall(const void* user) const {
    std::lock_guard<std::mutex> lock(m_lock);
    const std::thread::id self = std::this_thread::get_id();
    for (auto it = m_calls.begin(); it != m_calls.end(); ++it) {
      if (it->thread == self && it->user == user) {
        m_calls.erase(it);
        break;
      }
    }
    m_idle.notify_all();
  }
  static void Failed();
  mutable std::mutex m_lock;
  mutable std::condition_variable m_idle;
  mutable std::vector<Call> m_calls;
  Function m_function = nullptr;
  void* m_user = nullptr;
};

// Logs a callback that threw.
void EngineCallbackFailed();

template <class R, class... Args>
void TEngineCallback<R(void*, Args...)>::Failed() {
  EngineCallbackFailed();
}
