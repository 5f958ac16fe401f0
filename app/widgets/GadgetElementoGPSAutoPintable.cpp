/*
 * Shows a combo box whose face and choices are painted by the edited object instead of as plain
 * text. The base class paints the empty face first, then the object draws the current value over
 * it; list entries come through a static callback that leads to DrawOption. The object is
 * borrowed, so both paths ask whether it is still valid before using it.
 */
#include "GadgetElementoGPSAutoPintable.h"

#include "CamposGlobal.h"
#include "ElementoGPS.h"
#include "IDC.h"
#include "PDAUIEngine.h"
#include "elements/PDAUIEngineElementListBox.h"

namespace {

// Fields of this magnitude get a wider inset and "none" for -1.
constexpr int32_t kMagnitudeText = kMagTexto;
constexpr int kTextInsetX = 40, kTextInsetY = 5, kInset = 1;
constexpr uint32_t kNoGround = 16711935;
constexpr const char* kNoneText = "{E54}";

}  // namespace

TGadgetElementoGPSAutoPintable::TGadgetElementoGPSAutoPintable(TWayfenApp* appIn, TElementoGPS* elementIn,
                                                               int32_t field)
    : TAppWidget(appIn), element(elementIn), fieldId(field) {}

TGadgetElementoGPSAutoPintable::~TGadgetElementoGPSAutoPintable() = default;

void TGadgetElementoGPSAutoPintable::OnContentLoaded() {
  if (list == nullptr) return;
  // The list gets a bare pointer to this gadget as user data, so the gadget must exist for as long
  // as the list may call back.
  list->SetOwnerDraw(&PaintListItem, this);
}

int TGadgetElementoGPSAutoPintable::PaintListItem(void* user, IDC& dc, const TRectIG& rect, int, int index,
                                                  int selected, int showLabel, int) {
  static_cast<TGadgetElementoGPSAutoPintable*>(user)->DrawOption(dc, rect, index, selected != 0, showLabel != 0);
  return 1;
}

bool TGadgetElementoGPSAutoPintable::ElementAlive() const {
  return ElementoGPS_EsValido(element);
}

void TGadgetElementoGPSAutoPintable::DrawItem(IDC& dc, const TRectIG& rect, int item, int state) {
  DrawOption(dc, rect, item, state != 0, true);
}

bool TGadgetElementoGPSAutoPintable::DrawOption(IDC& dc, const TRectIG& rect, int item, bool selected, bool flag) {
  // The index comes from the list and may not match the options, so the range is checked before
  // the entry is read; a null entry is skipped too.
  if (item < 0 || item >= options.Count() || options.At(item) == nullptr || !ElementAlive()) return false;
  const bool text = Magnitud_Campo(fieldId) == kMagnitudeText;
  const int ix = text ? kTextInsetX : kInset, iy = text ? kTextInsetY : kInset;
  // For a text field, a rectangle of 0, 0, 200, 30 shrinks to 40, 5, 160, 25; for other fields it
  // loses one pixel on each side.
  const TRectIG inner(rect.left + ix, rect.top + iy, rect.right - ix, rect.bottom - iy);
  const TColorIG ground = style.backgrounds[selected ? kStatePressed : kStateNormal].color;
  element->PintaValCampo(dc, inner, ground, dc.GetTextColor(), fieldId, options.At(item), flag);
  return true;
}

void TGadgetElementoGPSAutoPintable::PaintFace(IDC& dc, int ox, int oy, const DString& shown) {
  // The base class paints whatever is in value, so the text is swapped in for the call and the
  // real one put back afterwards. Without the restore, painting would change the combo's value.
  const DString kept(value);
  value = shown;
  TPDAUIEngineElementComboBox::Paint(dc, ox, oy);
  value = kept;
}

void TGadgetElementoGPSAutoPintable::Paint(IDC& dc, int ox, int oy) {
  PaintFace(dc, ox, oy, DString());
  if (!ElementAlive()) return;
  TRectIG content = ContentRectOf(TRectIG(ox + x, oy + y, ox + x + width, oy + y + height));
  // Leaves a square at the right end as the base class painted it: a content 200 wide and 30 high
  // gives the object 170.
  content.right -= content.Height();
  if (content.Width() <= 0 || content.Height() <= 0) return;
  if (Magnitud_Campo(fieldId) == kMagnitudeText) {
    TValCampo own;
    element->Retorna_Val_Campo(fieldId, own, false, false);
    // A text field holding -1 has nothing for the object to draw, so the whole face is painted
    // again with the translated "none" text.
    if (own.TieneValor() && own.numero == -1) {
      const DString none = engine != nullptr ? engine->GetTranslatedText(DString(kNoneText)) : DString(kNoneText);
      PaintFace(dc, ox, oy, none);
      return;
    }
  }
  // No option is passed here, unlike in DrawOption: the face shows the object's own value, not one
  // of the choices.
  element->PintaValCampo(dc, content, TColorIG(kNoGround), style.foregrounds[kStateNormal], fieldId, nullptr, true);
}
