// A strip of square pictures (state icons) showing the one chosen by index.
#pragma once

#include "PDAUIEngineElementImageBox.h"

class TPDAUIEngineElementImageList : public TPDAUIEngineElementImageBox {
 public:
  TPDAUIEngineElementImageList();

  void OnLoad(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroITV* stream) override;
  int GetPreferredHeight(int availableWidth) const override;
  int GetPreferredWidth(int availableHeight) const override;
  void Paint(IDC& dc, int x, int y) override;
  void SetAttribute(const char* name, const char* value) override;
  DString GetAttribute(const char* name) override;
  void CopyFrom(const TPDAUIEngineElement& other) override;
  void WriteCache(TFicheroITV& stream) override;
  // The kind's own attributes.
  static const TPDAUIEngineAttributeTable<TPDAUIEngineElementImageList>& Attributes();
  float ImageScale() const override;

  // Negative indices show the first picture; repaints on a change.
  void SetSelectedIndex(int index);

  int32_t selectedIndex = 0;

 private:
  float listImageScale = 0.0f;
};
