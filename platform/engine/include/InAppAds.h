// The banners shown in the program: the ads controller fetches the banner
// list through the engine's downloader on its own worker thread, reads it
// and hands the banners to its caller's callback (on that thread).
//
// The list is text, one banner a line, fields separated by tabs:
//   image address <TAB> seconds on show <TAB> link <TAB> key
// Only the image address is needed; seconds default to kSegundosDefecto and
// are clamped to 1 .. kSegundosMax. An image address without a scheme that
// does not start with "/" is taken relative to the list's own address.
// Empty lines and lines starting with "#" are skipped, and so are lines with
// control characters or over kMaxLinea bytes. A reply with a zero byte, or
// with no banner at all, is not a list.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "DString.h"
#include "ThreadFileDownload.h"
#include "Vectors.h"

class TConfig;

// One banner, as the ads service describes it.
struct AdsData {
  DString clave;       // the banner's key
  DString enlace;      // the link the banner's tap opens
  DString imagen;      // the image's address
  int32_t segundos = 0;  // time on show
  int32_t valor1 = 0;
  int32_t valor2 = 0;
  int32_t valor3 = 0;
  DString texto4;
  int32_t valor4 = 0;
  int32_t valor5 = 0;
  DString texto5;
};

// Runs once per accepted download, on the controller's worker thread (or,
// for a download cancelled before it started, never). list: the banners
// (empty on failure); valid during the call only.
typedef void (*TAdsCallback)(VectorS<AdsData>& list, void* user, bool success);

class InAppAdsController {
 public:
  static constexpr int kMaxBanners = 32;
  static constexpr int kMaxLinea = 4096;
  static constexpr int32_t kSegundosDefecto = 10;
  static constexpr int32_t kSegundosMax = 3600;
  static constexpr uint64_t kMaxBytesLista = 64 * 1024;
  // A server that has not answered the whole list by then has failed.
  static constexpr uint32_t kTiempoMaxMs = 20000;

  // config: where the list's address ("AdsServer") is set; not owned, it
  // outlives the controller.
  explicit InAppAdsController(const TConfig* config);
  // Cancels what is still running and waits for the worker thread.
  ~InAppAdsController();
  InAppAdsController(const InAppAdsController&) = delete;
  InAppAdsController& operator=(const InAppAdsController&) = delete;

  // Starts fetching the banner list for a screen of the size given (the
  // key, size, scale and orientation travel with the request as its key).
  // False, and no callback, while no list address is set or with a null
  // callback.
  bool DownloadBanner(DString& key, int width, int height, float scale, bool landscape, TAdsCallback callback,
                      void* user);
  // Drops every download started so far: once it returns no callback of
  // them runs or will run. Must not be called from a callback.
  void CancelDownload();
  // Downloads started, for the tests.
  int Descargas() const { return m_descargas.load(); }

  // Reads a banner list (size bytes of text) fetched from base: false when
  // it is not a list; out gets the banners it holds.
  static bool LeeLista(const char* text, size_t size, const DString& base, VectorS<AdsData>& out);

 private:
  struct TPeticion;
  static void OnDescarga(void* user, const TDownloadData* data, const char* reply, bool ok);

  const TConfig* m_config;
  // Bumped by CancelDownload: requests of an older generation stay silent.
  std::atomic<uint32_t> m_generacion{0};
  std::atomic<int> m_descargas{0};
  // Last: destroyed first, so its thread ends before the members go.
  TThreadFileDownload m_descargador;
};
