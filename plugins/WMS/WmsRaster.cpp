/*
 * Turns a map definition text into a checked raster record and converts between its pixels and map
 * coordinates. ReadMapFile hands the file's content to ReadMapText, which passes entries through
 * ReadLine to StoreValue and, for the real numbers, StoreNumber. ComputeMapSize needs the corners,
 * scale and coords stored by that reading, and PixelToMapPoint needs the x1, y1 and height that
 * ComputeMapSize writes. ChooseServiceKey looks at web and mapId, so it too belongs after reading.
 */
#include "WmsRaster.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "FicheroITV.h"
#include "Vectors.h"

namespace {

constexpr double kDegToRad = 0.017453292519943295;
constexpr double kRadToDeg = 57.29577951308232;
constexpr double kEarthRadius = 6378137.0;
constexpr double kInvEarthRadius = 1.567855942887398e-7;
// Numbers written back into texts stay below this size; a file asking for
// more is broken.
constexpr double kMaxNumber = 1e15;
constexpr char kDefaultKey[] = "7302958164470213956";
constexpr char kDefaultMapHost[] = "maps.agency.example";
constexpr char kDefaultTokenHost[] = "tokens.agency.example";
constexpr char kAgencyPath[] = "/geoportail/wmsc";

const char kFileError[] = "Error in file map";

// An empty variable counts as unset. The environment is read on each call; nothing is cached here.
DString Setting(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return DString(value && *value ? value : fallback);
}

void StoreNumber(const char* key, const CDString& value, TWmsRaster& r) {
  const double number = value.atof(false);
  if (!std::strcmp(key, "LAT1")) r.lat1 = number;
  else if (!std::strcmp(key, "LON1")) r.lon1 = number;
  else if (!std::strcmp(key, "LAT2")) r.lat2 = number;
  else if (!std::strcmp(key, "LON2")) r.lon2 = number;
  else if (!std::strcmp(key, "DXM")) r.dxm = number;
  else if (!std::strcmp(key, "DYM")) r.dym = number;
  else if (!std::strcmp(key, "SCALE")) r.scale = number;
  else if (!std::strcmp(key, "MAXZOOMLEVEL")) r.maxZoomLevel = number;
}

void StoreValue(const CDString& key, const CDString& value, TWmsRaster& r) {
  const char* k = key.Get_str();
  if (!std::strcmp(k, "WEB")) r.web = value;
  else if (!std::strcmp(k, "PARAMS")) r.params = value;
  else if (!std::strcmp(k, "PROJECTION")) r.projection = value;
  else if (!std::strcmp(k, "DATUM")) r.datum = value;
  else if (!std::strcmp(k, "FORMAT")) r.format = value;
  else if (!std::strcmp(k, "ZONE")) r.zone = value;
  else if (!std::strcmp(k, "COORDS")) r.coords = value.atoi();
  else if (!std::strcmp(k, "CACHEDX")) r.cacheDx = value.atoi();
  else if (!std::strcmp(k, "CACHEDY")) r.cacheDy = value.atoi();
  else if (!std::strcmp(k, "NUMLEVELS")) r.numLevels = value.atoi();
  else if (!std::strcmp(k, "MAPID")) r.mapId = value.atoi();
  else StoreNumber(k, value, r);  // VERSION and unknown keys change nothing
}

// One line; false when it is not KEY=VALUE. Runs of line breaks give no
// lines at all, so a line of blanks is a line too short to be an entry.
bool ReadLine(const CDString& line, TWmsRaster& raster) {
  DString text(line);
  text.Saca_Espacios_AntesDespues();
  DString key, value;
  if (!text.SplitKeyValue(key, value)) return false;
  // The strcmp chains in StoreValue and StoreNumber are exact and list upper-case keys only, so
  // this must come before the lookup.
  key.A_Mayusculas();
  StoreValue(key, value, raster);
  return true;
}

bool Usable(double value) { return std::isfinite(value) && std::fabs(value) < kMaxNumber; }

// Covers the double fields only; the integers read with atoi are not examined here.
bool NumbersUsable(const TWmsRaster& r) {
  const double numbers[] = {r.lat1, r.lon1, r.lat2, r.lon2, r.dxm, r.dym, r.maxZoomLevel, r.scale};
  for (double n : numbers)
    if (!Usable(n)) return false;
  return true;
}

}  // namespace

bool ReadMapFile(const char* path, TWmsRaster& raster, DString& error) {
  TFicheroITV file;
  DString text;
  // The tests run left to right: a null path never reaches DString or Abre, and Lee_Todo_Str runs
  // only once the file is open.
  if (!path || !file.Abre(DString(path), kFitxRead | kFitxText) || file.Lee_Todo_Str(text) < 0) {
    error = "error reading file: ";
    error << (path ? path : "");
    return false;
  }
  file.CierraEx();
  return ReadMapText(text, raster, error);
}

bool ReadMapText(const CDString& text, TWmsRaster& raster, DString& error) {
  // Only these three fields are reset. A key absent from the text leaves its field as the caller
  // had it, so a fresh TWmsRaster keeps its defaults.
  raster.web = "";
  raster.params = "";
  raster.mapId = 0;
  VectorS<DString> lines;
  text.Separa_En_Palabras("\r\n", lines);
  for (int i = 0; i < lines.Count(); ++i) {
    // Reading stops at the first bad line, with the entries before it already stored in raster.
    if (!ReadLine(*lines.At(i), raster)) {
      error = kFileError;
      return false;
    }
  }
  if (raster.web.IsEmpty() || raster.params.IsEmpty()) {
    error = "Error in onmp file.";
    return false;
  }
  if (!NumbersUsable(raster)) {
    error = kFileError;
    return false;
  }
  // The cap also reaches the default: without a CACHEDX entry a new raster's 512 becomes 256.
  if (raster.cacheDx > 256) raster.cacheDx = 256;
  if (raster.cacheDy > 256) raster.cacheDy = 256;
  return true;
}

// Both axes use the same linear factor, with no stretch by latitude: 180 degrees gives about
// 20037508.34 metres, 70 degrees about 7792364.36.
TWmsPoint DegreesToMetres(TWmsPoint p, int32_t coords) {
  if (coords != 1) return p;
  return {p.x * kDegToRad * kEarthRadius, p.y * kDegToRad * kEarthRadius};
}

TWmsPoint MetresToDegrees(TWmsPoint p, int32_t coords) {
  if (coords != 1) return p;
  return {p.x * kInvEarthRadius * kRadToDeg, p.y * kInvEarthRadius * kRadToDeg};
}

bool ComputeMapSize(TWmsRaster& raster, DString& error) {
  const TWmsPoint south = DegreesToMetres({raster.lon1, raster.lat1}, raster.coords);
  const TWmsPoint north = DegreesToMetres({raster.lon2, raster.lat2}, raster.coords);
  raster.x1 = south.x;
  raster.y1 = south.y;
  raster.x2 = north.x;
  raster.y2 = north.y;
  // With the default corners and scale 15, 40075016.69 / 15 is 2671667.78 and 15584728.71 / 15 is
  // 1038981.91; the casts below cut these to 2671667 by 1038981 pixels.
  const double width = (raster.x2 - raster.x1) * (1.0 / raster.scale);
  const double height = (raster.y2 - raster.y1) * (1.0 / raster.scale);
  // A scale of 0 or below, or corners in the wrong order, give no map.
  if (!(raster.scale > 0.0) || !(width >= 1.0 && width < 2147483648.0) || !(height >= 1.0 && height < 2147483648.0)) {
    // The negated comparisons also catch NaN, and the upper bounds keep the casts below within
    // int32_t. The corners x1 to y2 have already been overwritten at this point.
    error = kFileError;
    return false;
  }
  raster.width = static_cast<int32_t>(width);
  raster.height = static_cast<int32_t>(height);
  return true;
}

TWmsPoint PixelToMapPoint(const TWmsRaster& raster, int32_t column, int32_t row) {
  // Measured from the south-west corner: row 0 adds the full height to y1, and a row equal to
  // height lands on y1. Because height was cut to whole pixels, row 0 can lie up to one pixel
  // south of y2.
  TWmsPoint p{column * raster.scale + raster.x1, (static_cast<double>(raster.height) - row) * raster.scale + raster.y1};
  return MetresToDegrees(p, raster.coords);
}

void ChooseServiceKey(TWmsRaster& raster) {
  if (!raster.serviceKey.IsEmpty() || raster.mapId != 0) return;
  if (IsAgencyEndpoint(raster.web)) raster.serviceKey = kDefaultKey;
}

bool IsAgencyEndpoint(const CDString& web) {
  DString endpoint("http://");
  endpoint << AgencyMapHost();
  // Taken before the path is appended, to separate the part compared without case from the part
  // compared exactly.
  const size_t hostLength = static_cast<size_t>(endpoint.Length());
  endpoint << kAgencyPath;
  const char* text = web.Get_str();
  const size_t length = static_cast<size_t>(endpoint.Length());
  // Scheme and host in any case, the path as it is written.
  if (strncasecmp(text, endpoint.Get_str(), hostLength) != 0 ||
      std::strncmp(text + hostLength, endpoint.Get_str() + hostLength, length - hostLength) != 0) {
    return false;
  }
  // Both comparisons matched, so text has at least length characters and this index is at worst
  // its terminator. The test refuses a longer name such as /geoportail/wmscache but accepts
  // /geoportail/wmsc?x.
  const char next = text[length];
  return next == 0 || next == '?' || next == '/' || next == '&' || next == '#';
}

DString AgencyMapHost() { return Setting("ZW_WMS_MAP_HOST", kDefaultMapHost); }
DString AgencyTokenHost() { return Setting("ZW_WMS_TOKEN_HOST", kDefaultTokenHost); }
