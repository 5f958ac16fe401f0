// Command items outlive every menu entry, tool-bar button and menu page
// that points at them. The engine's command lists are re-read or reset
// only through the keeper: the items a list held until then are not
// deleted but kept with the generation they belonged to, which lives as
// long as a claim on it; the lists then fill a new generation.
//
// A user of the items (a menu page, a page's tool bars) takes a claim when
// it starts pointing at them and lets it go when it no longer does.
#pragma once

#include <initializer_list>
#include <memory>
#include <vector>

class TItemComanda;
class TVectorComandas;
class TZuntemapEngineInterface;

class TCommandItemsKeeper {
 public:
  using Claim = std::shared_ptr<const void>;

  TCommandItemsKeeper();
  ~TCommandItemsKeeper();
  TCommandItemsKeeper(const TCommandItemsKeeper&) = delete;
  TCommandItemsKeeper& operator=(const TCommandItemsKeeper&) = delete;

  // A claim on the items the engine's lists hold now.
  Claim Take() const { return m_current; }
  // Re-reads every list of the engine from its file; with reset, refills
  // them with the engine's defaults and writes them instead.
  void Reload(TZuntemapEngineInterface& iface, bool reset);
  // Empties one list of the engine's: its items are kept for the claims on
  // the generation in force, and the list fills a new generation.
  void Retire(TVectorComandas& list);
  // The same for several lists at once: one new generation for them all.
  void Retire(std::initializer_list<TVectorComandas*> lists);
  // Items taken out of the lists and still kept for a claim, in the process.
  static int KeptItems();

 private:
  // Moves the list's items to the generation in force and empties the list.
  void KeepItems(TVectorComandas& list);

  struct Generation {
    Generation() = default;
    Generation(const Generation&) = delete;
    Generation& operator=(const Generation&) = delete;
    ~Generation();
    std::vector<TItemComanda*> retired;
  };

  std::shared_ptr<Generation> m_current;
};
