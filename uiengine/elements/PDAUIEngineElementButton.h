// The skin's push button: a framed area with per-state images and an
// optional text that raises its command when released. It can toggle
// (autoPress) or repeat its command while held.
#pragma once

#include <vector>

#include "PDAUIEnginePaintMemo.h"
#include "PDAUIEnginePreparedPictures.h"
#include "base/PDAUIEngineElement.h"

class TPDAUIEngineElementButton : public TPDAUIEngineElement {
 public:
  TPDAUIEngineElementButton();
  // Frees the grey copy of the image.
  ~TPDAUIEngineElementButton() override;

  void OnLoad(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroITV* stream) override;
  int GetPreferredHeight(int availableWidth) const override;
  int GetPreferredWidth(int availableHeight) const override;
  void Paint(IDC& dc, int x, int y) override;
  // A plain button: it tells the note where its kept face went.
  bool KeepsGroundNote() const override;
  // The inside of its border when the shown state's background is one
  // opaque colour.
  void CollectOpaqueAreas(int ox, int oy, std::vector<TRectIG>& out) override;
  void SetAttribute(const char* name, const char* value) override;
  DString GetAttribute(const char* name) override;
  void OnMouseDown(int x, int y, int button, int a, int b) override;
  void OnMouseUp(int x, int y, int button, bool& handled) override;
  void OnMouseLeave(int x, int y, int button) override;
  void OnKeyDown(int key, bool& handled, bool& noCharacters) override;
  void OnChar(int character, bool& handled, bool& noMore) override;
  void OnKeyUp(int key, bool& handled, uint32_t heldMs) override;
  void Press() override;
  void Release() override;
  void OnTimer(uint32_t interval, uint32_t now) override;
  void CopyFrom(const TPDAUIEngineElement& other) override;
  void WriteCache(TFicheroITV& stream) override;
  // The kind's own attributes.
  static const TPDAUIEngineAttributeTable<TPDAUIEngineElementButton>& Attributes();

  DString imagePressed;
  DString imageFocus;
  TDibIG* imageFocusBitmap = nullptr;
  DString imageDisabled;
  DString onMultipleCommandEnd;
  bool autoPress = false;
  bool raiseMultipleCommandsWhenPressed = false;
  int32_t showPressed = 0;
  bool wordEllipsis = false;
  float imageScale = 0.0f;
  bool mix = false;
  int32_t imageOffsetX = 0;
  int32_t imageOffsetY = 0;
  // Drawn once per look over the same pixels and put back from its
  // pictures after (a plain button only: kinds built on it draw more than
  // its look holds).
  bool keepsPictures = true;

 private:
  void PaintFace(IDC& dc, int x, int y);
  // Everything that decides the key's pixels but for what lies beneath it.
  TPDAUIEnginePaintMemo::Key Look();
  // The pictures the face may draw: the state's image and the frames' grounds.
  std::vector<const TDibIG*> PicturesDrawn();
  float ImageScale() const;
  // The state whose frame Paint draws: disabled, pressed, focus, hover or
  // normal, first match wins.
  int FrameState();
  // The state whose ink the label is drawn in (a button only shown pressed
  // keeps its ink).
  int TextState();
  // The image for the state: a grey copy of imageBitmap when disabled
  // without its own image (kept in m_grey).
  TDibIG* StateImage();
  void PaintImage(IDC& dc, const TRectIG& outer, TRectIG& textRect, TDibIG* bitmap, bool textAtEnd);
  void LookUpImages();

  const TDibIG* m_greySource = nullptr;
  // Owned.
  TDibIG* m_grey = nullptr;

  // A key is mostly normal, disabled or pressed; larger keys, and keys
  // partly clipped, are drawn without keeping pictures.
  static constexpr int kKeyLooks = 3;
  static constexpr int64_t kMaxKeyPixels = 256 * 256;
  TPDAUIEnginePaintMemo m_pictures{kKeyLooks, kMaxKeyPixels, TPDAUIEnginePaintMemo::Clipped::kPaint};
  TPDAUIEnginePictureSnapshots m_drawnPictures;
  TDibIG* imagePressedBitmap = nullptr;
  TDibIG* imageDisabledBitmap = nullptr;
  bool commandRepeated = false;
  int32_t imageAlign = kAuto;
  // Not owned; gets a synthetic press before the button's own.
  TPDAUIEngineElement* linkedElement = nullptr;
};
