// The base of every user-interface element: identity, the links to engine,
// page and parent, bounds, flags, command texts and the element timer.
// An element is owned by its box (a page by its opener or by the engine);
// engine, page, parent, focusPartner and imageBitmap are never owned.
#pragma once

#include <cstdint>

#include "ColorIG.h"
#include "DString.h"
#include "Vectors.h"
#include "PDAUIEngineStyle.h"
#include "fonts/PDAUIEngineFontDescription.h"
#include "skin/PDAUIEngineShortcut.h"

class IDC;
class TDibIG;
class TFicheroITV;
class TPDAUIEngine;
class TPDAUIEngineCommand;
class TPDAUIEngineElementPage;
class TPDAUIEngineXml;

class TPDAUIEngineElement {
 public:
  // Per-state style arrays are indexed in this order.
  enum State : int { kStateNormal, kStatePressed, kStateDisabled, kStateFocus, kStateHover, kStateCount };
  // Values of align and pack.
  enum Alignment : int32_t { kStart, kCenter, kEnd, kStretch, kAuto, kAutoInvert };

  TPDAUIEngineElement();
  // Neutralises the element's queued events and clears the page's pointers
  // to it, so that nothing reads the element after it is freed.
  virtual ~TPDAUIEngineElement();
  TPDAUIEngineElement(const TPDAUIEngineElement&) = delete;
  TPDAUIEngineElement& operator=(const TPDAUIEngineElement&) = delete;

  // Elements alive in the process.
  static int LiveCount();

  // --- Virtual operations, in slot order ------------------------------------
  // FIXME: the element work inserts the base's other slots in their places.
  virtual void OnLoad(TPDAUIEngine* engine, TPDAUIEngineElementPage* page,
                      TPDAUIEngineElement* parent, TPDAUIEngineXml* node, TFicheroITV* stream);
  virtual void SetBounds(int32_t x, int32_t y, int32_t width, int32_t height);
  // Draws the element with its top-left corner at (x, y) of dc.
  virtual void Paint(IDC& dc, int x, int y) = 0;
  virtual TPDAUIEngineElement* FindElementByNumericId(int32_t n);
  virtual TPDAUIEngineElement* FindElementByClass(const DString& name);
  virtual TPDAUIEngineElement* FindElementByTag(const DString& name);
  // Appends the descendants in tree order (only visible and enabled ones
  // when asked); a plain element has none.
  virtual void CollectElements(VectorP<TPDAUIEngineElement>& out, bool onlyUsable);
  // Appends this element, then its ancestors up to the topmost.
  virtual void CollectAncestors(VectorP<TPDAUIEngineElement>& out);
  virtual TPDAUIEngineElementPage* GetPage();
  virtual void OnMouseLeave(int x, int y, int button);
  virtual void OnKeyDown(int key, bool& handled, bool& noCharacters);
  virtual void OnChar(int character, bool& handled, bool& noMore);
  virtual void OnKeyUp(int key, bool& handled, uint32_t heldMs);
  virtual void OnGotFocus();
  virtual void OnLostFocus(TPDAUIEngineElement* next, bool flag);
  // Called by the engine's tick every timerInterval milliseconds.
  virtual void OnTimer(uint32_t interval, uint32_t now);
  // The base hands the event on to the parent.
  virtual void OnCommand(TPDAUIEngineCommand& event);
  // The element leaves its page: popups, timer and page pointers released.
  virtual void Detach();
  // Posts "PDAUIEngineElement:<numericId>:<name>" through the engine's queue.
  virtual void RaiseEvent(const char* name, int32_t x, int32_t y, void* data);
  virtual void Relayout();
  virtual void ScrollIntoView();
  virtual bool IsShown();
  virtual bool IsAnimating();

  // --- Non-virtual ------------------------------------------------------------
  void Invalidate();
  void StartTimer();
  void StopTimer();
  void SetAnimating(bool on);
  bool IsFocused();
  bool IsHover() const;
  bool IsPressed() const;
  bool IsEnabled() const;
  bool IsPopup();

  // --- State ------------------------------------------------------------------
  TPDAUIEngine* engine = nullptr;
  TPDAUIEngineElementPage* page = nullptr;
  TPDAUIEngineElement* parent = nullptr;
  TPDAUIEngineElement* focusPartner = nullptr;
  DString tagName;
  DString id;
  DString lookupId;
  DString debugName;
  int32_t numericId = 0;
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t rawLeft = 0;
  int32_t rawTop = 0;
  int32_t rawWidth = 0;
  int32_t rawHeight = 0;
  int32_t leftUnit = 0;
  int32_t topUnit = 0;
  int32_t widthUnit = 0;
  int32_t heightUnit = 0;
  int32_t minimumHeight = 0;
  int32_t minimumWidth = 0;
  int32_t maximumHeight = 5000;
  int32_t maximumWidth = 5000;
  int32_t rawMinimumHeight = 0;
  int32_t rawMinimumWidth = 0;
  int32_t rawMaximumHeight = 5000;
  int32_t rawMaximumWidth = 5000;
  int32_t minimumHeightUnit = 0;
  int32_t minimumWidthUnit = 0;
  int32_t maximumHeightUnit = 0;
  int32_t maximumWidthUnit = 0;
  // Borders, padding, margin, foregrounds and backgrounds per visual state.
  TPDAUIEngineStyle style;
  int32_t pack = kStart;
  int32_t align = kStart;
  TPDAUIEngineFontDescription font;
  TPDAUIEngineShortcut shortcut;
  bool visible = true;
  bool enabled = true;
  int32_t flex = 0;
  int32_t colspan = 1;
  int32_t rowspan = 1;
  // Belongs to the page's resource cache.
  TDibIG* imageBitmap = nullptr;
  DString image;
  DString label;
  DString onCommand;
  DString onCommandSound;
  DString onContextMenuCommand;
  bool isFocusable = false;
  bool isClickable = true;
  // Set by a press, cleared by a release.
  int32_t pressed = 0;
  bool hover = false;
  uint32_t timerInterval = 0;
  uint32_t lastEventTime = 0;
  bool timerRunning = false;
  DString className;
  bool allowMouseDownAfterPopupClose = true;
  bool avoidPaddingRescale = false;
  bool avoidMarginRescale = false;
  bool catchMouseEventsAlways = false;
  bool animating = false;
  float elementScale = 1.0f;
  bool focusMark = false;
  bool propagateState = false;
  // FIXME: the size memo comes here with the element geometry.
  // Text alignments: horizontal 0 left, 1 centre, 2 right, 4 by reading
  // direction; vertical likewise.
  int32_t textAlign = 0;
  int32_t textVAlign = 0;
  uint8_t editingMark = 0;
  void* userData = nullptr;
  // Numeric id of the element that had the focus when this popup opened.
  int32_t savedFocusId = 0;
  int32_t checked = 0;
  int32_t numericTag = 0;

 private:
  // Clears the pointers to this element that its page, and the page that
  // hosts that page, keep.
  void ForgetInPages();
};
