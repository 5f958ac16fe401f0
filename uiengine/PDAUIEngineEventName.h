// The test by which a page or element tells its events apart: whether the
// event carries the given name.
#pragma once

#include "PDAUIEngineCommand.h"

inline bool Is(const TPDAUIEngineCommand& event, const char* name) {
  return event.name.Strcmp(name) == 0;
}
