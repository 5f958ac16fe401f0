// The executor's rows for the status, lock and volume pages.
#include "AppCommands.h"

#include "ComandasZuntemap.h"
#include "PDAUIEngine.h"
#include "WayfenApp.h"
#include "pages/dialogs/PageBlocker.h"
#include "pages/dialogs/PageStatus.h"
#include "pages/dialogs/PageStatus3.h"
#include "pages/dialogs/PageVolume.h"

void TWayfenAppCommands::OpenBlocker(int32_t mode, const char* lockText, const char* noticeText,
                                     const char* unlockText) {
  auto* page = new TPageBlocker(&m_app, mode, lockText, noticeText, unlockText, nullptr);
  if (m_reply != nullptr) page->returnEvent = *m_reply;
  m_app.Engine()->OpenPage(page, m_host);
}

bool TWayfenAppCommands::OpenStatusPage(int&) {
  TPDAUIEngine& engine = *m_app.Engine();
  TPDAUIEngineElementPage* page = nullptr;
  if (engine.skinSettings.skinName.strstr("darkness") < 0) {
    page = new TPageStatus(&m_app);
  } else if (m_record.idComanda == kCmdControl) {
    int result = 0;
    return OpenTripPage(result);
  } else {
    page = new TPageStatus3(&m_app);
  }
  if (m_reply != nullptr) page->returnEvent = *m_reply;
  engine.OpenPage(page, m_host);
  return true;
}

// A volume key on an open volume page steps that page; otherwise it opens
// one that closes itself after the last key.
bool TWayfenAppCommands::VolumeKey(int&) {
  TPDAUIEngine& engine = *m_app.Engine();
  auto* volume = dynamic_cast<TPageVolume*>(engine.TopPage());
  if (volume == nullptr || volume->closing) {
    volume = new TPageVolume(&m_app, true);
    if (m_reply != nullptr) volume->returnEvent = *m_reply;
    engine.OpenPage(volume, m_host);
    if (engine.TopPage() != volume) return true;
  }
  if (m_record.idComanda == kCmdVolumeUp) {
    volume->VolumeUp();
  } else {
    volume->VolumeDown();
  }
  return true;
}
