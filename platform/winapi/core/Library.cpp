// Dynamic libraries through dlopen: Windows library names map to the shared
// objects the build makes; module handles and their file names.
#include "Library.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "Text.h"
#include "winerror_.h"
#include "winfile.h"
#include "winproc.h"

namespace {

char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

bool EndsWithNoCase(const std::u16string& text, const std::u16string& tail) {
  if (text.size() < tail.size()) return false;
  for (size_t i = 0; i < tail.size(); ++i) {
    if (Lower(text[text.size() - tail.size() + i]) != Lower(tail[i])) return false;
  }
  return true;
}

std::u16string Lowered(std::u16string text) {
  for (char16_t& c : text) c = Lower(c);
  return text;
}

// The module handles handed out, with the LoadLibraryW references each
// still holds (0 for one only found through GetModuleHandleW). Any other
// value is refused before it reaches the dynamic loader, which would not
// survive a stale or made-up handle.
struct Modules {
  std::mutex lock;
  std::unordered_map<void*, int> loads;
};

Modules& TheModules() {
  static Modules* modules = new Modules;
  return *modules;
}

void* Program() {
  static void* const program = dlopen(nullptr, RTLD_NOW);
  return program;
}

void Remember(void* module, int loads) {
  Modules& modules = TheModules();
  std::lock_guard<std::mutex> guard(modules.lock);
  modules.loads[module] += loads;
}

bool IsModule(void* module) {
  if (module == Program()) return true;
  Modules& modules = TheModules();
  std::lock_guard<std::mutex> guard(modules.lock);
  return modules.loads.count(module) > 0;
}

// Drops one LoadLibraryW reference; false when the handle holds none. The
// last one forgets the handle: the library may be gone with it.
bool Release(void* module) {
  Modules& modules = TheModules();
  std::lock_guard<std::mutex> guard(modules.lock);
  const auto it = modules.loads.find(module);
  if (it == modules.loads.end() || it->second == 0) return false;
  if (--it->second == 0) modules.loads.erase(it);
  return true;
}

// The Linux path of a module ("" when the loader does not know it).
std::string NativePathOf(void* module) {
  if (module == Program()) {
    char native[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", native, sizeof native - 1);
    return length > 0 ? std::string(native, static_cast<size_t>(length)) : std::string();
  }
  link_map* map = nullptr;
  if (dlinfo(module, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name) return {};
  return map->l_name;
}

// The file names a library may have on Linux, most likely first.
std::vector<std::u16string> FileNames(const std::u16string& file) {
  if (EndsWithNoCase(file, u".dll")) {
    const std::u16string stem = file.substr(0, file.size() - 4);
    return {u"lib" + stem + u".so", stem + u".so", file};
  }
  return {file, u"lib" + file + u".so", file + u".so"};
}

// Tries the names in the folder (a Windows path), or with dlopen's own
// search when the folder is null.
HMODULE OpenIn(const std::u16string* folder, const std::vector<std::u16string>& names, int flags) {
  for (const auto& name : names) {
    std::string path;
    if (folder) {
      path = zw_path::ToNative((*folder + u"\\" + name).c_str());
      if (access(path.c_str(), F_OK) != 0) continue;
    } else {
      path = zw_ui::text::ToUtf8(name);
    }
    if (void* handle = dlopen(path.c_str(), flags)) return static_cast<HMODULE>(handle);
  }
  return nullptr;
}

HMODULE Open(LPCWSTR name, int flags) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const std::u16string full = name;
  const size_t slash = full.find_last_of(u"\\/");
  const std::u16string file = slash == std::u16string::npos ? full : full.substr(slash + 1);
  // The platform's own library does not exist here.
  const std::u16string lowered = Lowered(file);
  if (lowered == u"coredll.dll" || lowered == u"coredll") {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  const auto names = FileNames(file);
  HMODULE module = nullptr;
  if (slash != std::u16string::npos) {
    const std::u16string folder = full.substr(0, slash);
    module = OpenIn(&folder, names, flags);
  } else {
    const std::u16string folder = zw_ui::ProgramFolder();
    module = OpenIn(&folder, names, flags);
    if (!module) module = OpenIn(nullptr, names, flags);
  }
  if (!module) SetLastError(ERROR_MOD_NOT_FOUND);
  return module;
}

}  // namespace

namespace zw_ui {

std::u16string ProgramFolder() {
  const std::u16string path = zw_path::FromNative(NativePathOf(Program()));
  const size_t slash = path.rfind(u'\\');
  return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash);
}

}  // namespace zw_ui

DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size) {
  if (!buffer && size) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (module && !IsModule(module)) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  const std::string native = NativePathOf(module ? module : Program());
  if (native.empty()) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  if (size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  const std::u16string path = zw_path::FromNative(native);
  const size_t copied = std::min<size_t>(path.size(), size - 1);
  std::copy_n(path.begin(), copied, buffer);
  buffer[copied] = 0;
  if (copied < path.size()) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  SetLastError(NO_ERROR);
  return static_cast<DWORD>(copied);
}

HMODULE LoadLibraryW(LPCWSTR name) {
  HMODULE module = Open(name, RTLD_NOW | RTLD_LOCAL);
  if (module) Remember(module, 1);
  return module;
}

BOOL FreeLibrary(HMODULE module) {
  if (!module || !Release(module) || dlclose(module) != 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name) {
  if (!module || !IsModule(module)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // Linux libraries export by name only.
  if (!name || IS_INTRESOURCE(name)) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  void* symbol = dlsym(module, name);
  if (!symbol) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<FARPROC>(symbol);
}

FARPROC GetProcAddressW(HMODULE module, LPCWSTR name) {
  if (!name || IS_INTRESOURCE(name)) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  return GetProcAddress(module, zw_ui::text::ToUtf8(name).c_str());
}

HMODULE GetModuleHandleW(LPCWSTR name) {
  if (!name) return static_cast<HMODULE>(Program());
  HMODULE module = Open(name, RTLD_NOW | RTLD_NOLOAD);
  if (!module) return nullptr;
  // The reference RTLD_NOLOAD took is not the caller's to release.
  Remember(module, 0);
  dlclose(module);
  return module;
}
