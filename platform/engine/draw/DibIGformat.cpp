/*
 * Loads and saves bitmaps by file name or from memory, choosing the codec by extension alone and
 * never by the content. Each entry point takes the extension, maps it to a format, refuses what
 * has no codec, and then hands the bytes to a decoder or encoder that works on the object itself.
 * The file versions add reading or writing the whole file around that step. One text string
 * carries the failure reason through all stages, and it reaches the caller's error only on
 * failure. A failed load leaves the bitmap released.
 */
#include "DibIGformat.h"

#include <strings.h>

#include <cstring>
#include <vector>

#include "FicheroITV.h"
#include "Formats.h"
#include "Idioma.h"

namespace {

// Larger files are refused before they are read (no bitmap this engine
// takes needs more).
constexpr int64_t kMaxFileBytes = int64_t(512) << 20;

// kUnknown also covers names with no extension at all, since an empty string matches none of the
// tests in FormatOf.
enum class Format { kPng, kBmp, kCbmp, kJpeg, kSvg, kUnknown };

// The extension of a file name (without the dot), or of a bare extension.
std::string ExtensionOf(const char* name) {
  // Only a dot after the last separator of either kind counts: "maps.v2/plan" gives an empty
  // extension, "maps.v2/plan.PNG" gives "PNG". A text with neither dot nor separator, such as
  // "png", is taken as the extension itself, which lets callers pass either form.
  const char* dot = std::strrchr(name, '.');
  const char* slash = std::strrchr(name, '\\');
  const char* forward = std::strrchr(name, '/');
  if (forward > slash) slash = forward;
  if (dot == nullptr) return slash == nullptr ? std::string(name) : std::string();
  if (slash != nullptr && dot < slash) return std::string();
  return std::string(dot + 1);
}

Format FormatOf(const std::string& extension) {
  const char* e = extension.c_str();
  if (strcasecmp(e, "png") == 0) return Format::kPng;
  if (strcasecmp(e, "bmp") == 0) return Format::kBmp;
  if (strcasecmp(e, "cbmp") == 0) return Format::kCbmp;
  if (strcasecmp(e, "jpg") == 0 || strcasecmp(e, "jpeg") == 0 || strcasecmp(e, "jpe") == 0)
    return Format::kJpeg;
  if (strcasecmp(e, "svg") == 0) return Format::kSvg;
  return Format::kUnknown;
}

// The error text for a format that cannot be read or written; empty for a
// supported one.
std::string RefusalOf(Format format, const std::string& extension, const char* name) {
  // JPEG passes here because it can be read; Encode is where writing it is refused.
  if (format == Format::kSvg) return std::string("SVG bitmaps are not supported: ") + name;
  if (format == Format::kUnknown)
    return "Unknown bitmap file extension \"" + extension + "\": " + name;
  return std::string();
}

void SetError(DString* error, const std::string& text) {
  if (error != nullptr) *error = text.c_str();
}

// A file's failure in the user's language, with the system's own words for
// it where there are any.
std::string FileFailure(const char* key, const CDString& path, const DString& reason = DString()) {
  return TIdiomas::Global().Rellena(key, {DString(path), reason}).Get_str();
}

// An empty file succeeds with no bytes and is left for the decoder to judge. The size limit of 512
// MiB also keeps the int32_t cast in ReadBlock from overflowing.
bool ReadWholeFile(const CDString& path, std::vector<uint8_t>& bytes, std::string& error) {
  TFicheroITV file;
  DString openError;
  if (!file.Abre(DString(path), kFitxRead | kFitxBinary, &openError)) {
    error = FileFailure("{K311}", path, openError);
    return false;
  }
  const int64_t size = file.FileSize64();
  if (size < 0 || size > kMaxFileBytes) {
    error = FileFailure("{K314}", path);
    return false;
  }
  bytes.resize(size_t(size));
  if (size > 0 && !file.ReadBlock(bytes.data(), int32_t(size))) {
    error = FileFailure("{K320}", path);
    return false;
  }
  return true;
}

bool WriteWholeFile(const CDString& path, const std::string& bytes, std::string& error) {
  TFicheroITV file;
  DString openError;
  // Written through a temporary name, so a failure leaves no partial file.
  if (!file.Abre(DString(path), kFitxWrite | kFitxBinary | kFitxTempWrite, &openError)) {
    error = FileFailure("{K308}", path, openError);
    return false;
  }
  const bool written = file.WriteBlock(bytes.data(), static_cast<int32_t>(bytes.size()));
  DString closeError;
  // CierraEx stands first in the condition so that the file is closed even after a failed write,
  // and it is told whether the write succeeded. A failure with no system text gets the plain
  // message, otherwise the system's reason is included.
  if (!file.CierraEx(written, &closeError) || !written) {
    error = closeError.IsEmpty() ? FileFailure("{K321}", path) : FileFailure("{K309}", path, closeError);
    return false;
  }
  return true;
}

bool Decode(Format format, const uint8_t* data, size_t size, TDibIG& out, std::string& error) {
  static const uint8_t kNothing = 0;
  // An empty vector may return a null data pointer, so the decoders get a valid address with size
  // 0 instead.
  if (data == nullptr) {
    data = &kNothing;
    size = 0;
  }
  if (format == Format::kPng) return zw_draw::DecodePng(data, size, out, error);
  if (format == Format::kBmp) return zw_draw::DecodeBmp(data, size, out, error);
  if (format == Format::kJpeg) return zw_draw::DecodeJpeg(data, size, out, error);
  // What remains is taken as CBMP, so callers must have stopped kSvg and kUnknown with RefusalOf
  // first.
  return zw_draw::DecodeCbmp(data, size, out, error);
}

bool Encode(Format format, const TDibIG& bitmap, std::string& out, std::string& error) {
  if (format == Format::kPng) return zw_draw::EncodePng(bitmap, out, error);
  if (format == Format::kBmp) return zw_draw::EncodeBmp(bitmap, out, error);
  if (format == Format::kJpeg) {
    error = TIdiomas::Global().NombreMotor("JPEG bitmaps are read only").Get_str();
    return false;
  }
  return zw_draw::EncodeCbmp(bitmap, out, error);
}

}  // namespace

bool TDibIGformat::Lee(const CDString& path, DString* error) {
  Libera();
  const std::string extension = ExtensionOf(path.Get_str());
  const Format format = FormatOf(extension);
  std::string text = RefusalOf(format, extension, path.Get_str());
  std::vector<uint8_t> bytes;
  if (text.empty() && ReadWholeFile(path, bytes, text)) {
    if (Decode(format, bytes.data(), bytes.size(), *this, text)) return true;
    // Decoder messages don't know the file, so the path is put in front; the refusal and read
    // failures were already given it.
    text = std::string(path.Get_str()) + ": " + text;
  }
  // A decoder may have filled part of the bitmap before failing.
  Libera();
  SetError(error, text);
  return false;
}

bool TDibIGformat::LeeMemoria(const void* data, size_t size, const char* extension,
                              DString* error) {
  Libera();
  // A null extension becomes an empty one and ends as an unknown format.
  const char* name = extension != nullptr ? extension : "";
  const std::string ext = ExtensionOf(name);
  const Format format = FormatOf(ext);
  std::string text = RefusalOf(format, ext, name);
  if (text.empty() && Decode(format, static_cast<const uint8_t*>(data), size, *this, text))
    return true;
  Libera();
  SetError(error, text);
  return false;
}

bool TDibIGformat::Guarda(const CDString& path, DString* error) const {
  std::string bytes;
  std::string text;
  // Encoding finishes in memory before the file is opened, so a bitmap that can't be encoded never
  // touches an existing file. GuardaMemoria takes the whole path as its extension and sets the
  // error itself.
  if (!GuardaMemoria(bytes, path.Get_str(), error)) return false;
  if (WriteWholeFile(path, bytes, text)) return true;
  SetError(error, text);
  return false;
}

bool TDibIGformat::GuardaMemoria(std::string& out, const char* extension, DString* error) const {
  const char* name = extension != nullptr ? extension : "";
  const std::string ext = ExtensionOf(name);
  const Format format = FormatOf(ext);
  std::string text = RefusalOf(format, ext, name);
  if (text.empty() && Encode(format, *this, out, text)) return true;
  SetError(error, text);
  return false;
}

namespace zw_draw {

bool StraightCopy32(const TDibIG& bitmap, TDibIG& out) {
  // The negative height makes the copy top-down, so row 0 is the top one whatever the order of the
  // source.
  if (!out.Crea(bitmap.Width(), -bitmap.AbsHeight(), 32)) return false;
  const TRectIG all(0, 0, bitmap.Width(), bitmap.AbsHeight());
  out.StretchDIBits(all, all, bitmap);
  // Comes after the copy, so that encoders without an alpha channel get plain colours rather than
  // ones already scaled by alpha.
  out.Cancel_PreMultiplied();
  return true;
}

}  // namespace zw_draw
