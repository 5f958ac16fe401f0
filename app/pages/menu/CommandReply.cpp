/*
 * Judges the answer by its result, closes the page or shuts the engine down, and then hands the
 * same event to the next page down the stack.
 */
#include "CommandReply.h"

#include "ComandasZuntemap.h"
#include "PDAUIEngine.h"
#include "VisorPocket.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementPage.h"

namespace command_reply {

void PassOn(TPDAUIEngineElementPage& page, TWayfenApp& app, TPDAUIEngineCommand& event) {
  if (event.data == nullptr) {
    event.handled = 0;
    return;
  }
  // Closing the page or shutting the engine down may delete the page.
  TPDAUIEngineElementPage::Watch alive(&page);
  TPDAUIEngine* engine = page.engine;
  if (event.result != 0 && !page.closing) {
    if (engine->shuttingDown != 0 || event.x != kCmdQuit) {
      page.Close(1);
    } else if (TVisor_ZuntemapPocket* view = app.EngineDoor().MapView();
               view != nullptr && view->CompruebaComanda(1, kCmdQuit)) {
      app.EngineDoor().RegistraGPS2("----> SHUTDOWN TPageContextMenu::OnLoad", true);
      engine->Shutdown();
      if (alive.PageAlive()) page.Close(1);
    }
  }
  // With three pages the one at index 1 is told. With fewer than two, or once the page is gone,
  // nobody is, and handled keeps the value it came with.
  if (!alive.PageAlive() || engine->PageCount() < 2) return;
  TPDAUIEngineElementPage* below = engine->PageAt(engine->PageCount() - 2);
  if (below != nullptr && below != &page) below->OnCommand(event);
  event.handled = 1;
}

}  // namespace command_reply
