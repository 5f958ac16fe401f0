/*
 * Lets the user walk through folders and pick or name a file, then hands the result to whoever
 * made the request. Events reach OnCommand() by name and run through kEvents; handlers change
 * currentFolder, the roots or the selection, and Refresh() rebuilds the list from that state. "ok"
 * acts on the selected list entry, while "ok2" acts on the name in the text box. Ok2() leads to
 * Accept() directly or after an overwrite question, and chosenPath carries the path across that
 * question.
 */
#include "PageFileOpen.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "AppCommands.h"
#include "FitxUtils.h"
#include "IteradorFitx.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineEventName.h"
#include "RootBounds.h"
#include "PDAUIEngineKeyCodes.h"
#include "SafeSave.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementComboBox.h"
#include "elements/PDAUIEngineElementListBox.h"
#include "elements/PDAUIEngineElementTextBox.h"
#include "pages/dialogs/PageMessageBox.h"

namespace {

const char* const kDeviceRoot = "\\";
const char* const kParent = "..";
// With a modo that is neither of these, Ok2() accepts a name without requiring that the file
// exists and without asking about overwriting.
constexpr uint32_t kModeOpen = 0;
constexpr uint32_t kModeSave = 3;

// The text before its first ".", the whole text without one.
DString BeforeFirstDot(const DString& text) {
  // The first dot counts, not the last: "map.v2.txt" gives "map", and ".txt" gives an empty name.
  const char* dot = std::strchr(text.Get_str(), '.');
  return dot == nullptr ? text : text.SubString(0, static_cast<int>(dot - text.Get_str()));
}

DString WithFinalSlash(const DString& folder) {
  DString out(folder);
  if (out.Length() == 0 || out[out.Length() - 1] != '\\') out << '\\';
  return out;
}

DString WithoutFinalSlash(const DString& folder) {
  const int n = folder.Length();
  return n > 1 && folder[n - 1] == '\\' ? folder.SubString(0, n - 1) : folder;
}

bool EntryBefore(const TPageFileOpen::Entry& a, const TPageFileOpen::Entry& b) {
  return a.path < b.path;
}

bool IsFolder(const DString& path) {
  return TStringNomFitx(path).Verifica_Existencia_Carpeta();
}

// A drive name such as "C:\".
bool IsDriveName(const DString& name) {
  return name.Length() == 3 && name[1] == ':' && name[2] == '\\';
}

// "with empty parts" keeps positions: part n of a "|" list is type n's.
void Parts(const DString& text, const char* separators, bool keepEmpty, VectorS<DString>& parts) {
  parts.Clear(true);
  if (text.Length() > 0) text.Separa_En_Palabras(separators, parts, -1, keepEmpty);
}

}  // namespace

TPageFileOpen::TPageFileOpen(TWayfenApp* appIn, const TOpenFileNameZunte& requestIn)
    : TAppPage(appIn, "", "pageFileOpen"), request(requestIn) {}

TPageFileOpen::~TPageFileOpen() {
  // Closed from outside (pages above the first closed, the program ending):
  // the engine library still hears once that nothing was chosen.
  if (!answered && !IsModal()) app->EngineDoor().EndFileOpen(0, "", 0);
}

bool TPageFileOpen::EditingName(TPDAUIEngineElement* box) {
  return box != nullptr && box->IsFocused();
}

void TPageFileOpen::FindElements() {
  lblTitle = FindElementById(DString("lblTitle"));
  boxFile = FindElementById(DString("boxFile"));
  txtFolder = dynamic_cast<TPDAUIEngineElementTextBox*>(FindElementById(DString("txtFolder")));
  txtFile = dynamic_cast<TPDAUIEngineElementTextBox*>(FindElementById(DString("txtFile")));
  cbbFileType = dynamic_cast<TPDAUIEngineElementComboBox*>(FindElementById(DString("cbbFileType")));
  lstElements = dynamic_cast<TPDAUIEngineElementListBox*>(FindElementById(DString("lstElements")));
  btnCancel = FindElementById(DString("btnCancel"));
  btnOk = FindElementById(DString("btnOk"));
  btnOpenFolderParent = FindElementById(DString("btnOpenFolderParent"));
}

void TPageFileOpen::OnLayoutLoaded() {
  FindElements();
  FillTypes();
  request.fichero = TStringNomFitx(request.fichero).nom_fitx_ext();
  if (lblTitle != nullptr) lblTitle->SetText(request.titulo);
  if (request.carpetas.Length() == 0) {
    TStringNomFitx exe;
    exe.Set_Path_Exe();
    request.carpetas = exe;
  }
  TakeRoots(request.carpetas);
  currentFolder = roots.Count() > 0 ? WithFinalSlash(*roots.At(0)) : DString(kDeviceRoot);
  SetTypedName(request.fichero.FindChar('.') >= 0 ? BeforeFirstDot(request.fichero) : request.fichero);
  if (!(request.modo == kModeSave && request.fichero.Length() > 0) && lstElements != nullptr)
    SetFocus(lstElements);
  if (request.modo == kModeOpen && boxFile != nullptr) boxFile->SetVisible(false);
  // In a save the button raises "ok2" and so judges the typed name. The Enter key still raises
  // "ok", which acts on the list.
  if (request.modo == kModeSave) {
    if (lstElements != nullptr) lstElements->SetAttribute("raiseCommandOnMouseDown", "true");
    if (btnOk != nullptr) btnOk->onCommand = "ok2";
  }
}

// The filter alternates label and pattern, so the step of two collects labels only:
// "Text|*.txt|All|*.*" gives the items "Text" and "All", and the item number is the type number.
void TPageFileOpen::FillTypes() {
  VectorS<DString> parts;
  Parts(request.filtro, "|", true, parts);
  if (cbbFileType == nullptr) return;
  cbbFileType->ClearItems();
  for (int i = 0; i < parts.Count(); i += 2) cbbFileType->AddItem(*parts.At(i));
  const int count = cbbFileType->ItemCount();
  const int type = request.tipo >= 0 && request.tipo < count ? request.tipo : 0;
  if (count > 0) cbbFileType->SetSelectedIndex(type);
}

void TPageFileOpen::TakeRoots(const DString& folders) {
  roots.Clear(true);
  VectorS<DString> parts;
  Parts(folders, ";", false, parts);
  for (int i = 0; i < parts.Count(); ++i) roots.Insert(WithoutFinalSlash(*parts.At(i)));
}

void TPageFileOpen::OnKeyDown(int keyCode, bool& handled, bool& noCharacters) {
  if (keyCode == kKeyBackspace || keyCode == kKeyEnter) {
    // Backspace in the name boxes edits the text.
    if (keyCode == kKeyBackspace && (EditingName(txtFile) || EditingName(txtFolder))) {
      TPDAUIEngineElementPage::OnKeyDown(keyCode, handled, noCharacters);
      return;
    }
    handled = true;
    Raise(keyCode == kKeyBackspace ? "openFolderParent" : "ok");
  } else if (keyCode == kKeyDown || keyCode == kKeyUp) {
    handled = true;
    MoveSelection(keyCode == kKeyDown ? 1 : -1);
  } else {
    TPDAUIEngineElementPage::OnKeyDown(keyCode, handled, noCharacters);
  }
}

void TPageFileOpen::OnKeyUp(int keyCode, bool& handled, uint32_t heldMs) {
  if (handled) return;
  TPDAUIEngineElementPage::OnKeyUp(keyCode, handled, heldMs);
}

void TPageFileOpen::MoveSelection(int step) {
  if (lstElements == nullptr || lstElements->items.Count() == 0) return;
  const int count = lstElements->items.Count();
  // Adding count before the remainder makes the selection wrap at both ends: among 5 items, a step
  // of -1 from 0 gives (0 - 1 + 5) % 5 = 4.
  lstElements->selectedIndex = (lstElements->selectedIndex + step + count) % count;
  lstElements->EnsureItemVisible(lstElements->selectedIndex);
  Invalidate();
}

void TPageFileOpen::Raise(const char* name, TPDAUIEngineElement* sender) {
  TPDAUIEngineCommand event(sender != nullptr ? sender : this, name);
  OnCommand(event);
}

// "ok2Overwrite" must stay equal to the name that AskOverwrite() passes to the message box, or the
// user's answer would not reach OverwriteIfYes().
const TPDAUIEngineEventRow<TPageFileOpen> TPageFileOpen::kEvents[] = {
    {"load", &TPageFileOpen::Refresh},
    {"fileTypeChanged", &TPageFileOpen::TypeChanged},
    {"openFolderParent", &TPageFileOpen::OpenParent},
    {"listBoxElementSelectedChanged", &TPageFileOpen::FollowSelection},
    {"refreshbuttons", &TPageFileOpen::Repaint},
    {"fileNameChanged", &TPageFileOpen::Repaint},
    {"folderNameChanged", &TPageFileOpen::FolderNameChanged},
    {"fileNameChangedAndLeaved", &TPageFileOpen::MarkNameTyped},
    {"ok", &TPageFileOpen::Ok},
    {"ok2", &TPageFileOpen::Ok2},
    {"ok2Overwrite", &TPageFileOpen::OverwriteIfYes},
    {"cancel", &TPageFileOpen::Cancel},
};

void TPageFileOpen::OnCommand(TPDAUIEngineCommand& event) {
  if (!DispatchEvent(*this, kEvents, event)) TPDAUIEngineElementPage::OnCommand(event);
}

void TPageFileOpen::FollowSelection(TPDAUIEngineCommand&) {
  SelectionChanged();
  Raise("refreshbuttons");
}

void TPageFileOpen::Repaint(TPDAUIEngineCommand&) {
  Invalidate();
}

void TPageFileOpen::MarkNameTyped(TPDAUIEngineCommand&) {
  // From here on SelectionChanged() leaves the name box alone, so moving through the list does not
  // replace typed text. Ok() on a file still replaces it.
  nameTyped = true;
}

void TPageFileOpen::Ok(TPDAUIEngineCommand&) {
  Ok();
  if (!closing) Raise("refreshbuttons");
}

void TPageFileOpen::OverwriteIfYes(TPDAUIEngineCommand& event) {
  // A Yes accepts the chosenPath that Ok2() left; with another answer or sender the page stays
  // open.
  auto* box = dynamic_cast<TPageMessageBox*>(event.sender);
  if (box != nullptr && box->resultCode == TPageMessageBox::kYes) Accept();
}

void TPageFileOpen::Refresh(TPDAUIEngineCommand&) {
  Refresh();
}

void TPageFileOpen::Refresh() {
  const bool belowTop = currentFolder.Strcmp(kDeviceRoot) != 0;
  FillList(belowTop);
  if (btnOpenFolderParent != nullptr) btnOpenFolderParent->SetEnabled(belowTop);
  if (lstElements != nullptr && lstElements->selectedIndex >= 0) lstElements->EnsureItemVisible(lstElements->selectedIndex);
  // The rebuilt list has its first entry selected, and this lets the name box follow it. A save
  // skips it so that a rebuild keeps the name.
  if (request.modo != kModeSave) Raise("listBoxElementSelectedChanged", lstElements);
  Relayout();
  Invalidate();
}

void TPageFileOpen::FillList(bool parentWanted) {
  entryNames.Clear(true);
  if (lstElements != nullptr) {
    lstElements->items.Clear(true);
    lstElements->selectedIndex = -1;
  }
  std::vector<Entry> entries;
  VectorS<DString> filterParts;
  Parts(request.filtro, "|", true, filterParts);
  const int type = cbbFileType != nullptr ? cbbFileType->GetSelectedIndex() : 0;
  // Patterns sit at the odd parts: type 0 reads part 1 and type 1 reads part 3. A negative index
  // counts as type 0, and a missing part becomes "*.*".
  const int patternPart = 2 * std::max(type, 0) + 1;
  const DString* patternText = filterParts.IsValid(patternPart) ? filterParts.At(patternPart) : nullptr;
  VectorS<DString> patterns;
  Parts(patternText != nullptr ? *patternText : DString("*.*"), ";", false, patterns);
  if (rootsListing) {
    for (int i = 0; i < roots.Count(); ++i) entries.push_back({TStringNomFitx(*roots.At(i)), IsFolder(*roots.At(i))});
  } else {
    ListFolder(patterns, entries);
  }
  // Added after ListFolder() has sorted, so ".." goes in ahead of the other names whatever they
  // are. The listing of roots gets no parent entry.
  if (parentWanted && !rootsListing) entries.insert(entries.begin(), Entry{TStringNomFitx(kParent), true});
  if (request.listCallback != nullptr) {
    // Only paths are handed over, and what the callback leaves in the list is shown in its order.
    // ".." is then taken as a folder without a look at the disk.
    VectorS<DString> list(static_cast<int>(entries.size()) + 1, 256);
    for (const Entry& entry : entries) list.Insert(entry.path);
    request.listCallback(request.callbackData, &list);
    // The callback may have changed any entry: each is looked at again.
    entries.clear();
    for (int i = 0; i < list.Count(); ++i) {
      const TStringNomFitx path(*list.At(i));
      entries.push_back({path, path.Strcmp(kParent) == 0 || IsFolder(path)});
    }
  }
  AddItems(entries);
}

void TPageFileOpen::ListFolder(const VectorS<DString>& patterns, std::vector<Entry>& entries) {
  // A copy is shortened for the text box; currentFolder keeps the full path, which the search and
  // the path building need.
  TStringNomFitx shown(currentFolder);
  shown.ReducePathMyDocs(true);
  if (txtFolder != nullptr) {
    txtFolder->value = shown;
    txtFolder->Invalidate();
  }
  VectorS<DString> extensions;
  bool all = false;
  for (int i = 0; i < patterns.Count(); ++i) {
    const DString& pattern = *patterns.At(i);
    if (pattern.Strcmp("*.*") == 0) all = true;
    extensions.Insert(pattern.strncmp("*.", 2) == 0 ? pattern.SubString(2) : pattern);
  }
  // The search takes everything and the extension is tested afterwards, because folders must be
  // listed whatever the pattern says.
  DString search = WithFinalSlash(currentFolder);
  search << "*.*";
  TIteradorFitx found(search);
  while (found.Siguiente()) {
    const TStringNomFitx name = found.Nombre();
    bool taken = found.EsCarpeta() || all;
    for (int i = 0; !taken && i < extensions.Count(); ++i) taken = name.es_extension(extensions.At(i)->Get_str());
    if (taken) entries.push_back({found.Path(), found.EsCarpeta()});
  }
  // In the order of inserting each before the first entry not less than
  // it: sorted, with equal entries in reverse order of arrival.
  std::stable_sort(entries.begin(), entries.end(), EntryBefore);
  // Each pass finds the end of one run of equal paths and reverses it: a, b1, b2, c becomes a, b2,
  // b1, c. upper_bound needs the sorted order.
  for (auto run = entries.begin(); run != entries.end();) {
    auto end = std::upper_bound(run, entries.end(), *run, EntryBefore);
    std::reverse(run, end);
    run = end;
  }
}

void TPageFileOpen::AddItems(const std::vector<Entry>& entries) {
  TDibIG* folderIcon = resources.GetBitmap("commonFolder");
  TDibIG* fileIcon = resources.GetBitmap("commonFile");
  for (const Entry& listed : entries) {
    const TStringNomFitx& entry = listed.path;
    const bool isParent = entry.Strcmp(kParent) == 0;
    const DString name = isParent || rootsListing ? DString(entry) : DString(entry.nom_fitx_ext());
    auto* item = new TPDAUIEngineElementListBox::ListBoxItem();
    if (isParent || listed.folder) {
      const DString drive = entry.Obten_Unidad_Typo();
      item->image = folderIcon;
      item->label = drive.Length() > 0 ? DString("[") << drive << "] " << name : name;
    } else {
      item->image = fileIcon;
      item->label = name;
    }
    // The plain name is stored, not the label, since a drive prefix in brackets would spoil a path
    // built from it.
    entryNames.Insert(name);
    if (lstElements != nullptr) lstElements->AddItem(item); else delete item;
  }
  if (lstElements != nullptr && lstElements->items.Count() > 0) lstElements->selectedIndex = 0;
}

DString TPageFileOpen::SelectedName() const {
  if (lstElements == nullptr || lstElements->selectedIndex < 0) return DString();
  const int index = lstElements->selectedIndex;
  return entryNames.IsValid(index) ? *entryNames.At(index) : DString();
}

DString TPageFileOpen::TypedName() const {
  return txtFile != nullptr ? txtFile->value : DString();
}

void TPageFileOpen::SetTypedName(const DString& name) {
  if (txtFile == nullptr) return;
  txtFile->value = name;
  txtFile->cursor = name.Length();
  txtFile->Invalidate();
}

bool TPageFileOpen::InsideRoots(const TStringNomFitx& folder) const {
  for (int i = 0; i < roots.Count(); ++i) {
    if (folder.Resta_Path(roots.At(i)->Get_str())) return true;
  }
  return false;
}

// A restricted request never leaves its roots, by name nor through a link
// (a folder or a file).
bool TPageFileOpen::FolderMayBeEntered(const TStringNomFitx& path) const {
  if (!request.soloRaices) return true;
  TStringNomFitx collapsed(path);
  // ".." is resolved in the text first: with the root "\Maps", "\Maps\..\Docs" becomes "\Docs" and
  // is refused. Without this step the text would still seem to begin with the root.
  collapsed.CollapseDotDot();
  if (!InsideRoots(collapsed)) return false;
  // The second test compares resolved paths. The roots are resolved too, because a root that is
  // itself a link would otherwise not match its own content.
  const std::filesystem::path real = root_bounds::RealPath(collapsed);
  for (int i = 0; i < roots.Count(); ++i) {
    if (root_bounds::RealPathInside(real, root_bounds::RealPath(*roots.At(i)))) return true;
  }
  return false;
}

void TPageFileOpen::TypeChanged(TPDAUIEngineCommand&) {
  if (cbbFileType == nullptr) return;
  const int type = cbbFileType->GetSelectedIndex();
  VectorS<DString> parts;
  // One part per file type, each a ";" list of folders: with "\a;\b||\c" type 0 gets two roots,
  // type 1 none and type 2 one.
  Parts(request.carpetasPorTipo, "|", true, parts);
  // An empty part empties the roots; a missing one keeps them.
  if (parts.IsValid(type)) TakeRoots(*parts.At(type));
  // A folder that still lies in a root is kept. With the roots emptied there is nowhere to move
  // to, so it stays as well.
  if (!InsideRoots(TStringNomFitx(currentFolder)) && roots.Count() > 0)
    currentFolder = WithFinalSlash(*roots.At(0));
  Refresh();
}

void TPageFileOpen::OpenParent(TPDAUIEngineCommand&) {
  // Going up from a root of a restricted request lists the roots instead: with the root "\Maps",
  // the parent of "\Maps\" is "\", which lies outside, so rootsListing is set and currentFolder
  // goes back to "\Maps\".
  const DString kept = currentFolder;
  TStringNomFitx folder(WithFinalSlash(currentFolder));
  folder.cd(kParent);
  currentFolder = folder.Length() == 0 ? DString(kDeviceRoot) : WithFinalSlash(folder);
  if (request.soloRaices) {
    rootsListing = !InsideRoots(TStringNomFitx(currentFolder));
    if (rootsListing) currentFolder = kept;
  }
  Refresh();
}

void TPageFileOpen::SelectionChanged() {
  if (nameTyped || lstElements == nullptr || lstElements->selectedIndex < 0) return;
  const DString name = SelectedName();
  if (IsDriveName(name) || rootsListing || name.Strcmp(kParent) == 0) return;
  TStringNomFitx path;
  path.Set_Path_y_Fitx(currentFolder.Get_str(), name.Get_str());
  if (IsFolder(path)) return;
  SetTypedName(request.modo == kModeSave ? BeforeFirstDot(name) : name);
}

void TPageFileOpen::FolderNameChanged(TPDAUIEngineCommand&) {
  if (txtFolder == nullptr) return;
  TStringNomFitx folder(txtFolder->value);
  folder.ExpandePathUser(true);
  // A folder that does not exist or may not be entered is ignored, and listing the current folder
  // writes its path back into the box.
  if (IsFolder(folder) && FolderMayBeEntered(folder)) {
    chosenPath = folder;
    currentFolder = WithFinalSlash(folder);
    rootsListing = false;
  }
  if (txtFile != nullptr) SetFocus(txtFile);
  Refresh();
}

// Goes by the kind of the selected entry: ".." moves up, a folder is opened, and a file's name
// goes into the name box. Only an open request then carries on to "ok2".
void TPageFileOpen::Ok() {
  const DString name = SelectedName();
  if (lstElements == nullptr || lstElements->selectedIndex < 0) return;
  if (name.Strcmp(kParent) == 0) {
    Raise("openFolderParent");
    return;
  }
  TStringNomFitx target;
  if (rootsListing) {
    if (!roots.IsValid(lstElements->selectedIndex)) return;
    target = *roots.At(lstElements->selectedIndex);
  } else {
    target.Set_Path_y_Fitx(currentFolder.Get_str(), name.Get_str());
  }
  if (IsFolder(target)) {
    if (!rootsListing && !FolderMayBeEntered(target)) return;
    rootsListing = false;
    // The box is cleared only if the request proposed no name, so a proposed name survives the
    // walk through folders.
    if (request.fichero.Length() == 0) SetTypedName(DString());
    currentFolder = WithFinalSlash(target);
    Refresh();
    return;
  }
  SetTypedName(request.modo == kModeSave ? BeforeFirstDot(name) : name);
  if (request.modo == kModeOpen) Raise("ok2");
}

void TPageFileOpen::Ok2(TPDAUIEngineCommand&) {
  DString typed = TypedName();
  if (request.modo == kModeSave) {
    // A save drops what follows the first dot and takes the extension of the chosen type, so
    // "map.old" is first cut to "map".
    typed = BeforeFirstDot(typed);
    SetTypedName(typed);
  }
  chosenPath.Set_Path_y_Fitx(currentFolder.Get_str(), typed.Get_str());
  // Without the length test an empty name would make the path the current folder itself, which
  // would be opened again instead of leading to the message.
  if (typed.Length() > 0 && IsFolder(chosenPath)) {
    if (!FolderMayBeEntered(chosenPath)) return;
    TStringNomFitx folder(currentFolder);
    folder.cd(typed.Get_str());
    currentFolder = WithFinalSlash(folder);
    Refresh();
    return;
  }
  // A name refused by the root test ends in the same message as a file that is not found.
  const bool named = typed.Length() > 0 && FolderMayBeEntered(chosenPath);
  if (named && (request.modo != kModeOpen || TFitxUtils::Verifica_Existencia_Archivo(chosenPath))) {
    if (chosenPath.extension().Length() == 0) {
      const int type = cbbFileType != nullptr ? cbbFileType->GetSelectedIndex() : 0;
      chosenPath.Cambia_Ext(TFitxUtils::GetExtensionFromFilter(request.filtro, type).Get_str());
    }
    if (request.modo == kModeSave && TFitxUtils::Verifica_Existencia_Archivo_Sin_Extension(chosenPath)) {
      AskOverwrite();
    } else {
      Accept();
    }
    return;
  }
  ShowNotFound();
}

void TPageFileOpen::Accept() {
  // The request is filled before the call because EndFileOpen() gets the name and type from it. A
  // modal request skips the call, and its opener reads Request() instead.
  request.fichero = chosenPath;
  request.tipo = cbbFileType != nullptr ? cbbFileType->GetSelectedIndex() : 0;
  request.resultado = 1;
  if (!answered && !IsModal()) app->EngineDoor().EndFileOpen(1, request.fichero.Get_str(), request.tipo);
  // Marks the request as reported, so that the destructor does not send a second answer saying
  // that nothing was chosen.
  answered = true;
  Close(1);
}

void TPageFileOpen::AskOverwrite() {
  const DString text = FillTranslatedPattern(engine->GetTranslatedText(DString("{E14}")), chosenPath.nom_fitx_ext());
  app->ShowMessageBox(text.Get_str(), engine->skinSettings.applicationTitle.Get_str(), TMessageBoxOptions::kAskYesNo, 0, nullptr,
                      "ok2Overwrite");
}

void TPageFileOpen::ShowNotFound() {
  const DString text = FillTranslatedPattern(engine->GetTranslatedText(DString("{E50}")), chosenPath.nom_fitx_ext());
  const DString caption = lblTitle != nullptr ? lblTitle->label : DString();
  app->ShowMessageBox(text.Get_str(), caption.Get_str(), kMessageBoxNoWait, 0, nullptr, "");
}

void TPageFileOpen::Cancel(TPDAUIEngineCommand&) {
  request.resultado = 0;
  if (!answered && !IsModal()) app->EngineDoor().EndFileOpen(0, "", 0);
  answered = true;
  Close(0);
}
