#include "PDAUIEngineElementAnchor.h"

#include <cstring>

#include "FicheroITV.h"

TPDAUIEngineElementAnchor::TPDAUIEngineElementAnchor() {
  tagName = "anchor";
  isFocusable = true;
  style.foregrounds[kStateNormal] = TColorIG(0xFF0000u);
  style.foregrounds[kStateHover] = TColorIG(0xFF0000u);
}

void TPDAUIEngineElementAnchor::OnLoad(TPDAUIEngine* engineIn, TPDAUIEngineElementPage* pageIn,
                                       TPDAUIEngineElement* parentIn, TPDAUIEngineXml* node, TFicheroITV* stream) {
  TPDAUIEngineElementLabel::OnLoad(engineIn, pageIn, parentIn, node, stream);
  if (stream != nullptr) *stream >> href;
}

void TPDAUIEngineElementAnchor::WriteCache(TFicheroITV& stream) {
  TPDAUIEngineElementLabel::WriteCache(stream);
  stream << href;
}

void TPDAUIEngineElementAnchor::Paint(IDC& dc, int ox, int oy) {
  const bool own = font.underline;
  if (hover) font.underline = true;
  TPDAUIEngineElementLabel::Paint(dc, ox, oy);
  font.underline = own;
}

void TPDAUIEngineElementAnchor::SetAttribute(const char* name, const char* value) {
  if (name != nullptr && value != nullptr && std::strcmp(name, "href") == 0) href = value;
  else TPDAUIEngineElementLabel::SetAttribute(name, value);
}

DString TPDAUIEngineElementAnchor::GetAttribute(const char* name) {
  if (name != nullptr && std::strcmp(name, "href") == 0) return href;
  return TPDAUIEngineElementLabel::GetAttribute(name);
}

void TPDAUIEngineElementAnchor::CopyFrom(const TPDAUIEngineElement& other) {
  TPDAUIEngineElementLabel::CopyFrom(other);
  if (const auto* source = dynamic_cast<const TPDAUIEngineElementAnchor*>(&other)) href = source->href;
}
