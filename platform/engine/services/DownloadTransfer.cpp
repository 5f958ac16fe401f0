/*
 * Moves the bytes of an address into a DownloadSink, over HTTP with libcurl or from a local file,
 * and reports the result as a TransferOutcome. IsHttpAddress and IsUnsupportedAddress sort
 * addresses by scheme; what neither accepts can be read as a file. Both transfers look at the
 * TransferCancel between steps. The HTTP one also registers a waker with it, so that a cancel from
 * another thread interrupts the wait for the network.
 */
#include "DownloadTransfer.h"

#include <curl/curl.h>

#include <cctype>
#include <cstring>
#include <memory>
#include <vector>

#include "DownloadSink.h"
#include "FitxUtils.h"
#include "HexDigit.h"
#include "windows.h"

namespace {

constexpr long kConnectTimeoutMs = 15000;
constexpr long kLowSpeedSeconds = 30;  // a transfer that stalls this long fails
constexpr long kMaxRedirects = 5;
constexpr int kPollMs = 1000;
constexpr DWORD kCopyChunk = 64 * 1024;

// A text shorter than the prefix fails at its terminator, so nothing past its end is read.
bool StartsWithNoCase(const char* text, const char* prefix) {
  for (; *prefix != 0; ++text, ++prefix) {
    if (std::tolower(static_cast<unsigned char>(*text)) != std::tolower(static_cast<unsigned char>(*prefix))) {
      return false;
    }
  }
  return true;
}

// The path of a file:// address (percent escapes decoded), or the address
// itself when it is a plain path.
DString LocalPath(const char* address) {
  if (!StartsWithNoCase(address, "file://")) return DString(address);
  const char* p = address + 7;
  // Skips the nine letters of "localhost" and leaves the slash, which begins the path.
  if (StartsWithNoCase(p, "localhost/")) p += 9;
  std::string path;
  for (; *p != 0; ++p) {
    // The second digit is looked at only when the first is valid. "%20" gives 2 * 16 + 0 = 32, a
    // space; a "%" without two hex digits after it is kept as it stands.
    const int high = *p == '%' ? zw_text::HexDigitValue(p[1]) : -1;
    const int low = high >= 0 ? zw_text::HexDigitValue(p[2]) : -1;
    if (low >= 0) {
      path += static_cast<char>(high * 16 + low);
      p += 2;
    } else {
      path += *p;
    }
  }
  return DString(path.c_str());
}

// "Image/PNG; charset=x" gives "image/png".
DString NormalizedMime(const char* contentType) {
  std::string mime;
  for (const char* p = contentType != nullptr ? contentType : ""; *p != 0 && *p != ';'; ++p) {
    if (*p != ' ' && *p != '\t') mime += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
  }
  return DString(mime.c_str());
}

void InitCurlOnce() {
  // A static local is initialised once even when several threads get here together, so the global
  // setup of libcurl runs a single time.
  static const CURLcode status = curl_global_init(CURL_GLOBAL_DEFAULT);
  (void)status;
}

struct HttpContext {
  DownloadSink* sink;
  TransferCancel* cancel;
  DString error;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* context = static_cast<HttpContext*>(user);
  const size_t n = size * count;
  // Returning fewer bytes than were offered makes libcurl end the transfer with a write error;
  // this is how both a cancel and a sink that refuses data stop it.
  if (context->cancel->Requested()) return 0;
  return context->sink->Write(data, n, context->error) ? n : 0;
}

void Configure(CURL* easy, const char* address, HttpContext& context) {
  curl_easy_setopt(easy, CURLOPT_URL, address);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirects are held to the same schemes, so a server cannot send the transfer on to a local
  // file.
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
  // Together with the next option: less than 1 byte a second over kLowSpeedSeconds ends the
  // transfer. There is no limit on the total time.
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, kLowSpeedSeconds);
  // A status of 400 or above becomes an error, so the body of an error page is not taken for the
  // file.
  curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
  // Keeps libcurl from using signals, which are unsuitable in a program with several threads.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &context);
}

// Runs the one transfer of the multi handle to its end or to a cancel.
CURLcode RunMulti(CURLM* multi, TransferCancel& cancel) {
  int running = 1;
  while (running > 0) {
    // Checked before each step, so a cancel that came before the waker was set is seen as well.
    // With a wake-up or without, the wait below ends after kPollMs at the latest.
    if (cancel.Requested()) return CURLE_ABORTED_BY_CALLBACK;
    if (curl_multi_perform(multi, &running) != CURLM_OK) return CURLE_FAILED_INIT;
    if (running > 0 && curl_multi_poll(multi, nullptr, 0, kPollMs, nullptr) != CURLM_OK) {
      return CURLE_FAILED_INIT;
    }
  }
  int left = 0;
  // The transfer's own result comes as a message of the multi handle; the codes returned by the
  // calls above tell only about the handle.
  while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
    if (message->msg == CURLMSG_DONE) return message->data.result;
  }
  return CURLE_GOT_NOTHING;
}

DString HttpError(CURL* easy, CURLcode result, const HttpContext& context) {
  // The sink's reason goes first, since libcurl would report only a general write error for it.
  if (!context.error.IsEmpty()) return context.error;
  DString error;
  if (result == CURLE_HTTP_RETURNED_ERROR) {
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    error = "HTTP ";
    error << static_cast<int>(status);
    return error;
  }
  error = curl_easy_strerror(result);
  return error;
}

}  // namespace

void TransferCancel::Request() {
  // The flag is set before the waker is called, so the woken loop finds it.
  m_requested.store(true);
  std::lock_guard<std::mutex> lock(m_mutex);
  // Called under the mutex: once SetWaker(nullptr) has returned, no waker is running or can start.
  if (m_waker) m_waker();
}

void TransferCancel::SetWaker(std::function<void()> waker) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_waker = std::move(waker);
}

TransferOutcome TransferHttp(const char* address, DownloadSink& sink, TransferCancel& cancel) {
  InitCurlOnce();
  TransferOutcome outcome;
  std::unique_ptr<CURL, void (*)(CURL*)> easy(curl_easy_init(), curl_easy_cleanup);
  std::unique_ptr<CURLM, CURLMcode (*)(CURLM*)> multi(curl_multi_init(), curl_multi_cleanup);
  if (!easy || !multi) {
    outcome.error = "network unavailable";
    return outcome;
  }
  HttpContext context{&sink, &cancel, DString()};
  Configure(easy.get(), address, context);
  curl_multi_add_handle(multi.get(), easy.get());
  CURLM* waited = multi.get();
  cancel.SetWaker([waited] { curl_multi_wakeup(waited); });
  const CURLcode result = RunMulti(multi.get(), cancel);
  // The waker holds the bare multi handle, so it must be gone before that handle is cleaned up on
  // return.
  cancel.SetWaker(nullptr);
  // Tested before the result, so that a cancel is reported as such and not as the write error it
  // may have caused.
  if (cancel.Requested()) {
    outcome.error = "cancelled";
  } else if (result != CURLE_OK) {
    outcome.error = HttpError(easy.get(), result, context);
  } else {
    const char* contentType = nullptr;
    curl_easy_getinfo(easy.get(), CURLINFO_CONTENT_TYPE, &contentType);
    outcome.mimeType = NormalizedMime(contentType);
    outcome.ok = true;
  }
  curl_multi_remove_handle(multi.get(), easy.get());
  return outcome;
}

TransferOutcome TransferLocal(const char* address, DownloadSink& sink, TransferCancel& cancel) {
  TransferOutcome outcome;
  const DString path = LocalPath(address);
  HANDLE source = CreateFileW(TWideText(path), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (source == INVALID_HANDLE_VALUE) {
    outcome.error = "cannot open ";
    outcome.error << path;
    return outcome;
  }
  std::vector<char> buffer(kCopyChunk);
  for (;;) {
    if (cancel.Requested()) {
      outcome.error = "cancelled";
      break;
    }
    DWORD done = 0;
    if (ReadFile(source, buffer.data(), kCopyChunk, &done, nullptr) == FALSE) {
      outcome.error = "cannot read ";
      outcome.error << path;
      break;
    }
    // A successful read of zero bytes is the end of the file, the one way to ok here.
    if (done == 0) {
      outcome.ok = true;
      break;
    }
    if (!sink.Write(buffer.data(), done, outcome.error)) break;
  }
  CloseHandle(source);
  return outcome;
}

bool IsHttpAddress(const char* address) {
  return StartsWithNoCase(address, "http://") || StartsWithNoCase(address, "https://");
}

bool IsUnsupportedAddress(const char* address) {
  const char* p = address;
  while (std::isalnum(static_cast<unsigned char>(*p)) || *p == '+' || *p == '-' || *p == '.') ++p;
  if (p == address || std::strncmp(p, "://", 3) != 0) return false;
  return !IsHttpAddress(address) && !StartsWithNoCase(address, "file://");
}
