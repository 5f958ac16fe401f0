// Pieces of the path mapping that the file services share with it.
#pragma once
#include <string>

#include "wintypes.h"

namespace zw_path::detail {

// The case fold under which names are compared.
char16_t FoldCase(char16_t c);
// The last name of path as written (separators, trailing dots and blanks
// handled as ToNative does), in UTF-8, without any matching against the disk.
std::string LastNameAsWritten(const WCHAR* path);

}  // namespace zw_path::detail
