/*
 * Shows one conversation, sends what is typed and runs menu commands on single messages. The
 * conversation and the selected message are plain pointers to engine objects that may be deleted
 * meanwhile, so they are used through LiveConversation and LiveSelectedMessage, which give null
 * for one that is gone. The Enter key, context menus and engine notices all arrive as events in
 * OnCommand. Leaving the page runs LetGo once, which saves the unsent text and drops the
 * conversation; Reload saves the text but goes round LetGo.
 */
#include "PageChat.h"

#include "ElementosGPS.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineEventName.h"
#include "PDAUIEngineKeyCodes.h"
#include "VisorPocket.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementMenuItem.h"
#include "elements/PDAUIEngineElementRepeater.h"
#include "pages/dialogs/PageContextMenu.h"
#include "widgets/UserControlFriendChat.h"

namespace {
// The context menu of a chat message.
constexpr int kMessageMenuFlags = 2;
// The type of a plain text message.
constexpr int kTextMessage = 1;

}  // namespace

TPageChat::TPageChat(TWayfenApp* appIn, TFriendChat* conversationIn, const char* titleIn)
    : TAppPage(appIn, "PageChat", "pageChat"),
      title(titleIn != nullptr ? titleIn : ""),
      conversation(conversationIn) {}

TPageChat::~TPageChat() {
  // Does nothing when Detach has already run it.
  LetGo();
  // Another chat page may have taken this place already; only the page's own entry is cleared.
  if (app->chatPage == this) app->chatPage = nullptr;
}

void TPageChat::OnLayoutLoaded() {
  LookUpElements();
  onContextMenuCommand = "showContextMenu";
  if (lblTitle != nullptr) lblTitle->SetText(title);
  if (usercontrolFriendChat != nullptr) {
    SetFocus(usercontrolFriendChat);
    usercontrolFriendChat->SetChat(LiveConversation());
  }
  for (const char* name : {"chat_bubble", "chat_messages_status"}) {
    app->EngineDoor().CacheBMP_SetDIB(name, resources.GetBitmap(name));
  }
  TFriendChat* chat = LiveConversation();
  // Puts back the text that LetGo or Reload stored in the conversation, so a half-typed message
  // outlives the page and a rebuild.
  if (chat != nullptr && textBox != nullptr) {
    DString unsent;
    chat->GetEditTextNotSent(unsent);
    textBox->SetAttribute("value", unsent.Get_str());
  }
}

void TPageChat::LookUpElements() {
  usercontrolFriendChat =
      dynamic_cast<TUserControlFriendChat*>(FindElementById(DString("usercontrolFriendChat"), true));
  lblTitle = FindElementById(DString("lblTitle"), true);
  lblInfo = FindElementById(DString("lblInfo"), true);
  btnCancel = FindElementById(DString("btnCancel"), true);
  btnSend = FindElementById(DString("btnSend"), true);
  textBox = FindElementById(DString("textBox"), true);
  ctmContextMenu = FindElementById(DString("ctmContextMenu"), true);
}

// Asks whether the pointer is still a known object without reading through it: the map view
// answers when there is one, the global check otherwise. Ask again after a call that may delete
// objects instead of keeping an earlier result.
TFriendChat* TPageChat::LiveConversation() const {
  if (conversation == nullptr) return nullptr;
  TVisor_ZuntemapPocket* visor = app->EngineDoor().MapView();
  const bool known = visor != nullptr ? visor->IsValidObject(conversation) : ElementoGPS_EsValido(conversation);
  return known ? conversation : nullptr;
}

// A conversation the engine deleted is not touched: the next data change
// closes the page.
void TPageChat::Paint(IDC& dc, int px, int py) {
  if (TFriendChat* chat = LiveConversation()) chat->Reset_y_Items();
  TPDAUIEngineElementPage::Paint(dc, px, py);
}

void TPageChat::OnContextMenu(int px, int py, bool& handled) {
  handled = true;
  // Sent as an event with the position in it, so that this path and the skin's own
  // "showContextMenu" end in the same handler.
  TPDAUIEngineCommand event(this, DString("showContextMenu"), px, py);
  OnCommand(event);
}

void TPageChat::OnKeyDown(int keyCode, bool& handled, bool& noCharacters) {
  TPDAUIEngineElementPage::OnKeyDown(keyCode, handled, noCharacters);
  // Enter becomes the "send" event after the base has seen the key. Whatever the base decided,
  // each key ends up marked handled.
  if (keyCode == kKeyEnter) {
    TPDAUIEngineCommand send(this, "send");
    OnCommand(send);
  }
  handled = true;
}

// Gives the message index stored in the bubble's numericTag, not the bubble's place among the
// children, or -1 when no visible bubble is hit.
int TPageChat::MessageAt(int px, int py) const {
  if (usercontrolFriendChat == nullptr || usercontrolFriendChat->repeater == nullptr) return -1;
  TPDAUIEngineElementRepeater& bubbles = *usercontrolFriendChat->repeater;
  for (int i = 0; i < bubbles.ChildCount(); ++i) {
    TPDAUIEngineElement* bubble = bubbles.ChildAt(i);
    if (bubble == nullptr || !bubble->visible) continue;
    TRectIG r;
    bubble->GetAbsoluteRect(r);
    // The right and bottom edges lie outside, so a point between two touching bubbles belongs to
    // one of them: with top 10 and bottom 50, y from 10 to 49 hits.
    if (px >= r.left && px < r.right && py >= r.top && py < r.bottom) return bubble->numericTag;
  }
  return -1;
}

void TPageChat::ShowContextMenu(int px, int py) {
  TFriendChat* chat = LiveConversation();
  const int index = MessageAt(px, py);
  // The index comes from a bubble's tag, which may be older than the message list, so it is
  // checked against the current count before GetMsgAt.
  if (chat == nullptr || index < 0 || index >= chat->getNumMessages()) return;
  // Kept for RunMenuItem, which needs it when the menu's command comes back. The map view's
  // selection set here is undone in ForgetSelectedMessage.
  selectedMessage = chat->GetMsgAt(index);
  if (app->EngineDoor().MapView() != nullptr)
    app->EngineDoor().MapView()->SetObjetoSeleccionado(selectedMessage);
  auto menu = std::make_unique<TPageContextMenu>(app, kMessageMenuFlags, TPageContextMenu::kMapMenu, 0);
  menu->returnEvent = TPDAUIEngineCommand(nullptr, "showContextMenuEnd");
  // The chosen command comes back here to run on the message.
  menu->eventTarget = this;
  engine->OpenPage(std::move(menu));
}

TFrMessage* TPageChat::LiveSelectedMessage() const {
  // A message counts as live only while its conversation does, so the conversation is checked
  // first.
  if (selectedMessage == nullptr || LiveConversation() == nullptr) return nullptr;
  TVisor_ZuntemapPocket* visor = app->EngineDoor().MapView();
  const bool known =
      visor != nullptr ? visor->IsValidObject(selectedMessage) : ElementoGPS_EsValido(selectedMessage);
  return known ? selectedMessage : nullptr;
}

// The menu's command runs on the message it was opened for; a message that
// is gone meanwhile takes its command with it.
void TPageChat::RunMenuItem(TPDAUIEngineCommand& event) {
  // Set before the checks, so the event counts as handled even when no command can be run.
  event.handled = 1;
  auto* entry = dynamic_cast<TPDAUIEngineElementMenuItem*>(event.sender);
  TItemComanda* item = entry != nullptr ? entry->command : nullptr;
  TFrMessage* message = LiveSelectedMessage();
  if (item == nullptr || message == nullptr) return;
  TCommandZuntemapadv record(item->idComanda, item->parametro.Get_str(), message, 0, 0);
  TPDAUIEngineCommand reply(this, "menuItemClickedEnd", item);
  app->ExecuteCommand(record, &reply, 0, 0, nullptr, 0);
}

void TPageChat::DataModified() {
  // The broadcast below can bring the same notice back to this page; the flag stops it from
  // starting a second round.
  if (m_closingForGone) return;
  if (TFriendChat* chat = LiveConversation()) {
    if (usercontrolFriendChat != nullptr) usercontrolFriendChat->SetChat(chat);
    return;
  }
  m_closingForGone = true;
  // Dropped before the broadcast, so that code reached from it finds null instead of a deleted
  // conversation.
  conversation = nullptr;
  // A receiver of the broadcast may delete this page, so Close is called only if the watch says it
  // is still there.
  Watch alive(this);
  app->BroadcastDataModified(nullptr, 0);
  if (alive.PageAlive()) Close(0);
}

void TPageChat::Send() {
  TFriendChat* chat = LiveConversation();
  if (chat == nullptr || textBox == nullptr) return;
  // The text is copied out of the box and handed over before the box is emptied.
  const DString text = textBox->GetAttribute("value");
  app->EngineDoor().Friends_SendMessage(chat->GetParentFriend(), text.Get_str(), kTextMessage, nullptr,
                                        nullptr);
  textBox->SetAttribute("value", "");
  if (usercontrolFriendChat != nullptr) usercontrolFriendChat->SetChat(chat);
}

// Send, DataModified and ShowContextMenu are overloaded; the row's type picks the version that
// takes the event, and that one calls the other.
const TPDAUIEngineEventRow<TPageChat> TPageChat::kEvents[] = {
    // The skin's "ok" is answered by "send"; marked handled, so that it is not run as a command.
    {"ok", &TPageChat::Absorb},
    {"cancel", &TPageChat::Cancel},
    {"listBoxElementSelected", &TPageChat::Repaint},
    {"showContextMenu", &TPageChat::ShowContextMenu},
    {"showContextMenuEnd", &TPageChat::ShowMenuAsButtons},
    {"menuItemClicked", &TPageChat::RunMenuItem},
    {"toolsMenuItemClicked", &TPageChat::RunMenuItem},
    {"zunteEngine_datosModificados", &TPageChat::DataModified},
    {"zunteEngine_cambiadoObjetoSeleccionado", &TPageChat::ScrollToEnd},
    {"pageSizeChanged", &TPageChat::ScrollToEnd},
    {"send", &TPageChat::Send},
};

void TPageChat::OnCommand(TPDAUIEngineCommand& event) {
  if (!DispatchEvent(*this, kEvents, event)) event.handled = 0;
}

void TPageChat::Absorb(TPDAUIEngineCommand&) {}

void TPageChat::Cancel(TPDAUIEngineCommand&) {
  Close(0);
}

void TPageChat::Repaint(TPDAUIEngineCommand&) {
  Invalidate();
}

void TPageChat::ShowContextMenu(TPDAUIEngineCommand& event) {
  ShowContextMenu(event.x, event.y);
}

void TPageChat::ShowMenuAsButtons(TPDAUIEngineCommand&) {
  if (closing) return;
  TPDAUIEngineCommand buttons(this, "showContextMenuAsButtons");
  OnCommand(buttons);
}

void TPageChat::DataModified(TPDAUIEngineCommand&) {
  DataModified();
}

void TPageChat::ScrollToEnd(TPDAUIEngineCommand&) {
  if (usercontrolFriendChat != nullptr && usercontrolFriendChat->repeater != nullptr)
    usercontrolFriendChat->repeater->ScrollToEnd();
}

void TPageChat::Send(TPDAUIEngineCommand&) {
  Send();
}

void TPageChat::LetGo() {
  // Both Detach and the destructor come here; the flag keeps the text from being saved and the
  // lists from being ended twice.
  if (m_answered) return;
  m_answered = true;
  // Stays null while the engine shuts down: the conversation is then not looked up, no text is
  // saved, and EndLists still runs, with null.
  TFriendChat* chat = nullptr;
  if (engine != nullptr && !engine->shuttingDown) chat = LiveConversation();
  if (chat != nullptr && textBox != nullptr) chat->SetEditTextNotSent(textBox->GetAttribute("value").Get_str());
  bool keepOpen = false;
  app->EngineDoor().EndLists(chat, 0, nullptr, keepOpen);
  // The control holds its own pointer to the conversation, so it is cleared along with the page's.
  if (usercontrolFriendChat != nullptr) usercontrolFriendChat->chat = nullptr;
  conversation = nullptr;
  if (engine != nullptr && !engine->shuttingDown) ForgetSelectedMessage();
}

// A message is the map view's selected object only for its menu: once the
// page goes, the map's own menus are about the map again.
void TPageChat::ForgetSelectedMessage() {
  TVisor_ZuntemapPocket* visor = app->EngineDoor().MapView();
  // Only addresses are compared, as the message itself may be gone by now. If something else has
  // been selected since, that selection stays.
  if (visor != nullptr && selectedMessage != nullptr && visor->GetObjetoSeleccionado() == selectedMessage) {
    visor->SetObjetoSeleccionado(nullptr);
  }
  selectedMessage = nullptr;
}

void TPageChat::Detach() {
  // Has to come before the base's detach, because it reads the unsent text from the text box.
  LetGo();
  TPDAUIEngineElementPage::Detach();
}

// A rebuild (a skin change) keeps the conversation and its unsent text:
// the page base's detach, a load without a parent, the bounds it had.
void TPageChat::Reload(int, int) {
  if (reloadDisabled) return;
  // The engine and the bounds are copied first because the detach and the load may change these
  // members.
  TPDAUIEngine* owner = engine;
  const int32_t left = x, top = y, w = width, h = height;
  // Stored in the conversation because OnLayoutLoaded fills the new text box from there.
  if (TFriendChat* chat = LiveConversation(); chat != nullptr && textBox != nullptr)
    chat->SetEditTextNotSent(textBox->GetAttribute("value").Get_str());
  Watch alive(this);
  // The base version is called on purpose: this class's Detach would run LetGo, which sets
  // conversation to null and m_answered to true, leaving the rebuilt page without its chat.
  TPDAUIEngineElementPage::Detach();
  // The detach, the load and the "load" event may each end with the page deleted, so the watch is
  // asked after each one before a member is touched.
  if (!alive.PageAlive()) return;
  OnLoad(owner, this, nullptr, nullptr, nullptr);
  if (!alive.PageAlive()) return;
  TPDAUIEngineCommand load(nullptr, "load");
  OnCommand(load);
  if (!alive.PageAlive()) return;
  SetBounds(left, top, w, h);
  reloadRequested = 0;
  Invalidate();
}
