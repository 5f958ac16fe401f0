// Loading a plug-in and calling its exports with the host's records.
#include "PlugInHost.h"

#include <algorithm>
#include <cstring>

#include "PlugInLibrary.h"
#include "PlugInTiles.h"

namespace {

// The zone record with the host's output beside it; the plug-in sees the
// record, the allocate callback finds the output through it.
struct TZoneCall {
  TPlugInZoneInfo record;  // first
  TPlugInZone* out;
  bool allocated;
};

bool UsableDepth(int32_t bitsPerPixel) {
  return bitsPerPixel == 8 || bitsPerPixel == 16 || bitsPerPixel == 24 || bitsPerPixel == 32;
}

// Creates the bitmap the plug-in asked for; leaves the bits null when the
// request makes no sense, which the plug-in reports as a failed zone.
void OnAllocate(TPlugInZoneInfo* zone) {
  if (!zone) return;
  auto* call = reinterpret_cast<TZoneCall*>(zone);
  // An exception must not unwind into the plug-in's frames, so a failure such as running out of
  // memory ends here as null bits.
  try {
    zone->bits = nullptr;
    zone->stride = 0;
    TDibIG& bitmap = call->out->bitmap;
    // Heights arrive negated: 256 rows are asked for as minusHeight -256, while zero or a positive
    // value is refused.
    if (zone->width <= 0 || zone->minusHeight >= 0 || !UsableDepth(zone->bitsPerPixel) ||
        !bitmap.Crea(zone->width, zone->minusHeight, zone->bitsPerPixel)) {
      return;
    }
    // The entries are copied, so the result does not depend on the plug-in's pointer later. With a
    // count outside 1 to 256 the bitmap goes on without a palette.
    if (zone->palette && zone->paletteCount > 0 && zone->paletteCount <= 256) {
      call->out->palette.assign(zone->palette, zone->palette + zone->paletteCount);
    }
    zone->bits = bitmap.Row(0);
    zone->stride = bitmap.LineBytes();
    // Set after the palette copy, which may throw, so that Zone does not take an aborted request
    // for a finished bitmap.
    call->allocated = true;
  } catch (...) {
    zone->bits = nullptr;
  }
}

// The path field as a text, whatever the plug-in left in it.
DString ZonePath(const TPlugInZoneInfo& zone) {
  // strnlen stops at the field's end: a path without a terminator gives n equal to the field's
  // size and becomes an empty text, not a read past the field.
  const size_t n = strnlen(zone.path, sizeof zone.path);
  return n < sizeof zone.path ? DString(zone.path) : DString();
}

}  // namespace

// ---- TPlugInMap ----

TPlugInMap::TPlugInMap(std::shared_ptr<TPlugInLibrary> library, int32_t zoneRecordSize)
    : m_library(std::move(library)), m_record(std::make_unique<TPlugInRasterInfo>()),
      m_zoneRecordSize(zoneRecordSize) {
  // The zeroed handle marks the map as not open, and Close calls closeRaster only for a handle
  // that is set.
  std::memset(m_record.get(), 0, sizeof *m_record);
}

TPlugInMap::~TPlugInMap() { Close(); }

int32_t TPlugInMap::Width() const { return m_record->width; }
int32_t TPlugInMap::Height() const { return -m_record->minusHeight; }
int32_t TPlugInMap::BitsPerPixel() const { return m_record->bitsPerPixel; }
bool TPlugInMap::IsOpen() const { return m_record->handle != nullptr; }

// Sends the request with a fresh record, then takes the result in one of two ways: pixels written
// into the bitmap that OnAllocate made, or an image file named in the record, which ReadTileFile
// loads. On refusal, error gets the collected messages.
bool TPlugInMap::Zone(int32_t left, int32_t right, int32_t top, int32_t bottom, int32_t width, int32_t height,
                      TPlugInZone& out, DString& error, uint32_t passThrough) {
  out.bitmap.Libera();
  out.palette.clear();
  out.file = "";
  TZoneCall call;
  std::memset(&call.record, 0, sizeof call.record);
  call.record.size = m_zoneRecordSize;
  call.record.allocate = OnAllocate;
  call.out = &out;
  call.allocated = false;
  TPlugInMessages messages;
  // The plug-in gets pointers to these copies and may change them; width and height keep the
  // requested size, which a tile file has to match.
  int32_t wantedWidth = width, wantedHeight = height;
  const int32_t done =
      m_library->openZoneDl
          ? m_library->openZoneDl(m_record.get(), left, right, top, bottom, &wantedWidth, &wantedHeight,
                                  &call.record, messages.Errors(), passThrough)
          : m_library->openZone(m_record.get(), left, right, top, bottom, &wantedWidth, &wantedHeight, &call.record,
                                messages.Errors());
  if (!done) {
    error = messages.ErrorText();
    out.bitmap.Libera();
    return false;
  }
  if (call.allocated) return true;
  // A downloading plug-in hands back the image file instead of pixels. The
  // file is the host's once handed back: read, it goes.
  out.file = ZonePath(call.record);
  const bool read = ReadTileFile(out.file, width, height, out.bitmap, error);
  // Comes after the read, whether that succeeded or not, so a broken tile is removed as well.
  if (!out.file.IsEmpty()) m_library->downloads.DeleteDownloaded(out.file);
  return read;
}

void TPlugInMap::Close() {
  if (m_record->handle) m_library->closeRaster(m_record.get());
  // What the plug-in downloaded and never handed back (its token file,
  // tiles of zones that failed) goes with the map.
  m_library->downloads.DeleteAllDownloaded();
}

// ---- TPlugInHost ----

TPlugInHost::TPlugInHost(std::shared_ptr<TPlugInLibrary> library) : m_library(std::move(library)) {}

TPlugInHost::~TPlugInHost() = default;

std::unique_ptr<TPlugInHost> TPlugInHost::Load(const char* name, DString& error) {
  std::shared_ptr<TPlugInLibrary> library = TPlugInLibrary::Open(name, error);
  if (!library) return nullptr;
  // Zero means failure. Returning here drops the only reference to the library, whose destructor
  // then unloads the module.
  if (library->init() == 0) {
    error = "the plug-in did not initialise";
    return nullptr;
  }
  return std::unique_ptr<TPlugInHost>(new TPlugInHost(std::move(library)));
}

int32_t TPlugInHost::Version() const { return m_library->version(); }
int32_t TPlugInHost::VersionPriv() const { return m_library->versionPriv ? m_library->versionPriv() : 0; }
const char* TPlugInHost::VersionStr() const { return m_library->versionStr ? m_library->versionStr() : ""; }
const char* TPlugInHost::FileKinds() const { return m_library->fileKinds ? m_library->fileKinds() : ""; }
int32_t TPlugInHost::Codepage() const { return m_library->codepage ? m_library->codepage() : 0; }
std::vector<std::string> TPlugInHost::Exports() const { return m_library->exports; }

// The position in the sorted export list counted from 1, so the alphabetically first export gives
// 1. Absent names give 0, and a null name is looked up as an empty one.
int TPlugInHost::Ordinal(const char* exportName) const {
  const auto& names = m_library->exports;
  const auto it = std::find(names.begin(), names.end(), exportName ? exportName : "");
  return it == names.end() ? 0 : static_cast<int>(it - names.begin()) + 1;
}

void TPlugInHost::InitLogin(const char* user, const char* password) {
  if (m_library->initLogin) m_library->initLogin(user, password);
}

void TPlugInHost::SetTempFolder(const char* folder) {
  if (m_library->setTempFolder) m_library->setTempFolder(folder);
}

bool TPlugInHost::Calibration(const char* path, std::string& text, DString& error) {
  TPlugInMessages messages;
  const bool done = m_library->calibration(path, messages.Texts(), messages.Errors()) != 0;
  // The last text sent is the one returned, and it is stored even when the call fails.
  text = messages.texts.empty() ? std::string() : messages.texts.back();
  if (!done) error = messages.ErrorText();
  return done;
}

// Creates the map first and lets the plug-in fill the map's own record in place. The map shares
// the library, which keeps the module loaded even if the host goes first.
std::unique_ptr<TPlugInMap> TPlugInHost::OpenMap(const char* path, DString& error) {
  std::unique_ptr<TPlugInMap> map(
      new TPlugInMap(m_library, m_zoneRecordSize > 0 ? m_zoneRecordSize : int32_t(sizeof(TPlugInZoneInfo))));
  TPlugInRasterInfo& record = *map->m_record;
  record.size = m_rasterRecordSize > 0 ? m_rasterRecordSize : int32_t(sizeof(TPlugInRasterInfo));
  record.download = m_library->downloads.Service();
  TPlugInMessages messages;
  record.options = messages.Texts();
  const int32_t opened = m_library->openRaster(path, &record, messages.Errors());
  record.options = nullptr;  // the sink ends with this call
  if (!opened) {
    error = messages.ErrorText();
    // With a null handle the map's destructor does not call closeRaster for a raster that never
    // opened.
    record.handle = nullptr;
    return nullptr;
  }
  for (const std::string& text : messages.texts) map->m_options += text;
  return map;
}

TPlugInDownloads& TPlugInHost::Downloads() { return m_library->downloads; }

// A size of zero or less makes OpenMap fall back to sizeof the host's own record. Maps already
// open keep the zone size they were created with.
void TPlugInHost::SetRecordSizes(int32_t rasterRecord, int32_t zoneRecord) {
  m_rasterRecordSize = rasterRecord;
  m_zoneRecordSize = zoneRecord;
}
