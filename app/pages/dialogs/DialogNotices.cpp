/*
 * Builds a message box page, gives it a type, a text and optionally a reply event name, and moves
 * it into the engine. The two public functions share Open and differ in the type and reply name
 * they pass.
 */
#include "DialogNotices.h"

#include "PDAUIEngine.h"
#include "PageMessageBox.h"
#include "WayfenApp.h"

namespace dialog_notices {

namespace {

void Open(TWayfenApp& app, int32_t type, const DString& text, const char* replyName) {
  TPDAUIEngine* engine = app.Engine();
  // Without an engine, or while it shuts down, the request is dropped and no reply follows.
  if (engine == nullptr || engine->shuttingDown) return;
  auto box = std::make_unique<TPageMessageBox>(&app, 0);
  box->type = type;
  box->text = text;
  box->answeredByCaller = 1;
  if (replyName != nullptr) box->returnEvent.name = replyName;
  engine->OpenPage(std::move(box));
}

}  // namespace

void ShowInformation(TWayfenApp& app, const DString& text) {
  Open(app, TPageMessageBox::kInformation, text, nullptr);
}

void AskYesNo(TWayfenApp& app, const DString& text, const char* replyName) {
  Open(app, TPageMessageBox::kQuestion, text, replyName);
}

}  // namespace dialog_notices
