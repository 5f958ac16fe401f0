#include "GadgetPolivalentDataItem.h"

#include "ConfigEngine.h"
#include "DataItemValue.h"
#include "WayfenApp.h"
#include "WidgetSupport.h"
#include "elements/PDAUIEngineElementAutoFitLabel.h"
#include "elements/PDAUIEngineElementPage.h"

TGadgetPolivalentDataItem::TGadgetPolivalentDataItem(TWayfenApp* appIn, int32_t field, bool bigIn,
                                                     int32_t chartDataIn)
    : app(appIn), fieldId(field), big(bigIn ? 1 : 0), chartData(chartDataIn) {
  style.borders[kStateNormal].width = 1;
  style.borders[kStateNormal].kind = 1;
}

void TGadgetPolivalentDataItem::OnLoad(TPDAUIEngine* engineIn, TPDAUIEngineElementPage* pageIn,
                                       TPDAUIEngineElement* parentIn, TPDAUIEngineXml* node, TFicheroITV* stream) {
  TPDAUIEngineElementBox::OnLoad(engineIn, pageIn, parentIn, node, stream);
  RemoveAllChildren();
  TDataItemRequest request;
  request.app = app;
  request.item = this;
  request.field = fieldId;
  request.big = big != 0;
  request.chartData = chartData;
  m_parts = BuildDataItemChild(request);
  const TPDAUIEngineBackground& back = style.backgrounds[kStateNormal];
  savedBackgroundKind = back.kind;
  savedBackgroundColour = static_cast<int32_t>(back.color.GetRGB());
}

bool TGadgetPolivalentDataItem::Refresh() {
  if (m_parts.show == TDataItemShow::kSelfDrawn) return false;
  const TValCampo value = widgets::ReadField(app, fieldId);
  const TColorIG colour = dataitem::TextColour(value, style.foregrounds[kStateNormal], false);
  switch (m_parts.show) {
    case TDataItemShow::kProgress:
      if (dataitem::ShowProgress(m_parts, *this, value, colour)) Relayout();
      return false;
    case TDataItemShow::kCoordinate: {
      if (m_parts.label == nullptr) return false;
      const bool grid = app != nullptr &&
                        app->engineInterface.Config().coordinateFormat.GetValor() == dataitem::kGridReferenceFormat;
      dataitem::ShowText(m_parts, grid && value.TieneValor() ? dataitem::GridReference(value.texto)
                                                             : dataitem::ValueText(value));
      return false;
    }
    default: return dataitem::ShowValue(m_parts, *this, value, colour, true);
  }
}

void TGadgetPolivalentDataItem::LayOutPage() {
  TPDAUIEngineElementPage* owner = GetPage();
  if (parent != nullptr) parent->Relayout();
  if (owner == nullptr) return;
  owner->UpdateLayout();
  // Everything may have moved: the page is painted whole.
  owner->Invalidate();
}

bool TGadgetPolivalentDataItem::RefreshAndMark() {
  const dataitem::TShownLook before = dataitem::LookOf(m_parts, *this);
  if (Refresh()) return true;
  // Also at the first paint: that paint may be one of another part of the
  // page, which leaves the item as it was.
  if (!(dataitem::LookOf(m_parts, *this) == before)) Invalidate();
  return false;
}

void TGadgetPolivalentDataItem::Paint(IDC& dc, int ox, int oy) {
  // The units label of the item's box changed its width: the page lays
  // out again, and this frame paints with the old places.
  if (refreshAtPaint) {
    if (Refresh()) LayOutPage();
  } else if (!m_refreshed) {
    RefreshShown();
  }
  TPDAUIEngineElementBox::Paint(dc, ox, oy);
}

void TGadgetPolivalentDataItem::RefreshShown() {
  m_refreshed = 1;
  if (m_parts.show == TDataItemShow::kSelfDrawn) {
    Invalidate();
    return;
  }
  if (RefreshAndMark()) LayOutPage();
}

TPDAUIEngineElement* TGadgetPolivalentDataItem::HitTest(int px, int py) {
  TPDAUIEngineElement* found = TPDAUIEngineElementBox::HitTest(px, py);
  if (found != nullptr) return found;
  if (px >= x && px < x + width && py >= y && py < y + height) return this;
  return nullptr;
}

void TGadgetPolivalentDataItem::OnContextMenu(int px, int py, bool& handled) {
  if (onContextMenuCommand.IsEmpty()) {
    handled = false;
    return;
  }
  TRectIG screen;
  GetAbsoluteRect(screen);
  contextMenuRaised = 1;
  handled = true;
  RaiseCommand(onContextMenuCommand, px + screen.left, py + screen.top, true);
}
