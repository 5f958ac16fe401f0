// The page-opening operations behind the engine library's requests.
#include <cstring>

#include "ElementoGPS.h"
#include "PDAUIEngine.h"
#include "VisorPocket.h"
#include "WayfenApp.h"
#include "pages/dialogs/PageFileOpen.h"
#include "elements/PDAUIEngineElementComboBox.h"
#include "pages/dialogs/PageAlertDownload.h"
#include "pages/dialogs/PageAlertPopup.h"
#include "pages/dialogs/PageInputBox.h"
#include "pages/dialogs/PageInputComboBox.h"
#include "pages/dialogs/PageInputOptionsBox.h"
#include "pages/dialogs/PageListas.h"
#include "pages/dialogs/PageMessageBox.h"
#include "pages/dialogs/PageTextViewer.h"
#include "pages/dialogs/PageTimeInputBox.h"
#include "pages/map/PageMain.h"
#include "pages/tree/PageArbolDeDatos.h"
#include "pages/tree/PageProperties3.h"
#include "pages/search/PageChooseLocation.h"
#include "pages/places/PageMenuPOIS.h"
#include "pages/search/PageMenuAddress.h"

namespace {

// The properties request that waits for the page to close.
constexpr int kPropertiesWaitingMode = 8;
// The lists request for the data tree.
constexpr int kListDataTree = 0x80;

// Null is turned away first. With a map view present the view decides whether the object is valid;
// otherwise the library's own check does.
bool KnownObject(const TZuntemapEngineInterface& engine, const TElementoGPS* object) {
  if (object == nullptr) return false;
  return engine.visor != nullptr ? engine.visor->IsValidObject(object) : ElementoGPS_EsValido(object);
}

const char* Safe(const char* text) {
  return text != nullptr ? text : "";
}

// The page type of a message box for the request's flags.
int BoxType(int flags) {
  // The error flag wins over the button kind in the low four bits. Without it, 3 gives type 4,
  // while 1, 2, 4 and 5 give type 3; a kind not listed, such as 6, falls back to type 0.
  if (flags & TMessageBoxOptions::kError) return 2;
  switch (flags & 0xF) {
    case 0: return 0;
    case 3: return 4;
    case 1: case 2: case 4: case 5: return 3;
    default: return 0;
  }
}

// The kinds of place the engine's place request asks for.
constexpr int kAskAddress = 0x1;
constexpr int kAskPoi = 0x2;
constexpr int kAskLocation = 0x4;
constexpr int kAskOnMap = 0x10;
// The mask also lets through 0x8, which has no name here: a request with that bit alone is
// accepted and ends at the POIs page.
constexpr int kAskKinds = 0x1F;

// Raises a flag for a scope and puts back what it was, however the scope
// ends.
class TRaisedFlag {
 public:
  // The old value is read in the initialiser list, before the body raises the flag. Raising it
  // again in an inner scope therefore leaves it raised until the outer scope ends.
  explicit TRaisedFlag(bool& flag) : m_flag(flag), m_was(flag) { m_flag = true; }
  ~TRaisedFlag() { m_flag = m_was; }
  // A copy would put the old value back a second time, at its own end of life.
  TRaisedFlag(const TRaisedFlag&) = delete;
  TRaisedFlag& operator=(const TRaisedFlag&) = delete;

 private:
  bool& m_flag;
  const bool m_was;
};

}  // namespace

// Without waiting, the box is handed to the UI engine and 0 is returned at once, so the answer can
// only travel through the record or the events stored in the page. Otherwise the call blocks in
// ShowModal and returns the page's result code. Null texts are taken as empty.
int TWayfenApp::ShowMessageBox(const char* text, const char* title, int flags, int seconds,
                               const TCallbackZunte* record, const char* replyName, const char* yesEvent,
                               const char* yesArgument, const char* cancelEvent, const char* cancelArgument) {
  DString log("ShowMessageBox ");
  log << Safe(text) << " seconds " << seconds << " flags " << flags << "\n";
  LogLine(log.Get_str());
  if (uiEngine == nullptr) return 0;
  auto box = std::make_unique<TPageMessageBox>(this, seconds);
  box->caption = Safe(title);
  box->text = Safe(text);
  box->modalBox = (flags & kMessageBoxNoWait) ? 0 : 1;
  box->variant = (flags & TMessageBoxOptions::kUntilPowerBack) ? 1 : 0;
  box->closeOnExternalPower = box->variant;
  box->type = BoxType(flags);
  // The record is copied into the page, as a box that is not waited for stays open after this call
  // has returned.
  if (record != nullptr) box->callbackRecord = *record;
  box->returnEvent.name = Safe(replyName);
  box->yesEvent = Safe(yesEvent);
  box->yesArgument = Safe(yesArgument);
  box->cancelEvent = Safe(cancelEvent);
  box->cancelArgument = Safe(cancelArgument);
  if (!box->modalBox) {
    // Only a box that is not waited for and was opened through ShowRequestedMessageBox gets 0
    // here; a modal one gets 1 in either case.
    box->answeredByCaller = m_boxRequested ? 0 : 1;
    uiEngine->OpenPage(std::move(box));
    return 0;
  }
  box->answeredByCaller = 1;
  uiEngine->ShowModal(box.get());
  return box->resultCode;
}

int TWayfenApp::ShowMessageBox(const char* text, const char* title, const TMessageBoxOptions& o) {
  return ShowMessageBox(text, title, o.flags, o.seconds, o.record, o.replyName, o.yesEvent, o.yesArgument,
                        o.cancelEvent, o.cancelArgument);
}

int TWayfenApp::ShowRequestedMessageBox(const char* text, const char* title, int flags, int seconds,
                                        const TCallbackZunte* record) {
  // ShowMessageBox reads this flag to tell a request of the engine library from a call of the
  // application's own.
  const TRaisedFlag requested(m_boxRequested);
  return ShowMessageBox(text, title, flags, seconds, record, "");
}

int TWayfenApp::ShowAlertBox(const char* title, const char* value, const char* text, int kind) {
  DString log("=> ShowAlertBox ");
  log << Safe(title) << " value " << Safe(value) << " tipo " << kind << "\n";
  LogLine(log.Get_str());
  if (uiEngine == nullptr || uiEngine->shuttingDown) return 0;
  uiEngine->OpenPage(std::make_unique<TPageAlertPopup>(this, title, value, text, kind), nullptr, true);
  return 0;
}

// The page is normally opened and 0 returned at once. Only the waiting mode, with modalLoop not 0,
// blocks here and returns the page's result. For an unknown object the engine is told only if no
// reply command was given.
int TWayfenApp::ShowProperties(TElementoGPS* object, int mode, TPDAUIEngineCommand* reply, const char* title) {
  // An object the engine no longer knows gets no page: the engine hears at
  // once that nothing was edited.
  if (uiEngine == nullptr || !KnownObject(engineInterface, object)) {
    if (reply == nullptr) engineInterface.EndProperties(object, 0);
    return 0;
  }
  auto page = std::make_unique<TPageProperties3>(this, object, mode);
  page->titleText = Safe(title);
  if (reply != nullptr) page->returnEvent = *reply;
  if (mode != kPropertiesWaitingMode || uiEngine->modalLoop == 0) {
    uiEngine->OpenPage(std::move(page), nullptr, true);
    return 0;
  }
  // The watch has to exist before the page is shown, since a freed page can't be asked about
  // itself. If the page is gone afterwards, the pointer gives up ownership so that it is not
  // deleted twice.
  TPDAUIEngineElementPage::Watch alive(page.get());
  const int result = uiEngine->ShowModal(page.get(), true);
  // What ran while it showed may have freed it already.
  if (!alive.PageAlive()) static_cast<void>(page.release());
  return result;
}

// The bits are tested in order: 0x80 opens the data tree, then 0x40 the chat, and anything else
// the lists page. Flags of 0xC0 therefore open the tree.
int TWayfenApp::ShowList(TElementoGPS* object, int flags, int, int contextFlags, const char* text) {
  if (object == nullptr || uiEngine == nullptr) return 0;
  if (flags & kListDataTree) {
    OpenDataTreeList(object, flags, contextFlags, text);
    return 0;
  }
  if (flags & 0x40) return ShowChat(object, text);
  uiEngine->OpenPage(std::make_unique<TPageListas>(this, object, 0, flags));
  return 0;
}

void TWayfenApp::OpenDataTreeList(TElementoGPS* object, int flags, int contextFlags, const char* text) {
  // The engine gets its closing call even though no page opens, so its request does not stay
  // unanswered.
  if (!KnownObject(engineInterface, object)) {
    bool keepOpen = false;
    engineInterface.EndLists(object, 0, nullptr, keepOpen);
    return;
  }
  // Bit 0x8 wins over 0x10: flags of 0x98 browse, 0x90 pick and 0x80 choose.
  const int mode = (flags & 0x8) ? TPageArbolDeDatos::kBrowse
                   : (flags & 0x10) ? TPageArbolDeDatos::kPick
                                    : TPageArbolDeDatos::kChoose;
  auto tree =
      std::make_unique<TPageArbolDeDatos>(this, object, mode, nullptr, (flags & 0x1) != 0, Safe(text), false);
  // Bit 0x2 is set whatever the caller passed.
  tree->options = contextFlags | 0x2;
  if (flags & 0x100) tree->showIcons = 0;
  if (flags & 0x200) tree->showFilterBox = 1;
  tree->fetchOption = (flags & 0x4) ? 1 : 0;
  tree->scanningNote = (contextFlags & 0x20) ? 1 : 0;
  // A second tree on the same root is refused: the engine hears it at once.
  uiEngine->OpenPage(std::move(tree), nullptr, (flags & 0x400) != 0);
}

// A modal request gets its outcome written back into the caller's structure. One that is not modal
// is left as it was, and without a UI engine it is answered at once through EndFileOpen.
int TWayfenApp::ShowFileOpen(TOpenFileNameZunte* request) {
  if (request == nullptr) return 0;
  if (uiEngine == nullptr) {
    if (!request->modal) engineInterface.EndFileOpen(0, "", 0);
    return 0;
  }
  auto page = std::make_unique<TPageFileOpen>(this, *request);
  if (!request->modal) {
    uiEngine->OpenPage(std::move(page));
    return 0;
  }
  uiEngine->ShowModal(page.get());
  // The three results are copied while the page is still owned here; it is destroyed on return.
  request->resultado = page->Request().resultado;
  request->fichero = page->Request().fichero;
  request->tipo = page->Request().tipo;
  return 0;
}

int TWayfenApp::ShowInputBoxWithReply(const char* title, const char* message, const char* text,
                                      const char* units, int kind, const TPDAUIEngineCommand* reply, int flag) {
  if (uiEngine == nullptr) return 0;
  auto page = std::make_unique<TPageInputBox>(this, title, message, text, units, nullptr, kind, 1, flag);
  if (reply != nullptr) page->returnEvent = *reply;
  uiEngine->OpenPage(std::move(page));
  return 0;
}

int TWayfenApp::EditElementText(const char* title, const char* message, const char* units,
                                TPDAUIEngineElement* element, int kind, int flag) {
  if (uiEngine == nullptr) return 0;
  // The box starts with the element's present value, or with an empty text if there is no element.
  const DString value = element != nullptr ? element->GetAttribute("value") : DString();
  // The element's own edit: the engine library asked for nothing, so the
  // page answers only the element.
  uiEngine->OpenPage(
      std::make_unique<TPageInputBox>(this, title, message, value.Get_str(), units, element, kind, 1, flag));
  return 0;
}

int TWayfenApp::ShowInputText(const char* title, const char* message, const char* text, const char* units,
                              int kind, int flag) {
  if (uiEngine == nullptr) {
    // With no UI to ask, the engine gets its own text back with a result of 0.
    engineInterface.EndInputText(0, Safe(text));
    return 0;
  }
  auto page = std::make_unique<TPageInputBox>(this, title, message, text, units, nullptr, kind, 1, flag);
  // This sets the box apart from those of ShowInputBoxWithReply and EditElementText, which answer
  // a command or an element instead.
  page->answerEngine = 1;
  uiEngine->OpenPage(std::move(page));
  return 0;
}

int TWayfenApp::ShowInputTime(const char* first, const char* second, const char* third) {
  if (uiEngine == nullptr) {
    engineInterface.EndInputText(0, Safe(third));
    return 0;
  }
  uiEngine->OpenPage(std::make_unique<TPageTimeInputBox>(this, first, second, third));
  return 0;
}

int TWayfenApp::ShowAskRadio(const char* title, const char* message, const VectorS<DString>* options,
                             int selected, int flag) {
  if (uiEngine == nullptr) {
    engineInterface.EndAskRadio(0, 0);
    return 0;
  }
  // The popup form is taken for a message of more than 50 bytes or for more than four options: 50
  // bytes with four options stay in the plain form, a fifth option changes it.
  const bool popup = std::strlen(Safe(message)) > 50 || (options != nullptr && options->Count() > 4);
  uiEngine->OpenPage(std::make_unique<TPageInputOptionsBox>(this, title, message, options, selected,
                                                            popup ? 1 : 0, flag ? 1 : 0));
  return 0;
}

int TWayfenApp::ShowComboBoxPage(const char* title, TPDAUIEngineElement* comboBox) {
  // The cast gives null both for a null element and for one that is no combo box, so one test
  // covers both.
  auto* combo = dynamic_cast<TPDAUIEngineElementComboBox*>(comboBox);
  if (uiEngine == nullptr || combo == nullptr) return 0;
  uiEngine->OpenPage(std::make_unique<TPageInputComboBox>(this, title, combo));
  return 0;
}

// A kind below 1 closes the open text viewers and ignores the text. Kind 4 shows the text modally,
// and the other kinds open a page and return at once.
int TWayfenApp::ShowText(const char* text, const char* title, int kind) {
  if (uiEngine == nullptr) return 0;
  if (kind < 1) {
    for (int i = 0; i < uiEngine->PageCount(); ++i) {
      if (auto* viewer = dynamic_cast<TPageTextViewer*>(uiEngine->PageAt(i))) viewer->Close(0);
    }
    return 0;
  }
  auto viewer = std::make_unique<TPageTextViewer>(this, title, text, false);
  if (kind == 4) {
    uiEngine->ShowModal(viewer.get());
  } else {
    uiEngine->OpenPage(std::move(viewer));
  }
  return 0;
}

int TWayfenApp::ShowAlertDownload(const char* name, const char* sizeText) {
  if (uiEngine == nullptr || uiEngine->shuttingDown) return 0;
  // The page can live on the stack because ShowModal is finished with it before the result is
  // returned.
  TPageAlertDownload alert(this, name, sizeText);
  return uiEngine->ShowModal(&alert);
}

// A return of 1 means a page was opened. With no kind bit set the result is 0 and the engine is
// not called; with no UI, or one shutting down, it is also 0 but the engine gets an empty answer.
int TWayfenApp::AskGeoCode(const char* title, int flags, const char* fileName) {
  if ((flags & kAskKinds) == 0) return 0;
  if (uiEngine == nullptr || uiEngine->shuttingDown) {
    engineInterface.EndAskGeoCode(0, nullptr);
    return 0;
  }
  // The address bit wins over the others: flags of 0x7 open the address page.
  if ((flags & kAskAddress) != 0) {
    uiEngine->OpenPage(std::make_unique<TPageMenuAddress>(this, title, TPageMenuAddress::kAnswerEngine));
  } else if ((flags & (kAskPoi | kAskLocation)) == kAskLocation) {
    // The location page needs its bit set and the POI bit clear: 0x14 comes here, while 0x6 goes
    // on to the POIs.
    uiEngine->OpenPage(
        std::make_unique<TPageChooseLocation>(this, title, TPageChooseLocation::kAnswerEngine, 0));
  } else if ((flags & kAskKinds) == kAskOnMap) {
    // Choosing on the map needs 0x10 as the only kind bit; 0x12 falls through to the POIs.
    uiEngine->OpenPage(std::make_unique<TPageMenuAddress>(this, title, TPageMenuAddress::kSelectOnMap));
  } else {
    // The POIs around the position, of the map file the request names.
    uiEngine->OpenPage(
        std::make_unique<TPageMenuPOIS>(this, Safe(title), TPageMenuPOIS::kAnswerEngine, Safe(fileName), ""));
  }
  return 1;
}
