/*
 * Answers 1 at each call and counts the calls atomically.
 */
#include "VerificaDStrings.h"

#include <atomic>

namespace {

std::atomic<long> g_runs{0};

}  // namespace

int VerificaTodosLosDStrings() {
  ++g_runs;
  return 1;
}

long VerificaTodosLosDStringsRuns() {
  return g_runs;
}
