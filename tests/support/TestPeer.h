// The tests' one way into state that classes keep to themselves. Each class
// it reaches names it a friend; the accessors hand out references, so that a
// test can both read and set the state.
#pragma once

#include <cstdint>

#include "elements/PDAUIEngineElementBox.h"
#include "elements/PDAUIEngineElementKeyboardBox.h"
#include "elements/PDAUIEngineElementListBox.h"
#include "elements/PDAUIEngineElementPage.h"
#include "elements/PDAUIEngineElementSliderLabel.h"
#include "elements/PDAUIEngineElementTextBox.h"
#include "elements/PDAUIEngineElementVScrollBar.h"

class TTestPeer {
 public:
  // Elements
  static int32_t& OverflowY(TPDAUIEngineElementBox& box) { return box.overflowY; }
  static float& BoxScale(TPDAUIEngineElementBox& box) { return box.boxScale; }
  static int32_t& TableSkipCells(TPDAUIEngineElementBox& box) { return box.tableSkipCells; }

  using KeyboardBox = TPDAUIEngineElementKeyboardBox;
  static TPDAUIEngineElementBox*& KeysBox(KeyboardBox& kb) { return kb.keysBox; }
  static TPDAUIEngineElementBox*& BottomRow(KeyboardBox& kb) { return kb.bottomRow; }
  static TPDAUIEngineElementButton*& ChangeViewKey(KeyboardBox& kb) { return kb.changeViewKey; }
  static TPDAUIEngineElementButton*& DotKey(KeyboardBox& kb) { return kb.dotKey; }
  static TPDAUIEngineElementButton*& SpaceKey(KeyboardBox& kb) { return kb.spaceKey; }
  static TPDAUIEngineElementButton*& CapitalKey(KeyboardBox& kb) { return kb.capitalKey; }
  static TPDAUIEngineElementButton*& BackKey(KeyboardBox& kb) { return kb.backKey; }
  static TPDAUIEngineElementButton*& LeftKey(KeyboardBox& kb) { return kb.leftKey; }
  static TPDAUIEngineElementButton*& RightKey(KeyboardBox& kb) { return kb.rightKey; }
  static int& CurrentView(KeyboardBox& kb) { return kb.currentView; }
  static bool& ShowBackKey(KeyboardBox& kb) { return kb.showBackKey; }

  static DString& OnSelectedIndexChangedCommand(TPDAUIEngineElementListBox& list) {
    return list.onSelectedIndexChangedCommand;
  }
  static DString& OnSelectedCheckedUncheckedCommand(TPDAUIEngineElementListBox& list) {
    return list.onSelectedCheckedUncheckedCommand;
  }
  static bool& ShowCheckBox(TPDAUIEngineElementListBox& list) { return list.showCheckBox; }
  static int32_t& CheckBoxWidth(TPDAUIEngineElementListBox& list) { return list.checkBoxWidth; }
  static bool& ShowHorizontal(TPDAUIEngineElementListBox& list) { return list.showHorizontal; }
  static int32_t& ItemWidth(TPDAUIEngineElementListBox& list) { return list.itemWidth; }
  static TPDAUIEnginePadding& ItemPadding(TPDAUIEngineElementListBox& list) { return list.itemPadding; }
  static TPDAUIEngineFontDescription& FontItemDescription(TPDAUIEngineElementListBox& list) {
    return list.fontItemDescription;
  }

  static bool& AvoidChangeFocus(TPDAUIEngineElementPage& page) { return page.avoidChangeFocus; }
  static DString& SkinNameAtLoad(TPDAUIEngineElementPage& page) { return page.skinNameAtLoad; }

  static uint32_t& PhaseStart(TPDAUIEngineElementSliderLabel& label) { return label.phaseStart; }

  using TextBox = TPDAUIEngineElementTextBox;
  static bool& BlinkOn(TextBox& box) { return box.blinkOn; }
  static int32_t& SelectionAnchor(TextBox& box) { return box.selectionAnchor; }
  static int32_t& MaxLength(TextBox& box) { return box.maxLength; }
  static DString& OnCommandCursorChanged(TextBox& box) { return box.onCommandCursorChanged; }
  static bool& UseUpDownKeysToUpdateNumericValue(TextBox& box) { return box.useUpDownKeysToUpdateNumericValue; }
  static bool& ShowVirtualKeyboard(TextBox& box) { return box.showVirtualKeyboard; }

  static bool& ScrollingUp(TPDAUIEngineElementVScrollBar& bar) { return bar.scrollingUp; }
  static bool& ScrollingDown(TPDAUIEngineElementVScrollBar& bar) { return bar.scrollingDown; }
  static bool& DraggingThumb(TPDAUIEngineElementVScrollBar& bar) { return bar.draggingThumb; }
  static bool& ThumbGrabbed(TPDAUIEngineElementVScrollBar& bar) { return bar.thumbGrabbed; }
  static int32_t& FlingKind(TPDAUIEngineElementVScrollBar& bar) { return bar.flingKind; }
};
