/*
 * Builds random lowercase and digit text from one generator per thread, so no lock is needed.
 */
#include "Rand.h"

#include <random>

namespace {

std::mt19937& Generator() {
  thread_local std::mt19937 generator{std::random_device{}()};
  return generator;
}

}  // namespace

namespace Rand {

DString RandomText(int n) {
  static const char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  // sizeof is 37 with the terminator, so indexes run 0 to 35.
  std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof kAlphabet) - 2);
  DString text;
  if (n <= 0) return text;
  text.Reserve(n + 1);
  for (int i = 0; i < n; ++i) text << kAlphabet[pick(Generator())];
  return text;
}

}  // namespace Rand
