// The data tree's list model: a node's children fetched from the engine
// and inserted as rows below it (recursively for nodes the engine marks
// expanded), collapse, the name filter, the remembered path of the
// selection, the info line and the per-row paint hook.
#include <algorithm>
#include <string>

#include "AppCommands.h"
#include "ConfigEngine.h"
#include "ElementoGPS.h"
#include "FoldedSearch.h"
#include "FontIG.h"
#include "IDC.h"
#include "PDAUIEngine.h"
#include "PageArbolDeDatos.h"
#include "RelojTierra.h"
#include "VisorPocket.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementListBox.h"
#include "pages/dialogs/TreeItem.h"
#include "pages/places/PlaceTexts.h"
#include "widgets/WidgetSupport.h"

namespace {

constexpr int kChildrenCapacity = 10;

// Blanks and tabs at either end go.
DString Trimmed(const DString& text) {
  const char* s = text.Get_str();
  size_t begin = 0, end = static_cast<size_t>(text.Length());
  while (begin < end && (s[begin] == ' ' || s[begin] == '\t')) ++begin;
  while (end > begin && (s[end - 1] == ' ' || s[end - 1] == '\t')) --end;
  return DString(std::string(s + begin, end - begin).c_str());
}

}  // namespace

int TPageArbolDeDatos::RowCount() const { return lstItems != nullptr ? lstItems->items.Count() : 0; }

// Rows are counted from 0 here, while the list's own indexes start at BaseIndex, so the offset is
// added in this one place. Callers can pass the -1 of FindRowIndex and get null.
TTreeItem* TPageArbolDeDatos::Row(int index) const {
  if (lstItems == nullptr || index < 0 || index >= RowCount()) return nullptr;
  return static_cast<TTreeItem*>(lstItems->items.At(lstItems->items.BaseIndex() + index));
}

int TPageArbolDeDatos::ColumnValue(int depth) const {
  return depth >= 0 && depth < kDepthValues ? columnValues[depth] : -1;
}

// Compares pointers only and never reads the object, so it also works for one the engine has
// already dropped.
int TPageArbolDeDatos::FindRowIndex(const TElementoGPS* object) const {
  for (int i = 0; i < RowCount(); ++i) {
    if (Row(i)->data == object) return i;
  }
  return -1;
}

// Null for the root even when the root line is shown.
TTreeItem* TPageArbolDeDatos::FindTreeItem(const TElementoGPS* object) const {
  if (object == root) return nullptr;
  return Row(FindRowIndex(object));
}

// A row's data pointer can outlive its engine object, so it is handed out only while Known accepts
// it. Callers see null both for no selection and for an object that is gone.
TElementoGPS* TPageArbolDeDatos::GetSelectedObject() const {
  const TTreeItem* row = lstItems != nullptr ? Row(lstItems->selectedIndex) : nullptr;
  auto* object = row != nullptr ? static_cast<TElementoGPS*>(row->data) : nullptr;
  return Known(object) ? object : nullptr;
}

// The page option comes first and forces 1. After it fetchFlag1 outranks fetchFlag2: with both on,
// the result is 0.
int TPageArbolDeDatos::GetFetchSettingFlag() const {
  if ((options & kOptionFetchSetting) != 0) return 1;
  const TConfig& config = app->EngineDoor().Config();
  if (config.fetchFlag1.IsOn()) return 0;
  return config.fetchFlag2.IsOn() ? 1 : 0;
}

int TPageArbolDeDatos::ExpandNodeBusy(TElementoGPS* object, bool asynchronous) {
  // The indicator lives as long as this call, including the nested expansions made in it.
  TRelojTierra busyIndicator(true);
  int count = 0;
  return ExpandNode(object, count, asynchronous);
}

// Finds the object's row, with -1 for a root that has no line of its own; the insertion itself is
// left to ExpandNodeAt.
int TPageArbolDeDatos::ExpandNode(TElementoGPS* object, int& count, bool asynchronous) {
  if (MapView() == nullptr || !Known(object) || lstItems == nullptr) return 0;
  const int rowIndex = object == root && showRootLine == 0 ? -1 : FindRowIndex(object);
  return ExpandNodeAt(object, rowIndex, count, asynchronous);
}

// Returns the number of rows inserted, nested ones included, while count grows only by the visible
// ones. InsertChildren calls back into this method for children that are marked expanded.
int TPageArbolDeDatos::ExpandNodeAt(TElementoGPS* object, int rowIndex, int& count, bool asynchronous) {
  TVisor_ZuntemapPocket* view = MapView();
  if (view == nullptr || !Known(object) || lstItems == nullptr) return 0;
  // A node other than the root without a row of its own has no place for
  // its children (its row went with a rebuild while its fetch was due).
  if (rowIndex < 0 && object != root) return 0;
  // The mark sits on the engine's object and not on the row, so the node opens again when its row
  // is rebuilt.
  object->flags |= kFlagElemExpandido;
  // For row 4 at level 1, the children go in from index 5 at level 2. Without a row, -1 means
  // append at the end, at level 0.
  int position = rowIndex < 0 ? -1 : rowIndex + 1;
  const int depth = rowIndex < 0 ? 0 : Row(rowIndex)->treeLevel + 1;
  if (rowIndex >= 0) Row(rowIndex)->expanded = true;
  TObtenHijosParams params;
  params.opciones[4] = fetchOption;
  params.opciones[5] = static_cast<uint8_t>(GetFetchSettingFlag());
  VectorP<TElementoGPS> fetched(kChildrenCapacity, kChildrenCapacity, false);
  // With the callback given, the engine may deliver children later through OnChildrenChanged,
  // which gets this page as its user pointer. Whatever is already in fetched is inserted now.
  childrenPending = view->Tree_Obten_Hijos(object, &fetched, params,
                                           asynchronous ? &TPageArbolDeDatos::OnChildrenChanged : nullptr, this)
                        ? 1
                        : 0;
  if (childrenPending != 0) engine->RefreshIfAnimating();
  // One value is held per depth, so the latest expansion at a depth sets the column for the rows
  // there.
  if (depth < kDepthValues) columnValues[depth] = params.valores[2];
  if (fetched.Count() > 0 && rowIndex >= 0) Row(rowIndex)->treeNode = true;
  // Must come before InsertChildren, which reads the children's expanded flags to decide what to
  // open. Otherwise the flags changed for a filter would shape the unfiltered tree.
  if (filter.IsEmpty()) RestoreSavedExpansions();
  // The path is re-opened and the info line written once the outermost
  // expansion is done: rows inserted in between would move its insert
  // position.
  ++expandNesting;
  const int inserted = InsertChildren(object, fetched, position, depth, count);
  --expandNesting;
  if (expandNesting == 0) {
    // ReopenPath can expand a node and so come back here. That ends, because each node's row is
    // marked expanded before its children go in and is then not expanded again.
    if (filter.IsEmpty()) ReopenPath();
    RefreshInfo();
  }
  return inserted;
}

// Inserts the children in list order, each followed by its own open subtree, before the next
// sibling. The result is the growth of the list, so nested rows are included.
int TPageArbolDeDatos::InsertChildren(TElementoGPS* object, const VectorP<TElementoGPS>& list, int position,
                                      int depth, int& count) {
  const bool filtering = !filter.IsEmpty();
  const DString wanted = folded_search::Needle(filter);
  const int before = RowCount();
  for (int i = 0; i < list.Count(); ++i) {
    TElementoGPS* child = list.At(list.BaseIndex() + i);
    if (!Known(child)) continue;
    // Taken before CreateTreeItem moves position on, so it is the index of the new row in both the
    // append and the insert case.
    const int at = position < 0 ? RowCount() : position;
    // Takes the count of CreateTreeItem, which includes hidden rows, and is dropped; visible rows
    // are counted at the end of the loop.
    int rowCount = 0;
    CreateTreeItem(child, position, depth, rowCount);
    TTreeItem* row = Row(at);
    if (filtering) {
      const bool matched = folded_search::Contains(row->label, wanted);
      // Children of a kTipoBaliza object stay visible whether or not their own names match.
      row->visible = matched || object->GetTipo() == kTipoBaliza;
      if (child->IsActive()) {
        // The old state is saved before the flag is forced, so that RestoreSavedExpansions can
        // undo it once the filter is gone.
        SaveExpansion(child);
        child->flags |= kFlagElemExpandido;
      }
      if (child->GetTipo() == kTipoBaliza) {
        SaveExpansion(child);
        // Runs after the test for active objects and overrides it: an active kTipoBaliza child
        // that does not match ends up closed.
        child->flags = matched ? uint8_t(child->flags | kFlagElemExpandido) : uint8_t(child->flags & ~kFlagElemExpandido);
      }
    }
    if ((child->flags & kFlagElemExpandido) != 0) {
      int visibleBelow = 0;
      // The child's row is known: no search for it.
      const int below = ExpandNodeAt(child, at, visibleBelow, true);
      // Steps over the subtree just inserted. A child put in at 5 moves position to 6, and 3 rows
      // below it move it to 9, where the next sibling goes.
      if (position >= 0) position += below;
      count += visibleBelow;
      // A node that does not match is still shown if something below it does, so that a match
      // keeps its parents in view.
      if (filtering && visibleBelow > 0) row->visible = true;
    }
    if (row->visible) ++count;
  }
  return RowCount() - before;
}

// A negative position appends and stays negative; otherwise the row goes in at position, which
// then moves on by one for the next sibling.
void TPageArbolDeDatos::CreateTreeItem(TElementoGPS* object, int& position, int depth, int& count) {
  auto* row = new TTreeItem(0, &resources);
  DString name;
  object->GetName(name);
  row->label = Trimmed(name);
  row->data = object;
  row->treeLevel = depth;
  row->descriptionShown = object->GetDescription(row->description, false);
  // Browsing gives a check box to every row, choosing only to objects that can be checked.
  if (mode == kBrowse || (mode == kChoose && object->IsCheckable())) {
    row->checkBoxShown = true;
    row->checked = object->IsActive() ? 1 : 0;
  }
  if (object->IsHiddenInTree()) row->visible = false;
  if (position < 0) {
    lstItems->items.Insert(row);
  } else {
    lstItems->items.Insert(row, lstItems->items.BaseIndex() + position);
    ++position;
  }
  ++count;
}

// Removes the rows below the node and returns how many went. The flag is cleared even if the node
// has no row, so a later rebuild leaves it closed.
int TPageArbolDeDatos::CollapseNode(TElementoGPS* object) {
  if (lstItems == nullptr) return 0;
  if (Known(object)) object->flags &= uint8_t(~kFlagElemExpandido);
  // Starting at the end means nothing is removed for an object without a row.
  int start = RowCount();
  int limit = 0;
  const int rowIndex = FindRowIndex(object);
  if (rowIndex >= 0 && !(object == root && showRootLine == 0)) {
    Row(rowIndex)->expanded = false;
    start = rowIndex + 1;
    limit = Row(rowIndex)->treeLevel;
  } else if (object == root) {
    start = 0;
    // Rows start at level 0, so a limit of -1 empties the list for a root without its own line.
    limit = -1;
  }
  int removed = 0;
  // The index stays put because later rows move up into it. With levels 0, 1, 2, 2, 1, collapsing
  // row 1 removes the two rows at level 2 and stops at the next level 1.
  while (start < RowCount() && Row(start)->treeLevel > limit) {
    lstItems->items.RemoveAt(lstItems->items.BaseIndex() + start);
    ++removed;
  }
  if (lstItems->selectedIndex >= RowCount()) lstItems->selectedIndex = RowCount() - 1;
  RefreshInfo();
  return removed;
}

// The engine's answer to an asynchronous fetch. The old rows are collapsed first so that children
// already shown do not appear twice, and the node's own fetch is then made without a callback, so
// it does not ask for another answer.
int TPageArbolDeDatos::OnChildrenChanged(void* user, TElementoGPS* object) {
  auto* page = static_cast<TPageArbolDeDatos*>(user);
  if (page == nullptr || page->closing != 0) return 0;
  page->CollapseNode(object);
  int count = 0;
  int result = 0;
  {
    TRelojTierra busyIndicator(true);
    result = page->ExpandNode(object, count, false);
  }
  page->childrenPending = 0;
  page->engine->RefreshIfAnimating();
  return result;
}

// Puts back only the expanded bit and leaves the other flags as they are now. Objects that are
// gone are skipped, and both containers are emptied together so that the next filter can save
// afresh.
void TPageArbolDeDatos::RestoreSavedExpansions() {
  for (int i = savedExpansions.Count() - 1; i >= 0; --i) {
    const ElemExpandido& saved = *savedExpansions.At(savedExpansions.BaseIndex() + i);
    if (!Known(saved.object)) continue;
    saved.object->flags = static_cast<uint8_t>((saved.object->flags & ~kFlagElemExpandido) | saved.expanded);
  }
  savedExpansions.Clear(true);
  savedObjects.clear();
}

void TPageArbolDeDatos::SaveExpansion(TElementoGPS* object) {
  // Only the first state per object is kept. A second pass under the filter would otherwise save
  // the flag that the filter itself had set.
  if (!savedObjects.insert(object).second) return;
  savedExpansions.Insert({object, static_cast<uint8_t>(object->flags & kFlagElemExpandido)});
}

// For "/A/B" it finds the row labelled A, expands it if closed, then looks for B from that row on.
// The last name is selected but not expanded. If a name is missing, the deepest row found is
// selected, or row 0 if there was none.
void TPageArbolDeDatos::ReopenPath() {
  if (path.IsEmpty() || RowCount() == 0) return;
  std::string rest(path.Get_str());
  int from = 0, matched = -1;
  while (!rest.empty()) {
    if (rest[0] == '/') rest.erase(0, 1);
    const size_t slash = rest.find('/');
    const std::string word = rest.substr(0, slash);
    rest = slash == std::string::npos ? std::string() : rest.substr(slash);
    int found = -1;
    for (int i = from; i < RowCount() && found < 0; ++i) {
      if (Row(i)->label.Strcmp(word.c_str()) == 0) found = i;
    }
    if (found < 0) break;
    matched = from = found;
    // The object is read from the row before expanding, since inserting children changes the list.
    auto* object = static_cast<TElementoGPS*>(Row(found)->data);
    if (!rest.empty() && !Row(found)->expanded && Known(object)) ExpandNodeBusy(object, true);
  }
  if (skipSelectionRestore == 0) SelectRow(std::max(matched, 0), true);
}

// Walks upwards from the selection and takes the nearest row of a lower level each time. With A at
// level 0, then B and C at level 1 and C selected, B is passed over and the path is "/A/C".
// Without a selected object the path stays empty.
void TPageArbolDeDatos::RebuildPath() {
  path = "";
  const int selected = lstItems != nullptr ? lstItems->selectedIndex : -1;
  if (GetSelectedObject() == nullptr) return;
  DString built("/");
  built << Row(selected)->label;
  int depth = Row(selected)->treeLevel;
  for (int i = selected - 1; i >= 0 && depth > 0; --i) {
    if (Row(i)->treeLevel >= depth) continue;
    depth = Row(i)->treeLevel;
    DString above("/");
    above << Row(i)->label << built;
    built = above;
  }
  path = built;
}

void TPageArbolDeDatos::ClearList() {
  // The rows a running move animation counts on go.
  move = TreeMoveAnimation();
  if (lstItems == nullptr) return;
  lstItems->items.Clear(true);
  lstItems->selectedIndex = -1;
}

// Counts visible rows, so the line agrees with what a filter leaves on screen and not with
// RowCount.
void TPageArbolDeDatos::RefreshInfo() {
  if (lstItems == nullptr) return;
  widgets::SetText(lblInfo, place_texts::CountText(*engine, lstItems->CountVisibleItems(), true));
  UpdateLayout();
  Invalidate();
}

// Reads the state from the engine's objects again; an object counts as checked if it is marked or
// active. Rows whose object is gone keep their old mark.
void TPageArbolDeDatos::RefreshChecks() {
  for (int i = 0; i < RowCount(); ++i) {
    auto* object = static_cast<TElementoGPS*>(Row(i)->data);
    if (!Known(object)) continue;
    Row(i)->checked = ((object->flags & kFlagElemMarcado) != 0 || object->IsActive()) ? 1 : 0;
  }
}

// Called with the page as its user pointer. The object is tested with Known before use, since a
// repaint may come after the engine has dropped it.
int TPageArbolDeDatos::PaintTreeRow(void* user, IDC& dc, const TRectIG&, int, int index, int, int, int) {
  auto* page = static_cast<TPageArbolDeDatos*>(user);
  if (page == nullptr || page->closing != 0) return 0;
  TTreeItem* row = page->Row(index);
  auto* object = row != nullptr ? static_cast<TElementoGPS*>(row->data) : nullptr;
  if (!page->Known(object)) return 0;
  TParamsPaintRow params;
  params.valorColumna = page->ColumnValue(row->treeLevel);
  const int painted = object->PaintRow(dc, 0, params);
  // When the object did not paint the row itself, its description is fetched again so that the
  // row's text is current.
  if (painted == 0) row->descriptionShown = object->GetDescription(row->description, true);
  return painted;
}
