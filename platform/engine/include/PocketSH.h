// The handheld shell's calls, as the engine window uses them.
#pragma once

#include "windows.h"

// Lays the window out as the shell's dialog flags ask (SHIDIF_*).
BOOL PocketSH_InitDialog(HWND window, DWORD flags);
// Shows or hides the shell's task bar, start icon and input button for the
// window (SHFS_*).
BOOL PocketSH_FullScreen(HWND window, DWORD state);

// --- Storage cards and folders ---------------------------------------------
class DString;

// A walk over the storage cards: the roots ("\" paths) listed in the engine
// setting "StorageCards" (separated by ";"), in that order; none by default.
struct TFlashCardSearch {
  int next = 0;
};
// False when there is no (further) card; root then stays as it was.
bool PocketSH_FindFirstFlashCard(TFlashCardSearch& search, DString& root);
bool PocketSH_FindNextFlashCard(TFlashCardSearch& search, DString& root);
// The shell library is not loaded by this engine; nothing to release.
void PocketSH_FreeAygshell();
// Deletes a folder with everything in it. Refuses (false) an empty path and
// the root of the file system; false when anything could not be deleted.
// A link to a folder is removed as a link; its target stays.
bool Borra_Carpeta(const char* folder);
