// The commands of the data pages: the pages themselves, their editor and
// the field chooser.
#include "AppCommands.h"
#include "ConfigEngine.h"
#include "ElementoGPS.h"
#include "PDAUIEngine.h"
#include "VisorPocket.h"
#include "WayfenApp.h"
#include "pages/data/PagePolivalentData.h"
#include "pages/data/PagePolivalentDataSelector.h"
#include "pages/data/PagePolivalentDataSelectorField.h"

void TWayfenAppCommands::OpenPageWithReply(TPDAUIEngineElementPage* page) {
  if (m_reply != nullptr) page->returnEvent = *m_reply;
  m_app.Engine()->OpenPage(page, m_host);
}

bool TWayfenAppCommands::OpenDataPages(int& result) {
  result = 1;
  TPDAUIEngine& engine = *m_app.Engine();
  if (auto* open = dynamic_cast<TPagePolivalentData*>(engine.TopPage())) {
    open->ShowNextView();
    return true;
  }
  if (engine.PageCount() == 0) return true;
  auto* pages = new TPagePolivalentData(&m_app);
  pages->openAtFirstPage = m_extra1 != 0 ? 1 : 0;
  pages->openAtLastPage = m_extra2 != 0 ? 1 : 0;
  OpenPageWithReply(pages);
  return true;
}

bool TWayfenAppCommands::OpenDataPagesEditor(int&) {
  OpenPageWithReply(new TPagePolivalentDataSelector(&m_app, m_record.argumento.atoi()));
  return true;
}

bool TWayfenAppCommands::OpenFieldChooser(int&) {
  OpenPageWithReply(new TPagePolivalentDataSelectorField(&m_app, static_cast<int32_t>(m_extra1),
                                                         static_cast<int32_t>(m_extra2)));
  return true;
}

bool TWayfenAppCommands::OpenDataBarFields(int&) {
  TConfig& config = m_app.engineInterface.Config();
  m_app.Engine()->OpenPage(new TPagePolivalentDataSelector(&m_app, &config.fieldList401Offered, &config.fieldList401),
                           m_host);
  return true;
}

namespace {

// The object kinds with field lists of their own.
constexpr int kKindObjectLists17 = 17;

}  // namespace

// The fields of an object kind: the argument's kind, else the selected
// object's; folders and chats share one pair of lists, kind 17 has its
// own, every other kind another.
bool TWayfenAppCommands::OpenObjectFields(int&) {
  int kind = -1;
  if (m_record.argumento.Length() > 0) {
    kind = m_record.argumento.atoi();
  } else if (TVisor_ZuntemapPocket* view = m_app.engineInterface.visor) {
    if (TElementoGPS* selected = view->GetObjetoSeleccionado()) kind = selected->GetTipo();
  }
  TConfig& config = m_app.engineInterface.Config();
  TstringConfig* shown = &config.fieldList2634Other;
  TstringConfig* offered = &config.fieldList2634OtherOffered;
  if (kind == kTipoCarpeta || kind == kTipoFriendChat) {
    shown = &config.fieldList2634;
    offered = &config.fieldList2634Offered;
  } else if (kind == kKindObjectLists17) {
    shown = &config.fieldList2634Kind17;
    offered = &config.fieldList2634Kind17Offered;
  }
  m_app.Engine()->OpenPage(new TPagePolivalentDataSelector(&m_app, offered, shown), m_host);
  return true;
}
