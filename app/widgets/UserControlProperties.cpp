/*
 * Loads the property editor, finds out whether its object still exists, and handles keys, focus
 * and layout. Loading binds the skin's elements to slots first, then settles which object or
 * nested list to show, then builds the rows, and sets the focus last because it needs those rows.
 * The object pointer can go stale at any time, so ObjectKnown comes before each use of it here.
 */
#include "UserControlProperties.h"

#include <algorithm>

#include "ComandasZuntemap.h"
#include "ElementoGPS.h"
#include "PDAUIEngine.h"
#include "VisorPocket.h"
#include "WayfenApp.h"
#include "WidgetSupport.h"
#include "elements/PDAUIEngineElementBox.h"
#include "elements/PDAUIEngineElementPage.h"
#include "elements/PDAUIEngineElementTextBox.h"
#include "windows.h"

namespace {

// The elements the control looks up in its skin file, by slot.
const char* const kSlotIds[] = {
    "lblTitle", "boxHead", "btnElementPrevious", "btnElementNext", "lblElementTitle", "boxFields",
    "boxFieldTemplate", "btnZoomTo", "btnOk", "btnCancel", "btnTitleOk", "boxButtons", "btnItemButtonTemplate",
    "btnTemplate", "cbbTemplate", "cbbTemplateAutoPintable", "cbbTemplateIconized", "lblTemplate", "txtTemplate",
    "imgTemplate", "chkTemplate", "tkbTrackBar", "tkbTrackBarVolume", "btnStringEncryptTemplate",
    "sliderProperties", "btnToolsMenu"};

}  // namespace

TUserControlProperties::TUserControlProperties(TWayfenApp* appIn, TElementoGPS* objectIn, int modeIn)
    : TAppUserControl(appIn, "usercontrolProperties"),
      object(objectIn),
      openedObject(objectIn),
      mode(modeIn) {
  // Checks the number of ids only. Their order must also follow enum Slot, or elements land in the
  // wrong slots.
  static_assert(sizeof kSlotIds / sizeof kSlotIds[0] == kSlotCount, "one id per slot");
}

TUserControlProperties::~TUserControlProperties() {
}

TElementoGPS* TUserControlProperties::Object() const {
  return ObjectKnown() ? object : nullptr;
}

bool TUserControlProperties::ObjectKnown() const {
  if (object == nullptr || app == nullptr) return false;
  // With a map view, that view decides whether the object is still valid; without one, the engine
  // library is asked.
  const TVisor_ZuntemapPocket* visor = app->EngineDoor().MapView();
  return visor != nullptr ? visor->IsValidObject(object) : ElementoGPS_EsValido(object);
}

TDatosCampo TUserControlProperties::NestedField() const {
  if (stack.Count() == 0) return TDatosCampo(-1, 1);
  // The innermost level is the last entry: with a base index of 1 and three entries, that is index
  // 3.
  return *stack.At(stack.BaseIndex() + stack.Count() - 1);
}

void TUserControlProperties::OnContentLoaded() {
  TranslateTexts();
  for (int i = 0; i < kSlotCount; ++i) m_slots[i] = RequiredChild(kSlotIds[i]);
  DString zoomName;
  if (app != nullptr && m_slots[kBtnZoomTo] != nullptr &&
      app->EngineDoor().NomComanda(kCmdZoomToIt, zoomName))
    m_slots[kBtnZoomTo]->label = zoomName;
  const bool known = ObjectKnown();
  widgets::Show(m_slots[kBtnToolsMenu], known && app->EngineDoor().GetTools(nullptr, object, 0));
  // A saved field without a nested list stands for an object held in that field, so the editor
  // shows that inner object. openedObject still points to the outer one.
  if (known && savedField.subCampos == nullptr && savedField.campo != -1) {
    if (TElementoGPS* inner = object->GetFieldObject(savedField.campo)) object = inner;
  }
  widgets::Show(m_slots[kBtnItemButtonTemplate], false);
  if (savedField.subCampos != nullptr) {
    // The stack decides which list shows, so the saved level has to be on it before the rows are
    // rebuilt.
    stack.Insert(savedField);
    RebuildFieldRows(savedField.campo, savedField.subCampos);
  } else {
    RebuildFieldRows(-1, nullptr);
  }
  if (page != nullptr && page->focusToFirstVisibleElementOnLoad) {
    if (firstFocus != nullptr) {
      // Without a first focus, the focus starts on the field box and moves one step down from
      // there.
      page->SetFocus(firstFocus);
    } else if (m_slots[kBoxFields] != nullptr) {
      page->SetFocus(m_slots[kBoxFields]);
      page->FocusDown();
    }
  }
  if (app != nullptr) languageAtLoad = app->EngineDoor().Config().language.GetValor();
}

void TUserControlProperties::OnKeyDown(int key, bool& handled, bool& consumed) {
  const auto shown = [](TPDAUIEngineElement* e) { return e != nullptr && e->visible; };
  bool mine = page != nullptr;
  if (mine && key == VK_UP) {
    page->FocusUp();
  } else if (mine && key == VK_DOWN) {
    page->FocusDown();
  } else if (mine && key == VK_TAB) {
    // GetKeyState is negative while the key is held down.
    if (GetKeyState(VK_SHIFT) < 0) {
      page->FocusPrevious();
    } else {
      page->FocusNext();
    }
  } else if (!((key == VK_LEFT && shown(m_slots[kBtnElementPrevious])) ||
               (key == VK_RIGHT && shown(m_slots[kBtnElementNext])))) {
    // Left and right move nothing here, but count as handled while the matching arrow button is
    // visible. Other keys go to the base class.
    mine = false;
  }
  if (mine) {
    handled = consumed = true;
    return;
  }
  TAppUserControl::OnKeyDown(key, handled, consumed);
}

void TUserControlProperties::Detach() {
  // The rows go with the box; nothing may point at them any more.
  firstFocus = nullptr;
  iconTable = nullptr;
  TAppUserControl::Detach();
}

void TUserControlProperties::Relayout() {
  if (page == nullptr) return;
  // The heights summed below come from this first pass; the pass at the end applies the new
  // minimum sizes.
  page->UpdateLayout();
  auto* box = dynamic_cast<TPDAUIEngineElementBox*>(m_slots[kBoxButtons]);
  if (box == nullptr || engine == nullptr) return;
  // Only a page wider than it is high has its buttons squeezed.
  if (page->width <= page->height) return;
  int total = 0, count = 0;
  for (int i = 0; i < box->ChildCount(); ++i) {
    TPDAUIEngineElement* child = box->ChildAt(i);
    if (!child->visible) continue;
    total += child->height;
    ++count;
  }
  if (count == 0 || total <= box->height) return;
  TPDAUIEnginePadding& p = box->style.padding;
  // A box 200 high with no margins, paddings of 4 and 4, an inner gap of 4 and five visible
  // buttons leaves 200 - 8 - 16 = 176, so each gets 35. If nothing is left, the height is held at
  // 1.
  const int room = box->height - box->style.margin.GetTop() - box->style.margin.GetBottom() - p.GetTop() - p.GetBottom() -
                   p.GetInner() * (count - 1);
  const int each = std::max(1, room / count);
  for (int i = 0; i < box->ChildCount(); ++i) {
    TPDAUIEngineElement* child = box->ChildAt(i);
    if (child->visible) child->SetMinimumSize(child->minimumWidth, each);
  }
  // Set after the room was worked out with the old gap. It stays in the style, so a later Relayout
  // starts from this value.
  box->style.padding.pixels[TPDAUIEnginePadding::kInner] = 1;
  page->UpdateLayout();
}

bool TUserControlProperties::EditInProgress() const {
  if (page == nullptr) return false;
  // A list open on the page (a combo's choices) is an edit until it ends.
  if (page->popups.Count() > 0) return true;
  // The cast gives null when nothing has the focus or another kind of element has it; neither
  // counts as an edit.
  auto* text = dynamic_cast<TPDAUIEngineElementTextBox*>(page->focusedElement.Get());
  return text != nullptr && text->editing;
}

TPDAUIEngineElement* NewUserControlProperties(TWayfenApp* app) {
  // With a null object ObjectKnown is false, so loading skips the tools query and any saved inner
  // object.
  return new TUserControlProperties(app, nullptr, TUserControlProperties::kModeFactory);
}
