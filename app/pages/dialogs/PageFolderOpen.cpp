/*
 * Lets the user pick a folder from a tree that is unfolded only along the path to selectedFolder.
 * A click on an item, the parent button and a drop can each set selectedFolder and call
 * BuildTree(), which empties the list and builds it again. pathEntries holds the path of each list
 * item at the same index, and SelectItem() relies on that to turn the selection into a folder.
 * When roots are given, MayBeChosen() checks clicks and drops, and OpenParent() stops at the root
 * that holds the folder.
 */
#include "PageFolderOpen.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "IteradorFitx.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineEventName.h"
#include "RootBounds.h"
#include "SafeSave.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementListBox.h"

namespace {

const char* const kDeviceRoot = "\\";
const int kFolderIcon = 9;
const int kIconSize = 32;

TStringNomFitx WithFinalSlash(const DString& folder) {
  TStringNomFitx out(folder);
  if (out.Length() == 0 || out[out.Length() - 1] != '\\') out << '\\';
  return out;
}

// The folder of the path's first component ("\a\" of "\a\b\c\"); the
// device root for the device root.
TStringNomFitx FirstFolder(const TStringNomFitx& path) {
  VectorS<DString> names;
  path.Separa_En_Palabras("\\/", names);
  if (names.Count() == 0) return TStringNomFitx(kDeviceRoot);
  DString folder(kDeviceRoot);
  folder << *names.At(0) << '\\';
  return folder;
}

}  // namespace

TPageFolderOpen::TPageFolderOpen(TWayfenApp* appIn, DString startFolder, DString rootFolders)
    : TDialogPage(appIn, "pageFolderOpen") {
  TStringNomFitx start(startFolder);
  start.ExpandePathUser(false);
  if (start.Length() == 0) start.Set_Path_Exe();
  selectedFolder = start;
  initialFolder = start;
  VectorS<DString> parts;
  if (rootFolders.Length() > 0) rootFolders.Separa_En_Palabras(";", parts);
  for (int i = 0; i < parts.Count(); ++i) {
    DString root = *parts.At(i);
    // Skipped before WithFinalSlash() sees it, which would turn an empty part into "\" and so make
    // the whole device a root.
    if (root.Length() == 0) continue;
    app->EngineDoor().Config().Decodifica_MacrosZuntemap(root);
    roots.Insert(WithFinalSlash(root));
  }
}

void TPageFolderOpen::OnLayoutLoaded() {
  lblFolder = FindElementById(DString("lblFolder"));
  lstItems = dynamic_cast<TPDAUIEngineElementListBox*>(FindElementById(DString("lstItems")));
  btnOk = FindElementById(DString("btnOk"));
  btnCancel = FindElementById(DString("btnCancel"));
  btnOpenFolderParent = FindElementById(DString("btnOpenFolderParent"));
  BuildTree();
}

bool TPageFolderOpen::OnDrop(int, int, const VectorS<DString>& names, const DString& text, bool queryOnly) {
  // A query is answered yes before the folder is looked at; the real drop may still be refused.
  // Dropped text goes before names, and without text exactly one name is needed.
  if (queryOnly) return true;
  DString folder = text;
  if (folder.Length() == 0 && names.Count() == 1) folder = *names.At(0);
  if (folder.Length() == 0) return false;
  if (!MayBeChosen(TStringNomFitx(folder))) return false;
  selectedFolder = folder;
  BuildTree();
  return true;
}

const TPDAUIEngineEventRow<TPageFolderOpen> TPageFolderOpen::kEvents[] = {
    {"listBoxElementSelected", &TPageFolderOpen::SelectItem},
    {"openFolderParent", &TPageFolderOpen::OpenParent},
    {"ok", &TPageFolderOpen::CloseAccepted},
    {"cancel", &TPageFolderOpen::CloseDismissed},
};

void TPageFolderOpen::OnCommand(TPDAUIEngineCommand& event) {
  if (!DispatchEvent(*this, kEvents, event)) TPDAUIEngineElementPage::OnCommand(event);
}

const DString* TPageFolderOpen::HoldingRoot() const {
  for (int i = 0; i < roots.Count(); ++i) {
    if (TStringNomFitx(*roots.At(i)).Es_Archivo_Hijo(selectedFolder.Get_str())) return roots.At(i);
  }
  return nullptr;
}

// With roots, a folder reached through a link must still lie in one.
bool TPageFolderOpen::MayBeChosen(const TStringNomFitx& folder) const {
  if (roots.Count() == 0) return true;
  const std::filesystem::path real = root_bounds::RealPath(folder);
  for (int i = 0; i < roots.Count(); ++i) {
    // Both tests must hold for the same root: the path as written lies in it, and so does the path
    // with its links resolved.
    if (TStringNomFitx(*roots.At(i)).Es_Archivo_Hijo(folder.Get_str()) &&
        root_bounds::RealPathInside(real, root_bounds::RealPath(*roots.At(i))))
      return true;
  }
  return false;
}

// An empty selectedFolder shows the drives; without roots the branch of the first folder is shown,
// and otherwise the content of each root at level 0. For "\a\b\" without roots, level 0 holds the
// subfolders of "\a\" and level 1, below b, those of "\a\b\".
void TPageFolderOpen::BuildTree() {
  pathEntries.clear();
  if (lstItems != nullptr) {
    lstItems->items.Clear(true);
    lstItems->selectedIndex = -1;
  }
  if (selectedFolder.Length() == 0) {
    if (lblFolder != nullptr) lblFolder->SetText(DString());
    ListDrives();
    if (btnOpenFolderParent != nullptr) btnOpenFolderParent->SetEnabled(false);
    ShowSelection();
    return;
  }
  // The final slash is needed by the comparisons below, with "\" and with the roots, which are
  // stored with one too.
  selectedFolder = WithFinalSlash(selectedFolder);
  TStringNomFitx shown(selectedFolder);
  shown.ReducePathUser(true);
  if (lblFolder != nullptr) lblFolder->SetText(shown);
  bool parentEnabled = selectedFolder.Strcmp(kDeviceRoot) != 0;
  if (roots.Count() == 0) {
    ListLevel(FirstFolder(selectedFolder), 0);
  } else {
    for (int i = 0; i < roots.Count(); ++i) ListLevel(TStringNomFitx(*roots.At(i)), 0);
    const DString* holding = HoldingRoot();
    parentEnabled = holding == nullptr || selectedFolder != holding->Get_str();
  }
  if (btnOpenFolderParent != nullptr) btnOpenFolderParent->SetEnabled(parentEnabled);
  ShowSelection();
}

void TPageFolderOpen::ListDrives() {
  VectorS<DString> drives;
  TStringNomFitx::GetDrives(drives);
  for (int i = 0; i < drives.Count(); ++i) {
    auto* item = new TPDAUIEngineElementListBox::ListBoxItem();
    item->label = *drives.At(i);
    item->image = resources.GetBitmap("commonDrive");
    pathEntries.emplace_back(*drives.At(i));
    if (lstItems != nullptr) lstItems->AddItem(item); else delete item;
  }
  if (lstItems != nullptr && lstItems->items.Count() > 0) lstItems->selectedIndex = 0;
}

void TPageFolderOpen::ListLevel(const TStringNomFitx& folder, int level) {
  std::vector<TStringNomFitx> subfolders;
  DString search = WithFinalSlash(folder);
  search << "*";
  TIteradorFitx found(search);
  while (found.Siguiente()) {
    if (found.EsCarpeta()) subfolders.push_back(found.Path());
  }
  std::stable_sort(subfolders.begin(), subfolders.end());
  TDibIG* icon = resources.GetSubBitmap("elements32_tn", kFolderIcon, kIconSize, kIconSize);
  // A skin without the strip of element icons shows its folder icon.
  if (icon == nullptr) icon = resources.GetBitmap("commonFolder");
  for (const TStringNomFitx& child : subfolders) {
    auto* item = new TPDAUIEngineElementListBox::ListBoxItem();
    item->label = child.nom_fitx_ext();
    item->image = icon;
    item->treeLevel = level;
    // pathEntries and the list grow together, so its size before the push is the new item's index.
    const int index = static_cast<int>(pathEntries.size());
    pathEntries.push_back(child);
    if (lstItems != nullptr) lstItems->AddItem(item); else delete item;
    // Only a child on the way to selectedFolder is opened, so the rest of the tree stays folded.
    // Each deeper match overwrites selectedIndex, and the deepest one stays selected.
    if (child.Es_Archivo_Hijo(selectedFolder.Get_str())) {
      if (lstItems != nullptr) lstItems->selectedIndex = index;
      ListLevel(child, level + 1);
    }
  }
}

// The selected item in view, and as much as fits of the run of deeper items
// below it, so that the user sees the selected folder's content.
void TPageFolderOpen::ShowSelection() {
  // Layout comes first because the row count below is taken from the list's height.
  Relayout();
  if (lstItems == nullptr || lstItems->selectedIndex < 0) {
    Invalidate();
    return;
  }
  const int selected = lstItems->selectedIndex;
  lstItems->EnsureItemVisible(selected);
  const int rowSpace = lstItems->rowHeight;
  const int inner = lstItems->height - 2 * lstItems->BorderWidth() - lstItems->style.padding.GetTop() -
                    lstItems->style.padding.GetBottom();
  const int rows = rowSpace > 0 ? inner / rowSpace : 0;
  const int level = lstItems->items.At(selected)->treeLevel;
  int last = selected;
  // With 8 rows, last may reach selected + 6, so the run with the selected item takes 7 rows and
  // scrolling to last keeps that item in view. An equal or lower level ends the run, and a row
  // height of 0 gives rows = 0 and no run.
  while (last + 1 < lstItems->items.Count() && last + 1 - selected <= rows - 2 &&
         lstItems->items.At(last + 1)->treeLevel > level) {
    ++last;
  }
  if (last != selected) lstItems->EnsureItemVisible(last);
  Invalidate();
}

void TPageFolderOpen::SelectItem(TPDAUIEngineCommand&) {
  if (lstItems == nullptr) return;
  const int index = lstItems->selectedIndex;
  if (index < 0 || index >= static_cast<int>(pathEntries.size())) return;
  if (!MayBeChosen(pathEntries[static_cast<size_t>(index)])) return;
  selectedFolder = pathEntries[static_cast<size_t>(index)];
  BuildTree();
}

void TPageFolderOpen::OpenParent(TPDAUIEngineCommand&) {
  TStringNomFitx folder = WithFinalSlash(selectedFolder);
  folder.cd("..");
  // BuildTree() takes an empty folder as a request for the drive list, so going up past the top
  // must yield "\" instead.
  if (folder.Length() == 0) folder = kDeviceRoot;
  // With roots the climb stops at the root that holds the folder.
  const DString* holding = HoldingRoot();
  // With the root "\Maps\" and that folder selected, the parent is "\", which does not lie in the
  // root, so the selection stays.
  if (holding != nullptr && !TStringNomFitx(*holding).Es_Archivo_Hijo(folder.Get_str())) return;
  selectedFolder = folder;
  BuildTree();
}
