// The data-pages text as the configuration file holds it: reading never
// fails, keeps at most the entry limit, and what it keeps is sound, so that
// writing it back and reading it again drops nothing and changes nothing.
// The editors' changes of a field never fail either.
#include <cstddef>
#include <cstdint>
#include <string>

#include "pages/data/DataPagesText.h"

namespace {

DString Join(const VectorS<TDataPagesText::Entry>& entries) {
  DString text;
  for (int i = 0; i < entries.Count(); ++i) {
    if (i > 0) text << ";";
    text << TDataPagesText::EntryText(*entries.At(i));
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int32_t position = static_cast<int8_t>(data[0]) * 256 + data[1] % 12;
  const std::string input(reinterpret_cast<const char*>(data + 2), size - 2);
  const DString text(input.c_str());
  VectorS<TDataPagesText::Entry> entries(8, 8);
  int dropped = 0;
  TDataPagesText::Read(text, entries, dropped);
  if (entries.Count() > TDataPagesText::kMaxEntries || dropped < 0) __builtin_trap();
  const DString written = Join(entries);
  VectorS<TDataPagesText::Entry> again(8, 8);
  int droppedAgain = 0;
  TDataPagesText::Read(written, again, droppedAgain);
  // An empty data bar alone writes as a text that reads as no entry at all.
  const bool emptyBar = entries.Count() == 1 && (written.IsEmpty() || written.Strcmp("-") == 0);
  if (!emptyBar && (droppedAgain != 0 || Join(again).Strcmp(written.Get_str()) != 0)) __builtin_trap();
  bool replaced = false;
  TDataPagesText::ReplaceField(text, position, data[1], 86, replaced);
  TDataPagesText::RemoveField(text, data[1]);
  const DString name = TDataPagesText::CleanName(text);
  if (name.FindChar(';') >= 0 || name.FindChar(':') >= 0 || name.FindChar('_') >= 0) __builtin_trap();
  return 0;
}
