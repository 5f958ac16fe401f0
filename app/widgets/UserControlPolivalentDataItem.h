// The data item that a skin places by XML ("usercontrolPolivalentDataItem")
// with its field in the attribute "campo": the same children and values as
// the box gadget. Owned by its parent; the application outlives it.
#pragma once

#include <cstdint>

#include "AppWidget.h"
#include "DataItemChildren.h"

class TWayfenApp;

class TUserControlPolivalentDataItem : public TAppUserControl {
 public:
  explicit TUserControlPolivalentDataItem(TWayfenApp* app);

  void Paint(IDC& dc, int x, int y) override;
  void OnContextMenu(int x, int y, bool& handled) override;
  void WriteCache(TFicheroITV& stream) override;

  const TDataItemParts& Parts() const { return m_parts; }

  int32_t fieldId = -1;
  uint8_t flag = 1;
  int32_t savedBackgroundColour = 0;
  int32_t savedBackgroundKind = 0;

 protected:
  // The field: after the control's record, or the attribute "campo".
  void ReadOwnData(TPDAUIEngineXml* node, TFicheroITV* stream) override;
  // Builds the child of the field, except while the skin compiles.
  void OnContentLoaded() override;

 private:
  void Refresh();
  TDataItemParts m_parts;
};
