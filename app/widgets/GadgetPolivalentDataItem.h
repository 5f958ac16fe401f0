// A data item that pages build in code: one engine field shown as its value
// and unit, or through the widget the field calls for (compass, arrow,
// manoeuvre, speed limit, scale bar ...). Owned by the box it is added to;
// the application outlives it.
#pragma once

#include <cstdint>

#include "AppWidget.h"
#include "DataItemChildren.h"
#include "elements/PDAUIEngineElementBox.h"

class TWayfenApp;

class TGadgetPolivalentDataItem : public TAppWidget<TPDAUIEngineElementBox> {
 public:
  TGadgetPolivalentDataItem(TWayfenApp* app, int32_t fieldId, bool big, int32_t chartData);

  void Paint(IDC& dc, int x, int y) override;
  // Paint reads the field and then paints as a plain box.
  bool KeepsGroundNote() const override;
  TPDAUIEngineElement* HitTest(int px, int py) override;
  void OnContextMenu(int x, int y, bool& handled) override;

  const TDataItemParts& Parts() const { return m_parts; }
  // The field read into what the item shows between paints: the item is
  // marked for the next paint when that changed (the whole page when the
  // page lays out again), and always when it draws the field itself.
  void RefreshShown();
  // Takes the look of the value box it replaces on a page: its borders,
  // normal background and foreground, minimum size and padding.
  void TakeLookOf(const TPDAUIEngineElement& valueBox);

  int32_t fieldId;
  // The creating pages' flag; the item itself does not read it.
  uint8_t pageFlag = 1;
  uint8_t big;
  int32_t chartData;
  int32_t savedBackgroundColour = 0;
  int32_t savedBackgroundKind = 0;
  // Set when the item raised its context-menu command; the pages clear it.
  uint8_t contextMenuRaised = 0;
  // Whether each paint reads the field; else the page refreshes the item
  // (RefreshShown) and a paint reads it only the first time.
  uint8_t refreshAtPaint = 1;

 protected:
  // Builds the child of the field in place of any loaded ones.
  void OnContentLoaded() override;

 private:
  // Refreshes the child from the field; true when the page must lay out.
  bool Refresh();
  // Refresh, and the item marked for the next paint when what it shows
  // changed; true when the page must lay out.
  bool RefreshAndMark();
  // Lays the page out again after a refresh that changed a units label.
  void LayOutPage();
  TDataItemParts m_parts;
  uint8_t m_refreshed = 0;
};
