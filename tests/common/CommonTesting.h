// Helpers shared by the common library's tests: the text a call throws, and a
// fresh temporary folder reached both by native paths and by the system's
// "\" paths that the library takes.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "DString.h"

// The const char* text that f throws; "<nothing thrown>" when it returns.
inline std::string Thrown(const std::function<void()>& f) {
  try {
    f();
  } catch (const char* text) {
    return text;
  }
  return "<nothing thrown>";
}

// A folder of its own under the temporary directory, removed with its content.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zw_common_XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) native_ = pattern;
    EXPECT_FALSE(native_.empty()) << "no temporary folder";
  }
  ~TempFolder() {
    std::error_code ignored;
    if (!native_.empty()) std::filesystem::remove_all(native_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The native path of a name inside the folder; the folder itself for "".
  std::string Native(const std::string& name = "") const {
    return name.empty() ? native_ : native_ + "/" + name;
  }
  // The same path as the system writes it, with "\" separators.
  DString Path(const std::string& name = "") const {
    std::string path = Native(name);
    for (char& c : path) c = c == '/' ? '\\' : c;
    return DString(path.c_str());
  }

  void Put(const std::string& name, const std::string& bytes) const {
    std::ofstream(Native(name), std::ios::binary) << bytes;
  }
  std::string Get(const std::string& name) const {
    std::ifstream in(Native(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(Native(name)); }

 private:
  std::string native_;
};

// A test with a fresh folder of its own.
class TempFolderTest : public ::testing::Test {
 protected:
  std::string Native(const std::string& name = "") const { return folder.Native(name); }
  DString Path(const std::string& name = "") const { return folder.Path(name); }
  void Put(const std::string& name, const std::string& bytes) const { folder.Put(name, bytes); }
  std::string Get(const std::string& name) const { return folder.Get(name); }
  bool Exists(const std::string& name) const { return folder.Exists(name); }

  TempFolder folder;
};
