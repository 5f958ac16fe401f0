// The editor of the map tool bar: the tool bar's commands first, checked,
// each with move-up and move-down buttons, then every other command the
// engine allows on the tool bar, unchecked. "ok" writes the choice into
// the tool-bar list in force and saves it.
#pragma once

#include <cstdint>

#include "Vectors.h"
#include "PDAUIEngineEventName.h"
#include "pages/AppPage.h"

class TVectorComandas;
class TEngineDoor;

class TPageToolbarButtonsSelector : public TAppPage {
 public:
  // More buttons than this never fit a tool bar: a stored list beyond it
  // is damaged, and the rest of it is not loaded.
  static constexpr int kMaxButtons = 24;

  explicit TPageToolbarButtonsSelector(TWayfenApp* app);
  ~TPageToolbarButtonsSelector() override;

  // With a check box focused, left and right move its row up and down.
  void OnKeyDown(int keyCode, bool& handled, bool& noCharacters) override;
  void OnCommand(TPDAUIEngineCommand& event) override;

  // The tool-bar list in force: the on-road list while on-road mode is on,
  // else the routing-mode 3 list in that mode, else the general list. The
  // engine owns it.
  static TVectorComandas* ChosenList(TEngineDoor& iface);
  // The sound part of a stored tool bar: commands the engine knows, each
  // once, at most kMaxButtons of them, in the list's order.
  static void SoundCommands(const TVectorComandas& list, TEngineDoor& iface, VectorS<int>& ids);
  // Takes the rest out of a tool-bar list as it is read (nothing points at
  // its items yet); logs once and returns how many entries went.
  static int KeepSoundCommands(TVectorComandas& list, TEngineDoor& iface);

  const VectorS<int>& Selected() const { return m_selected; }
  bool Modified() const { return m_modified != 0; }
  // The box of the rows (the hidden template among them).
  TPDAUIEngineElement* RowsBox() const { return boxElements; }

 private:
  friend class TTestPeer;
  void OnLayoutLoaded() override;
  static const TPDAUIEngineEventRow<TPageToolbarButtonsSelector> kEvents[];

  void CheckField(TPDAUIEngineCommand& event);
  void UncheckField(TPDAUIEngineCommand& event);
  void MoveUp(TPDAUIEngineCommand& event);
  void MoveDown(TPDAUIEngineCommand& event);
  void ResetMenus(TPDAUIEngineCommand&);
  void Cancel(TPDAUIEngineCommand&);
  void CancelAnswered(TPDAUIEngineCommand& event);
  void Load();
  // Rebuilds the rows; the focus goes to the row of focusCommand, or to the
  // row at focusIndex when that is a row.
  void BuildList(int focusCommand, int focusIndex);
  TPDAUIEngineElement* AddRow(int command, bool chosen, bool shown);
  void FocusRow(int focusCommand, int focusIndex);
  // The command id that the event's sender (a row or a child of one) holds.
  static int CommandOf(const TPDAUIEngineCommand& event);
  void Check(int command);
  void Uncheck(int command);
  void Move(int command, int step);
  void Save(TPDAUIEngineCommand&);
  // Appends the chosen commands to list.
  void Fill(TVectorComandas& list) const;
  void AskBeforeCancel(TPDAUIEngineCommand&);
  int IndexOf(int command) const;
  // Whether id may follow the commands kept so far on a tool bar.
  static bool Sound(int id, const VectorS<int>& kept, TEngineDoor& iface);

  // Found at load; any may be missing from a skin.
  TPDAUIEngineElement* boxElements = nullptr;
  TPDAUIEngineElement* boxElementTemplate = nullptr;
  TPDAUIEngineElement* btnOk = nullptr;
  // The chosen commands in tool-bar order.
  VectorS<int> m_selected{10, 10};
  uint8_t m_modified = 0;
};
