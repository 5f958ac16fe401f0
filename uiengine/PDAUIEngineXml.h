// The small XML tree the UI engine reads skins, pages, themes and key files
// into, and writes key files back from. Lenient: it knows only the entities
// &lt; &gt; &amp; &quot; in attribute values, blanks out declarations and
// comments, and reports a failed parse only by its result.
//
// Attribute lookups match by prefix: "border" finds the first attribute whose
// name begins with "border", so the order of attributes matters.
#pragma once

#include "DString.h"
#include "Vectors.h"

class TPDAUIEngineXml {
 public:
  struct TAttribute {
    DString name;
    DString value;
  };

  TPDAUIEngineXml() = default;
  ~TPDAUIEngineXml() = default;
  TPDAUIEngineXml(const TPDAUIEngineXml&) = delete;
  TPDAUIEngineXml& operator=(const TPDAUIEngineXml&) = delete;

  // Parses a zero-terminated text, which it modifies (declarations and
  // comments are blanked, tabs become blanks). This node becomes the
  // document's first element. False on a malformed document; whatever was
  // built stays.
  bool Parse(char* buffer);

  int GetAttributeCount() const { return attributes.Count(); }
  // Null outside 0 .. count - 1.
  TAttribute* GetAttributeAt(int index) const;
  DString GetAttribute(const char* attrName, const char* defaultValue) const;
  int GetIntAttribute(const char* attrName, int defaultValue, float factor = 1.0f) const;
  float GetFloatAttribute(const char* attrName, float defaultValue) const;
  bool GetBoolAttribute(const char* attrName, bool defaultValue) const;
  bool HasAttribute(const char* attrName) const;
  void SetAttribute(const char* attrName, const char* value);
  void AddAttribute(const char* attrName, const char* value);
  // Appends pointers to the records (owned by this node) in document order.
  void GetAttributes(VectorP<TAttribute>& out) const;

  // Children by exact name. The vectors receive pointers owned by the tree.
  TPDAUIEngineXml* GetChild(const char* childName) const;
  void GetChildren(const char* childName, VectorP<TPDAUIEngineXml>& out) const;
  // Every node below this one with that name, depth first.
  void FindDescendants(const char* nodeName, VectorP<TPDAUIEngineXml>& out) const;
  DString GetChildAttribute(const char* childName, const char* attrName, const char* defaultValue) const;

  // Copies the other node's attributes (through SetAttribute) and appends
  // copies of its children. This node's name and the texts are not copied.
  void CopyFrom(const TPDAUIEngineXml& other);
  // Appends a new child (owned by this node) and returns it.
  TPDAUIEngineXml* AddChild(const char* childName);
  // The subtree as indented text, four blanks per depth level.
  DString ToText(int depth = 0) const;

  DString name;
  VectorP<TAttribute> attributes{10, 10, true};
  VectorP<TPDAUIEngineXml> children{10, 10, true};
  DString text;
  TPDAUIEngineXml* parent = nullptr;

  // Deepest element nesting the parser accepts; deeper elements fail.
  static constexpr int kMaxDepth = 256;

 private:
  class Parser;
  const TAttribute* FindAttribute(const char* attrName) const;
};
