// A one-line field that shows a value and a drop-down arrow. Its choices
// live in a list (the list box): in mode Default the list opens as a popup
// of the page under the field, in mode Window the engine shows a choice
// page. Selecting in the list raises the combo's command.
#pragma once

#include "base/PDAUIEngineElement.h"

class TPDAUIEngineElementListBox;

class TPDAUIEngineElementComboBox : public TPDAUIEngineElement {
 public:
  enum Mode : int32_t { kModeDefault, kModeWindow };

  TPDAUIEngineElementComboBox();
  ~TPDAUIEngineElementComboBox() override;

  void OnLoad(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroITV* stream) override;
  int GetPreferredHeight(int availableWidth) const override;
  int GetPreferredWidth(int availableHeight) const override;
  void SetBounds(int32_t x, int32_t y, int32_t width, int32_t height) override;
  void Paint(IDC& dc, int x, int y) override;
  TPDAUIEngineElement* FindElementByNumericId(int32_t n) override;
  void SetAttribute(const char* name, const char* value) override;
  DString GetAttribute(const char* name) override;
  void OnMouseDown(int x, int y, int button, int a, int b) override;
  void OnMouseWheel(int x, int y, int delta) override;
  void OnMouseUp(int x, int y, int button, bool& handled) override;
  void OnKeyDown(int key, bool& handled, bool& noCharacters) override;
  void OnKeyUp(int key, bool& handled, uint32_t heldMs) override;
  bool OnDrop(int x, int y, const VectorS<DString>& names, const DString& text, bool queryOnly) override;
  void OnCommand(TPDAUIEngineCommand& event) override;
  void Detach() override;
  void CopyFrom(const TPDAUIEngineElement& other) override;
  void WriteCache(TFicheroITV& stream) override;
  // Navigation gadgets draw their own list items here.
  virtual void DrawItem(IDC& dc, const TRectIG& rect, int item, int state);

  int GetSelectedIndex();
  // An index at or beyond the item count changes nothing; -1 empties value.
  void SetSelectedIndex(int index);
  // Opens the list below the field, or asks for the choice page.
  void ShowList();
  // Whether the list is open as a popup of the page.
  bool ListOpen();
  int ItemCount() const;
  // Empties the choices; the selection goes with them.
  void ClearItems();
  // Appends a choice; the image is not owned (a resource manager's bitmap).
  void AddItem(const DString& text, TDibIG* bitmap = nullptr);

  DString value;
  int32_t mode = kModeDefault;
  // Several choices at once (choice page only): value lists the chosen
  // items' 1-based numbers, joined by commas.
  bool multiChoice = false;
  // Owned: created with the combo and deleted with it. It lives outside the
  // element tree, its parent pointer naming the combo, and joins the page's
  // popups only while it is open.
  TPDAUIEngineElementListBox* list = nullptr;
  DString beforeShowListCommand;
  bool hideImageInSelectedItem = true;
  // The size of the list's font.
  int32_t listFontSize = 0;
  // The screen row the open list stops above, for a page that keeps its
  // own buttons below the field in view; 0: the screen's bottom. Not part
  // of the skin: the page sets it before the list opens.
  int32_t listBottom = 0;

 private:
  // Places the open list under the field, or above the screen's bottom
  // (listBottom when set).
  void PlaceList();
  // The list's plain rows in the field's own colours.
  void ListRowColours();
  // Closes the list and gives the focus back to the field; false when a
  // handler run meanwhile took the page away.
  bool CloseList(bool focusFirst);
  TDibIG* SelectedImage() const;
  int TextAlign() const;
  void PaintImage(IDC& dc, const TRectIG& content, TRectIG& text, int shownAlign);
  void PaintArrow(IDC& dc, const TRectIG& outer, int shownAlign);

  TDibIG* arrowImage = nullptr;
  TDibIG* arrowImagePressed = nullptr;
  bool multiLineValue = false;
};
