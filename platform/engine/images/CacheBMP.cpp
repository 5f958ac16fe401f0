/*
 * Keeps bitmaps by name for the whole process, behind one mutex. SetDIB stores its own copy, and
 * GetDIB shares it, so a bitmap being painted outlives its replacement or a Clear.
 */
#include "CacheBMP.h"

#include <map>
#include <mutex>
#include <string>

#include "DibIG.h"

namespace {

struct TCache {
  std::mutex lock;
  std::map<std::string, std::shared_ptr<const TDibIG>> bitmaps;
};

TCache& Cache() {
  static TCache* cache = new TCache();  // lives for the whole process
  return *cache;
}

}  // namespace

bool TCacheBMP::SetDIB(const char* name, const TDibIG* bitmap) {
  if (name == nullptr || name[0] == 0) return false;
  // Copied before locking, to hold the mutex briefly.
  std::shared_ptr<TDibIG> copy;
  if (bitmap != nullptr && !bitmap->IsEmpty()) {
    copy = std::make_shared<TDibIG>();
    if (!copy->Asigna(*bitmap)) copy.reset();
  }
  TCache& cache = Cache();
  std::lock_guard<std::mutex> hold(cache.lock);
  // A null or empty bitmap removes the name and succeeds; a failed copy also removes it, but
  // answers false.
  if (copy == nullptr) {
    cache.bitmaps.erase(name);
    return bitmap == nullptr || bitmap->IsEmpty();
  }
  cache.bitmaps[name] = std::move(copy);
  return true;
}

std::shared_ptr<const TDibIG> TCacheBMP::GetDIB(const char* name) {
  if (name == nullptr) return nullptr;
  TCache& cache = Cache();
  std::lock_guard<std::mutex> hold(cache.lock);
  const auto found = cache.bitmaps.find(name);
  return found != cache.bitmaps.end() ? found->second : nullptr;
}

void TCacheBMP::Clear() {
  TCache& cache = Cache();
  std::lock_guard<std::mutex> hold(cache.lock);
  cache.bitmaps.clear();
}
