// Locks: the keys lock, the screen-off lock, their notice, the shutdown
// page and switching the device off.
#include "AppCommands.h"

#include "ComandasZuntemap.h"
#include "PDAUIEngine.h"
#include "VisorPocket.h"
#include "WayfenApp.h"
#include "pages/dialogs/PageBlocker.h"
#include "pages/dialogs/PageShutdown.h"

namespace {

// Told when the lock command finds nothing locked.
constexpr const char* kNothingLockedText = "{N14}";

}  // namespace

bool TWayfenAppCommands::ToggleLock(int&) {
  TPDAUIEngine& engine = *m_app.Engine();
  if (engine.screenOff) {
    m_app.ExecuteAppCommand(kCmdScreenOff, nullptr, -1, nullptr);
  } else if (engine.locked) {
    m_app.ExecuteAppCommand(kCmdLockKeys, nullptr, -1, nullptr);
  } else {
    // Nothing to unlock: the user hears why nothing happened.
    DString text(kNothingLockedText);
    m_app.engineInterface.Sustituye_Id_Idioma(text);
    m_app.ShowMessageBox(text.Get_str(), "", TMessageBoxOptions(kMessageBoxNoWait, 0).Reply(""));
  }
  m_app.engineInterface.WakeUpClick();
  return true;
}

bool TWayfenAppCommands::ShowLockedNotice(int&) {
  // The notice of locked keys, only while they are locked, and only once.
  TPDAUIEngine& engine = *m_app.Engine();
  if (engine.locked == 0 || dynamic_cast<TPageBlocker*>(engine.TopPage()) != nullptr) return true;
  OpenBlocker(TPageBlocker::kNotice, m_record.argumento.Get_str(), engine.lockText.Get_str(),
              TextOf(m_extra2));
  return true;
}

bool TWayfenAppCommands::ToggleScreenOffLock(int&) {
  // Locked keys with the screen on stay as they are.
  TPDAUIEngine& engine = *m_app.Engine();
  if (engine.locked != 0 && engine.screenOff == 0) return true;
  const int32_t mode = engine.locked != 0 ? TPageBlocker::kUnlockScreenOn : TPageBlocker::kLockScreenOff;
  OpenBlocker(mode, m_record.argumento.Get_str(), TextOf(m_extra1), TextOf(m_extra2));
  return true;
}

bool TWayfenAppCommands::ToggleKeysLock(int&) {
  TPDAUIEngine& engine = *m_app.Engine();
  if (engine.screenOff) return true;
  const bool unlock = engine.locked != 0;
  if (unlock) {
    engine.lockText = "";
  } else if (m_extra1 != 0) {
    engine.lockText = TextOf(m_extra1);
  }
  // The lock page sets or clears the lock as it opens.
  OpenBlocker(unlock ? TPageBlocker::kUnlock : TPageBlocker::kLock, m_record.argumento.Get_str(),
              TextOf(m_extra1), TextOf(m_extra2));
  return true;
}

bool TWayfenAppCommands::OpenShutdownOrUnlock(int&) {
  TPDAUIEngine& engine = *m_app.Engine();
  if (!engine.locked && !engine.screenOff) {
    // The shutdown page never refuses to replace: the engine takes it.
    engine.OpenPage(std::make_unique<TPageShutdown>(&m_app), nullptr, true);
    return true;
  }
  engine.ClosePageByName(DString("pageShutdown"), 0);
  m_app.ExecuteAppCommand(kCmdLockUnlock, nullptr, -1, nullptr);
  return true;
}

bool TWayfenAppCommands::SwitchOff(int&) {
  TPDAUIEngine& engine = *m_app.Engine();
  engine.ClosePagesUntilFirst(0);
  // Without a map view nobody holds the program back.
  TVisor_ZuntemapPocket* view = MapView();
  if (view == nullptr || view->Salir(true)) engine.Shutdown();
  return true;
}

void TWayfenAppCommands::OpenBlocker(int32_t mode, const char* lockText, const char* noticeText,
                                     const char* unlockText) {
  auto page = std::make_unique<TPageBlocker>(&m_app, mode, lockText, noticeText, unlockText, nullptr);
  OpenPageWithReply(std::move(page));
}
