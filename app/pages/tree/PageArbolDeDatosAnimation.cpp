// The data tree's row-move animation. When the engine announces a new
// object (event argument "DM_loadAnim") that has no row yet but is linked
// to an object that has one, a row for it is inserted at its future place
// and a copy of that row glides there from the linked object's row, while
// its place opens up. Each paint of the list takes one step; when the time
// is up the list is rebuilt from the root.
#include <algorithm>
#include <cmath>

#include "ConfigEngine.h"
#include "ElementoGPS.h"
#include "PDAUIEngine.h"
#include "PageArbolDeDatos.h"
#include "RectIG.h"
#include "VisorPocket.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementListBox.h"
#include "pages/dialogs/TreeItem.h"
#include "windows.h"

namespace {

// The root's children are fetched again to find the object's place.
constexpr int kRootChildrenCapacity = 1000;
// The object goes one row further down.
constexpr int kFlagOneRowLower = 0x20;
// The depth of the row inserted for the moving object.
constexpr int kMovingRowDepth = -1;
// The distance a row travels when it has no target row, in pixels.
constexpr float kDistanceWithoutTarget = 33.0f;
// Pixels per millisecond at UI scale 1.
constexpr float kSpeed = 0.23f;
constexpr float kShortestMs = 10.0f;
constexpr float kLongestMs = 2999.0f;

float Ease(float t) {
  if (t < 0.5f) return 2.0f * t * t;
  const float rest = 1.0f - t;
  return 1.0f - 2.0f * rest * rest;
}

}  // namespace

int TPageArbolDeDatos::HasAnimation() {
  const int base = TPDAUIEngineElementPage::HasAnimation();
  return base != 0 ? base : (move.active != 0 ? 1 : 0);
}

void TPageArbolDeDatos::ResetMoveAnimation() {
  for (int i = 0; i < RowCount(); ++i) Row(i)->ownHeight = -1;
  move = TreeMoveAnimation();
}

bool TPageArbolDeDatos::StartMoveAnimation(const TPDAUIEngineCommand& event) {
  if (!app->EngineDoor().Config().loadAnimation.IsOn() || lstItems == nullptr || !Known(root)) return false;
  auto* object = static_cast<TElementoGPS*>(event.data);
  if (!Known(object)) return false;
  TElementoGPS* linked = TTablaLinksElemGPS::GetOtro(object);
  if (!Known(linked) || object->GetParentObject() == nullptr || linked->GetParentObject() == nullptr) return false;
  const int source = FindRowIndex(linked);
  if (source < 0 || FindRowIndex(object) >= 0) return false;
  Watch alive(this);
  const int target = MoveTargetRow(*object, event.y);
  // The engine may have dropped either object or this page meanwhile.
  if (!alive.PageAlive() || target < 0 || !Known(object) || FindRowIndex(linked) != source) return false;
  ResetMoveAnimation();
  move.sourceRow = source;
  move.rangeEnd = source + 1;
  while (move.rangeEnd < RowCount() && Row(move.rangeEnd)->treeLevel > Row(source)->treeLevel) ++move.rangeEnd;
  move.hideSource = linked->IsHiddenInTree() ? 1 : 0;
  int position = target, count = 0;
  CreateTreeItem(object, position, kMovingRowDepth, count);
  if (move.sourceRow >= target) {
    ++move.sourceRow;
    ++move.rangeEnd;
  }
  move.targetRow = target;
  Row(target)->ownHeight = 0;
  SelectRow(target, false);
  move.selectAtEnd = (event.y & kFlagOneRowLower) != 0 ? 0 : target;
  move.startTick = GetTickCount();
  move.active = 1;
  RefreshInfo();
  engine->RefreshIfAnimating();
  return true;
}

int TPageArbolDeDatos::MoveTargetRow(const TElementoGPS& object, int flags) {
  TVisor_ZuntemapPocket* view = MapView();
  if (view == nullptr) return -1;
  TObtenHijosParams params;
  params.opciones[4] = fetchOption;
  params.opciones[5] = static_cast<uint8_t>(GetFetchSettingFlag());
  VectorP<TElementoGPS> rootChildren(kRootChildrenCapacity, kRootChildrenCapacity, false);
  view->Tree_Obten_Hijos(root, &rootChildren, params, nullptr, this);
  if (params.valores[2] != -1) return -1;
  auto place = [&rootChildren](const TElementoGPS* child) {
    const int found = rootChildren.IndexOf(child);
    return found < 0 ? -1 : found - rootChildren.BaseIndex();
  };
  int index = place(&object);
  if (index < 0) {
    const int parentIndex = place(object.GetParentObject());
    if (parentIndex < 0) return -1;
    index = parentIndex + 1;
  }
  int row = TopLevelRow(index);
  if ((flags & kFlagOneRowLower) != 0) ++row;
  return std::min(row, RowCount());
}

int TPageArbolDeDatos::TopLevelRow(int n) const {
  // Under a root line the root's children are one level deeper.
  const bool rootLine = showRootLine != 0 && RowCount() > 0 && Row(0)->data == root;
  const int first = rootLine ? 1 : 0;
  const int depth = rootLine ? Row(0)->treeLevel + 1 : 0;
  int seen = 0;
  for (int i = first; i < RowCount(); ++i) {
    if (Row(i)->treeLevel > depth) continue;
    if (seen++ == n) return i;
  }
  return RowCount();
}

int TPageArbolDeDatos::AfterPaintTreeList(void* user, IDC& dc, const TRectIG& rect, int, int, int, int, int) {
  auto* page = static_cast<TPageArbolDeDatos*>(user);
  if (page == nullptr || page->closing != 0 || page->move.active == 0 || page->lstItems == nullptr) return 0;
  if (page->move.duration >= TreeMoveAnimation::kDurationUnset) page->MeasureMove();
  page->PaintMovingRow(dc, TPointIG(rect.left, rect.top));
  page->StepMoveAnimation();
  return 1;
}

// On the first step, where the rows were just laid out: the travel and the time it takes.
void TPageArbolDeDatos::MeasureMove() {
  const int scroll = static_cast<int>(lstItems->scrollBar.position);
  // The rows' places, wherever they lie: a row out of view is not painted.
  const TTreeItem* source = Row(move.sourceRow);
  const TTreeItem* target = Row(move.targetRow);
  move.startTop = source != nullptr ? lstItems->ItemCell(move.sourceRow).top + scroll : 0;
  float distance = kDistanceWithoutTarget;
  if (target != nullptr) {
    move.endTop = lstItems->ItemCell(move.targetRow).top + scroll;
    // A source above the target that shrinks away pulls the target up.
    if (move.hideSource != 0 && move.sourceRow < move.targetRow) {
      move.endTop -= lstItems->rowHeight * (move.rangeEnd - move.sourceRow);
    }
    distance = static_cast<float>(std::abs(move.endTop - move.startTop));
  } else {
    move.endTop = move.startTop + static_cast<int>(kDistanceWithoutTarget);
  }
  move.currentTop = move.startTop;
  const float scale = std::max(UiScale(), 0.01f);
  move.duration = std::clamp(distance / (scale * kSpeed), kShortestMs, kLongestMs);
}

void TPageArbolDeDatos::PaintMovingRow(IDC& dc, const TPointIG& origin) {
  TTreeItem* target = Row(move.targetRow);
  if (target == nullptr) return;
  const TRectIG kept = target->itemRect;
  const int top = move.currentTop - static_cast<int>(lstItems->scrollBar.position);
  target->itemRect = TRectIG(kept.left, top, kept.right, top + lstItems->rowHeight);
  lstItems->PaintItem(dc, origin, *target, move.targetRow);
  target->itemRect = kept;
}

void TPageArbolDeDatos::StepMoveAnimation() {
  const float elapsed = static_cast<float>(GetTickCount() - move.startTick);
  if (elapsed > move.duration) {
    move.active = 0;
    move.finishing = 1;
    // The rebuild runs from the queue: the list is still painting.
    engine->PostEvent(TPDAUIEngineCommand(this, kMoveAnimationEnded));
    return;
  }
  move.eased = Ease(elapsed / move.duration);
  move.inverse = 1.0f - move.eased;
  move.currentTop = move.startTop + static_cast<int>(std::lround(static_cast<float>(move.endTop - move.startTop) * move.eased));
  SetMoveRowHeights();
  FollowMovingRow();
}

void TPageArbolDeDatos::SetMoveRowHeights() {
  const int rowHeight = lstItems->rowHeight;
  if (TTreeItem* target = Row(move.targetRow)) {
    target->ownHeight = static_cast<int>(static_cast<float>(rowHeight) * move.eased);
  }
  const int shrunk = static_cast<int>(static_cast<float>(rowHeight) * move.inverse);
  for (int i = move.sourceRow; i < move.rangeEnd; ++i) {
    if (TTreeItem* row = Row(i)) row->ownHeight = move.hideSource != 0 ? shrunk : -1;
  }
}

// A moving row that leaves the view takes the view along.
void TPageArbolDeDatos::FollowMovingRow() {
  TPDAUIEngineElementVScrollBar& bar = lstItems->scrollBar;
  const float top = static_cast<float>(move.currentTop);
  const float bottom = top + static_cast<float>(lstItems->rowHeight);
  const float extent = static_cast<float>(std::max(lstItems->rowHeight, bar.viewExtent));
  float wanted = bar.position;
  if (top < bar.position) wanted = top;
  else if (bottom > bar.position + extent) wanted = bottom - extent;
  bar.position = std::clamp(wanted, 0.0f, std::max(0.0f, bar.MaximumPosition()));
}

void TPageArbolDeDatos::FinishMoveAnimation(TPDAUIEngineCommand&) {
  if (move.finishing == 0 || closing != 0) return;
  if (TTreeItem* source = Row(move.sourceRow); source != nullptr && move.hideSource != 0) source->visible = false;
  if (TTreeItem* target = Row(move.targetRow)) target->ownHeight = -1;
  const int select = move.selectAtEnd;
  ResetMoveAnimation();
  if (!Known(root)) {
    Close(0);
    return;
  }
  Watch alive(this);
  ClearList();
  if (showRootLine != 0) {
    int position = -1, count = 0;
    CreateTreeItem(root, position, 0, count);
  }
  ExpandNodeBusy(root, true);
  if (!alive.PageAlive() || closing != 0) return;
  SelectRow(std::min(select, RowCount() - 1), true);
  TPDAUIEngineCommand changed(this, "listboxSelectedIndexChanged");
  OnCommand(changed);
}
