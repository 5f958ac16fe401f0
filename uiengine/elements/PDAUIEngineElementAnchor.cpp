#include "PDAUIEngineElementAnchor.h"

#include <cstring>

#include "FicheroITV.h"
#include "base/PDAUIEngineAttributeTable.h"

TPDAUIEngineElementAnchor::TPDAUIEngineElementAnchor() {
  static const DString kTag = DString::Interned("anchor");
  tagName = kTag;
  isFocusable = true;
  style.foregrounds[kStateNormal] = TColorIG(0xFF0000u);
  style.foregrounds[kStateHover] = TColorIG(0xFF0000u);
}

void TPDAUIEngineElementAnchor::OnLoad(TPDAUIEngine* engineIn, TPDAUIEngineElementPage* pageIn,
                                       TPDAUIEngineElement* parentIn, TPDAUIEngineXml* node, TFicheroITV* stream) {
  TPDAUIEngineElementLabel::OnLoad(engineIn, pageIn, parentIn, node, stream);
  if (stream != nullptr) Attributes().Read(*this, *stream);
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
  TPDAUIEngineElementLabel::WriteCache(stream);
  Attributes().Write(*this, stream);
}

void TPDAUIEngineElementAnchor::Paint(IDC& dc, int ox, int oy) {
  const bool own = font.underline;
  if (hover) font.underline = true;
  TPDAUIEngineElementLabel::Paint(dc, ox, oy);
  font.underline = own;
}

void TPDAUIEngineElementAnchor::SetAttribute(const char* name, const char* value) {
  if (name == nullptr || value == nullptr) return;
  if (Attributes().Set(*this, name, value) == nullptr) TPDAUIEngineElementLabel::SetAttribute(name, value);
}

DString TPDAUIEngineElementAnchor::GetAttribute(const char* name) {
  DString out;
  if (name != nullptr && !Attributes().Get(*this, name, out)) out = TPDAUIEngineElementLabel::GetAttribute(name);
  return out;
}

void TPDAUIEngineElementAnchor::CopyFrom(const TPDAUIEngineElement& other) {
  TPDAUIEngineElementLabel::CopyFrom(other);
  if (const auto* source = dynamic_cast<const TPDAUIEngineElementAnchor*>(&other)) Attributes().Copy(*this, *source);
}
