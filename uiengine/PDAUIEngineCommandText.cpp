/*
 * Builds and takes apart command texts made of a fixed prefix, a word and an optional argument.
 * Parsing checks the prefix, splits the rest at commas and rejoins all but the first piece.
 */
#include "PDAUIEngineCommandText.h"

#include "Vectors.h"

namespace {

const char kPrefix[] = "ZunteEngCommand:";
// Leaves out the terminating null, so the comparison covers the visible prefix only.
constexpr int kPrefixLength = sizeof(kPrefix) - 1;
const char kRoadModeQuestion[] = "OnRoadMode";
// A command word longer than this is no id anyone wrote.
constexpr int kMaxIdDigits = 20;

}  // namespace

int TEngineCommandText::Id() const {
  return word.CopyChars(0, kMaxIdDigits).atoi();
}

// Signs and spaces fail too, unlike in Id, which does no such check.
bool TEngineCommandText::IsDecimalId() const {
  if (word.IsEmpty()) return false;
  for (const char* c = word.Get_str(); *c != '\0'; ++c) {
    if (*c < '0' || *c > '9') return false;
  }
  return true;
}

bool TEngineCommandText::IsRoadModeQuestion() const {
  return word.Strcmp(kRoadModeQuestion) == 0;
}

bool IsEngineCommandText(const DString& text) {
  return text.strncmp(kPrefix, kPrefixLength) == 0;
}

bool ParseEngineCommandText(const DString& text, TEngineCommandText& parsed) {
  if (!IsEngineCommandText(text)) return false;
  VectorS<DString> words(4, 4);
  text.SubString(kPrefixLength).Separa_En_Palabras(",", words, -1, true);
  if (words.Count() == 0) return false;
  // Clears any earlier argument; a failed parse leaves parsed untouched.
  parsed = TEngineCommandText();
  parsed.word = *words.At(0);
  parsed.hasArgument = words.Count() >= 2;
  if (parsed.hasArgument) {
    parsed.argument = *words.At(1);
    // Restores commas inside the argument: "12,a,b" gives word "12" and argument "a,b".
    for (int i = 2; i < words.Count(); ++i) parsed.argument << "," << *words.At(i);
  }
  return true;
}

DString EngineCommandText(int id, const DString& argument) {
  DString text(kPrefix);
  text << id;
  if (!argument.IsEmpty()) text << "," << argument;
  return text;
}

DString RoadModeQuestionText() {
  DString text(kPrefix);
  text << kRoadModeQuestion;
  return text;
}
