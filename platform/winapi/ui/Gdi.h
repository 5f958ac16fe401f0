// GDI objects and device contexts behind their handles, and the surfaces
// they draw on. The tables are guarded by the state lock.
#pragma once
#include <memory>
#include <vector>

#include "Raster.h"
#include "State.h"
#include "wingdi.h"

namespace zw_ui {

struct GdiObject {
  virtual ~GdiObject() = default;
  bool stock = false;
};

struct BrushObject : GdiObject {
  COLORREF colour = 0;
  bool hollow = false;
};

struct PenObject : GdiObject {
  COLORREF colour = 0;
  int width = 1;
  bool hollow = false;
};

struct FontObject : GdiObject {};

// Pixels BGRA, top-down; bitsPerPixel is what GetObjectW reports.
struct BitmapObject : GdiObject {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 32;
  std::vector<uint32_t> pixels;
};

// Icons and cursors; an icon without pixels draws nothing.
struct IconObject : GdiObject {
  int width = 32;
  int height = 32;
  std::vector<uint32_t> pixels;
};

struct DeviceContext {
  HWND window = nullptr;   // draws on this window's frame buffer
  bool memory = false;     // draws on the selected bitmap
  bool clipped = false;
  RECT clip{};             // with clipped: the paint rectangle
  HGDIOBJ brush = nullptr;
  HGDIOBJ pen = nullptr;
  HGDIOBJ font = nullptr;
  HGDIOBJ bitmap = nullptr;
  // Selected objects stay alive while selected, even when deleted.
  std::shared_ptr<BrushObject> brushObject;
  std::shared_ptr<PenObject> penObject;
  std::shared_ptr<BitmapObject> bitmapObject;
  COLORREF text = 0;
  COLORREF background = 0xFFFFFF;
  int backgroundMode = OPAQUE;
};

// ---- Tables (state lock held) ----
HGDIOBJ InsertObjectLocked(std::shared_ptr<GdiObject> object);
std::shared_ptr<GdiObject> FindObjectLocked(HGDIOBJ handle);
bool EraseObjectLocked(HGDIOBJ handle);
HGDIOBJ StockObjectLocked(int index);
// A device context with the default objects selected.
HDC NewDcLocked(HWND window, bool memory);
std::shared_ptr<DeviceContext> FindDcLocked(HDC dc);
void EraseDcLocked(HDC dc);
// The colour a brush paints: its own, or a system colour for the values made
// from SYS_COLOR_INDEX_FLAG; false for a hollow or unknown brush.
bool BrushColourLocked(HBRUSH brush, COLORREF& colour);
// The surface a context draws on (false when it has none: the screen, a
// memory context without a bitmap, a window that is gone). Drawing on a
// window marks its frame buffer for presenting.
bool TargetLocked(State& state, const DeviceContext& dc, raster::Target& target);
// The pixels of a context as a blit source.
bool SourceLocked(State& state, const DeviceContext& dc, raster::Source& source);

// Records a drawing call when recording is on.
void Record(const char* op, HDC dc, const DeviceContext& context, const RECT& dest,
            const RECT& source, COLORREF colour, int value, HGDIOBJ object);

}  // namespace zw_ui
