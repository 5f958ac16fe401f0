/*
 * Parses, checks and edits the text that holds the data pages. Read is the main path: SplitEntries
 * cuts the text at its separators, ParseEntry divides each part into head and fields, and FieldIds
 * tells which ids are sound. ReplaceField starts from Read's entries and joins them into a new
 * text. The methods keep no state, so they can be called in any order.
 */
#include "DataPagesText.h"

#include <climits>

namespace {

// Indexed by layout number from 0 to kLastTemplate, so a new template needs its count added here
// too.
const int kFieldCounts[] = {4, 8, 1, 2, 3, 3, 4, 4, 5, 6, 7, 8, 3};
// A page name never holds these: they separate the parts of the text.
const char kNameSeparators[] = ":;,=_";
// The head's layout number is read from this many characters at most.
const int kLayoutDigits = 999;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The number at the start of the text as atoi reads it; 0 when there is
// none or it does not fit.
int32_t LeadingNumber(const char* text, int limit) {
  int i = 0;
  while (i < limit && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < limit && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int64_t value = 0;
  for (; i < limit && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    // Tested after each digit, so value stays far inside int64_t however long the digits run;
    // "2147483648" gives 0.
    if (value > INT32_MAX) return 0;
  }
  return static_cast<int32_t>(negative ? -value : value);
}

DString JoinIds(const VectorS<DString>& ids) {
  DString text;
  for (int i = 0; i < ids.Count(); ++i) {
    if (i > 0) text << ",";
    text << *ids.At(i);
  }
  return text;
}

// Replaces one id of the list; see ReplaceField.
bool ReplaceInList(VectorS<DString>& ids, int32_t box, int32_t oldField, const DString& newText) {
  // Box 0 looks the old field up by its text, so "086" is not found for 86. A box number writes
  // that place directly and pads a short list first: "86" with box 3 and new text "90" becomes
  // "86,-1,90".
  if (box <= 0) {
    DString old;
    old << oldField;
    for (int i = 0; i < ids.Count(); ++i) {
      if (ids.At(i)->Strcmp(old.Get_str()) != 0) continue;
      *ids.At(i) = newText;
      return true;
    }
    return false;
  }
  while (ids.Count() < box) ids.Insert(DString("-1"));
  *ids.At(box - 1) = newText;
  return true;
}

}  // namespace

void TDataPagesText::SplitEntries(const DString& text, VectorS<DString>& entries) {
  entries.Clear(true);
  if (text.IsEmpty() || text.Strcmp("-") == 0) return;
  // Cut at every ";": a quote in a page name must not join the pages after it.
  const char* p = text.Get_str();
  int start = 0;
  // The loop runs up to the closing 0 so that the last entry is cut as well. A text "a;" gives "a"
  // and an empty entry, which Read leaves out and counts.
  for (int i = 0;; ++i) {
    if (p[i] != ';' && p[i] != 0) continue;
    entries.Insert(text.CopyChars(start, i - start));
    if (p[i] == 0) break;
    start = i + 1;
  }
}

int32_t TDataPagesText::LayoutOfHead(const DString& head) {
  const int underscore = head.FindChar('_');
  if (underscore < 0) return 1;
  // The characters after the first "_": for "Road_12" that is 7 - 4 - 1 = 2, and the layout is 12.
  // A head such as "Road_x" gives 0, not the 1 of a head without "_".
  const int length = head.Length() - underscore - 1;
  return LeadingNumber(head.Get_str() + underscore + 1, length < kLayoutDigits ? length : kLayoutDigits);
}

TDataPagesText::Entry TDataPagesText::ParseEntry(const DString& entry) {
  Entry parsed;
  const int colon = entry.FindChar(':');
  if (colon < 0) {
    parsed.fields = entry;
    return parsed;
  }
  parsed.hasHead = true;
  parsed.head = entry.CopyChars(0, colon);
  parsed.fields = entry.SubString(colon + 1);
  const int underscore = parsed.head.FindChar('_');
  parsed.name = underscore < 0 ? parsed.head : parsed.head.CopyChars(0, underscore);
  parsed.layout = LayoutOfHead(parsed.head);
  return parsed;
}

DString TDataPagesText::EntryText(const Entry& entry) {
  if (!entry.hasHead) return entry.fields;
  DString text(entry.head);
  text << ":" << entry.fields;
  return text;
}

bool TDataPagesText::ParseNumber(const DString& text, int32_t& value) {
  const char* p = text.Get_str();
  int i = 0;
  while (IsBlank(p[i])) ++i;
  const bool negative = p[i] == '-';
  if (p[i] == '-' || p[i] == '+') ++i;
  if (p[i] < '0' || p[i] > '9') return false;
  int64_t number = 0;
  for (; p[i] >= '0' && p[i] <= '9'; ++i) {
    number = number * 10 + (p[i] - '0');
    // One more than INT32_MAX is let through here because -2147483648 is a valid value; the range
    // test after the sign is applied refuses the positive 2147483648.
    if (number > static_cast<int64_t>(INT32_MAX) + 1) return false;
  }
  while (IsBlank(p[i])) ++i;
  // Unlike LeadingNumber, anything but blanks after the digits makes the text no number: "86x" is
  // refused.
  if (p[i] != 0) return false;
  number = negative ? -number : number;
  if (number > INT32_MAX || number < INT32_MIN) return false;
  value = static_cast<int32_t>(number);
  return true;
}

void TDataPagesText::FieldIds(const DString& list, VectorS<int32_t>& ids, int* unsound) {
  ids.Clear(true);
  if (list.Strcmp("-") == 0) return;
  VectorS<DString> words(8, 8);
  list.Separa_En_Palabras(",", words, -1, true);
  for (int i = 0; i < words.Count(); ++i) {
    int32_t id = 0;
    const bool number = ParseNumber(*words.At(i), id);
    const bool inRange = number && (id == kEmptyBox || (id >= 0 && id <= kMaxFieldId));
    if (!inRange) {
      // An empty word, as between two commas, is skipped but not counted as damage.
      if (unsound != nullptr && !words.At(i)->IsEmpty()) ++*unsound;
      continue;
    }
    if (id != 0) ids.Insert(id);
  }
}

void TDataPagesText::Read(const DString& text, VectorS<Entry>& entries, int& dropped) {
  entries.Clear(true);
  dropped = 0;
  VectorS<DString> parts(8, 8);
  SplitEntries(text, parts);
  for (int i = 0; i < parts.Count(); ++i) {
    if (entries.Count() >= kMaxEntries) {
      // Counts this part and all after it at once: with 53 sound parts the loop stops at i = 51
      // and adds 2.
      dropped += parts.Count() - i;
      break;
    }
    const DString& part = *parts.At(i);
    // An empty first part is kept: it is the data bar's entry, and without it each page would move
    // down one index.
    if (i > 0 && part.IsEmpty()) {
      ++dropped;
      continue;
    }
    Entry entry = ParseEntry(part);
    int unsound = 0;
    VectorS<int32_t> ids(8, 8);
    FieldIds(entry.fields, ids, &unsound);
    // Only a damaged list is rewritten from its ids; a sound one keeps its stored text, zeros
    // included. "86,x,0,87" becomes "86,87" with one part counted.
    if (unsound > 0) {
      dropped += unsound;
      entry.fields = "";
      for (int k = 0; k < ids.Count(); ++k) {
        if (k > 0) entry.fields << ",";
        entry.fields << *ids.At(k);
      }
      // Nothing of a bare list was sound: no page is left of it.
      if (i > 0 && !entry.hasHead && entry.fields.IsEmpty()) continue;
    }
    entries.Insert(entry);
  }
}

int TDataPagesText::FieldCount(int32_t layout) {
  return layout >= 0 && layout <= kLastTemplate ? kFieldCounts[layout] : 8;
}

DString TDataPagesText::TemplateBoxId(int32_t layout) {
  DString id("boxPageTemplate");
  id << (layout >= 1 && layout <= kLastTemplate ? layout : 0);
  return id;
}

DString TDataPagesText::CleanName(const DString& name) {
  DString clean(name);
  clean.Saca_EspaciosTabs_AntesDespues();
  for (const char* c = kNameSeparators; *c != 0; ++c) clean.Sustituye(*c, ' ');
  return clean;
}

DString TDataPagesText::RemoveField(const DString& list, int32_t field) {
  DString framed(",");
  // With a comma on both sides, removing 86 from "86,186" matches ",86," and leaves 186 whole.
  framed << list << ",";
  DString needle(",");
  needle << field << ",";
  // Repeated until nothing is found, since equal neighbours share a comma: in ",86,86," taking out
  // the first needs that comma again to match the second.
  while (framed.Sustituye(needle.Get_str(), ",") > 0) {
  }
  if (framed.Length() > 0 && framed[0] == ',') framed.SkipFirsts(1);
  if (framed.Length() > 0 && framed.LastChar() == ',') framed.DropLast(1);
  return framed;
}

DString TDataPagesText::ReplaceField(const DString& text, int32_t position, int32_t oldField, int32_t newField,
                                     bool& replaced) {
  replaced = false;
  // Position 515 means page 2, box 3. As entry 0 is the data bar, page is directly the index of
  // the entry. A negative position gives box 0, the search by field.
  const int32_t page = position < 0 ? -1 : position / 256;
  const int32_t box = position < 0 ? 0 : position % 256;
  DString newText;
  newText << newField;
  // The pages were built from the sound entries: the position counts those.
  VectorS<Entry> entries(8, 8);
  int dropped = 0;
  Read(text, entries, dropped);
  DString result;
  for (int i = 0; i < entries.Count() && i < kEditedEntries; ++i) {
    const Entry& entry = *entries.At(i);
    VectorS<DString> ids(8, 8);
    if (!entry.fields.IsEmpty()) entry.fields.Separa_En_Palabras(",", ids, -1, true);
    // With box 0 the entries are searched in order from the data bar's on, whatever page the
    // position names, until one holds the old field.
    if (!replaced && (box == 0 || i == page)) replaced = ReplaceInList(ids, box, oldField, newText);
    if (i > 0) result << ";";
    if (!entry.head.IsEmpty()) result << entry.head << ":";
    result << JoinIds(ids);
  }
  return result;
}
