/*
 * Turns coordinate text into padded digit boxes and back, without any stored state. Split
 * recognises the notation, blanks out its marks, cuts the rest into words and pads them into
 * boxes; Check and Build then work on the edited boxes in the same notation. The tables of counts
 * and digits are indexed by Format, so their entries must follow the order of that enum.
 */
#include "CoordinateText.h"

#include <vector>

namespace {

constexpr unsigned char kDegreeByte = 186;
// Read for a number that is not one: outside every range.
constexpr long kNotANumber = -1000000000L;

bool Has(const std::string& text, char c) {
  return text.find(c) != std::string::npos;
}

bool HasDegreeByte(const std::string& text) {
  for (const char c : text) {
    // Compared as unsigned, because where char is signed the byte 186 reads as -70 and would not
    // match.
    if (static_cast<unsigned char>(c) == kDegreeByte) return true;
  }
  return false;
}

// Separators in a row produce no empty words, so a caller may read the first character of any
// word. Signs are no separators and stay with their number.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (const char c : text) {
    if (c == ' ' || c == '\'' || c == '.' || c == '@') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

// The text the words are taken from: quotation marks become "@", bytes of
// 128 and above blanks; "gr" goes, so that it does not end up among the
// decimals of its notation.
std::string WordSource(const std::string& text, TCoordinateText::Format format) {
  std::string copy;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (format == TCoordinateText::kDegreesGr && text.compare(i, 2, "gr") == 0) {
      copy += ' ';
      ++i;
    } else {
      // In UTF-8 the sign º is the two bytes 194 and 186; both become blanks here, and Words skips
      // the pair as one gap.
      copy += c == '"' ? '@' : c >= 128 ? ' ' : static_cast<char>(c);
    }
  }
  return copy;
}

int WordsNeeded(TCoordinateText::Format format) {
  // One word per box plus the hemisphere, for example 4 + 1 = 5 for seconds; free text needs just
  // one word.
  static const int kNeeded[] = {3, 4, 5, 3, 1};
  return kNeeded[format];
}

// A whole number of optional sign and digits; empty reads 0.
long ReadNumber(const std::string& text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return kNotANumber;
    // Further digits are checked but dropped once the value has nine digits. It stays at or below
    // 999999999, which fits a 32-bit long and cannot be mistaken for kNotANumber even when
    // negated.
    if (value < 100000000L) value = value * 10 + (text[i] - '0');
  }
  return negative ? -value : value;
}

bool AllZero(const std::string& text) {
  // An empty text counts as zero too, as it does in ReadNumber.
  return text.find_first_not_of('0') == std::string::npos;
}

}  // namespace

TCoordinateText::Format TCoordinateText::Recognise(const std::string& text) {
  // The order of the tests decides mixed texts: quotation mark and apostrophe together mean
  // seconds even without a degree sign, and "gr" is looked for only after the degree notations
  // have failed. A quotation mark alone does not make seconds.
  const bool quote = Has(text, '"'), apostrophe = Has(text, '\''), degree = HasDegreeByte(text);
  if (quote && apostrophe) return kSeconds;
  if (degree && !quote && !apostrophe) return kDecimalDegrees;
  if (degree && apostrophe && !quote) return kDecimalMinutes;
  if (text.find("gr") != std::string::npos) return kDegreesGr;
  return kFreeText;
}

int TCoordinateText::BoxCount(Format format) {
  static const int kCount[] = {2, 3, 4, 2, 1};
  return kCount[format];
}

int TCoordinateText::MaxDigits(Format format, int box, bool northSouth) {
  if (box < 0 || box >= BoxCount(format)) return 0;
  if (format == kFreeText) return 7;
  // Latitude degrees have two digits; longitude, or a text without N or S, gets three.
  if (box == 0) return northSouth ? 2 : 3;
  if (box == DecimalsBox(format)) {
    static const int kDecimals[] = {7, 3, 1, 7, 0};
    return kDecimals[format];
  }
  return 2;
}

int TCoordinateText::DecimalsBox(Format format) {
  if (format == kFreeText) return -1;
  return format == kDegreesGr ? 1 : BoxCount(format) - 1;
}

TCoordinateText::Fields TCoordinateText::Split(const std::string& text) {
  Fields fields;
  fields.format = Recognise(text);
  // Only capital letters count, anywhere in the text. The result sets the width of the degrees
  // box.
  fields.northSouth = Has(text, 'N') || Has(text, 'S');
  const std::vector<std::string> words = Words(WordSource(text, fields.format));
  const int boxes = BoxCount(fields.format);
  if (fields.format == kFreeText) {
    fields.filled = !words.empty();
    // Only the first word is kept, cut to seven characters.
    if (fields.filled) fields.boxes[0] = PadBox(words[0], fields.format, 0, fields.northSouth);
    return fields;
  }
  // On a wrong word count the format and northSouth are still set, but the boxes stay empty.
  // "41.5" with a degree sign and "N" gives the three words 41, 5 and N, and so the boxes "41" and
  // "5000000".
  if (static_cast<int>(words.size()) != WordsNeeded(fields.format)) return fields;
  fields.filled = true;
  for (int i = 0; i < boxes; ++i) fields.boxes[i] = PadBox(words[i], fields.format, i, fields.northSouth);
  const char h = words.back()[0];
  // Any other last word, not just N or E, also gives 0.
  fields.hemisphere = h == 'S' || h == 'W' ? 1 : 0;
  return fields;
}

std::string TCoordinateText::PadBox(const std::string& text, Format format, int box, bool northSouth) {
  const size_t digits = static_cast<size_t>(MaxDigits(format, box, northSouth));
  std::string out = text;
  if (box == DecimalsBox(format)) {
    // Zeros go on the right because these are decimals: "5" becomes "500" in decimal minutes.
    // Extra digits are cut, not rounded.
    if (out.size() < digits) out.append(digits - out.size(), '0');
    return out.substr(0, digits);
  }
  out = out.substr(0, digits);
  if (format == kFreeText) return out;
  // The minus takes one of the box's digits. It is turned into a zero first, so that padding goes
  // in front of the number, and then written over the first digit: "-5" in three digits goes
  // through "05" and "005" to "-05".
  const bool negative = box == 0 && Has(out, '-');
  if (negative) {
    for (char& c : out) c = c == '-' ? '0' : c;
  }
  if (out.size() < digits) out.insert(0, digits - out.size(), '0');
  if (negative && !out.empty()) out[0] = '-';
  return out;
}

std::string TCoordinateText::Build(Format format, const std::string boxes[kBoxes], const std::string& hemisphere,
                                   const std::string& degreeUnit) {
  switch (format) {
    case kDecimalDegrees:
      // Recognise knows this notation by the degree byte, so degreeUnit must contain it for the
      // text to read back the same way.
      return boxes[0] + "." + boxes[1] + degreeUnit + " " + hemisphere;
    case kDecimalMinutes:
      return boxes[0] + degreeUnit + " " + boxes[1] + "." + boxes[2] + "' " + hemisphere;
    case kSeconds:
      // The seconds' mark is the quotation mark the notation is known by,
      // so that the text reads back as seconds.
      return boxes[0] + degreeUnit + " " + boxes[1] + "' " + boxes[2] + "." + boxes[3] + "\" " + hemisphere;
    case kDegreesGr:
      return boxes[0] + "." + boxes[1] + "gr " + hemisphere;
    case kFreeText:
      break;
  }
  // Free text is the first box alone; the hemisphere and the degree unit are not added.
  return boxes[0];
}

std::string TCoordinateText::Check(Format format, const std::string boxes[kBoxes], const std::string& hemisphere) {
  // Free text is not read as degrees: it has no ranges to keep.
  if (format == kFreeText) return std::string();
  std::string error;
  const auto outside = [](const std::string& box, long low, long high) {
    // Text that is no number falls below any lower limit and so counts as outside; an empty box
    // reads 0 and passes.
    const long n = ReadNumber(box);
    return n < low || n > high;
  };
  if ((format == kDecimalMinutes || format == kSeconds) && outside(boxes[1], 0, 59)) error = "error in minutes";
  // Later tests overwrite earlier ones: with minutes and seconds both out of range the seconds are
  // reported, and an error in the degrees replaces either.
  if (format == kSeconds && outside(boxes[2], 0, 59)) error = "error in seconds";
  const bool latitude = hemisphere == "N" || hemisphere == "S";
  const bool longitude = hemisphere == "E" || hemisphere == "W";
  // Without a known hemisphere letter there is no limit for the degrees, so only minutes and
  // seconds have been checked.
  if (!latitude && !longitude) return error;
  const long limit = latitude ? 90 : 180;
  // At the limit itself, any minute, second or decimal is past it.
  bool past = outside(boxes[0], 0, limit);
  if (!past && ReadNumber(boxes[0]) == limit) {
    // For latitude, 90 with "00" minutes passes, while 90 with "01" is past the pole.
    for (int i = 1; i < BoxCount(format); ++i) past = past || !AllZero(boxes[i]);
  }
  if (past) error = latitude ? "error in coordinates (latitud)" : "error in coordinates (longitud)";
  return error;
}
