// The element's record in the compiled skin cache, and copying one element
// into another.
#include <cstring>
#include <string>

#include "FicheroITV.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineElement.h"
#include "PDAUIEngineRecordText.h"
#include "InternedTexts.h"
#include "elements/PDAUIEngineElementPage.h"

namespace {

constexpr unsigned char kRecordMark = 42;
// Texts of compiled records share the process's table of interned texts up
// to this many texts, so that the names of the code always find room.
constexpr int kMaxSharedRecordTexts = DString::kMaxInternedTexts * 3 / 4;
// A record's text: a 16-bit length, the characters and a terminator.
constexpr int32_t kTextLengthBytes = 2;

// The shared texts of the last compiled page this thread read, in the
// order they came: a page read again finds each text at its place without
// looking it up in the table. A hit is checked against the characters.
// Room for the texts of a large page (a 200-element page has some 600).
struct RecentRecordText {
  int32_t length = 0;
  DString text;
  // The characters of text.
  const char* chars = nullptr;
};
constexpr uint32_t kRecentRecordTexts = 2048;
struct RecentRecordTexts {
  RecentRecordText texts[kRecentRecordTexts];
};
// The thread's texts, freed with the thread, and a plain pointer to them
// that each text reaches without the thread's first-use check.
thread_local RecentRecordTexts t_recentTexts;
thread_local RecentRecordText* t_recent = nullptr;
thread_local uint32_t t_textsRead = 0;

DString CacheImageName(const DString& image) {
  DString name(image);
  name.Sustituye(".bmp", ".cbmp");
  return name;
}

}  // namespace

void TPDAUIEngineElement::WriteCache(TFicheroITV& stream) {
  stream << kRecordMark << tagName << id;
  for (const LengthField& l : kLengthFields) stream << static_cast<unsigned char>(this->*l.unit);
  for (const LengthField& l : kLengthFields) {
    const int32_t value = this->*l.unit == 0 ? PixelsToCache(this->*l.pixels) : this->*l.pixels;
    stream << static_cast<int>(value);
  }
  style.Write(stream);
  stream << static_cast<unsigned char>(pack) << static_cast<unsigned char>(align);
  TPDAUIEngineFontDescription stored = font;
  stored.size = StoredFontSize(font.size);
  stored.Write(stream);
  shortcut.Write(stream);
  stream << static_cast<unsigned char>(visible) << static_cast<unsigned char>(enabled)
         << static_cast<unsigned char>(flex) << static_cast<unsigned char>(colspan)
         << static_cast<unsigned char>(rowspan);
  stream << CacheImageName(image) << label << onCommand << onCommandSound << onContextMenuCommand;
  stream << static_cast<unsigned int>(timerInterval) << isFocusable << isClickable << className;
  stream << allowMouseDownAfterPopupClose << avoidPaddingRescale << avoidMarginRescale;
  stream << catchMouseEventsAlways << elementScale << propagateState;
}

void zw_records::BeginPage() {
  t_textsRead = 0;
}

void zw_records::ReadSharedText(TFicheroITV& stream, DString& text) {
  const unsigned char* head = stream.PeekDirectSpan(kTextLengthBytes);
  const int32_t length = head != nullptr ? LittleEndian16(head) : 0;
  const int32_t whole = kTextLengthBytes + length + 1;
  const bool shareable = length > 0 && length <= static_cast<int32_t>(DString::kMaxInternedLength);
  const unsigned char* bytes = shareable ? stream.PeekDirectSpan(whole) : nullptr;
  const char* chars = bytes != nullptr ? reinterpret_cast<const char*>(bytes + kTextLengthBytes) : nullptr;
  // A text without its terminator is the plain read's to report.
  if (chars == nullptr || chars[length] != 0) {
    stream >> text;
    return;
  }
  const size_t n = static_cast<size_t>(length);
  if (t_recent == nullptr) t_recent = t_recentTexts.texts;
  RecentRecordText& recent = t_recent[t_textsRead % kRecentRecordTexts];
  // A kept text holds no zero byte: characters equal to it hold none either.
  const bool kept = recent.length == length && std::memcmp(recent.chars, chars, n) == 0;
  // One with a zero byte inside is the plain read's to cut at that byte.
  if (!kept && std::memchr(chars, 0, n) != nullptr) {
    stream >> text;
    return;
  }
  stream.TakeDirectSpan(whole);
  ++t_textsRead;
  if (!kept) {
    // Within its share of the table a text is interned; past it, copied.
    recent.text = InternText(chars, n, DString::kMaxInternedLength, kMaxSharedRecordTexts) != nullptr
                      ? DString::Interned(chars, n)
                      : DString(std::string(chars, n).c_str());
    recent.length = length;
    recent.chars = recent.text.Get_str();
  }
  text = recent.text;
}

// The record's bounds and limits: a unit byte per length, then the values
// four bytes each, taken in one block from a memory stream.
void TPDAUIEngineElement::ReadLengths(TFicheroITV& stream) {
  constexpr int kBytes = kLengthFieldCount * 5;
  if (const unsigned char* span = stream.TakeDirectSpan(kBytes)) {
    DecodeLengths(span);
    return;
  }
  unsigned char bytes[kBytes];
  for (int i = 0; i < kLengthFieldCount; ++i) stream >> bytes[i];
  for (int i = 0; i < kLengthFieldCount; ++i) {
    int value = 0;
    stream >> value;
    for (int b = 0; b < 4; ++b) bytes[kLengthFieldCount + 4 * i + b] = static_cast<unsigned char>(value >> (8 * b));
  }
  DecodeLengths(bytes);
}

// In the order of kLengthFields, named one by one: this runs for every
// element of a compiled page.
void TPDAUIEngineElement::DecodeLengths(const unsigned char* bytes) {
  const float scale = CacheScale();
  int i = 0;
  auto decode = [&](int32_t& pixels, int32_t& raw, int32_t& unit) {
    unit = bytes[i] < kUnitCount ? bytes[i] : 0;
    const int32_t value = BoundSkinLength(static_cast<int32_t>(LittleEndian32(bytes + kLengthFieldCount + 4 * i)));
    raw = value;
    pixels = unit == 0 ? PixelsFromCache(value, scale) : value;
    ++i;
  };
  decode(x, rawLeft, leftUnit);
  decode(y, rawTop, topUnit);
  decode(width, rawWidth, widthUnit);
  decode(height, rawHeight, heightUnit);
  decode(minimumHeight, rawMinimumHeight, minimumHeightUnit);
  decode(minimumWidth, rawMinimumWidth, minimumWidthUnit);
  decode(maximumHeight, rawMaximumHeight, maximumHeightUnit);
  decode(maximumWidth, rawMaximumWidth, maximumWidthUnit);
}

void TPDAUIEngineElement::ReadRecord(TFicheroITV& stream) {
  zw_records::ReadText(stream, id);
  ReadLengths(stream);
  TPDAUIEngineResourceManager* resources = page != nullptr ? &page->resources : nullptr;
  // Bitmaps of the backgrounds are looked up once the record is whole.
  style.Read(stream, nullptr);
  unsigned char packByte = 0, alignByte = 0;
  stream >> packByte >> alignByte;
  pack = packByte;
  align = alignByte;
  font.Read(stream, &ScreenFontSize);
  shortcut.Read(stream);
  unsigned char bytes[5] = {};
  if (!stream.TakeDirectBytes(bytes, sizeof bytes)) {
    for (unsigned char& b : bytes) stream >> b;
  }
  visible = bytes[0] != 0;
  enabled = bytes[1] != 0;
  flex = bytes[2];
  colspan = bytes[3];
  rowspan = bytes[4];
  for (DString* text : {&image, &label, &onCommand, &onCommandSound, &onContextMenuCommand}) {
    zw_records::ReadText(stream, *text);
  }
  ReadTimerAndFocus(stream);
  zw_records::ReadText(stream, className);
  ReadClosingFlags(stream);
  if (resources != nullptr) {
    for (TPDAUIEngineBackground& b : style.backgrounds) {
      if (!b.imageName.IsEmpty()) b.bitmap = resources->GetBitmap(b.imageName.Get_str());
    }
  }
}

// The timer interval and two flags: one block from a memory stream.
void TPDAUIEngineElement::ReadTimerAndFocus(TFicheroITV& stream) {
  if (const unsigned char* span = stream.TakeDirectSpan(6)) {
    timerInterval = LittleEndian32(span);
    isFocusable = span[4] != 0;
    isClickable = span[5] != 0;
    return;
  }
  unsigned int interval = 0;
  stream >> interval >> isFocusable >> isClickable;
  timerInterval = interval;
}

// The record's last flags and the element's scale: one block from a memory
// stream.
void TPDAUIEngineElement::ReadClosingFlags(TFicheroITV& stream) {
  if (const unsigned char* span = stream.TakeDirectSpan(9)) {
    allowMouseDownAfterPopupClose = span[0] != 0;
    avoidPaddingRescale = span[1] != 0;
    avoidMarginRescale = span[2] != 0;
    catchMouseEventsAlways = span[3] != 0;
    const uint32_t bits = LittleEndian32(span + 4);
    std::memcpy(&elementScale, &bits, sizeof elementScale);
    propagateState = span[8] != 0;
    return;
  }
  stream >> allowMouseDownAfterPopupClose >> avoidPaddingRescale >> avoidMarginRescale;
  stream >> catchMouseEventsAlways >> elementScale >> propagateState;
}

void TPDAUIEngineElement::CopyFrom(const TPDAUIEngineElement& other) {
  id = other.id;
  engine = other.engine;
  page = other.page;
  for (const LengthField& l : kLengthFields) {
    this->*l.pixels = other.*l.pixels;
    this->*l.raw = other.*l.raw;
    this->*l.unit = other.*l.unit;
  }
  flex = other.flex;
  colspan = other.colspan;
  rowspan = other.rowspan;
  pack = other.pack;
  align = other.align;
  visible = other.visible;
  enabled = other.enabled;
  label = other.label;
  onCommand = other.onCommand;
  onCommandSound = other.onCommandSound;
  onContextMenuCommand = other.onContextMenuCommand;
  timerInterval = other.timerInterval;
  imageBitmap = other.imageBitmap;
  font = other.font;
  isFocusable = other.isFocusable;
  isClickable = other.isClickable;
  // The padding's links stay this element's.
  TPDAUIEngine* paddingEngine = style.padding.engine;
  style = other.style;
  style.padding.engine = paddingEngine;
  style.padding.element = this;
  image = other.image;
  className = other.className;
  allowMouseDownAfterPopupClose = other.allowMouseDownAfterPopupClose;
  avoidPaddingRescale = other.avoidPaddingRescale;
  avoidMarginRescale = other.avoidMarginRescale;
  catchMouseEventsAlways = other.catchMouseEventsAlways;
  elementScale = other.elementScale;
  propagateState = other.propagateState;
  shortcut.ctrl = other.shortcut.ctrl;
  shortcut.alt = other.shortcut.alt;
  shortcut.shift = other.shortcut.shift;
  shortcut.key = other.shortcut.key;
  shortcut.text = other.shortcut.text;
  shortcut.font = other.shortcut.font;
}

TPDAUIEngineElement* TPDAUIEngineElement::Clone() {
  if (engine == nullptr) return nullptr;
  // The copy takes this element's id: it is not named on the way.
  TPDAUIEngineElement* copy = engine->CreateElementForRecord(tagName);
  if (copy == nullptr) return nullptr;
  copy->CopyFrom(*this);
  return copy;
}
