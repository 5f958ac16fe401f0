// Files: the lists page, the save-files box, the list of an object's
// elements and the recent files.
#include "AppCommands.h"

#include "ComandasZuntemap.h"
#include "ConfigEngine.h"
#include "PDAUIEngine.h"
#include "VisorPocket.h"
#include "WayfenApp.h"
#include "pages/dialogs/PageInputSaveFiles.h"
#include "pages/dialogs/PageListas.h"
#include "pages/menu/CommandMenuPage.h"

bool TWayfenAppCommands::OpenRecentFiles(int& result) {
  TConfigRecent& recent = m_app.engineInterface.Config().recentFiles;
  recent.ReadRecents();
  bool any = false;
  // Slots can exist and still be empty, so their count does not tell whether there is anything to
  // show; the scan ends at the first filled one. Positions are counted from BaseIndex(), which
  // need not be zero.
  for (int i = 0; i < recent.recents.Count() && !any; ++i) any = !recent.recents.At(recent.recents.BaseIndex() + i)->IsEmpty();
  if (!any) {
    DString text(TCommandMenuPage::kNoRecentFilesText);
    m_app.engineInterface.Sustituye_Id_Idioma(text);
    m_app.ShowMessageBox(text.Get_str(), "", TMessageBoxOptions(kMessageBoxNoWait, 0).Reply(""));
    return true;
  }
  result = OpenCommandMenu(kCmdRecentFiles);
  return true;
}

bool TWayfenAppCommands::OpenListsPage(int&) {
  auto list = std::make_unique<TPageListas>(&m_app, m_app.engineInterface.ObjetoListaActual(), 4, 0);
  list->returnEvent.data = nullptr;
  m_app.Engine()->OpenPage(std::move(list), m_host);
  return true;
}

bool TWayfenAppCommands::OpenSaveFilesPage(int&) {
  // The save-as command takes kSaveAndClose whatever its argument holds; the other commands let
  // the argument choose.
  const int32_t mode =
      m_record.idComanda == kCmdSaveAs ? TPageInputSaveFiles::kSaveAndClose : SaveFilesMode();
  auto page = std::make_unique<TPageInputSaveFiles>(&m_app, mode);
  OpenPageWithReply(std::move(page));
  return true;
}

bool TWayfenAppCommands::OpenElementList(int&) {
  // A missing map view and an empty selection both end as a null pointer, so the one test below
  // covers the two.
  TElementoGPS* selected = MapView() != nullptr ? MapView()->GetObjetoSeleccionado() : nullptr;
  // Without a selected object there is nothing to list.
  if (selected == nullptr) return false;
  auto list = std::make_unique<TPageListas>(&m_app, selected, 2, 0);
  OpenPageWithReply(std::move(list));
  return true;
}

// An empty or unknown argument is no error: anything but the two words compared here means kSave.
int32_t TWayfenAppCommands::SaveFilesMode() const {
  if (m_record.argumento.Strcmp("saveAndQuit") == 0) return TPageInputSaveFiles::kSaveAndQuit;
  if (m_record.argumento.Strcmp("saveAndClose") == 0) return TPageInputSaveFiles::kSaveAndClose;
  return TPageInputSaveFiles::kSave;
}
