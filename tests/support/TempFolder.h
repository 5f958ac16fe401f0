// A fresh temporary folder per test, removed with its content afterwards,
// and small helpers to reach it both as Windows and as native paths. Shared by
// every test that needs files.
#pragma once
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "winfile.h"

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zw-test-XXXXXX").string();
    if (mkdtemp(pattern.data())) native_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(native_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& native() const { return native_; }
  // The native path of a name inside the folder (the folder itself for "").
  std::string Native(const std::string& name = "") const {
    return name.empty() ? native_ : native_ + "/" + name;
  }
  // The Windows path of a name inside the folder (the folder itself for "").
  std::u16string Path(const std::u16string& name = u"") const {
    const std::u16string folder = zw_path::FromNative(native_);
    return name.empty() ? folder : folder + u"\\" + name;
  }

  void Write(const std::string& name, const std::string& content) const {
    std::ofstream(Native(name), std::ios::binary) << content;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(Native(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(Native(name)); }

 private:
  std::string native_;
};
