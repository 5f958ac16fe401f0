// The exports of the WMS plug-in. No exception leaves them: each failure
// answers 0 with one message.
#include <cstdint>
#include <cstring>
#include <memory>

#include "DString.h"
#include "PlugInExports.h"
#include "PlugInInterface.h"
#include "WmsDownload.h"
#include "WmsRaster.h"

namespace {

// A host opens a map definition and receives a TWmsRaster through info->handle, asks for zones of
// it and finally closes it. Each zone becomes one web request whose answer is saved as a tile
// file, and the host gets the file's path back. Calibration loads the definition by itself and
// needs no open map. The temporary folder and login sit in the session shared by all maps, so the
// folder should be set before zones are requested.
const char kVersionMessage[] = "This plugin can only work with Zuntemap 6.3 or higher";
const char kNotOpen[] = "The map is not open";

// A missing sink, or one without a send function, drops the text; the host then learns of the
// failure only from the 0 result.
void Report(TPlugInErrorSink* sink, const char* text) {
  if (sink && sink->send) sink->send(sink, text);
}

void Send(TPlugInTextSink* sink, const CDString& text) {
  if (sink && sink->send) sink->send(sink, text.Get_str());
}

DString OptionsText(const TWmsRaster& r) {
  DString text("cache_it=1\r\ncache_dx=");
  text << r.cacheDx << "\r\ncache_dy=" << r.cacheDy << "\r\ncache_quality=0.5\r\ncache_multithread=1\r\n";
  text << "constant_palete=0\r\ncache_disk=1\r\nnum_levels=" << r.numLevels << "\r\n";
  return text;
}

DString CalibrationText(const TWmsRaster& r) {
  DString text("Zuntemap MAP File\r\n<Header>\r\nVersion=2\r\n");
  text << "Projection=" << r.projection << "\r\nCoordinates=" << r.coords << "\r\nDatum=" << r.datum << "\r\n";
  text << "MaxZoomLevel=" << r.maxZoomLevel << "\r\n</Header>\r\n";
  text << "<Map>\r\nBitmap=" << r.path << "\r\nBitmapWidth=" << r.width << "\r\nBitmapHeight=" << r.height;
  text << "\r\nBitsPerPixel=0\r\nMemoryUse=0\r\nRemote=1\r\n</Map>\r\n<Calibration>\r\n";
  // Set before the corner values are appended, so that they are written with this precision.
  text.SetPrecision_Floats(8);
  // Pixel rows count downwards, so row 0 pairs with lat2, the north edge. For a map of 1000 by
  // 500, P0 is the north-west corner at 0,0, P1 the north-east at 1000,0 and P2 the south-west at
  // 0,500.
  text << "P0=0,0," << r.zone << "," << r.lon1 << "," << r.lat2 << "\r\n";
  text << "P1=" << r.width << ",0," << r.zone << "," << r.lon2 << "," << r.lat2 << "\r\n";
  text << "P2=0," << r.height << "," << r.zone << "," << r.lon1 << "," << r.lat1 << "\r\n";
  text << "Offset=" << r.dxm << "," << r.dym << "\r\n</Calibration>\r\n";
  return text;
}

// Reads the definition and sizes the map; false with the message given.
bool LoadMap(const char* path, TWmsRaster& raster, TPlugInErrorSink* error) {
  DString message;
  // The size is computed from what the file supplied, so it runs second and is skipped when
  // reading fails. Either step leaves its reason in message.
  if (!ReadMapFile(path, raster, message) || !ComputeMapSize(raster, message)) {
    Report(error, message.Get_str());
    return false;
  }
  raster.path = path;
  return true;
}

int32_t OpenRaster(const char* path, TPlugInRasterInfo* info, TPlugInErrorSink* error) {
  if (!info) return 0;
  // The host states the size of its own structure, and fields beyond that size must not be
  // touched. Those up to bitsPerPixel are required; download and options are used only when the
  // structure reaches them.
  if (!ZW_PLUGIN_HAS(TPlugInRasterInfo, bitsPerPixel, info->size)) {
    Report(error, kVersionMessage);
    return 0;
  }
  auto raster = std::make_unique<TWmsRaster>();
  if (!LoadMap(path, *raster, error)) return 0;
  if (ZW_PLUGIN_HAS(TPlugInRasterInfo, download, info->size)) raster->download = info->download;
  ChooseServiceKey(*raster);
  info->width = raster->width;
  // The height is handed over negated: 500 rows become -500.
  info->minusHeight = -raster->height;
  info->hostFlag = 0;
  info->bitsPerPixel = 24;
  if (ZW_PLUGIN_HAS(TPlugInRasterInfo, options, info->size)) Send(info->options, OptionsText(*raster));
  // Ownership passes to the host in the last step. Until here the unique_ptr frees the raster on a
  // failure or an exception; afterwards ZuntePlugIn_Cierra_Raster must delete it.
  info->handle = raster.release();
  return 1;
}

// The format names the tiles' extension; with a folder separator in it a
// definition file could have tiles written anywhere.
bool PlainExtension(const CDString& format) {
  return format.strchr(0, '\\') < 0 && format.strchr(0, '/') < 0;
}

// The counter rises before it is used, so each call gives a raster a new name, even if the
// download then fails. With folder C:\Temp, counter 6 and format png, the result is
// C:\Temp\zunte_wms_temp7.png.
DString TilePath(TWmsRaster& raster) {
  const DString& folder = WmsSession().tempFolder;
  DString path(folder);
  // An empty folder gets no separator, which leaves a bare file name instead of a path from the
  // root.
  if (!folder.IsEmpty() && folder.LastChar() != '\\') path << '\\';
  path << "zunte_wms_temp" << ++raster.tileCounter << '.' << raster.format;
  return path;
}

// The file of the raster's next tile; false with the message when it cannot be one.
bool NextTilePath(TWmsRaster& raster, DString& tile, const char** message) {
  if (!PlainExtension(raster.format)) {
    *message = "The tile format is not a file extension";
    return false;
  }
  tile = TilePath(raster);
  *message = "The tile path is too long";
  // Strictly less, because the terminator needs a byte too: an array of N bytes takes at most N -
  // 1 characters. The message was set beforehand and counts only when the result is false.
  return tile.Length() < static_cast<int>(sizeof TPlugInZoneInfo::path);
}

// Checks the structures, settles the tile's file name, builds the request and downloads. The
// zone's path is written only after the download succeeded, so a failed call leaves it untouched.
int32_t OpenZone(TPlugInRasterInfo* info, int32_t left, int32_t right, int32_t top, int32_t bottom,
                 const int32_t* width, const int32_t* height, TPlugInZoneInfo* zone, TPlugInErrorSink* error,
                 uint32_t passThrough) {
  if (!zone || !ZW_PLUGIN_HAS(TPlugInZoneInfo, path, zone->size)) {
    Report(error, kVersionMessage);
    return 0;
  }
  auto* raster = info ? static_cast<TWmsRaster*>(info->handle) : nullptr;
  if (!raster || !width || !height) {
    Report(error, kNotOpen);
    return 0;
  }
  // Left and bottom give the south-west corner, right and top the north-east: the order
  // BuildTileUrl expects.
  const TWmsPoint p1 = PixelToMapPoint(*raster, left, bottom);
  const TWmsPoint p2 = PixelToMapPoint(*raster, right, top);
  DString tile, url, message;
  const char* refusal = nullptr;
  if (!NextTilePath(*raster, tile, &refusal)) {
    Report(error, refusal);
    return 0;
  }
  // Must come before BuildTileUrl, which reads the key to decide whether the request needs a
  // token.
  ChooseServiceKey(*raster);
  if (!BuildTileUrl(*raster, p1, p2, *width, *height, url, message)) {
    Report(error, message.Get_str());
    return 0;
  }
  // The host may have closed the map from inside the token's download.
  if (info->handle != raster) {
    Report(error, kNotOpen);
    return 0;
  }
  char hostError[100] = {};
  if (!DownloadToFile(raster->download, url.Get_str(), tile.Get_str(), hostError, sizeof hostError, passThrough)) {
    Report(error, hostError);
    return 0;
  }
  // The extra byte copies the terminator; NextTilePath has already made sure that it fits.
  std::memcpy(zone->path, tile.Get_str(), static_cast<size_t>(tile.Length()) + 1);
  return 1;
}

// Uses a raster of its own that ends with the call, so nothing is left for the host to close.
int32_t Calibration(const char* path, TPlugInTextSink* sink, TPlugInErrorSink* error) {
  TWmsRaster raster;
  if (!LoadMap(path, raster, error)) return 0;
  Send(sink, CalibrationText(raster));
  return 1;
}

}  // namespace

ZW_PLUGIN_EXPORT int32_t ZuntePlugIn_Version() { return 5; }
ZW_PLUGIN_EXPORT int32_t ZuntePlugIn_VersionPriv() { return 5; }
ZW_PLUGIN_EXPORT const char* ZuntePlugIn_VersionStr() {
  return "Zuntemap Open Design Web Maps plug-in, version 1.00";
}
ZW_PLUGIN_EXPORT const char* ZuntePlugIn_GetTipoArchivos() { return "1|WMS Remote maps|cwms|2|WMS Remote maps|cwms|"; }
ZW_PLUGIN_EXPORT int32_t ZuntePlugIn_GetCodepage() { return 65001; }
ZW_PLUGIN_EXPORT int32_t ZuntePlugIn_Init() { return 1; }

// Null becomes an empty text, and the answer is 1 even if storing the values throws.
ZW_PLUGIN_EXPORT int32_t ZuntePlugIn_InitLogin(const char* user, const char* password) {
  try {
    WmsSession().user = user ? user : "";
    WmsSession().password = password ? password : "";
  } catch (...) {
  }
  return 1;
}

// Tile paths read the folder at each request, so a change also applies to maps that are already
// open.
ZW_PLUGIN_EXPORT void ZuntePlugIn_SetTempFolder(const char* folder) {
  try {
    WmsSession().tempFolder = folder ? folder : "";
  } catch (...) {
  }
}

ZW_PLUGIN_EXPORT int32_t ZuntePlugIn_Lee_Calibracion(const char* path, TPlugInTextSink* sink,
                                                     TPlugInErrorSink* error) {
  return GuardedExport(error, "Undef Error in ZuntePlugIn_Lee_Calibracion",
                       [&] { return Calibration(path, sink, error); });
}

ZW_PLUGIN_EXPORT int32_t ZuntePlugIn_Abre_Raster(const char* path, TPlugInRasterInfo* info,
                                                 TPlugInErrorSink* error) {
  return GuardedExport(error, "Undef Error in ZuntePlugIn_Abre_Raster", [&] { return OpenRaster(path, info, error); });
}

ZW_PLUGIN_EXPORT int32_t ZuntePlugIn_Abre_Zona(TPlugInRasterInfo* info, int32_t left, int32_t right, int32_t top,
                                               int32_t bottom, int32_t* width, int32_t* height,
                                               TPlugInZoneInfo* zone, TPlugInErrorSink* error,
                                               uint32_t passThrough) {
  return GuardedExport(error, "Undef Error in ZuntePlugIn_Abre_Zona", [&] {
    return OpenZone(info, left, right, top, bottom, width, height, zone, error, passThrough);
  });
}

ZW_PLUGIN_EXPORT void ZuntePlugIn_Cierra_Raster(TPlugInRasterInfo* info) {
  if (!info || !info->handle) return;
  delete static_cast<TWmsRaster*>(info->handle);
  // Clearing the handle makes a second close harmless and lets a zone request notice that the map
  // was closed, even during its token download.
  info->handle = nullptr;
}
