/*
 * Hosts a property editor for one engine object and passes commands between it and the page. The
 * editor is created when the layout is loaded and let go on Detach, while the nested field and the
 * ended state stay in the page, so that a reload carries on at the same place. Commands go to the
 * editor first, and the page acts only on what it leaves unhandled. If the page is destroyed
 * before the editor ended the edit, the destructor tells the engine, except in dialog mode.
 */
#include "PageProperties3.h"

#include "ElementoGPS.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineEventName.h"
#include "VisorPocket.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementBox.h"
#include "elements/PDAUIEngineElementVScrollBar.h"
#include "widgets/UserControlProperties.h"
#include "widgets/WidgetSupport.h"

TPageProperties3::TPageProperties3(TWayfenApp* appIn, TElementoGPS* objectIn, int modeIn)
    : TAppPage(appIn, "pageProperties3"),
      object(objectIn),
      editorMode(modeIn) {}

TPageProperties3::~TPageProperties3() {
  // Closed by others (a page that replaced it, the way back to the map, the
  // end of the program) before the editor ended the edit: the engine hears
  // that nothing was accepted, once. A dialog's editor answers its opener
  // instead.
  if (editor != nullptr && editor->Closing()) editorEnded = true;
  if (editorEnded || editorMode == TUserControlProperties::kModeDialog) return;
  const TVisor_ZuntemapPocket* view = app->EngineDoor().MapView();
  // The map view judges the pointer if there is one, otherwise the global check does. An object
  // that is gone is reported as null, so no stale pointer reaches the engine.
  const bool known = view != nullptr ? view->IsValidObject(object) : ElementoGPS_EsValido(object);
  app->EngineDoor().EndProperties(known ? object : nullptr, 0);
}

void TPageProperties3::OnLayoutLoaded() {
  lblTitle = FindElementById(DString("lblTitle"));
  lblCurrentElement = FindElementById(DString("lblCurrentElement"));
  btnTitleOk = FindElementById(DString("btnTitleOk"));
  if (!titleText.IsEmpty() && widgets::SetText(lblTitle, titleText)) widgets::Show(lblTitle, true);
  editor = new TUserControlProperties(app, object, editorMode);
  editor->align = kStretch;
  editor->flex = 1;
  // The saved field is set before the editor joins the page's tree, and only after a Detach, so a
  // first load keeps the editor's own start.
  if (savedState != 0) {
    editor->savedField = savedField;
    savedState = 0;
  }
  AddChild(editor);
}

void TPageProperties3::OnMouseWheel(int px, int py, int delta) {
  auto* rows = editor != nullptr ? dynamic_cast<TPDAUIEngineElementBox*>(editor->FindElementById(DString("boxFields")))
                                 : nullptr;
  if (rows != nullptr && rows->layoutKind == TPDAUIEngineElementBox::kVerticalScroll && rows->scrollBar != nullptr) {
    rows->scrollBar->OnMouseWheel(px, py, delta);
    return;
  }
  TPDAUIEngineElementPage::OnMouseWheel(px, py, delta);
}

// The editor's state is read first, because the pointer is cleared before the base class takes the
// elements down. An ended edit stays ended over repeated reloads.
void TPageProperties3::Detach() {
  if (editor != nullptr) {
    savedField = editor->NestedField();
    editorEnded = editorEnded || editor->Closing();
  }
  editor = nullptr;
  TPDAUIEngineElementPage::Detach();
  savedState = 1;
}

void TPageProperties3::RefreshProperties() {
  if (editor != nullptr) editor->Reload();
}

void TPageProperties3::ShowCurrentElement() {
  const TVisor_ZuntemapPocket* view = app->EngineDoor().MapView();
  const bool known = object != nullptr && (view != nullptr ? view->IsValidObject(object) : ElementoGPS_EsValido(object));
  if (!known) return;
  DString name;
  object->GetName(name);
  DString text("{K82}");
  // The id is replaced before the name is added, so braces in an object's name are not taken for a
  // text id.
  app->EngineDoor().Sustituye_Id_Idioma(text);
  text << name;
  widgets::SetText(lblCurrentElement, text);
  UpdateLayout();
  Invalidate();
}

void TPageProperties3::OnCommand(TPDAUIEngineCommand& event) {
  if (Is(event, "load")) {
    ShowCurrentElement();
    return;
  }
  // Commands sent by the editor itself are not given back to it. The page may be closed while the
  // editor handles one, so that is tested before event or closing is read.
  if (editor != nullptr && event.sender != editor) {
    Watch alive(this);
    editor->OnCommand(event);
    if (!alive.PageAlive() || event.handled != 0) return;
  }
  if (Is(event, "ok")) {
    if (closing == 0) Close(1);
    event.handled = 1;
    return;
  }
  event.handled = 0;
}
