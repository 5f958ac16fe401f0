// A latitude or longitude written as text, in one of five notations: which
// notation a text uses, the digit fields it splits into, the range checks
// and the text rebuilt from edited fields in the same notation. Plain
// functions of strings, so that typed and pasted text can be tried on them
// without a page.
#pragma once

#include <string>

class TCoordinateText {
 public:
  enum Format : int { kDecimalDegrees, kDecimalMinutes, kSeconds, kDegreesGr, kFreeText };
  static constexpr int kBoxes = 4;

  // The notation of a given text, told by its quotation mark, apostrophe,
  // degree sign (the byte 186) and "gr".
  static Format Recognise(const std::string& text);
  // The number of digit boxes of a notation and their digits; the degrees
  // box of a latitude takes two.
  static int BoxCount(Format format);
  static int MaxDigits(Format format, int box, bool northSouth);
  // The box that holds the decimals (padded on the right), -1 none.
  static int DecimalsBox(Format format);

  // Splits the given text. With the right number of words, the boxes get the
  // numbers (cut and padded to their digits) and hemisphere the index of the
  // hemisphere word (N or E 0, S or W 1); otherwise the boxes stay empty and
  // filled is false.
  struct Fields {
    Format format = kFreeText;
    bool northSouth = false;
    bool filled = false;
    int hemisphere = 0;
    std::string boxes[kBoxes];
  };
  static Fields Split(const std::string& text);
  // A box's text padded the way the load pads it (a minus sign kept in front).
  static std::string PadBox(const std::string& text, Format format, int box, bool northSouth);

  // The text of the fields in the notation; degreeUnit is the degree sign in
  // the interface's language.
  static std::string Build(Format format, const std::string boxes[kBoxes], const std::string& hemisphere,
                           const std::string& degreeUnit);
  // The first range error of the fields, empty when they hold a coordinate.
  static std::string Check(Format format, const std::string boxes[kBoxes], const std::string& hemisphere);
};
