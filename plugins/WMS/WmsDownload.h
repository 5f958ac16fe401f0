// Requests of the WMS plug-in: the tile request text, the service token and
// the downloads through the host's service.
#pragma once

#include <cstddef>
#include <cstdint>

#include "DString.h"
#include "WmsRaster.h"

struct TPlugInDownloadService;

// Process-wide state of the plug-in (one thread at a time, as the host
// promises).
struct TWmsSession {
  DString tempFolder;
  DString user;
  DString password;
};
TWmsSession& WmsSession();

// The token of a token service answer (an XML document with a node named
// "token"): false when there is none or it is empty.
bool ReadTokenFile(const char* file, DString& token);
bool ReadTokenText(const char* data, size_t size, DString& token);

// Downloads url into file through the host. False, with the host's text in
// error (at most errorSize bytes, terminated), when it failed; without a
// service the text says so.
bool DownloadToFile(TPlugInDownloadService* service, const char* url, const char* file, char* error,
                    size_t errorSize, uint32_t passThrough);

// The tile request for the corners p1 (south-west) and p2 (north-east) at
// the wanted size, with the service token appended for a keyed map. False
// with the message in error.
bool BuildTileUrl(const TWmsRaster& raster, TWmsPoint p1, TWmsPoint p2, int32_t width, int32_t height, DString& url,
                  DString& error);
