// The WMS plug-in's raster object: a remote map described by a small
// KEY=VALUE definition file, and the geometry between its pixels and its
// map units.
#pragma once

#include <cstdint>

#include "DString.h"

struct TPlugInDownloadService;

struct TWmsPoint {
  double x = 0.0;
  double y = 0.0;
};

// Behind the raster handle; owns its texts. Defaults as a new map has them.
struct TWmsRaster {
  DString path;
  int32_t tileCounter = 0;  // numbers this raster's temporary files
  DString web;              // start of every request
  DString params;           // WMS parameters after the size
  double scale = 15.0;      // map units per pixel
  int32_t width = 0;
  int32_t height = 0;
  double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;  // corners in map units
  double lat1 = -70.0, lon1 = -180.0, lat2 = 70.0, lon2 = 180.0;  // as written
  double dxm = 0.0, dym = 0.0;
  double maxZoomLevel = 0.0;
  int32_t numLevels = 0;
  DString projection = "1,Lat/Long,";
  int32_t coords = 1;       // 1: corners in degrees
  DString datum = "WGS84";
  int32_t cacheDx = 512, cacheDy = 512;
  DString format = "jpg";
  DString zone = "30T";
  TPlugInDownloadService* download = nullptr;  // the host's, not owned
  int32_t mapId = 0;
  DString serviceKey;
};

// Reads the definition file into raster; false with the message in error.
bool ReadMapFile(const char* path, TWmsRaster& raster, DString& error);
// Reads the definition text (the file's whole content).
bool ReadMapText(const CDString& text, TWmsRaster& raster, DString& error);

// With coords 1 the pair is degrees on a sphere; otherwise map units pass.
TWmsPoint DegreesToMetres(TWmsPoint p, int32_t coords);
TWmsPoint MetresToDegrees(TWmsPoint p, int32_t coords);

// The corners in map units and the size in pixels; false (error set) when
// the scale or the corners give no usable size.
bool ComputeMapSize(TWmsRaster& raster, DString& error);
// The map point of a pixel corner (rows counted down from the north edge),
// longitude first.
TWmsPoint PixelToMapPoint(const TWmsRaster& raster, int32_t column, int32_t row);

// Gives a map of the agency's tile endpoint the default service key.
void ChooseServiceKey(TWmsRaster& raster);
// True when web starts with the agency's tile endpoint (scheme, host and
// path), the path ending there or going on with a query or a sub-path; an
// address that merely mentions the endpoint is someone else's.
bool IsAgencyEndpoint(const CDString& web);
// The agency's hosts: settings (the environment's ZW_WMS_MAP_HOST and
// ZW_WMS_TOKEN_HOST), with defaults.
DString AgencyMapHost();
DString AgencyTokenHost();
