/*
 * Finds a pen correction by looking the character pair up in small tables, one set for bold and
 * one for regular. Matching is case-sensitive, and a pair found in neither table of its weight
 * gives 0.
 */
#include "fonts/PDAUIEngineTextPairs.h"

#include <cstddef>

namespace {

const char* const kBoldCloser[] = {"do", "ok"};
const char* const kBoldWider[] = {"me", "mo", "ma", "ra", "re", "rd", "rc", "Se", "Ca"};
const char* const kRegularCloser[] = {"vo", "so"};
const char* const kRegularWider[] = {"es", "os", "eg", "rs", "od", "ac", "ed", "oc", "ec",
                                     "ad", "rc", "as", "23", "73", "rd", "og", "pd", "PS"};

template <size_t N>
bool HasPair(const char* const (&pairs)[N], int previous, int current) {
  for (const char* p : pairs) {
    if (p[0] == previous && p[1] == current) return true;
  }
  return false;
}

}  // namespace

int PairAdjustment(bool bold, int previous, int current) {
  // Zero matches no table entry, so the search can be skipped.
  if (previous == 0) return 0;
  if (bold) {
    if (HasPair(kBoldCloser, previous, current)) return -1;
    return HasPair(kBoldWider, previous, current) ? 1 : 0;
  }
  if (HasPair(kRegularCloser, previous, current)) return -1;
  return HasPair(kRegularWider, previous, current) ? 1 : 0;
}
