// A text in the element's style for its current state, optionally with an
// image beside it. Measures itself from its text through the engine's font
// operations, can break words, end with "...", limit its lines, shrink its
// font until the text fits, and can be the label "for" another element.
#pragma once

#include <vector>

#include "PDAUIEnginePaintMemo.h"
#include "PDAUIEnginePreparedPictures.h"
#include "base/PDAUIEngineElement.h"

class TPDAUIEngineElementLabel : public TPDAUIEngineElement {
 public:
  TPDAUIEngineElementLabel();

  void OnLoad(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroITV* stream) override;
  // -1 without engine.
  int GetPreferredHeight(int availableWidth) const override;
  int GetPreferredWidth(int availableHeight) const override;
  void SetBounds(int32_t x, int32_t y, int32_t width, int32_t height) override;
  void Paint(IDC& dc, int x, int y) override;
  // A plain label: it tells the note where its kept face went.
  bool KeepsGroundNote() const override;
  void SetAttribute(const char* name, const char* value) override;
  DString GetAttribute(const char* name) override;
  void OnMouseDown(int x, int y, int button, int a, int b) override;
  void OnMouseUp(int x, int y, int button, bool& handled) override;
  void OnKeyUp(int key, bool& handled, uint32_t heldMs) override;
  void CopyFrom(const TPDAUIEngineElement& other) override;
  void WriteCache(TFicheroITV& stream) override;
  // The label's own attributes.
  static const TPDAUIEngineAttributeTable<TPDAUIEngineElementLabel>& Attributes();

  // The text flags for drawing (painting true) or for measuring.
  int TextFlags(bool painting) const;
  // The label's text as drawn: case by the font's flags and onlyCaps.
  DString ShownText() const;

  bool wordBreak = false;
  bool wordEllipsis = false;
  bool wordReverse = false;
  DString forId;
  bool showImage = true;
  int32_t maxLines = -1;
  bool resizeFontToEnsureAllTextFits = false;
  // The size the text is drawn in when it had to shrink; 0 the font's own.
  int32_t fittedFontSize = 0;

 protected:
  // The content rectangle inside border and padding.
  TRectIG ContentRect(int ox, int oy);
  // Places the image and narrows the text rectangle beside it.
  void PaintImage(IDC& dc, TRectIG& textRect, int paintAlign);

 private:
  // The state whose frame and ink Paint draws: pressed, hover, focus,
  // normal or disabled, first match wins.
  int PaintState();
  // Where PaintImage puts the image, textRect narrowed beside it.
  TRectIG ImagePlace(TRectIG& textRect, int paintAlign);
  void PaintFace(IDC& dc, int x, int y);
  // Whether the face, drawn at outer, stays inside it: a plain label only
  // (kinds built on it draw more than its look holds), its text and image
  // inside its box.
  bool KeepsFace(const TRectIG& outer);
  // Everything that decides the face's pixels but for what lies beneath it.
  TPDAUIEnginePaintMemo::Key Look();
  // The pictures the face may draw: the image and the frames' grounds.
  std::vector<const TDibIG*> PicturesDrawn() const;

  bool onlyCaps = false;
  bool imageReverse = false;
  // A label mostly shows one look, now and then two (pressed, a changed
  // text); larger labels, and labels partly clipped, are drawn afresh.
  static constexpr int kFaceLooks = 2;
  static constexpr int64_t kMaxFacePixels = 480 * 64;
  TPDAUIEnginePaintMemo m_faces{kFaceLooks, kMaxFacePixels, TPDAUIEnginePaintMemo::Clipped::kPaint};
  TPDAUIEnginePictureSnapshots m_drawnPictures;
};
