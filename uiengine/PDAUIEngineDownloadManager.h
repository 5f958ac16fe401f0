// Fetches pictures for elements in the background: the download thread's
// completion comes back to the UI thread through the engine's event queue,
// the file gets the extension of its type, becomes the element's bitmap and
// the element's page hears "imageAsyncEnd".
#pragma once

#include <mutex>

#include "DString.h"
#include "PDAUIEngineDownloadEvent.h"

class TPDAUIEngine;
class TPDAUIEngineElement;
class TThreadFileDownload;
struct TDownloadData;

class TPDAUIEngineDownloadManager {
 public:
  explicit TPDAUIEngineDownloadManager(TPDAUIEngine* owner);
  // Cancels and joins the downloader first (DeleteTempFiles).
  ~TPDAUIEngineDownloadManager();
  TPDAUIEngineDownloadManager(const TPDAUIEngineDownloadManager&) = delete;
  TPDAUIEngineDownloadManager& operator=(const TPDAUIEngineDownloadManager&) = delete;

  // Starts fetching address for the element into fileName (empty: a new
  // temporary file). False when the download could not start.
  bool GetBitmapAsync(TPDAUIEngineElement* element, const DString& address, DString fileName, bool reload);
  // The download thread's end: posts the completion to the engine.
  static void OnDownloadEnd(void* manager, const TDownloadData* data, const char* reply, bool ok);
  // The end in the UI thread, for the completion the queue delivers. The
  // element's page hears "imageAsyncEnd" either way, so that nothing waits
  // for good; a failure leaves the element's picture as it was.
  void GetBitmapAsyncEndInUIThread(const TDownloadCompletion& completion);
  // Cancels and joins the downloader, then deletes the temporary files.
  void DeleteTempFiles();

  // The completion text for the queue.
  static DString CompletionText(int32_t elementId, bool ok, const DString& file, const DString& mime, bool reload);
  // The MIME type guessed from an address's extension; empty when unknown.
  static DString GuessMimeType(const DString& address);

  // Not owned; null once the manager is shut down.
  TPDAUIEngine* engine;

 private:
  // The file renamed to the extension of the type; the name it ends under.
  DString GiveExtension(const DString& file, const DString& mime);

  // Owned; created by the first request.
  TThreadFileDownload* m_downloader = nullptr;
  // Guards engine against the download thread's reads.
  std::mutex m_lock;
};
