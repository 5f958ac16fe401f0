// GDI object and device-context tables, and the calls that make, select,
// query and delete them.
#include "Gdi.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <utility>

#include "Recorders.h"
#include "winerror_.h"

using zw_ui::State;
using zw_ui::TheState;

namespace zw_ui {
namespace {

// Stock indexes run below this number, and the slot just past them holds the bitmap of new memory
// contexts. That is why the stock array has one element more.
constexpr int kStockCount = 14;
constexpr int kDefaultBitmap = kStockCount;  // the 1 x 1 bitmap of a new memory context
// Above every 32-bit value, so no system-colour brush value or small number
// is ever mistaken for an object.
constexpr uintptr_t kFirstHandle = uintptr_t{1} << 32;
constexpr uintptr_t kHandleStep = 8;
constexpr int kSystemColours = 31;

// Guarded by the lock in State, not by one of its own: functions with Locked in their names expect
// the caller to hold it.
struct Tables {
  std::unordered_map<uintptr_t, std::shared_ptr<GdiObject>> objects;
  std::unordered_map<uintptr_t, std::shared_ptr<DeviceContext>> contexts;
  HGDIOBJ stock[kStockCount + 1] = {};
  uintptr_t next = kFirstHandle;
};

Tables& TheTables() {
  static Tables* tables = new Tables;
  return *tables;
}

// Objects and contexts share this counter and values are not reused, so a stale handle is simply
// not found instead of naming something newer. The first two handles are 0x100000000 and
// 0x100000008.
void* NextHandle(Tables& tables) {
  const uintptr_t value = tables.next;
  tables.next += kHandleStep;
  return reinterpret_cast<void*>(value);
}

// Gives null for an index that has no stock object, which StockObjectLocked passes on to its
// caller.
std::shared_ptr<GdiObject> MakeStock(int index) {
  auto brush = [](COLORREF colour, bool hollow) {
    auto b = std::make_shared<BrushObject>();
    b->colour = colour;
    b->hollow = hollow;
    return b;
  };
  auto pen = [](COLORREF colour, bool hollow) {
    auto p = std::make_shared<PenObject>();
    p->colour = colour;
    p->hollow = hollow;
    return p;
  };
  switch (index) {
    case WHITE_BRUSH: return brush(RGB(255, 255, 255), false);
    case LTGRAY_BRUSH: return brush(RGB(192, 192, 192), false);
    case GRAY_BRUSH: return brush(RGB(128, 128, 128), false);
    case DKGRAY_BRUSH: return brush(RGB(64, 64, 64), false);
    case BLACK_BRUSH: return brush(RGB(0, 0, 0), false);
    case NULL_BRUSH: return brush(0, true);
    case WHITE_PEN: return pen(RGB(255, 255, 255), false);
    case BLACK_PEN: return pen(RGB(0, 0, 0), false);
    case NULL_PEN: return pen(0, true);
    case SYSTEM_FONT: return std::make_shared<FontObject>();
    case kDefaultBitmap: {
      auto bitmap = std::make_shared<BitmapObject>();
      bitmap->width = bitmap->height = 1;
      bitmap->bitsPerPixel = 1;
      // Pixels are held as 32-bit values even here; bitsPerPixel only affects what GetObjectW
      // reports.
      bitmap->pixels.assign(1, raster::kOpaque);
      return bitmap;
    }
    default: return nullptr;
  }
}

template <class T>
std::shared_ptr<T> FindAs(HGDIOBJ handle) {
  // Null both for an unknown handle and for an object of another kind, since the cast passes a
  // null pointer through.
  return std::dynamic_pointer_cast<T>(FindObjectLocked(handle));
}

// Selects into the slot of the object's kind; returns the previous handle,
// or null when the object cannot go there.
HGDIOBJ SelectLocked(DeviceContext& dc, HGDIOBJ handle) {
  // An unknown handle yields a null object, matches none of the casts below and returns null with
  // the context unchanged.
  const auto object = FindObjectLocked(handle);
  HGDIOBJ previous = nullptr;
  if (auto brush = std::dynamic_pointer_cast<BrushObject>(object)) {
    previous = dc.brush;
    dc.brush = handle;
    dc.brushObject = brush;
  } else if (auto pen = std::dynamic_pointer_cast<PenObject>(object)) {
    previous = dc.pen;
    dc.pen = handle;
    // The context shares ownership of the pen, as it does of a bitmap, so either can still be
    // drawn with after DeleteObject has removed its handle from the table.
    dc.penObject = pen;
  } else if (std::dynamic_pointer_cast<FontObject>(object)) {
    previous = dc.font;
    dc.font = handle;
  } else if (auto bitmap = std::dynamic_pointer_cast<BitmapObject>(object)) {
    // A window's context draws into the window's frame, so only memory contexts have a place for a
    // bitmap.
    if (!dc.memory) return nullptr;
    previous = dc.bitmap;
    dc.bitmap = handle;
    dc.bitmapObject = bitmap;
  }
  return previous;
}

// Runs fn on the context under the lock.
template <class T, class Fn>
T WithDc(HDC dc, T failed, Fn fn) {
  // The type of the failure value also fixes the return type. The lock is held while fn runs, so
  // fn must keep to functions that do not take it again.
  State& state = TheState();
  std::lock_guard<std::mutex> guard(state.lock);
  const auto context = FindDcLocked(dc);
  return context ? fn(*context) : failed;
}

}  // namespace

HGDIOBJ InsertObjectLocked(std::shared_ptr<GdiObject> object) {
  Tables& tables = TheTables();
  HGDIOBJ handle = NextHandle(tables);
  tables.objects.emplace(reinterpret_cast<uintptr_t>(handle), std::move(object));
  return handle;
}

std::shared_ptr<GdiObject> FindObjectLocked(HGDIOBJ handle) {
  Tables& tables = TheTables();
  const auto it = tables.objects.find(reinterpret_cast<uintptr_t>(handle));
  return it == tables.objects.end() ? nullptr : it->second;
}

bool EraseObjectLocked(HGDIOBJ handle) {
  return TheTables().objects.erase(reinterpret_cast<uintptr_t>(handle)) > 0;
}

HGDIOBJ StockObjectLocked(int index) {
  Tables& tables = TheTables();
  // The upper bound is inclusive to let the internal bitmap slot through; GetStockObject refuses
  // that index to outside callers.
  if (index < 0 || index > kStockCount) return nullptr;
  // Made on first request, then remembered, so an index gives the same handle each time.
  if (!tables.stock[index]) {
    auto object = MakeStock(index);
    if (!object) return nullptr;
    // Makes DeleteObject leave the object alone; otherwise the handle kept in the table would go
    // dead.
    object->stock = true;
    tables.stock[index] = InsertObjectLocked(std::move(object));
  }
  return tables.stock[index];
}

HDC NewDcLocked(HWND window, bool memory) {
  auto dc = std::make_shared<DeviceContext>();
  dc->window = window;
  dc->memory = memory;
  // The defaults go through SelectLocked so that handles and object pointers are set together. In
  // a new context, the previous handles it returns are of no interest.
  SelectLocked(*dc, StockObjectLocked(WHITE_BRUSH));
  SelectLocked(*dc, StockObjectLocked(BLACK_PEN));
  SelectLocked(*dc, StockObjectLocked(SYSTEM_FONT));
  // Gives the context a surface from the start: until a real bitmap is selected, drawing lands on
  // this single shared pixel.
  if (memory) SelectLocked(*dc, StockObjectLocked(kDefaultBitmap));
  Tables& tables = TheTables();
  HDC handle = static_cast<HDC>(NextHandle(tables));
  tables.contexts.emplace(reinterpret_cast<uintptr_t>(handle), std::move(dc));
  return handle;
}

std::shared_ptr<DeviceContext> FindDcLocked(HDC dc) {
  Tables& tables = TheTables();
  const auto it = tables.contexts.find(reinterpret_cast<uintptr_t>(dc));
  return it == tables.contexts.end() ? nullptr : it->second;
}

void EraseDcLocked(HDC dc) { TheTables().contexts.erase(reinterpret_cast<uintptr_t>(dc)); }

bool BrushColourLocked(HBRUSH brush, COLORREF& colour) {
  const uintptr_t value = reinterpret_cast<uintptr_t>(brush);
  // A brush may be a small number standing for a system colour, counted from one: COLOR_WINDOW + 1
  // leads to GetSysColor(COLOR_WINDOW). The flag bit is removed before the range test. Handles
  // start above the 32-bit range, so with or without that bit they stay far beyond the last index
  // and are looked up as objects.
  const uintptr_t index = value & ~uintptr_t{SYS_COLOR_INDEX_FLAG};
  if (index >= 1 && index <= kSystemColours && (value == index || (value & SYS_COLOR_INDEX_FLAG))) {
    colour = GetSysColor(static_cast<int>(index - 1));
    return true;
  }
  const auto object = FindAs<BrushObject>(brush);
  if (!object || object->hollow) return false;
  colour = object->colour;
  return true;
}

// Fills in a target that points straight into the bitmap's or window's pixels. It is good only
// while the caller keeps the lock, as a resize or deletion could move or free them.
bool TargetLocked(State& state, const DeviceContext& dc, raster::Target& target) {
  if (dc.memory) {
    BitmapObject* bitmap = dc.bitmapObject.get();
    if (!bitmap || bitmap->pixels.empty()) return false;
    target = raster::Target{bitmap->pixels.data(), bitmap->width, bitmap->height,
                            RECT{0, 0, bitmap->width, bitmap->height}};
    return true;
  }
  const auto window = FindLocked(state, dc.window);
  if (!window || window->frame.pixels.empty()) return false;
  FrameBuffer& frame = window->frame;
  // Drawing is held to the context's clip if it has one, otherwise to the whole frame; a bitmap
  // has no clip but its own edges.
  target = raster::Target{frame.pixels.data(), frame.width, frame.height,
                          dc.clipped ? dc.clip : RECT{0, 0, frame.width, frame.height}};
  // Set as soon as a caller asks for the surface, so even a drawing call that changes no pixel
  // marks the frame dirty.
  window->frameDirty = true;
  return true;
}

// The reading side of TargetLocked: it applies no clip and leaves the dirty mark alone.
bool SourceLocked(State& state, const DeviceContext& dc, raster::Source& source) {
  const uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  if (dc.memory) {
    if (!dc.bitmapObject) return false;
    pixels = dc.bitmapObject->pixels.data();
    width = dc.bitmapObject->width;
    height = dc.bitmapObject->height;
  } else {
    const auto window = FindLocked(state, dc.window);
    if (!window) return false;
    pixels = window->frame.pixels.data();
    width = window->frame.width;
    height = window->frame.height;
  }
  // Also catches a frame or bitmap without pixels, whose size would be zero or whose data pointer
  // may be null.
  if (!pixels || width <= 0 || height <= 0) return false;
  source = raster::Source{};
  source.bits = reinterpret_cast<const uint8_t*>(pixels);
  source.width = width;
  source.height = height;
  // Four bytes for each pixel and no padding: a surface 480 wide has rows of 1920 bytes.
  source.stride = static_cast<size_t>(width) * 4;
  return true;
}

void Record(const char* op, HDC dc, const DeviceContext& context, const RECT& dest,
            const RECT& source, COLORREF colour, int value, HGDIOBJ object) {
  // Tested first, so no record is built when nothing is recording.
  if (!rec::GdiRecording()) return;
  rec::Gdi(zw_display::GdiRecord{op, dc, context.window, dest, source, colour, value, object});
}

}  // namespace zw_ui

HDC CreateCompatibleDC(HDC) {
  State& state = TheState();
  std::lock_guard<std::mutex> guard(state.lock);
  return zw_ui::NewDcLocked(nullptr, true);
}

BOOL DeleteDC(HDC dc) {
  State& state = TheState();
  std::lock_guard<std::mutex> guard(state.lock);
  const auto context = zw_ui::FindDcLocked(dc);
  // Only memory contexts can be deleted here; a window's context is refused and stays in the
  // table.
  if (!context || !context->memory) return FALSE;
  zw_ui::EraseDcLocked(dc);
  return TRUE;
}

HGDIOBJ GetStockObject(int index) {
  State& state = TheState();
  std::lock_guard<std::mutex> guard(state.lock);
  return index == zw_ui::kDefaultBitmap ? nullptr : zw_ui::StockObjectLocked(index);
}

HBRUSH CreateSolidBrush(COLORREF colour) {
  auto brush = std::make_shared<zw_ui::BrushObject>();
  brush->colour = colour;
  State& state = TheState();
  std::lock_guard<std::mutex> guard(state.lock);
  return static_cast<HBRUSH>(zw_ui::InsertObjectLocked(std::move(brush)));
}

HPEN CreatePen(int style, int width, COLORREF colour) {
  auto pen = std::make_shared<zw_ui::PenObject>();
  pen->colour = colour;
  // A width of zero or less becomes one pixel, so a visible pen draws at least a thin line.
  pen->width = std::max(width, 1);
  pen->hollow = style == PS_NULL;
  State& state = TheState();
  std::lock_guard<std::mutex> guard(state.lock);
  return static_cast<HPEN>(zw_ui::InsertObjectLocked(std::move(pen)));
}

HBITMAP CreateCompatibleBitmap(HDC, int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  auto bitmap = std::make_shared<zw_ui::BitmapObject>();
  bitmap->width = width;
  bitmap->height = height;
  // Widened to size_t before multiplying, so the product is not computed in int. The fill is the
  // same pixel that BLACKNESS draws, so a new bitmap starts black.
  bitmap->pixels.assign(static_cast<size_t>(width) * height, zw_ui::raster::kOpaque);
  State& state = TheState();
  std::lock_guard<std::mutex> guard(state.lock);
  return static_cast<HBITMAP>(zw_ui::InsertObjectLocked(std::move(bitmap)));
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  State& state = TheState();
  std::lock_guard<std::mutex> guard(state.lock);
  const auto context = zw_ui::FindDcLocked(dc);
  if (!context) return nullptr;
  return zw_ui::SelectLocked(*context, object);
}

BOOL DeleteObject(HGDIOBJ object) {
  State& state = TheState();
  std::lock_guard<std::mutex> guard(state.lock);
  const auto found = zw_ui::FindObjectLocked(object);
  if (!found) return FALSE;
  // Deleting a stock object reports success but keeps it. Any other object loses its handle at
  // once, while its memory lasts as long as a context still holds it.
  if (!found->stock) zw_ui::EraseObjectLocked(object);
  return TRUE;
}

int GetObjectW(HGDIOBJ object, int size, LPVOID buffer) {
  State& state = TheState();
  std::lock_guard<std::mutex> guard(state.lock);
  const auto bitmap = zw_ui::FindAs<zw_ui::BitmapObject>(object);
  if (!bitmap) return 0;
  // A null buffer asks for the size needed, whatever size was passed; a buffer that is too small
  // gets nothing.
  if (!buffer) return sizeof(BITMAP);
  if (size < static_cast<int>(sizeof(BITMAP))) return 0;
  BITMAP info{};
  info.bmWidth = bitmap->width;
  info.bmHeight = bitmap->height;
  // Rows are reported as rounded up to two bytes: a 1-bit bitmap one pixel wide gives (1 + 15) /
  // 16 * 2 = 2, and three pixels at 16 bits give 6. This describes the nominal format, not the
  // 32-bit pixels held inside.
  info.bmWidthBytes = ((bitmap->width * bitmap->bitsPerPixel + 15) / 16) * 2;
  info.bmPlanes = 1;
  info.bmBitsPixel = static_cast<WORD>(bitmap->bitsPerPixel);
  std::memcpy(buffer, &info, sizeof info);
  return sizeof(BITMAP);
}

COLORREF SetTextColor(HDC dc, COLORREF colour) {
  return zw_ui::WithDc(dc, CLR_INVALID, [&](zw_ui::DeviceContext& c) {
    zw_ui::Record("SetTextColor", dc, c, RECT{}, RECT{}, colour, 0, nullptr);
    // Stores the new colour and returns the old one in one step, so the caller can put it back
    // later.
    return std::exchange(c.text, colour);
  });
}

COLORREF GetTextColor(HDC dc) {
  return zw_ui::WithDc(dc, CLR_INVALID, [](zw_ui::DeviceContext& c) { return c.text; });
}

COLORREF SetBkColor(HDC dc, COLORREF colour) {
  return zw_ui::WithDc(dc, CLR_INVALID, [&](zw_ui::DeviceContext& c) {
    zw_ui::Record("SetBkColor", dc, c, RECT{}, RECT{}, colour, 0, nullptr);
    return std::exchange(c.background, colour);
  });
}

COLORREF GetBkColor(HDC dc) {
  return zw_ui::WithDc(dc, CLR_INVALID, [](zw_ui::DeviceContext& c) { return c.background; });
}

int SetBkMode(HDC dc, int mode) {
  // Any other mode is refused before the context is looked up, so it is neither stored nor
  // recorded. An unknown context gives the same 0.
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  return zw_ui::WithDc(dc, 0, [&](zw_ui::DeviceContext& c) {
    zw_ui::Record("SetBkMode", dc, c, RECT{}, RECT{}, 0, mode, nullptr);
    return std::exchange(c.backgroundMode, mode);
  });
}

int GetBkMode(HDC dc) {
  return zw_ui::WithDc(dc, 0, [](zw_ui::DeviceContext& c) { return c.backgroundMode; });
}
