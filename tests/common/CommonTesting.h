// Helpers shared by the common library's tests: the text a call throws, and a
// fresh temporary folder reached by the system's "\" paths the library takes.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "DString.h"
#include "TempFolder.h"

// The const char* text that f throws; "<nothing thrown>" when it returns.
inline std::string Thrown(const std::function<void()>& f) {
  try {
    f();
  } catch (const char* text) {
    return text;
  }
  return "<nothing thrown>";
}

// A folder's path as the system writes it, with "\" separators.
inline DString WinPath(const TempFolder& folder, const std::string& name = "") {
  std::string path = folder.Native(name);
  for (char& c : path) c = c == '/' ? '\\' : c;
  return DString(path.c_str());
}

// A test with a fresh folder of its own.
class TempFolderTest : public ::testing::Test {
 protected:
  std::string Native(const std::string& name = "") const { return folder.Native(name); }
  DString Path(const std::string& name = "") const { return WinPath(folder, name); }
  void Put(const std::string& name, const std::string& bytes) const { folder.Write(name, bytes); }
  std::string Get(const std::string& name) const { return folder.Read(name); }
  bool Exists(const std::string& name) const { return folder.Exists(name); }

  TempFolder folder;
};
