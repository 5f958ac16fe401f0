// Helpers shared by the two halves of TServicioLugares.
#pragma once

#include <array>
#include <cstddef>
#include <set>
#include <string>

#include "DString.h"
#include "DemoWorld.h"

class TGeoCode;

namespace lugares_detail {

// ASCII upper case (the index's names are ASCII).
std::string Upper(const char* text);

// Counts the names that start with a typed prefix and collects the
// characters (whole UTF-8 sequences) that may follow it.
struct TMatches {
  void Offer(const std::string& name, const std::string& upperPrefix);
  void Allowed(DString& allowed) const;
  int count = 0;
  // The characters that may follow, upper case: single ASCII bytes (nearly
  // every name's) flagged by value, other sequences in a set.
  static constexpr size_t kAsciiEnd = 0x80;
  std::array<bool, kAsciiEnd> nextAscii{};
  std::set<std::string> next;

 private:
  void Note(const char* sequence, size_t bytes);
};

// A point of interest as a place of kind 3 (no distance).
void FillPoi(TGeoCode& place, const demo::TPoi& poi);

}  // namespace lugares_detail
