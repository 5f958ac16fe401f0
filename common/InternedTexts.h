// The process-wide table of interned texts behind DString::Interned: each
// distinct short text is kept once, in a read-only string block that is
// never freed, so that any thread may hold and read it for good.
#pragma once

#include <cstddef>

// The text of the shared block holding s[0 .. n), made on first use; null
// when the text cannot be interned (empty, longer than maxLength, holding a
// zero byte, or the table already holds maxTexts others).
const char* InternText(const char* s, size_t n, size_t maxLength, int maxTexts);
