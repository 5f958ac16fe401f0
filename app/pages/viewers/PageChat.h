// One conversation with a friend as chat bubbles: the user types and sends
// a message, and a long press on a message opens its context menu. The
// application keeps at most one (it closes the old one first) and hears of
// its end through the destructor. The conversation is the engine's; the
// page lets go of it when it leaves the screen, keeping the unsent text in
// the conversation, and answers the engine's list request once.
#pragma once

#include "Comandas.h"
#include "DString.h"
#include "PDAUIEngineEventName.h"
#include "pages/AppPage.h"

class TFriendChat;
struct TFrMessage;
class TUserControlFriendChat;

class TPageChat : public TAppPage {
 public:
  TPageChat(TWayfenApp* app, TFriendChat* conversation, const char* title);
  ~TPageChat() override;

  void Paint(IDC& dc, int x, int y) override;
  void OnContextMenu(int x, int y, bool& handled) override;
  void OnKeyDown(int key, bool& handled, bool& noCharacters) override;
  void OnCommand(TPDAUIEngineCommand& event) override;
  void Detach() override;
  void Reload(int a, int b) override;

  TFriendChat* Conversation() const { return conversation; }
  TUserControlFriendChat* Bubbles() const { return usercontrolFriendChat; }
  TPDAUIEngineElement* TextBox() const { return textBox; }
  // The index of the message under the screen point, or -1.
  int MessageAt(int x, int y) const;

 private:
  void OnLayoutLoaded() override;
  static const TPDAUIEngineEventRow<TPageChat> kEvents[];

  // The event handlers.
  void Absorb(TPDAUIEngineCommand&);
  void Cancel(TPDAUIEngineCommand&);
  void Repaint(TPDAUIEngineCommand&);
  void ShowContextMenu(TPDAUIEngineCommand& event);
  void ShowMenuAsButtons(TPDAUIEngineCommand&);
  void DataModified(TPDAUIEngineCommand&);
  void ScrollToEnd(TPDAUIEngineCommand&);
  void Send(TPDAUIEngineCommand&);

  void LookUpElements();
  // The conversation while the map view still knows it, else null.
  TFriendChat* LiveConversation() const;
  void ShowContextMenu(int x, int y);
  // The message under the last context-menu press while it still exists.
  TFrMessage* LiveSelectedMessage() const;
  void RunMenuItem(TPDAUIEngineCommand& event);
  void DataModified();
  void Send();
  // Keeps the unsent text, answers the engine once and lets go of the
  // conversation.
  void LetGo();
  // Takes the pressed message back from the map view's selection.
  void ForgetSelectedMessage();

  DString title;
  TFriendChat* conversation;
  TVectorComandas commands;
  TFrMessage* selectedMessage = nullptr;
  TUserControlFriendChat* usercontrolFriendChat = nullptr;
  TPDAUIEngineElement* lblTitle = nullptr;
  TPDAUIEngineElement* lblInfo = nullptr;
  TPDAUIEngineElement* btnCancel = nullptr;
  TPDAUIEngineElement* btnSend = nullptr;
  TPDAUIEngineElement* textBox = nullptr;
  TPDAUIEngineElement* ctmContextMenu = nullptr;
  bool m_answered = false;
  bool m_closingForGone = false;
};
