// The engine library's requests that show the user's pictures, attachments
// and conversations: the image viewer, the attachment viewer (or the map's
// photo strip for icon-sized pictures) and the chat page.
#include <cstdlib>

#include "DibIGformat.h"
#include "ElementosGPS.h"
#include "FitxUtils.h"
#include "PDAUIEngine.h"
#include "StringNomFitx.h"
#include "WayfenApp.h"
#include "pages/map/PageMain.h"
#include "pages/map/PageMap.h"
#include "pages/viewers/PageAttachmentViewer.h"
#include "pages/viewers/PageChat.h"
#include "pages/viewers/PageImageViewer.h"

namespace {

// Pictures up to this size go to the map's photo strip.
constexpr int kIconSide = 64;
// The photo request's kinds: 0 closes the viewers, 2 shows a captioned
// photo, 3 always opens the viewer.
constexpr int kCloseViewers = 0;
constexpr int kCaptioned = 2;
constexpr int kViewerAlways = 3;

const char* Safe(const char* text) { return text != nullptr ? text : ""; }

// Missing, or its header gives at most an icon's size. A web address is
// no local file: it is never taken for a missing one.
bool IsSmallImage(const char* file) {
  const DString address(Safe(file));
  if (address.strncmp("http://", 7) == 0 || address.strncmp("https://", 8) == 0) return false;
  int width = 0, height = 0;
  if (!TDibIGformat::LeeCabeceraFichero(DString(Safe(file)), width, height)) {
    TStringNomFitx name(Safe(file));
    return !TFitxUtils::Verifica_Existencia_Archivo(name);
  }
  return width <= kIconSide && std::abs(height) <= kIconSide;
}

TPageMap* MainMap(TWayfenApp& app) {
  return app.MainPage() != nullptr ? app.MainPage()->MapPage() : nullptr;
}

}  // namespace

int TWayfenApp::ShowImage(const char* file, const char* title, int kind) {
  if (uiEngine == nullptr) return 0;
  if (kind == kCloseViewers) {
    for (int i = 0; i < uiEngine->PageCount(); ++i) {
      if (auto* viewer = dynamic_cast<TPageImageViewer*>(uiEngine->PageAt(i))) viewer->Close(0);
    }
    if (TPageMap* map = MainMap(*this)) map->ShowFotoView(TStringNomFitx(""), DString(""), kind, 0);
    return 0;
  }
  if (IsSmallImage(file) && kind != kViewerAlways) {
    if (TPageMap* map = MainMap(*this))
      map->ShowFotoView(TStringNomFitx(Safe(file)), DString(Safe(title)), kind, kind == kCaptioned ? 1 : 0);
    return 0;
  }
  uiEngine->OpenPage(std::make_unique<TPageImageViewer>(this, Safe(file), Safe(title)));
  return 0;
}

int TWayfenApp::ShowAttachment(TElementoGPS* key, const char* file, const char* text, int length) {
  if (uiEngine == nullptr) return 0;
  TPageMap* map = MainMap(*this);
  if (length > 0 && map != nullptr && IsSmallImage(file)) {
    map->ShowFotoView(TStringNomFitx(Safe(file)), DString(Safe(text)), 1, 0);
    return 0;
  }
  if (length < 1 && map != nullptr) map->ShowFotoView(TStringNomFitx(Safe(file)), DString(Safe(text)), length, 0);
  // The key groups the attachments of one object; its address is the number.
  const auto keyNumber = reinterpret_cast<TPageAttachmentViewer::Key>(key);
  for (int i = 0; i < uiEngine->PageCount(); ++i) {
    if (auto* viewer = dynamic_cast<TPageAttachmentViewer*>(uiEngine->PageAt(i))) {
      if (viewer->closing) continue;
      viewer->QueueAttachment(keyNumber, TStringNomFitx(Safe(file)), DString(Safe(text)), length);
      return 0;
    }
  }
  if (length < 0) return 0;
  auto ownedViewer = std::make_unique<TPageAttachmentViewer>(this);
  TPageAttachmentViewer* viewer = ownedViewer.get();
  uiEngine->OpenPage(std::move(ownedViewer));
  if (uiEngine->IndexOfPage(viewer) >= 0)
    viewer->QueueAttachment(keyNumber, TStringNomFitx(Safe(file)), DString(Safe(text)), length);
  return 0;
}

int TWayfenApp::ShowChat(TElementoGPS* conversation, const char* title) {
  if (chatPage != nullptr) {
    TPageChat* old = chatPage;
    chatPage = nullptr;
    uiEngine->ClosePage(old, true);
  }
  // Only an object the engine still knows is looked at.
  TFriendChat* chat = ElementoGPS_EsValido(conversation) ? dynamic_cast<TFriendChat*>(conversation) : nullptr;
  auto page = std::make_unique<TPageChat>(this, chat, Safe(title));
  chatPage = page.get();
  uiEngine->OpenPage(std::move(page));
  return 0;
}
