// The engine library's unsaved waypoints and routes with a check box each:
// "yes" saves the checked ones. Mode 0 then closes, mode 1 also closes the
// program's data, mode 2 (the quit question's) then quits.
#pragma once

#include "Vectors.h"
#include "DialogPage.h"

class TElementoGPS;

class TPageInputSaveFiles : public TDialogPage {
 public:
  enum Mode : int32_t { kSave = 0, kSaveAndClose = 1, kSaveAndQuit = 2 };

  // title and message are not owned and must outlive the page; null keeps
  // the skin's texts.
  TPageInputSaveFiles(TWayfenApp* app, int32_t mode, const char* title = nullptr, const char* message = nullptr);

  void OnCommand(TPDAUIEngineCommand& event) override;

  int32_t mode;
  // The engine library's objects: the vector does not own them.
  VectorP<TElementoGPS> objects{10, 10, false};

 private:
  friend class TTestPeer;
  static const TPDAUIEngineEventRow<TPageInputSaveFiles> kEvents[];

  // The event handlers.
  void SaveAndFinish(TPDAUIEngineCommand&);

  void Load(TPDAUIEngineCommand&);
  void AddOptions();
  // Saves the checked objects; false with the reason when a file failed.
  bool SaveChecked(DString& error);
  // What the mode does once the choice is made; the page closes with 1 and
  // what was saved is told.
  void Finish();
  void Finish(TPDAUIEngineCommand&);
  // "The changes have been saved." and the names of what was saved; empty
  // when nothing was.
  DString SavedText() const;
  // Saved by this page: the auto-saved tracks, then what "yes" wrote.
  VectorP<TElementoGPS> m_saved{10, 10, false};
  // The check boxes in the order of the objects.
  VectorP<TPDAUIEngineElement> m_options{10, 10, false};
  // Found at "load"; any of them may be missing from a skin.
  TPDAUIEngineElement* imgIcon = nullptr;
  TPDAUIEngineElement* lblTitle = nullptr;
  TPDAUIEngineElement* lblMessage = nullptr;
  TPDAUIEngineElement* boxOptions = nullptr;
  TPDAUIEngineElement* chkTemplate = nullptr;
  TPDAUIEngineElement* btnYes = nullptr;
  TPDAUIEngineElement* btnNo = nullptr;
  TPDAUIEngineElement* btnCancel = nullptr;
  TWayfenApp* app;
  const char* title;
  const char* message;
};
