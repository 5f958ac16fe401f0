// How a page or element tells its events apart: the test of an event's name,
// and the tables of rows (event name -> member that takes it; or a family of
// events whose names begin alike -> member that takes the rest of the name)
// by which a page dispatches its events in one place.
#pragma once

#include <cstddef>
#include <cstring>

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

// One row of an owner's table of event families: every event whose name
// begins with prefix; the member gets the rest of the name.
template <class Owner>
struct TPDAUIEngineEventPrefixRow {
  const char* prefix;
  void (Owner::*run)(TPDAUIEngineCommand&, const DString& rest);
};

// Runs the first row whose prefix begins the event's name and says whether
// one did.
template <class Owner, std::size_t N>
bool DispatchEventFamily(Owner& owner, const TPDAUIEngineEventPrefixRow<Owner> (&rows)[N],
                         TPDAUIEngineCommand& event) {
  for (const TPDAUIEngineEventPrefixRow<Owner>& row : rows) {
    const int length = static_cast<int>(std::strlen(row.prefix));
    if (event.name.strncmp(row.prefix, length) != 0) continue;
    const DString rest = event.name.SubString(length);
    (owner.*row.run)(event, rest);
    return true;
  }
  return false;
}
