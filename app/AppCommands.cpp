// The parts that every group of commands shares: the reply to the caller,
// the map view's default path, the pages opened with the reply, the message
// boxes and the checks for the map data or the home a page needs.
#include "AppCommands.h"

#include "ComandasZuntemap.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineCommandText.h"
#include "VisorPocket.h"
#include "WayfenApp.h"
#include "pages/dialogs/PageMessageBox.h"
#include "pages/map/PageMain.h"
#include "pages/map/PageMap.h"

namespace {

// The outermost page that holds the element: the page on the stack for a
// page hosted in a frame.
TPDAUIEngineElementPage* StackPageOf(TPDAUIEngineElement* element) {
  // Overwritten at each page met on the way up, so the last one found is the outermost. For a map
  // page framed in the main page this gives the main page; a null element gives null.
  TPDAUIEngineElementPage* found = nullptr;
  for (TPDAUIEngineElement* e = element; e != nullptr; e = e->parent) {
    if (auto* page = dynamic_cast<TPDAUIEngineElementPage*>(e)) found = page;
  }
  return found;
}

}  // namespace

DString FillTranslatedPattern(const DString& pattern, const DString& value) {
  DString text;
  bool filled = false;
  const char* p = pattern.Get_str();
  while (*p != '\0') {
    // Tested before the placeholders, so "%%s" gives the plain text "%s" and takes no value. At a
    // lone "%" on the end, p[1] is the closing zero and the sign is copied as it is.
    if (p[0] == '%' && p[1] == '%') {
      text << "%";
      p += 2;
    } else if (!filled && p[0] == '%' && (p[1] == 's' || p[1] == 'd')) {
      // The value is appended without being scanned, so a "%" inside it survives. With the value
      // 5, "%d%% of %s" becomes "5% of %s": the second placeholder finds filled already set and is
      // copied.
      text << value;
      filled = true;
      p += 2;
    } else {
      const char one[2] = {*p, '\0'};
      text << one;
      ++p;
    }
  }
  return text;
}

// Without a reply, a sender or a page there is nothing to watch, and SenderAlive then stays true.
// Callers still need their own null checks.
TReplySenderWatch::TReplySenderWatch(const TPDAUIEngineCommand* reply) {
  if (reply == nullptr || reply->sender == nullptr) return;
  TPDAUIEngineElementPage* page = reply->sender->GetPage();
  if (page != nullptr) m_watch = std::make_unique<TPDAUIEngineElementPage::Watch>(page);
}

// The sender's page is watched from construction on, before the command can close anything. The
// last parameter is accepted but not kept.
TWayfenAppCommands::TWayfenAppCommands(TWayfenApp& app, TCommandZuntemapadv& record,
                                       TPDAUIEngineCommand* reply, intptr_t extra1, intptr_t extra2,
                                       TPDAUIEngineElementBox* host, intptr_t)
    : m_app(app),
      m_record(record),
      m_reply(reply),
      m_sender(reply),
      m_extra1(extra1),
      m_extra2(extra2),
      m_host(host) {}

void TWayfenAppCommands::ReplyNow(TPDAUIEngineCommand* reply, int result) {
  if (reply == nullptr) return;
  // Only the low byte survives: 256 arrives as 0 and -1 as 255.
  reply->result = static_cast<uint8_t>(result);
  if (reply->sender != nullptr) reply->sender->OnCommand(*reply);
}

void TWayfenAppCommands::Answer(int result) {
  // The watch is asked first, because after the page is deleted even reading the sender would
  // touch freed memory.
  if (m_sender.SenderAlive()) ReplyNow(m_reply, result);
}

void TWayfenAppCommands::RouteReply(int result) {
  if (m_reply == nullptr || !m_sender.SenderAlive()) return;
  TPDAUIEngine& engine = *m_app.Engine();
  TPDAUIEngineElementPage* top = engine.TopPage();
  if (m_reply->sender != nullptr && m_reply->sender == top) {
    Answer(result);
    return;
  }
  // Null when the sender is missing or is an element other than a page; such a reply falls through
  // to the top page at the end.
  auto* senderPage = dynamic_cast<TPDAUIEngineElementPage*>(m_reply->sender);
  // A page hosted in a frame of the top page (the map page in the main
  // page) is answered at once like the top page itself.
  if (senderPage != nullptr && top != nullptr && engine.IndexOfPage(senderPage) < 0 &&
      StackPageOf(senderPage) == top) {
    Answer(result);
    return;
  }
  if (senderPage != nullptr) {
    // A sender that is no longer open has nobody to answer: the page above
    // a missing sender would be an unrelated one.
    const int index = engine.IndexOfPage(senderPage);
    // The page above must exist: with three pages and the sender at index 1, the page at index 2
    // is used.
    if (index < 0 || index + 1 >= engine.PageCount()) return;
    TPDAUIEngineElementPage* above = engine.PageAt(index + 1);
    if (above->returnEvent.name.Length() == 0) {
      // The reply is stored here, not delivered, so result is not written on this path. The copy's
      // sender becomes the page above itself.
      above->returnEvent = *m_reply;
      above->returnEvent.sender = above;
      return;
    }
    m_reply->result = static_cast<uint8_t>(result);
    above->OnCommand(*m_reply);
    return;
  }
  m_reply->result = static_cast<uint8_t>(result);
  if (top != nullptr) top->OnCommand(*m_reply);
}

int TWayfenAppCommands::DefaultPath() {
  TVisor_ZuntemapPocket* view = MapView();
  if (view == nullptr) return 0;
  // An object already named in the record is kept, whereas RunOnSelectedObject overwrites it and
  // sends no reply.
  if (m_record.objeto == nullptr) m_record.objeto = view->GetObjetoSeleccionado();
  const int result = view->EjecutaComanda(m_record) != 0 ? 1 : 0;
  RouteReply(result);
  return result;
}

TVisor_ZuntemapPocket* TWayfenAppCommands::MapView() const {
  return m_app.engineInterface.visor;
}

int TWayfenAppCommands::RunOnSelectedObject() {
  TVisor_ZuntemapPocket* view = MapView();
  if (view == nullptr) return 0;
  m_record.objeto = view->GetObjetoSeleccionado();
  return view->EjecutaComanda(m_record) != 0 ? 1 : 0;
}

void TWayfenAppCommands::OpenPageWithReply(std::unique_ptr<TPDAUIEngineElementPage> page) {
  // The reply has to be copied into the page before the move, since the pointer is empty
  // afterwards.
  if (m_reply != nullptr) page->returnEvent = *m_reply;
  m_app.Engine()->OpenPage(std::move(page), m_host);
}

void TWayfenAppCommands::OpenPageOnTop(std::unique_ptr<TPDAUIEngineElementPage> page) {
  if (m_reply != nullptr) page->returnEvent = *m_reply;
  m_app.Engine()->OpenPage(std::move(page));
}

bool TWayfenAppCommands::OpenPageWithReply(std::unique_ptr<TPDAUIEngineElementPage> page, int& result) {
  OpenPageWithReply(std::move(page));
  result = 1;
  return true;
}

bool TWayfenAppCommands::OpenPageOnTop(std::unique_ptr<TPDAUIEngineElementPage> page, int& result) {
  OpenPageOnTop(std::move(page));
  result = 1;
  return true;
}

void TWayfenAppCommands::PushMessageBox(int type, const DString& text, const DString& caption,
                                        const TPDAUIEngineCommand* reply, int command) {
  auto box = std::make_unique<TPageMessageBox>(&m_app, 0);
  box->type = type;
  box->command = command;
  box->text = text;
  box->caption = caption;
  if (reply != nullptr) box->returnEvent = *reply;
  m_app.Engine()->OpenPage(std::move(box));
}

bool TWayfenAppCommands::ConfirmFirst(const DString& text) {
  // The second half of a round trip: the box below sends the same command again with "force" as
  // its argument, and that run passes here without asking.
  if (m_record.argumento.Strcmp("force") == 0) return true;
  // The substitution changes its argument in place, so it works on a copy of the constant text.
  DString translated = text;
  m_app.engineInterface.Sustituye_Id_Idioma(translated);
  const DString yes = EngineCommandText(m_record.idComanda);
  const int flags = kMessageBoxNoWait | TMessageBoxOptions::kQuestion;
  m_app.ShowMessageBox(translated.Get_str(), m_app.engineInterface.Get_Idioma_GPS(1).Get_str(),
                       TMessageBoxOptions(flags, 0).Reply("").OnYes(yes.Get_str(), "force"));
  return false;
}

void TWayfenAppCommands::SendToTopPage(const char* name) {
  TPDAUIEngineElementPage* top = m_app.Engine()->TopPage();
  if (top == nullptr) return;
  TPDAUIEngineCommand event(nullptr, name);
  top->OnCommand(event);
}

void TWayfenAppCommands::SendToFirstMainPage(const char* name) {
  TPDAUIEngine& engine = *m_app.Engine();
  // Looks only at the bottom of the stack; a main page further up is not found.
  auto* main = engine.PageCount() > 0 ? dynamic_cast<TPageMain*>(engine.PageAt(0)) : nullptr;
  if (main == nullptr) return;
  TPDAUIEngineCommand event(nullptr, name);
  main->OnCommand(event);
}

void TWayfenAppCommands::SendToMainMapPage(const char* name) {
  TPageMain* main = m_app.MainPage();
  TPageMap* map = main != nullptr ? main->MapPage() : nullptr;
  if (map == nullptr) return;
  TPDAUIEngineCommand event(nullptr, name);
  map->OnCommand(event);
}

void TWayfenAppCommands::NoMapBox(int type) {
  PushMessageBox(type, m_app.engineInterface.Get_Idioma_Movingmap(105), DString(), m_reply);
}

void TWayfenAppCommands::NoHomeBox() {
  PushMessageBox(3, m_app.engineInterface.Get_Idioma_Movingmap(202), DString(), m_reply, kCmdManageDestinations);
}

// Rows that open a page only with the map data (or home) they need:
// without it the no-map (no-home) box answers; with it the row goes on to
// its page (false).
bool TWayfenAppCommands::CheckAddressMap(int&) {
  // The answer is inverted: a successful load gives false, so the row goes on to open its page.
  if (m_app.engineInterface.Carga_Mapa_Vectorial_Routing(3, nullptr)) return false;
  NoMapBox(1);
  return true;
}

bool TWayfenAppCommands::CheckItineraryMap(int& result) {
  // Runs before the map check, so the itinerary is prepared even when the map turns out to be
  // missing.
  m_app.engineInterface.PrepareItinerary();
  return CheckAddressMap(result);
}

bool TWayfenAppCommands::CheckSimulatorMap(int& result) {
  TZuntemapEngineInterface& e = m_app.engineInterface;
  // The map is loaded only in road mode 1; in other modes the first test ends the expression and
  // the page may open without it.
  if (e.Config().roadMode.GetValor() != 1 || e.Carga_Mapa_Vectorial_Routing(1, nullptr)) return false;
  NoMapBox(1);
  // Unlike the other map checks, this one reports 1 when the box was shown.
  result = 1;
  return true;
}

bool TWayfenAppCommands::CheckPoiMap(int&) {
  // Points of interest already held by the map view are enough, and the load in the next test is
  // then skipped.
  const bool held = MapView() != nullptr && MapView()->HayPuntosInteres();
  if (held || m_app.engineInterface.Carga_Mapa_Vectorial_Routing(2, m_record.argumento.Get_str()))
    return false;
  NoMapBox(0);
  return true;
}

bool TWayfenAppCommands::CheckPlaceNameMap(int&) {
  if (m_app.engineInterface.Carga_Mapa_Vectorial_Routing(4, m_record.argumento.Get_str())) return false;
  NoMapBox(0);
  return true;
}
