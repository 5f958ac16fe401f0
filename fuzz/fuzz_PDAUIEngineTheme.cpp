// Parses arbitrary bytes as a skin's "themes" element, merges it into itself,
// loads a theme and runs its rules on a small bitmap and a colour.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "DibIG.h"
#include "PDAUIEngineXml.h"
#include "skin/PDAUIEngineTheme.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<char> a(data, data + size);
  a.push_back(0);
  std::vector<char> b = a;
  TPDAUIEngineXml themes;
  TPDAUIEngineXml defaults;
  themes.Parse(a.data());
  defaults.Parse(b.data());
  TPDAUIEngineTheme::MergeThemes(&themes, &defaults);
  TPDAUIEngineTheme theme;
  DString name("day");
  theme.LoadTheme(&themes, name, DString("night"));
  TDibIG bitmap;
  bitmap.Crea(3, 2, 32);
  bitmap.SetAllPixels(TColorIG(200, 100, 50));
  theme.ApplyImageRules(DString("btnLandscape"), &bitmap);
  TColorIG colour(255, 0, 0);
  theme.ReplaceColor(DString("pagemain"), colour);
  uint32_t stock = 0;
  theme.GetStockColor("ink", stock);
  return 0;
}
