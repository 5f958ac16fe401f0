/*
 * Downloads a text on another thread, shows it, and accepts the page only with the box ticked.
 * Page and request share one Reply: OnDownloaded fills it under its lock and posts an event to the
 * page's id, and ShowDownload then reads it on the UI thread. m_request is set while an answer is
 * outstanding, which keeps a second load from asking again. Once the text has arrived, later loads
 * show the stored terms.
 */
#include "PageAdviceFriends.h"

#include <mutex>

#include "PDAUIEngine.h"
#include "PDAUIEngineEventName.h"
#include "ThreadFileDownload.h"
#include "WayfenApp.h"

namespace {

const char kDownloadedEvent[] = "termsDownloaded";
// "STATUS=OK" and the line break after it.
constexpr int kTermsStart = 11;

}  // namespace

// The lock guards done, ok, text and engine while a request runs; pageId is set before the request
// starts and only read afterwards.
struct TPageAdviceFriends::Reply {
  std::mutex lock;
  bool done = false;
  bool ok = false;
  DString text;
  // Where the answer is posted: the page's engine and its element id. The
  // event finds no element once the page is gone.
  TPDAUIEngine* engine = nullptr;
  int32_t pageId = 0;
};

TPageAdviceFriends::TPageAdviceFriends(TWayfenApp* appIn) : TAdvicePage(appIn, "pageAdviceFriends") {}

TPageAdviceFriends::~TPageAdviceFriends() {
  if (m_request != nullptr && m_reply != nullptr) {
    bool done = false;
    {
      std::lock_guard<std::mutex> guard(m_reply->lock);
      done = m_reply->done;
      // Cleared under the lock, so an answer arriving later finds no engine and posts nothing.
      m_reply->engine = nullptr;
    }
    // Called after the lock is released, because OnDownloaded takes the same lock.
    if (!done) TThreadFileDownload::GetInst()->Cancel(m_request);
  }
}

void TPageAdviceFriends::SetUrl(DString address) {
  url = address;
}

const TPDAUIEngineEventRow<TPageAdviceFriends> TPageAdviceFriends::kEvents[] = {
    {"load", &TPageAdviceFriends::Load},
    {kDownloadedEvent, &TPageAdviceFriends::ShowDownload},
    {"ok", &TPageAdviceFriends::Ok},
    {"cancel", &TPageAdviceFriends::Dismiss},
};

void TPageAdviceFriends::OnCommand(TPDAUIEngineCommand& event) {
  if (!DispatchEvent(*this, kEvents, event)) TPDAUIEngineElementPage::OnCommand(event);
}

void TPageAdviceFriends::Load(TPDAUIEngineCommand&) {
  FindAdviceElements();
  if (downloaded) {
    if (lblAdvice != nullptr) lblAdvice->SetText(terms);
  } else {
    StartDownload();
  }
  Relayout();
  Invalidate();
}

void TPageAdviceFriends::StartDownload() {
  DString waiting("{H835}");
  app->EngineDoor().Sustituye_Id_Idioma(waiting);
  if (lblAdvice != nullptr) lblAdvice->SetText(waiting);
  // Nothing can be accepted before the terms are there. ShowDownload turns both elements on when
  // they arrive and leaves them off after a failure.
  if (chkCheckBox != nullptr) chkCheckBox->SetEnabled(false);
  if (btnOk != nullptr) btnOk->SetEnabled(false);
  // A page opened twice asks once.
  if (m_request != nullptr) return;
  m_reply = std::make_shared<Reply>();
  m_reply->engine = engine;
  m_reply->pageId = numericId;
  // The request holds its own reference through the plain user pointer, so the Reply outlives a
  // page that closes first.
  auto* request = new std::shared_ptr<Reply>(m_reply);
  m_request = request;
  if (!TThreadFileDownload::GetInst()->DownLoadFile(DString(""), url, DString(""), &OnDownloaded, request)) {
    // Refused at once (no address): the answer is a failure, as a download
    // that found nothing.
    delete request;
    m_request = nullptr;
    // Set before the call, as ShowDownload returns while done is false; ok is still false, so the
    // failure text appears.
    m_reply->done = true;
    ShowDownload();
  }
}

// On the download thread: keeps the answer and posts the page an event; the
// page takes the answer on the UI thread.
void TPageAdviceFriends::OnDownloaded(void* user, const TDownloadData*, const char* reply, bool ok) {
  auto* request = static_cast<std::shared_ptr<Reply>*>(user);
  // Copied before the delete, which might otherwise release the last reference and destroy the
  // lock taken next.
  std::shared_ptr<Reply> shared = *request;
  delete request;
  std::lock_guard<std::mutex> guard(shared->lock);
  shared->done = true;
  shared->ok = ok;
  shared->text = reply != nullptr ? reply : "";
  if (shared->engine == nullptr) return;
  TPDAUIEngineCommand event;
  event.name = "PDAUIEngineElement:";
  // For page id 7 the name reads "PDAUIEngineElement:7:termsDownloaded".
  event.name << shared->pageId << ":" << kDownloadedEvent;
  TPDAUIEngine::PostEventToLiveEngine(shared->engine, event);
}

void TPageAdviceFriends::ShowDownload(TPDAUIEngineCommand&) {
  ShowDownload();
}

void TPageAdviceFriends::ShowDownload() {
  if (m_reply == nullptr) return;
  bool ok = false;
  DString text;
  {
    std::lock_guard<std::mutex> guard(m_reply->lock);
    // An event that comes before the answer changes nothing.
    if (!m_reply->done) return;
    ok = m_reply->ok;
    text = m_reply->text;
  }
  // Cleared after a failure too: downloaded is then still 0, so the next load starts a new
  // request.
  m_request = nullptr;
  if (ok && text.strncmp("STATUS=OK", 9) == 0) {
    // Skips the 9 characters of the status and 2 of the line break. A reply of 11 characters or
    // fewer still counts as a success, with empty terms.
    terms = text.Length() > kTermsStart ? text.SubString(kTermsStart) : DString();
    downloaded = 1;
    if (lblAdvice != nullptr) lblAdvice->SetText(terms);
    if (chkCheckBox != nullptr) chkCheckBox->SetEnabled(true);
    if (btnOk != nullptr) btnOk->SetEnabled(true);
  } else {
    DString failed("{H836}");
    app->EngineDoor().Sustituye_Id_Idioma(failed);
    if (lblAdvice != nullptr) lblAdvice->SetText(failed);
  }
  Relayout();
  Invalidate();
}

void TPageAdviceFriends::Ok(TPDAUIEngineCommand&) {
  // With the box unticked the page stays open and a message is shown instead.
  if (Ticked()) {
    Accept();
    return;
  }
  DString text("{H837}");
  app->EngineDoor().Sustituye_Id_Idioma(text);
  app->ShowMessageBox(text.Get_str(), "Un titulo", 0, 0, nullptr, "");
}
