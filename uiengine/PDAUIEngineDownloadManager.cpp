/*
 * Requests, completions and shutdown of background picture downloads meet here across two threads.
 * A request packs the element's numeric id and the reload flag into a text key, so no element
 * pointer travels with the download. The download thread's callback unpacks that key into a text
 * event, and the UI thread later looks the element up again by its id. The engine pointer is the
 * shared state: shutdown clears it under the lock before it stops the downloader and sweeps the
 * temporary files.
 */
#include "PDAUIEngineDownloadManager.h"

#include <cstring>

#include "FitxUtils.h"
#include "IteradorFitx.h"
#include "LogWriter.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineCommand.h"
#include "Rand.h"
#include "ThreadFileDownload.h"
#include "elements/PDAUIEngineElementPage.h"

namespace {

const char kTempPrefix[] = "tempuiedm";
// A picture for an element; a reply larger than this is refused and leaves
// no file.
constexpr uint64_t kMaxPictureBytes = 16u << 20;
// A picture still coming after this fails: a server trickling it must not
// hold the engine's downloads.
constexpr uint32_t kPictureTimeoutMs = 120000;

bool SameText(const DString& a, const char* b) {
  return std::strcmp(a.Get_str(), b) == 0;
}

}  // namespace

TPDAUIEngineDownloadManager::TPDAUIEngineDownloadManager(TPDAUIEngine* owner) : engine(owner) {}

TPDAUIEngineDownloadManager::~TPDAUIEngineDownloadManager() {
  DeleteTempFiles();
}

bool TPDAUIEngineDownloadManager::GetBitmapAsync(TPDAUIEngineElement* element, const DString& address,
                                                 DString fileName, bool reload) {
  // A cleared engine refuses requests, so no downloader is created again after DeleteTempFiles.
  if (element == nullptr || engine == nullptr) return false;
  if (m_downloader == nullptr) m_downloader = new TThreadFileDownload();
  element->EnsureId();
  // The prefix is what the sweep in DeleteTempFiles matches; the random text keeps two fetches for
  // one element from sharing a file.
  if (fileName.IsEmpty()) {
    fileName = engine->temporaryFolder;
    fileName << "\\" << kTempPrefix << element->numericId << Rand::RandomText(8);
  }
  // Element 17 gives "17", or "17#" for a reload; OnDownloadEnd splits it again.
  DString key;
  key << element->numericId;
  if (reload) key << "#";
  return m_downloader->DownLoadFile(fileName, address, key, &TPDAUIEngineDownloadManager::OnDownloadEnd, this,
                                    kMaxPictureBytes, kPictureTimeoutMs);
}

// Everything after the last dot must match, in any case: "a/b.PNG" gives "image/png".
DString TPDAUIEngineDownloadManager::GuessMimeType(const DString& address) {
  const int dot = address.strchr_inv('.');
  if (dot < 0) return DString();
  DString extension(address.Get_str() + dot + 1);
  extension.A_Minusculas();
  if (SameText(extension, "jpg") || SameText(extension, "jpeg")) return DString("image/jpg");
  if (SameText(extension, "png")) return DString("image/png");
  return DString();
}

DString TPDAUIEngineDownloadManager::CompletionText(int32_t elementId, bool ok, const DString& file,
                                                   const DString& mime, bool reload) {
  DString text(kDownloadCompletionEvent);
  text << "(" << elementId << "," << (ok ? "1" : "0") << "," << file << "," << mime << "," << (reload ? "1" : "0")
       << ")";
  return text;
}

void TPDAUIEngineDownloadManager::OnDownloadEnd(void* user, const TDownloadData* data, const char*, bool ok) {
  auto* manager = static_cast<TPDAUIEngineDownloadManager*>(user);
  if (manager == nullptr || data == nullptr) return;
  const DString mime = data->mimeType.IsEmpty() ? GuessMimeType(data->address) : data->mimeType;
  DString key(data->key);
  // In "17#" the mark is at 2, so the first two characters remain as the id.
  const int hash = key.strchr(0, '#');
  const bool reload = hash >= 0;
  if (reload) key = key.SubString(0, hash);
  const TPDAUIEngineCommand event(nullptr, CompletionText(key.atoi(), ok, data->localFile, mime, reload).Get_str());
  // Held through the post, so that DeleteTempFiles cannot clear the engine between the test and
  // its use.
  std::lock_guard<std::mutex> lock(manager->m_lock);
  if (manager->engine != nullptr) TPDAUIEngine::PostEventToLiveEngine(manager->engine, event);
}

DString TPDAUIEngineDownloadManager::GiveExtension(const DString& file, const DString& mime) {
  const char* extension = nullptr;
  if (SameText(mime, "image/jpg") || SameText(mime, "image/jpeg")) extension = ".jpg";
  else if (SameText(mime, "image/png")) extension = ".png";
  else if (SameText(mime, "image/bmp")) extension = ".bmp";
  // The caller loads whatever name comes back, so an unknown type or a failed move returns the
  // name the file still has.
  if (extension == nullptr) return file;
  DString target(file);
  target << extension;
  // A picture fetched again replaces the one of the same name, whatever its type.
  if (!TFitxUtils::Replace_File(file, target)) {
    DString line("Download manager: cannot move ");
    line << file << " to " << target;
    LogLine(line.Get_str());
    return file;
  }
  return target;
}

void TPDAUIEngineDownloadManager::GetBitmapAsyncEndInUIThread(const TDownloadCompletion& done) {
  if (engine == nullptr) return;
  TPDAUIEngineElement* element = nullptr;
  TPDAUIEngineElementPage* page = nullptr;
  // The element may have gone while the download ran, hence the search by id. The loop stops
  // before page moves on, leaving it at the page that found the element.
  for (int i = 0; i < engine->PageCount() && element == nullptr; ++i) {
    page = engine->PageAt(i);
    element = page != nullptr ? page->FindElementByNumericId(done.elementId) : nullptr;
  }
  if (element == nullptr) return;
  if (done.ok) {
    const DString file = GiveExtension(done.file, done.mimeType);
    TPDAUIEngineElementPage* owner = element->page != nullptr ? element->page : page;
    element->imageBitmap = owner->resources.GetBitmap(file.Get_str(), true, done.reload);
  }
  TPDAUIEngineCommand event(nullptr, "imageAsyncEnd", element);
  // The handler may destroy the page, so the watch must exist before OnCommand and be asked before
  // page is touched again.
  TPDAUIEngineElementPage::Watch watch(page);
  page->OnCommand(event);
  if (!watch.PageAlive()) return;
  page->Relayout();
  page->Invalidate();
}

void TPDAUIEngineDownloadManager::DeleteTempFiles() {
  DString folder;
  {
    // The lock ends with this block: a completion waiting for it while the downloader is being
    // joined would otherwise block both threads.
    std::lock_guard<std::mutex> lock(m_lock);
    if (engine != nullptr) folder = engine->temporaryFolder;
    engine = nullptr;
  }
  // The downloader goes first, so that no file is written after the sweep.
  if (m_downloader != nullptr) {
    m_downloader->Cancel(this);
    delete m_downloader;
    m_downloader = nullptr;
  }
  // A second call, such as the destructor's after an explicit one, finds no engine and ends here.
  if (folder.IsEmpty()) return;
  DString pattern(folder);
  pattern << "\\" << kTempPrefix << "*";
  TIteradorFitx files(pattern);
  while (files.Siguiente()) {
    if (!files.EsCarpeta()) TFitxUtils::Delete_File(files.Path());
  }
}
