// Device: the status pages, the volume keys, the receiver's page and the
// storage card.
#include "AppCommands.h"

#include "ComandasZuntemap.h"
#include "PDAUIEngine.h"
#include "WayfenApp.h"
#include "pages/dialogs/PageStatus.h"
#include "pages/dialogs/PageStatus3.h"
#include "pages/dialogs/PageVolume.h"
#include "pages/map/PageSatellites.h"
#include "skin/PDAUIEngineSkinNames.h"

namespace {

// The extra value of a storage-card change that says the card is gone.
constexpr intptr_t kStorageCardRemoved = 0x8004;

}  // namespace

bool TWayfenAppCommands::OpenStatusPage(int&) {
  TPDAUIEngine& engine = *m_app.Engine();
  std::unique_ptr<TPDAUIEngineElementPage> page;
  if (!skin_names::IsSkinOfKind(engine.skinSettings.skinName, skin_names::kDarkness)) {
    page = std::make_unique<TPageStatus>(&m_app);
  } else if (m_record.idComanda == kCmdControl) {
    int result = 0;
    return OpenTripPage(result);
  } else {
    page = std::make_unique<TPageStatus3>(&m_app);
  }
  OpenPageWithReply(std::move(page));
  return true;
}

// A volume key on an open volume page steps that page; otherwise it opens
// one that closes itself after the last key.
bool TWayfenAppCommands::StepVolume(int&) {
  TPDAUIEngine& engine = *m_app.Engine();
  auto* volume = dynamic_cast<TPageVolume*>(engine.TopPage());
  if (volume == nullptr || volume->closing) {
    auto opened = std::make_unique<TPageVolume>(&m_app, true);
    volume = opened.get();
    OpenPageWithReply(std::move(opened));
    if (engine.TopPage() != volume) return true;
  }
  if (m_record.idComanda == kCmdVolumeUp) {
    volume->VolumeUp();
  } else {
    volume->VolumeDown();
  }
  return true;
}

bool TWayfenAppCommands::OpenSatellitesPage(int& result) {
  return OpenPageOnTop(std::make_unique<TPageSatellites>(&m_app), result);
}

bool TWayfenAppCommands::TellStorageCardChange(int&) {
  m_app.engineInterface.SD_Changed(m_extra1 == kStorageCardRemoved);
  m_app.BroadcastDataModified(nullptr, 0);
  return true;
}
