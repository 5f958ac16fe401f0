// Writing XML: texts escaped so that the reader gives them back as they were.
#pragma once

#include <string>

// Appends text with "&", "<", ">" and '"' escaped. With keepBlanks, blanks,
// tabs and line breaks become character references too, for element texts
// whose blanks the reader would otherwise tidy.
void AppendXmlEscaped(std::string& out, const char* text, bool keepBlanks = false);
