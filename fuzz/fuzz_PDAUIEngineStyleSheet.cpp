// Parses arbitrary bytes as a style sheet and applies it to a small page.
#include <cstddef>
#include <cstdint>
#include <string>

#include "PDAUIEngineXml.h"
#include "skin/PDAUIEngineStyleSheet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  TPDAUIEngineStyleSheet sheet;
  sheet.Parse(text.c_str());
  char page[] = R"(<page id="p"><box class="Title"><label id="ok" class="big" size="1"/></box><button/></page>)";
  TPDAUIEngineXml root;
  root.Parse(page);
  sheet.ApplyStyles(&root);
  return 0;
}
