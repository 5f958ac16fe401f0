// A scrolling box of repeated items whose current item follows the focus,
// and its item box. The owner of an item may give it a height function and
// a painter, so that many rows need no child elements of their own.
#pragma once

#include "PDAUIEngineElementBox.h"

class TPDAUIEngineElementRepeaterItem;

// Paints the item in (left, top, right, bottom) of dc.
using TRepeaterPaint = void (*)(void* user, TPDAUIEngineElementRepeaterItem* item, IDC* dc, int left, int top,
                                int right, int bottom, int flags);
// Writes the item's height for a width; false: measure the item as a box.
using TRepeaterHeight = bool (*)(void* user, const TPDAUIEngineElementRepeaterItem* item, int width, int* height);

class TPDAUIEngineElementRepeater : public TPDAUIEngineElementBox {
 public:
  TPDAUIEngineElementRepeater();

  void OnLoad(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroITV* stream) override;
  void Paint(IDC& dc, int x, int y) override;
  void OnMouseDown(int x, int y, int button, int a, int b) override;
  void OnMouseUp(int x, int y, int button, bool& handled) override;
  void CopyFrom(const TPDAUIEngineElement& other) override;
  void WriteCache(TFicheroITV& stream) override;
  // The kind's own attributes.
  static const TPDAUIEngineAttributeTable<TPDAUIEngineElementRepeater>& Attributes();

  // -1 when the index is not one of the children.
  int GetCurrentIndex() const;
  // Out of range: -1 for 0 or below, else the last index.
  void SetCurrentIndex(int index);
  // To the end of the content when the scroll bar shows, else to the top.
  void ScrollToEnd();

  int32_t currentIndex = -1;

 private:
  // The last child that has the focus, or -1.
  int FocusedChildIndex();

  // Where the last Paint drew from: taps are handed on in those coordinates.
  int32_t paintOriginX = 0;
  int32_t paintOriginY = 0;
};

class TPDAUIEngineElementRepeaterItem : public TPDAUIEngineElementBox {
 public:
  TPDAUIEngineElementRepeaterItem();

  int GetPreferredHeight(int availableWidth) const override;
  void Paint(IDC& dc, int x, int y) override;
  void OnMouseDown(int x, int y, int button, int a, int b) override;
  void OnMouseUp(int x, int y, int button, bool& handled) override;

  TRepeaterPaint paintCallback = nullptr;
  void* paintUserData = nullptr;
  TRepeaterHeight heightCallback = nullptr;
  void* heightUserData = nullptr;
};
