// The root element of one screen. A page owns its element tree and keeps
// the page-wide focus, pointer and popup state; the engine's page stack
// opens, paints and closes it. A page handed to OpenPage belongs to the
// engine (or, hosted, to its parent's tree); a modal page stays with its
// opener, and a kept one with its owner.
#pragma once

#include <cstdint>

#include "PDAUIEngineCommand.h"
#include "PDAUIEnginePageAnimations.h"
#include "PDAUIEngineElementBox.h"
#include "PDAUIEngineElementLink.h"
#include "RectIG.h"
#include "skin/PDAUIEngineResourceManager.h"

// The lookup names of a page's pressed and hover elements, kept around a
// rebuild of a box.
struct TPagePointerIds {
  DString pressedName;
  DString hoverName;
};

class TPDAUIEngineElementPage : public TPDAUIEngineElementBox {
 public:
  // Transition kinds ("transition": "rtl", "fadein").
  enum Transition : int32_t { kTransitionNone, kTransitionSlide, kTransitionFade };
  // What an open page does when another page of its class opens with
  // replace set.
  enum ReplaceRule : int { kReplaceNever, kReplaceAlways, kReplaceSameTarget, kRefuseSameTarget };

  TPDAUIEngineElementPage(TPDAUIEngine* engine, const DString& name);
  ~TPDAUIEngineElementPage() override;

  // --- Element operations ---------------------------------------------------------
  void OnLoad(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroITV* stream) override;
  // Lays the page out first when asked; steps the animations and paints
  // while visible and open.
  void Paint(IDC& dc, int x, int y) override;
  // A plain page: what CollectPageOpaqueAreas finds (page kinds that draw
  // in their own ways cover nothing unless they say otherwise).
  void CollectOpaqueAreas(int ox, int oy, std::vector<TRectIG>& out) override;
  void SetAttribute(const char* name, const char* value) override;
  DString GetAttribute(const char* name) override;
  void OnMouseUp(int x, int y, int button, bool& handled) override;
  // Arrows and Tab move the focus.
  void OnKeyDown(int key, bool& handled, bool& noCharacters) override;
  // Escape becomes "cancel" to the page's own OnCommand.
  void OnKeyUp(int key, bool& handled, uint32_t heldMs) override;
  // The end of every command climb; the base page knows no command.
  void OnCommand(TPDAUIEngineCommand& event) override;
  void Detach() override;
  // The page's own OnCommand runs the command.
  bool RaiseCommand(const DString& command, int x, int y, bool sound) override;
  // The compiled page: the box's record, the page's fields and a closing '_'.
  void WriteCache(TFicheroITV& stream) override;
  // The page's own attributes, compiled before the record's last byte.
  static const TPDAUIEngineAttributeTable<TPDAUIEngineElementPage>& Attributes();
  // Only asks for a layout; the next Paint runs it.
  void Relayout() override;
  // What the page's Paint covers with opaque pixels when it paints as a
  // plain box: none unless it is open, visible, with no layout or animation
  // step to run first.
  void CollectPageOpaqueAreas(int ox, int oy, std::vector<TRectIG>& out);
  int GetMemorySize() override;

  // --- Page operations, in slot order ------------------------------------------------
  virtual void Reload(int a, int b);
  virtual void MarkForReload();
  // Builds the tree from the compiled page (name + ".cpage") or, when that
  // is missing or broken, from its XML (name + ".xml").
  virtual void LoadPage(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
                        const DString& name);
  virtual void OnFocusChanged(TPDAUIEngineElement* element);
  // Above 0 paint with OpenGL, below 0 not, 0 no opinion.
  virtual int WantsOpenGL();
  // 1 while the page animates.
  virtual int HasAnimation();
  virtual void SetCPU100Mode(bool on);
  // The replace rules of page opening. Pages that are replaced, or refused
  // as duplicates, override these; the target is compared by pointer.
  virtual int ClosedByReplace() const;
  virtual const void* ReplaceTarget() const;

  // --- Non-virtual ------------------------------------------------------------------------
  // Stores the result, flags the page for closing, hides it and wakes the
  // engine; the next tick removes the page.
  void Close(uint8_t result);
  bool NeedsReload();
  void UpdateLayout();
  void SetFocus(TPDAUIEngineElement* element, bool force = false);
  void FocusNext();
  // Backwards through the candidates; without a focused element the first
  // candidate is not considered.
  void FocusPrevious();
  // Inside a table box: one row up or down; elsewhere previous and next.
  void FocusUp();
  void FocusDown();
  // On a page that opened with nothing focused and whose content is a list
  // (a list box with rows and no text box to type in), the list takes the
  // focus with a row selected, so that the keys work on it at once.
  void FocusMainList();
  void SaveFocus();
  void RestoreFocus();
  void SavePointerState(TPagePointerIds& ids);
  void RestorePointerState(const TPagePointerIds& ids);
  void ShowPopup(TPDAUIEngineElement* element);
  void ClosePopup(TPDAUIEngineElement* element);
  void CloseAllPopups();
  bool IsTopPage();
  // Takes the element off the popups and the refresh list.
  void ForgetElement(const TPDAUIEngineElement* element);
  // Takes an element that its box has just removed when a delivery into the
  // page is running, and deletes it once the outermost delivery returns.
  // False when no delivery runs: the caller deletes the element itself.
  bool DeferDelete(TPDAUIEngineElement* element);

  // Held by whoever delivers an event, a timer call or input into the page:
  // an element removed meanwhile (its own handler may be on the stack)
  // stays allocated until the outermost scope ends. A scope may outlive its
  // page: the page's destructor lets go of it.
  class DispatchScope {
   public:
    // A null page makes an empty scope.
    explicit DispatchScope(TPDAUIEngineElementPage* page);
    ~DispatchScope();
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;
    // False once the page was deleted during the delivery.
    bool PageAlive() const { return m_page != nullptr; }

   private:
    friend class TPDAUIEngineElementPage;
    TPDAUIEngineElementPage* m_page;
    DispatchScope* m_outer = nullptr;
  };

  // Held by code that calls out while it works on the page (the engine's
  // page operations): tells afterwards whether the page was deleted.
  class Watch {
   public:
    explicit Watch(TPDAUIEngineElementPage* page);
    ~Watch();
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;
    bool PageAlive() const { return m_page != nullptr; }

   private:
    friend class TPDAUIEngineElementPage;
    TPDAUIEngineElementPage* m_page;
    Watch* m_next = nullptr;
  };

  DString loadedFileName;
  // The page's own bitmaps; emptied when the page is detached.
  TPDAUIEngineResourceManager resources;
  // The page's element pointers are links: an element removed or deleted by
  // a handler drops out of them by itself.
  TPDAUIEngineElementLink pressedElement;
  TPDAUIEngineElementLink hoverElement;
  TPDAUIEngineElementLink focusedElement;
  // Elements painted above the page and given input first; not owned.
  VectorP<TPDAUIEngineElement> popups{5, 5, false};
  uint8_t opened = 0;
  uint8_t result = 0;
  uint8_t closing = 0;
  uint8_t reloadRequested = 0;
  uint8_t coversScreen = 1;
  uint8_t modal = 0;
  bool avoidPreviousPageBackgroundEffect = false;
  // Sent to the page below when this page closes; the opener names it.
  TPDAUIEngineCommand returnEvent;
  DString pageName;
  uint8_t forcePortraitFile = 0;
  uint8_t forceLandscapeFile = 0;
  TPDAUIEnginePageAnimationsManager animations{this};
  uint8_t elementAnimating = 0;
  bool focusToFirstVisibleElementOnLoad = false;
  uint8_t reloadDisabled = 0;
  uint32_t creationTick = 0;
  uint8_t relayoutRequested = 0;
  int32_t transition = kTransitionNone;
  // The element that received the last key-down; kept by the keys manager.
  TPDAUIEngineElementLink keyDownTarget;
  TPDAUIEngineElementLink trackedElement1;
  TPDAUIEngineElementLink trackedElement2;
  // The last text box that lost the focus.
  TPDAUIEngineElementLink lastLostFocusTextBox;
  // Raised by a frame that removes a closed hosted page.
  TPDAUIEngineCommand closeCommand;
  // Compared by the engine's ClosePageByName.
  intptr_t key = 0;
  // Set by the engine around pointer dispatch; ClosePage refuses meanwhile.
  uint8_t closeBlocked = 0;
  uint8_t keepBackground = 0;
  // Removed from the stack but not deleted when it closes.
  uint8_t keepAlive = 0;
  // Transition picture (not owned by the page), where it is drawn and how opaque.
  TDibIG* transitionPicture = nullptr;
  TRectIG transitionSource;
  TRectIG transitionDestination;
  int32_t transitionAlpha = 255;
  uint32_t lastPaintTime = 0;
  uint8_t keyHandling = 0;
  uint8_t inputPending = 0;
  // The elements of the page, and of the pages it hosts, that run a timer.
  // An element leaves the list when it is detached or destroyed, so the
  // pointer is always live.
  struct RefreshEntry {
    int32_t numericId = 0;
    TPDAUIEngineElement* element = nullptr;
  };
  VectorS<RefreshEntry> refreshList{5, 5};
  int RefreshIndexOf(const TPDAUIEngineElement* element) const;
  void AddRefreshEntry(TPDAUIEngineElement* element);
  bool RemoveRefreshEntry(const TPDAUIEngineElement* element);
  // Rises whenever refreshList changes.
  uint32_t RefreshListVersion() const { return m_refreshListVersion; }
  // True once the page's loaded texts are translated: skin content loaded
  // from then on (a user control added later) is translated as it comes.
  bool TranslatesAddedElements() const { return m_translateAdded; }

 private:
  friend class TTestPeer;
  bool LoadCompiled(TPDAUIEngine* engine, TPDAUIEngineElement* parent, const DString& name);
  // Builds the tree from a compiled page read into block; false, the tree
  // discarded and the damage logged under fileName, when the block is broken.
  bool BuildFromBlock(TPDAUIEngine* engine, TPDAUIEngineElement* parent, const TSkinFileBlock& block,
                      const DString& fileName);
  static void LogCompiledPassedOver(const DString& fileName, const char* why);
  void LoadXml(TPDAUIEngine* engine, TPDAUIEngineElement* parent, const DString& name);
  // The children and fields of a half-read compiled page are dropped.
  void DiscardTree();
  void ReadTrailer(TFicheroITV& stream);
  // The table box whose child has the focus, or null.
  TPDAUIEngineElementBox* FocusedTable() const;
  // Backwards from the last candidate to the second, for the first focusable.
  void FocusLastFocusable();

  // The innermost delivery into the page, null when none runs.
  DispatchScope* m_dispatch = nullptr;
  Watch* m_watches = nullptr;
  uint32_t m_refreshListVersion = 0;
  bool m_translateAdded = false;
  // Removed during a delivery; owned until the outermost one ends.
  VectorP<TPDAUIEngineElement> m_deferredDeletes{5, 5, true};

  // --- State ----------------------------------------------------------------------------
  DString skinNameAtLoad;
  uint8_t landscapeAtLoad = 0;
  int32_t layoutNumberAtLoad = 0;
  float uiScaleAtLoad = 1.0f;
  DString secondSkinNameAtLoad;
  DString savedFocusName;
  VectorS<int32_t> integerList{5, 5};
  bool avoidChangeFocus = false;
};
