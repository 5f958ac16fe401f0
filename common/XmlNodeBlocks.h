// The memory of the XML tree's nodes and child lists. A tree of a large
// document holds hundreds of thousands of them; they are carved from 64 KB
// slabs instead of one heap block each, so that building a tree and deleting
// it costs the C library's allocator one call per slab. Internal to the
// common library.
#pragma once

#include <cstddef>

// Requests up to this size take one block of a slab; larger ones pass to
// the global allocator.
constexpr size_t kXmlNodeBlockSize = 40;

// A block for an object of size bytes, aligned for any object up to 8 bytes'
// alignment (the global allocator's for a larger size). Throws
// std::bad_alloc when memory is short.
void* XmlTakeNodeBlock(size_t size);
// Gives back a block of XmlTakeNodeBlock(size); any thread may give back a
// block of another. A slab goes back to the C library when its last block
// does.
void XmlGiveNodeBlock(void* block, size_t size) noexcept;
