// The base of every user-interface element: identity, the links to engine,
// page and parent, bounds, flags, command texts and the element timer.
// An element is owned by its box (a page by its opener or by the engine);
// engine, page, parent, focusPartner and imageBitmap are never owned.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "ColorIG.h"
#include "RectIG.h"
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
class TPDAUIEngineElementLink;
class TPDAUIEngineElementPage;
class TPDAUIEngineXml;
template <class Kind>
class TPDAUIEngineAttributeTable;

// An element's rectangle on the screen, edges as whole pixels.
struct TBounds {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

class TPDAUIEngineElement {
 public:
  // Per-state style arrays are indexed in this order.
  enum State : int { kStateNormal, kStatePressed, kStateDisabled, kStateFocus, kStateHover, kStateCount };
  // Values of align and pack.
  enum Alignment : int32_t { kStart, kCenter, kEnd, kStretch, kAuto, kAutoInvert };

  TPDAUIEngineElement();
  // Neutralises the element's queued events and empties every link to it
  // (see PDAUIEngineElementLink.h), so that nothing reads the element after
  // it is freed.
  virtual ~TPDAUIEngineElement();
  TPDAUIEngineElement(const TPDAUIEngineElement&) = delete;
  TPDAUIEngineElement& operator=(const TPDAUIEngineElement&) = delete;
  // Set before an engine keeps a reference to this element (a queued event
  // it sent, a native message row aimed at it), and never cleared: only an
  // element so named has anything for the engines to forget when it goes.
  void MarkReferenced() { m_referenced.store(true, std::memory_order_release); }
  bool WasReferenced() const { return m_referenced.load(std::memory_order_acquire); }
  // Elements of every kind take their blocks from a per-thread pool
  // (PDAUIEngineElementPool.h): pages make and free them by the hundred.
  static void* operator new(std::size_t size);
  static void operator delete(void* block, std::size_t size) noexcept;

  // Elements alive in the process.
  static int LiveCount();

  // --- Virtual operations, in slot order ------------------------------------
  // Links the element into its tree and reads it from the node or the
  // compiled record (neither: a plain element built in code).
  virtual void OnLoad(TPDAUIEngine* engine, TPDAUIEngineElementPage* page,
                      TPDAUIEngineElement* parent, TPDAUIEngineXml* node, TFicheroITV* stream);
  virtual int GetPreferredHeight(int availableWidth) const;
  virtual int GetPreferredWidth(int availableHeight) const;
  virtual void SetBounds(int32_t x, int32_t y, int32_t width, int32_t height);
  // For a layout pass that places the element again before it ends: gives
  // it the x, y, width and height SetBounds would, and answers true when it
  // left what is inside it unplaced for that later SetBounds (a plain box);
  // other kinds take the whole SetBounds and answer false.
  virtual bool SetBoundsAhead(int32_t x, int32_t y, int32_t width, int32_t height);
  // Draws the element with its parent's origin at (x, y) of dc.
  // Not const: some kinds step their motion or timers, or take in fresh
  // data, as a frame paints them (each says so at its Paint).
  virtual void Paint(IDC& dc, int x, int y) = 0;
  // Whether Paint, handed the engine's ground note, tells it where it drew
  // or ends it (TPDAUIEngineGroundNote): kinds that draw in ways of their
  // own never take it.
  virtual bool KeepsGroundNote() const { return false; }
  // The deepest element under the point, given in the parent's coordinates.
  virtual TPDAUIEngineElement* HitTest(int px, int py);
  virtual TPDAUIEngineElement* FindElementByNumericId(int32_t n);
  virtual TPDAUIEngineElement* FindElementByClass(const DString& name);
  virtual TPDAUIEngineElement* FindElementByTag(const DString& name);
  virtual TPDAUIEngineElement* GetNextSibling();
  virtual TPDAUIEngineElement* GetPreviousSibling();
  // Appends the descendants in tree order (only visible and enabled ones
  // when asked); a plain element has none.
  virtual void CollectElements(VectorP<TPDAUIEngineElement>& out, bool onlyUsable);
  // Appends this element, then its ancestors up to the topmost.
  virtual void CollectAncestors(VectorP<TPDAUIEngineElement>& out);
  virtual void SetAttributeInt(const char* name, int value);
  // Unknown names change nothing.
  virtual void SetAttribute(const char* name, const char* value);
  // Empty for unknown names.
  virtual DString GetAttribute(const char* name);
  // The element's rectangle on the screen.
  virtual void GetAbsoluteRect(TRectIG& rect);
  virtual void GetAbsoluteBounds(TBounds& bounds);
  virtual TPDAUIEngineElementPage* GetPage();
  virtual void OnMouseEnter(int x, int y, int button);
  virtual void OnMouseDown(int x, int y, int button, int a, int b);
  virtual void OnMouseMove(int x, int y, int button, bool& handled, int a, int b);
  virtual void OnMouseWheel(int x, int y, int delta);
  virtual void OnMouseUp(int x, int y, int button, bool& handled);
  virtual void OnMouseLeave(int x, int y, int button);
  virtual void OnMouseDoubleClick(int x, int y, int button, uint32_t flags);
  virtual void OnContextMenu(int x, int y, bool& handled);
  virtual void OnKeyDown(int key, bool& handled, bool& noCharacters);
  virtual void OnChar(int character, bool& handled, bool& noMore);
  virtual void OnKeyUp(int key, bool& handled, uint32_t heldMs);
  // A programmatic click (shortcuts) and its end.
  virtual void Press();
  virtual void Release();
  virtual void OnGotFocus();
  virtual void OnLostFocus(TPDAUIEngineElement* next, bool flag);
  virtual bool OnDrop(int x, int y, const VectorS<DString>& names, const DString& text, bool queryOnly);
  // Called by the engine's tick every timerInterval milliseconds.
  virtual void OnTimer(uint32_t interval, uint32_t now);
  // The base hands the event on to the parent.
  virtual void OnCommand(TPDAUIEngineCommand& event);
  // The element leaves its page: popups, timer and every link to it released.
  virtual void Detach();
  // Makes this element a copy of other (of the same class).
  virtual void CopyFrom(const TPDAUIEngineElement& other);
  // Sends the command up the parent chain; the receiver's result byte.
  virtual bool RaiseCommand(const DString& command, int x, int y, bool sound);
  // Posts "PDAUIEngineElement:<numericId>:<name>" through the engine's queue.
  virtual void RaiseEvent(const char* name, int32_t x, int32_t y, void* data);
  // The compiled record; subclasses write their own fields after it.
  virtual void WriteCache(TFicheroITV& stream);
  virtual void SnapFontSize();
  virtual void Relayout();
  virtual void ScrollIntoView();
  virtual void TranslateTexts();
  virtual void EnsureId();
  virtual bool IsShown();
  virtual bool IsSelectable();
  virtual void ClearSizeCache();
  virtual int GetMemorySize();
  virtual bool IsAnimating();
  virtual int GetWidth();
  virtual int GetHeight();
  virtual void ParseLength(int32_t& pixels, int32_t& raw, int32_t& unit, const char* text);
  virtual DString& FormatLength(DString& text, int value, int unit);

  // --- Non-virtual ------------------------------------------------------------
  void Invalidate();
  // Each setter marks the element for repaint when the value changes, and
  // only then; the layout is the caller's to run again.
  void SetVisible(bool on);
  void SetEnabled(bool on);
  // The element's own text ("label").
  // Minimum width and height in pixels, whatever the skin set.
  void SetMinimumSize(int32_t widthPixels, int32_t heightPixels);
  void SetText(const DString& text);
  void SetChecked(bool on);
  void SetPressed(bool on);
  void StartTimer();
  void StopTimer();
  void SetAnimating(bool on);
  bool IsFocused();
  bool IsHover() const;
  bool IsPressed() const;
  bool IsEnabled() const;
  // Whether the children show this element's state as theirs.
  bool PropagatesState() const { return propagateState; }
  bool IsPopup();
  // lookupId, else the nearest ancestor's; empty at the top.
  DString GetInheritedId() const;
  // A new unloaded element of this tag, copied from this one (null when
  // the factory does not know the tag). Owned by the caller.
  TPDAUIEngineElement* Clone();
  // The theme's colour rules over one colour of the element's own (a kind's
  // further colours); nothing while skins compile or without rules.
  void ApplyThemeColour(TColorIG& colour) const;
  // The visual state the element shows: disabled, pressed, focus, hover or
  // normal, first match wins.
  int VisualState();
  // The state's background (inside its border) and border over the rectangle;
  // without the background when what is drawn next covers it anyway.
  void PaintStateFrame(IDC& dc, const TRectIG& rect, int state, bool background = true) const;
  // The same with the background left out where covered lies (see
  // TPDAUIEngineBackground::PaintAround).
  void PaintStateFrame(IDC& dc, const TRectIG& rect, int state, const std::vector<TRectIG>& covered) const;
  // True when the state's frame is one opaque colour over the whole
  // rectangle: no border, nothing of what lies under it shows.
  bool FrameIsOpaqueFill(int state) const;
  // True when Paint first covers the element's whole rectangle with opaque
  // pixels, so that its parent need not paint what lies under it.
  virtual bool PaintsOpaqueRect() { return false; }
  // Adds the parts of the element's rectangle, placed from the origin
  // (ox, oy), that Paint covers with opaque pixels of its own: the whole
  // rectangle when PaintsOpaqueRect, else none unless a kind knows better.
  // The parent leaves its background unfilled there.
  virtual void CollectOpaqueAreas(int ox, int oy, std::vector<TRectIG>& out);
  // Whether the state's background is one opaque colour: it then fills the
  // element's rectangle, placed from the origin (ox, oy), inside the state's
  // border, and that inside, when not empty, is added to out.
  bool CollectOpaqueBackground(int ox, int oy, int state, std::vector<TRectIG>& out) const;
  // The measured size for key (-1 when not memoised) and its memo.
  int CachedSize(int availableWidth, int availableHeight) const;
  void StoreSize(int availableWidth, int availableHeight, int result) const;
  int BorderWidth() const { return style.borders[kStateNormal].width; }
  // The rectangle inside the normal border and the padding.
  TRectIG ContentRectOf(const TRectIG& outer) const {
    const int b = BorderWidth();
    const TPDAUIEnginePadding& p = style.padding;
    return TRectIG(outer.left + b + p.GetLeft(), outer.top + b + p.GetTop(), outer.right - b - p.GetRight(),
                   outer.bottom - b - p.GetBottom());
  }
  float UiScale() const;

  // --- State ------------------------------------------------------------------
  TPDAUIEngine* engine = nullptr;
  TPDAUIEngineElementPage* page = nullptr;
  TPDAUIEngineElement* parent = nullptr;
  DString tagName;
  DString id;
  DString lookupId;
  int32_t numericId = 0;
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t minimumHeight = 0;
  int32_t minimumWidth = 0;
  int32_t maximumHeight = 5000;
  int32_t maximumWidth = 5000;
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
  bool avoidMarginRescale = false;
  bool catchMouseEventsAlways = false;
  bool animating = false;
  float elementScale = 1.0f;
  bool focusMark = false;
  // Memo of measured sizes: available width, available height, result.
  struct cacheData {
    int32_t availableWidth = -1;
    int32_t availableHeight = -1;
    int32_t result = -1;
  };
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

 protected:
  // The width (or height) set in a unit other than pixels, as pixels now:
  // false when it is set in pixels.
  bool SizeInUnit(bool vertical, int& pixels) const;
  // A fixed height in pixels, whatever the skin set.
  void FixHeight(int32_t pixels);
  // The base record's fields after the tag (the container reads mark and tag).
  void ReadRecord(TFicheroITV& stream);
  // The theme's colour rules over the foregrounds, borders and plain backgrounds.
  void ApplyThemeColours();
  // The bitmap of the "image" name from the page's resources (none without a name).
  void LookUpImage();
  // Margin attribute text: the value and whether it is a percentage.
  void SetMarginSide(int32_t& side, bool& percent, const char* value);
  bool SetLengthAttribute(const char* name, const char* value);
  bool GetLengthAttribute(const char* name, DString& out);
  bool GetSpacingAttribute(const char* name, DString& out);
  // A font size as stored (at UI scale 1) turned into the size used at the
  // skin's font screen scale, and back. Every size an element reads, from
  // its XML or its compiled record, defaults included, goes through the
  // first, so that a page and its compiled copy lay out alike.
  static int32_t ScreenFontSize(int32_t stored);
  static int32_t StoredFontSize(int32_t screen);
  // Whether a load from XML scaled the default font size already: a page
  // loads again into the same object, and must not scale it twice.
  bool DefaultFontScaled() const { return m_defaultFontScaled; }

 private:
  friend class TPDAUIEngineElementLink;
  friend class TTestPeer;

  // The lengths as the skin wrote them, and their units (0: pixels, whose
  // number is scaled into the pixel fields).
  int32_t rawLeft = 0;
  int32_t rawTop = 0;
  int32_t rawWidth = 0;
  int32_t rawHeight = 0;
  int32_t leftUnit = 0;
  int32_t topUnit = 0;
  int32_t widthUnit = 0;
  int32_t heightUnit = 0;
  int32_t rawMinimumHeight = 0;
  int32_t rawMinimumWidth = 0;
  int32_t rawMaximumHeight = 5000;
  int32_t rawMaximumWidth = 5000;
  int32_t minimumHeightUnit = 0;
  int32_t minimumWidthUnit = 0;
  int32_t maximumHeightUnit = 0;
  int32_t maximumWidthUnit = 0;
  bool avoidPaddingRescale = false;
  // The children show this element's focus, hover, press and enabled state.
  bool propagateState = false;

  // The element's own attribute tables. A length attribute sets its pixels,
  // the number as written and its unit; the lengths are in record order.
  struct LengthField {
    const char* name;
    int32_t TPDAUIEngineElement::*pixels;
    int32_t TPDAUIEngineElement::*raw;
    int32_t TPDAUIEngineElement::*unit;
  };
  struct FlagField {
    const char* name;
    bool TPDAUIEngineElement::*field;
    // Read back through the string type's boolean form.
    bool stringForm;
  };
  // An attribute that reads back under a name of its own.
  struct TextField {
    const char* setName;
    const char* getName;
    DString TPDAUIEngineElement::*field;
  };
  static constexpr int kLengthFieldCount = 8;
  static constexpr int kFlagFieldCount = 9;
  static constexpr int kTextFieldCount = 7;
  static const LengthField kLengthFields[kLengthFieldCount];
  static const FlagField kFlagFields[kFlagFieldCount];
  static const TextField kTextFields[kTextFieldCount];
  // Reads the record's lengths, in the order of kLengthFields.
  void ReadLengths(TFicheroITV& stream);
  void DecodeLengths(const unsigned char* bytes);
  // Runs of fixed-size fields between the record's texts.
  void ReadTimerAndFocus(TFicheroITV& stream);
  void ReadClosingFlags(TFicheroITV& stream);
  // Takes the element off the popup and timer lists of its page, and of the
  // page that hosts that page.
  void ForgetInPages();

  // The first of the links that name this element; not owned.
  TPDAUIEngineElementLink* m_links = nullptr;
  bool m_defaultFontScaled = false;
  std::atomic<bool> m_referenced{false};

  TPDAUIEngineElement* focusPartner = nullptr;
  DString debugName;
  // The memo of measured sizes, made by the first measure that stores one:
  // most elements of a loaded page are never measured at some keys twice.
  // A pure cache of what the const measures answer, so mutable.
  struct SizeMemo {
    static constexpr int kCapacity = 8;
    cacheData entries[kCapacity];
    int count = 0;
  };
  mutable std::unique_ptr<SizeMemo> sizeCache;

};
