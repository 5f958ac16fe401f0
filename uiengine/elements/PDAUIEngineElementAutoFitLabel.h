// A text drawn in the largest font size that fits its rectangle, between a
// minimum and a maximum size, on one line, two, or as many as fit.
#pragma once

#include <cstdint>
#include <vector>

#include "PDAUIEnginePaintMemo.h"
#include "PDAUIEnginePreparedPictures.h"
#include "base/PDAUIEngineElement.h"

class TPDAUIEngineElementAutoFitLabel : public TPDAUIEngineElement {
 public:
  TPDAUIEngineElementAutoFitLabel();

  void OnLoad(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroITV* stream) override;
  // A new size fits the font again at the next paint.
  void SetBounds(int32_t x, int32_t y, int32_t width, int32_t height) override;
  void Paint(IDC& dc, int x, int y) override;
  // A plain label: it tells the note where its kept face went.
  bool KeepsGroundNote() const override;
  void SetAttribute(const char* name, const char* value) override;
  DString GetAttribute(const char* name) override;
  void CopyFrom(const TPDAUIEngineElement& other) override;
  // The sizes are written unscaled, so that another UI scale reads them right.
  void WriteCache(TFicheroITV& stream) override;
  // The kind's own attributes.
  static const TPDAUIEngineAttributeTable<TPDAUIEngineElementAutoFitLabel>& Attributes();

  // The text flags and the line count for the label as it stands.
  int TextFlags(int& lines);

  // Scaled pixel sizes.
  int32_t minimumFontSize = 10;
  int32_t maximumFontSize = 999;
  int32_t maxLines = -1;
  bool autoCalculateMaxLines = false;
  // Adds the font manager's flag 0x400000 to every measure and draw.
  bool extraTextFlag = false;
  DString lastFittedText;

 private:
  // The text's rectangle inside the border and padding of outer.
  TRectIG TextRect(const TRectIG& outer);
  // Fits the font to the text (only when the text changed) and snaps it.
  void FitFont(const TRectIG& text, int flags);
  // Whether the label has a text to draw.
  bool ShowsText() const;
  void PaintFace(IDC& dc, const TRectIG& outer, TRectIG text, int flags, int lines);
  // Whether the face, drawn at outer, stays inside it: a plain auto-fit
  // label, its text inside its border and padding.
  bool KeepsFace();
  // Everything that decides the face's pixels but for what lies beneath it.
  TPDAUIEnginePaintMemo::Key Look(int flags, int lines);
  // The state whose ink the text takes.
  int InkState();

  // A value mostly shows one look, now and then a new text.
  static constexpr int kFaceLooks = 2;
  static constexpr int64_t kMaxFacePixels = 480 * 240;
  TPDAUIEnginePaintMemo m_faces{kFaceLooks, kMaxFacePixels, TPDAUIEnginePaintMemo::Clipped::kPaint};
  TPDAUIEnginePictureSnapshots m_drawnPictures;
};
