#include "PDAUIEngineStyle.h"

#include <cstring>

#include "FicheroITV.h"

namespace {

const char* const kSuffixes[TPDAUIEngineStyle::kStateCount] = {"", "Pressed", "Disabled", "Focus", "Hover"};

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

void TPDAUIEngineStyle::Write(TFicheroITV& stream) const {
  for (const TPDAUIEngineBorder& b : borders) b.Write(stream);
  padding.Write(stream);
  margin.Write(stream);
  for (const TColorIG& c : foregrounds) stream << static_cast<unsigned long>(c.GetRGB());
  for (const TPDAUIEngineBackground& b : backgrounds) b.Write(stream);
}
