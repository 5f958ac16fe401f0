// Module resources (icons, bitmaps) as registered by the modules, and the
// predefined icons and cursors.
#include <map>
#include <mutex>
#include <utility>

#include "Gdi.h"
#include "Resets.h"
#include "zw_resource.h"
#include "winerror_.h"

using zw_ui::State;
using zw_ui::TheState;

namespace {

constexpr DWORD kErrorResourceNotFound = 1814;
constexpr int kDefaultIconSize = 32;

struct Image {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 32;
  std::vector<uint32_t> pixels;
};

using Key = std::pair<uintptr_t, UINT>;  // module, id

// The lock guards all members. No function here holds it together with the state lock.
struct Registry {
  std::mutex lock;
  std::map<Key, Image> bitmaps;
  std::map<Key, Image> icons;
  std::map<uintptr_t, HICON> predefined;  // by name value, shared
  HCURSOR cursor = nullptr;
  int cursorCount = 0;
};

Registry& TheRegistry() {
  static Registry* registry = new Registry;
  return *registry;
}

// A non-positive size or null pixels are ignored silently; an id added again replaces the earlier
// image. The pixels must hold width * height values, which are copied before the lock is taken.
void Add(std::map<Key, Image>& images, HINSTANCE module, UINT id, int width, int height, int bpp,
         const uint32_t* pixels) {
  if (width <= 0 || height <= 0 || !pixels) return;
  Image image{width, height, bpp, std::vector<uint32_t>(pixels, pixels + static_cast<size_t>(width) * height)};
  Registry& registry = TheRegistry();
  std::lock_guard<std::mutex> guard(registry.lock);
  images[Key{reinterpret_cast<uintptr_t>(module), id}] = std::move(image);
}

UINT ResourceId(LPCWSTR name) { return static_cast<UINT>(reinterpret_cast<uintptr_t>(name)); }

// Looks under the module first and then under module 0, which thus serves as a fallback for all
// modules. Names given as strings aren't found. The image is copied out, so the caller can scale
// it after the lock is released.
bool Lookup(const std::map<Key, Image>& images, HINSTANCE module, LPCWSTR name, Image& image) {
  if (!IS_INTRESOURCE(name)) return false;
  const UINT id = static_cast<UINT>(reinterpret_cast<uintptr_t>(name));
  Registry& registry = TheRegistry();
  std::lock_guard<std::mutex> guard(registry.lock);
  auto it = images.find(Key{reinterpret_cast<uintptr_t>(module), id});
  if (it == images.end()) it = images.find(Key{0, id});
  if (it == images.end()) return false;
  image = it->second;
  return true;
}

// Nearest-pixel copy at another size.
std::vector<uint32_t> Scaled(const Image& image, int width, int height) {
  if (width == image.width && height == image.height) return image.pixels;
  std::vector<uint32_t> out(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    // Each target pixel takes the source pixel at its proportional place, rounded down: from 2 to
    // 4 pixels, positions 0, 1, 2, 3 read 0, 0, 1, 1.
    const int sy = y * image.height / height;
    for (int x = 0; x < width; ++x) {
      out[static_cast<size_t>(y) * width + x] = image.pixels[static_cast<size_t>(sy) * image.width + x * image.width / width];
    }
  }
  return out;
}

HICON NewIcon(int width, int height, std::vector<uint32_t> pixels) {
  auto icon = std::make_shared<zw_ui::IconObject>();
  icon->width = width;
  icon->height = height;
  icon->pixels = std::move(pixels);
  State& state = TheState();
  std::lock_guard<std::mutex> guard(state.lock);
  return static_cast<HICON>(zw_ui::InsertObjectLocked(std::move(icon)));
}

// System icons and cursors: one shared handle each, nothing to draw.
HICON Predefined(LPCWSTR name) {
  Registry& registry = TheRegistry();
  const uintptr_t key = reinterpret_cast<uintptr_t>(name);
  {
    std::lock_guard<std::mutex> guard(registry.lock);
    const auto it = registry.predefined.find(key);
    if (it != registry.predefined.end()) return it->second;
  }
  // Made outside the registry lock, so two threads may both get here for the same name.
  HICON icon = NewIcon(kDefaultIconSize, kDefaultIconSize, {});
  {
    State& state = TheState();
    std::lock_guard<std::mutex> guard(state.lock);
    // Marked stock so that DestroyIcon leaves the shared handle in place.
    zw_ui::FindObjectLocked(icon)->stock = true;
  }
  std::lock_guard<std::mutex> guard(registry.lock);
  // An entry that another thread added meanwhile is kept by emplace, so both threads return the
  // same handle.
  return registry.predefined.emplace(key, icon).first->second;
}

// Without an instance the predefined icon is returned, and width and height are ignored. With one,
// each successful call makes a new handle.
HICON LoadIconSized(HINSTANCE instance, LPCWSTR name, int width, int height) {
  if (!instance) return IS_INTRESOURCE(name) ? Predefined(name) : nullptr;
  Image image;
  // Registered images come first, those of module 0 included. Only when none is found is the
  // module's resource file read; that registers the image, and the second lookup fetches it. Later
  // calls find it without reading the file again, until ClearResources.
  if (!Lookup(TheRegistry().icons, instance, name, image) &&
      !(IS_INTRESOURCE(name) && zw_resource::LoadModuleResource(instance, IMAGE_ICON, ResourceId(name)) &&
        Lookup(TheRegistry().icons, instance, name, image))) {
    SetLastError(kErrorResourceNotFound);
    return nullptr;
  }
  // Each side falls back on its own: 16 by 0 from a 32 by 32 image gives 16 by 32.
  if (width <= 0) width = image.width;
  if (height <= 0) height = image.height;
  return NewIcon(width, height, Scaled(image, width, height));
}

HBITMAP LoadBitmapSized(HINSTANCE instance, LPCWSTR name, int width, int height) {
  Image image;
  if (!Lookup(TheRegistry().bitmaps, instance, name, image) &&
      !(IS_INTRESOURCE(name) && zw_resource::LoadModuleResource(instance, IMAGE_BITMAP, ResourceId(name)) &&
        Lookup(TheRegistry().bitmaps, instance, name, image))) {
    SetLastError(kErrorResourceNotFound);
    return nullptr;
  }
  auto bitmap = std::make_shared<zw_ui::BitmapObject>();
  bitmap->width = width > 0 ? width : image.width;
  bitmap->height = height > 0 ? height : image.height;
  bitmap->bitsPerPixel = image.bitsPerPixel;
  bitmap->pixels = Scaled(image, bitmap->width, bitmap->height);
  // Bitmaps may be registered with any alpha through AddBitmap, so each pixel is made opaque here.
  for (uint32_t& pixel : bitmap->pixels) pixel |= zw_ui::raster::kOpaque;
  State& state = TheState();
  std::lock_guard<std::mutex> guard(state.lock);
  return static_cast<HBITMAP>(zw_ui::InsertObjectLocked(std::move(bitmap)));
}

}  // namespace

namespace zw_resource {

void AddBitmap(HINSTANCE module, UINT id, int width, int height, int bitsPerPixel,
               const uint32_t* pixels) {
  Add(TheRegistry().bitmaps, module, id, width, height, bitsPerPixel, pixels);
}

void AddIcon(HINSTANCE module, UINT id, int width, int height, const uint32_t* pixels) {
  Add(TheRegistry().icons, module, id, width, height, 32, pixels);
}

}  // namespace zw_resource

// Forgets the images but keeps the predefined handles, the cursor and its count. Resource files
// are read again at the next load.
void zw_ui::ClearResources() {
  Registry& registry = TheRegistry();
  std::lock_guard<std::mutex> guard(registry.lock);
  registry.bitmaps.clear();
  registry.icons.clear();
}

HICON LoadIconW(HINSTANCE instance, LPCWSTR name) { return LoadIconSized(instance, name, 0, 0); }

HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name) {
  return instance ? LoadIconSized(instance, name, 0, 0) : Predefined(name);
}

HANDLE LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int width, int height, UINT) {
  switch (type) {
    case IMAGE_ICON:
    case IMAGE_CURSOR: return LoadIconSized(instance, name, width, height);
    case IMAGE_BITMAP: return LoadBitmapSized(instance, name, width, height);
    default: return nullptr;
  }
}

HBITMAP LoadBitmapW(HINSTANCE instance, LPCWSTR name) { return LoadBitmapSized(instance, name, 0, 0); }

BOOL DestroyIcon(HICON icon) {
  State& state = TheState();
  std::lock_guard<std::mutex> guard(state.lock);
  // The cast gives null for handles of other kinds, so they are refused here.
  const auto object = std::dynamic_pointer_cast<zw_ui::IconObject>(zw_ui::FindObjectLocked(icon));
  if (!object) return FALSE;
  // A stock icon reports success but stays, since Predefined goes on handing out its handle.
  if (!object->stock) zw_ui::EraseObjectLocked(icon);
  return TRUE;
}

// Hands back the previous cursor, null at first, so a caller can restore it later.
HCURSOR SetCursor(HCURSOR cursor) {
  Registry& registry = TheRegistry();
  std::lock_guard<std::mutex> guard(registry.lock);
  return std::exchange(registry.cursor, cursor);
}

// Counts up and down from 0 and returns the new count: a first call with FALSE gives -1.
int ShowCursor(BOOL show) {
  Registry& registry = TheRegistry();
  std::lock_guard<std::mutex> guard(registry.lock);
  registry.cursorCount += show ? 1 : -1;
  return registry.cursorCount;
}
