// One entry of a menu or of a tool bar: a box that draws its own label,
// image, check mark and sub-menu arrow, raises its command when tapped or
// activated by key (repeating while held when asked), and opens a sub-menu
// when its first child is a menu.
#pragma once

#include <cstdint>

#include "PDAUIEngineElementBox.h"
#include "fonts/PDAUIEngineShownText.h"

class TItemComanda;
class TPDAUIEngineElementMenu;

class TPDAUIEngineElementMenuItem : public TPDAUIEngineElementBox {
 public:
  TPDAUIEngineElementMenuItem();

  void OnLoad(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroITV* stream) override;
  int GetPreferredHeight(int availableWidth) const override;
  int GetPreferredWidth(int availableHeight) const override;
  void Paint(IDC& dc, int x, int y) override;
  // The element's own rectangle only: the sub-menu is a popup of its own.
  TPDAUIEngineElement* HitTest(int px, int py) override;
  void SetAttribute(const char* name, const char* value) override;
  DString GetAttribute(const char* name) override;
  void OnMouseEnter(int, int, int) override {}
  void OnMouseMove(int, int, int, bool&, int, int) override {}
  void OnMouseLeave(int, int, int) override {}
  void OnMouseDown(int x, int y, int button, int a, int b) override;
  void OnMouseUp(int x, int y, int button, bool& handled) override;
  void OnKeyDown(int key, bool& handled, bool& noCharacters) override;
  void OnKeyUp(int key, bool& handled, uint32_t heldMs) override;
  void OnTimer(uint32_t interval, uint32_t now) override;
  void CopyFrom(const TPDAUIEngineElement& other) override;
  void WriteCache(TFicheroITV& stream) override;

  // Opens the sub-menu, or closes the page's popups and raises the command.
  void Activate(int x, int y);
  // The first child when it is a menu, else null.
  TPDAUIEngineElementMenu* SubMenu() const;
  bool SubMenuOpen();
  // imageScale when above 0.35, else the UI scale.
  float ImageScale() const;

  // The item's own attributes, by name and in compiled order.
  static const TPDAUIEngineAttributeTable<TPDAUIEngineElementMenuItem>& Attributes();

  bool inToolBar = false;
  bool showcheck = true;
  bool showImage = true;
  bool showLabel = true;
  DString imagePressedName;
  TDibIG* imagePressed = nullptr;
  DString imageDisabledName;
  TDibIG* imageDisabled = nullptr;
  bool raiseMultipleCommandsWhenPressed = false;
  float imageScale = 0.0f;
  // What the application's command menus keep in an item.
  DString eventName;
  TItemComanda* command = nullptr;
  int32_t callerValue1 = 0;
  int32_t callerValue2 = 0;
  intptr_t pointer = 0;
  DString icon;
  DString iconPressed;
  DString iconDisabled;

 private:
  void ReadFlagsOf(const TPDAUIEngineXml& node);
  // The bitmaps of the pressed and disabled images' names.
  void LookUpImages();
  // The sub-menu's rectangle on the screen, kept inside the page.
  TRectIG SubMenuRect(TPDAUIEngineElementMenu& menu, int py);
  void OpenSubMenu(TPDAUIEngineElementMenu& menu, int py);
  // The state whose look the item takes.
  int LookState();
  // The paint's steps; text is the rectangle inside border and padding.
  void PaintLabel(IDC& dc, const TRectIG& text, int alignment, TColorIG colour);
  void PaintOverflowMark(IDC& dc, const TRectIG& text, int ox, int oy, TColorIG colour) const;
  void PaintCheckMark(IDC& dc, const TRectIG& outer, const TRectIG& text, int rtlShift) const;
  void PaintImage(IDC& dc, const TRectIG& outer, int rtlShift);
  // The part of the label one line across the screen can show: what the
  // item measures and draws, kept until the label or the screen changes.
  const DString& ShownLabel() const;

  TDibIG* checkMark = nullptr;
  // A cache of the cut label, filled by the const measures: mutable.
  mutable TPDAUIEngineShownText shownLabel;
  bool commandRaisedWhileHeld = false;
};
