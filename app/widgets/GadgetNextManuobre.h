// The next manoeuvre: the picture the engine gives with a manoeuvre field
// (314, 319 or 372), full size or small in the top-right corner over the
// arrow to the target, which also stands in when there is no manoeuvre.
// The picture belongs to the engine and is only borrowed while painting.
// Owned by its parent; the application outlives it.
#pragma once

#include <memory>

#include "AppWidget.h"
#include "elements/base/PDAUIEngineElement.h"

class TDibIG;
class TGadgetArrowGoto;
class TWayfenApp;

class TGadgetNextManuobre : public TAppWidget<TPDAUIEngineElement> {
 public:
  TGadgetNextManuobre(TWayfenApp* app, int32_t fieldId);
  ~TGadgetNextManuobre() override;

  void SetBounds(int32_t x, int32_t y, int32_t width, int32_t height) override;
  void Paint(IDC& dc, int x, int y) override;

  // Where a picture of width iconWidth (height iconHeight, with alpha or
  // not) goes in content for a full-size manoeuvre picture.
  static TRectIG FullPicturePlace(const TRectIG& content, int iconWidth, int iconHeight, bool hasAlpha,
                                  bool centred);

  // A picture at least this wide is always drawn full size.
  static constexpr int kFullIconWidth = 48;

  // Owned; painted in this gadget's rectangle.
  std::unique_ptr<TGadgetArrowGoto> arrow;
  int32_t fieldId;

 protected:
  // The arrow takes the gadget's colour and loads as its child.
  void OnContentLoaded() override;

 private:
  bool FullPictureWanted(const TDibIG* icon, bool manoeuvre) const;
};
