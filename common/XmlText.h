// Text rules of the XML reader, apart from its grammar: entity decoding, the
// cleaning of attribute values and the storing of a text with its code page.
// Internal to the common library.
#pragma once

#include <cstddef>
#include <string>

class DString;

// Texts longer than this are stored as they are (no conversion, no entities).
constexpr size_t kXmlMaxDecodedText = 16000;

// Appends text[0..n) to out with every entity decoded into the default code
// page. An entity is "&#" digits ";", "&#x" hex digits ";" or "&" and 1 to 10
// letters or digits and ";"; anything else keeps its "&".
void XmlDecodeEntities(const char* text, size_t n, std::string& out);

// The two store functions take a text of n characters with its terminator at
// text[n].

// target = text, converted from codePage to the default code page and,
// unless literal, with its entities decoded. A text longer than
// kXmlMaxDecodedText is only marked with codePage.
void XmlStoreText(DString& target, const char* text, size_t n, int codePage, bool literal);

// target = an attribute value cleaned as HTML text: line-break tags become
// line feeds, other tags vanish, entities are decoded, blanks are tidied.
// The value is converted from codePage first.
void XmlStoreAttributeValue(DString& target, const char* text, size_t n, int codePage);
