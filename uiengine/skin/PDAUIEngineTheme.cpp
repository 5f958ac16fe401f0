/*
 * Turns the "themerule" nodes of one named theme into image, colour and stock colour rules, and
 * answers bitmaps and colours from them. LoadTheme empties the old rules, gathers the inherited
 * theme's rules ahead of the chosen theme's own, adds them one by one and indexes the colour rules
 * last. MergeThemes changes only XML nodes, so it affects the rules only when LoadTheme reads
 * those nodes afterwards. Order matters: matching image and colour rules run in sequence until one
 * with "break" ends the scan.
 */
#include "PDAUIEngineTheme.h"

#include <algorithm>
#include <memory>

#include "DibIG.h"
#include "PDAUIEngineImageFilter.h"
#include "PDAUIEngineXml.h"

namespace {

// "*" removed and lower-cased, as rule patterns and page parts are kept.
DString Pattern(const DString& text) {
  DString out(text);
  out.Sustituye("*", "");
  out.A_Minusculas();
  return out;
}

uint32_t DecodeColour(const DString& text) {
  TColorIG colour;
  colour.DecodeFromString(text.Get_str());
  return colour.GetRGB();
}

int Param(const VectorS<DString>& parts, int index, int missing) {
  return index < parts.Count() ? parts.At(index)->atoi() : missing;
}

// The parts must not be empty, since the name is read from the first; ParseFilters sees to that.
// Numbers left out count as 0, the fourth of "fill" as -1. The caller owns the result.
TPDAUIEngineImageFilter* MakeFilter(const VectorS<DString>& parts) {
  const DString& name = *parts.At(0);
  const int p1 = Param(parts, 1, 0);
  const int p2 = Param(parts, 2, 0);
  const int p3 = Param(parts, 3, 0);
  if (name.Strcmp("opacity") == 0) return new TPDAUIEngineImageFilterOpacity(p1);
  if (name.Strcmp("brightnesscontrast") == 0) return new TPDAUIEngineImageFilterBrightnessContrast(p1, p2);
  if (name.Strcmp("grayscale") == 0) return new TPDAUIEngineImageFilterGrayscale;
  if (name.Strcmp("flipH") == 0) return new TPDAUIEngineImageFilterFlipH;
  if (name.Strcmp("invert") == 0) return new TPDAUIEngineImageFilterInvert;
  if (name.Strcmp("hsl") == 0) return new TPDAUIEngineImageFilterHSL(p1, p2, p3);
  if (name.Strcmp("fill") == 0) return new TPDAUIEngineImageFilterFill(p1, p2, p3, Param(parts, 4, -1));
  return nullptr;
}

// The last child of node named "theme"-like (any element) whose "name" is name.
TPDAUIEngineXml* LastThemeNamed(const TPDAUIEngineXml& node, const DString& name) {
  TPDAUIEngineXml* found = nullptr;
  for (int i = 0; i < node.children.Count(); ++i) {
    TPDAUIEngineXml* child = node.children.At(i);
    if (child->GetAttribute("name", "").Strcmp(name.Get_str()) == 0) found = child;
  }
  return found;
}

bool AnyThemeNamed(const TPDAUIEngineXml& node, const DString& name) {
  return LastThemeNamed(node, name) != nullptr;
}

}  // namespace

TPDAUIEngineTheme::TThemeRuleImage::TThemeRuleImage() : filters(5, 5, true) {}

TPDAUIEngineTheme::TThemeRuleImage::~TThemeRuleImage() = default;

TPDAUIEngineTheme::TPDAUIEngineTheme() = default;

TPDAUIEngineTheme::~TPDAUIEngineTheme() {
  stockColors.Clear(true);
  colorRules.Clear(true);
  imageRules.Clear(true);
  excludedImages.Clear(true);
}

// Brackets become separators before the split: "hsl(10, 20, 30);invert" turns into
// "hsl,10,20,30;invert", which gives one filter with three numbers and one without any.
void TPDAUIEngineTheme::ParseFilters(const CDString& text, VectorP<TPDAUIEngineImageFilter>& out) {
  DString list(text);
  list.Sustituye('(', ',');
  list.Sustituye(')', ' ');
  list.Sustituye(" ", "");
  VectorS<DString> filters;
  list.Separa_En_Palabras(";", filters);
  for (int i = 0; i < filters.Count(); ++i) {
    VectorS<DString> parts;
    filters.At(i)->Separa_En_Palabras(",", parts);
    if (parts.Count() == 0) continue;
    if (TPDAUIEngineImageFilter* filter = MakeFilter(parts)) out.Insert(filter);
  }
}

int TPDAUIEngineTheme::LoadTheme(TPDAUIEngineXml* themes, DString& themeName,
                                 const DString& fallbackThemeName) {
  ClearRules();
  if (themes == nullptr || themes->children.Count() == 0) return 1;
  if (!AnyThemeNamed(*themes, themeName)) {
    themeName = AnyThemeNamed(*themes, fallbackThemeName) ? fallbackThemeName
                                                          : themes->children.At(0)->GetAttribute("name", "");
  }
  const TPDAUIEngineXml* chosen = LastThemeNamed(*themes, themeName);
  if (chosen == nullptr) return 1;
  // The list only borrows the nodes, which stay with the XML tree.
  VectorP<TPDAUIEngineXml> rules(250, 10, false);
  // Inheritance goes one level deep: the parent's own "inheritRulesFromTheme" is not followed.
  // Every theme with the parent's name adds its rules, whereas of several themes with the chosen
  // name only the last counts.
  const DString parent = chosen->GetAttribute("inheritRulesFromTheme", "");
  for (int i = 0; i < themes->children.Count() && !parent.IsEmpty(); ++i) {
    const TPDAUIEngineXml* theme = themes->children.At(i);
    if (theme->GetAttribute("name", "").Strcmp(parent.Get_str()) != 0) continue;
    for (int j = 0; j < theme->children.Count(); ++j) rules.Insert(theme->children.At(j));
  }
  for (int j = 0; j < chosen->children.Count(); ++j) rules.Insert(chosen->children.At(j));
  for (int i = 0; i < rules.Count(); ++i) AddRule(*rules.At(i));
  IndexColorRules();
  return 1;
}

void TPDAUIEngineTheme::AddRule(const TPDAUIEngineXml& rule) {
  if (rule.name.Strcmp("themerule") != 0) return;
  const DString type = rule.GetAttribute("type", "");
  if (type.Strcmp("image") == 0) {
    auto image = std::make_unique<TThemeRuleImage>();
    const DString pattern = rule.GetAttribute("image", "");
    // This needs the raw text, since Pattern removes the "*". Both "icon*" and "*icon" become
    // "icon" and match anywhere in a name.
    image->exact = pattern.FindChar('*') < 0;
    image->image = Pattern(pattern);
    image->stop = rule.GetBoolAttribute("break", false);
    ParseFilters(rule.GetAttribute("filters", ""), image->filters);
    imageRules.Insert(image.release());
  } else if (type.Strcmp("color") == 0) {
    auto colour = std::make_unique<TThemeRuleColor>();
    colour->page = Pattern(rule.GetAttribute("page", ""));
    colour->color = DecodeColour(rule.GetAttribute("color", ""));
    colour->replaceby = DecodeColour(rule.GetAttribute("replaceby", ""));
    colour->stop = rule.GetBoolAttribute("break", false);
    colorRules.Insert(colour.release());
  } else if (type.Strcmp("stockcolor") == 0) {
    AddStockColor(rule.GetAttribute("name", ""), DecodeColour(rule.GetAttribute("color", "")));
  }
}

// A name already present gets the new colour instead of a second entry. As inherited rules are
// added first, the chosen theme's colour replaces its parent's.
void TPDAUIEngineTheme::AddStockColor(const DString& name, uint32_t colour) {
  bool found = false;
  for (int i = 0; i < stockColors.Count(); ++i) {
    if (stockColors.At(i)->name.Strcmp(name.Get_str()) != 0) continue;
    stockColors.At(i)->color = colour;
    found = true;
  }
  if (found) return;
  auto* stock = new TThemeStockColor;
  stock->name = name;
  stock->color = colour;
  stockColors.Insert(stock);
}

void TPDAUIEngineTheme::MergeThemes(TPDAUIEngineXml* skinThemes, const TPDAUIEngineXml* defaultThemes) {
  if (skinThemes == nullptr || defaultThemes == nullptr) return;
  for (int i = 0; i < defaultThemes->children.Count(); ++i) {
    const TPDAUIEngineXml* source = defaultThemes->children.At(i);
    const DString name = source->GetAttribute("name", "");
    // A theme the skin already has keeps its own attributes and gains just the rules.
    TPDAUIEngineXml* target = LastThemeNamed(*skinThemes, name);
    if (target == nullptr) {
      target = skinThemes->AddChild("theme");
      target->AddAttribute("name", name.Get_str());
      target->AddAttribute("inheritRulesFromTheme",
                           source->GetAttribute("inheritRulesFromTheme", "").Get_str());
      target->AddAttribute("title", source->GetAttribute("title", "").Get_str());
    }
    for (int j = 0; j < source->children.Count(); ++j) {
      const TPDAUIEngineXml* rule = source->children.At(j);
      auto copy = std::make_unique<TPDAUIEngineXml>();
      copy->name = rule->name;
      copy->parent = target;
      for (int k = 0; k < rule->attributes.Count(); ++k) {
        const auto* attribute = rule->attributes.At(k);
        copy->AddAttribute(attribute->name.Get_str(), attribute->value.Get_str());
      }
      // Inserting at j keeps the default rules in order ahead of the skin's: A and B merged into X
      // give A, X and then A, B, X.
      target->children.Insert(copy.release(), j);
    }
  }
}

bool TPDAUIEngineTheme::ApplyImageRules(const DString& name, TDibIG* bitmap) {
  DString key(name);
  key.A_Minusculas();
  const int landscape = key.strstr("landscape");
  // The name is cut before "landscape": "main_landscape.png" is looked up as "main_", which is
  // what an exact pattern then has to equal.
  if (landscape >= 0) key = key.SubString(0, landscape);
  for (int i = 0; i < excludedImages.Count(); ++i) {
    if (excludedImages.At(i)->strstr(key.Get_str()) >= 0) return false;
  }
  bool prepared = false;
  for (int i = 0; i < imageRules.Count(); ++i) {
    TThemeRuleImage* rule = imageRules.At(i);
    const bool match = rule->exact ? key.Strcmp(rule->image.Get_str()) == 0 : key.strstr(rule->image.Get_str()) >= 0;
    if (!match) continue;
    for (int f = 0; f < rule->filters.Count(); ++f) {
      // The bitmap is prepared once, just before the first filter of the first matching rule that
      // has one; all filters then work on the pointer returned here.
      if (!prepared) bitmap = PrepareBitmapForFilters(bitmap, key.Get_str());
      prepared = true;
      rule->filters.At(f)->Apply(bitmap);
    }
    if (rule->stop) break;
  }
  FinishBitmapAfterFilters(bitmap);
  return true;
}

// Both paths give the same result. With the rules red to green and then green to blue, red ends as
// blue; with the two swapped it ends as green. The search goes on from the next index, so no rule
// runs twice and colours that replace each other cannot loop.
int TPDAUIEngineTheme::ReplaceColor(const CDString& pageName, TColorIG& colour) const {
  if (!ColorIndexCurrent()) {
    for (int i = 0; i < colorRules.Count(); ++i) {
      if (ApplyColorRule(*colorRules.At(i), pageName, colour)) break;
    }
    return 1;
  }
  // A replaced colour may match a later rule, as in the plain scan.
  for (int i = NextColorRule(colour.GetRGB(), 0); i >= 0; i = NextColorRule(colour.GetRGB(), i + 1)) {
    if (ApplyColorRule(*colorRules.At(i), pageName, colour)) break;
  }
  return 1;
}

bool TPDAUIEngineTheme::GetStockColor(const char* name, uint32_t& colour) const {
  for (int i = 0; i < stockColors.Count(); ++i) {
    if (stockColors.At(i)->name.Strcmp(name) != 0) continue;
    colour = stockColors.At(i)->color;
    return true;
  }
  return false;
}

void TPDAUIEngineTheme::ClearRules() {
  imageRules.Clear(true);
  colorRules.Clear(true);
  stockColors.Clear(true);
  // Indexing the emptied list also resets the pointer to the last rule, which would otherwise
  // refer to a deleted one.
  IndexColorRules();
}

void TPDAUIEngineTheme::IndexColorRules() {
  m_colorIndex.clear();
  std::fill(std::begin(m_colorFilter), std::end(m_colorFilter), 0);
  for (int i = 0; i < colorRules.Count(); ++i) {
    const uint32_t rgb = colorRules.At(i)->color;
    m_colorIndex.emplace_back(rgb, i);
    const int bit = ColorFilterBit(rgb);
    m_colorFilter[bit / 64] |= uint64_t{1} << (bit % 64);
  }
  // Pairs sort by colour and then by rule index, so the rules of one colour are found in their
  // written order.
  std::sort(m_colorIndex.begin(), m_colorIndex.end());
  m_indexedRules = colorRules.Count();
  m_lastIndexedRule = m_indexedRules > 0 ? colorRules.At(m_indexedRules - 1) : nullptr;
}

bool TPDAUIEngineTheme::ColorIndexCurrent() const {
  const int count = colorRules.Count();
  return count == m_indexedRules && (count == 0 || colorRules.At(count - 1) == m_lastIndexedRule);
}

// A clear bit proves that no rule replaces the colour; a set bit may come from another colour, so
// the search decides. If rules 2 and 7 replace the colour, from 3 finds 7, and from 8 gives -1.
int TPDAUIEngineTheme::NextColorRule(uint32_t rgb, int from) const {
  const int bit = ColorFilterBit(rgb);
  if ((m_colorFilter[bit / 64] & (uint64_t{1} << (bit % 64))) == 0) return -1;
  const auto it = std::lower_bound(m_colorIndex.begin(), m_colorIndex.end(), std::make_pair(rgb, from));
  return it != m_colorIndex.end() && it->first == rgb ? it->second : -1;
}

// The product wraps at 32 bits and its top 9 bits give 0 to 511, one for each bit of the eight
// words. A larger filter needs a smaller shift too, or its added words stay unused.
int TPDAUIEngineTheme::ColorFilterBit(uint32_t rgb) {
  constexpr uint32_t kSpread = 2654435761u;
  constexpr int kBits = kColorFilterWords * 64;
  return static_cast<int>((rgb * kSpread) >> 23) % kBits;
}

// True when the rule replaced the colour and stops the rules after it.
bool TPDAUIEngineTheme::ApplyColorRule(const TThemeRuleColor& rule, const CDString& pageName,
                                       TColorIG& colour) const {
  if (rule.color != colour.GetRGB()) return false;
  if (!rule.page.IsEmpty() && pageName.strstr(rule.page.Get_str()) < 0) return false;
  // The element's alpha is put back after the assignment, so a rule changes only the colour.
  const uint8_t alpha = colour.alpha;
  colour = TColorIG(rule.replaceby);
  colour.alpha = alpha;
  // A replacement without "break" also returns false, so the caller goes on to later rules.
  return rule.stop != 0;
}
