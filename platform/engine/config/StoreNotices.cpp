/*
 * Builds the translated texts about saved files and remembers which ones were found damaged.
 * NoteDamagedStore logs a file and queues it; TakeStoreNotices later turns the queue into notices
 * for the user and leaves it empty, so a notice is handed out once. The queue is shared by the
 * whole process and guarded by g_lock.
 */
#include "StoreNotices.h"

#include <initializer_list>
#include <mutex>
#include <utility>

#include "Idioma.h"
#include "LogWriter.h"

namespace {

constexpr size_t kMegabyte = 1024 * 1024;
constexpr size_t kKilobyte = 1024;

struct TDamagedStore {
  std::string file;
  std::string keptAs;
};

std::mutex g_lock;
std::vector<TDamagedStore> g_damaged;

DString Filled(const char* key, std::initializer_list<DString> values) {
  return TIdiomas::Global().Rellena(key, values);
}

DString Shown(const std::string& nativePath) {
  return DString(nativePath.c_str());
}

DString SizeText(size_t bytes) {
  DString text;
  // Whole megabytes are shown as MB, the rest as KB rounded up: 2097152 gives "2 MB", 1500 gives
  // "2 KB".
  if (bytes >= kMegabyte && bytes % kMegabyte == 0) text << static_cast<unsigned long>(bytes / kMegabyte) << " MB";
  else text << static_cast<unsigned long>((bytes + kKilobyte - 1) / kKilobyte) << " KB";
  return text;
}

}  // namespace

DString StoreFullText(const std::string& nativePath, size_t maxBytes) {
  return Filled("{K88}", {Shown(nativePath), SizeText(maxBytes)});
}

DString SaveFailureText(const std::string& nativePath, const DString& reason) {
  return Filled("{K91}", {Shown(nativePath), reason});
}

DString NotKeptText(TNotKept what, const DString& reason) {
  // Indexed by the value of TNotKept, so the keys must stay in the order of its enumerators.
  const char* const keys[] = {"{K142}", "{K143}", "{K144}", "{K145}", "{K146}"};
  return Filled(keys[static_cast<int>(what)], {reason});
}

void NoteDamagedStore(const std::string& nativePath, const std::string& keptAs, const DString& reason) {
  DString line("Damaged file ");
  line << nativePath.c_str() << ": " << reason;
  if (!keptAs.empty()) line << "; kept as " << keptAs.c_str();
  LogLine(line.Get_str());
  std::lock_guard<std::mutex> lock(g_lock);
  g_damaged.push_back({nativePath, keptAs});
}

std::vector<DString> TakeStoreNotices() {
  std::vector<TDamagedStore> damaged;
  {
    std::lock_guard<std::mutex> lock(g_lock);
    // Swapping keeps the lock short; the texts are filled in after it is released.
    damaged.swap(g_damaged);
  }
  std::vector<DString> notices;
  for (const TDamagedStore& store : damaged) {
    notices.push_back(store.keptAs.empty() ? Filled("{K90}", {Shown(store.file)})
                                           : Filled("{K89}", {Shown(store.file), Shown(store.keptAs)}));
  }
  return notices;
}
