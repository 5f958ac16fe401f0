// The data tree page: the engine library's tree of data objects (files,
// tracks, routes, waypoints, maps, online providers) as one flat indented
// list, one row per shown node, with expanders, check boxes that activate
// objects, a name filter, context buttons and the context menu. The
// engine owns the tree; the page keeps plain pointers to its objects and
// asks the map view whether each is still alive before every use.
#pragma once

#include <cstdint>
#include <unordered_set>

#include "Comandas.h"
#include "DString.h"
#include "PDAUIEngineEventName.h"
#include "Vectors.h"
#include "pages/AppPage.h"

class TElementoGPS;
class TTreeItem;
class TPDAUIEngineElementListBox;
class TPDAUIEngineElementBox;
class TVisor_ZuntemapPocket;
struct TPointIG;
class IDC;
struct TRectIG;

class TPageArbolDeDatos : public TAppPage {
 public:
  enum Mode : int32_t { kBrowse = 0, kPick = 1, kChoose = 2 };
  // Option bits the opener may set.
  static constexpr int32_t kOptionFetchSetting = 0x08;
  static constexpr int32_t kOptionOkSelectsOnMap = 0x10;

  // root: the engine's, not owned. acceptedKinds: a list of kind codes
  // ended by -1 (null: every kind); not owned, it outlives the page.
  TPageArbolDeDatos(TWayfenApp* app, TElementoGPS* root, int mode, const int* acceptedKinds, bool showOk,
                    const char* title, bool showRootLine);
  ~TPageArbolDeDatos() override;
  TPageArbolDeDatos(const TPageArbolDeDatos&) = delete;
  TPageArbolDeDatos& operator=(const TPageArbolDeDatos&) = delete;

  void OnContextMenu(int x, int y, bool& handled) override;
  void OnKeyDown(int key, bool& handled, bool& noCharacters) override;
  void OnCommand(TPDAUIEngineCommand& event) override;
  int ClosedByReplace() const override { return 0; }
  // The base answer, or 1 while the row-move animation runs.
  int HasAnimation() override;

  // --- The list model (PageArbolDeDatosModel.cpp) -------------------------------
  // Inserts the children of object below its row (at the end for the root);
  // returns the rows inserted, descendants included. count adds the visible ones.
  int ExpandNode(TElementoGPS* object, int& count, bool asynchronous);
  int ExpandNodeBusy(TElementoGPS* object, bool asynchronous);
  // Removes the rows below object's row; returns how many.
  int CollapseNode(TElementoGPS* object);
  int FindRowIndex(const TElementoGPS* object) const;
  TTreeItem* FindTreeItem(const TElementoGPS* object) const;
  // The selected row's object while the map view knows it, else null.
  TElementoGPS* GetSelectedObject() const;
  int GetFetchSettingFlag() const;
  // The engine's delivery of a pending fetch (page is this page).
  static int OnChildrenChanged(void* page, TElementoGPS* object);

  int RowCount() const;
  TTreeItem* Row(int index) const;
  TElementoGPS* RootObject() const { return root; }
  TElementoGPS* ChosenObject() const { return chosen; }
  const DString& PathText() const { return path; }
  const DString& FilterText() const { return filter; }
  bool ChildrenPending() const { return childrenPending != 0; }
  TPDAUIEngineElementListBox* List() const { return lstItems; }
  // The column value the last fetch of a level answered; -1 past the tenth level.
  int ColumnValue(int depth) const;

  // The row-move animation: when the engine announces an object that has no
  // row yet and is linked to one that has, a row glides from the linked
  // object's row to the new object's place, and the list is rebuilt after.
  struct TreeMoveAnimation {
    // Marks a duration not computed yet (the first step computes it).
    static constexpr float kDurationUnset = 3000.0f;
    uint8_t active = 0;
    int sourceRow = -1;
    int targetRow = -1;
    uint32_t startTick = 0;
    // Tops of the moving row in list content coordinates (scroll not applied).
    int startTop = 0;
    int endTop = 0;
    int currentTop = 0;
    float duration = kDurationUnset;
    float eased = 0.0f;
    float inverse = 1.0f;
    // The source row and its descendants shrink away as the row leaves.
    uint8_t hideSource = 0;
    // One past the last descendant row of the source row.
    int rangeEnd = -1;
    int selectAtEnd = 0;
    // The steps are over; the rebuild that ends the animation is due.
    uint8_t finishing = 0;
  };
  const TreeMoveAnimation& MoveAnimation() const { return move; }

  // Settings an opener may change before opening the page.
  int32_t options = 2;
  uint8_t showIcons = 1;
  uint8_t showFilterBox = 0;
  uint8_t fetchOption = 0;
  uint8_t keepScroll = 0;
  uint8_t scanningNote = 0;

 private:
  friend class TTestPeer;
  void OnLayoutLoaded() override;
  // What the engine remembers of a node while the filter forces it open.
  struct ElemExpandido {
    TElementoGPS* object;
    uint8_t expanded;
  };
  static constexpr int kDepthValues = 10;
  // The event that ends the row-move animation outside the list's paint.
  static constexpr const char* kMoveAnimationEnded = "treeMoveAnimationEnded";

  // --- Load and events (PageArbolDeDatos.cpp) -------------------------------------
  static const TPDAUIEngineEventRow<TPageArbolDeDatos> kEvents[];

  void FindElements();
  void ApplyMode();
  void ShowTitle();
  void FirstFill(TPDAUIEngineCommand&);
  void SelectionChanged();
  void SelectionChanged(TPDAUIEngineCommand&) { SelectionChanged(); }
  void ShowContextMenu(TPDAUIEngineCommand&);
  void ContextMenuEnded(TPDAUIEngineCommand&);
  void SelectedOnMap();
  void SelectedOnMap(TPDAUIEngineCommand&) { SelectedOnMap(); }
  void MenuItemClicked(TPDAUIEngineCommand& event);
  void MenuItemDone(TPDAUIEngineCommand& event);
  void DataChanged(TPDAUIEngineCommand& event);
  void Ok(TPDAUIEngineCommand&);
  void Cancel(TPDAUIEngineCommand&);
  // The map settings' track-category filter, answered by an event of its own.
  void ChooseTrackCategories(TPDAUIEngineCommand&);
  void ShowToolsMenu(TPDAUIEngineCommand&);
  void ShowContextButtons();
  void ShowContextButtons(TPDAUIEngineCommand&) { ShowContextButtons(); }
  void AddContextButton(TItemComanda& command, int position);
  // The engine library hears the end of the list once.
  void AnswerEngine(int result, TElementoGPS* chosenObject, bool& keepOpen);
  bool Known(const TElementoGPS* object) const;
  bool KindAccepted(const TElementoGPS* object) const;
  TVisor_ZuntemapPocket* MapView() const;
  bool OnTop() const;

  // --- User input (PageArbolDeDatosInput.cpp) -------------------------------------
  void RowTapped(TPDAUIEngineCommand& event);
  void ExpanderTapped();
  void ExpanderTapped(TPDAUIEngineCommand&) { ExpanderTapped(); }
  void CheckToggled();
  void CheckToggled(TPDAUIEngineCommand&) { CheckToggled(); }
  void FilterSelect(TPDAUIEngineCommand&);
  void FilterSelectEnd(TPDAUIEngineCommand& event);
  void FindTextChanged(TPDAUIEngineCommand&);
  void ApplyFilter(const DString& text, bool tell);
  void ScrollToChildren(int rowIndex);
  void SelectRow(int index, bool scroll);

  // --- The list model (PageArbolDeDatosModel.cpp) -------------------------------
  // ExpandNode for an object whose row is known: rowIndex -1 for the root
  // without a row of its own.
  int ExpandNodeAt(TElementoGPS* object, int rowIndex, int& count, bool asynchronous);
  void CreateTreeItem(TElementoGPS* object, int& position, int depth, int& count);
  // Keeps the object's expanded bit as it was before the filter first
  // changed it, for RestoreSavedExpansions.
  void SaveExpansion(TElementoGPS* object);
  // The rows of the children after the parent's row.
  int InsertChildren(TElementoGPS* object, const VectorP<TElementoGPS>& list, int position, int depth,
                     int& count);
  void RestoreSavedExpansions();
  void ReopenPath();
  void RebuildPath();
  void RebuildPath(TPDAUIEngineCommand&) { RebuildPath(); }
  void ClearList();
  void RefreshInfo();
  void RefreshChecks();
  static int PaintTreeRow(void* user, IDC& dc, const TRectIG& rect, int which, int index, int selected,
                          int showLabel, int ownHeight);

  // --- The row-move animation (PageArbolDeDatosAnimation.cpp) -------------------
  // Starts the animation for the event's object; false when it does not apply.
  bool StartMoveAnimation(const TPDAUIEngineCommand& event);
  // The list row where the object will show, -1 when the engine cannot tell.
  int MoveTargetRow(const TElementoGPS& object, int flags);
  // The row of the n-th top-level row; the row count past the last.
  int TopLevelRow(int n) const;
  void ResetMoveAnimation();
  static int AfterPaintTreeList(void* user, IDC& dc, const TRectIG& rect, int which, int index, int selected,
                                int showLabel, int ownHeight);
  void MeasureMove();
  void PaintMovingRow(IDC& dc, const TPointIG& origin);
  void StepMoveAnimation();
  void SetMoveRowHeights();
  void FollowMovingRow();
  void FinishMoveAnimation(TPDAUIEngineCommand&);

  TPDAUIEngineElement* lblTitle = nullptr;
  TPDAUIEngineElementListBox* lstItems = nullptr;
  TPDAUIEngineElement* lblInfo = nullptr;
  TPDAUIEngineElement* ctmContextMenu = nullptr;
  TPDAUIEngineElementBox* boxButtons = nullptr;
  TPDAUIEngineElement* btnItemButtonTemplate = nullptr;
  TPDAUIEngineElement* btnOk = nullptr;
  TPDAUIEngineElement* btnCancel = nullptr;
  TPDAUIEngineElement* btnToolsMenu = nullptr;
  TPDAUIEngineElement* txtFind = nullptr;

  TElementoGPS* root;
  uint8_t rootWasExpanded;
  DString path;
  TElementoGPS* chosen = nullptr;
  TVectorComandas scratchCommands;
  TVectorComandas buttonCommands;
  int32_t mode;
  const int* acceptedKinds;
  uint8_t showOk;
  uint8_t showRootLine;
  uint8_t busy = 0;
  uint8_t unchecking = 0;
  uint8_t contextButtons = 0;
  uint8_t contextMenuOpen = 0;
  uint8_t skipSelectionRestore = 0;
  uint8_t childrenPending = 0;
  int expandNesting = 0;
  bool m_answered = false;
  DString title;
  DString filter;
  int columnValues[kDepthValues];
  VectorS<ElemExpandido> savedExpansions{2, 2};
  // The objects of savedExpansions: each is saved once.
  std::unordered_set<const TElementoGPS*> savedObjects;
  TreeMoveAnimation move;
};
