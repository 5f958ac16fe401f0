// The commands of the data pages: the pages themselves, their editor and
// the field chooser.
#include "AppCommands.h"
#include "PDAUIEngine.h"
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
