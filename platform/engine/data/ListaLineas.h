// The saved-data folder's own lists (the deleted objects, the maps opened):
// a header line naming the list, then one text a line, with "\\", tabs and
// line breaks escaped as in the places file.
#pragma once

#include <string>
#include <vector>

#include "DString.h"

// Appends the list's lines to lines; false, adding none, with the reason for
// a text that is not a sound list of that header.
bool LeeListaLineas(const std::string& text, const char* header, std::vector<std::string>& lines, DString& error);
// The text of the list, as LeeListaLineas reads it back.
std::string EscribeListaLineas(const char* header, const std::vector<std::string>& lines);
