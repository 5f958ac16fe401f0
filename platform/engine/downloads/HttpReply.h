// What an http reply hands the download service, piece by piece as the
// network brings it: header lines, then body bytes, decoded from their
// content encoding here (never by the transport) so that every byte that
// reaches the sink counts against its limit (internal to the download
// service).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "DString.h"

class DownloadSink;

class HttpReply {
 public:
  // The bytes go to sink, which must outlive this object.
  explicit HttpReply(DownloadSink& sink);
  ~HttpReply();
  HttpReply(const HttpReply&) = delete;
  HttpReply& operator=(const HttpReply&) = delete;

  // One header line as received (with or without its line break). A status
  // line starts a new reply (after a redirect). False, with the reason in
  // Error(), when the reply must not be read any further.
  bool Header(const char* line, size_t size);
  // Body bytes as sent; false, with the reason in Error(), to stop.
  bool Body(const char* data, size_t size);
  // After the last body byte: false when an encoded body ended early.
  bool Finish();

  const DString& Error() const { return m_error; }
  // "type/subtype" in lower case; empty when not given.
  const DString& MimeType() const { return m_mimeType; }

 private:
  class Decoder;
  bool TakeEncoding(const char* value, size_t size);
  bool TakeLength(const char* value, size_t size);

  DownloadSink& m_sink;
  std::unique_ptr<Decoder> m_decoder;  // null: the body is not encoded
  DString m_mimeType;
  DString m_error;
};
