// The back ends of the typed file stream (internal to the common library).
#pragma once

#include <cstdint>
#include <memory>

#include "FicheroITV.h"

// The runtime's standard stream functions. Open throws
// "Error en TFicheroITV::Abre" for a mode that is not exactly one of read,
// write and append (plus update).
std::unique_ptr<TFicheroITVBackEnd> MakeStdStreamBackEnd();
// The system's file functions. Open fails for such a mode.
std::unique_ptr<TFicheroITVBackEnd> MakeSystemFileBackEnd();
// A read-only view of a caller-owned block of size bytes, open from the
// start; the block is never freed here.
std::unique_ptr<TFicheroITVBackEnd> MakeMemoryBackEnd(const void* block, int64_t size);
