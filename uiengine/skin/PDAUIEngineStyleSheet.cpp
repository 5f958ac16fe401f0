#include "PDAUIEngineStyleSheet.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "PDAUIEngineSkinSettings.h"
#include "PDAUIEngineXml.h"

namespace {

using TAttribute = TPDAUIEngineXml::TAttribute;

bool Before(const TPDAUIEngineStyleSheet::Rule& a, const TPDAUIEngineStyleSheet::Rule& b) {
  return a.specificity < b.specificity || (a.specificity == b.specificity && a.order < b.order);
}

// Line feeds, returns and tabs become blanks, braces become "=" and a line end.
void MapCharacters(DString& text) {
  const int length = text.Length();
  for (int i = 0; i < length; ++i) {
    char& c = text[i];
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    else if (c == '{') c = '=';
    else if (c == '}') c = '\n';
  }
}

// One pass over the text. Removing a comment can join a "/" before it and a
// "*" after it into the start of the next comment, which is honoured too.
void RemoveComments(DString& text) {
  if (text.strstr("/*") < 0) return;
  const std::string in(text.Get_str(), static_cast<size_t>(text.Length()));
  std::string out;
  out.reserve(in.size());
  size_t i = 0;
  while (i < in.size()) {
    size_t body = 0;
    if (!out.empty() && out.back() == '/' && in[i] == '*') {
      out.pop_back();
      body = i + 1;
    } else {
      const size_t open = in.find("/*", i);
      if (open == std::string::npos) {
        out.append(in, i, std::string::npos);
        break;
      }
      out.append(in, i, open - i);
      body = open + 2;
    }
    // A comment without its end takes the rest of the text.
    const size_t close = in.find("*/", body);
    if (close == std::string::npos) break;
    i = close + 2;
  }
  text = DString(out.c_str());
}

int32_t ParseItem(DString part, TPDAUIEngineStyleSheet::SelectorItem& item) {
  int32_t specificity = 0;
  if (part.strstr(":Landscape") >= 0) {
    item.landscapeOnly = 1;
    part.Sustituye(":Landscape", "");
    specificity += 1;
  }
  const int hash = part.FindChar('#');
  if (hash >= 0) {
    item.id = part.SubString(hash + 1);
    part = part.SubString(0, hash);
    specificity += 100;
  }
  if (part.IsEmpty()) return specificity;
  const int dot = part.FindChar('.');
  if (dot >= 0) {
    item.tag = part.SubString(0, dot);
    item.cls = part.SubString(dot + 1);
    specificity += 11;
  } else {
    item.tag = part;
    specificity += 1;
  }
  item.tag.A_Minusculas();
  return specificity;
}

// The node's attribute as GetAttribute finds it (the first whose name
// begins with name), without copying; "" when there is none.
const char* AttributeText(const TPDAUIEngineXml& node, const char* name, int length) {
  for (int i = 0; i < node.attributes.Count(); ++i) {
    const TAttribute* a = node.attributes.At(i);
    if (a->name.strncmp(name, length) == 0) return a->value.Get_str();
  }
  return "";
}

// The node's attributes become the ordinary declarations, its own
// attributes and the important declarations, in that order; the node takes
// over the records of both lists.
void Arrange(TPDAUIEngineXml& node, VectorP<TAttribute>& ordinary, VectorP<TAttribute>& important) {
  std::vector<TAttribute*> own;
  own.reserve(static_cast<size_t>(node.attributes.Count()));
  for (int i = 0; i < node.attributes.Count(); ++i) own.push_back(node.attributes.At(i));
  node.attributes.Clear(false);
  for (int i = 0; i < ordinary.Count(); ++i) node.attributes.Insert(ordinary.At(i));
  for (TAttribute* a : own) node.attributes.Insert(a);
  for (int i = 0; i < important.Count(); ++i) node.attributes.Insert(important.At(i));
  ordinary.Clear(false);
  important.Clear(false);
}

}  // namespace

const VectorS<TPDAUIEngineStyleSheet::Declaration>& TPDAUIEngineStyleSheet::DeclarationBlock::Declarations() const {
  std::call_once(m_split, [this] {
    VectorS<DString> pieces;
    m_text.Separa_En_Palabras(";", pieces);
    for (int p = 0; p < pieces.Count() && m_declarations.Count() < kMaxDeclarations; ++p) {
      DString piece(*pieces.At(p));
      piece.Saca_Espacios_AntesDespues();
      const int colon = piece.FindChar(':');
      if (piece.IsEmpty() || colon < 0) continue;
      Declaration d;
      // Neither part is trimmed further: a blank after the colon stays in the value.
      d.name = piece.SubString(0, colon);
      d.value = piece.SubString(colon + 1);
      if (d.value.strstr("!important") >= 0) {
        d.value.Sustituye(" !important", "");
        d.value.Sustituye("!important", "");
        d.important = true;
      }
      m_declarations.Insert(d);
    }
  });
  return m_declarations;
}

void TPDAUIEngineStyleSheet::Clear() {
  rules.Clear(true);
  ++m_generation;
}

void TPDAUIEngineStyleSheet::Parse(const char* text) {
  Clear();
  DString work(text);
  MapCharacters(work);
  RemoveComments(work);
  VectorS<DString> lines(100, 10);
  work.Separa_En_Palabras("\n", lines);
  // The parts of comma groups come after the written lines, each with the
  // index it would have as a line appended to the list.
  std::vector<GroupPart> appended;
  const int written = lines.Count();
  for (int i = 0; i < written; ++i) ParseLine(*lines.At(i), i, appended);
  for (size_t k = 0; k < appended.size(); ++k) {
    const GroupPart part = appended[k];  // a copy: the list may grow under it
    AddRule(part.selector, part.block, written + static_cast<int>(k), appended);
  }
  SortRules();
}

void TPDAUIEngineStyleSheet::ParseLine(const DString& text, int index, std::vector<GroupPart>& appended) {
  DString line(text);
  line.Saca_EspaciosTabs_AntesDespues();
  const int eq = line.FindChar('=');
  if (eq < 0) return;
  DString declarations = line.SubString(eq + 1);
  declarations.Saca_EspaciosTabs_AntesDespues();
  AddRule(line.SubString(0, eq), std::make_shared<const DeclarationBlock>(declarations), index, appended);
}

void TPDAUIEngineStyleSheet::AddRule(DString selector, const std::shared_ptr<const DeclarationBlock>& block,
                                     int index, std::vector<GroupPart>& appended) {
  if (rules.Count() >= kMaxRules) return;
  if (selector.FindChar(',') >= 0) {
    VectorS<DString> parts;
    selector.Separa_En_Palabras(",", parts);
    selector = parts.Count() > 0 ? *parts.At(0) : DString();
    for (int p = 1; p < parts.Count() && static_cast<size_t>(rules.Count()) + appended.size() < kMaxRules; ++p) {
      appended.push_back({*parts.At(p), block});
    }
  }
  selector.Saca_EspaciosTabs_AntesDespues();
  if (selector.IsEmpty()) return;
  auto rule = std::make_unique<Rule>();
  rule->block = block;
  rule->order = index;
  VectorS<DString> parts;
  selector.Separa_En_Palabras(" ", parts);
  for (int p = 0; p < parts.Count(); ++p) {
    SelectorItem item;
    rule->specificity += ParseItem(*parts.At(p), item);
    rule->items.Insert(item);
  }
  if (rule->items.Count() == 0) return;
  rules.Insert(rule.release());
}

// Every rule has a line of its own, so (specificity, order) is a total order
// and one sort gives what inserting each rule in its place would: without
// moving the list once per rule.
void TPDAUIEngineStyleSheet::SortRules() {
  std::vector<Rule*> sorted;
  sorted.reserve(static_cast<size_t>(rules.Count()));
  for (int i = 0; i < rules.Count(); ++i) sorted.push_back(rules.At(i));
  if (std::is_sorted(sorted.begin(), sorted.end(), [](const Rule* a, const Rule* b) { return Before(*a, *b); })) {
    return;
  }
  std::sort(sorted.begin(), sorted.end(), [](const Rule* a, const Rule* b) { return Before(*a, *b); });
  rules.Clear(false);
  for (Rule* rule : sorted) rules.Insert(rule);
}

bool TPDAUIEngineStyleSheet::ItemMatches(const SelectorItem& item, const TPDAUIEngineXml& node) const {
  if (!item.tag.IsEmpty() && node.name.Strcmp(item.tag.Get_str()) != 0) return false;
  if (!item.id.IsEmpty() && std::strcmp(AttributeText(node, "id", 2), item.id.Get_str()) != 0) return false;
  if (!item.cls.IsEmpty() && std::strcmp(AttributeText(node, "class", 5), item.cls.Get_str()) != 0) return false;
  return !item.landscapeOnly || (g_skinSettings != nullptr && g_skinSettings->landscape);
}

bool TPDAUIEngineStyleSheet::Matches(const Rule& rule, const TPDAUIEngineXml& node) const {
  const int last = rule.items.Count() - 1;
  if (!ItemMatches(*rule.items.At(last), node)) return false;
  const TPDAUIEngineXml* current = &node;
  for (int k = last - 1; k >= 0; --k) {
    const SelectorItem& item = *rule.items.At(k);
    current = current->parent;
    while (current != nullptr && !ItemMatches(item, *current)) current = current->parent;
    if (current == nullptr) return false;
  }
  return true;
}

void TPDAUIEngineStyleSheet::ApplyStyles(TPDAUIEngineXml* node) const {
  if (node == nullptr) return;
  ApplyToNode(*node);
  for (int i = 0; i < node->children.Count(); ++i) ApplyStyles(node->children.At(i));
}

// A block that several matching rules share (the selectors of one comma
// group) is applied once, at the highest of them: its copies at lower rules
// would only be overridden by the same declarations later in the list.
void TPDAUIEngineStyleSheet::ApplyToNode(TPDAUIEngineXml& node) const {
  // Highest rule first, so that a shared block is taken at its highest match.
  std::vector<const DeclarationBlock*> blocks;
  std::unordered_set<const DeclarationBlock*> taken;
  for (int r = rules.Count() - 1; r >= 0; --r) {
    const Rule& rule = *rules.At(r);
    if (taken.count(rule.block.get()) == 0 && Matches(rule, node)) {
      taken.insert(rule.block.get());
      blocks.push_back(rule.block.get());
    }
  }
  VectorP<TAttribute> ordinary(10, 10, true);
  VectorP<TAttribute> important(10, 10, true);
  for (auto b = blocks.rbegin(); b != blocks.rend(); ++b) {
    const VectorS<Declaration>& declarations = (*b)->Declarations();
    for (int p = 0; p < declarations.Count(); ++p) {
      const Declaration& d = *declarations.At(p);
      if (!d.important && node.HasAttribute(d.name.Get_str())) continue;
      auto attribute = std::make_unique<TAttribute>();
      attribute->name = d.name;
      attribute->value = d.value;
      (d.important ? important : ordinary).Insert(attribute.release());
    }
  }
  Arrange(node, ordinary, important);
}
