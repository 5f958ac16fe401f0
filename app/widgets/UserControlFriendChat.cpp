/*
 * Fills a repeater with one clone of a template per message and lets the repeater call back to
 * measure and draw each one. SetChat builds the bubbles; PaintBubble and MeasureBubble are static,
 * get the control back through the user pointer and find their message by the index stored in the
 * item. The conversation can vanish between calls, so it is checked again before use.
 */
#include "UserControlFriendChat.h"

#include "DibIG.h"
#include "ElementosGPS.h"
#include "IDC.h"
#include "PDAUIEngine.h"
#include "VisorPocket.h"
#include "WayfenApp.h"
#include "WidgetSupport.h"
#include "elements/PDAUIEngineElementRepeater.h"

namespace {

// Swallowed: the chat page's own event, raised by the repeater's items.
constexpr const char* kIgnoredEvent = "loquesea2";

// Sets the context's scale to the skin's for its lifetime.
class ScaleFor {
 public:
  // The old scale is saved before the new one is set, and the destructor puts it back on every way
  // out of the scope.
  explicit ScaleFor(IDC& dc) : m_dc(dc), m_scale(dc.scale) { dc.scale = widgets::SkinScale(); }
  ~ScaleFor() { m_dc.scale = m_scale; }
  ScaleFor(const ScaleFor&) = delete;
  ScaleFor& operator=(const ScaleFor&) = delete;

 private:
  IDC& m_dc;
  double m_scale;
};

}  // namespace

TUserControlFriendChat::TUserControlFriendChat(TWayfenApp* appIn)
    : TAppUserControl(appIn, "usercontrolFriendChat") {}

// Defined here, where TDibIG and IDC are complete types: the header only declares them, and
// unique_ptr needs the full type to delete.
TUserControlFriendChat::~TUserControlFriendChat() = default;

void TUserControlFriendChat::OnContentLoaded() {
  repeater = OptionalChild<TPDAUIEngineElementRepeater>("rptRepeater");
  itemTemplate = RequiredChild("rpiRepeaterItem");
}

void TUserControlFriendChat::SetChat(TFriendChat* chatIn) {
  // While the skin compiles, or without a repeater, the call does nothing and the earlier chat
  // stays set.
  if (engine != nullptr && engine->skinCompiling != 0) return;
  if (repeater == nullptr) return;
  RemoveBubbles();
  chat = chatIn;
  const int count = ElementoGPS_EsValido(chat) ? chat->getNumMessages() : 0;
  for (int i = 0; i < count && itemTemplate != nullptr; ++i) {
    auto* item = dynamic_cast<TPDAUIEngineElementRepeaterItem*>(itemTemplate->Clone());
    if (item == nullptr) break;
    item->SetVisible(true);
    item->numericTag = i;
    item->label = chat->getMessage(i)->text;
    item->paintCallback = &PaintBubble;
    item->paintUserData = this;
    item->heightCallback = &MeasureBubble;
    item->heightUserData = this;
    // The template stays last, hidden: the bubbles' indices are the messages'.
    repeater->InsertChild(item, i);
  }
  Relayout();
  repeater->ScrollToEnd();
}

void TUserControlFriendChat::RemoveBubbles() {
  // Counts down because a removal shifts the later children: going up would skip the one after
  // each removed child.
  for (int i = repeater->ChildCount() - 1; i >= 0; --i) {
    TPDAUIEngineElement* child = repeater->ChildAt(i);
    if (child != itemTemplate) repeater->RemoveChild(child);
  }
}

TFrMessage* TUserControlFriendChat::MessageOf(const TPDAUIEngineElementRepeaterItem* item) const {
  // The engine may have deleted the conversation since SetChat.
  if (chat == nullptr || item == nullptr || !ElementoGPS_EsValido(chat)) return nullptr;
  return chat->getMessage(item->numericTag);
}

IDC& TUserControlFriendChat::MeasureContext() {
  // Built at the first measurement and kept for later ones. The context takes the bitmap, so the
  // bitmap is made first; being declared first, it is also destroyed last.
  if (m_measureDc == nullptr) {
    m_measureTarget = std::make_unique<TDibIG>();
    m_measureTarget->Crea(4, -4, 32);
    m_measureDc = std::make_unique<IDC>(m_measureTarget.get());
  }
  return *m_measureDc;
}

void TUserControlFriendChat::PaintBubble(void* user, TPDAUIEngineElementRepeaterItem* item, IDC* dc, int left,
                                         int top, int right, int bottom, int) {
  auto* self = static_cast<TUserControlFriendChat*>(user);
  TFrMessage* message = self->MessageOf(item);
  if (message == nullptr || dc == nullptr) return;
  ScaleFor scale(*dc);
  message->PintaGloboChat(*dc, TRectIG(left, top, right, bottom), item->focusMark, self->chat, false);
}

bool TUserControlFriendChat::MeasureBubble(void* user, const TPDAUIEngineElementRepeaterItem* item, int width,
                                           int* height) {
  auto* self = static_cast<TUserControlFriendChat*>(user);
  TFrMessage* message = self->MessageOf(item);
  if (message == nullptr || height == nullptr) return false;
  // The routine that draws the bubble also measures it, told apart by its last argument.
  IDC& dc = self->MeasureContext();
  ScaleFor scale(dc);
  *height = message->PintaGloboChat(dc, TRectIG(0, 0, width, 0), false, self->chat, true);
  return true;
}

void TUserControlFriendChat::ClickMessage(int index, int px, int py) {
  if (chat == nullptr || !ElementoGPS_EsValido(chat) || index < 0 || index >= chat->getNumMessages()) return;
  TFrMessage* message = chat->getMessage(index);
  TVisor_ZuntemapPocket* visor = app != nullptr ? app->EngineDoor().MapView() : nullptr;
  if (message == nullptr || visor == nullptr) return;
  for (const TRectIG& area : message->rectAdjunto) {
    // Areas with left at 0 or less are passed over. The right and bottom edges are outside: with
    // left 10 and right 50, 10 hits and 50 does not.
    if (area.left <= 0) continue;
    if (px >= area.left && px < area.right && py >= area.top && py < area.bottom)
      visor->Click_Command_Friends_DownloadAtach(message);
  }
}

void TUserControlFriendChat::OnCommand(TPDAUIEngineCommand& event) {
  if (event.name.Strcmp(kIgnoredEvent) == 0) return;
  TAppUserControl::OnCommand(event);
}
