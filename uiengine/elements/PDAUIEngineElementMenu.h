// A box of menu items shown as a popup of its page: a context menu at a
// point, or the sub-menu of a menu item. Its children are laid out and
// painted as a box lays out and paints them. The tool bar derives from it.
#pragma once

#include "PDAUIEngineElementBox.h"

class TPDAUIEngineElementMenu : public TPDAUIEngineElementBox {
 public:
  enum Mode : int32_t { kModeDefault, kModeWindow };

  TPDAUIEngineElementMenu();

  void OnLoad(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroITV* stream) override;
  // A plain menu shows only while it is on its page's popup stack.
  void Paint(IDC& dc, int x, int y) override;
  TPDAUIEngineElement* HitTest(int px, int py) override;
  void SetAttribute(const char* name, const char* value) override;
  DString GetAttribute(const char* name) override;
  void OnKeyDown(int key, bool& handled, bool& noCharacters) override;
  void OnKeyUp(int key, bool& handled, uint32_t heldMs) override;
  void CopyFrom(const TPDAUIEngineElement& other) override;
  void WriteCache(TFicheroITV& stream) override;
  // The kind's own attributes.
  static const TPDAUIEngineAttributeTable<TPDAUIEngineElementMenu>& Attributes();

  // Opens the menu at the screen point, kept on the screen; the hide
  // command is raised when it closes. The engine's answer in window mode.
  int Show(int px, int py, const DString& hideCommand = DString(""));
  // Whether the menu is on its page's popup stack.
  bool IsShownAsPopup();

  DString onHideCommand;
  bool showImages = true;
  int32_t mode = kModeDefault;
};
