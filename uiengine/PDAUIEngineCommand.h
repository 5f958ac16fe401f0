// The record in which the UI engine passes an event or command between
// elements, pages, the engine's queue and the application. A plain value:
// raised on the stack, copied into the engine's queue, handed by reference
// to OnCommand, which may answer through result and handled.
#pragma once

#include <cstdint>

#include "DString.h"

class TPDAUIEngineElement;

class TPDAUIEngineCommand {
 public:
  TPDAUIEngineCommand() = default;
  TPDAUIEngineCommand(TPDAUIEngineElement* sender, const char* name);
  // A point event; the numbers are taken in the order x, y.
  TPDAUIEngineCommand(TPDAUIEngineElement* sender, const DString& name, int32_t x, int32_t y);
  TPDAUIEngineCommand(TPDAUIEngineElement* sender, const char* name, void* data);
  TPDAUIEngineCommand(const TPDAUIEngineCommand& other) = default;
  TPDAUIEngineCommand& operator=(const TPDAUIEngineCommand& other) = default;
  ~TPDAUIEngineCommand() = default;

  // The raising element; not owned, null for engine and application events.
  TPDAUIEngineElement* sender = nullptr;
  DString name;
  DString argument;
  // Stored y before x; every constructor takes them as x, y.
  int32_t y = 0;
  int32_t x = 0;
  // An object travelling with the event; not owned.
  void* data = nullptr;
  // The receiver's answer; 0 when raised.
  uint8_t result = 0;
  // 1 when raised; a receiver that does not know the event clears it.
  uint8_t handled = 1;
  // Milliseconds since the sender's previous event, when it measures them.
  uint32_t elapsed = 0;
};
