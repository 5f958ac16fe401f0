// The exports of the ECW plug-in. No exception leaves them: each failure
// answers 0, with one message where there is one to give.
#include <cstdint>
#include <memory>

#include "EcwLibrary.h"
#include "EcwRaster.h"
#include "EcwText.h"
#include "PlugInExports.h"
#include "PlugInInterface.h"

namespace {

// OpenRaster sends this to the host as one text after a successful open.
const char kOptions[] =
    "cache_it=1\r\ncache_dx=128\r\ncache_dy=128\r\ncache_quality=0.25\r\nbarritas=0\r\ncutsburder=1\r\n"
    "cache_multithread=1\r\n";

// The 256-entry grey palette of one-band images.
const uint32_t* GreyPalette() {
  // Multiplying by 0x010101 repeats the index in the red, green and blue bytes: entry 128 is
  // 0x808080. The table is static, so the pointer put into a zone record does not dangle after the
  // call.
  static const struct Table {
    uint32_t entries[256];
    Table() {
      for (uint32_t i = 0; i < 256; ++i) entries[i] = i * 0x010101u;
    }
  } table;
  return table.entries;
}

// An open view with its file information; closes the view unless released.
class TOpenView {
 public:
  // Keeps only a reference, so the table must outlive this object; EcwLibrary() returns a static
  // one.
  explicit TOpenView(const TEcwLibrary& library) : m_library(library) {}
  ~TOpenView() {
    if (m_view) m_library.closeFileViewEx(m_view, 1);
  }
  // False with the message to give (or none) in *message.
  bool Open(const char* path, const char** message) {
    *message = "Error in NCScbmOpenFileView";
    // ready is tested first because the function pointers may be null without it. Clearing m_view
    // on failure keeps the destructor from closing a view that did not open.
    if (!m_library.ready || !path || m_library.openFileView(path, &m_view, nullptr) != NCS_SUCCESS || !m_view) {
      m_view = nullptr;
      return false;
    }
    *message = nullptr;
    // A failure here gives no message, as *message is now null, but m_view stays set, so the
    // destructor closes the view.
    return m_library.getViewFileInfo(m_view, &m_info) == NCS_SUCCESS && m_info;
  }
  // Call only after Open returned true; m_info starts out null and is dereferenced unchecked.
  const NCSFileViewFileInfo& Info() const { return *m_info; }
  // Ownership passes to the caller: with m_view null the destructor closes nothing.
  NCSFileView* Release() {
    NCSFileView* view = m_view;
    m_view = nullptr;
    return view;
  }

 private:
  const TEcwLibrary& m_library;
  NCSFileView* m_view = nullptr;
  NCSFileViewFileInfo* m_info = nullptr;
};

int32_t OpenRaster(const char* path, TPlugInRasterInfo* info, TPlugInErrorSink* error) {
  // A host record too short for what the plug-in fills is left alone.
  if (!info || !ZW_PLUGIN_HAS(TPlugInRasterInfo, bitsPerPixel, info->size)) return 0;
  // Cleared before the open can fail, so that OpenZone and ZuntePlugIn_Cierra_Raster then see a
  // closed map.
  info->handle = nullptr;
  TOpenView opened(EcwLibrary());
  const char* message = nullptr;
  if (!opened.Open(path, &message)) {
    ReportToHost(error, message);
    return 0;
  }
  const NCSFileViewFileInfo& file = opened.Info();
  // Other band counts would need one line per band; they are refused.
  if (file.bands != 1 && file.bands != 3) {
    TEcwText text("ECW error: unsupported band count ");
    ReportToHost(error, (text << static_cast<int32_t>(file.bands)).c_str());
    return 0;
  }
  auto raster = std::make_unique<TEcwRaster>();
  raster->bandCount = file.bands;
  raster->width = file.width;
  raster->minusHeight = -file.height;
  for (uint32_t band = 0; band < file.bands; ++band) raster->bands.push_back(band);
  // Released only after the allocations above: if one of them throws, opened still owns the view
  // and closes it, which TEcwRaster would not do.
  raster->view = opened.Release();
  info->width = raster->width;
  info->minusHeight = raster->minusHeight;
  info->hostFlag = 0;
  // This is the depth of the image: three bands give 24 here, although FillZone asks for 16-bit
  // zone bitmaps.
  info->bitsPerPixel = 8 * raster->bandCount;
  info->handle = raster.release();
  // options lies behind bitsPerPixel, the last field covered by the size check at the top, so it
  // needs its own check before it is read.
  TPlugInTextSink* options = ZW_PLUGIN_HAS(TPlugInRasterInfo, options, info->size) ? info->options : nullptr;
  if (options && options->send) options->send(options, kOptions);
  return 1;
}

// Sets the library's view, describes the wanted bitmap in zone, lets the host allocate it, then
// decodes the rows into it. Size, depth and palette must be in the record before allocate runs,
// because the host creates the bitmap from them.
int32_t FillZone(const TPlugInRasterInfo& info, TEcwRaster& raster, const TEcwZoneView& plan, TPlugInZoneInfo* zone,
                 TPlugInErrorSink* error) {
  const TEcwLibrary& library = EcwLibrary();
  const NCSError status = library.setFileView(raster.view, static_cast<uint32_t>(raster.bandCount),
                                              raster.bands.data(), plan.left, plan.top, plan.right, plan.bottom,
                                              plan.outWidth, plan.outHeight);
  if (status == NCS_SUPERSAMPLE_VIEW || status == NCS_ZERO_SIZE_VIEW) {
    ReportToHost(error, "ECW error: Supersample or Zero Size.");
    return 0;
  }
  if (status != NCS_SUCCESS) {
    TEcwText text("Could not open view ");
    ReportToHost(error, (text << " Error = " << static_cast<int32_t>(status)).c_str());
    return 0;
  }
  zone->width = plan.outWidth;
  zone->minusHeight = -plan.outHeight;
  // Colour is packed to 16 bits; one band stays at 8 bits and needs the palette below.
  zone->bitsPerPixel = raster.bandCount == 3 ? 16 : 8 * raster.bandCount;
  if (raster.bandCount == 1) {
    zone->paletteCount = 256;
    zone->palette = GreyPalette();
  }
  // The host sets bits and stride in this call. If bits is null afterwards, ReadEcwLines refuses
  // the bitmap.
  if (zone->allocate) zone->allocate(zone);
  // The host may have closed the map from inside its callback.
  if (info.handle != &raster) {
    // The test above compares addresses only and does not read the raster, which
    // ZuntePlugIn_Cierra_Raster would already have deleted.
    ReportToHost(error, "Error reading ECW bits");
    return 0;
  }
  // The depth is taken from the record as it stands after allocate: with three bands, a host that
  // changed it to 24 gets unpacked BGR rows.
  if (ReadEcwLines(library, raster, zone->bits, zone->bitsPerPixel, zone->stride, plan.outWidth,
                   plan.outHeight) != NCS_SUCCESS) {
    ReportToHost(error, "Error reading ECW bits");
    return 0;
  }
  return 1;
}

int32_t OpenZone(TPlugInRasterInfo* info, int32_t left, int32_t right, int32_t top, int32_t bottom,
                 int32_t* wantedWidth, int32_t* wantedHeight, TPlugInZoneInfo* zone, TPlugInErrorSink* error) {
  auto* raster = info ? static_cast<TEcwRaster*>(info->handle) : nullptr;
  if (!raster || !raster->view || !wantedWidth || !wantedHeight || !zone) return 0;
  // stride is the furthest field FillZone touches, so this one check covers all the fields it
  // uses.
  if (!ZW_PLUGIN_HAS(TPlugInZoneInfo, stride, zone->size)) return 0;
  TEcwZoneView plan{};
  // The wanted sizes are passed by value: clamping changes plan, not the host's numbers. The size
  // really produced goes back through zone.
  if (!PlanZone(*raster, left, right, top, bottom, *wantedWidth, *wantedHeight, plan)) {
    ReportToHost(error, "ECW error: Supersample or Zero Size.");
    return 0;
  }
  return FillZone(*info, *raster, plan, zone, error);
}

// The calibration text from the image's own georeference.
TEcwText CalibrationText(const char* path, const NCSFileViewFileInfo& file) {
  // The far edges seen from the origin: 1000 columns of cell size 2 starting at 500000 end at
  // 502000. A negative cellSizeY puts y2 below originY.
  const double x2 = file.width * file.cellSizeX + file.originX;
  const double y2 = file.height * file.cellSizeY + file.originY;
  TEcwText text("Zuntemap MAP File\r\n<Header>\r\nVersion=2\r\nProjection=99,");
  // Has to come before the first coordinate: the default single decimal would write 41.123456789
  // as 41.1, while eight give 41.12345679.
  text.SetDecimals(8);
  text << (file.projection ? file.projection : "") << "\r\nCoordinates=-1\r\nDatum="
       << (file.datum ? file.datum : "") << "\r\n</Header>\r\n<Map>\r\n";
  text << "Bitmap=" << path << "\r\nBitmapWidth=" << file.width << "\r\nBitmapHeight=" << file.height
       << "\r\nBitsPerPixel=0\r\n</Map>\r\n<Calibration>\r\n";
  // Each point holds pixel column and row, then map x and y. The three are the origin, the far end
  // of the top edge and the far end of the left edge.
  text << "P0=0,0,A," << file.originX << "," << file.originY << "\r\n";
  text << "P1=" << file.width << ",0,A," << x2 << "," << file.originY << "\r\n";
  text << "P2=0," << file.height << ",A," << file.originX << "," << y2 << "\r\n";
  text << "</Calibration>\r\n";
  return text;
}

// Works on a view of its own, so no open raster is needed; the destructor of opened closes it on
// each return.
int32_t Calibration(const char* path, TPlugInTextSink* sink, TPlugInErrorSink* error) {
  TOpenView opened(EcwLibrary());
  const char* message = nullptr;
  if (!opened.Open(path, &message)) {
    ReportToHost(error, message);
    return 0;
  }
  const TEcwText text = CalibrationText(path, opened.Info());
  // The string belongs to text and dies with this function, so the sink must use it during the
  // call. Without a sink the answer is still 1.
  if (sink && sink->send) sink->send(sink, text.c_str());
  return 1;
}

}  // namespace

ZW_PLUGIN_EXPORT int32_t ZuntePlugIn_Version() { return 4; }
ZW_PLUGIN_EXPORT int32_t ZuntePlugIn_VersionPriv() { return 1; }
ZW_PLUGIN_EXPORT const char* ZuntePlugIn_VersionStr() { return "ZuntePlugIn_ECW"; }
ZW_PLUGIN_EXPORT const char* ZuntePlugIn_GetTipoArchivos() { return "1|ECW Images|ECW|2|ECW Maps|ECW|"; }

ZW_PLUGIN_EXPORT int32_t ZuntePlugIn_Init() {
  try {
    const TEcwLibrary& library = EcwLibrary();
    // setConfig is not part of ready, so it needs its own null test.
    if (library.setConfig) library.setConfig(2, 0);
  } catch (...) {
  }
  return 1;
}

ZW_PLUGIN_EXPORT int32_t ZuntePlugIn_Abre_Raster(const char* path, TPlugInRasterInfo* info,
                                                 TPlugInErrorSink* error) {
  return GuardedExport(error, nullptr, [&] { return OpenRaster(path, info, error); });
}

ZW_PLUGIN_EXPORT int32_t ZuntePlugIn_Abre_Zona(TPlugInRasterInfo* info, int32_t left, int32_t right, int32_t top,
                                               int32_t bottom, int32_t* width, int32_t* height,
                                               TPlugInZoneInfo* zone, TPlugInErrorSink* error) {
  return GuardedExport(error, "Undef Error in ECW ZuntePlugIn_Abre_Zona",
                       [&] { return OpenZone(info, left, right, top, bottom, width, height, zone, error); });
}

ZW_PLUGIN_EXPORT void ZuntePlugIn_Cierra_Raster(TPlugInRasterInfo* info) {
  if (!info || !info->handle) return;
  auto* raster = static_cast<TEcwRaster*>(info->handle);
  // Cleared first, so a second close returns early and a FillZone still inside allocate can notice
  // that its raster is gone.
  info->handle = nullptr;
  // The view must be closed before the delete, since TEcwRaster has no destructor to do it.
  if (raster->view) EcwLibrary().closeFileViewEx(raster->view, 1);
  delete raster;
}

ZW_PLUGIN_EXPORT int32_t ZuntePlugIn_Lee_Calibracion(const char* path, TPlugInTextSink* sink,
                                                     TPlugInErrorSink* error) {
  return GuardedExport(error, nullptr, [&] { return Calibration(path, sink, error); });
}
