#include "HttpReply.h"

#include <zlib.h>

#include <cctype>
#include <cstring>
#include <string>

#include "DownloadSink.h"

namespace {

constexpr size_t kInflateChunk = 16 * 1024;
// zlib's window bits, plus 32: a gzip or a zlib header, told apart by it.
constexpr int kAnyHeaderWindow = 15 + 32;
constexpr char kTooLarge[] = "reply too large";

std::string Lower(const char* text, size_t size) {
  std::string out(text, size);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The value of "Name: value" when the line has that name (any case),
// without surrounding blanks and the line break.
bool HeaderValue(const char* line, size_t size, const char* name, const char*& value, size_t& valueSize) {
  const size_t nameSize = std::strlen(name);
  if (size <= nameSize || line[nameSize] != ':' || Lower(line, nameSize) != name) return false;
  size_t begin = nameSize + 1, end = size;
  while (begin < end && (line[begin] == ' ' || line[begin] == '\t')) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(line[end - 1]))) --end;
  value = line + begin;
  valueSize = end - begin;
  return true;
}

// "Image/PNG; charset=x" gives "image/png".
DString NormalizedMime(const char* value, size_t size) {
  std::string mime;
  for (size_t i = 0; i < size && value[i] != ';'; ++i) {
    if (value[i] != ' ' && value[i] != '\t' && value[i] != 0) mime += value[i];
  }
  return DString(Lower(mime.data(), mime.size()).c_str());
}

}  // namespace

// Inflates a gzip or zlib body into the sink, a chunk at a time, so that an
// endless or enormous unpacked body stops at the sink's limit.
class HttpReply::Decoder {
 public:
  Decoder() { m_ready = inflateInit2(&m_stream, kAnyHeaderWindow) == Z_OK; }
  ~Decoder() {
    if (m_ready) inflateEnd(&m_stream);
  }
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;

  bool Feed(const char* data, size_t size, DownloadSink& sink, DString& error) {
    if (!m_ready) {
      error = "cannot decode the reply";
      return false;
    }
    if (m_ended) return size == 0 || Damaged(error);
    m_stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    m_stream.avail_in = static_cast<uInt>(size);
    unsigned char out[kInflateChunk];
    do {
      m_stream.next_out = out;
      m_stream.avail_out = sizeof out;
      const int status = inflate(&m_stream, Z_NO_FLUSH);
      if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) return Damaged(error);
      const size_t produced = sizeof out - m_stream.avail_out;
      if (produced > 0 && !sink.Write(out, produced, error)) return false;
      if (status == Z_STREAM_END) {
        m_ended = true;
        return m_stream.avail_in == 0 || Damaged(error);
      }
      if (status == Z_BUF_ERROR && produced == 0) break;
    } while (m_stream.avail_in > 0 || m_stream.avail_out == 0);
    return true;
  }
  bool Ended() const { return m_ended; }

 private:
  static bool Damaged(DString& error) {
    error = "the reply's encoding is damaged";
    return false;
  }

  z_stream m_stream{};
  bool m_ready = false;
  bool m_ended = false;
};

HttpReply::HttpReply(DownloadSink& sink) : m_sink(sink) {}

HttpReply::~HttpReply() = default;

bool HttpReply::Header(const char* line, size_t size) {
  if (size >= 5 && std::memcmp(line, "HTTP/", 5) == 0) {
    // A new reply: what an earlier one (a redirect) said no longer holds.
    m_decoder.reset();
    m_mimeType = "";
    return true;
  }
  const char* value = nullptr;
  size_t valueSize = 0;
  if (HeaderValue(line, size, "content-type", value, valueSize)) {
    m_mimeType = NormalizedMime(value, valueSize);
    return true;
  }
  if (HeaderValue(line, size, "content-encoding", value, valueSize)) return TakeEncoding(value, valueSize);
  if (HeaderValue(line, size, "content-length", value, valueSize)) return TakeLength(value, valueSize);
  return true;
}

bool HttpReply::TakeEncoding(const char* value, size_t size) {
  const std::string coding = Lower(value, size);
  if (coding.empty() || coding == "identity") return true;
  if (m_decoder == nullptr && (coding == "gzip" || coding == "x-gzip" || coding == "deflate")) {
    m_decoder = std::make_unique<Decoder>();
    return true;
  }
  m_error = "unsupported content encoding";
  return false;
}

// A length announced beyond the limit is refused before any byte comes.
bool HttpReply::TakeLength(const char* value, size_t size) {
  uint64_t length = 0;
  for (size_t i = 0; i < size; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(value[i]))) return true;  // not a length: the body decides
    if (length > (UINT64_MAX - 9) / 10) length = UINT64_MAX;
    else length = length * 10 + static_cast<uint64_t>(value[i] - '0');
  }
  if (length <= m_sink.Limit()) return true;
  m_error = kTooLarge;
  return false;
}

bool HttpReply::Body(const char* data, size_t size) {
  if (m_decoder != nullptr) return m_decoder->Feed(data, size, m_sink, m_error);
  return m_sink.Write(data, size, m_error);
}

bool HttpReply::Finish() {
  if (m_decoder == nullptr || m_decoder->Ended()) return true;
  m_error = "the reply's encoding is damaged";
  return false;
}
