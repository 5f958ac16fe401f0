// Whole-file operations by name, and the UTF-16 copy of a text that hands a
// path to the system's wide-character file functions.
#pragma once

#include <cstdint>
#include <memory>

#include "DString.h"
#include "wintypes.h"

class TMonitorProc;

// A temporary UTF-16 copy of an 8-bit text, for the system's calls. The
// conversion keeps every character as it is (no display shaping), so a name
// reaches the file system exactly. The buffer lives as long as the object.
class TWideText {
 public:
  // length -1: up to the terminator; codePage 0: the global default. A text
  // that cannot be converted gives the empty text.
  TWideText(const char* text, int length = -1, int codePage = 0);
  // The text in its own code page.
  explicit TWideText(const CDString& text);
  TWideText(const TWideText&) = delete;
  TWideText& operator=(const TWideText&) = delete;

  const WCHAR* c_str() const { return buffer.get(); }
  operator const WCHAR*() const { return buffer.get(); }
  int Capacity() const { return capacity; }

 private:
  std::unique_ptr<WCHAR[]> buffer;
  int capacity = 0;
};

// Units of a UTF-16 text up to its terminator (0 for null).
int WideTextLength(const WCHAR* text);

// The file-system operations on whole files. Paths are converted with their
// own code page.
class TFitxUtils {
 public:
  // An existing file (a folder is not one).
  static bool FileExistsOnDisk(const CDString& path);
  static bool Verifica_Existencia_Archivo(const CDString& path);
  // A file of the path's name exists with any extension (or none).
  static bool Verifica_Existencia_Archivo_Sin_Extension(const CDString& path);
  // The read-only attribute of an existing file or folder.
  static bool IsReadOnly(const CDString& path);
  static bool Delete_File(const CDString& path);
  // Fails when the target exists.
  static bool Move_File(const CDString& from, const CDString& to);
  // Moves from onto to in one step, replacing an existing target; on failure
  // the target is untouched.
  static bool Replace_File(const CDString& from, const CDString& to);
  // Copies from to to. An existing target without overwrite is left alone
  // (true). On failure or a stop request the partial target is deleted and
  // the reason written into *error (when given). A monitor gets the progress
  // and, when its title is empty, the target's file name as title.
  static bool Copy_File(const CDString& from, const CDString& to, DString* error, bool overwrite,
                        TMonitorProc* monitor = nullptr);
  // Free space of the folder's volume in KiB (1024 bytes).
  static bool Disk_Free(const CDString& folder, uint64_t& freeKb);
  // The extension of the first pattern of file type typeIndex in a filter
  // "description|patterns|description|patterns..." whose patterns are
  // separated by ";" ("*.gpx;*.kml" gives "gpx"); "" for "*.*" or no type.
  static DString GetExtensionFromFilter(const CDString& filter, int typeIndex);
};
