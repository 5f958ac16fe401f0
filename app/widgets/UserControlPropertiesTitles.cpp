// The property editor's buttons by mode, its titles and the end of a
// rebuild (focus, scroll position, layout).
#include <algorithm>

#include "ElementoGPS.h"
#include "PDAUIEngine.h"
#include "UserControlProperties.h"
#include "WayfenApp.h"
#include "WidgetSupport.h"
#include "CamposGlobal.h"
#include "elements/PDAUIEngineElementBox.h"
#include "elements/PDAUIEngineElementPage.h"
#include "elements/PDAUIEngineElementVScrollBar.h"
#include "skin/PDAUIEngineSkinNames.h"

namespace {

// Works on a copy because the trimming call edits its string in place, so the caller's label stays
// as it was.
DString Trimmed(const DString& text) {
  DString out(text);
  out.Saca_EspaciosTabs_AntesDespues();
  return out;
}

}  // namespace

// The switch settles each button by mode and the skin rule after it has the last word, so that
// order matters. A skin may lack either button, hence the null checks before any direct member
// access.
void TUserControlProperties::ShowButtonsByMode() {
  TPDAUIEngineElement* ok = m_slots[kBtnOk];
  TPDAUIEngineElement* cancel = m_slots[kBtnCancel];
  const bool duredi =
      skin_names::IsSkinOfKind(app->EngineDoor().Config().skinName.GetValor(), skin_names::kDuredi);
  widgets::Show(m_slots[kBtnZoomTo], mode == kModeZoom);
  widgets::Show(m_slots[kBoxButtons], mode == kModeCommands || mode == kModeCommandsAlt);
  switch (mode) {
    case kModeCancelOnly:
      widgets::Show(ok, false);
      widgets::Show(cancel, true);
      if (cancel != nullptr) {
        // Under this skin kind the button stays visible but cannot be pressed.
        cancel->SetEnabled(!duredi);
        // It keeps the edits as btnOk would, so it reads as btnOk does.
        if (ok != nullptr) {
          cancel->onCommand = ok->onCommand;
          cancel->SetText(ok->label);
        }
      }
      break;
    case kModeEdit:
      // With a nested object open (object differs from openedObject), ok is hidden, except under
      // the duredi kind, where it stays visible but disabled.
      widgets::Show(ok, object == openedObject || duredi);
      if (ok != nullptr) ok->SetEnabled(object == openedObject);
      widgets::Show(cancel, true);
      break;
    case kModeView:
    case kModeViewNested:
      widgets::Show(ok, false);
      widgets::Show(cancel, true);
      // Since ok is hidden in the view modes, cancel takes over its shortcut and the same key
      // works on the button that remains.
      if (cancel != nullptr && ok != nullptr) cancel->shortcut = ok->shortcut;
      break;
    case kModeZoom:
      widgets::Show(ok, false);
      widgets::Show(cancel, true);
      break;
    // A mode with no case of its own and none of the three named here ends with both buttons
    // hidden. Enabling cancel undoes the disabled state that kModeCancelOnly may have left.
    default:
      widgets::Show(ok, mode == kModeDialog || mode == kModeCommands || mode == kModeCommandsAlt);
      widgets::Show(cancel, mode == kModeDialog || mode == kModeCommands || mode == kModeCommandsAlt);
      if (cancel != nullptr) cancel->SetEnabled(true);
      break;
  }
  // Hides again what the switch has just shown for the dialog, view and zoom modes; moved above
  // the switch it would have no effect.
  if (skin_names::IsSkinOfKind(app->EngineDoor().Config().skinName.GetValor(), skin_names::kQuelt) &&
      mode != kModeEdit && mode != kModeCommands && mode != kModeCommandsAlt) {
    widgets::Show(ok, false);
    widgets::Show(cancel, false);
  }
}

void TUserControlProperties::ShowHeadAndTitles() {
  TPDAUIEngineElement* head = m_slots[kBoxHead];
  TPDAUIEngineElement* title = m_slots[kLblTitle];
  TPDAUIEngineElement* elementTitle = m_slots[kLblElementTitle];
  TPDAUIEngineElement* titleOk = m_slots[kBtnTitleOk];
  const auto shown = [](TPDAUIEngineElement* e) { return e != nullptr && e->visible; };
  bool headShown = shown(m_slots[kBtnElementPrevious]) || shown(m_slots[kBtnElementNext]) ||
                   (elementTitle != nullptr && !elementTitle->label.IsEmpty());
  // An object of this type counts as having no head even when the previous and next buttons are
  // visible, which lets the split below force the title on.
  if (object != nullptr && object->GetTipo() == kTipoAmigo) headShown = false;
  widgets::Show(head, headShown);
  widgets::SetText(titleOk, DString("<"));
  if (title != nullptr) {
    // A copy is needed because the title's own label is replaced below while split still indexes
    // the old text.
    const DString text(title->label);
    const int split = text.strchr_inv('>');
    // "Places > Home" has its '>' at 7, which gives the element title "Home", the back button "<
    // Places" and the title "Home" from index 9. A '>' at index 0, or none at all, leaves the
    // titles alone.
    if (split > 0) {
      widgets::SetText(elementTitle, Trimmed(text.SubString(split + 1)));
      DString back("< ");
      back << Trimmed(text.SubString(0, split));
      widgets::SetText(titleOk, back);
      // The minimum keeps the start inside the text when '>' is the last character: "Places >" has
      // length 8 and split 7, so 9 becomes 8 and the title is empty.
      widgets::SetText(title, text.SubString(std::min(split + 2, text.Length())));
      if (!headShown) widgets::Show(title, true);
    }
  }
  backText = "";
  // Inside a nested field the title names that field. The old title goes to backText first,
  // already shortened by the split above.
  if (stack.Count() > 0 && title != nullptr) {
    backText = title->label;
    // The last entry is the innermost field; BaseIndex() is added because the first index need not
    // be 0.
    const TDatosCampo& inner = *stack.At(stack.BaseIndex() + stack.Count() - 1);
    widgets::SetText(title, Nombre_Campo(inner.campo, 0));
  }
  // The head is never shown: the page's own title line names the object.
  widgets::Show(head, showHeadInfo != 0);
}

// Runs after the buttons have been set by mode, since their visibility decides that of their box.
void TUserControlProperties::EndRebuild(int scroll) {
  auto* buttons = m_slots[kBoxButtons];
  const auto shown = [](TPDAUIEngineElement* e) { return e != nullptr && e->visible; };
  if (object != nullptr) widgets::Show(buttons, shown(m_slots[kBtnOk]) || shown(m_slots[kBtnCancel]));
  TPDAUIEngineElementPage* host = page;
  if (host == nullptr) return;
  // The command below can close the page, and this control goes with it, so neither host nor any
  // member may be used until the watch confirms the page is alive.
  TPDAUIEngineElementPage::Watch alive(host);
  TPDAUIEngineCommand buttonsEvent(this, "showContextMenuAsButtons");
  OnCommand(buttonsEvent);
  if (!alive.PageAlive()) return;
  host->RestoreFocus();
  auto* box = dynamic_cast<TPDAUIEngineElementBox*>(m_slots[kBoxFields]);
  if (host->focusedElement.Get() != nullptr) {
    // Layout comes first so the saved position applies to the rebuilt fields. ScrollIntoView comes
    // last, so the focused field wins over the saved position.
    Relayout();
    if (box != nullptr && box->scrollBar != nullptr) box->scrollBar->position = static_cast<float>(scroll);
    host->focusedElement.Get()->ScrollIntoView();
  }
  host->UpdateLayout();
  Invalidate();
}
