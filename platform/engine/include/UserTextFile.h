// The user's line-based text files (settings, places): the escapes that let
// any text stand in one field of a line, and loading such a file so that a
// damaged one is kept beside rather than lost.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "DString.h"

// Escapes of one file kind: "\" and line breaks always, plus the kind's own
// separator, written as "\" and its letter.
struct TLineEscapes {
  char separator;
  char letter;
};

// Appends text (length characters) with the backslash, line breaks and the
// separator escaped.
void AppendLineEscaped(std::string& out, const char* text, size_t length, TLineEscapes escapes);
// Reverses AppendLineEscaped; false on a lone or unknown escape.
bool UnescapeLine(const std::string& text, std::string& out, TLineEscapes escapes);

// Reads the file at the Windows-style path and hands its text to parse.
// A missing file is not an error (true, parse not called). A file that
// cannot be read whole (more than maxBytes, unreadable) or that parse
// refuses (false) returns false; so does one that parse read only in part
// (true with a reason in error: its damaged lines left out). Either way the
// file is moved aside (KeepDamagedFile), so that the next save cannot
// overwrite what the user had, and the user is told once (StoreNotices.h);
// error then reads `<what> "<path>" is damaged (<reason>); <outcome>` and
// names the kept copy.
bool LoadUserTextFile(const char* path, size_t maxBytes, const char* what, const char* outcome,
                      const std::function<bool(const std::string& text, DString& error)>& parse,
                      DString& error);
