// How a page or element tells its events apart: the test of an event's name,
// and the table of rows (event name -> member that takes it) by which a page
// dispatches its events in one place.
#pragma once

#include <cstddef>

#include "PDAUIEngineCommand.h"

inline bool Is(const TPDAUIEngineCommand& event, const char* name) {
  return event.name.Strcmp(name) == 0;
}

// One row of an owner's event table.
template <class Owner>
struct TPDAUIEngineEventRow {
  const char* name;
  void (Owner::*run)(TPDAUIEngineCommand&);
};

// Runs the row that names the event and says whether one did. The caller
// decides what an event no row names means (unhandled, or the base's).
template <class Owner, std::size_t N>
bool DispatchEvent(Owner& owner, const TPDAUIEngineEventRow<Owner> (&rows)[N], TPDAUIEngineCommand& event) {
  for (const TPDAUIEngineEventRow<Owner>& row : rows) {
    if (!Is(event, row.name)) continue;
    (owner.*row.run)(event);
    return true;
  }
  return false;
}
