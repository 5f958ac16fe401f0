/*
 * A data item that builds its child parts at load and fills them from its field when painted. With
 * refreshAtPaint set, each paint refreshes the value; otherwise the first paint does it once and
 * later updates come through RefreshShown. Refresh returns true when the whole page needs a new
 * layout, and RefreshAndMark otherwise repaints the item only if its look changed. Loading must
 * come first, since the refresh works on the parts built there.
 */
#include "GadgetPolivalentDataItem.h"

#include "ConfigEngine.h"
#include "DataItemValue.h"
#include "WayfenApp.h"
#include "WidgetSupport.h"
#include "elements/PDAUIEngineElementAutoFitLabel.h"
#include "elements/PDAUIEngineElementPage.h"

TGadgetPolivalentDataItem::TGadgetPolivalentDataItem(TWayfenApp* appIn, int32_t field, bool bigIn,
                                                     int32_t chartDataIn)
    : TAppWidget(appIn), fieldId(field), big(bigIn ? 1 : 0), chartData(chartDataIn) {
  style.borders[kStateNormal].width = 1;
  style.borders[kStateNormal].kind = 1;
}

void TGadgetPolivalentDataItem::OnContentLoaded() {
  // Loading again starts from an empty item, so parts are not doubled; m_parts is replaced below
  // before anything else uses it.
  RemoveAllChildren();
  TDataItemRequest request;
  request.app = app;
  request.item = this;
  request.field = fieldId;
  request.big = big != 0;
  request.chartData = chartData;
  m_parts = BuildDataItemChild(request);
  // Read after the build, so that a background set while building is the one kept.
  dataitem::KeepBackground(*this, savedBackgroundKind, savedBackgroundColour);
}

void TGadgetPolivalentDataItem::TakeLookOf(const TPDAUIEngineElement& valueBox) {
  // Borders are taken for all states, but background and foreground only for the normal one; the
  // other states keep this item's own.
  for (int state = 0; state < kStateCount; ++state) style.borders[state] = valueBox.style.borders[state];
  style.backgrounds[kStateNormal] = valueBox.style.backgrounds[kStateNormal];
  style.foregrounds[kStateNormal] = valueBox.style.foregrounds[kStateNormal];
  SetMinimumSize(valueBox.minimumWidth, valueBox.minimumHeight);
  style.padding = valueBox.style.padding;
}

bool TGadgetPolivalentDataItem::Refresh() {
  if (m_parts.show == TDataItemShow::kSelfDrawn) return false;
  const TValCampo value = widgets::ReadField(app, fieldId);
  const TColorIG colour = dataitem::TextColour(value, style.foregrounds[kStateNormal], false);
  switch (m_parts.show) {
    case TDataItemShow::kProgress:
      // A change of rows concerns only the inside of this item, so it is laid out here and the
      // page is not asked to.
      if (dataitem::ShowProgress(m_parts, *this, value, colour)) Relayout();
      return false;
    case TDataItemShow::kCoordinate: {
      if (m_parts.label == nullptr) return false;
      const bool grid = app != nullptr && app->EngineDoor().Config().coordinateFormat.GetValor() ==
                                              dataitem::kGridReferenceFormat;
      // Regrouping needs a real text, so a field without value shows the usual dashes even in the
      // grid format.
      dataitem::ShowText(m_parts, grid && value.TieneValor() ? dataitem::GridReference(value.texto)
                                                             : dataitem::ValueText(value));
      return false;
    }
    default: return dataitem::ShowValue(m_parts, *this, value, colour, true);
  }
}

void TGadgetPolivalentDataItem::LayOutPage() {
  TPDAUIEngineElementPage* owner = GetPage();
  // The parent is told first, so that the page's layout pass below takes the new width into
  // account.
  if (parent != nullptr) parent->Relayout();
  if (owner == nullptr) return;
  owner->UpdateLayout();
  // Everything may have moved: the page is painted whole.
  owner->Invalidate();
}

bool TGadgetPolivalentDataItem::RefreshAndMark() {
  // Taken before the refresh overwrites the parts, or there would be nothing to compare with.
  const dataitem::TShownLook before = dataitem::LookOf(m_parts, *this);
  // No repaint is asked for here, because the caller answers true with LayOutPage, which repaints
  // the whole page.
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
  TAppWidget::Paint(dc, ox, oy);
}

bool TGadgetPolivalentDataItem::KeepsGroundNote() const {
  return true;
}

void TGadgetPolivalentDataItem::RefreshShown() {
  // Set before the work, so that a paint arriving during the layout does not start a second first
  // refresh.
  m_refreshed = 1;
  if (m_parts.show == TDataItemShow::kSelfDrawn) {
    // A self-drawn item has no label or bar whose look could be compared, so it is repainted
    // regardless.
    Invalidate();
    return;
  }
  if (RefreshAndMark()) LayOutPage();
}

TPDAUIEngineElement* TGadgetPolivalentDataItem::HitTest(int px, int py) {
  TPDAUIEngineElement* found = TAppWidget::HitTest(px, py);
  if (found != nullptr) return found;
  // Makes the gaps between the parts react as the item itself. The right and bottom edges are
  // outside: with x 10 and width 50, columns 10 to 59 count.
  if (px >= x && px < x + width && py >= y && py < y + height) return this;
  return nullptr;
}

void TGadgetPolivalentDataItem::OnContextMenu(int px, int py, bool& handled) {
  // Set before the command runs: its handlers look for the item that raised it.
  if (!onContextMenuCommand.IsEmpty()) contextMenuRaised = 1;
  handled = dataitem::RaiseContextMenu(*this, px, py);
}
