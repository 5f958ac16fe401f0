// Blocks for elements, kept per thread for reuse. An element is about a
// kilobyte, past the sizes the C library's allocator serves from its fast
// per-thread caches: a page load and its release took and freed hundreds of
// them through the slow path. Freed blocks are kept by size, on the thread
// that frees them, up to a bound per size, and handed out again.
#pragma once

#include <cstddef>

namespace zw_element_pool {

// A block of at least size bytes, aligned as operator new aligns.
void* Take(std::size_t size);
// Gives back a block that Take returned for the same size.
void Give(void* block, std::size_t size) noexcept;

}  // namespace zw_element_pool
