// One conversation as bubbles: every message of the chat gets a clone of
// the item template in the repeater, which the engine's bubble painter
// measures and draws; a tap on an attachment of a bubble asks the map view
// to download it. The chat belongs to the engine's data tree and is kept
// only until the next SetChat; the application outlives the control.
#pragma once

#include <memory>

#include "AppWidget.h"

class IDC;
class TDibIG;
class TFriendChat;
class TPDAUIEngineElementRepeater;
class TPDAUIEngineElementRepeaterItem;
class TWayfenApp;
struct TFrMessage;

class TUserControlFriendChat : public TAppUserControl {
 public:
  explicit TUserControlFriendChat(TWayfenApp* app);
  ~TUserControlFriendChat() override;

  void OnCommand(TPDAUIEngineCommand& event) override;
  void ClickMessage(int index, int x, int y) override;

  // Shows the chat's messages (null: none), the newest in view.
  void SetChat(TFriendChat* chat);

  TFriendChat* chat = nullptr;
  TPDAUIEngineElementRepeater* repeater = nullptr;
  TPDAUIEngineElement* itemTemplate = nullptr;

 protected:
  void OnContentLoaded() override;

 private:
  static void PaintBubble(void* user, TPDAUIEngineElementRepeaterItem* item, IDC* dc, int left, int top, int right,
                          int bottom, int flags);
  static bool MeasureBubble(void* user, const TPDAUIEngineElementRepeaterItem* item, int width, int* height);
  // Every item of the repeater but the template.
  void RemoveBubbles();
  // The message an item shows; null when the chat has no such message.
  TFrMessage* MessageOf(const TPDAUIEngineElementRepeaterItem* item) const;
  // A drawing context for measuring, at the skin's scale.
  IDC& MeasureContext();

  std::unique_ptr<TDibIG> m_measureTarget;
  std::unique_ptr<IDC> m_measureDc;
};
