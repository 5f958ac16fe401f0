// A combo box of the property editor for a field whose values the edited
// engine object draws itself: the face and every choice of the drop-down
// list are painted by that object. The choices (one value per list entry)
// are owned by the gadget; the edited object is not, and outlives the
// gadget's row. Owned by its box.
#pragma once

#include "AppWidget.h"
#include "Campos.h"
#include "Vectors.h"
#include "elements/PDAUIEngineElementComboBox.h"

class TElementoGPS;
class TWayfenApp;

class TGadgetElementoGPSAutoPintable : public TAppWidget<TPDAUIEngineElementComboBox> {
 public:
  TGadgetElementoGPSAutoPintable(TWayfenApp* app, TElementoGPS* element, int32_t fieldId);
  ~TGadgetElementoGPSAutoPintable() override;
  TGadgetElementoGPSAutoPintable(const TGadgetElementoGPSAutoPintable&) = delete;
  TGadgetElementoGPSAutoPintable& operator=(const TGadgetElementoGPSAutoPintable&) = delete;

  void Paint(IDC& dc, int x, int y) override;
  void DrawItem(IDC& dc, const TRectIG& rect, int item, int state) override;
  // One choice of the list: the object paints option item into rect; an
  // item without an option is not drawn (false).
  bool DrawOption(IDC& dc, const TRectIG& rect, int item, bool selected, bool flag);

  // The list's choices, one per entry; owned.
  VectorP<TValCampo> options{10, 10, true};
  TElementoGPS* element;
  int32_t fieldId;

 protected:
  // The list is drawn by this gadget.
  void OnContentLoaded() override;

 private:
  static int PaintListItem(void* user, IDC& dc, const TRectIG& rect, int which, int index, int selected,
                           int showLabel, int ownHeight);
  bool ElementAlive() const;
  void PaintFace(IDC& dc, int ox, int oy, const DString& shown);
};
