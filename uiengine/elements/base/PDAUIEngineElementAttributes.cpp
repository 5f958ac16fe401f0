// The element's attribute vocabulary: the setter that skin nodes (and code)
// configure an element through, the getter that reads values back, and the
// length texts with their unit suffixes.
#include <cstring>

#include "PDAUIEngine.h"
#include "PDAUIEngineElement.h"
#include "PDAUIEngineElementKindHelpers.h"
#include "elements/PDAUIEngineElementPage.h"

namespace {

// The positions match the values of the Alignment enum: AlignOf turns a word into its index and
// GetAttribute turns the index back into a word. The enum, this table and the 6 in both places
// have to change together.
const char* const kAlignWords[] = {"Start", "Center", "End", "Stretch", "Auto", "AutoInvert"};

using zw_element::Is;

using zw_element::IsTrue;

// Answers -1 for an unknown word, which SetAttribute takes as a reason to leave the field alone.
int AlignOf(const char* word) {
  for (int i = 0; i < 6; ++i) {
    if (Is(word, kAlignWords[i])) return i;
  }
  return -1;
}

// Indexed by padding side like the pixels, raw and unit arrays, with loops that run to kSideCount:
// each side needs its name here, in the same order.
const char* const kPaddingNames[] = {"paddingLeft", "paddingTop", "paddingRight", "paddingBottom",
                                     "paddingInner"};

// Only the beginning is compared, so names that carry a further part, such as a state suffix, are
// taken as well and go to the style in full.
bool IsStyleName(const char* name) {
  return std::strncmp(name, "border", 6) == 0 || std::strncmp(name, "foreground", 10) == 0 ||
         std::strncmp(name, "background", 10) == 0;
}

}  // namespace

// ReadLengths follows the order of these rows, so moving or inserting one changes how a compiled
// record is read.
const TPDAUIEngineElement::LengthField TPDAUIEngineElement::kLengthFields[kLengthFieldCount] = {
    {"left", &TPDAUIEngineElement::x, &TPDAUIEngineElement::rawLeft, &TPDAUIEngineElement::leftUnit},
    {"top", &TPDAUIEngineElement::y, &TPDAUIEngineElement::rawTop, &TPDAUIEngineElement::topUnit},
    {"width", &TPDAUIEngineElement::width, &TPDAUIEngineElement::rawWidth, &TPDAUIEngineElement::widthUnit},
    {"height", &TPDAUIEngineElement::height, &TPDAUIEngineElement::rawHeight,
     &TPDAUIEngineElement::heightUnit},
    {"minimumHeight", &TPDAUIEngineElement::minimumHeight, &TPDAUIEngineElement::rawMinimumHeight,
     &TPDAUIEngineElement::minimumHeightUnit},
    {"minimumWidth", &TPDAUIEngineElement::minimumWidth, &TPDAUIEngineElement::rawMinimumWidth,
     &TPDAUIEngineElement::minimumWidthUnit},
    {"maximumHeight", &TPDAUIEngineElement::maximumHeight, &TPDAUIEngineElement::rawMaximumHeight,
     &TPDAUIEngineElement::maximumHeightUnit},
    {"maximumWidth", &TPDAUIEngineElement::maximumWidth, &TPDAUIEngineElement::rawMaximumWidth,
     &TPDAUIEngineElement::maximumWidthUnit},
};

// The last column picks the text a flag reads back as: true goes through DString's own output of a
// bool, false gives the words "true" and "false".
const TPDAUIEngineElement::FlagField TPDAUIEngineElement::kFlagFields[kFlagFieldCount] = {
    {"visible", &TPDAUIEngineElement::visible, true},
    {"enabled", &TPDAUIEngineElement::enabled, true},
    {"isFocusable", &TPDAUIEngineElement::isFocusable, true},
    {"isClickable", &TPDAUIEngineElement::isClickable, true},
    {"propagateState", &TPDAUIEngineElement::propagateState, true},
    {"allowMouseDownAfterPopupClose", &TPDAUIEngineElement::allowMouseDownAfterPopupClose, false},
    {"avoidPaddingRescale", &TPDAUIEngineElement::avoidPaddingRescale, false},
    {"avoidMarginRescale", &TPDAUIEngineElement::avoidMarginRescale, false},
    {"catchMouseEventsAlways", &TPDAUIEngineElement::catchMouseEventsAlways, false},
};

// The columns differ for two rows: "image" is set under that name but read as "imageName", and
// "class" is read as "className".
const TPDAUIEngineElement::TextField TPDAUIEngineElement::kTextFields[kTextFieldCount] = {
    {"id", "id", &TPDAUIEngineElement::id},
    {"label", "label", &TPDAUIEngineElement::label},
    {"onCommand", "onCommand", &TPDAUIEngineElement::onCommand},
    {"onCommandSound", "onCommandSound", &TPDAUIEngineElement::onCommandSound},
    {"onContextMenuCommand", "onContextMenuCommand", &TPDAUIEngineElement::onContextMenuCommand},
    {"image", "imageName", &TPDAUIEngineElement::image},
    {"class", "className", &TPDAUIEngineElement::className},
};

// Goes through text so that a number from code is treated like one from a skin: a width of 100 at
// a UI scale of 1.5 becomes 150 pixels.
void TPDAUIEngineElement::SetAttributeInt(const char* name, int value) {
  DString text;
  text << value;
  SetAttribute(name, text.Get_str());
}

void TPDAUIEngineElement::SetAttribute(const char* name, const char* value) {
  if (name == nullptr || value == nullptr) return;
  // The first test that takes the name ends the search. The exact names come before the looser
  // font test further down, which looks for "font" inside the name.
  for (const TextField& f : kTextFields) {
    if (Is(name, f.setName)) {
      this->*f.field = value;
      // A new image on a loaded element shows at once, as the button's
      // other images do.
      if (f.field == &TPDAUIEngineElement::image && page != nullptr) LookUpImage();
      return;
    }
  }
  // Must come before the numeric attributes below, since a length text can carry a unit that a
  // plain number would lose.
  if (SetLengthAttribute(name, value)) return;
  if (Is(name, "margin")) {
    TPDAUIEngineMargin& m = style.margin;
    SetMarginSide(m.left, m.leftPercent, value);
    SetMarginSide(m.top, m.topPercent, value);
    SetMarginSide(m.right, m.rightPercent, value);
    SetMarginSide(m.bottom, m.bottomPercent, value);
    return;
  }
  TPDAUIEngineMargin& m = style.margin;
  if (Is(name, "marginTop")) return SetMarginSide(m.top, m.topPercent, value);
  if (Is(name, "marginLeft")) return SetMarginSide(m.left, m.leftPercent, value);
  if (Is(name, "marginRight")) return SetMarginSide(m.right, m.rightPercent, value);
  if (Is(name, "marginBottom")) return SetMarginSide(m.bottom, m.bottomPercent, value);
  if (IsStyleName(name)) {
    TPDAUIEngineElementPage* owner = page;
    style.SetAttribute(name, value, owner != nullptr ? &owner->resources : nullptr);
    return;
  }
  if (Is(name, "shortcut")) return shortcut.Parse(DString(value));
  for (const FlagField& f : kFlagFields) {
    if (Is(name, f.name)) {
      this->*f.field = IsTrue(value);
      return;
    }
  }
  // Shared by the numeric attributes that follow; align, pack, the font and elementScale read the
  // text for themselves.
  const int number = DString(value).atoi();
  if (Is(name, "flex")) flex = number;
  else if (Is(name, "colspan")) colspan = number;
  else if (Is(name, "rowspan")) rowspan = number;
  else if (Is(name, "timerInterval")) timerInterval = static_cast<uint32_t>(number);
  else if (Is(name, "align") || Is(name, "pack")) {
    const int word = AlignOf(value);
    // An unknown word leaves the alignment as it was instead of resetting it.
    if (word >= 0) (Is(name, "align") ? align : pack) = word;
  } else if (std::strstr(name, "font") != nullptr && std::strlen(name) > 4) {
    // The first four letters are cut off, so "fontSize" reaches the font as "Size". A bare "font"
    // is too short to get here.
    font.SetAttribute(name + 4, value);
  } else if (Is(name, "elementScale")) {
    elementScale = static_cast<float>(DString(value).atof());
  }
}

bool TPDAUIEngineElement::SetLengthAttribute(const char* name, const char* value) {
  for (const LengthField& f : kLengthFields) {
    if (Is(name, f.name)) {
      // The three fields are filled in one call, so that the pixels, the number as written and the
      // unit belong to the same text.
      ParseLength(this->*f.pixels, this->*f.raw, this->*f.unit, value);
      return true;
    }
  }
  TPDAUIEnginePadding& p = style.padding;
  if (Is(name, "padding")) {
    // Runs to kSideCount, so the shorthand sets the inner spacing along with the four outer sides.
    for (int side = 0; side < TPDAUIEnginePadding::kSideCount; ++side) {
      ParseLength(p.pixels[side], p.raw[side], p.unit[side], value);
    }
    return true;
  }
  for (int side = 0; side < TPDAUIEnginePadding::kSideCount; ++side) {
    if (Is(name, kPaddingNames[side])) {
      ParseLength(p.pixels[side], p.raw[side], p.unit[side], value);
      return true;
    }
  }
  return false;
}

void TPDAUIEngineElement::SetMarginSide(int32_t& side, bool& percent, const char* value) {
  const bool isPercent = std::strchr(value, '%') != nullptr;
  const int n = DString(value).atoi();
  // Pixels are scaled and cut to a whole number, percentages are not scaled: at a UI scale of 1.5,
  // "10" is stored as 15 and "10%" as 10.
  side = static_cast<int32_t>(n * (isPercent ? 1.0f : UiScale()));
  if (isPercent) percent = true;
}

DString TPDAUIEngineElement::GetAttribute(const char* name) {
  DString out;
  if (name == nullptr) return out;
  for (const TextField& f : kTextFields) {
    if (Is(name, f.getName)) return this->*f.field;
  }
  if (GetLengthAttribute(name, out) || GetSpacingAttribute(name, out)) return out;
  for (const FlagField& f : kFlagFields) {
    if (Is(name, f.name)) {
      if (f.stringForm) out << (this->*f.field);
      else out = (this->*f.field) ? "true" : "false";
      return out;
    }
  }
  for (int s = 0; s < kStateCount; ++s) {
    DString colourName("foreground");
    colourName << TPDAUIEngineStyle::StateSuffix(s);
    if (Is(name, colourName.Get_str())) {
      out << static_cast<unsigned int>(style.foregrounds[s].GetRGB());
      return out;
    }
  }
  if (Is(name, "align") || Is(name, "pack")) {
    const int value = Is(name, "align") ? align : pack;
    // Both fields are public integers that code can set to anything. A value outside the table
    // reads back as an empty text instead of reaching past its end.
    if (value >= 0 && value < 6) out = kAlignWords[value];
  } else if (Is(name, "flex")) out << flex;
  else if (Is(name, "colspan")) out << colspan;
  else if (Is(name, "rowspan")) out << rowspan;
  else if (Is(name, "timerInterval")) out << timerInterval;
  else if (Is(name, "elementScale")) out << static_cast<double>(elementScale);
  else if (std::strncmp(name, "font", 4) == 0) font.GetAttribute(name + 4, out);
  return out;
}

bool TPDAUIEngineElement::GetLengthAttribute(const char* name, DString& out) {
  for (const LengthField& f : kLengthFields) {
    if (Is(name, f.name)) {
      FormatLength(out, this->*f.pixels, this->*f.unit);
      return true;
    }
  }
  TPDAUIEnginePadding& p = style.padding;
  for (int side = 0; side < TPDAUIEnginePadding::kSideCount; ++side) {
    if (Is(name, kPaddingNames[side])) {
      // A padding in pixels is taken from the scaled pixels; with another unit the number as
      // written comes from raw.
      FormatLength(out, p.unit[side] == 0 ? p.pixels[side] : p.raw[side], p.unit[side]);
      return true;
    }
  }
  if (!Is(name, "padding")) return false;
  // One text can stand for all the sides only when their numbers and units agree. Four outer sides
  // of 4 with an inner spacing of 2 do not, and "padding" then reads back as "0".
  bool same = true;
  for (int side = 1; side < TPDAUIEnginePadding::kSideCount; ++side) {
    same = same && p.raw[side] == p.raw[0] && p.unit[side] == p.unit[0];
  }
  if (!same) out = "0";
  else if (p.unit[0] == 0) out << p.pixels[0];
  else FormatLength(out, p.raw[0], p.unit[0]);
  return true;
}

bool TPDAUIEngineElement::GetSpacingAttribute(const char* name, DString& out) {
  const TPDAUIEngineMargin& m = style.margin;
  // Pixel margins are stored scaled and are divided back: 15 at a UI scale of 1.5 gives 10. Since
  // storing cuts the fraction, a margin of 5 is kept as 7 and gives about 4.67.
  auto format = [&](int32_t value, bool percent) {
    out << static_cast<double>(percent ? value : value / UiScale());
    if (percent) out << "%";
  };
  if (Is(name, "marginTop")) format(m.top, m.topPercent);
  else if (Is(name, "marginLeft")) format(m.left, m.leftPercent);
  else if (Is(name, "marginRight")) format(m.right, m.rightPercent);
  else if (Is(name, "marginBottom")) format(m.bottom, m.bottomPercent);
  else if (Is(name, "margin")) {
    const bool same = m.left == m.top && m.left == m.right && m.left == m.bottom;
    // Sides with different numbers have no common text, and "margin" then answers with a zero.
    if (same) format(m.left, m.leftPercent);
    else out << "0" << (m.leftPercent ? "%" : "");
  } else {
    // Borders, backgrounds and the shortcut are not read back as text.
    return IsStyleName(name) || Is(name, "shortcut");
  }
  return true;
}

void TPDAUIEngineElement::ParseLength(int32_t& pixels, int32_t& raw, int32_t& unit, const char* text) {
  // The first suffix found anywhere in the text wins, so a longer one has to stand before the
  // shorter one it contains: with "%" ahead of "%w", the text "50%w" would get unit 7 instead of
  // 8. The same holds for "mpa" after "ompa" and "hmpa".
  static const struct {
    const char* suffix;
    int unit;
  } kSuffixes[] = {{"ompa", 3}, {"hmpa", 2}, {"mpa", 1}, {"#w", 5}, {"#h", 6},  {"#", 4},
                   {"%w", 8},   {"%h", 9},   {"%", 7},   {"@w", 11}, {"@h", 12}, {"@", 10}};
  // A null text is read like an empty one.
  const DString value(text != nullptr ? text : "");
  // With a unit suffix both fields keep the number as written: "50%" leaves 50 in each and sets
  // the unit to 7.
  raw = pixels = value.atoi();
  for (const auto& s : kSuffixes) {
    if (value.strstr(s.suffix) >= 0) {
      unit = s.unit;
      return;
    }
  }
  unit = kUnitPixels;
  // Reached only without a suffix. At a UI scale of 1.25, "33" keeps 33 in raw and gets 41 pixels,
  // the fraction of 41.25 being cut off.
  pixels = TruncToInt(static_cast<double>(raw) * UiScale());
}

DString& TPDAUIEngineElement::FormatLength(DString& text, int value, int unit) {
  // An element that is not loaded yet, or was detached, has no engine to convert the value, so the
  // number is written as it stands with its suffix. Either way the earlier content of text is
  // replaced, not added to.
  if (engine != nullptr) {
    text = engine->LengthToText(value, unit);
  } else {
    text = "";
    text << value << UnitSuffix(unit);
  }
  return text;
}
