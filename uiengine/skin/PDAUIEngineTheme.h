// A theme recolours a skin without new bitmaps: its image rules filter
// bitmaps as they are loaded, its colour rules replace the colours elements
// read from the skin, and its stock colours answer application code. The
// skin settings hold two themes; LoadSkin loads both from "skin.xml".
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "ColorIG.h"
#include "DString.h"
#include "Vectors.h"

class TDibIG;
class TPDAUIEngineImageFilter;
class TPDAUIEngineXml;

class TPDAUIEngineTheme {
 public:
  struct TThemeRuleImage {
    TThemeRuleImage();
    ~TThemeRuleImage();
    // Lower case, "*" removed.
    DString image;
    uint8_t stop = 0;
    // The pattern held no "*": the name must equal it, else contain it.
    uint8_t exact = 0;
    // Owned, in the order written.
    VectorP<TPDAUIEngineImageFilter> filters;
  };
  struct TThemeRuleColor {
    // Lower case, "*" removed; empty for every page.
    DString page;
    uint32_t color = 0;
    uint32_t replaceby = 0;
    uint8_t stop = 0;
  };
  struct TThemeStockColor {
    DString name;
    uint32_t color = 0;
  };

  TPDAUIEngineTheme();
  ~TPDAUIEngineTheme();
  TPDAUIEngineTheme(const TPDAUIEngineTheme&) = delete;
  TPDAUIEngineTheme& operator=(const TPDAUIEngineTheme&) = delete;

  // Loads the rules of the theme of that name from the "themes" node (may be
  // null). A name no theme has becomes the fallback name when a theme of
  // that name exists, else the first theme's name. Returns 1.
  int LoadTheme(TPDAUIEngineXml* themes, DString& themeName, const DString& fallbackThemeName);
  // Puts the default skin's themes and rules into the skin's "themes" node,
  // the default skin's rules ahead of the skin's own.
  static void MergeThemes(TPDAUIEngineXml* skinThemes, const TPDAUIEngineXml* defaultThemes);
  // Runs the matching image rules' filters on the bitmap. False, doing
  // nothing, when the name is on the excluded list.
  bool ApplyImageRules(const DString& name, TDibIG* bitmap);
  // Replaces the colour by the rules for that page. Returns 1.
  int ReplaceColor(const CDString& pageName, TColorIG& colour) const;
  bool GetStockColor(const char* name, uint32_t& colour) const;

  // Builds the filters of a rule's "filters" text into out (owned by it);
  // unknown names are skipped.
  static void ParseFilters(const CDString& text, VectorP<TPDAUIEngineImageFilter>& out);

  // Names whose bitmaps this theme leaves to the second theme; filled by the
  // application, never by LoadTheme.
  VectorP<DString> excludedImages{10, 10, true};
  VectorP<TThemeRuleImage> imageRules{25, 10, true};
  VectorP<TThemeRuleColor> colorRules{25, 10, true};
  VectorP<TThemeStockColor> stockColors{25, 10, true};

 private:
  void ClearRules();
  void AddRule(const TPDAUIEngineXml& rule);
  void AddStockColor(const DString& name, uint32_t colour);
  // Elements ask for every colour they load, and most colours have no rule:
  // the rules are indexed by the colour they replace once loaded. Rules put
  // into colorRules by hand leave the index stale, and the rules are then
  // scanned in order as before.
  void IndexColorRules();
  bool ColorIndexCurrent() const;
  int NextColorRule(uint32_t rgb, int from) const;
  static int ColorFilterBit(uint32_t rgb);
  bool ApplyColorRule(const TThemeRuleColor& rule, const CDString& pageName, TColorIG& colour) const;

  // (colour replaced, rule index), sorted; covers the first m_indexedRules rules.
  std::vector<std::pair<uint32_t, int>> m_colorIndex;
  // A bit per hash of each colour that a rule replaces: a colour whose bit
  // is clear has no rule, and is answered without a search.
  static constexpr int kColorFilterWords = 8;
  uint64_t m_colorFilter[kColorFilterWords] = {};
  int m_indexedRules = 0;
  const TThemeRuleColor* m_lastIndexedRule = nullptr;
};
