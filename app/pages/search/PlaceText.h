// The texts the search pages make of places and of what the user types:
// list rows, subtitles, the recent-locality entries and the keyboard's
// layout and keys.
#pragma once

#include <string>

#include "DString.h"
#include "wintypes.h"

class TGeoCode;

namespace place_text {

// The most digits a house number takes (it stays a valid int).
constexpr size_t kMaxHouseDigits = 6;

// The keyboard layout of a country's address letters: the letters' view
// then the digits' view; a text that already names its views stays as is.
DString KeyboardLayout(const WCHAR* letters);
// The character of a key command's code ("key" + decimal UTF-16 code) as
// UTF-8; false for a code that is no character (none, zero, a surrogate,
// out of range, trailing junk).
bool KeyText(const char* code, DString& key);
// Where the last UTF-8 character of text starts (0 for an empty text).
size_t LastCharacterStart(const std::string& text);

// A place the engine shows as "..." (more places than listed): never taken.
bool IsMore(const TGeoCode& place);
// A locality's row: "sub (locality, area)", "locality (area)" or "locality".
DString LocalityItem(const TGeoCode& place);
// The subtitle of a step: the locality (" > " sub-locality), then from the
// house-number step on " / " and the street.
DString SubTitle(const TGeoCode& place, int step);
// "[lowest..highest]"; for a right-to-left page held between left-to-right
// marks, so that it reads low to high there too.
DString HouseNumberDomain(const TGeoCode& place, bool rightToLeft);
// "(held/returned)".
DString ResultCount(int held, int returned);

// A recent-locality entry: country, locality, locality number, area,
// sub-locality and further text joined by "\".
DString RecentText(const TGeoCode& place);
// Fills the place from an entry: one field is the locality alone; more fill
// the fields above in order, as far as the entry goes.
void ReadRecent(const DString& entry, TGeoCode& place);

}  // namespace place_text
