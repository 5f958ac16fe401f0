// The file-view calls over the stand-in raster, with the failures tests set.
#include "NCSEcw.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "NCSEcwRaster.h"
#include "RasterFile.h"
#include "winfile.h"
#include "winnls.h"

// One open view: the decoded image, plus the sampling tables that NCScbmSetFileView fills and the
// line readers consume from nextLine on.
struct NCSFileView {
  zw_ncsecw::Raster raster;
  NCSFileViewFileInfo info{};
  std::vector<uint32_t> bands;      // of the view set
  std::vector<size_t> columns;      // byte offset in its row of each output pixel
  std::vector<int32_t> rows;        // image row of each output line
  size_t nextLine = 0;
  bool viewSet = false;
};

namespace {

// The Call value indexes State::failures, so this must cover each of them.
constexpr int kCalls = 5;

// A failure set for one call: skip calls still succeed, then each later one returns status.
struct Failure {
  NCSError status = NCS_SUCCESS;
  int skip = 0;
};

struct State {
  std::mutex lock;
  Failure failures[kCalls];
  int openViews = 0;
  int32_t configType = -1;
  int32_t configValue = -1;
};

State& TheState() {
  // Never deleted, so it outlives all static objects and a view closed during exit can still lock
  // it.
  static State* state = new State;
  return *state;
}

// The injected status of the call, counting down its skips.
NCSError Injected(zw_ncsecw::Call call) {
  State& s = TheState();
  std::lock_guard<std::mutex> guard(s.lock);
  Failure& f = s.failures[static_cast<int>(call)];
  if (f.status == NCS_SUCCESS) return NCS_SUCCESS;
  // With skip 2, two calls pass and the third fails, as do those after it, until FailCall or Reset
  // changes the entry.
  if (f.skip > 0) {
    --f.skip;
    return NCS_SUCCESS;
  }
  return f.status;
}

std::string NativePath(const char* path) {
  // A length of -1 makes the count include the terminator, so n is at least 1 for a converted path
  // and 0 on failure.
  const int n = MultiByteToWideChar(CP_UTF8, 0, path, -1, nullptr, 0);
  if (n <= 0) return std::string();
  std::u16string wide(static_cast<size_t>(n), u'\0');
  MultiByteToWideChar(CP_UTF8, 0, path, -1, reinterpret_cast<LPWSTR>(wide.data()), n);
  return zw_path::ToNative(wide.c_str());
}

bool ReadWhole(const std::string& native, std::string& bytes) {
  std::ifstream in(native, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Nearest image pixel of each output pixel, spreading `out` samples over
// the inclusive range first .. last.
std::vector<int32_t> Samples(int32_t first, int32_t last, int32_t out) {
  std::vector<int32_t> samples(static_cast<size_t>(out));
  const int64_t span = int64_t(last) - first + 1;
  // Takes the middle of each output pixel's share. For 0 to 9 into 3 samples the span is 10,
  // giving 10/6, 30/6 and 50/6, so pixels 1, 5 and 8. When out equals the span, each pixel appears
  // once.
  for (int32_t i = 0; i < out; ++i) samples[static_cast<size_t>(i)] = first + static_cast<int32_t>((2 * i + 1) * span / (2 * out));
  return samples;
}

// The first byte of an image row.
const uint8_t* Row(const NCSFileView* view, int32_t row) {
  const zw_ncsecw::RasterHeader& h = view->raster.header;
  // Pixels are stored row by row with their bands side by side. The cast comes first so that the
  // product is computed in size_t.
  return view->raster.pixels.data() + static_cast<size_t>(row) * h.width * h.bands;
}

// Checks shared by both line readers. Misuse is reported before Injected is asked, so it uses up
// no skip; an injected failure leaves nextLine alone, and a repeated call reads the same line.
NCSError StartLine(NCSFileView* view) {
  if (!view) return NCS_INVALID_ARGUMENTS;
  if (!view->viewSet || view->nextLine >= view->rows.size()) return NCS_NO_VIEW_SET;
  return Injected(zw_ncsecw::Call::ReadLine);
}

}  // namespace

NCSError NCScbmOpenFileView(const char* path, NCSFileView** view, void* refreshCallback) {
  if (!path || !view || refreshCallback) return NCS_INVALID_ARGUMENTS;
  *view = nullptr;
  if (NCSError status = Injected(zw_ncsecw::Call::Open)) return status;
  std::string bytes;
  if (!ReadWhole(NativePath(path), bytes)) return NCS_FILE_OPEN_FAILED;
  auto* opened = new NCSFileView;
  if (!zw_ncsecw::DecodeRaster(bytes, opened->raster)) {
    delete opened;
    return NCS_FILE_INVALID;
  }
  const zw_ncsecw::RasterHeader& h = opened->raster.header;
  // The two c_str() pointers refer to strings inside the view's own header, so the info lasts only
  // until the view is closed.
  opened->info = {h.width, h.height, h.bands, h.cellSizeX, h.cellSizeY, h.originX, h.originY,
                  h.datum.c_str(), h.projection.c_str()};
  *view = opened;
  State& s = TheState();
  std::lock_guard<std::mutex> guard(s.lock);
  ++s.openViews;
  return NCS_SUCCESS;
}

// The info still belongs to the view; the caller must not free it.
NCSError NCScbmGetViewFileInfo(NCSFileView* view, NCSFileViewFileInfo** info) {
  if (!view || !info) return NCS_INVALID_ARGUMENTS;
  if (NCSError status = Injected(zw_ncsecw::Call::FileInfo)) return status;
  *info = &view->info;
  return NCS_SUCCESS;
}

NCSError NCScbmSetFileView(NCSFileView* view, uint32_t bandCount, const uint32_t* bandList, int32_t left,
                           int32_t top, int32_t right, int32_t bottom, int32_t outWidth, int32_t outHeight) {
  if (!view || !bandList || bandCount == 0) return NCS_INVALID_ARGUMENTS;
  // Cleared before the remaining checks, so a refused request also drops the earlier view and line
  // reads return NCS_NO_VIEW_SET until one succeeds.
  view->viewSet = false;
  const zw_ncsecw::RasterHeader& h = view->raster.header;
  for (uint32_t i = 0; i < bandCount; ++i) {
    if (bandList[i] >= h.bands) return NCS_INVALID_ARGUMENTS;
  }
  if (outWidth <= 0 || outHeight <= 0 || right < left || bottom < top) return NCS_ZERO_SIZE_VIEW;
  if (left < 0 || top < 0 || right >= h.width || bottom >= h.height) return NCS_VIEW_OUTSIDE_FILE;
  // Edges are inclusive: columns 0 to 99 are 100 pixels, so an output width of 101 is refused.
  if (outWidth > right - left + 1 || outHeight > bottom - top + 1) return NCS_SUPERSAMPLE_VIEW;
  if (NCSError status = Injected(zw_ncsecw::Call::SetView)) return status;
  view->bands.assign(bandList, bandList + bandCount);
  view->columns.clear();
  // Stores byte offsets rather than column numbers, so the readers only add a band index.
  for (int32_t column : Samples(left, right, outWidth)) view->columns.push_back(static_cast<size_t>(column) * h.bands);
  view->rows = Samples(top, bottom, outHeight);
  view->nextLine = 0;
  view->viewSet = true;
  return NCS_SUCCESS;
}

NCSError NCScbmReadViewLineBGR(NCSFileView* view, uint8_t* line) {
  if (!line) return NCS_INVALID_ARGUMENTS;
  if (NCSError status = StartLine(view)) return status;
  const uint8_t* row = Row(view, view->rows[view->nextLine++]);
  // With one or two bands the first fills all three channels, giving grey. The line buffer needs
  // three bytes per output pixel.
  const bool colour = view->bands.size() >= 3;
  const uint32_t r = view->bands[0];
  const uint32_t g = colour ? view->bands[1] : r;
  const uint32_t b = colour ? view->bands[2] : r;
  for (size_t offset : view->columns) {
    const uint8_t* p = row + offset;
    *line++ = p[b];
    *line++ = p[g];
    *line++ = p[r];
  }
  return NCS_SUCCESS;
}

// Writes each band to its own buffer, in the order of the band list; lines must hold one pointer
// per band, each to one byte per output pixel.
NCSError NCScbmReadViewLineBIL(NCSFileView* view, uint8_t** lines) {
  if (!lines) return NCS_INVALID_ARGUMENTS;
  if (NCSError status = StartLine(view)) return status;
  const uint8_t* row = Row(view, view->rows[view->nextLine++]);
  for (size_t band = 0; band < view->bands.size(); ++band) {
    uint8_t* out = lines[band];
    if (!out) return NCS_INVALID_ARGUMENTS;
    const uint8_t* first = row + view->bands[band];
    for (size_t offset : view->columns) *out++ = first[offset];
  }
  return NCS_SUCCESS;
}

NCSError NCScbmCloseFileViewEx(NCSFileView* view, int32_t /*freeCachedFile*/) {
  if (!view) return NCS_INVALID_ARGUMENTS;
  const NCSError status = Injected(zw_ncsecw::Call::Close);
  delete view;  // closed whatever the status says, so nothing is leaked
  State& s = TheState();
  std::lock_guard<std::mutex> guard(s.lock);
  --s.openViews;
  return status;
}

// Only records the pair for LastConfig; nothing here acts on it.
NCSError NCSecwSetConfig(int32_t type, int32_t value) {
  State& s = TheState();
  std::lock_guard<std::mutex> guard(s.lock);
  s.configType = type;
  s.configValue = value;
  return NCS_SUCCESS;
}

namespace zw_ncsecw {

void FailCall(Call call, NCSError status, int skip) {
  State& s = TheState();
  std::lock_guard<std::mutex> guard(s.lock);
  // Replaces the earlier entry with its remaining skips; a status of NCS_SUCCESS turns the failure
  // off.
  s.failures[static_cast<int>(call)] = Failure{status, skip};
}

void Reset() {
  State& s = TheState();
  std::lock_guard<std::mutex> guard(s.lock);
  // openViews is kept, because views still open will lower it when they close.
  for (Failure& f : s.failures) f = Failure{};
  s.configType = -1;
  s.configValue = -1;
}

int OpenViews() {
  State& s = TheState();
  std::lock_guard<std::mutex> guard(s.lock);
  return s.openViews;
}

// Both values are -1 until NCSecwSetConfig is called, and again after Reset.
void LastConfig(int32_t& type, int32_t& value) {
  State& s = TheState();
  std::lock_guard<std::mutex> guard(s.lock);
  type = s.configType;
  value = s.configValue;
}

}  // namespace zw_ncsecw
