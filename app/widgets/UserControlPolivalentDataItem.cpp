/*
 * Shows the value of one data field through a child that is built to suit that field. The field
 * number comes from the skin's XML or its cached record and must be read before the content loads,
 * because it decides which child is built. After that each paint reads the field again and passes
 * the value to the child.
 */
#include "UserControlPolivalentDataItem.h"

#include "DataItemValue.h"
#include "FicheroITV.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineXml.h"
#include "WidgetSupport.h"

TUserControlPolivalentDataItem::TUserControlPolivalentDataItem(TWayfenApp* appIn)
    : TAppUserControl(appIn, "usercontrolPolivalentDataItem") {
  style.borders[kStateNormal].width = 0;
  style.borders[kStateNormal].kind = 0;
}

void TUserControlPolivalentDataItem::ReadOwnData(TPDAUIEngineXml* node, TFicheroITV* stream) {
  // The stream wins over the XML. With neither a stream nor the attribute, fieldId keeps its
  // earlier value, -1 from the start.
  if (stream != nullptr) {
    *stream >> fieldId;
  } else if (node != nullptr && node->HasAttribute("campo")) {
    fieldId = node->GetAttribute("campo", "").atoi();
  }
}

void TUserControlPolivalentDataItem::OnContentLoaded() {
  if (engine == nullptr || engine->skinCompiling != 0) return;
  TDataItemRequest request;
  request.app = app;
  request.item = this;
  request.field = fieldId;
  request.userControl = true;
  m_parts = BuildDataItemChild(request);
  dataitem::KeepBackground(*this, savedBackgroundKind, savedBackgroundColour);
}

void TUserControlPolivalentDataItem::WriteCache(TFicheroITV& stream) {
  // The base record goes first and the field after it; ReadOwnData relies on this order.
  TAppUserControl::WriteCache(stream);
  stream << fieldId;
}

void TUserControlPolivalentDataItem::Refresh() {
  if (m_parts.show == TDataItemShow::kSelfDrawn || m_parts.child == nullptr) return;
  const TValCampo value = widgets::ReadField(app, fieldId);
  const TColorIG colour = dataitem::TextColour(value, style.foregrounds[kStateNormal], true);
  if (m_parts.show == TDataItemShow::kProgress) {
    // ShowProgress returns true when its change calls for a new layout, which is done before the
    // base class paints.
    if (dataitem::ShowProgress(m_parts, *this, value, colour)) Relayout();
    return;
  }
  dataitem::ShowValue(m_parts, *this, value, colour, false);
}

void TUserControlPolivalentDataItem::Paint(IDC& dc, int ox, int oy) {
  Refresh();
  TAppUserControl::Paint(dc, ox, oy);
}

void TUserControlPolivalentDataItem::OnContextMenu(int px, int py, bool& handled) {
  handled = dataitem::RaiseContextMenu(*this, px, py);
}
