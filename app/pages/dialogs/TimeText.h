// A duration written as hours, minutes and seconds joined by ":": the three
// fields a text splits into, their padding and the range checks. Plain
// functions of strings, so that typed and pasted text can be tried on them
// without a page.
#pragma once

#include <string>

class TTimeText {
 public:
  static constexpr int kFields = 3;
  struct Fields {
    bool filled = false;
    std::string parts[kFields];
  };
  // The parts of "h:m:s"; only a text of exactly three parts fills them.
  static Fields Split(const std::string& text);
  // The hours as the load shows them, cut to maxLength: every "-" a "0", an
  // empty text "0", and a sign that was there put back in front.
  static std::string PadHours(const std::string& hours, int maxLength);
  // Minutes or seconds cut to maxLength and padded with "0" on the left.
  static std::string PadField(const std::string& text, int maxLength);
  // "error in minutes", "error in seconds" (the seconds win) or, for hours
  // that are not a signed whole number, "error in hours"; empty when valid.
  static std::string Check(const std::string& hours, const std::string& minutes, const std::string& seconds);
  static std::string Join(const std::string& hours, const std::string& minutes, const std::string& seconds);
};
