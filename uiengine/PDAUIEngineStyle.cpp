#include "PDAUIEngineStyle.h"

#include <cstring>
#include <type_traits>

#include "FicheroITV.h"

namespace {

const char* const kSuffixes[TPDAUIEngineStyle::kStateCount] = {"", "Pressed", "Disabled", "Focus", "Hover"};

// A page repeats a few looks: the elements of one kind that the skin gives
// no look of their own carry the same style record. The records without
// image names that this thread decoded last are kept beside their bytes and
// the scale they were decoded at, and a repeat copies the values instead of
// decoding them again. A record with a name looks its bitmaps up, and is
// always decoded.
template <int kBytes>
class DecodedRecordMemo {
 public:
  // The style read from the same bytes at the same scale, or null. Looks
  // mostly follow each other in the same order again (a label, a button, a
  // canvas, a label ...): the search starts at the entry that came after
  // the last one found the time before.
  const TPDAUIEngineStyle* Find(const unsigned char* bytes, float scale) {
    for (int n = 0, i = m_follower[m_last]; n < kEntries; ++n, i = (i + 1) % kEntries) {
      const Entry& e = m_entries[i];
      if (!e.used || e.scale != scale || std::memcmp(e.bytes, bytes, kBytes) != 0) continue;
      Follow(i);
      return &e.style;
    }
    return nullptr;
  }
  // The slot for a record just decoded, which the caller fills with its style.
  TPDAUIEngineStyle& Keep(const unsigned char* bytes, float scale) {
    Entry& e = m_entries[m_next];
    Follow(m_next);
    m_next = (m_next + 1) % kEntries;
    e.used = true;
    e.scale = scale;
    std::memcpy(e.bytes, bytes, kBytes);
    return e.style;
  }

 private:
  static constexpr int kEntries = 8;
  struct Entry {
    bool used = false;
    float scale = 0.0f;
    unsigned char bytes[kBytes] = {};
    TPDAUIEngineStyle style;
  };
  // Entry i came after the entry used last.
  void Follow(int i) {
    m_follower[m_last] = i;
    m_last = i;
  }

  Entry m_entries[kEntries];
  int m_next = 0;
  // The entry used last, and for each entry the one used after it.
  int m_last = 0;
  int m_follower[kEntries] = {};
};

}  // namespace

const char* TPDAUIEngineStyle::StateSuffix(int state) {
  return state >= 0 && state < kStateCount ? kSuffixes[state] : "";
}

int TPDAUIEngineStyle::StateOf(const char* name, const char* base) {
  const size_t n = std::strlen(base);
  if (std::strncmp(name, base, n) != 0) return -1;
  for (int s = 0; s < kStateCount; ++s) {
    if (std::strcmp(name + n, kSuffixes[s]) == 0) return s;
  }
  return -1;
}

bool TPDAUIEngineStyle::SetAttribute(const char* name, const char* value,
                                     TPDAUIEngineResourceManager* resources) {
  if (name == nullptr || value == nullptr) return false;
  if (const int s = StateOf(name, "border"); s >= 0) {
    borders[s].Parse(DString(value));
    if (s == kNormal) {
      for (int i = 1; i < kStateCount; ++i) borders[i] = borders[kNormal];
    }
    return true;
  }
  if (const int s = StateOf(name, "foreground"); s >= 0) {
    foregrounds[s].DecodeFromString(value);
    if (s == kNormal) {
      for (int i = 1; i < kStateCount; ++i) foregrounds[i] = foregrounds[kNormal];
    }
    return true;
  }
  if (const int s = StateOf(name, "background"); s >= 0) {
    backgrounds[s].Parse(DString(value), resources);
    if (s == kNormal) {
      for (int i = 1; i < kStateCount; ++i) backgrounds[i] = backgrounds[kNormal];
    }
    return true;
  }
  return false;
}

void TPDAUIEngineStyle::Read(TFicheroITV& stream, TPDAUIEngineResourceManager* resources) {
  if (ReadNameless(stream)) return;
  // Borders, padding, margin and foregrounds have fixed sizes: from a memory
  // stream they come in one block, decoded at one scale.
  if (const unsigned char* bytes = stream.TakeDirectSpan(kFixedRecordBytes)) {
    DecodeFixed(bytes, CacheScale());
  } else {
    for (TPDAUIEngineBorder& b : borders) b.Read(stream);
    padding.Read(stream);
    margin.Read(stream);
    for (TColorIG& c : foregrounds) {
      unsigned long value = 0;
      stream >> value;
      c = TColorIG(static_cast<uint32_t>(value));
    }
  }
  for (TPDAUIEngineBackground& b : backgrounds) b.Read(stream, resources);
}

void TPDAUIEngineStyle::DecodeFixed(const unsigned char* bytes, float scale) {
  for (TPDAUIEngineBorder& b : borders) {
    b.Decode(bytes, scale);
    bytes += TPDAUIEngineBorder::kRecordBytes;
  }
  padding.Decode(bytes, scale);
  bytes += TPDAUIEnginePadding::kRecordBytes;
  margin.Decode(bytes, scale);
  bytes += TPDAUIEngineMargin::kRecordBytes;
  for (TColorIG& c : foregrounds) {
    c = TColorIG(LittleEndian32(bytes));
    bytes += 4;
  }
}

bool TPDAUIEngineStyle::ReadNameless(TFicheroITV& stream) {
  const unsigned char* bytes = stream.PeekDirectSpan(kNamelessRecordBytes);
  if (bytes == nullptr) return false;
  const unsigned char* run = bytes + kFixedRecordBytes;
  for (int s = 0; s < kStateCount; ++s, run += TPDAUIEngineBackground::kNamelessRecordBytes) {
    if (!TPDAUIEngineBackground::IsNamelessRecord(run)) return false;
  }
  static thread_local DecodedRecordMemo<kNamelessRecordBytes> t_memo;
  const float scale = CacheScale();
  if (const TPDAUIEngineStyle* read = t_memo.Find(bytes, scale)) {
    TakeNamelessRecord(*read);
    stream.TakeDirectSpan(kNamelessRecordBytes);
    return true;
  }
  DecodeFixed(bytes, scale);
  stream.TakeDirectSpan(kFixedRecordBytes);
  for (TPDAUIEngineBackground& b : backgrounds) b.Read(stream, nullptr);
  t_memo.Keep(bytes, scale).TakeNamelessRecord(*this);
  return true;
}

void TPDAUIEngineStyle::TakeNamelessRecord(const TPDAUIEngineStyle& read) {
  // Every element of a compiled page comes this way: the plain parts are
  // copied as blocks of a known size.
  static_assert(std::is_trivially_copyable_v<TPDAUIEngineBorder>, "borders copy as bytes");
  static_assert(std::is_trivially_copyable_v<TColorIG>, "colours copy as bytes");
  static_assert(std::is_trivially_copyable_v<TPDAUIEngineMargin>, "the margin copies as bytes");
  std::memcpy(borders, read.borders, sizeof borders);
  std::memcpy(foregrounds, read.foregrounds, sizeof foregrounds);
  for (int s = 0; s < kStateCount; ++s) backgrounds[s].TakeNamelessRecord(read.backgrounds[s]);
  std::memcpy(padding.pixels, read.padding.pixels, sizeof padding.pixels);
  std::memcpy(padding.raw, read.padding.raw, sizeof padding.raw);
  std::memcpy(padding.unit, read.padding.unit, sizeof padding.unit);
  margin = read.margin;
}

void TPDAUIEngineStyle::Write(TFicheroITV& stream) const {
  for (const TPDAUIEngineBorder& b : borders) b.Write(stream);
  padding.Write(stream);
  margin.Write(stream);
  for (const TColorIG& c : foregrounds) stream << static_cast<unsigned long>(c.GetRGB());
  for (const TPDAUIEngineBackground& b : backgrounds) b.Write(stream);
}
