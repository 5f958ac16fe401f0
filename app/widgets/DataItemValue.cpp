/*
 * Writes a field's value into the parts of a data item and tells the caller whether that affects
 * the layout. ValueText and TextColour turn the value into text and colour; ShowProgress and
 * ShowValue put these into the label, the bar and the units label. Their result concerns layout
 * and not pixels, so LookOf can take a snapshot before and after a refresh, and comparing the two
 * tells whether a repaint is needed. No state is kept here: it all lives in the parts and the item
 * passed in.
 */
#include "DataItemValue.h"

#include "CamposGlobal.h"
#include "WidgetSupport.h"
#include "elements/PDAUIEngineElementAutoFitLabel.h"
#include "elements/PDAUIEngineElementBox.h"
#include "elements/PDAUIEngineElementProgressBar.h"

namespace dataitem {

namespace {

void SetLabelText(TDataItemParts& parts, const DString& text) {
  widgets::SetText(parts.label, text);
}

void SetColour(TPDAUIEngineElement& label, TColorIG colour) {
  label.style.foregrounds[TPDAUIEngineElement::kStateNormal] = colour;
}

}  // namespace

bool TShownLook::operator==(const TShownLook& other) const {
  return text.Strcmp(other.text.Get_str()) == 0 && colour == other.colour && labelShown == other.labelShown &&
         barValue == other.barValue && barShown == other.barShown && rows == other.rows;
}

TShownLook LookOf(const TDataItemParts& parts, const TPDAUIEngineElementBox& item) {
  TShownLook look;
  if (parts.label != nullptr) {
    look.text = parts.label->label;
    look.colour = parts.label->style.foregrounds[TPDAUIEngineElement::kStateNormal];
    look.labelShown = parts.label->visible;
  }
  if (parts.bar != nullptr) {
    look.barValue = parts.bar->value;
    look.barShown = parts.bar->visible;
  }
  // The rows belong to the item itself, so they are taken even when it has neither label nor bar.
  look.rows = item.layoutRows;
  return look;
}

void KeepBackground(const TPDAUIEngineElement& item, int32_t& kind, int32_t& colour) {
  const TPDAUIEngineBackground& back = item.style.backgrounds[TPDAUIEngineElement::kStateNormal];
  kind = back.kind;
  colour = static_cast<int32_t>(back.color.GetRGB());
}

bool RaiseContextMenu(TPDAUIEngineElement& item, int px, int py) {
  if (item.onContextMenuCommand.IsEmpty()) return false;
  TRectIG screen;
  item.GetAbsoluteRect(screen);
  item.RaiseCommand(item.onContextMenuCommand, px + screen.left, py + screen.top, true);
  return true;
}

DString ValueText(const TValCampo& value) {
  if (!value.TieneValor()) return DString(kNoValue);
  return value.texto;
}

void ShowText(TDataItemParts& parts, const DString& text) {
  if (parts.label != nullptr) SetLabelText(parts, text);
}

DString GridReference(const DString& text) {
  DString out;
  // The second argument is an end position, not a length: 30TUK1234567890 becomes 30T UK 12345
  // 67890.
  out << text.SubString(0, 3) << " " << text.SubString(3, 5) << " " << text.SubString(5, 10) << " "
      << text.SubString(10, 99);
  return out;
}

TColorIG TextColour(const TValCampo& value, TColorIG foreground, bool anyAlertIsRed) {
  // State 1 is red in either mode. With anyAlertIsRed this line also catches -1, so the blue below
  // is reached only without that flag; a state such as 2 then keeps the foreground.
  if (value.estado == 1 || (anyAlertIsRed && value.estado != 0)) return TColoresIG::F_LtRed;
  if (value.estado == -1) return TColoresIG::F_LtBlue;
  return foreground;
}

bool ShowProgress(TDataItemParts& parts, TPDAUIEngineElementBox& item, const TValCampo& value, TColorIG colour) {
  if (parts.label != nullptr) {
    SetLabelText(parts, ValueText(value));
    SetColour(*parts.label, colour);
  }
  if (parts.bar == nullptr) return false;
  const double number = value.TieneValor() ? value.numero : 0.0;
  // Limited before the cast, because converting a double outside the int32_t range is undefined:
  // 5e9 is stored as 1000000000.
  parts.bar->value = number > 1e9 ? 1000000000 : number < -1e9 ? -1000000000 : static_cast<int32_t>(number);
  // An item 40 high with value 35 gets the bar and two rows; with value 0, or none, the bar hides
  // and one row is left.
  const bool bar = item.height >= kProgressBarMinimumHeight && number > 0;
  const int rows = bar ? 2 : 1;
  widgets::Show(parts.bar, bar);
  // Reports a change only when the row count differs, so a moving bar does not cause a layout at
  // each refresh.
  if (item.layoutRows == rows) return false;
  item.layoutRows = rows;
  return true;
}

bool ShowValue(TDataItemParts& parts, TPDAUIEngineElementBox& item, const TValCampo& value, TColorIG colour,
               bool twoLinesByDefault) {
  if (parts.label == nullptr) return false;
  SetColour(*parts.label, colour);
  // Replaces only the unset limit of -1; a label that already has its own line limit keeps it.
  if (twoLinesByDefault && parts.label->maxLines == -1) parts.label->maxLines = 2;
  DString text = ValueText(value);
  const DString unit = value.TieneValor() ? TUnidades::Nombre_Unidad(value.unidad, false) : DString();
  TPDAUIEngineElement* units = widgets::UnitsLabelOf(&item);
  // Without a units label the unit is joined to the value, as in "12.5 km", and the result is
  // false because no second label can change.
  if (units == nullptr) {
    if (!unit.IsEmpty()) text << " " << unit;
    SetLabelText(parts, text);
    return false;
  }
  SetLabelText(parts, text);
  // Without a value the units label keeps what it shows: the bar does not
  // lay out again each time the receiver loses its fix.
  if (!value.TieneValor()) return false;
  return widgets::SetText(units, unit);
}

}  // namespace dataitem
