#include "PDAUIEngineStyleSheet.h"

#include <cstring>
#include <algorithm>
#include <memory>
#include <string>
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

}  // namespace

void TPDAUIEngineStyleSheet::Clear() {
  rules.Clear(true);
}

void TPDAUIEngineStyleSheet::Parse(const char* text) {
  Clear();
  DString work(text);
  MapCharacters(work);
  RemoveComments(work);
  VectorS<DString> lines(100, 10);
  work.Separa_En_Palabras("\n", lines);
  // Comma groups append lines while the pass runs; they are parsed too.
  for (int i = 0; i < lines.Count(); ++i) ParseLine(lines, i);
  SortRules();
}

void TPDAUIEngineStyleSheet::ParseLine(VectorS<DString>& lines, int index) {
  DString line(*lines.At(index));
  line.Saca_EspaciosTabs_AntesDespues();
  const int eq = line.FindChar('=');
  if (eq < 0) return;
  DString selector = line.SubString(0, eq);
  DString declarations = line.SubString(eq + 1);
  if (selector.FindChar(',') >= 0) {
    VectorS<DString> parts;
    selector.Separa_En_Palabras(",", parts);
    selector = parts.Count() > 0 ? *parts.At(0) : DString();
    for (int p = 1; p < parts.Count(); ++p) {
      DString extra(*parts.At(p));
      extra << "=" << declarations;
      lines.Insert(extra);
    }
  }
  selector.Saca_EspaciosTabs_AntesDespues();
  declarations.Saca_EspaciosTabs_AntesDespues();
  if (selector.IsEmpty()) return;
  auto rule = std::make_unique<Rule>();
  rule->declarations = declarations;
  rule->order = index;
  VectorS<DString> parts;
  selector.Separa_En_Palabras(" ", parts);
  for (int p = 0; p < parts.Count(); ++p) {
    SelectorItem item;
    rule->specificity += ParseItem(*parts.At(p), item);
    rule->items.Insert(item);
  }
  if (rule->items.Count() == 0) return;
  SplitDeclarations(*rule);
  InsertRule(rule.release());
}

void TPDAUIEngineStyleSheet::SplitDeclarations(Rule& rule) {
  VectorS<DString> pieces;
  rule.declarations.Separa_En_Palabras(";", pieces);
  for (int p = 0; p < pieces.Count(); ++p) {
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
    rule.parsed.Insert(d);
  }
}

void TPDAUIEngineStyleSheet::InsertRule(Rule* rule) {
  rules.Insert(rule);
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

void TPDAUIEngineStyleSheet::ApplyToNode(TPDAUIEngineXml& node) const {
  VectorP<TAttribute> ordinary(10, 10, true);
  VectorP<TAttribute> important(10, 10, true);
  for (int r = 0; r < rules.Count(); ++r) {
    const Rule& rule = *rules.At(r);
    if (!Matches(rule, node)) continue;
    for (int p = 0; p < rule.parsed.Count(); ++p) {
      const Declaration& d = *rule.parsed.At(p);
      if (!d.important && node.HasAttribute(d.name.Get_str())) continue;
      auto attribute = std::make_unique<TAttribute>();
      attribute->name = d.name;
      attribute->value = d.value;
      (d.important ? important : ordinary).Insert(attribute.release());
    }
  }
  // The node takes over the records; the lists only lend them.
  for (int i = 0; i < important.Count(); ++i) node.attributes.Insert(important.At(i));
  for (int i = 0; i < ordinary.Count(); ++i) node.attributes.Insert(ordinary.At(i), i);
  important.Clear(false);
  ordinary.Clear(false);
}
