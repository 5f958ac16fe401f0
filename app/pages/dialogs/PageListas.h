// The list page of an engine object: its elements as rows, a choice that
// answers the engine library (choosing modes) or a context menu of commands
// on an element (browsing mode). The engine library hears once (EndLists)
// by the time the page is gone, chosen or not.
#pragma once

#include <memory>

#include "Vectors.h"
#include "DialogPage.h"

class TElementoGPS;
class TVectorComandas;
class TPDAUIEngineElementListBox;
class TPDAUIEngineElementMenu;

class TPageListas : public TDialogPage {
 public:
  enum Mode : int32_t { kBrowse = 0 };

  TPageListas(TWayfenApp* app, TElementoGPS* owner, int contextFlags, int mode);
  ~TPageListas() override;

  void OnCommand(TPDAUIEngineCommand& event) override;

  // Not owned: the engine library's.
  TElementoGPS* owner;
  int32_t contextFlags;
  int32_t mode;

  int ElementCount() const { return elements.Count(); }
  bool Answered() const { return m_answered; }

 private:
  friend class TTestPeer;
  static const TPDAUIEngineEventRow<TPageListas> kEvents[];

  // The event handlers.
  void ShowContextMenu(TPDAUIEngineCommand& event);
  void Dismiss(TPDAUIEngineCommand&);

  void Load(TPDAUIEngineCommand&);
  void FillList();
  void AddRow(TElementoGPS& element);
  TElementoGPS* SelectedElement() const;
  void ElementSelected(TPDAUIEngineCommand& event);
  void ShowContextMenu(int x, int y);
  void RunMenuItem(TPDAUIEngineCommand& event);
  void MenuItemDone(TPDAUIEngineCommand& event);
  void Refill(TPDAUIEngineCommand&);
  void Answer(int answer, TElementoGPS* chosen);
  bool Valid(const TElementoGPS* element) const;
  TWayfenApp* app;
  VectorP<TElementoGPS> elements{10, 10, false};
  // Found at "load"; any of them may be missing from a skin.
  TPDAUIEngineElement* lblTitle = nullptr;
  TPDAUIEngineElementListBox* lstItems = nullptr;
  TPDAUIEngineElementMenu* ctmContextMenu = nullptr;
  TPDAUIEngineElement* btnCancel = nullptr;
  // The menu's entries point into it: it lives as long as the menu shows it.
  std::unique_ptr<TVectorComandas> m_commands;
  bool m_answered = false;
};
