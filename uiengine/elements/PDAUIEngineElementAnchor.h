// A label that carries a link text and underlines itself under the
// pointer. It keeps the link for whoever reads it; a click raises its
// command like any element's.
#pragma once

#include "PDAUIEngineElementLabel.h"

class TPDAUIEngineElementAnchor : public TPDAUIEngineElementLabel {
 public:
  TPDAUIEngineElementAnchor();

  void OnLoad(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroITV* stream) override;
  // Underlined while the pointer is over it.
  void Paint(IDC& dc, int x, int y) override;
  void SetAttribute(const char* name, const char* value) override;
  DString GetAttribute(const char* name) override;
  void CopyFrom(const TPDAUIEngineElement& other) override;
  void WriteCache(TFicheroITV& stream) override;
  // The kind's own attributes.
  static const TPDAUIEngineAttributeTable<TPDAUIEngineElementAnchor>& Attributes();

  DString href;
};
