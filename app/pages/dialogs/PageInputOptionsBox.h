// The engine library's request for one option out of a list of texts: a
// radio button per option. The engine library hears once: the checked
// option's index on "ok" (-1 for none), 0 and 0 on "cancel" and Escape and
// when the page goes unanswered.
#pragma once

#include "PDAUIEngineEventName.h"
#include "Vectors.h"
#include "pages/AppPage.h"


class TPageInputOptionsBox : public TAppPage {
 public:
  // The options are copied; popup lays the page out as a large popup.
  TPageInputOptionsBox(TWayfenApp* app, const char* title, const char* message, const VectorS<DString>* options,
                       int preselected, int popup, int iconMode);
  ~TPageInputOptionsBox() override;

  void OnCommand(TPDAUIEngineCommand& event) override;

  DString title;
  DString message;
  uint8_t flag = 1;
  VectorS<DString> options{10, 10};
  int32_t preselected;
  uint8_t popup;
  int32_t iconMode;

 private:
  friend class TTestPeer;
  static const TPDAUIEngineEventRow<TPageInputOptionsBox> kEvents[];

  // The event handlers.
  void EnableOk(TPDAUIEngineCommand&);
  void AnswerChecked(TPDAUIEngineCommand&);
  void AnswerNothing(TPDAUIEngineCommand&);

  void Load(TPDAUIEngineCommand&);
  void PlaceAsPopup();
  void AddOptions();
  int CheckedIndex() const;
  void Answer(int answer, int index);
  bool m_answered = false;
  VectorP<TPDAUIEngineElement> m_buttons{10, 10, false};
  TWayfenApp* app;
  TPDAUIEngineElement* imgIcon = nullptr;
  TPDAUIEngineElement* lblTitle = nullptr;
  TPDAUIEngineElement* lblMessage = nullptr;
  TPDAUIEngineElement* boxOptions = nullptr;
  TPDAUIEngineElement* rbtTemplate = nullptr;
  TPDAUIEngineElement* btnOk = nullptr;
  TPDAUIEngineElement* btnCancel = nullptr;
};
