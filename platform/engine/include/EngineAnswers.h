// The application's answers to the engine's requests. Each answer is
// recorded and counted, with what it carried; an answer that no request is
// waiting for is recorded all the same and otherwise ignored. Only the
// newest answers are kept, so that a long run does not grow. Any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

class TElementoGPS;
class TGeoCode;

struct TEngineAnswer {
  std::string kind;                   // "EndMessageBox", "EndLists" ...
  int32_t result = 0;
  const void* object = nullptr;       // the object or place answered about
  const void* chosen = nullptr;       // the element chosen (EndLists)
  std::string text;                   // the text answered (input, file)
  int32_t value = 0;                  // index, type index
  bool expected = false;              // a request of that kind was waiting
};

class TEngineAnswers {
 public:
  // The newest answers kept for All and Last; counts cover every answer.
  static constexpr size_t kKept = 256;

  static TEngineAnswers& Global();

  // The engine asks: one more answer of that kind is awaited.
  void Expect(const char* kind);
  // Records an answer; true when a request of its kind was waiting.
  bool Record(const TEngineAnswer& answer);

  int Count(const char* kind) const;
  int Pending(const char* kind) const;
  // The last kKept answers, oldest first.
  std::vector<TEngineAnswer> All() const;
  // The last answer of the kind; false when none came.
  bool Last(const char* kind, TEngineAnswer& answer) const;
  void Reset();

 private:
  mutable std::mutex m_lock;
  std::deque<TEngineAnswer> m_answers;
  std::map<std::string, int> m_counts;
  std::vector<std::string> m_pending;
};
