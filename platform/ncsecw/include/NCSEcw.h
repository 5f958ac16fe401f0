// Stand-in for the ECW library: the file-view calls the ECW plug-in makes.
// Real ECW decoding is not to be had here; this library reads a small
// uncompressed raster of its own (see NCSEcwRaster.h) through the same calls.
// Every call answers a status: 0 success, anything else an error number.
#pragma once

#include <cstdint>

extern "C" {

typedef int32_t NCSError;
enum : NCSError {
  NCS_SUCCESS = 0,
  NCS_FILE_OPEN_FAILED = 2,
  NCS_INVALID_ARGUMENTS = 14,
  NCS_FILE_INVALID = 20,
  NCS_VIEW_OUTSIDE_FILE = 26,
  NCS_NO_VIEW_SET = 30,
  NCS_READ_FAILED = 41,
  NCS_SUPERSAMPLE_VIEW = 56,
  NCS_ZERO_SIZE_VIEW = 57,
};

struct NCSFileView;

// The image's description, owned by the view.
struct NCSFileViewFileInfo {
  int32_t width;
  int32_t height;
  uint16_t bands;
  double cellSizeX;   // world units per pixel (y negative for north-up images)
  double cellSizeY;
  double originX;     // world position of the top-left corner
  double originY;
  const char* datum;
  const char* projection;
};

// Opens a view of the file (a system path, UTF-8). The refresh callback is
// not supported and must be null.
NCSError NCScbmOpenFileView(const char* path, NCSFileView** view, void* refreshCallback);
NCSError NCScbmGetViewFileInfo(NCSFileView* view, NCSFileViewFileInfo** info);
// Chooses the bands and the image rectangle (inclusive corners) to read, and
// the output size; the output never has more pixels than the rectangle
// (NCS_SUPERSAMPLE_VIEW) and is never empty (NCS_ZERO_SIZE_VIEW).
NCSError NCScbmSetFileView(NCSFileView* view, uint32_t bandCount, const uint32_t* bandList, int32_t left,
                           int32_t top, int32_t right, int32_t bottom, int32_t outWidth, int32_t outHeight);
// The next output line: blue, green, red bytes per pixel (the view's first
// three bands taken as red, green, blue; a one-band view gives grey).
NCSError NCScbmReadViewLineBGR(NCSFileView* view, uint8_t* line);
// The next output line, one byte per pixel into one line per view band.
NCSError NCScbmReadViewLineBIL(NCSFileView* view, uint8_t** lines);
NCSError NCScbmCloseFileViewEx(NCSFileView* view, int32_t freeCachedFile);
// Library settings; recorded only.
NCSError NCSecwSetConfig(int32_t type, int32_t value);

}  // extern "C"
