// A row of the data tree: a list row that stands for one engine data object
// (its data pointer, a TElementoGPS* the engine owns) and takes its icon and
// its expander from that object just before it is first drawn.
#pragma once

#include <cstdint>

#include "elements/PDAUIEngineElementListBox.h"

class TPDAUIEngineResourceManager;

class TTreeItem : public TPDAUIEngineElementListBox::ListBoxItem {
 public:
  // skin: where icons named by the object are looked up; not owned, and it
  // must outlive the row (the tree page's own resources, which outlive its
  // list). Without one the row shows only icons the object hands over.
  explicit TTreeItem(int32_t value = 0, TPDAUIEngineResourceManager* skin = nullptr);

  // Loads the icon and the expandable mark the first time, and again when
  // forced. A row whose object the engine no longer knows shows neither.
  void PrepareToPaint(bool force) override;

  TPDAUIEngineResourceManager* resources;
  // 1 once the icon has been loaded.
  uint8_t iconLoaded = 0;
};
