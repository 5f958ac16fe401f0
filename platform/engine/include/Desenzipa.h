// Inflation of a packed memory block (font atlases, compiled resources).
#pragma once

#include <cstdint>

// Inflates the zlib stream of packedSize bytes at packed into out, which has
// room for outSize bytes. Returns the number of bytes produced, which the
// caller compares with the size it expects; -1 when the stream is damaged,
// cut short, followed by stray bytes, or would produce more than outSize
// bytes. Nothing is ever written past out + outSize.
int32_t Desenzipa_MEM_MEM(const void* packed, int32_t packedSize, void* out, int32_t outSize);
