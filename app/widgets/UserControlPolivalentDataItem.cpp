#include "UserControlPolivalentDataItem.h"

#include "DataItemValue.h"
#include "FicheroITV.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineXml.h"
#include "WidgetSupport.h"

TUserControlPolivalentDataItem::TUserControlPolivalentDataItem(TWayfenApp* appIn) : app(appIn) {
  tagName = "usercontrol/usercontrolPolivalentDataItem";
  style.borders[kStateNormal].width = 0;
  style.borders[kStateNormal].kind = 0;
}

void TUserControlPolivalentDataItem::OnLoad(TPDAUIEngine* engineIn, TPDAUIEngineElementPage* pageIn,
                                            TPDAUIEngineElement* parentIn, TPDAUIEngineXml* node,
                                            TFicheroITV* stream) {
  TPDAUIEngineElementUserControl::OnLoad(engineIn, pageIn, parentIn, node, stream);
  if (stream != nullptr) {
    *stream >> fieldId;
  } else if (node != nullptr && node->HasAttribute("campo")) {
    fieldId = node->GetAttribute("campo", "").atoi();
  }
  if (engineIn == nullptr || engineIn->skinCompiling != 0) return;
  TDataItemRequest request;
  request.app = app;
  request.item = this;
  request.field = fieldId;
  request.userControl = true;
  m_parts = BuildDataItemChild(request);
  const TPDAUIEngineBackground& back = style.backgrounds[kStateNormal];
  savedBackgroundKind = back.kind;
  savedBackgroundColour = static_cast<int32_t>(back.color.GetRGB());
}

void TUserControlPolivalentDataItem::WriteCache(TFicheroITV& stream) {
  TPDAUIEngineElementUserControl::WriteCache(stream);
  stream << fieldId;
}

void TUserControlPolivalentDataItem::Refresh() {
  if (m_parts.show == TDataItemShow::kSelfDrawn || m_parts.child == nullptr) return;
  const TValCampo value = widgets::ReadField(app, fieldId);
  const TColorIG colour = dataitem::TextColour(value, style.foregrounds[kStateNormal], true);
  if (m_parts.show == TDataItemShow::kProgress) {
    if (dataitem::ShowProgress(m_parts, *this, value, colour)) Relayout();
    return;
  }
  dataitem::ShowValue(m_parts, *this, value, colour, false);
}

void TUserControlPolivalentDataItem::Paint(IDC& dc, int ox, int oy) {
  Refresh();
  TPDAUIEngineElementUserControl::Paint(dc, ox, oy);
}

void TUserControlPolivalentDataItem::OnContextMenu(int px, int py, bool& handled) {
  if (onContextMenuCommand.IsEmpty()) {
    handled = false;
    return;
  }
  TRectIG screen;
  GetAbsoluteRect(screen);
  handled = true;
  RaiseCommand(onContextMenuCommand, px + screen.left, py + screen.top, true);
}
