/*
 * Turns a character buffer into a tree of heap-allocated nodes, answers lookups on that tree and
 * writes it out again as text. Parse blanks what the grammar skips, finds the first '<' and starts
 * a Parser, whose methods share one cursor, pos, passed by reference. Element reads a tag and
 * hands the inside to Content, which calls Element again for nested tags and Text for the runs
 * between them. Attribute reads and SetAttribute all go through FindAttribute, so they share its
 * matching rule. WriteNode walks the finished tree recursively and escapes attribute values on the
 * way out.
 */
#include "PDAUIEngineXml.h"

#include <cmath>
#include <cstring>
#include <string>

#include "XmlEscape.h"

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Blanks declarations ("<?...>"), comments and document types ("<!...>")
// and turns tabs into blanks, in place.
void BlankDeclarations(char* buffer) {
  // The loop looks back one character and so starts at index 1, which leaves a leading tab to be
  // handled here. The buffer must not be empty, or the loop would start beyond the terminator;
  // Parse checks that first.
  if (buffer[0] == '\t') buffer[0] = ' ';
  bool blanking = false;
  for (char* p = buffer + 1; *p; ++p) {
    if (blanking) {
      // The '>' that ends the run is blanked too. Characters are overwritten and never removed, so
      // the text keeps its length.
      blanking = *p != '>';
      *p = ' ';
    } else if (p[-1] == '<' && (*p == '!' || *p == '?')) {
      p[-1] = ' ';
      *p = ' ';
      blanking = true;
    } else if (*p == '\t') {
      *p = ' ';
    }
  }
}

// out = text[0..n) with the four known entities decoded.
void Decode(const char* text, int n, std::string& out) {
  static const struct {
    const char* entity;
    int length;
    char ch;
  } kEntities[] = {{"&lt;", 4, '<'}, {"&gt;", 4, '>'}, {"&amp;", 5, '&'}, {"&quot;", 6, '"'}};
  out.clear();
  for (int i = 0; i < n; ++i) {
    char ch = text[i];
    if (ch == '&') {
      for (const auto& e : kEntities) {
        // The length test keeps the comparison inside the n characters of the value. A
        // four-character entity found at index 1 moves i to 4, and the loop's own increment then
        // goes on at 5. An '&' that starts none of the four is copied as it stands.
        if (i + e.length <= n && std::strncmp(text + i, e.entity, e.length) == 0) {
          ch = e.ch;
          i += e.length - 1;
          break;
        }
      }
    }
    out += ch;
  }
}

bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }

void WriteNode(const TPDAUIEngineXml& node, int depth, std::string& out) {
  const std::string indent(static_cast<size_t>(depth) * 4, ' ');
  out += indent;
  out += '<';
  out += node.name.Get_str();
  for (int i = 0; i < node.attributes.Count(); ++i) {
    const TPDAUIEngineXml::TAttribute* a = node.attributes.At(i);
    out += ' ';
    out += a->name.Get_str();
    out += "=\"";
    AppendXmlEscaped(out, a->value.Get_str());
    out += '"';
  }
  // Children take precedence: a node's own text is written only when it has no children, and a
  // node with neither becomes a self-closing tag.
  if (node.children.Count() > 0) {
    out += ">\n";
    for (int i = 0; i < node.children.Count(); ++i) WriteNode(*node.children.At(i), depth + 1, out);
    out += indent + "</" + node.name.Get_str() + ">\n";
  } else if (!node.text.IsEmpty()) {
    out += ">\n" + std::string(static_cast<size_t>(depth + 1) * 4, ' ') + node.text.Get_str() + "\n";
    out += indent + "</" + node.name.Get_str() + ">\n";
  } else {
    out += "/>\n";
  }
}

}  // namespace

// One pass of the element grammar over the buffer. Every position is checked
// against the terminator, so a truncated document ends the parse.
class TPDAUIEngineXml::Parser {
 public:
  explicit Parser(const char* buffer) : buf(buffer) {}

  bool Element(TPDAUIEngineXml& node, int& pos, int depth);

 private:
  static DString Slice(const char* from, int n) {
    DString s;
    if (n <= 0) return s;
    // One more than n, for the terminator stored at s[n].
    s.Reserve(n + 1);
    std::memcpy(&s[0], from, n);
    s[n] = 0;
    return s;
  }
  void Name(TPDAUIEngineXml& node, int& pos) const;
  bool Attributes(TPDAUIEngineXml& node, int& pos);
  bool Content(TPDAUIEngineXml& node, int& pos, int depth);
  void Text(TPDAUIEngineXml& node, int& pos) const;

  // Borrowed from the caller of Parse, and must stay in place while the parser runs.
  const char* buf;
  // An attribute's name and value on their way into the node, kept from
  // attribute to attribute so that they cost no allocation of their own.
  std::string attrName;
  std::string value;
};

// Expects pos on '<'. On success pos ends up just after the element; on failure it has still moved
// past the '<' at least, which is what keeps the loop in Content from meeting the same character
// forever.
bool TPDAUIEngineXml::Parser::Element(TPDAUIEngineXml& node, int& pos, int depth) {
  if (buf[pos] != '<') return false;
  ++pos;
  if (depth >= kMaxDepth) {
    // Too deep to be a skin: the rest of the document is not read, so that
    // every open ancestor fails at once instead of collecting the remains.
    pos += static_cast<int>(std::strlen(buf + pos));
    return false;
  }
  Name(node, pos);
  if (!Attributes(node, pos)) return false;
  while (buf[pos] && buf[pos] != '>') ++pos;
  if (!buf[pos]) return false;
  // Attributes stops at a '/' outside a value, so the character before '>' decides. After a quoted
  // value that ends in a slash, that character is the closing quote, and the element is not taken
  // as empty.
  const bool empty = pos > 0 && buf[pos - 1] == '/';
  ++pos;
  if (!empty && !Content(node, pos, depth)) return false;
  // An element that holds nothing but one run of text keeps it in its own text field and ends up
  // without children. Text mixed with child elements stays among them as "#text" nodes, which
  // preserves the order.
  if (node.children.Count() == 1 && node.children.At(0)->name.Strcmp("#text") == 0) {
    node.text = node.children.At(0)->text;
    node.children.RemoveAt(0);
  }
  return true;
}

void TPDAUIEngineXml::Parser::Name(TPDAUIEngineXml& node, int& pos) const {
  const int start = pos;
  while (buf[pos] && !IsSpace(buf[pos]) && buf[pos] != '/' && buf[pos] != '>') ++pos;
  node.name = Slice(buf + start, pos - start);
}

// Returns true with pos on the '/' or '>' that ends the list, and false when the buffer ends
// first.
bool TPDAUIEngineXml::Parser::Attributes(TPDAUIEngineXml& node, int& pos) {
  for (;;) {
    while (IsSpace(buf[pos])) ++pos;
    if (!buf[pos]) return false;
    if (buf[pos] == '/' || buf[pos] == '>') return true;
    int nameStart = pos;
    while (buf[pos] && buf[pos] != '=' && buf[pos] != '>' && buf[pos] != '/') ++pos;
    int nameEnd = pos;
    while (nameStart < nameEnd && IsBlankOrTab(buf[nameStart])) ++nameStart;
    while (nameEnd > nameStart && IsBlankOrTab(buf[nameEnd - 1])) --nameEnd;
    attrName.assign(buf + nameStart, static_cast<size_t>(nameEnd - nameStart));
    // The string is reused, so without this an attribute that has no '=' would inherit the value
    // of the one before it instead of an empty one.
    value.clear();
    if (buf[pos] == '=') {
      ++pos;
      while (buf[pos] == ' ' || buf[pos] == '\r' || buf[pos] == '\n') ++pos;
      if (!buf[pos]) return false;
      ++pos;  // the opening quote, whatever it is
      const int valueStart = pos;
      while (buf[pos] && buf[pos] != '"') ++pos;
      if (!buf[pos]) return false;
      // Decoding comes after the closing quote has been found, so a quote written as an entity
      // does not end the value.
      Decode(buf + valueStart, pos - valueStart, value);
      ++pos;
    } else if (attrName.empty()) {
      ++pos;  // a stray '/' inside the tag
      continue;
    }
    if (!attrName.empty()) node.AddAttribute(attrName.c_str(), value.c_str());
  }
}

// Reads up to and including this node's end tag. An end tag with another name fails the node: in
// "<a><b></a>" the inner element uses up the end tag of the outer one and fails, then the outer
// one meets the end of the buffer and fails too.
bool TPDAUIEngineXml::Parser::Content(TPDAUIEngineXml& node, int& pos, int depth) {
  while (buf[pos]) {
    if (buf[pos] == '<' && buf[pos + 1] == '/') {
      const int nameStart = pos + 2;
      pos = nameStart;
      while (buf[pos] && buf[pos] != '>') ++pos;
      if (!buf[pos]) return false;
      const DString closing = Slice(buf + nameStart, pos - nameStart);
      ++pos;
      return std::strcmp(closing.Get_str(), node.name.Get_str()) == 0;
    }
    if (buf[pos] == '<') {
      auto* child = new TPDAUIEngineXml;
      if (Element(*child, pos, depth + 1)) {
        child->parent = &node;
        node.children.Insert(child);
      } else {
        // A child that fails is dropped with all it had collected, and reading goes on in this
        // node from where the child stopped.
        delete child;
      }
      continue;
    }
    Text(node, pos);
  }
  return false;
}

void TPDAUIEngineXml::Parser::Text(TPDAUIEngineXml& node, int& pos) const {
  const int start = pos;
  bool meaningful = false;
  while (buf[pos] && buf[pos] != '<') meaningful |= !IsSpace(buf[pos++]);
  // Runs of white space alone, such as the indentation between tags, make no node. Other runs are
  // kept whole, with the blanks around them.
  if (!meaningful) return;
  auto* child = new TPDAUIEngineXml;
  child->name = "#text";
  child->text = Slice(buf + start, pos - start);
  child->parent = &node;
  node.children.Insert(child);
}

// Text before the first '<' is skipped, and nothing after the end of the first element is read.
// The node is not cleared beforehand, so attributes and children it already has remain.
bool TPDAUIEngineXml::Parse(char* buffer) {
  if (buffer == nullptr || buffer[0] == 0) return false;
  BlankDeclarations(buffer);
  const char* first = std::strchr(buffer, '<');
  if (first == nullptr) return false;
  int pos = static_cast<int>(first - buffer);
  Parser parser(buffer);
  return parser.Element(*this, pos, 0);
}

TPDAUIEngineXml::TAttribute* TPDAUIEngineXml::GetAttributeAt(int index) const {
  if (index < 0 || index >= attributes.Count()) return nullptr;
  return attributes.At(index);
}

// Compares only as many characters as attrName has. With "borderPressed" stored before "border",
// asking for "border" finds "borderPressed", while asking for "borderPressed" never matches a
// stored "border". attrName must not be null.
const TPDAUIEngineXml::TAttribute* TPDAUIEngineXml::FindAttribute(const char* attrName) const {
  const int n = static_cast<int>(std::strlen(attrName));
  for (int i = 0; i < attributes.Count(); ++i) {
    const TAttribute* a = attributes.At(i);
    if (a->name.strncmp(attrName, n) == 0) return a;
  }
  return nullptr;
}

// An attribute that is present but empty gives the empty string, not the default; the number and
// bool getters below use the default in that case.
DString TPDAUIEngineXml::GetAttribute(const char* attrName, const char* defaultValue) const {
  const TAttribute* a = FindAttribute(attrName);
  return a ? a->value : DString(defaultValue);
}

// The factor applies to the default as well, and the fraction is cut off: 5 with factor 1.5 gives
// 7.
int TPDAUIEngineXml::GetIntAttribute(const char* attrName, int defaultValue, float factor) const {
  const TAttribute* a = FindAttribute(attrName);
  const int raw = (a && !a->value.IsEmpty()) ? a->value.atoi() : defaultValue;
  const float scaled = static_cast<float>(raw) * factor;
  // Converting a float outside the int range is undefined, so such values are clamped: 2000000000
  // times 2 gives INT32_MAX. The negated comparison also catches NaN, which gives 0.
  if (!(std::fabs(scaled) < 2147483520.0f)) return scaled > 0 ? INT32_MAX : (scaled < 0 ? INT32_MIN : 0);
  return static_cast<int>(scaled);
}

float TPDAUIEngineXml::GetFloatAttribute(const char* attrName, float defaultValue) const {
  const TAttribute* a = FindAttribute(attrName);
  if (!a || a->value.IsEmpty()) return defaultValue;
  return static_cast<float>(a->value.atof());
}

// Any non-empty value other than the two spellings below is false, even when the default is true.
bool TPDAUIEngineXml::GetBoolAttribute(const char* attrName, bool defaultValue) const {
  const TAttribute* a = FindAttribute(attrName);
  if (!a || a->value.IsEmpty()) return defaultValue;
  return a->value.Strcmp("true") == 0 || a->value.Strcmp("True") == 0;
}

bool TPDAUIEngineXml::HasAttribute(const char* attrName) const { return FindAttribute(attrName) != nullptr; }

// Uses the same prefix search as the getters, so the value changed is that of the first attribute
// whose name begins with attrName. AddAttribute does not search and can store a name twice.
void TPDAUIEngineXml::SetAttribute(const char* attrName, const char* value) {
  if (auto* a = const_cast<TAttribute*>(FindAttribute(attrName))) {
    a->value = value;
    return;
  }
  AddAttribute(attrName, value);
}

void TPDAUIEngineXml::AddAttribute(const char* attrName, const char* value) {
  auto* a = new TAttribute;
  a->name = attrName;
  a->value = value;
  attributes.Insert(a);
}

void TPDAUIEngineXml::GetAttributes(VectorP<TAttribute>& out) const {
  for (int i = 0; i < attributes.Count(); ++i) out.Insert(attributes.At(i));
}

TPDAUIEngineXml* TPDAUIEngineXml::GetChild(const char* childName) const {
  for (int i = 0; i < children.Count(); ++i) {
    TPDAUIEngineXml* c = children.At(i);
    if (std::strcmp(c->name.Get_str(), childName) == 0) return c;
  }
  return nullptr;
}

void TPDAUIEngineXml::GetChildren(const char* childName, VectorP<TPDAUIEngineXml>& out) const {
  for (int i = 0; i < children.Count(); ++i) {
    TPDAUIEngineXml* c = children.At(i);
    if (std::strcmp(c->name.Get_str(), childName) == 0) out.Insert(c);
  }
}

// A match is added before the matches beneath it, and the search goes on inside nodes that
// matched.
void TPDAUIEngineXml::FindDescendants(const char* nodeName, VectorP<TPDAUIEngineXml>& out) const {
  for (int i = 0; i < children.Count(); ++i) {
    TPDAUIEngineXml* c = children.At(i);
    if (std::strcmp(c->name.Get_str(), nodeName) == 0) out.Insert(c);
    c->FindDescendants(nodeName, out);
  }
}

// Asks only the first child of that name; the default serves both for a missing child and for a
// missing attribute.
DString TPDAUIEngineXml::GetChildAttribute(const char* childName, const char* attrName,
                                           const char* defaultValue) const {
  const TPDAUIEngineXml* c = GetChild(childName);
  return c ? c->GetAttribute(attrName, defaultValue) : DString(defaultValue);
}

// Copying twice overwrites attributes but appends the children a second time. The other node must
// not be this one: its child count is read again on each pass, so a node with children would keep
// growing.
void TPDAUIEngineXml::CopyFrom(const TPDAUIEngineXml& other) {
  for (int i = 0; i < other.attributes.Count(); ++i) {
    const char* attrName = other.attributes.At(i)->name.Get_str();
    SetAttribute(attrName, other.GetAttribute(attrName, "").Get_str());
  }
  for (int i = 0; i < other.children.Count(); ++i) {
    const TPDAUIEngineXml* source = other.children.At(i);
    AddChild(source->name.Get_str())->CopyFrom(*source);
  }
}

TPDAUIEngineXml* TPDAUIEngineXml::AddChild(const char* childName) {
  auto* child = new TPDAUIEngineXml;
  child->name = childName;
  child->parent = this;
  children.Insert(child);
  return child;
}

DString TPDAUIEngineXml::ToText(int depth) const {
  std::string out;
  WriteNode(*this, depth, out);
  return DString(out.c_str());
}
