// Typed and pasted text through the coordinate and duration parsers: they
// never fail, every field keeps to its digits, and a filled coordinate's
// rebuilt text is read back as the same notation with the same fields.
#include <cstddef>
#include <cstdint>
#include <string>

#include "pages/dialogs/CoordinateText.h"
#include "pages/dialogs/TimeText.h"

namespace {

void Coordinates(const std::string& text) {
  const TCoordinateText::Fields fields = TCoordinateText::Split(text);
  const int boxes = TCoordinateText::BoxCount(fields.format);
  for (int i = 0; i < boxes; ++i) {
    const int digits = TCoordinateText::MaxDigits(fields.format, i, fields.northSouth);
    if (static_cast<int>(fields.boxes[i].size()) > digits) __builtin_trap();
  }
  static const char* const kHemispheres[2][2] = {{"E", "W"}, {"N", "S"}};
  const std::string h = kHemispheres[fields.northSouth ? 1 : 0][fields.hemisphere];
  TCoordinateText::Check(fields.format, fields.boxes, h);
  const std::string rebuilt = TCoordinateText::Build(fields.format, fields.boxes, h, "\xC2\xBA");
  if (!fields.filled || fields.format == TCoordinateText::kFreeText) return;
  // Fields made only of digits come back as they were.
  for (int i = 0; i < boxes; ++i) {
    if (fields.boxes[i].find_first_not_of("0123456789") != std::string::npos) return;
  }
  const TCoordinateText::Fields again = TCoordinateText::Split(rebuilt);
  if (again.format != fields.format || !again.filled) __builtin_trap();
  for (int i = 0; i < boxes; ++i) {
    if (again.boxes[i] != fields.boxes[i]) __builtin_trap();
  }
}

void Duration(const std::string& text) {
  const TTimeText::Fields fields = TTimeText::Split(text);
  if (!fields.filled) return;
  const std::string hours = TTimeText::PadHours(fields.parts[0], 3);
  const std::string minutes = TTimeText::PadField(fields.parts[1], 2);
  const std::string seconds = TTimeText::PadField(fields.parts[2], 2);
  if (hours.size() > 3 || minutes.size() != 2 || seconds.size() != 2) __builtin_trap();
  const std::string error = TTimeText::Check(hours, minutes, seconds);
  // A valid duration joins back into three parts.
  if (error.empty() && !TTimeText::Split(TTimeText::Join(hours, minutes, seconds)).filled) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  Coordinates(text);
  Duration(text);
  return 0;
}
