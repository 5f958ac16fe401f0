// What the user does on the data tree: a tap on a row, on its expander or
// on its check box, and the name filter.
#include <algorithm>

#include "ComandasZuntemap.h"
#include "ConfigEngine.h"
#include "ElementoGPS.h"
#include "PDAUIEngine.h"
#include "PageArbolDeDatos.h"
#include "VisorPocket.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementListBox.h"
#include "pages/dialogs/TreeItem.h"
#include "skin/PDAUIEngineSkinNames.h"

namespace {

// The tap that only selects: never a single command run on the object.
const char kAvoidSingleClick[] = "avoidSingleClick";
constexpr int kQueltEnter = -13;
constexpr int kNoticeSeconds = 1;
// The find box filters from this many characters on.
constexpr int kFindMinimum = 2;
constexpr uint32_t kSingleCommandFlags = 1024;

// A plain tap on the name of one of these three kinds works like a tap on the expander, so
// RowTapped never reaches its check box branch for them unless the tap only selects.
bool OpensLikeAnExpander(const TElementoGPS& object) {
  const int kind = object.GetTipo();
  return kind == kTipoManagerFiles || kind == kTipoRemoteProvider || kind == kTipoRemoteGroup;
}

// Inner blanks stay: "  ab c " has its first other character at 2 and its last at 5, so substr(2,
// 4) gives "ab c". Text of blanks alone gives an empty string, which ApplyFilter takes as no
// filter.
DString TrimmedText(const DString& text) {
  std::string s(text.Get_str());
  const size_t begin = s.find_first_not_of(" \t");
  if (begin == std::string::npos) return DString();
  const size_t end = s.find_last_not_of(" \t");
  return DString(s.substr(begin, end - begin + 1).c_str());
}

}  // namespace

// An index outside the list leaves the selection as it was, so this cannot be used to clear it.
// Only the list's fields change; no selection command is sent from here.
void TPageArbolDeDatos::SelectRow(int index, bool scroll) {
  if (lstItems == nullptr || index < 0 || index >= RowCount()) return;
  lstItems->selectedIndex = index;
  if (scroll) lstItems->EnsureItemVisible(index);
  lstItems->Invalidate();
}

// The order of the tests decides what a tap means: enter in the chooser, expander, picking a name,
// the single command of an active object, and last the check box.
void TPageArbolDeDatos::RowTapped(TPDAUIEngineCommand& event) {
  const bool avoidSingle = event.argument.Strcmp(kAvoidSingleClick) == 0;
  if (skin_names::IsSkinOfKind(engine->skinSettings.skinName, skin_names::kQuelt) && mode == kChoose &&
      event.x == kQueltEnter) {
    TPDAUIEngineCommand ok(this, "ok");
    OnCommand(ok);
    return;
  }
  TElementoGPS* object = GetSelectedObject();
  if (object == nullptr) return;
  if (OpensLikeAnExpander(*object) && !avoidSingle) {
    ExpanderTapped();
    return;
  }
  // Choosing with an accept button, a tap on a name picks that row (a
  // folder opens or closes); only its check box shows or hides the object.
  if (mode == kChoose && showOk != 0 && !avoidSingle) {
    if (object->HasChildren()) ExpanderTapped();
    return;
  }
  if (object->IsActive()) {
    scratchCommands.Clear(true);
    app->EngineDoor().GetContextMenuMapa(scratchCommands, kSingleCommandFlags, object);
    // The shortcut needs exactly one command. With none or several, the tap falls through and
    // toggles the check box.
    if (scratchCommands.Count() == 1 && showOk == 0 && !avoidSingle) {
      const TItemComanda& item = *scratchCommands.At(scratchCommands.BaseIndex());
      TPDAUIEngineCommand reply(this, "menuItemSingleClick");
      reply.x = item.idComanda;
      // Copied before the command runs, so the text passed on stays valid even if scratchCommands
      // is cleared meanwhile.
      const DString argument(item.parametro);
      app->ExecuteAppCommand(item.idComanda, &reply, -1, argument.Get_str());
      return;
    }
  }
  if (busy == 0) CheckToggled();
}

// A selected object implies a row at selectedIndex, which is why row is used without a null test
// until CheckToggled has run.
void TPageArbolDeDatos::ExpanderTapped() {
  TElementoGPS* object = GetSelectedObject();
  if (object == nullptr) return;
  const int rowIndex = lstItems->selectedIndex;
  TTreeItem* row = Row(rowIndex);
  bool checkedFirst = false;
  Watch alive(this);
  // A folder of files that is off is switched on before it opens.
  if (object->GetTipo() == kTipoManagerFiles && object->IsCheckable() && row->checked == 0) {
    checkedFirst = true;
    CheckToggled();
    if (!alive.PageAlive()) return;
    // Toggling the check can remove or rebuild rows, so the earlier row pointer and index no
    // longer count; the row is looked up again by its object.
    row = Row(FindRowIndex(object));
    if (row == nullptr || !Known(object)) return;
  }
  if (row->expanded) {
    CollapseNode(object);
    lstItems->EnsureItemVisible(FindRowIndex(object));
  } else if (!checkedFirst) {
    ExpandNodeBusy(object, true);
    if (!alive.PageAlive()) return;
    ScrollToChildren(FindRowIndex(object));
  }
  if (TTreeItem* shown = Row(FindRowIndex(object))) shown->PrepareToPaint(true);
  lstItems->Invalidate();
}

// With a height of 200 and rows of 40, fit is 5. For row 3 the loop stops before index 7, so last
// is at most 6, or the end of the subtree if that comes sooner.
void TPageArbolDeDatos::ScrollToChildren(int rowIndex) {
  if (rowIndex < 0 || lstItems == nullptr) return;
  const int rowStep = std::max(1, lstItems->rowHeight);
  const int fit = std::max(1, lstItems->height / rowStep);
  const int depth = Row(rowIndex)->treeLevel;
  int last = rowIndex;
  for (int i = rowIndex + 1; i < RowCount() && Row(i)->treeLevel > depth && i < rowIndex + fit - 1; ++i) last = i;
  // The last child is asked for first and the parent second, so that the parent's row wins if both
  // cannot be shown.
  lstItems->EnsureItemVisible(last);
  lstItems->EnsureItemVisible(rowIndex);
}

// The check mark flips first, then the engine object follows, then the list is brought into line.
// From the moment busy is set, the early returns are taken only when the page is gone, so no
// living page is left locked.
void TPageArbolDeDatos::CheckToggled() {
  if (busy != 0 || lstItems == nullptr) return;
  TElementoGPS* object = GetSelectedObject();
  if (object == nullptr) return;
  busy = 1;
  Watch alive(this);
  TTreeItem* row = Row(lstItems->selectedIndex);
  row->checked = row->checked != 0 ? 0 : 1;
  // Kept as a value because Activate and Deactivate may lead to the rows being rebuilt; row is not
  // read after them.
  const bool checkedNow = row->checked != 0;
  // A deactivation the object took needs no refresh of the rows.
  bool deactivated = false;
  if (checkedNow) {
    object->Activate();
    if (btnOk != nullptr) btnOk->SetEnabled(true);
  } else {
    unchecking = 1;
    deactivated = object->Deactivate();
  }
  if (!alive.PageAlive()) return;
  if (!deactivated && Known(object)) {
    CollapseNode(object);
    RefreshChecks();
  }
  if (!checkedNow) {
    SelectRow(0, false);
    lstItems->scrollBar.position = 0.0f;
    // Keeps ReopenPath from moving the selection back to the remembered path while the change
    // below is handled.
    skipSelectionRestore = 1;
  } else {
    TPDAUIEngineCommand tap(this, "listBoxElementSelected");
    // This argument makes RowTapped skip the expander, name and single command branches. With busy
    // still 1, it does not start a second toggle either.
    tap.argument = kAvoidSingleClick;
    OnCommand(tap);
    if (!alive.PageAlive()) return;
    // Checking an object ends the filter. Once it is empty, the next expansion puts the saved
    // expansion flags back and follows the remembered path again.
    if (!filter.IsEmpty()) {
      filter = "";
      DString text = engine->GetTranslatedText(DString("{H313}"));
      app->ShowMessageBox(text.Get_str(), "", TMessageBoxOptions(kMessageBoxNoWait, kNoticeSeconds));
      if (!alive.PageAlive()) return;
    }
  }
  lstItems->Invalidate();
  // Released before the change is announced, so that handlers of that command find the page ready
  // for a toggle; unchecking and skipSelectionRestore hold until it returns.
  busy = 0;
  TPDAUIEngineCommand changed(nullptr, "zunteEngine_datosModificados");
  OnCommand(changed);
  if (!alive.PageAlive()) return;
  unchecking = 0;
  skipSelectionRestore = 0;
}

// Only opens the box, filled with the last stored filter. The answer comes back as the
// filterSelectEnd command.
void TPageArbolDeDatos::FilterSelect(TPDAUIEngineCommand&) {
  const DString stored = app->EngineDoor().Config().treeFilter.GetValor();
  DString prompt = engine->GetTranslatedText(DString("{H294}"));
  prompt << ":";
  TPDAUIEngineCommand reply(this, "filterSelectEnd");
  app->ShowInputBoxWithReply("", prompt.Get_str(), stored.Get_str(), "", 0, &reply, 0);
}

void TPageArbolDeDatos::FilterSelectEnd(TPDAUIEngineCommand& event) {
  // The reply comes from this page, with the accepted text as its argument.
  if (event.result == 0) return;
  ApplyFilter(TrimmedText(event.argument), true);
}

void TPageArbolDeDatos::FindTextChanged(TPDAUIEngineCommand&) {
  if (txtFind == nullptr) return;
  const DString text = txtFind->GetAttribute("value");
  // One character leaves the list as it is; "ab" already filters.
  if (text.Length() < kFindMinimum) return;
  ApplyFilter(text, false);
}

// The filter must be set before the root is expanded, since InsertChildren reads it while it makes
// the rows.
void TPageArbolDeDatos::ApplyFilter(const DString& text, bool tell) {
  Watch alive(this);
  filter = text;
  ClearList();
  // An empty filter is not stored, so FilterSelect goes on offering the last text that was used.
  if (!filter.IsEmpty()) app->EngineDoor().Config().treeFilter.SetValor(filter.Get_str());
  ExpandNodeBusy(root, true);
  if (!alive.PageAlive()) return;
  if (lstItems != nullptr) lstItems->scrollBar.position = 0.0f;
  if (tell && !filter.IsEmpty()) {
    DString notice = engine->GetTranslatedText(DString("{H312}"));
    app->ShowMessageBox(notice.Get_str(), "", TMessageBoxOptions(kMessageBoxNoWait, kNoticeSeconds));
  }
}
