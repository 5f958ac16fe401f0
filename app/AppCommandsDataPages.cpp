// Data pages: the pages themselves, their editor, the field chooser and
// the removal of a field from the pages' setting.
#include "AppCommands.h"

#include "ElementoGPS.h"
#include "PDAUIEngine.h"
#include "VisorPocket.h"
#include "WayfenApp.h"
#include "pages/data/DataPagesSetting.h"
#include "pages/data/PagePolivalentData.h"
#include "pages/data/PagePolivalentDataSelector.h"
#include "pages/data/PagePolivalentDataSelectorField.h"

namespace {

// Writes the ids back as a comma-separated list without the given field. The flag, not the loop
// index, decides about the comma, since the index also counts dropped ids: 45,12,7 without 45
// gives 12,7. An empty id is kept, and its comma with it.
DString JoinIds(const VectorS<DString>& ids, int field) {
  DString joined;
  bool first = true;
  for (int i = 0; i < ids.Count(); ++i) {
    const DString& id = *ids.At(i);
    // The number alone would match too much: for field 45 it also accepts 45.2 or 45x. An id is
    // dropped only if it has no dot and equals the number written back as text, so 045 stays too.
    if (id.Length() > 0 && id.atoi() == field && id.FindChar('.') < 0) {
      DString digits;
      digits << field;
      if (id.Strcmp(digits.Get_str()) == 0) continue;
    }
    if (!first) joined << ",";
    joined << id;
    first = false;
  }
  return joined;
}

// Only the list behind the colon is filtered; the part up to and including the colon goes back
// unchanged. For field 45, 3:12,45 becomes 3:12, and 3:45 becomes 3: with nothing after it.
DString RemoveFromEntry(const DString& entry, int field) {
  VectorS<DString> ids(8, 8);
  const int colon = entry.FindChar(':');
  const DString list = colon >= 0 ? entry.SubString(colon + 1) : entry;
  if (list.Length() > 0) list.Separa_En_Palabras(",", ids, -1, true);
  DString result = colon >= 0 ? entry.SubString(0, colon + 1) : DString();
  result << JoinIds(ids, field);
  return result;
}

// The object kinds with field lists of their own.
constexpr int kKindObjectLists17 = 17;

}  // namespace

DString RemoveFieldFromDataPages(const DString& value, int field) {
  VectorS<DString> entries(8, 8);
  value.Separa_En_Palabras(";", entries, -1, true);
  DString text;
  for (int i = 0; i < entries.Count(); ++i) {
    if (i > 0) text << ";";
    text << RemoveFromEntry(*entries.At(i), field);
  }
  // An entry without a colon that loses its only field between two others leaves two semicolons
  // side by side, and id 86 fills the gap: 12;45;7 without 45 is first 12;;7, then 12;86;7. The
  // pair exists only in the joined text, so this has to come after the loop.
  text.Sustituye(";;", ";86;", false);
  return text;
}

bool TWayfenAppCommands::OpenDataPages(int& result) {
  result = 1;
  TPDAUIEngine& engine = *m_app.Engine();
  // With the data pages already on top the command steps them instead of stacking a second copy;
  // the extras and the reply go unused then.
  if (auto* open = dynamic_cast<TPagePolivalentData*>(engine.TopPage())) {
    open->ShowNextView();
    return true;
  }
  if (engine.PageCount() == 0) return true;
  auto pages = std::make_unique<TPagePolivalentData>(&m_app);
  pages->openAtFirstPage = m_extra1 != 0 ? 1 : 0;
  pages->openAtLastPage = m_extra2 != 0 ? 1 : 0;
  OpenPageWithReply(std::move(pages));
  return true;
}

bool TWayfenAppCommands::OpenDataPagesEditor(int&) {
  OpenPageWithReply(std::make_unique<TPagePolivalentDataSelector>(&m_app, m_record.argumento.atoi()));
  return true;
}

bool TWayfenAppCommands::OpenFieldChooser(int&) {
  OpenPageWithReply(std::make_unique<TPagePolivalentDataSelectorField>(&m_app, static_cast<int32_t>(m_extra1),
                                                                       static_cast<int32_t>(m_extra2)));
  return true;
}

bool TWayfenAppCommands::OpenDataBarFields(int&) {
  TConfig& config = m_app.engineInterface.Config();
  m_app.Engine()->OpenPage(std::make_unique<TPagePolivalentDataSelector>(&m_app, &config.fieldList401Offered,
                                                                         &config.fieldList401),
                           m_host);
  return true;
}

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
  // The selector takes the offered list before the shown one. Both are pointers of the same type
  // into the configuration itself, so swapping them would still compile.
  m_app.Engine()->OpenPage(std::make_unique<TPagePolivalentDataSelector>(&m_app, offered, shown), m_host);
  return true;
}

bool TWayfenAppCommands::RemoveDataField(int& result) {
  // The same setting as the data pages that read it, saved safely: a
  // failed save keeps the stored pages as they were.
  const TDataPagesSetting pages(m_app);
  const DString text = RemoveFieldFromDataPages(pages.Text(), static_cast<int>(m_extra2));
  DString error;
  if (!pages.Store(pages.Setting(), text, error)) pages.ShowSaveError(error);
  // The broadcast and the answer 1 follow a failed save as well; the failure shows only in the
  // error box.
  m_app.BroadcastDataModified(nullptr, 0);
  Answer(1);
  result = 1;
  return true;
}
