// The texts that the place pages show for a place of the engine's lists:
// the labels and descriptions of their rows and the count under a list.
#pragma once

#include "DString.h"

class TGeoCode;
class TPDAUIEngine;

namespace place_texts {

// A key of the language table ("{R109}") in the user's language.
DString Translated(TPDAUIEngine& engine, const char* key);
// The count of elements: the language's pattern with the number put in,
// wrapped in "(" ")" when asked.
DString CountText(TPDAUIEngine& engine, int count, bool wrapped);
// Appends piece after separator, the separator only when out already has text.
void AppendPart(DString& out, const char* separator, const DString& piece);
// A saved destination's row: the name (home: homeLabel) and the locality,
// street and house number, else the point text.
void DestinationRow(const TGeoCode& place, const DString& homeLabel, DString& label, DString& description);
// A recent place's row by the first rule its texts allow.
void HistoryRow(const TGeoCode& place, const DString& noDataText, DString& label, DString& description);
// The distance in the engine's units, then ", " and the address text.
DString DistanceAndAddress(const TGeoCode& place);
// The engine list's filter: an empty filter takes every place; otherwise
// the name, locality or point text contains it, whatever the case and the
// accents.
bool PassesFilter(const TGeoCode& place, const DString& filter);

}  // namespace place_texts
