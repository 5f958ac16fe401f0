// The skin's style sheet: rules in a small subset of CSS (tags, ".class",
// "#id", ":Landscape", descendant chains, "!important") whose declarations
// ApplyStyles copies into freshly parsed XML nodes as ordinary attributes.
// Where a declaration lands in the node's attribute list decides the
// cascade: ordinary declarations go in front of the node's own attributes,
// lowest rule first, and important ones behind them, so that an element that
// applies its attributes in order lets the right value win.
#pragma once

#include <cstdint>

#include "DString.h"
#include "Vectors.h"

class TPDAUIEngineXml;

class TPDAUIEngineStyleSheet {
 public:
  struct SelectorItem {
    // Empty means any.
    DString id;
    DString tag;  // lower case
    DString cls;
    uint8_t landscapeOnly = 0;
  };
  // One "name: value" of a rule, split once when the sheet is parsed.
  struct Declaration {
    DString name;
    DString value;
    bool important = false;
  };
  struct Rule {
    Rule() : items(4, 4), parsed(4, 4) {}
    // Outermost ancestor first, the element's own item last.
    VectorS<SelectorItem> items;
    DString declarations;
    int32_t specificity = 0;
    // Index of the rule's line in the parsed text.
    int32_t order = 0;
    VectorS<Declaration> parsed;
  };

  TPDAUIEngineStyleSheet() = default;
  ~TPDAUIEngineStyleSheet() = default;
  TPDAUIEngineStyleSheet(const TPDAUIEngineStyleSheet&) = delete;
  TPDAUIEngineStyleSheet& operator=(const TPDAUIEngineStyleSheet&) = delete;

  // Replaces every rule by those of the text. Malformed lines are skipped.
  void Parse(const char* text);
  void Clear();
  // Adds the matching declarations to the node and all its descendants.
  // Landscape-only rules match while the skin settings' landscape flag is set.
  void ApplyStyles(TPDAUIEngineXml* node) const;

  int RuleCount() const { return rules.Count(); }
  const Rule* RuleAt(int index) const { return rules.At(index); }

 private:
  void ParseLine(VectorS<DString>& lines, int index);
  static void SplitDeclarations(Rule& rule);
  void InsertRule(Rule* rule);
  void SortRules();
  bool Matches(const Rule& rule, const TPDAUIEngineXml& node) const;
  bool ItemMatches(const SelectorItem& item, const TPDAUIEngineXml& node) const;
  void ApplyToNode(TPDAUIEngineXml& node) const;

  // Ascending by (specificity, order); owned.
  VectorP<Rule> rules{100, 10, true};
};
