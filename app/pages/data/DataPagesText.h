// The data-pages text: which full-screen data pages exist, their names,
// layouts and fields, kept in one text setting. Entries are separated by
// ";"; an entry is "head:fields" or a bare field list; the head is
// "name_layout". Entry 0 is the map page's data bar.
#pragma once

#include <cstdint>

#include "DString.h"
#include "Vectors.h"

class TDataPagesText {
 public:
  // The field list that a new page gets.
  static constexpr const char* kNewPageFields = "86";
  // An empty field box.
  static constexpr int32_t kEmptyBox = -1;
  // The highest layout template with a box of its own.
  static constexpr int32_t kLastTemplate = 12;
  // Beyond these the stored text is damaged: the rest is not loaded.
  static constexpr int kMaxEntries = 51;
  static constexpr int32_t kMaxFieldId = 65535;
  // The editor and the field chooser read and write back this many entries.
  static constexpr int kEditedEntries = 10;

  struct Entry {
    DString head;    // "name_layout" as stored; empty without ":"
    DString name;    // the head before its first "_"
    int32_t layout = 1;
    DString fields;  // the field list text
    bool hasHead = false;
  };

  // The entries of a stored text ("-" and "" hold none). Entries are cut at
  // every ";"; what is not sound (empty entries after the first, field ids
  // that are no numbers or lie out of range, entries past kMaxEntries) is
  // left out and counted in dropped.
  static void Read(const DString& text, VectorS<Entry>& entries, int& dropped);
  static Entry ParseEntry(const DString& entry);
  // The text of an entry as stored: "head:fields", or the bare list.
  static DString EntryText(const Entry& entry);
  // The ids of a field list in order: 0 and texts that are no number are
  // skipped, "-1" kept. Sets unsound for ids that are not whole numbers in
  // range (0 and "-" aside).
  static void FieldIds(const DString& list, VectorS<int32_t>& ids, int* unsound = nullptr);
  // The whole decimal number of the text, false when it is none or out of
  // the range of int32_t.
  static bool ParseNumber(const DString& text, int32_t& value);

  // The number of field boxes of a layout template; 8 outside 0-12.
  static int FieldCount(int32_t layout);
  // "boxPageTemplate" + n for 1-12, else "boxPageTemplate0".
  static DString TemplateBoxId(int32_t layout);
  // A new page's name made storable: blanks and tabs trimmed, the
  // separators of the text turned into blanks.
  static DString CleanName(const DString& name);
  // The field list without the field (framed by "," on both sides).
  static DString RemoveField(const DString& list, int32_t field);
  // Replaces one field of the text as the field chooser does: at position
  // (page * 256 + 1-based box) or, with position -1 or box 0, the first
  // occurrence of oldField. Pages are the sound entries as Read gives them,
  // the ones the pages were built from; the first kEditedEntries of them
  // are written back. Sets replaced when a field was replaced.
  static DString ReplaceField(const DString& text, int32_t position, int32_t oldField, int32_t newField,
                              bool& replaced);

  // The layout number of a head: 1 without "_", else the number after it.
  static int32_t LayoutOfHead(const DString& head);

 private:
  static void SplitEntries(const DString& text, VectorS<DString>& entries);
};
