// One element kind's own attributes as a table: each names the skin
// attribute, the member that holds it, how its text and compiled form read,
// and its place in the kind's compiled record. The table drives the kind's
// SetAttribute, GetAttribute, CopyFrom, WriteCache and compiled read; what a
// kind does beyond that (looking up a bitmap, a word list, a value kept
// within a range) stays in the kind's own function around the table's call.
//
// A kind builds its table once, in a static member function, so that the
// table can name the kind's private members; the table lives until exit.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "DString.h"
#include "FicheroITV.h"
#include "PDAUIEngineElementKindHelpers.h"
#include "PDAUIEngineLength.h"
#include "PDAUIEngineRecordText.h"

class TPDAUIEngine;
class TPDAUIEngineElement;
class TPDAUIEngineElementPage;
class TPDAUIEngineXml;

enum class TPDAUIEngineAttributeType {
  kFlag,    // bool; "true" sets it, any other text clears it
  kCheck,   // int32_t kept 0 or 1, read and written as a flag
  kInt,     // int32_t as written
  kLength,  // int32_t within the skin's length bound
  kLines,   // int32_t line limit: negative means none (-1)
  // int32_t pixels within the skin's length bound, from a skin number times
  // the UI scale; read back and compiled as the skin number.
  kScaledLength,
  kFloat,   // float
  kText,    // DString
  // int32_t index of a word; a word not in the list leaves it, a compiled
  // index out of the list reads as the fallback. Compiled as an int, or as
  // one byte for kByteChoice.
  kChoice,
  kByteChoice,
  // As kCheck, compiled as a whole number.
  kNumberCheck,
  // As kScaledLength, but compiled as the pixels themselves.
  kScaledPixels,
};

template <class Kind>
struct TPDAUIEngineAttribute {
  using Type = TPDAUIEngineAttributeType;
  // Not in the compiled record.
  static constexpr int kNotCompiled = -1;

  // nullptr: a field of the compiled record that no attribute names.
  const char* name;
  Type type;
  int order;
  bool Kind::*flag;
  int32_t Kind::*number;
  float Kind::*real;
  DString Kind::*text;
  const char* const* words;
  int32_t wordCount;
  int32_t fallback;

  static TPDAUIEngineAttribute Flag(const char* name, bool Kind::*member, int order) {
    return {name, Type::kFlag, order, member, nullptr, nullptr, nullptr, nullptr, 0, 0};
  }
  // An attribute held in an int32_t member, read and written as its type says.
  template <Type kType>
  static TPDAUIEngineAttribute Number(const char* name, int32_t Kind::*member, int order) {
    return {name, kType, order, nullptr, member, nullptr, nullptr, nullptr, 0, 0};
  }
  static constexpr auto Check = Number<Type::kCheck>;
  static constexpr auto NumberCheck = Number<Type::kNumberCheck>;
  static constexpr auto ScaledPixels = Number<Type::kScaledPixels>;
  static constexpr auto Int = Number<Type::kInt>;
  static constexpr auto Length = Number<Type::kLength>;
  static constexpr auto Lines = Number<Type::kLines>;
  static constexpr auto ScaledLength = Number<Type::kScaledLength>;
  static TPDAUIEngineAttribute Float(const char* name, float Kind::*member, int order) {
    return {name, Type::kFloat, order, nullptr, nullptr, member, nullptr, nullptr, 0, 0};
  }
  // An int32_t member holding the index of one of count words.
  template <Type kType>
  static TPDAUIEngineAttribute Word(const char* name, int32_t Kind::*member, const char* const* words,
                                    int32_t count, int32_t fallback, int order) {
    return {name, kType, order, nullptr, member, nullptr, nullptr, words, count, fallback};
  }
  static constexpr auto Choice = Word<Type::kChoice>;
  static constexpr auto ByteChoice = Word<Type::kByteChoice>;
  static TPDAUIEngineAttribute Text(const char* name, DString Kind::*member, int order) {
    return {name, Type::kText, order, nullptr, nullptr, nullptr, member, nullptr, 0, 0};
  }
};

namespace zw_attribute {

// Pixels for a skin number, and the skin number back from pixels.
inline int32_t ScaledPixels(int32_t number) {
  return BoundSkinLength(zw_element::ToPixels(static_cast<float>(number) * zw_skin::UiScale()));
}
inline int32_t UnscaledNumber(int32_t pixels) {
  const float scale = zw_skin::UiScale() > 0.0f ? zw_skin::UiScale() : 1.0f;
  return static_cast<int32_t>(std::lround(pixels / scale));
}

// The stored number for a text or a compiled value of the type.
inline int32_t BoundNumber(TPDAUIEngineAttributeType type, int32_t value) {
  switch (type) {
    case TPDAUIEngineAttributeType::kScaledLength:
      return ScaledPixels(value);
    case TPDAUIEngineAttributeType::kCheck:
    case TPDAUIEngineAttributeType::kNumberCheck:
      return value != 0 ? 1 : 0;
    case TPDAUIEngineAttributeType::kLength:
    case TPDAUIEngineAttributeType::kScaledPixels:
      return BoundSkinLength(value);
    case TPDAUIEngineAttributeType::kLines:
      return zw_element::BoundLineLimit(value);
    default:
      return value;
  }
}

}  // namespace zw_attribute

template <class Kind>
class TPDAUIEngineAttributeTable {
 public:
  using Entry = TPDAUIEngineAttribute<Kind>;
  using Type = TPDAUIEngineAttributeType;

  TPDAUIEngineAttributeTable(std::initializer_list<Entry> list) : entries(list) {
    for (const Entry& e : entries) {
      if (e.order != Entry::kNotCompiled) compiled.push_back(&e);
    }
    std::sort(compiled.begin(), compiled.end(), [](const Entry* a, const Entry* b) { return a->order < b->order; });
  }
  TPDAUIEngineAttributeTable(const TPDAUIEngineAttributeTable&) = delete;
  TPDAUIEngineAttributeTable& operator=(const TPDAUIEngineAttributeTable&) = delete;

  const std::vector<Entry>& Entries() const { return entries; }

  // The entry of an attribute name, or nullptr.
  const Entry* Find(const char* name) const {
    for (const Entry& e : entries) {
      if (e.name != nullptr && std::strcmp(e.name, name) == 0) return &e;
    }
    return nullptr;
  }

  // Sets the named attribute from its text: the entry it set, or nullptr
  // when the kind has no attribute of that name.
  const Entry* Set(Kind& element, const char* name, const char* value) const {
    const Entry* e = Find(name);
    if (e == nullptr) return nullptr;
    switch (e->type) {
      case Type::kFlag:
        element.*(e->flag) = std::strcmp(value, "true") == 0;
        break;
      case Type::kCheck:
      case Type::kNumberCheck:
        element.*(e->number) = std::strcmp(value, "true") == 0 ? 1 : 0;
        break;
      case Type::kFloat:
        element.*(e->real) = static_cast<float>(DString(value).atof());
        break;
      case Type::kText:
        element.*(e->text) = value;
        break;
      case Type::kScaledPixels:
        element.*(e->number) = zw_attribute::ScaledPixels(DString(value).atoi());
        break;
      case Type::kChoice:
      case Type::kByteChoice:
        for (int32_t i = 0; i < e->wordCount; ++i) {
          if (std::strcmp(value, e->words[i]) == 0) element.*(e->number) = i;
        }
        break;
      default:
        element.*(e->number) = zw_attribute::BoundNumber(e->type, DString(value).atoi());
        break;
    }
    return e;
  }

  // The named attribute's text into out; false when the kind has none.
  bool Get(const Kind& element, const char* name, DString& out) const {
    const Entry* e = Find(name);
    if (e == nullptr) return false;
    switch (e->type) {
      case Type::kFlag:
        out = element.*(e->flag) ? "true" : "false";
        break;
      case Type::kCheck:
      case Type::kNumberCheck:
        out = element.*(e->number) != 0 ? "true" : "false";
        break;
      case Type::kFloat:
        out << static_cast<double>(element.*(e->real));
        break;
      case Type::kText:
        out = element.*(e->text);
        break;
      case Type::kScaledLength:
      case Type::kScaledPixels:
        out << zw_attribute::UnscaledNumber(element.*(e->number));
        break;
      case Type::kChoice:
      case Type::kByteChoice: {
        const int32_t index = element.*(e->number);
        out = index >= 0 && index < e->wordCount ? e->words[index] : "";
        break;
      }
      default:
        out << element.*(e->number);
        break;
    }
    return true;
  }

  void Copy(Kind& to, const Kind& from) const {
    for (const Entry& e : entries) {
      if (e.flag != nullptr) to.*(e.flag) = from.*(e.flag);
      if (e.number != nullptr) to.*(e.number) = from.*(e.number);
      if (e.real != nullptr) to.*(e.real) = from.*(e.real);
      if (e.text != nullptr) to.*(e.text) = from.*(e.text);
    }
  }

  // The kind's part of the compiled record, field by field in order.
  void Write(const Kind& element, TFicheroITV& stream) const {
    for (const Entry* e : compiled) {
      switch (e->type) {
        case Type::kFlag:
          stream << element.*(e->flag);
          break;
        case Type::kCheck:
          stream << (element.*(e->number) != 0);
          break;
        case Type::kFloat:
          stream << element.*(e->real);
          break;
        case Type::kText:
          stream << element.*(e->text);
          break;
        case Type::kByteChoice:
          stream << static_cast<unsigned char>(element.*(e->number));
          break;
        case Type::kScaledLength:
          stream << static_cast<int>(zw_attribute::UnscaledNumber(element.*(e->number)));
          break;
        default:
          stream << static_cast<int>(element.*(e->number));
          break;
      }
    }
  }

  // Reads what Write wrote; numbers come back within their type's bounds.
  void Read(Kind& element, TFicheroITV& stream) const {
    for (const Entry* e : compiled) {
      switch (e->type) {
        case Type::kFlag:
          stream >> element.*(e->flag);
          break;
        case Type::kCheck: {
          bool state = false;
          stream >> state;
          element.*(e->number) = state ? 1 : 0;
          break;
        }
        case Type::kFloat:
          stream >> element.*(e->real);
          break;
        case Type::kText:
          zw_records::ReadText(stream, element.*(e->text));
          break;
        case Type::kChoice:
        case Type::kByteChoice:
          ReadChoice(element, *e, stream);
          break;
        default: {
          int value = e->type == Type::kScaledLength ? 0 : element.*(e->number);
          stream >> value;
          element.*(e->number) = zw_attribute::BoundNumber(e->type, value);
          break;
        }
      }
    }
  }

 private:
  static void ReadChoice(Kind& element, const Entry& e, TFicheroITV& stream) {
    int32_t index = 0;
    if (e.type == Type::kByteChoice) {
      unsigned char byte = 0;
      stream >> byte;
      index = byte;
    } else {
      int value = 0;
      stream >> value;
      index = value;
    }
    element.*(e.number) = index >= 0 && index < e.wordCount ? index : e.fallback;
  }

  std::vector<Entry> entries;
  std::vector<const Entry*> compiled;
};

// A kind's attribute by name: from the kind's own table, else from the kind
// it derives from (Base).
template <class Base, class Kind>
DString GetKindAttribute(Kind& element, const char* name) {
  DString out;
  if (name != nullptr && !Kind::Attributes().Get(element, name, out)) out = element.Base::GetAttribute(name);
  return out;
}

// Loads a kind: what Base loads, then, from a compiled skin, the kind's own
// table.
template <class Base, class Kind>
void LoadKind(Kind& element, TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroITV* stream) {
  element.Base::OnLoad(engine, page, parent, node, stream);
  if (stream != nullptr) Kind::Attributes().Read(element, *stream);
}

// Writes a kind to the compiled skin: what Base writes, then the kind's own
// table.
template <class Base, class Kind>
void WriteKindCache(Kind& element, TFicheroITV& stream) {
  element.Base::WriteCache(stream);
  Kind::Attributes().Write(element, stream);
}

// Sets a kind's attribute: through the kind's own table, else through Base.
// The table's entry it set, or nullptr (Base took it, or name or value is
// missing and nothing was set).
template <class Base, class Kind>
const TPDAUIEngineAttribute<Kind>* SetKindAttribute(Kind& element, const char* name, const char* value) {
  if (name == nullptr || value == nullptr) return nullptr;
  const TPDAUIEngineAttribute<Kind>* entry = Kind::Attributes().Set(element, name, value);
  if (entry == nullptr) element.Base::SetAttribute(name, value);
  return entry;
}
