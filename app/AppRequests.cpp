// The page-opening operations behind the engine library's requests.
#include <cstring>

#include "PDAUIEngine.h"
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

namespace {

const char* Safe(const char* text) {
  return text != nullptr ? text : "";
}

// The page type of a message box for the request's flags.
int BoxType(int flags) {
  if (flags & 0x2000) return 2;
  switch (flags & 0xF) {
    case 0: return 0;
    case 3: return 4;
    case 1: case 2: case 4: case 5: return 3;
    default: return 0;
  }
}

}  // namespace

int TWayfenApp::ShowMessageBox(const char* text, const char* title, int flags, int seconds,
                               const TCallbackZunte* record, const char* replyName, const char* yesEvent,
                               const char* yesArgument, const char* cancelEvent, const char* cancelArgument) {
  DString log("ShowMessageBox ");
  log << Safe(text) << " seconds " << seconds << " flags " << flags << "\n";
  LogLine(log.Get_str());
  if (uiEngine == nullptr) return 0;
  auto* box = new TPageMessageBox(this, seconds);
  box->caption = Safe(title);
  box->text = Safe(text);
  box->modalBox = (flags & 0x1000) ? 0 : 1;
  box->variant = (flags & 0x4000) ? 1 : 0;
  box->closeOnExternalPower = box->variant;
  box->type = BoxType(flags);
  if (record != nullptr) box->callbackRecord = *record;
  box->returnEvent.name = Safe(replyName);
  box->yesEvent = Safe(yesEvent);
  box->yesArgument = Safe(yesArgument);
  box->cancelEvent = Safe(cancelEvent);
  box->cancelArgument = Safe(cancelArgument);
  if (!box->modalBox) {
    uiEngine->OpenPage(box);
    return 0;
  }
  box->answeredByCaller = 1;
  uiEngine->ShowModal(box);
  const int result = box->resultCode;
  delete box;
  return result;
}

int TWayfenApp::ShowAlertBox(const char* title, const char* value, const char* text, int kind) {
  DString log("=> ShowAlertBox ");
  log << Safe(title) << " value " << Safe(value) << " tipo " << kind << "\n";
  LogLine(log.Get_str());
  if (uiEngine == nullptr || uiEngine->shuttingDown) return 0;
  auto* alert = new TPageAlertPopup(this, title, value, text, kind);
  // Without a page showing (refused) the alert is not taken.
  if (uiEngine->OpenPage(alert, nullptr, true) == 1 && uiEngine->IndexOfPage(alert) < 0) delete alert;
  return 0;
}

int TWayfenApp::ShowProperties(TElementoGPS* object, int mode, TPDAUIEngineCommand* reply, const char*) {
  // FIXME: the properties page comes with the map and data pages. The
  // engine library still hears once that nothing was edited.
  LogLine("ShowProperties: the properties page is not available");
  if (reply == nullptr) engineInterface.EndProperties(object, 0);
  (void)mode;
  return 0;
}

int TWayfenApp::ShowList(TElementoGPS* object, int flags, int, int, const char* text) {
  if (object == nullptr || uiEngine == nullptr) return 0;
  // The data tree page comes later; until then the engine library hears
  // at once that nothing was chosen.
  if (flags & 0x80) {
    LogLine("ShowList: the data tree page is not available");
    bool keepOpen = false;
    engineInterface.EndLists(object, 0, nullptr, keepOpen);
    return 0;
  }
  if (flags & 0x40) return ShowChat(object, text);
  uiEngine->OpenPage(new TPageListas(this, object, 0, flags));
  return 0;
}

int TWayfenApp::ShowFileOpen(TOpenFileNameZunte* request) {
  if (request == nullptr) return 0;
  if (uiEngine == nullptr) {
    if (!request->modal) engineInterface.EndFileOpen(0, "", 0);
    return 0;
  }
  auto* page = new TPageFileOpen(this, *request);
  if (!request->modal) {
    uiEngine->OpenPage(page);
    return 0;
  }
  uiEngine->ShowModal(page);
  request->resultado = page->Request().resultado;
  request->fichero = page->Request().fichero;
  request->tipo = page->Request().tipo;
  delete page;
  return 0;
}

int TWayfenApp::ShowInputBoxWithReply(const char* title, const char* message, const char* text,
                                      const char* units, int kind, const TPDAUIEngineCommand* reply, int flag) {
  if (uiEngine == nullptr) return 0;
  auto* page = new TPageInputBox(this, title, message, text, units, nullptr, kind, 1, flag);
  if (reply != nullptr) page->returnEvent = *reply;
  uiEngine->OpenPage(page);
  return 0;
}

int TWayfenApp::EditElementText(const char* title, const char* message, const char* units,
                                TPDAUIEngineElement* element, int kind, int flag) {
  if (uiEngine == nullptr) return 0;
  const DString value = element != nullptr ? element->GetAttribute("value") : DString();
  auto* page = new TPageInputBox(this, title, message, value.Get_str(), units, element, kind, 1, flag);
  page->answerEngine = 1;
  uiEngine->OpenPage(page);
  return 0;
}

int TWayfenApp::ShowInputText(const char* title, const char* message, const char* text, const char* units,
                              int kind, int flag) {
  if (uiEngine == nullptr) {
    engineInterface.EndInputText(0, Safe(text));
    return 0;
  }
  auto* page = new TPageInputBox(this, title, message, text, units, nullptr, kind, 1, flag);
  page->answerEngine = 1;
  uiEngine->OpenPage(page);
  return 0;
}

int TWayfenApp::ShowInputTime(const char* first, const char* second, const char* third) {
  if (uiEngine == nullptr) {
    engineInterface.EndInputText(0, Safe(third));
    return 0;
  }
  uiEngine->OpenPage(new TPageTimeInputBox(this, first, second, third));
  return 0;
}

int TWayfenApp::ShowAskRadio(const char* title, const char* message, const VectorS<DString>* options,
                             int selected, int flag) {
  if (uiEngine == nullptr) {
    engineInterface.EndAskRadio(0, 0);
    return 0;
  }
  const bool popup = std::strlen(Safe(message)) > 50 || (options != nullptr && options->Count() > 4);
  uiEngine->OpenPage(new TPageInputOptionsBox(this, title, message, options, selected, popup ? 1 : 0, flag ? 1 : 0));
  return 0;
}

int TWayfenApp::ShowComboBoxPage(const char* title, TPDAUIEngineElement* comboBox) {
  auto* combo = dynamic_cast<TPDAUIEngineElementComboBox*>(comboBox);
  if (uiEngine == nullptr || combo == nullptr) return 0;
  uiEngine->OpenPage(new TPageInputComboBox(this, title, combo));
  return 0;
}

int TWayfenApp::ShowText(const char* text, const char* title, int kind) {
  if (uiEngine == nullptr) return 0;
  if (kind < 1) {
    for (int i = 0; i < uiEngine->PageCount(); ++i) {
      if (auto* viewer = dynamic_cast<TPageTextViewer*>(uiEngine->PageAt(i))) viewer->Close(0);
    }
    return 0;
  }
  auto* viewer = new TPageTextViewer(this, title, text, false);
  if (kind == 4) {
    uiEngine->ShowModal(viewer);
    delete viewer;
  } else {
    uiEngine->OpenPage(viewer);
  }
  return 0;
}

int TWayfenApp::ShowAlertDownload(const char* name, const char* sizeText) {
  if (uiEngine == nullptr || uiEngine->shuttingDown) return 0;
  TPageAlertDownload alert(this, name, sizeText);
  return uiEngine->ShowModal(&alert);
}

int TWayfenApp::AskGeoCode(const char*, int flags, const char*) {
  if ((flags & 0x1F) == 0) return 0;
  LogLine("AskGeoCode: the address and place pages are not available");
  engineInterface.EndAskGeoCode(0, nullptr);
  return 0;
}
