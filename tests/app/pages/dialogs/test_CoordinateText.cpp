// The coordinate notations: recognition, the fields a text splits into,
// the range checks and the text rebuilt from the fields.
#include <gtest/gtest.h>

#include <string>

#include "pages/dialogs/CoordinateText.h"

namespace {

using F = TCoordinateText::Format;
// The degree sign as UTF-8 text carries the byte 186.
const std::string kDeg = "\xC2\xBA";

// One text and the fields Split must make of it. Notations with fewer than four fields leave the
// rest of the boxes empty.
struct SplitCase {
  std::string text;
  F format;
  // False when the text gives no fields. The format can still be recognised then: "-5º 7' W"
  // counts as decimal minutes, yet its boxes stay empty.
  bool filled;
  const char* boxes[4];
  // An index, 0 for N or E and 1 for S or W. It stays 0 when nothing was filled, even if the text
  // ends in W.
  int hemisphere;
};

}  // namespace

TEST(CoordinateText, EachNotationSplitsIntoItsPaddedFields) {
  // Degrees are padded on the left, to two places for N and S and three for E and W, a minus sign
  // taking one of them: 2 E gives "002", -5.25 W gives "-05". Decimals of a degree are padded on
  // the right to seven digits, so .5 becomes "5000000". Free text goes into the first box, cut to
  // seven characters.
  const SplitCase cases[] = {
      {"41.1234" + kDeg + " N", F::kDecimalDegrees, true, {"41", "1234000", "", ""}, 0},
      {"41" + kDeg + " 23.456' N", F::kDecimalMinutes, true, {"41", "23", "456", ""}, 0},
      {"2" + kDeg + " 10' 30.5\" E", F::kSeconds, true, {"002", "10", "30", "5"}, 0},
      {"3.5gr W", F::kDegreesGr, true, {"003", "5000000", "", ""}, 1},
      {"-5" + kDeg + " 7' W", F::kDecimalMinutes, false, {"", "", "", ""}, 0},
      {"-5.25" + kDeg + " W", F::kDecimalDegrees, true, {"-05", "2500000", "", ""}, 1},
      {"12345678 x", F::kFreeText, true, {"1234567", "", "", ""}, 0},
      {"", F::kFreeText, false, {"", "", "", ""}, 0},
      // Too many digits are cut to the field.
      {"123.45678901" + kDeg + " S", F::kDecimalDegrees, true, {"12", "4567890", "", ""}, 1},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.text);
    const TCoordinateText::Fields fields = TCoordinateText::Split(c.text);
    EXPECT_EQ(fields.format, c.format);
    EXPECT_EQ(fields.filled, c.filled);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(fields.boxes[i], c.boxes[i]) << "box " << i;
    EXPECT_EQ(fields.hemisphere, c.hemisphere);
  }
}

TEST(CoordinateText, ARebuiltTextIsRecognisedAsTheSameNotation) {
  // The last text is wrapped in std::string because a braced list in a range for needs elements of
  // one type.
  for (const std::string& text : {"41.1234" + kDeg + " N", "41" + kDeg + " 23.456' N",
                                  "2" + kDeg + " 10' 30.5\" E", std::string("3.5gr W")}) {
    SCOPED_TRACE(text);
    const TCoordinateText::Fields fields = TCoordinateText::Split(text);
    // The row is the axis and the column the side: "3.5gr W" has row 0 and column 1, which gives
    // back "W".
    const char* hemispheres[2][2] = {{"E", "W"}, {"N", "S"}};
    const std::string h = hemispheres[fields.northSouth][fields.hemisphere];
    const std::string rebuilt = TCoordinateText::Build(fields.format, fields.boxes, h, kDeg);
    EXPECT_EQ(TCoordinateText::Recognise(rebuilt), fields.format) << rebuilt;
    // Fields are compared, not texts, since padding alters the text: "2º" comes back as "002º".
    const TCoordinateText::Fields again = TCoordinateText::Split(rebuilt);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(again.boxes[i], fields.boxes[i]) << rebuilt;
  }
  const std::string seconds[4] = {"002", "10", "30", "5"};
  EXPECT_EQ(TCoordinateText::Build(F::kSeconds, seconds, "E", kDeg), "002" + kDeg + " 10' 30.5\" E");
}

// The hemisphere letter picks the limit, 90 degrees for N and S or 180 for E and W. The limit
// itself passes, but not with any fraction above it.
TEST(CoordinateText, RangeChecksNameTheFirstFieldOutOfRange) {
  struct Case {
    F format;
    const char* boxes[4];
    const char* hemisphere;
    // Empty when the fields are accepted.
    const char* error;
  } cases[] = {
      {F::kDecimalMinutes, {"41", "60", "000", ""}, "N", "error in minutes"},
      {F::kDecimalMinutes, {"41", "59", "999", ""}, "N", ""},
      {F::kSeconds, {"002", "10", "60", "0"}, "E", "error in seconds"},
      {F::kDecimalDegrees, {"91", "0000000", "", ""}, "N", "error in coordinates (latitud)"},
      {F::kDecimalDegrees, {"-05", "0000000", "", ""}, "S", "error in coordinates (latitud)"},
      {F::kDecimalDegrees, {"90", "0000000", "", ""}, "S", ""},
      // Past the limit by a fraction.
      {F::kDecimalDegrees, {"90", "0000001", "", ""}, "N", "error in coordinates (latitud)"},
      {F::kSeconds, {"180", "00", "00", "1"}, "W", "error in coordinates (longitud)"},
      {F::kDegreesGr, {"181", "0000000", "", ""}, "E", "error in coordinates (longitud)"},
      {F::kDegreesGr, {"179", "9999999", "", ""}, "E", ""},
      // A field that is no number is out of every range.
      {F::kDecimalMinutes, {"41", "1-", "000", ""}, "N", "error in minutes"},
      // Free text has no ranges.
      {F::kFreeText, {"9999999", "", "", ""}, "N", ""},
  };
  for (const Case& c : cases) {
    const std::string boxes[4] = {c.boxes[0], c.boxes[1], c.boxes[2], c.boxes[3]};
    SCOPED_TRACE(boxes[0] + " " + boxes[1] + " " + boxes[2]);
    EXPECT_EQ(TCoordinateText::Check(c.format, boxes, c.hemisphere), c.error);
  }
}
