/*
 * Splits a duration text at its colons, pads the pieces for display and checks them while they are
 * still text. Nothing here keeps state, and an error comes back as a message with an empty string
 * for success.
 */
#include "TimeText.h"

#include <vector>

namespace {

bool AllDigits(const std::string& text) {
  return text.find_first_not_of("0123456789") == std::string::npos;
}

// Digits only, read up to 59 and past it: the number or 60 for anything larger.
int ReadCapped(const std::string& text) {
  int value = 0;
  // Dropping to 60 once the value has passed 59 keeps a long text from overflowing: "1234" runs 1,
  // 12, 123, 60, and "0059" still gives 59.
  for (const char c : text) value = value > 59 ? 60 : value * 10 + (c - '0');
  return value;
}

}  // namespace

TTimeText::Fields TTimeText::Split(const std::string& text) {
  Fields fields;
  std::vector<std::string> parts(1);
  for (const char c : text) {
    if (c == ':') {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  // Each colon opens a new part, so "1::3" has three parts with an empty middle one, while "1:2"
  // has two and comes back unfilled.
  if (parts.size() != kFields) return fields;
  fields.filled = true;
  for (int i = 0; i < kFields; ++i) fields.parts[i] = parts[static_cast<size_t>(i)];
  return fields;
}

std::string TTimeText::PadHours(const std::string& hours, int maxLength) {
  std::string out = hours.substr(0, static_cast<size_t>(maxLength > 0 ? maxLength : 0));
  const bool negative = out.find('-') != std::string::npos;
  // "-12" becomes "012" here and "-12" again below.
  for (char& c : out) c = c == '-' ? '0' : c;
  if (out.empty()) out = "0";
  if (negative) out[0] = '-';
  return out;
}

std::string TTimeText::PadField(const std::string& text, int maxLength) {
  const size_t length = static_cast<size_t>(maxLength > 0 ? maxLength : 0);
  std::string out = text.substr(0, length);
  // With maxLength 2, "7" becomes "07" and "123" has already been cut to "12".
  if (out.size() < length) out.insert(0, length - out.size(), '0');
  return out;
}

std::string TTimeText::Check(const std::string& hours, const std::string& minutes, const std::string& seconds) {
  std::string error;
  const size_t signs = !hours.empty() && (hours[0] == '-' || hours[0] == '+') ? 1 : 0;
  if (!AllDigits(hours.substr(signs))) error = "error in hours";
  if (!AllDigits(minutes) || ReadCapped(minutes) > 59) error = "error in minutes";
  if (!AllDigits(seconds) || ReadCapped(seconds) > 59) error = "error in seconds";
  return error;
}

std::string TTimeText::Join(const std::string& hours, const std::string& minutes, const std::string& seconds) {
  return hours + ":" + minutes + ":" + seconds;
}
