// The friends service's terms: downloaded when the page opens, shown, and
// accepted only with the check box ticked.
#pragma once

#include <memory>

#include "AdvicePage.h"

struct TDownloadData;

class TPageAdviceFriends : public TAdvicePage {
 public:
  explicit TPageAdviceFriends(TWayfenApp* app);
  // Cancels a download still running: its answer finds no page.
  ~TPageAdviceFriends() override;

  void OnCommand(TPDAUIEngineCommand& event) override;

  // The address of the terms text, set before the page opens.
  void SetUrl(DString address);
  bool Downloaded() const { return downloaded != 0; }

  // What the download thread hands over; shared with the request, which
  // may end after the page.
  struct Reply;

 private:
  friend class TTestPeer;
  static const TPDAUIEngineEventRow<TPageAdviceFriends> kEvents[];

  static void OnDownloaded(void* user, const TDownloadData* data, const char* reply, bool ok);
  void Load(TPDAUIEngineCommand&);
  void StartDownload();
  void ShowDownload();
  void ShowDownload(TPDAUIEngineCommand&);
  void Ok(TPDAUIEngineCommand&);
  DString url;
  uint8_t downloaded = 0;
  DString terms;
  std::shared_ptr<Reply> m_reply;
  // The request's user data while it runs; owned by the request.
  void* m_request = nullptr;
};
