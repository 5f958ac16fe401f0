// Text rules of the XML reader, apart from its grammar: entity decoding, the
// cleaning of attribute values and the storing of a text with its code page.
// Internal to the common library.
#pragma once

#include <cstddef>
#include <string>

class DString;

// Texts longer than this are stored as they are (no conversion, no entities).
constexpr size_t kXmlMaxDecodedText = 16000;

// target = text[0..n), which holds no zero byte; the target's code page
// stays.
void XmlAssign(DString& target, const char* text, size_t n);

// Appends text[0..n) to out with every entity decoded into the default code
// page. An entity is "&#" digits ";", "&#x" hex digits ";" or "&" and 1 to 10
// letters or digits and ";"; anything else keeps its "&".
void XmlDecodeEntities(const char* text, size_t n, std::string& out);

// target = text, converted from codePage to the default code page and,
// unless literal, with its entities decoded. A text longer than
// kXmlMaxDecodedText is only marked with codePage. The text has its
// terminator at text[n].
void XmlStoreText(DString& target, const char* text, size_t n, int codePage, bool literal);

// target = an attribute value cleaned as HTML text: line-break tags become
// line feeds, other tags vanish, entities are decoded, blanks are tidied.
// The value is converted from codePage first. text[0..n) holds no zero byte
// and needs no terminator: the value may stand in the document itself.
// knownClean tells that the caller has found the value free of everything
// the cleaning changes (as far as its ASCII characters go), which saves the
// test.
void XmlStoreAttributeValue(DString& target, const char* text, size_t n, int codePage,
                            bool knownClean);
