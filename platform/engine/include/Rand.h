// Random texts for unique temporary names.
#pragma once

#include "DString.h"

namespace Rand {
// n characters drawn from lower-case letters and digits, so that two names
// never differ only in case on a case-insensitive file system. Any thread.
DString RandomText(int n);
}  // namespace Rand
