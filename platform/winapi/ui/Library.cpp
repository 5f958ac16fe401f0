// Dynamic libraries through dlopen: Windows library names map to the shared
// objects the build makes.
#include <dlfcn.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "Text.h"
#include "winerror_.h"
#include "winfile.h"
#include "winproc.h"

namespace {

// Folds ASCII letters only; every other character compares as it is.
char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

bool EndsWithNoCase(const std::u16string& text, const std::u16string& tail) {
  // Keeps the unsigned subtraction in the loop from wrapping when the text is shorter than the
  // tail.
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

// The file names a library may have on Linux, most likely first.
std::vector<std::u16string> FileNames(const std::u16string& file) {
  // "Foo.dll" gives libFoo.so, Foo.so, Foo.dll. A name without that ending is tried as given
  // first: "foo" gives foo, libfoo.so, foo.so.
  if (EndsWithNoCase(file, u".dll")) {
    const std::u16string stem = file.substr(0, file.size() - 4);
    return {u"lib" + stem + u".so", stem + u".so", file};
  }
  return {file, u"lib" + file + u".so", file + u".so"};
}

std::u16string ProgramFolder() {
  WCHAR buffer[MAX_PATH * 4] = {};
  const DWORD length = GetModuleFileNameW(nullptr, buffer, MAX_PATH * 4);
  const std::u16string path(buffer, length);
  const size_t slash = path.rfind(u'\\');
  return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash);
}

// Tries the names in the folder (a Windows path), or with dlopen's own
// search when the folder is null.
HMODULE OpenIn(const std::u16string* folder, const std::vector<std::u16string>& names, int flags) {
  for (const auto& name : names) {
    std::string path;
    if (folder) {
      path = zw_path::ToNative((*folder + u"\\" + name).c_str());
      // Missing files are skipped without asking dlopen. A file that exists but fails to load does
      // not end the search either; the next name is tried.
      if (access(path.c_str(), F_OK) != 0) continue;
    } else {
      path = zw_ui::text::ToUtf8(name);
    }
    if (void* handle = dlopen(path.c_str(), flags)) return static_cast<HMODULE>(handle);
  }
  return nullptr;
}

// A name with a folder is looked for in that folder only. A bare name is tried in the program's
// folder and then through dlopen's search. Failure sets the last error and returns null.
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
    const std::u16string folder = ProgramFolder();
    module = OpenIn(&folder, names, flags);
    if (!module) module = OpenIn(nullptr, names, flags);
  }
  if (!module) SetLastError(ERROR_MOD_NOT_FOUND);
  return module;
}

}  // namespace

// RTLD_NOW makes a library with unresolved functions fail here and not at its first call.
// RTLD_LOCAL keeps its symbols from satisfying libraries loaded later.
HMODULE LoadLibraryW(LPCWSTR name) { return Open(name, RTLD_NOW | RTLD_LOCAL); }

BOOL FreeLibrary(HMODULE module) {
  // dlclose gives back one reference; the library stays loaded while others remain.
  if (!module || dlclose(module) != 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name) {
  // Linux libraries export by name only.
  if (!module || !name || IS_INTRESOURCE(name)) {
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
  // Tested before the conversion, because an ordinal is a small number in a pointer and reading it
  // as text would crash.
  if (!name || IS_INTRESOURCE(name)) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  return GetProcAddress(module, zw_ui::text::ToUtf8(name).c_str());
}

HMODULE GetModuleHandleW(LPCWSTR name) {
  if (!name) {
    // The handle of the program itself is opened once and kept for the life of the process.
    static void* const program = dlopen(nullptr, RTLD_NOW);
    return static_cast<HMODULE>(program);
  }
  // RTLD_NOLOAD finds the library only if it is already loaded, so asking for a handle never loads
  // one.
  HMODULE module = Open(name, RTLD_NOW | RTLD_NOLOAD);
  // The reference RTLD_NOLOAD took is not the caller's to release.
  if (module) dlclose(module);
  return module;
}
