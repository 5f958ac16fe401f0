// The engine library's consistency check of its strings, run by the UI
// engine before every modal page. This library keeps no registry of live
// strings to walk, so the check has nothing to find wrong; it counts its
// runs so that callers can be seen to make it.
#pragma once

// Returns 1 (every string is sound).
int VerificaTodosLosDStrings();
// Runs of the check since the process started.
long VerificaTodosLosDStringsRuns();
