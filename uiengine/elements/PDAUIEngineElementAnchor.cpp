/*
 * Gives the label kind a link text and an underline under the pointer. Loading, caching and
 * attribute access go through shared helpers that take the label as the base kind, with the table
 * from Attributes() adding the link. Paint borrows the label's own drawing and changes only the
 * font around it.
 */
#include "PDAUIEngineElementAnchor.h"

#include <cstring>

#include "FicheroITV.h"
#include "base/PDAUIEngineAttributeTable.h"

TPDAUIEngineElementAnchor::TPDAUIEngineElementAnchor() {
  static const DString kTag = DString::Interned("anchor");
  tagName = kTag;
  isFocusable = true;
  // Both states get the same colour, so hovering shows through the underline alone.
  style.foregrounds[kStateNormal] = TColorIG(0xFF0000u);
  style.foregrounds[kStateHover] = TColorIG(0xFF0000u);
}

void TPDAUIEngineElementAnchor::OnLoad(TPDAUIEngine* engineIn, TPDAUIEngineElementPage* pageIn,
                                       TPDAUIEngineElement* parentIn, TPDAUIEngineXml* node, TFicheroITV* stream) {
  LoadKind<TPDAUIEngineElementLabel>(*this, engineIn, pageIn, parentIn, node, stream);
}

const TPDAUIEngineAttributeTable<TPDAUIEngineElementAnchor>& TPDAUIEngineElementAnchor::Attributes() {
  using K = TPDAUIEngineElementAnchor;
  using A = TPDAUIEngineAttribute<K>;
  static const TPDAUIEngineAttributeTable<K> table{
      A::Text("href", &K::href, 0),
  };
  return table;
}

void TPDAUIEngineElementAnchor::WriteCache(TFicheroITV& stream) {
  WriteKindCache<TPDAUIEngineElementLabel>(*this, stream);
}

// Writes: underlines its font for the label's paint while hovered, and puts it back.
void TPDAUIEngineElementAnchor::Paint(IDC& dc, int ox, int oy) {
  const bool own = font.underline;
  // Hover only ever adds the underline; an anchor whose font is underlined already looks the same
  // either way.
  if (hover) font.underline = true;
  TPDAUIEngineElementLabel::Paint(dc, ox, oy);
  font.underline = own;
}

void TPDAUIEngineElementAnchor::SetAttribute(const char* name, const char* value) {
  SetKindAttribute<TPDAUIEngineElementLabel>(*this, name, value);
}

DString TPDAUIEngineElementAnchor::GetAttribute(const char* name) {
  return GetKindAttribute<TPDAUIEngineElementLabel>(*this, name);
}

void TPDAUIEngineElementAnchor::CopyFrom(const TPDAUIEngineElement& other) {
  TPDAUIEngineElementLabel::CopyFrom(other);
  // A source of another kind hands over its label part only, and href stays as it was.
  if (const auto* source = dynamic_cast<const TPDAUIEngineElementAnchor*>(&other)) Attributes().Copy(*this, *source);
}
