// The raster-map plug-in interface: the records that cross between the host
// (the engine library) and a plug-in, and the exports a plug-in offers.
//
// The host owns every record; a plug-in never frees one. Records are native
// structs: their size field holds the host's sizeof, and every optional field
// is read only when "size >= offsetof(field) + sizeof(field)" says the host's
// record has it (ZW_PLUGIN_HAS). Texts are zero-terminated 8-bit strings.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {

// A host object whose first member is the function the plug-in calls with
// the sink itself and a text that lives only for the call.
struct TPlugInTextSink {
  void (*send)(TPlugInTextSink* sink, const char* text);
};
// One message per failure.
struct TPlugInErrorSink {
  void (*send)(TPlugInErrorSink* sink, const char* text);
};

// Built by a plug-in for each download, valid only during the call.
struct TPlugInDownloadRequest {
  int32_t size;           // sizeof(TPlugInDownloadRequest)
  int32_t mode;           // kPlugInDownloadToMemory or kPlugInDownloadToFile
  const char* url;
  uint32_t passThrough;   // the last argument of the zone call that caused it, else 0
  const char* file;       // target path (to file)
  void* buffer;           // target buffer (to memory; null otherwise)
  int32_t capacity;       // bytes of the buffer (to memory)
  char reply1[100];       // the host's first reply text, empty on entry
  char reply2[100];       // the host's second reply text, empty on entry
  char error[100];        // the host's error text, empty on entry
};
enum : int32_t { kPlugInDownloadToMemory = 0, kPlugInDownloadToFile = 1 };

// The host's download service: download(context, request) answers non-zero
// when done, 0 when failed (the error text then says why). Synchronous.
struct TPlugInDownloadService {
  int32_t reserved;
  int32_t (*download)(void* context, TPlugInDownloadRequest* request);
  void* context;
};

// One per open map.
struct TPlugInRasterInfo {
  int32_t size;                        // sizeof, set by the host
  void* handle;                        // the plug-in's raster object; null when closed
  int32_t width;                       // image width in pixels
  int32_t minusHeight;                 // minus the image height in pixels
  uint8_t hostFlag;                    // cleared by the plug-in
  int32_t reserved20;
  int32_t bitsPerPixel;                // of the image
  TPlugInTextSink* options;            // receives the options text; may be null
  int32_t reserved32;
  TPlugInDownloadService* download;    // the host's downloads; may be absent
};

// One per zone call.
struct TPlugInZoneInfo {
  int32_t size;                              // sizeof, set by the host
  int32_t reserved4;
  void (*allocate)(TPlugInZoneInfo* zone);   // the host creates the bitmap
  int32_t width;                             // of the zone bitmap
  int32_t minusHeight;
  int32_t bitsPerPixel;
  int32_t paletteCount;
  const uint32_t* palette;                   // 0x00RRGGBB entries, valid during the call
  uint8_t* bits;                             // top row, set by allocate
  int32_t reserved36;
  int32_t stride;                            // row step in bytes, set by allocate
  char path[512];                            // downloaded image file
};

}  // extern "C"

// True when a record of the given size holds the member.
#define ZW_PLUGIN_HAS(type, member, size) \
  ((size) >= 0 && static_cast<size_t>(size) >= offsetof(type, member) + sizeof(type::member))

// The exports, by name (shared-object symbols have no ordinals: the host
// keeps the ordinal table).
typedef int32_t (*TPlugInVersionFn)();
typedef const char* (*TPlugInTextFn)();
typedef int32_t (*TPlugInInitFn)();
typedef int32_t (*TPlugInInitLoginFn)(const char* user, const char* password);
typedef void (*TPlugInSetTempFolderFn)(const char* folder);
typedef int32_t (*TPlugInCalibrationFn)(const char* path, TPlugInTextSink* text, TPlugInErrorSink* error);
typedef int32_t (*TPlugInOpenRasterFn)(const char* path, TPlugInRasterInfo* raster, TPlugInErrorSink* error);
// Zone: raster, left, right, top, bottom (inclusive pixels of the whole
// image), wanted width and height, zone record, error sink.
typedef int32_t (*TPlugInOpenZoneFn)(TPlugInRasterInfo* raster, int32_t left, int32_t right, int32_t top,
                                     int32_t bottom, int32_t* width, int32_t* height, TPlugInZoneInfo* zone,
                                     TPlugInErrorSink* error);
// The same with the pass-through value of the downloads (interface version 5).
typedef int32_t (*TPlugInOpenZoneDlFn)(TPlugInRasterInfo* raster, int32_t left, int32_t right, int32_t top,
                                       int32_t bottom, int32_t* width, int32_t* height, TPlugInZoneInfo* zone,
                                       TPlugInErrorSink* error, uint32_t passThrough);
typedef void (*TPlugInCloseRasterFn)(TPlugInRasterInfo* raster);

#define ZW_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))
