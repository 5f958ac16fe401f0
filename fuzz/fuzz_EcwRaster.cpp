// Untrusted raster files as the ECW plug-in reads them through the raster
// library: the header, the georeference texts and the pixels must open,
// render a small zone and give their calibration, or be refused, never read
// or write out of bounds.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "FuzzTempFolder.h"
#include "PlugInInterface.h"

extern "C" {
int32_t ZuntePlugIn_Init();
int32_t ZuntePlugIn_Abre_Raster(const char* path, TPlugInRasterInfo* info, TPlugInErrorSink* error);
int32_t ZuntePlugIn_Abre_Zona(TPlugInRasterInfo* info, int32_t left, int32_t right, int32_t top, int32_t bottom,
                              int32_t* width, int32_t* height, TPlugInZoneInfo* zone, TPlugInErrorSink* error);
void ZuntePlugIn_Cierra_Raster(TPlugInRasterInfo* info);
int32_t ZuntePlugIn_Lee_Calibracion(const char* path, TPlugInTextSink* sink, TPlugInErrorSink* error);
}

namespace {

constexpr int32_t kZoneSide = 16;

std::vector<uint8_t>& ZoneBits() {
  static std::vector<uint8_t> bits;
  return bits;
}

void Allocate(TPlugInZoneInfo* zone) {
  const int32_t bytesPerPixel = (zone->bitsPerPixel + 7) / 8;
  if (zone->width <= 0 || zone->width > kZoneSide || -zone->minusHeight <= 0 || -zone->minusHeight > kZoneSide ||
      bytesPerPixel <= 0 || bytesPerPixel > 4) {
    return;
  }
  zone->stride = (zone->width * bytesPerPixel + 3) & ~3;
  ZoneBits().assign(static_cast<size_t>(zone->stride) * static_cast<size_t>(-zone->minusHeight), 0);
  zone->bits = ZoneBits().data();
}

void Ignore(TPlugInErrorSink*, const char*) {}
void IgnoreText(TPlugInTextSink*, const char*) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = FuzzTempFolder() + "/map.ecw";
  static const int32_t ready = ZuntePlugIn_Init();
  (void)ready;
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);
  TPlugInErrorSink errors{Ignore};
  TPlugInTextSink texts{IgnoreText};
  ZuntePlugIn_Lee_Calibracion(path.c_str(), &texts, &errors);
  TPlugInRasterInfo info{};
  info.size = sizeof info;
  if (!ZuntePlugIn_Abre_Raster(path.c_str(), &info, &errors)) return 0;
  TPlugInZoneInfo zone{};
  zone.size = sizeof zone;
  zone.allocate = Allocate;
  // The whole image, at most kZoneSide a side (a larger zone would be a
  // supersampled view, which the library refuses anyway).
  int32_t width = info.width < kZoneSide ? info.width : kZoneSide;
  int32_t height = -info.minusHeight < kZoneSide ? -info.minusHeight : kZoneSide;
  ZuntePlugIn_Abre_Zona(&info, 0, info.width - 1, 0, -info.minusHeight - 1, &width, &height, &zone, &errors);
  ZuntePlugIn_Cierra_Raster(&info);
  return 0;
}
