// A recent-locality entry as the configuration file holds it, and a key
// command's code: reading either never fails, a place read from an entry
// writes back as an entry that reads as the same place, and a key's text is
// one whole UTF-8 character.
#include <cstddef>
#include <cstdint>
#include <string>

#include "GeoCode.h"
#include "pages/search/PlaceText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const DString entry(input.c_str());
  TGeoCode place;
  place_text::ReadRecent(entry, place);
  place_text::LocalityItem(place);
  TGeoCode again;
  place_text::ReadRecent(place_text::RecentText(place), again);
  if (!place.pais.IsEmpty() && (again.localidad.Strcmp(place.localidad.Get_str()) != 0 ||
                                again.numLocalidad != place.numLocalidad)) {
    __builtin_trap();
  }
  DString key;
  if (place_text::KeyText(input.c_str(), key)) {
    const std::string text = key.Get_str();
    if (text.empty() || text.size() > 3 || place_text::LastCharacterStart(text) != 0) __builtin_trap();
  }
  place_text::LastCharacterStart(input);
  return 0;
}
