// The texts of a compiled page's records.
#pragma once

#include "DString.h"
#include "FicheroITV.h"

namespace zw_records {

// Called as a compiled page starts to be read: its texts are looked for
// where the last page read had its own.
void BeginPage();

// ReadText's road for a text that is not empty.
void ReadSharedText(TFicheroITV& stream, DString& text);

// A text of a compiled record, read as the stream's operator>> reads it. A
// short one from a memory stream becomes the process's shared copy of that
// text: the ids, labels and commands of a skin's pages come back on every
// load, and sharing them spares each element its heap blocks.
inline void ReadText(TFicheroITV& stream, DString& text) {
  // Most texts of a record are empty: the stream's own read is quickest.
  const unsigned char* head = stream.PeekDirectSpan(2);
  if (head != nullptr && (head[0] | head[1]) != 0) {
    ReadSharedText(stream, text);
  } else {
    stream >> text;
  }
}

}  // namespace zw_records
