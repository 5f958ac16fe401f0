// The one scroll bar of the UI: a list box embeds one, a VerticalScroll box
// owns one, and a skin may place one alone, tied to a list box by forId. It
// keeps how much content there is, how much shows and how far it is
// scrolled, and draws itself in one of seven looks. Its owner lays it out,
// calls UpdateScroll from its paint and hands it the wheel and drags.
#pragma once

#include "base/PDAUIEngineElement.h"

class TPDAUIEngineElementVScrollBar : public TPDAUIEngineElement {
 public:
  // Values of scrollMode ("scrollmode").
  enum Mode : int32_t { kAuto, kDefault, kSimple, kSimpleUpDown, kIScroll, kIScroll3, kImages, kSimpleTrackBar };
  // The skin bitmaps, found when the bar loads; the skin's resources own them.
  enum Bitmap : int {
    kUp, kUpPressed, kUpLarge, kUpLargePressed, kDown, kDownPressed, kDownLarge, kDownLargePressed,
    kInner, kTrackHeader, kTrack, kTrackFooter, kTrackBack, kTrackSimple, kShadow, kBitmapCount
  };

  TPDAUIEngineElementVScrollBar();

  void OnLoad(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroITV* stream) override;
  void Paint(IDC& dc, int x, int y) override;
  void SetAttribute(const char* name, const char* value) override;
  DString GetAttribute(const char* name) override;
  void GetAbsoluteRect(TRectIG& rect) override;
  void OnMouseDown(int x, int y, int button, int a, int b) override;
  void OnMouseMove(int x, int y, int button, bool& handled, int a, int b) override;
  void OnMouseUp(int x, int y, int button, bool& handled) override;
  void OnMouseWheel(int x, int y, int delta) override;
  void OnKeyDown(int key, bool& handled, bool& noCharacters) override;
  void OnContextMenu(int x, int y, bool& handled) override;
  void CopyFrom(const TPDAUIEngineElement& other) override;
  void WriteCache(TFicheroITV& stream) override;

  // One frame of scrolling, called from the owner's paint: keeps the
  // position inside the content, advances auto-scrolling, arrow holds and
  // flings on the engine's clock.
  void UpdateScroll();
  // Ends a fling or an arrow hold at once, the position inside the content.
  // Only a painted, visible bar steps its motion: its owner calls this when
  // the bar is hidden or its content comes to fit, else the page would go
  // on animating for ever.
  void StopMotion();
  // Whether presses beside the bar drag the content and flick it (modes
  // iscroll and iscroll3).
  bool IsKinetic() const;
  // A bar linked by forId to a list box mirrors the list's numbers (from)
  // and moves the list when it is moved itself (to).
  void CopyFromTarget();
  void CopyToTarget();
  // Whether the point (in the bar's coordinates) lies on the drawn bar.
  bool IsInBar(int px, int py) const;
  // The largest position the content allows.
  float MaximumPosition() const;
  // The position as drawn: within 0..MaximumPosition whatever was written
  // into the member.
  float ShownPosition() const;
  // The mode in force: the stored one, or what auto became when loading.
  int EffectiveMode() const { return effectiveMode != kAuto ? effectiveMode : scrollMode; }
  // The fields the owning box keeps in the compiled cache.
  void WriteFields(TFicheroITV& stream) const;
  void ReadFields(TFicheroITV& stream);

  float position = 0.0f;
  int32_t contentExtent = 150;
  int32_t viewExtent = 50;
  int32_t minimumContentExtent = 0;
  // Pixels an arrow tap or a key moves; a wheel notch is two or three steps.
  int32_t step = 10;
  // 2 lets the bar take the focus in a box with fewer than two children.
  int32_t dragState = 0;
  int32_t scrollMode = kAuto;
  bool scrollTrackVisible = true;
  int32_t scrollTimeout = 40;
  bool autoScroll = false;
  bool smothScroll = true;
  // Whether the current press moved the content.
  bool dragged = false;
  bool scrollShowFloating = false;
  DString forId;
  TDibIG* bitmaps[kBitmapCount] = {};
  // Kinetic state: the pointer moved more than 15 pixels since a content press.
  bool contentDragging = false;
  int32_t grabOffset = 0;
  uint32_t lastTick = 0;
  // Fling speed in ten-thousandths of a pixel per millisecond.
  float velocity = 0.0f;

 private:
  friend class TTestPeer;
  // Loading: the mode in force, its bitmaps, width and focus.
  void LoadMode();
  // Painting, one function a look (PDAUIEngineElementVScrollBarPaint.cpp).
  TRectIG InnerRect(int ox, int oy) const;
  void PaintDefault(IDC& dc, const TRectIG& inner) const;
  void PaintSimpleTrackBar(IDC& dc, const TRectIG& inner) const;
  void PaintSimple(IDC& dc, const TRectIG& inner);
  void PaintSimpleUpDown(IDC& dc, const TRectIG& inner) const;
  void PaintImages(IDC& dc, const TRectIG& inner) const;
  void PaintIScroll(IDC& dc, const TRectIG& inner, const TRectIG& owner) const;
  void PaintIScroll3(IDC& dc, const TRectIG& inner) const;
  void PaintShadows(IDC& dc, const TRectIG& owner) const;
  void PaintThumb(IDC& dc, const TRectIG& thumb, const TRectIG& inner, bool outline) const;
  void DrawBitmap(IDC& dc, int which, const TRectIG& dst) const;
  // The pressed face of an arrow while it is held and has one, else its face.
  int Face(int normal, int pressedFace, bool held) const;
  // The groove bitmap stretched over the track.
  void PaintGroove(IDC& dc, const TRectIG& track) const;
  // Arrows, thumb drags and auto-scrolling (PDAUIEngineElementVScrollBarArrows.cpp).
  void ArrowDown(int py);
  void ArrowStep(bool up);
  void StartThumbDrag(int py, int arrowLength);
  void ThumbMove(int py);
  void ArrowUp();
  void AutoScrollStep();
  void HoldStep();
  bool HasContentToScroll() const;
  void Moved();
  int ThumbTrackLength(int& thumb) const;
  // The content-drag modes (PDAUIEngineElementVScrollBarKinetic.cpp).
  void KineticDown(int px, int py);
  void KineticMove(int py);
  void KineticUp(int px, int py);
  bool LargeArrowPress(int px, int py);
  void ChooseFling(int py, uint32_t now);
  void FlingStep();
  // The position the thumb mapping gives for a pointer at py.
  float ThumbPosition(int py) const;
  // The row height of a list box owner, 0 for other owners.
  int OwnerRow() const;
  uint32_t Now() const;

  int32_t effectiveMode = kAuto;
  bool scrollAvoidMarginRescale = false;
  // Whole-pixel position when the current press began.
  int32_t startPosition = 0;
  // Milliseconds a large arrow had been held at the previous frame.
  uint32_t holdTime = 0;
  // Divisor of the arrow-hold speed.
  uint32_t repeatPeriod = 150;
  uint32_t pressTick = 0;
  float dragAnchor = 0.0f;
  int32_t flingStart = 0;
  int32_t flingTarget = 0;

  int32_t autoScrollPixelsPerSecond = 60;
  int32_t iscrollShadowMode = 0;
  // An arrow (or its half of the bar) is held.
  bool scrollingUp = false;
  bool scrollingDown = false;
  bool draggingThumb = false;
  bool thumbGrabbed = false;
  // 0 none, 1 settle, 2 page, 3 to the end.
  int32_t flingKind = 0;
};
