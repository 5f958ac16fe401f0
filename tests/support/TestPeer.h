// The one way tests reach the private state of the engine, the application
// and the elements. A class whose internals a test needs declares
// `friend class TTestPeer;`; everything here is a static accessor that hands
// back a reference to that state, so a test reads and sets it without the
// class making it public.
//
// The engine's, the application's and the pages' accessors are templates on
// the class they open, so that a test program includes only the headers of
// the classes it uses; the elements' name their classes.
#pragma once

#include <cstdint>

#include "elements/PDAUIEngineElementBox.h"
#include "elements/PDAUIEngineElementKeyboardBox.h"
#include "elements/PDAUIEngineElementListBox.h"
#include "elements/PDAUIEngineElementPage.h"
#include "elements/PDAUIEngineElementSliderLabel.h"
#include "elements/PDAUIEngineElementTextBox.h"
#include "elements/PDAUIEngineElementVScrollBar.h"

// The peer keeps no state: every function is static and works on the object passed in. What a test
// may do depends on the return type. A reference is the member itself, so assigning to it writes
// into the object. The auto* accessors hand out a copy of a pointer, so a test can change the
// element behind it but not which element the page holds. Friendship is not inherited, so a
// private member is reachable only when the class that declares it names TTestPeer as a friend.
class TTestPeer {
 public:
  // Engine
  // The pointer: press, movement and the trail.
  template <class TEngine>
  static auto& Pointer(TEngine& engine) { return engine.m_pointer; }
  // The long-press indicator.
  template <class TEngine>
  static auto& LongPress(TEngine& engine) { return engine.m_longPress; }
  // Paints held, missed, running and counted.
  template <class TEngine>
  static auto& Paint(TEngine& engine) { return engine.m_paint; }
  // Assigning through this or the accessors below stores the value and nothing more: no engine
  // method runs, so whatever normally goes with such a change has to be done by the test.
  template <class TEngine>
  static auto& LastTick(TEngine& engine) { return engine.lastTick; }
  template <class TEngine>
  static auto& KeyHandled(TEngine& engine) { return engine.keyHandled; }
  template <class TEngine>
  static auto& FullScreenOn(TEngine& engine) { return engine.fullScreenOn; }
  template <class TEngine>
  static auto& FullScreenLayout(TEngine& engine) { return engine.fullScreenLayout; }
  // Width and height are separate fields, and setting one leaves the other as it was.
  template <class TEngine>
  static auto& PhysicalWidth(TEngine& engine) { return engine.physicalWidth; }
  template <class TEngine>
  static auto& PhysicalHeight(TEngine& engine) { return engine.physicalHeight; }
  template <class TEngine>
  static auto& TouchPointsSetting(TEngine& engine) { return engine.touchPointsSetting; }
  // Follows the pointer and returns the manager itself, so the engine must already have one when
  // this is called.
  template <class TEngine>
  static auto& DownloadManager(TEngine& engine) { return *engine.downloadManager; }
  // Events waiting in the engine's queue (read with no other thread posting).
  template <class TEngine>
  static int QueuedEvents(TEngine& engine) { return engine.eventQueue.Count(); }

  // Application
  template <class TApp>
  static auto& FastDayNightCheck(TApp& app) { return app.fastDayNightCheck; }
  // Independent of the time below: a test that clears the latch still finds the old time, and has
  // to set both to start afresh.
  template <class TApp>
  static auto& BatteryLowLatch(TApp& app) { return app.batteryLowLatch; }
  template <class TApp>
  static auto& LastBatteryLowTime(TApp& app) { return app.lastBatteryLowTime; }
  template <class TApp>
  static auto& ThemeOverride(TApp& app) { return app.themeOverride; }
  template <class TApp>
  static auto& CloseCleanly(TApp& app) { return app.closeCleanly; }

  // Pages: the elements each page finds when it loads, and its own state.
  template <class TPage>
  static auto* ImgIcon(TPage& page) { return page.imgIcon; }
  // The pointer is not checked. Called before the page has found its elements, this returns
  // whatever the member holds at that moment.
  template <class TPage>
  static auto* LblTitle(TPage& page) { return page.lblTitle; }
  template <class TPage>
  static auto* LblText(TPage& page) { return page.lblText; }
  template <class TPage>
  static auto* LblSubText(TPage& page) { return page.lblSubText; }
  template <class TPage>
  static auto* LblSeconds(TPage& page) { return page.lblSeconds; }
  template <class TPage>
  static auto* LblVersion(TPage& page) { return page.lblVersion; }
  template <class TPage>
  static auto* LblBuildNumber(TPage& page) { return page.lblBuildNumber; }
  template <class TPage>
  static auto* LstItems(TPage& page) { return page.lstItems; }
  template <class TPage>
  static auto* BoxOptions(TPage& page) { return page.boxOptions; }
  template <class TPage>
  static auto* BtnOk(TPage& page) { return page.btnOk; }
  template <class TPage>
  static auto* BtnYes(TPage& page) { return page.btnYes; }
  template <class TPage>
  static auto* BtnNo(TPage& page) { return page.btnNo; }
  template <class TPage>
  static auto* BtnCancel(TPage& page) { return page.btnCancel; }
  // A reference again, unlike the element accessors above: SecondsLeft(page) = 1 puts 1 into the
  // page's own field, so a test need not wait for the count to get there.
  template <class TPage>
  static auto& SecondsLeft(TPage& page) { return page.secondsLeft; }
  template <class TPage>
  static auto& Frames(TPage& page) { return page.frames; }
  // The file, folder, status and system pages.
  template <class TPage>
  static auto* LstElements(TPage& page) { return page.lstElements; }
  template <class TPage>
  static auto* TxtFile(TPage& page) { return page.txtFile; }
  template <class TPage>
  static auto* TxtFolder(TPage& page) { return page.txtFolder; }
  template <class TPage>
  static auto* CbbFileType(TPage& page) { return page.cbbFileType; }
  template <class TPage>
  static auto* BtnOpenFolderParent(TPage& page) { return page.btnOpenFolderParent; }
  // Writing the folder here does not list it; the entry names below stay those of the folder
  // listed before.
  template <class TPage>
  static auto& CurrentFolder(TPage& page) { return page.currentFolder; }
  // Bind the result with auto& to follow the page as it refills the names; plain auto makes a copy
  // that stays as it was.
  template <class TPage>
  static auto& EntryNames(TPage& page) { return page.entryNames; }
  template <class TPage>
  static auto& RootsListing(TPage& page) { return page.rootsListing; }
  template <class TPage>
  static auto* LblFolder(TPage& page) { return page.lblFolder; }
  // The spelling follows the page's member. A template body is checked against its page only when
  // a test uses it, so a mismatch shows up as a compile error in that test and not in this header.
  template <class TPage>
  static auto* PgbVolumne(TPage& page) { return page.pgbVolumne; }
  template <class TPage>
  static auto* BtnVolumeUp(TPage& page) { return page.btnVolumeUp; }
  template <class TPage>
  static auto* BtnVolumeDown(TPage& page) { return page.btnVolumeDown; }
  template <class TPage>
  static auto* BtnVolumeIcon(TPage& page) { return page.btnVolumeIcon; }
  template <class TPage>
  static auto* TkbBrightness(TPage& page) { return page.tkbBrightness; }
  template <class TPage>
  static auto* BtnTrackRecord(TPage& page) { return page.btnTrackRecord; }
  template <class TPage>
  static auto* BtnTrackPause(TPage& page) { return page.btnTrackPause; }
  template <class TPage>
  static auto* BtnTrackStop(TPage& page) { return page.btnTrackStop; }
  template <class TPage>
  static auto* LblTrackStatus(TPage& page) { return page.lblTrackStatus; }
  template <class TPage>
  static auto* LblBattery(TPage& page) { return page.lblBattery; }
  template <class TPage>
  static auto* LblSatellite(TPage& page) { return page.lblSatellite; }
  template <class TPage>
  static auto* LblVolume(TPage& page) { return page.lblVolume; }
  template <class TPage>
  static auto* BtnMap(TPage& page) { return page.btnMap; }
  template <class TPage>
  static auto* ImgImageLow(TPage& page) { return page.imgImageLow; }
  template <class TPage>
  static auto* ImgImageCritical(TPage& page) { return page.imgImageCritical; }

  // Elements
  // The lengths as the skin wrote them, and their units.
  static int32_t& RawLeft(TPDAUIEngineElement& e) { return e.rawLeft; }
  // These accessors name their types instead of using auto, so if a member changes type, this
  // header stops compiling in every test program that includes it.
  static int32_t& RawWidth(TPDAUIEngineElement& e) { return e.rawWidth; }
  // A raw width can be read only together with its unit, so a test that sets one should make sure
  // of the other.
  static int32_t& WidthUnit(TPDAUIEngineElement& e) { return e.widthUnit; }
  static int32_t& RawMaximumHeight(TPDAUIEngineElement& e) { return e.rawMaximumHeight; }
  static int32_t& OverflowY(TPDAUIEngineElementBox& box) { return box.overflowY; }
  static float& BoxScale(TPDAUIEngineElementBox& box) { return box.boxScale; }
  static int32_t& TableSkipCells(TPDAUIEngineElementBox& box) { return box.tableSkipCells; }

  using KeyboardBox = TPDAUIEngineElementKeyboardBox;
  // A reference to the pointer itself, unlike the page accessors: assigning makes the keyboard
  // point to another element, and the former one is neither freed nor detached by it.
  static TPDAUIEngineElementBox*& KeysBox(KeyboardBox& kb) { return kb.keysBox; }
  static TPDAUIEngineElementBox*& BottomRow(KeyboardBox& kb) { return kb.bottomRow; }
  static TPDAUIEngineElementButton*& ChangeViewKey(KeyboardBox& kb) { return kb.changeViewKey; }
  static TPDAUIEngineElementButton*& DotKey(KeyboardBox& kb) { return kb.dotKey; }
  static TPDAUIEngineElementButton*& SpaceKey(KeyboardBox& kb) { return kb.spaceKey; }
  static TPDAUIEngineElementButton*& CapitalKey(KeyboardBox& kb) { return kb.capitalKey; }
  static TPDAUIEngineElementButton*& BackKey(KeyboardBox& kb) { return kb.backKey; }
  static TPDAUIEngineElementButton*& LeftKey(KeyboardBox& kb) { return kb.leftKey; }
  static TPDAUIEngineElementButton*& RightKey(KeyboardBox& kb) { return kb.rightKey; }
  // Stores the number alone; no keyboard method runs, so the keys are not rebuilt by the
  // assignment.
  static int& CurrentView(KeyboardBox& kb) { return kb.currentView; }
  static bool& ShowBackKey(KeyboardBox& kb) { return kb.showBackKey; }

  // The command's text, to read or replace; changing it does not run the command.
  static DString& OnSelectedIndexChangedCommand(TPDAUIEngineElementListBox& list) {
    return list.onSelectedIndexChangedCommand;
  }
  static DString& OnSelectedCheckedUncheckedCommand(TPDAUIEngineElementListBox& list) {
    return list.onSelectedCheckedUncheckedCommand;
  }
  static bool& ShowCheckBox(TPDAUIEngineElementListBox& list) { return list.showCheckBox; }
  // Nothing is freed or taken over when the pointer is replaced, so a test that puts in its own
  // bitmap must settle who deletes each of the two.
  static TDibIG*& CheckBoxImage(TPDAUIEngineElementListBox& list) { return list.checkBoxImage; }
  static TDibIG*& TreeExpanderImage(TPDAUIEngineElementListBox& list) { return list.treeExpanderImage; }
  // Whether the list painted through its kept content last time it could.
  static bool KeepsContent(const TPDAUIEngineElementListBox& list) { return list.paintCache != nullptr; }
  static int32_t& CheckBoxWidth(TPDAUIEngineElementListBox& list) { return list.checkBoxWidth; }
  static bool& ShowHorizontal(TPDAUIEngineElementListBox& list) { return list.showHorizontal; }
  static int32_t& ItemWidth(TPDAUIEngineElementListBox& list) { return list.itemWidth; }
  // The whole structure by reference, so a test can change one side and leave the rest.
  static TPDAUIEnginePadding& ItemPadding(TPDAUIEngineElementListBox& list) { return list.itemPadding; }
  static TPDAUIEngineFontDescription& FontItemDescription(TPDAUIEngineElementListBox& list) {
    return list.fontItemDescription;
  }
  static int32_t& MinimumItemHeight(TPDAUIEngineElementListBox& list) { return list.minimumItemHeight; }

  static bool& AvoidChangeFocus(TPDAUIEngineElementPage& page) { return page.avoidChangeFocus; }
  static DString& SkinNameAtLoad(TPDAUIEngineElementPage& page) { return page.skinNameAtLoad; }

  // Unsigned, so moving the start back past zero wraps without harm to differences: 200 less 500
  // is stored as 4294966996, and 200 less that value is 500 again in 32 bits.
  static uint32_t& PhaseStart(TPDAUIEngineElementSliderLabel& label) { return label.phaseStart; }

  using TextBox = TPDAUIEngineElementTextBox;
  static bool& BlinkOn(TextBox& box) { return box.blinkOn; }
  // Not checked against the text: a position past its end is stored as given.
  static int32_t& SelectionAnchor(TextBox& box) { return box.selectionAnchor; }
  // Lowering the limit here does not shorten text the box already holds.
  static int32_t& MaxLength(TextBox& box) { return box.maxLength; }
  static DString& OnCommandCursorChanged(TextBox& box) { return box.onCommandCursorChanged; }
  static bool& UseUpDownKeysToUpdateNumericValue(TextBox& box) { return box.useUpDownKeysToUpdateNumericValue; }
  static bool& ShowVirtualKeyboard(TextBox& box) { return box.showVirtualKeyboard; }

  // This flag and the three below are independent fields. Setting one clears none of the others,
  // so a test has to reset the ones it does not want.
  static bool& ScrollingUp(TPDAUIEngineElementVScrollBar& bar) { return bar.scrollingUp; }
  static bool& ScrollingDown(TPDAUIEngineElementVScrollBar& bar) { return bar.scrollingDown; }
  static bool& DraggingThumb(TPDAUIEngineElementVScrollBar& bar) { return bar.draggingThumb; }
  static bool& ThumbGrabbed(TPDAUIEngineElementVScrollBar& bar) { return bar.thumbGrabbed; }
  // A plain number here, so the compiler accepts any value, including ones the bar itself never
  // sets.
  static int32_t& FlingKind(TPDAUIEngineElementVScrollBar& bar) { return bar.flingKind; }
};
