// The data item that a skin places by XML ("usercontrolPolivalentDataItem")
// with its field in the attribute "campo": the same children and values as
// the box gadget. Owned by its parent; the application outlives it.
#pragma once

#include <cstdint>

#include "DataItemChildren.h"
#include "elements/PDAUIEngineElementUserControl.h"

class TWayfenApp;

class TUserControlPolivalentDataItem : public TPDAUIEngineElementUserControl {
 public:
  explicit TUserControlPolivalentDataItem(TWayfenApp* app);

  void OnLoad(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroITV* stream) override;
  void Paint(IDC& dc, int x, int y) override;
  void OnContextMenu(int x, int y, bool& handled) override;
  void WriteCache(TFicheroITV& stream) override;

  const TDataItemParts& Parts() const { return m_parts; }

  TWayfenApp* app;
  int32_t fieldId = -1;
  uint8_t flag = 1;
  int32_t savedBackgroundColour = 0;
  int32_t savedBackgroundKind = 0;

 private:
  void Refresh();
  TDataItemParts m_parts;
};
