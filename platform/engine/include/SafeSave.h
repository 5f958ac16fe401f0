// Writing a whole file so that a failure never costs the previous contents:
// the new contents go to a temporary file beside the target, are flushed to
// the disk, and only then replace the target in one step.
#pragma once

#include <cerrno>
#include <cstddef>
#include <string>

#include "DString.h"

// Native path of a Windows-style path of the system ("\" separators).
std::string EngineNativePath(const char* path);

// Replaces the file at nativePath with content. False, with the reason in
// error, when any step fails; the previous file is then untouched and no
// temporary file is left behind. The temporary file is named
// "<name>.XXXXXX" (six letters and digits, an upper-case letter and a digit
// among them) beside the target.
bool SaveFileSafely(const std::string& nativePath, const std::string& content, DString& error);
// The same, refusing content above maxBytes unwritten: a store never writes
// what its loader (whose limit is maxBytes or more) would refuse to read.
bool SaveFileSafely(const std::string& nativePath, const std::string& content, size_t maxBytes,
                    DString& error);

// Reads a whole file; false when it cannot be opened or is larger than
// maxBytes (untrusted files are never read without a bound).
bool ReadWholeFile(const std::string& nativePath, std::string& content, size_t maxBytes,
                   DString& error);

// How many kept copies of one damaged file stay beside it.
constexpr int kMaxDamagedCopies = 5;

// Moves a damaged file aside so that writing the defaults over it cannot
// lose what the user had. The first copy is "<path>.damaged", the next ones
// "<path>.damaged.2", ".3" and so on: a copy never replaces another; when
// kMaxDamagedCopies are kept the oldest (lowest number) is removed first.
// keptAs, when given, gets the copy's native path. False when the file
// could not be moved.
bool KeepDamagedFile(const std::string& nativePath, std::string* keptAs = nullptr);

// Removes the temporary files that saves killed midway left in folder
// (native path, not its sub-folders): regular files "<name>.XXXXXX" whose
// <name> has an extension of its own and whose six letters or digits mix
// at least two kinds (case, digits), as SaveFileSafely's always do, and the file layer's "<name>.$$$"
// (FicheroITV.h, written beside the target until complete). Only to be called while no other
// instance of the program can be saving there. Returns how many went.
int RemoveInterruptedSaves(const std::string& nativeFolder);

// Simulates a failing disk for tests: the next saves fail with the system's
// error code (a full disk by default; EROFS for a read-only one) once this
// many bytes of their contents are written (-1, the default, writes
// everything).
void SetSaveFailureAfterBytes(long bytes, int code = ENOSPC);
