// The properties page: the property editor over the whole screen for one
// engine object (or the configuration), a line naming the object, and the
// editor's place among nested fields kept while the page is taken down
// and loaded again (a skin or orientation change).
#pragma once

#include <cstdint>

#include "Campos.h"
#include "Comandas.h"
#include "DString.h"
#include "pages/AppPage.h"

class TElementoGPS;
class TUserControlProperties;

class TPageProperties3 : public TAppPage {
 public:
  // object: the engine's, may be null; the editor checks it before each use.
  TPageProperties3(TWayfenApp* app, TElementoGPS* object, int editorMode);
  ~TPageProperties3() override;
  TPageProperties3(const TPageProperties3&) = delete;
  TPageProperties3& operator=(const TPageProperties3&) = delete;

  void OnCommand(TPDAUIEngineCommand& event) override;
  void Detach() override;
  // A wheel turn that no element of the page takes scrolls the rows.
  void OnMouseWheel(int x, int y, int delta) override;
  int ClosedByReplace() const override { return kReplaceSameTarget; }
  const void* ReplaceTarget() const override { return object; }

  // The editor's rows again from the engine's values.
  void RefreshProperties();

  TUserControlProperties* Editor() const { return editor; }
  TElementoGPS* EditedObject() const { return object; }
  int EditorMode() const { return editorMode; }
  // Shown in the title line when not empty; set before the page opens.
  DString titleText;

 private:
  void OnLayoutLoaded() override;
  void ShowCurrentElement();

  TElementoGPS* object;
  int editorMode;
  TPDAUIEngineElement* lblTitle = nullptr;
  TPDAUIEngineElement* lblCurrentElement = nullptr;
  TPDAUIEngineElement* btnTitleOk = nullptr;
  // Owned by the page's tree; null while the page is detached.
  TUserControlProperties* editor = nullptr;
  TVectorComandas commands;
  uint8_t savedState = 0;
  // The editor ended the edit and answered the engine itself.
  bool editorEnded = false;
  TDatosCampo savedField{-1, 1};
};
