/*
 * Brings the bytes of one address into a DownloadSink, over http and https with libcurl or from a
 * disk file with plain reads. The network path drives a curl multi handle on the calling thread;
 * curl hands header lines and body bytes to OnHeader and OnBody, which feed an HttpReply that
 * writes to the sink. Both paths look at the TransferCancel between steps and leave ok false in
 * the outcome unless the data ended normally. The caller opens the sink beforehand and commits or
 * discards it afterwards.
 */
#include "DownloadTransfer.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "DownloadSink.h"
#include "FitxUtils.h"
#include "HexDigit.h"
#include "HttpReply.h"
#include "windows.h"

namespace {

constexpr long kConnectTimeoutMs = 15000;
constexpr long kLowSpeedSeconds = 30;  // a transfer that stalls this long fails
constexpr long kMaxRedirects = 5;
// The longest single wait for network activity; the waker of a cancel ends it sooner.
constexpr int kPollMs = 1000;
constexpr size_t kCopyChunk = 64 * 1024;

// A text shorter than the prefix fails at its closing zero, so nothing behind it is read.
bool StartsWithNoCase(const char* text, const char* prefix) {
  for (; *prefix != 0; ++text, ++prefix) {
    if (std::tolower(static_cast<unsigned char>(*text)) != std::tolower(static_cast<unsigned char>(*prefix))) {
      return false;
    }
  }
  return true;
}

// The path of a file:// address (percent escapes decoded), or the address
// itself when it is a plain path. False for a path that an escaped zero
// would cut short: whatever follows it must not silently fall away.
bool LocalPath(const char* address, DString& path) {
  if (!StartsWithNoCase(address, "file://")) {
    path = address;
    return true;
  }
  const char* p = address + 7;
  if (StartsWithNoCase(p, "localhost/")) p += 9;
  std::string decoded;
  for (; *p != 0; ++p) {
    // The second digit is read only after a valid first one, so a "%" at the end never leads past
    // the closing zero. "%41" gives 4 * 16 + 1 = 65, "A"; an incomplete escape such as "%4" is
    // kept as written.
    const int high = *p == '%' ? zw_text::HexDigitValue(p[1]) : -1;
    const int low = high >= 0 ? zw_text::HexDigitValue(p[2]) : -1;
    if (low >= 0) {
      decoded += static_cast<char>(high * 16 + low);
      p += 2;
    } else {
      decoded += *p;
    }
  }
  if (decoded.find('\0') != std::string::npos) return false;
  path = decoded.c_str();
  return true;
}

// The static's initialisation runs once even when several threads arrive together; the later ones
// wait for it.
void InitCurlOnce() {
  static const CURLcode status = curl_global_init(CURL_GLOBAL_DEFAULT);
  (void)status;
}

struct HttpContext {
  HttpReply* reply;
  TransferCancel* cancel;
};

// Returning anything but n makes curl end the transfer with a write error; that is how a cancel or
// a refused header stops it.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* context = static_cast<HttpContext*>(user);
  const size_t n = size * count;
  if (context->cancel->Requested()) return 0;
  return context->reply->Header(data, n) ? n : 0;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* context = static_cast<HttpContext*>(user);
  const size_t n = size * count;
  if (context->cancel->Requested()) return 0;
  return context->reply->Body(data, n) ? n : 0;
}

void Configure(CURL* easy, const char* address, HttpContext& context, uint32_t timeoutMs) {
  curl_easy_setopt(easy, CURLOPT_URL, address);
  // Both lists are needed: the second one keeps a redirect from leading to another scheme, such as
  // file.
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, kLowSpeedSeconds);
  // A status of 400 or more ends the transfer as an error instead of storing the server's error
  // page as the download.
  curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
  // Keeps curl from using signals for its timeouts, which would disturb a program with several
  // threads.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  // A trickle fast enough for the low-speed check still ends here.
  if (timeoutMs > 0) curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutMs));
  // The reply decodes its body itself, within the sink's limit.
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
  // Asking for an encoding would make curl unpack the body as well, and HttpReply would then try
  // to inflate plain bytes.
  curl_easy_setopt(easy, CURLOPT_HTTP_CONTENT_DECODING, 0L);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &context);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &context);
}

// Runs the one transfer of the multi handle to its end or to a cancel.
CURLcode RunMulti(CURLM* multi, TransferCancel& cancel) {
  // Starts at 1 so that the loop is entered; curl_multi_perform then sets the real count.
  int running = 1;
  while (running > 0) {
    if (cancel.Requested()) return CURLE_ABORTED_BY_CALLBACK;
    if (curl_multi_perform(multi, &running) != CURLM_OK) return CURLE_FAILED_INIT;
    if (running > 0 && curl_multi_poll(multi, nullptr, 0, kPollMs, nullptr) != CURLM_OK) {
      return CURLE_FAILED_INIT;
    }
  }
  // The multi handle reports the transfer's own result only through its message queue, not through
  // curl_multi_perform.
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
    if (message->msg == CURLMSG_DONE) return message->data.result;
  }
  return CURLE_GOT_NOTHING;
}

// The reply's own reason goes first: when the reply stopped the transfer, curl knows no more than
// that a write failed.
DString HttpError(CURL* easy, CURLcode result, const HttpReply& reply) {
  if (!reply.Error().IsEmpty()) return reply.Error();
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

// A file of the disk opened for reading without ever waiting: a pipe or a
// device would hold the download thread beyond any cancel.
int OpenRegularFile(const DString& path, DString& error) {
  const std::string native = zw_path::ToNative(TWideText(path));
  // O_NONBLOCK lets the open of a pipe without a writer return at once, and O_NOCTTY keeps a
  // terminal from becoming the controlling one.
  const int fd = open(native.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    error = "cannot open ";
    error << path;
    return -1;
  }
  // Asks the open descriptor, not the path, so the check holds for the very file that is read.
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    error = "not a regular file: ";
    error << path;
    return -1;
  }
  return fd;
}

}  // namespace

// The flag is set before the waker runs, so a woken transfer finds it. A request that comes before
// the waker is installed is seen by RunMulti's first check.
void TransferCancel::Request() {
  m_requested.store(true);
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_waker) m_waker();
}
void TransferCancel::SetWaker(std::function<void()> waker) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_waker = std::move(waker);
}

TransferOutcome TransferHttp(const char* address, DownloadSink& sink, TransferCancel& cancel, uint32_t timeoutMs) {
  InitCurlOnce();
  TransferOutcome outcome;
  std::unique_ptr<CURL, void (*)(CURL*)> easy(curl_easy_init(), curl_easy_cleanup);
  std::unique_ptr<CURLM, CURLMcode (*)(CURLM*)> multi(curl_multi_init(), curl_multi_cleanup);
  if (!easy || !multi) {
    outcome.error = "network unavailable";
    return outcome;
  }
  HttpReply reply(sink);
  HttpContext context{&reply, &cancel};
  Configure(easy.get(), address, context, timeoutMs);
  curl_multi_add_handle(multi.get(), easy.get());
  CURLM* waited = multi.get();
  cancel.SetWaker([waited] { curl_multi_wakeup(waited); });
  const CURLcode result = RunMulti(multi.get(), cancel);
  cancel.SetWaker(nullptr);
  // Tested first, since a cancel also shows up as an aborted or failed write, whose text would
  // mislead.
  if (cancel.Requested()) {
    outcome.error = "cancelled";
  } else if (result != CURLE_OK) {
    outcome.error = HttpError(easy.get(), result, reply);
  } else if (!reply.Finish()) {
    outcome.error = reply.Error();
  } else {
    outcome.mimeType = reply.MimeType();
    outcome.ok = true;
  }
  // The easy handle must leave the multi handle before either one is cleaned up.
  curl_multi_remove_handle(multi.get(), easy.get());
  return outcome;
}

// Reports no MIME type and takes no time limit; a cancel is noticed between chunks of kCopyChunk
// bytes.
TransferOutcome TransferLocal(const char* address, DownloadSink& sink, TransferCancel& cancel) {
  TransferOutcome outcome;
  DString path;
  if (!LocalPath(address, path)) {
    outcome.error = "invalid file address";
    return outcome;
  }
  const int source = OpenRegularFile(path, outcome.error);
  if (source < 0) return outcome;
  std::vector<char> buffer(kCopyChunk);
  for (;;) {
    if (cancel.Requested()) {
      outcome.error = "cancelled";
      break;
    }
    const ssize_t done = read(source, buffer.data(), buffer.size());
    // A read interrupted by a signal has moved no data; it is repeated, after another look at the
    // cancel flag.
    if (done < 0 && errno == EINTR) continue;
    if (done < 0) {
      outcome.error = "cannot read ";
      outcome.error << path;
      break;
    }
    if (done == 0) {
      outcome.ok = true;
      break;
    }
    if (!sink.Write(buffer.data(), static_cast<size_t>(done), outcome.error)) break;
  }
  close(source);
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
