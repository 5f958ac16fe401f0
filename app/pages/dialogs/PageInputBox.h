// The text input page: a title, a message and the text typed on the
// on-screen keyboard or with keys. It answers the engine library once when
// the engine asked (on "ok", "cancel", Escape, or as it goes unanswered),
// writes the text into an edited element of another page, or hands its
// return event the typed text.
#pragma once

#include "PDAUIEngineEventName.h"
#include "elements/PDAUIEngineElementLink.h"
#include "pages/AppPage.h"

class TPDAUIEngineElementTextBox;

class TPageInputBox : public TAppPage {
 public:
  enum Kind : int32_t { kText, kNumber, kDigits, kLargeNumber };
  // Option bits above the kind.
  static constexpr int32_t kKindMask = 0xF;
  static constexpr int32_t kNoCancelQuestion = 0x40;
  static constexpr int32_t kOnlyAppend = 0x80;
  static constexpr int32_t kInsertAtEnd = 0x100;

  // element (of another page) is borrowed: when it goes first, the answer
  // goes only to the engine library.
  TPageInputBox(TWayfenApp* app, const char* title, const char* message, const char* text, const char* units,
                TPDAUIEngineElement* element, int kindFlags, int selectInitialText, int closeAllOnOk);
  ~TPageInputBox() override;

  void SetBounds(int32_t x, int32_t y, int32_t width, int32_t height) override;
  // It places itself in its own SetBounds: a layout's placing ahead takes that one.
  bool SetBoundsAhead(int32_t left, int32_t top, int32_t w, int32_t h) override {
    return TPDAUIEngineElement::SetBoundsAhead(left, top, w, h);
  }
  void OnCommand(TPDAUIEngineCommand& event) override;
  // Return accepts the text as OK does.
  void OnKeyDown(int keyCode, bool& handled, bool& noCharacters) override;

  // The box's text; before the page is loaded the last text seen, and once
  // the box has answered (its elements may be gone) the answer's text.
  DString CurrentText() const;

  DString title;
  DString message;
  DString initialValue;
  DString units;
  int32_t kindFlags;
  uint8_t selectInitialText;
  uint8_t edited = 0;
  DString lastText;
  int32_t cursor = 0;
  int32_t selection = -1;
  uint8_t closeAllOnOk;
  DString acceptedText;
  uint8_t askBeforeCancel = 1;
  // Set when the engine library asked and waits for the answer.
  uint8_t answerEngine = 0;

 private:
  friend class TTestPeer;
  static const TPDAUIEngineEventRow<TPageInputBox> kEvents[];

  // The event handlers.
  void Start(TPDAUIEngineCommand&);
  void FollowCursor(TPDAUIEngineCommand&);
  void PressBack(TPDAUIEngineCommand&);
  void ReleaseBack(TPDAUIEngineCommand& event);
  void TypeSpace(TPDAUIEngineCommand&);
  void PressLeft(TPDAUIEngineCommand&);
  void PressRight(TPDAUIEngineCommand&);
  void Copy(TPDAUIEngineCommand&);
  void RefreshKeyboard(TPDAUIEngineCommand&);
  void TypeAndAccept(TPDAUIEngineCommand& event);
  void CancelIfYes(TPDAUIEngineCommand& event);
  void FitNewSize(TPDAUIEngineCommand&);

  void Load();
  void SetUpTextBox();
  void ApplyKind();
  void TitleFromLabel();
  // Types a "key<code>" event's character; false for any other event.
  bool TypeKeyCode(const TPDAUIEngineCommand& event);
  void TypeCharacter(int character);
  void PressKey(int keyCode);
  void Paste(TPDAUIEngineCommand&);
  void MarkEdited();
  void MarkEdited(TPDAUIEngineCommand&);
  void RefreshKeys();
  void RefreshKeys(TPDAUIEngineCommand&);
  void Accept();
  void Cancel(TPDAUIEngineCommand&);
  void AskBeforeCancel(TPDAUIEngineCommand&);
  void Answer(int answer, const DString& text);
  bool m_answered = false;
  DString m_answerText;
  TWayfenApp* app;
  TPDAUIEngineElementLink m_element;
  TPDAUIEngineElement* imgIcon = nullptr;
  TPDAUIEngineElement* lblTitle = nullptr;
  TPDAUIEngineElement* lblMessage = nullptr;
  TPDAUIEngineElement* lblUnits = nullptr;
  TPDAUIEngineElementTextBox* txtValue = nullptr;
  TPDAUIEngineElement* kbbKeyboardBox = nullptr;
  TPDAUIEngineElement* btnOk = nullptr;
  TPDAUIEngineElement* btnCopy = nullptr;
  TPDAUIEngineElement* btnPaste = nullptr;
  TPDAUIEngineElement* btnCancel = nullptr;
};
