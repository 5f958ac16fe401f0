// Writing a whole file so that a failure never costs the previous contents:
// the new contents go to a temporary file beside the target, are flushed to
// the disk, and only then replace the target in one step.
#pragma once

#include <cstddef>
#include <string>

#include "DString.h"

// Native path of a Windows-style path of the system ("\" separators).
std::string EngineNativePath(const char* path);

// Replaces the file at nativePath with content. False, with the reason in
// error, when any step fails; the previous file is then untouched and no
// temporary file is left behind.
bool SaveFileSafely(const std::string& nativePath, const std::string& content, DString& error);

// Reads a whole file; false when it cannot be opened or is larger than
// maxBytes (untrusted files are never read without a bound).
bool ReadWholeFile(const std::string& nativePath, std::string& content, size_t maxBytes,
                   DString& error);

// Moves a damaged file aside to "<path>.damaged" (replacing an older one),
// so that writing the defaults over it cannot lose what the user had.
// False when it could not be moved.
bool KeepDamagedFile(const std::string& nativePath);

// Simulates a full disk for tests: the next saves fail once this many bytes
// of their contents are written (-1, the default, writes everything).
void SetSaveFailureAfterBytes(long bytes);
