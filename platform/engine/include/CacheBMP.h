// Bitmaps the application hands to the engine by name, for the engine's
// own painting (chat bubbles, data rows). The cache keeps its own copy of
// each; they live until replaced, removed or the process ends. Any thread.
#pragma once

#include <memory>

class TDibIG;

class TCacheBMP {
 public:
  // Keeps a copy of bitmap under name (exact case), replacing the one
  // there; a null or empty bitmap removes it. False for an empty name or
  // a copy that could not be made (the old one is removed).
  static bool SetDIB(const char* name, const TDibIG* bitmap);
  // The bitmap kept under name; null when there is none. It stays valid
  // for as long as the caller holds it, even if it is replaced meanwhile.
  static std::shared_ptr<const TDibIG> GetDIB(const char* name);
  // Forgets every bitmap.
  static void Clear();
};
