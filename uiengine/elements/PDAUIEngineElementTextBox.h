// The single-line text entry: one value edited from keys, typed characters,
// taps, drops and the clipboard, with a cursor, a selection and a scroll
// offset for text wider than the box. It can take numbers only, cap the
// length, overwrite a fixed-width field, mask its text, and hand the user
// over to the on-screen keyboard. Indices are byte indices; in UTF-8 the
// cursor and every edit keep to character starts.
#pragma once

#include "base/PDAUIEngineElement.h"

class TPDAUIEngineElementTextBox : public TPDAUIEngineElement {
 public:
  TPDAUIEngineElementTextBox();
  ~TPDAUIEngineElementTextBox() override;

  void OnLoad(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroITV* stream) override;
  int GetPreferredHeight(int availableWidth) const override;
  int GetPreferredWidth(int availableHeight) const override;
  void Paint(IDC& dc, int x, int y) override;
  void SetAttribute(const char* name, const char* value) override;
  DString GetAttribute(const char* name) override;
  void OnMouseDown(int x, int y, int button, int a, int b) override;
  void OnMouseMove(int x, int y, int button, bool& handled, int a, int b) override;
  void OnMouseUp(int x, int y, int button, bool& handled) override;
  void OnKeyDown(int key, bool& handled, bool& noCharacters) override;
  void OnChar(int character, bool& handled, bool& noMore) override;
  void OnKeyUp(int key, bool& handled, uint32_t heldMs) override;
  void OnGotFocus() override;
  void OnLostFocus(TPDAUIEngineElement* next, bool flag) override;
  bool OnDrop(int x, int y, const VectorS<DString>& names, const DString& text, bool queryOnly) override;
  void OnTimer(uint32_t interval, uint32_t now) override;
  void CopyFrom(const TPDAUIEngineElement& other) override;
  void WriteCache(TFicheroITV& stream) override;
  // The kind's own attributes.
  static const TPDAUIEngineAttributeTable<TPDAUIEngineElementTextBox>& Attributes();

  void SelectAll();
  DString GetSelectedText() const;
  void SetExcludedChars(const DString& chars) { excludedChars = chars; }
  // Inserted text goes to the end, and the cursor too when the box gets the focus.
  void SetInsertAtEnd(bool on) { insertAtEnd = on; }
  // The box raises no command when it loses the focus.
  void SetNoCommandOnFocusLost(bool on) { noCommandOnFocusLost = on; }
  void InsertText(const DString& text);
  void KeepCursorVisible();
  // The character under x (from the element's left edge), on a character start.
  int CharIndexAtX(int px);
  void RaiseCursorChanged();

  DString value;
  int32_t cursor = 0;
  bool modified = false;
  bool onlyAcceptKeyCharNumbers = false;
  bool overwrite = false;
  bool editing = false;

 private:
  friend class TTestPeer;
  bool Utf8() const;
  // The start of the character before / after the index.
  int PreviousStart(int index) const;
  int NextStart(int index) const;
  // The start of the character that holds the byte at index; an index at or
  // past the end stays as it is.
  int CharStart(int index) const;
  // Cursor, anchor and scroll offset back on character starts after the
  // value was replaced from outside.
  void SnapToCharacters();
  // The last position an overwrite field's cursor may take.
  int LastFieldPosition() const { return CharStart(maxLength - 1); }
  // Pads the value with fill up to maxLength bytes, in one step.
  void PadToField(char fill, bool atFront);
  // Overwrite mode in force: asked for, with a field width.
  bool Overwriting() const { return overwrite && maxLength >= 1; }
  bool HasSelection() const { return selectionAnchor >= 0 && selectionAnchor != cursor; }
  // Whether the text runs right to left, so that Left moves towards its
  // end: a right-to-left language's text, but never a number. The value and
  // the cursor are always in the order typed.
  bool RunsRightToLeft() const;
  // Deletes the selection; the cursor goes to its start.
  void DeleteSelection();
  void KeepAtEndWhenAppending();
  void RaiseValueChanged();
  // Value-changed (when asked), then cursor-changed, surviving the receivers.
  void RaiseChanges(bool valueChanged);
  int TextWidth(int from, int to) const;
  int TextWidthOf(const DString& text, int from, int to) const;
  // Cursor, selection anchor and first visible index as the box shows them:
  // on character starts, the cursor within the text and in view.
  struct TextView {
    int cursor;
    int anchor;
    int first;
  };
  TextView FittedView() const;
  bool AcceptCharacter(int character) const;
  void TypeCharacter(int character);
  bool MoveKey(int key);
  void Paste();
  void StepNumber(int delta);
  // Backspace and delete: the selection, or one character by the cursor.
  void EraseKey(int key, bool& handled);
  void EraseCharacter(int key, bool atEnd);
  // Ctrl with X, C or V.
  void ClipboardKey(int key, bool& handled, bool& noCharacters);
  void RequestKeyboard();
  // The paint's steps. TextPlace is the text drawn (the value, or its mask)
  // and the view of it, and where it lies: inside the padding, kept to the
  // right or left, with the width scrolled out of view and the width of the
  // rest.
  struct TextPlace {
    const DString& text;
    TextView view;
    TRectIG inner;
    bool right;
    int hidden;
    int textWidth;
  };
  void PaintBoxFrame(IDC& dc, const TRectIG& outer, int state) const;
  // The value with every character but the one just typed as '*'.
  DString MaskedValue() const;
  // The x of the place before the character at index.
  int XAt(const TextPlace& place, int index) const;
  void PaintSelection(IDC& dc, const TextPlace& place) const;
  void PaintCursor(IDC& dc, const TextPlace& place) const;
  void Finish(bool& handled);

  int32_t firstVisible = 0;
  bool onlyAllowAppend = false;
  bool overwriteSimple = false;
  DString onCommandValueChanged;
  bool showVirtualKeyboardOnlyOnClick = true;
  bool alwaysShowCursor = false;
  int32_t composeLastKey = 0;
  bool valueChangePending = false;
  bool showAsteriscs = false;
  int32_t clearCharIndex = -1;
  bool insertAtEnd = false;
  bool noCommandOnFocusLost = false;
  DString excludedChars;
  bool showError = false;
  bool keyActivity = false;

  bool blinkOn = false;
  int32_t selectionAnchor = -1;
  int32_t maxLength = 0;
  DString onCommandCursorChanged;
  bool useUpDownKeysToUpdateNumericValue = false;
  bool showVirtualKeyboard = true;
};
