// The content of a list as last painted, kept between frames. The rows'
// pixels are kept in a ring of the content's height: a frame where the list
// only scrolled turns the ring by the scroll and paints afresh only the
// strips at the content's edges, where rows come into view or go out of it.
// Anything else that changes what the rows show (a row's text, icon, check
// or state, the rows' places, the list's look, a picture's pixels) paints
// the rows straight to the target, so that a list whose rows change at
// every frame never pays for the ring; the next frame that shows the same
// rows paints them into the ring again.
#pragma once

#include <vector>

#include "IDC.h"
#include "PDAUIEngineElementListBox.h"
#include "PDAUIEnginePreparedPictures.h"


// What every row's pixels depend on besides the row itself.
struct TPDAUIEngineElementListBox::PaintCacheListLook {
  int width = 0;
  int height = 0;
  TRectIG content;
  uint32_t frameColour = 0;
  int frameState = 0;
  int align = 0;
  int indent = 0;
  int32_t rowHeight = 0;
  uint32_t rowsGeneration = 0;
  int count = 0;
  bool showImage = false;
  bool showLabel = false;
  bool darkness = false;
  float uiScale = 0.0f;
  const void* skin = nullptr;
  int32_t skinVersion = 0;
  TPDAUIEngineFontDescription font;
  TPDAUIEngineFontDescription descriptionFont;
  bool operator==(const PaintCacheListLook& other) const;
};
// What a row's pixels depend on, taken after the row prepared itself.
struct TPDAUIEngineElementListBox::PaintCacheRowLook {
  int index = -1;
  const ListBoxItem* item = nullptr;
  DString label;
  DString description;
  const TDibIG* image = nullptr;
  int32_t checked = 0;
  int32_t treeLevel = 0;
  int32_t textAlign = 0;
  uint32_t bits = 0;
  // The page's row hook painted part of it: its pixels are never reused.
  bool hookPainted = false;
  bool operator==(const PaintCacheRowLook& other) const;
  // label and description: the parts of the item's texts the row shows.
  static PaintCacheRowLook Of(const ListBoxItem& item, const DString& label, const DString& description, int index,
                              bool selected, bool pressed, bool hookPainted);
};

struct TPDAUIEngineElementListBox::PaintCache {
  using ListLook = PaintCacheListLook;
  using RowLook = PaintCacheRowLook;

  // A fresh ring for content of the size and spare lines past its bottom;
  // false when it cannot be made.
  bool Resize(int width, int height, int spare);
  // Blits the content's lines of the ring to dc with the content's top left
  // corner at (left, top).
  void Blit(IDC& dc, int left, int top) const;
  // Lines past the content's bottom the ring can keep.
  int Spare() const { return ring.AbsHeight() - shown; }
  // The kept pixels and rows serve no more; the pictures stay to be checked.
  void Forget() {
    valid = false;
    below = 0;
    rows.clear();
  }

  TDibIG ring;
  IDC dc;
  // The ring's row that holds the content's top row.
  int ringTop = 0;
  // The content's height: the lines blitted.
  int shown = 0;
  // Lines past the content's bottom that hold what the rows in view draw
  // there, kept so that a row coming into view a part at a time is painted
  // whole once.
  int below = 0;
  int scroll = 0;
  bool valid = false;
  // How far a row's drawing may reach out of its cell when last painted.
  int reach = 0;
  ListLook look;
  std::vector<RowLook> rows;
  // The pictures the rows drew.
  TPDAUIEnginePictureSnapshots pictures;
};
