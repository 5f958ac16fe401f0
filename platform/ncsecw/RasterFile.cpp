/*
 * Packs a raster header and its pixels into one byte string, and unpacks such a string again.
 * Encoding appends the fields in a fixed order. Decoding walks the same order through a
 * bounds-checked cursor, tests the ranges of the header, and accepts the pixel block when its
 * length matches exactly. The two orders must change together.
 */
#include "RasterFile.h"

#include <cstring>

namespace zw_ncsecw {

namespace {

constexpr char kMagic[4] = {'Z', 'R', 'S', 'T'};
constexpr int32_t kMaxSide = 65535;
constexpr uint16_t kMaxBands = 8;

template <class T>
void Put(std::string& out, T value) {
  char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));  // the build machines are little-endian
  out.append(bytes, sizeof(T));
}

void PutText(std::string& out, const std::string& text) {
  // The length must fit its 16-bit prefix, so a longer text is cut to its first 65535 bytes.
  const uint16_t n = static_cast<uint16_t>(text.size() > 0xFFFF ? 0xFFFF : text.size());
  Put(out, n);
  out.append(text, 0, n);
}

// Reads the bytes in order; every read is checked against the end.
class Reader {
 public:
  explicit Reader(const std::string& bytes) : m_bytes(bytes) {}
  template <class T>
  bool Get(T& value) {
    // m_pos never passes the end, so the subtraction cannot wrap below zero.
    if (m_bytes.size() - m_pos < sizeof(T)) return false;
    std::memcpy(&value, m_bytes.data() + m_pos, sizeof(T));
    m_pos += sizeof(T);
    return true;
  }
  bool GetText(std::string& text) {
    uint16_t n = 0;
    if (!Get(n) || m_bytes.size() - m_pos < n) return false;
    text.assign(m_bytes, m_pos, n);
    m_pos += n;
    return true;
  }
  size_t Left() const { return m_bytes.size() - m_pos; }
  const char* Here() const { return m_bytes.data() + m_pos; }

 private:
  // Held by reference, so the string must outlive the reader.
  const std::string& m_bytes;
  size_t m_pos = 0;
};

bool ReadHeader(Reader& in, RasterHeader& h) {
  char magic[4];
  uint16_t reserved = 0;
  if (!in.Get(magic) || std::memcmp(magic, kMagic, 4) != 0) return false;
  if (!in.Get(h.width) || !in.Get(h.height) || !in.Get(h.bands) || !in.Get(reserved)) return false;
  if (!in.Get(h.cellSizeX) || !in.Get(h.cellSizeY) || !in.Get(h.originX) || !in.Get(h.originY)) return false;
  if (!in.GetText(h.datum) || !in.GetText(h.projection)) return false;
  return h.width >= 1 && h.width <= kMaxSide && h.height >= 1 && h.height <= kMaxSide && h.bands >= 1 &&
         h.bands <= kMaxBands;
}

}  // namespace

std::string EncodeRaster(const RasterHeader& header, const std::vector<uint8_t>& pixels) {
  std::string out(kMagic, 4);
  Put(out, header.width);
  Put(out, header.height);
  Put(out, header.bands);
  Put(out, uint16_t{0});
  Put(out, header.cellSizeX);
  Put(out, header.cellSizeY);
  Put(out, header.originX);
  Put(out, header.originY);
  PutText(out, header.datum);
  PutText(out, header.projection);
  out.append(reinterpret_cast<const char*>(pixels.data()), pixels.size());
  return out;
}

// On false, out.header may already hold fields that were read before the failure.
bool DecodeRaster(const std::string& bytes, Raster& out) {
  Reader in(bytes);
  if (!ReadHeader(in, out.header)) return false;
  // Widened before multiplying: 65535 x 65535 x 8 is about 34 billion, past 32 bits.
  const size_t size = static_cast<size_t>(out.header.width) * static_cast<size_t>(out.header.height) *
                      out.header.bands;
  // Equality refuses both a short file and trailing bytes: 2 x 3 pixels of 3 bands need exactly
  // 18.
  if (in.Left() != size) return false;
  out.pixels.assign(in.Here(), in.Here() + size);
  return true;
}

}  // namespace zw_ncsecw
