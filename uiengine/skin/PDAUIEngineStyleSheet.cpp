#include "PDAUIEngineStyleSheet.h"

#include <cstring>
#include <memory>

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

void RemoveComments(DString& text) {
  for (int start = text.strstr("/*"); start >= 0; start = text.strstr("/*")) {
    const int end = text.strstrpos("*/", start + 2);
    if (end < 0) {
      text = text.SubString(0, start);
      return;
    }
    text.Elimina(start, end + 2 - start);
  }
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
  int lo = 0;
  int hi = rules.Count();
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    if (Before(*rule, *rules.At(mid))) hi = mid;
    else lo = mid + 1;
  }
  rules.Insert(rule, lo);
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
