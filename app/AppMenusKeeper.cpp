// The keeper of the command items of the engine's lists.
#include "AppMenusKeeper.h"

#include <atomic>

#include "Comandas.h"
#include "ZuntemapEngineInterface.h"

namespace {

std::atomic<int> g_keptItems{0};

}  // namespace

TCommandItemsKeeper::TCommandItemsKeeper() : m_current(std::make_shared<Generation>()) {}

TCommandItemsKeeper::~TCommandItemsKeeper() = default;

TCommandItemsKeeper::Generation::~Generation() {
  for (TItemComanda* item : retired) delete item;
  g_keptItems -= static_cast<int>(retired.size());
}

int TCommandItemsKeeper::KeptItems() {
  return g_keptItems.load();
}

void TCommandItemsKeeper::Reload(TZuntemapEngineInterface& iface, bool reset) {
  // The items move to the generation in force; its claims keep them.
  for (int i = 0; i < TZuntemapEngineInterface::kListCount; ++i) {
    TVectorComandas* list = iface.ListaComandas(i);
    if (list != nullptr) KeepItems(*list);
  }
  // Without a claim on it the old generation goes here, with its items.
  m_current = std::make_shared<Generation>();
  if (reset) {
    iface.ResetMenus();
  } else {
    iface.ReloadMenus();
  }
}

void TCommandItemsKeeper::Retire(TVectorComandas& list) { Retire({&list}); }

void TCommandItemsKeeper::Retire(std::initializer_list<TVectorComandas*> lists) {
  for (TVectorComandas* list : lists) {
    if (list != nullptr) KeepItems(*list);
  }
  m_current = std::make_shared<Generation>();
}

void TCommandItemsKeeper::KeepItems(TVectorComandas& list) {
  for (int k = list.BaseIndex(); k < list.BaseIndex() + list.Count(); ++k) {
    if (!list.IsValid(k)) continue;
    m_current->retired.push_back(list.At(k));
    ++g_keptItems;
  }
  list.Clear(false);
}
