/*
 * Matches incoming answers to the requests that were announced for them, by kind. Expect adds a
 * pending entry; Record takes one away, marks the answer as expected or not, and adds it to a
 * bounded history and to the totals. One mutex guards all three, and readers get copies.
 */
#include "EngineAnswers.h"

#include <algorithm>

TEngineAnswers& TEngineAnswers::Global() {
  static TEngineAnswers answers;
  return answers;
}

void TEngineAnswers::Expect(const char* kind) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_pending.emplace_back(kind != nullptr ? kind : "");
}

bool TEngineAnswers::Record(const TEngineAnswer& answer) {
  std::lock_guard<std::mutex> lock(m_lock);
  // One answer settles one entry: after two Expect calls of a kind, a single Record leaves Pending
  // at 1.
  const auto waiting = std::find(m_pending.begin(), m_pending.end(), answer.kind);
  TEngineAnswer recorded = answer;
  recorded.expected = waiting != m_pending.end();
  if (recorded.expected) m_pending.erase(waiting);
  m_answers.push_back(recorded);
  // The oldest answer drops out past kKept, but m_counts is not reduced. Count can therefore be
  // above zero for a kind that Last no longer finds.
  if (m_answers.size() > kKept) m_answers.pop_front();
  ++m_counts[recorded.kind];
  return recorded.expected;
}

int TEngineAnswers::Count(const char* kind) const {
  std::lock_guard<std::mutex> lock(m_lock);
  const auto found = m_counts.find(kind != nullptr ? kind : "");
  return found != m_counts.end() ? found->second : 0;
}

int TEngineAnswers::Pending(const char* kind) const {
  std::lock_guard<std::mutex> lock(m_lock);
  return static_cast<int>(std::count(m_pending.begin(), m_pending.end(), kind));
}

std::vector<TEngineAnswer> TEngineAnswers::All() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return std::vector<TEngineAnswer>(m_answers.begin(), m_answers.end());
}

bool TEngineAnswers::Last(const char* kind, TEngineAnswer& answer) const {
  std::lock_guard<std::mutex> lock(m_lock);
  // Searches from the newest back; answer is left untouched when nothing matches.
  for (auto it = m_answers.rbegin(); it != m_answers.rend(); ++it) {
    if (it->kind == kind) {
      answer = *it;
      return true;
    }
  }
  return false;
}

void TEngineAnswers::Reset() {
  std::lock_guard<std::mutex> lock(m_lock);
  m_answers.clear();
  m_counts.clear();
  m_pending.clear();
}
