// The engine library's side of the raster-map plug-ins: it loads a plug-in,
// calls its exports with the records it owns, and serves its downloads.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "DString.h"
#include "DibIGformat.h"

struct TPlugInDownloadRequest;
struct TPlugInDownloadWait;
struct TPlugInDownloadService;
struct TPlugInRasterInfo;
class TPlugInLibrary;
class TPlugInDownloads;

// What one zone gave: the bitmap (the plug-in's own pixels, or the decoded
// image file of a downloading plug-in, 32 bits), the palette of an 8-bit
// bitmap and the downloaded file.
struct TPlugInZone {
  TDibIGformat bitmap;
  std::vector<uint32_t> palette;  // 0x00RRGGBB
  DString file;
};

// One open map of a plug-in; closes it when destroyed.
class TPlugInMap {
 public:
  ~TPlugInMap();
  TPlugInMap(const TPlugInMap&) = delete;
  TPlugInMap& operator=(const TPlugInMap&) = delete;

  int32_t Width() const;
  int32_t Height() const;
  int32_t BitsPerPixel() const;
  // The options text the plug-in sent on opening (empty without one).
  const std::string& Options() const { return m_options; }
  bool IsOpen() const;

  // Renders the inclusive image rectangle at the wanted size. False with
  // the plug-in's message (or the host's, for an unreadable image) in error.
  bool Zone(int32_t left, int32_t right, int32_t top, int32_t bottom, int32_t width, int32_t height,
            TPlugInZone& out, DString& error, uint32_t passThrough = 0);
  // Closes the map in the plug-in; later zones fail. Closing twice is safe.
  void Close();
  // The record the plug-in sees (tests look at it).
  const TPlugInRasterInfo& Record() const { return *m_record; }

 private:
  friend class TPlugInHost;
  TPlugInMap(std::shared_ptr<TPlugInLibrary> library, int32_t zoneRecordSize);

  std::shared_ptr<TPlugInLibrary> m_library;
  std::unique_ptr<TPlugInRasterInfo> m_record;
  std::string m_options;
  int32_t m_zoneRecordSize;
};

class TPlugInHost {
 public:
  // Loads the plug-in: a path, or a name looked up beside the program. Runs
  // its Init. Null with the reason in error.
  static std::unique_ptr<TPlugInHost> Load(const char* name, DString& error);
  ~TPlugInHost();
  TPlugInHost(const TPlugInHost&) = delete;
  TPlugInHost& operator=(const TPlugInHost&) = delete;

  int32_t Version() const;
  int32_t VersionPriv() const;
  const char* VersionStr() const;
  const char* FileKinds() const;
  // The code page of the plug-in's texts; 0 when it declares none.
  int32_t Codepage() const;
  // The export names the plug-in has, in ordinal order (alphabetical).
  std::vector<std::string> Exports() const;
  // The export's ordinal (1 ..), 0 when the plug-in lacks it.
  int Ordinal(const char* exportName) const;

  // Plug-ins that download keep the login and their temporary folder.
  void InitLogin(const char* user, const char* password);
  void SetTempFolder(const char* folder);

  // The calibration text of a map file; false with the message in error.
  bool Calibration(const char* path, std::string& text, DString& error);
  // Opens a map file; null with the message in error.
  std::unique_ptr<TPlugInMap> OpenMap(const char* path, DString& error);

  // The download service handed to the plug-in.
  TPlugInDownloads& Downloads();
  // Record sizes handed to the plug-in from now on (0: the full record), so
  // that tests can play an older host.
  void SetRecordSizes(int32_t rasterRecord, int32_t zoneRecord);

 private:
  explicit TPlugInHost(std::shared_ptr<TPlugInLibrary> library);

  std::shared_ptr<TPlugInLibrary> m_library;
  int32_t m_rasterRecordSize = 0;
  int32_t m_zoneRecordSize = 0;
};

// The plug-in's downloads, through the engine's downloader: http and https
// only, never the disk. Each request waits for its end; one that takes
// longer than the timeout is cancelled and fails. A file download takes at
// most what a tile may be and leaves no file when it fails. The files it
// wrote are the host's to delete. Failures explain themselves in the
// request's error text.
class TPlugInDownloads {
 public:
  struct Request {
    std::string url;
    std::string file;
    uint32_t passThrough = 0;
    int32_t mode = 0;
  };

  TPlugInDownloads();
  ~TPlugInDownloads();
  TPlugInDownloads(const TPlugInDownloads&) = delete;
  TPlugInDownloads& operator=(const TPlugInDownloads&) = delete;

  // The most requests the log keeps.
  static constexpr size_t kLogEntries = 32;

  void SetTimeout(uint32_t ms) { m_timeoutMs = ms; }
  // The last requests asked for, oldest first, with the values of the
  // service key and token parameters hidden.
  const std::vector<Request>& Log() const { return m_log; }
  // Deletes one file this service wrote, or all it wrote that are still
  // there (also when it goes).
  void DeleteDownloaded(const DString& file);
  void DeleteAllDownloaded();
  // The record handed to the plug-in; lives as long as this object.
  TPlugInDownloadService* Service() { return m_service.get(); }

 private:
  static int32_t Serve(void* context, TPlugInDownloadRequest* request);
  bool Fetch(TPlugInDownloadRequest& request);
  bool Wait(TPlugInDownloadWait& wait);

  struct Engine;
  std::unique_ptr<Engine> m_engine;
  std::unique_ptr<TPlugInDownloadService> m_service;
  void Remember(const TPlugInDownloadRequest& request, bool usable);

  std::vector<Request> m_log;
  std::set<std::string> m_written;
  uint32_t m_timeoutMs = 60000;
};
