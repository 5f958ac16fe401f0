// The skin's style sheet: rules in a small subset of CSS (tags, ".class",
// "#id", ":Landscape", descendant chains, "!important") whose declarations
// ApplyStyles copies into freshly parsed XML nodes as ordinary attributes.
// Where a declaration lands in the node's attribute list decides the
// cascade: ordinary declarations go in front of the node's own attributes,
// lowest rule first, and important ones behind them, so that an element that
// applies its attributes in order lets the right value win.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "DString.h"
#include "Vectors.h"

class TPDAUIEngineXml;

class TPDAUIEngineStyleSheet {
 public:
  // Rules past this count are dropped: enough for any skin, and few enough
  // that matching a page stays quick.
  static constexpr int kMaxRules = 20000;
  // Declarations of one rule past this count are dropped.
  static constexpr int kMaxDeclarations = 256;

  struct SelectorItem {
    // Empty means any.
    DString id;
    DString tag;  // lower case
    DString cls;
    uint8_t landscapeOnly = 0;
  };
  // One "name: value" of a rule.
  struct Declaration {
    DString name;
    DString value;
    bool important = false;
  };
  // The text between a rule's braces. Every selector of a comma group
  // shares one block; it is split into declarations the first time a rule
  // of it matches, and lives as long as the last rule holding it.
  class DeclarationBlock {
   public:
    explicit DeclarationBlock(const DString& text) : m_text(text) {}
    const DString& Text() const { return m_text; }
    const VectorS<Declaration>& Declarations() const;

   private:
    DString m_text;
    mutable std::once_flag m_split;
    mutable VectorS<Declaration> m_declarations{4, 4};
  };
  struct Rule {
    Rule() : items(4, 4) {}
    // Outermost ancestor first, the element's own item last.
    VectorS<SelectorItem> items;
    std::shared_ptr<const DeclarationBlock> block;
    int32_t specificity = 0;
    // Index of the rule's line in the parsed text.
    int32_t order = 0;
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
  // Counts the sheet's changes of rules: what was styled by an earlier
  // generation may be styled differently now.
  uint32_t Generation() const { return m_generation; }

 private:
  // A selector of a comma group, parsed after the written lines as a line
  // of its own.
  struct GroupPart {
    DString selector;
    std::shared_ptr<const DeclarationBlock> block;
  };

  void ParseLine(const DString& text, int index, std::vector<GroupPart>& appended);
  void AddRule(DString selector, const std::shared_ptr<const DeclarationBlock>& block, int index,
               std::vector<GroupPart>& appended);
  void SortRules();
  bool Matches(const Rule& rule, const TPDAUIEngineXml& node) const;
  bool ItemMatches(const SelectorItem& item, const TPDAUIEngineXml& node) const;
  void ApplyToNode(TPDAUIEngineXml& node) const;

  // Ascending by (specificity, order); owned.
  VectorP<Rule> rules{100, 10, true};
  uint32_t m_generation = 0;
};
