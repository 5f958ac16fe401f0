/*
 * Turns the stored data-pages text into a shared, read-only list of pages and answers later reads
 * from that list while its source texts stay equal. Read compares the texts by content, lets Parse
 * rebuild the list only on a difference, and reports the damaged parts on each call from the count
 * that the last parse kept.
 */
#include "DataPagesPlan.h"

#include "ConfigEngine.h"
#include "DataPagesSetting.h"
#include "Vectors.h"

namespace {

// The field ids of a page, padded with empty boxes to the template's count
// as the raw list counts its entries (a skipped 0 takes no box of the padding).
std::vector<int32_t> PageFields(const DString& list, int count) {
  VectorS<int32_t> ids(8, 8);
  TDataPagesText::FieldIds(list, ids);
  VectorS<DString> words(8, 8);
  if (list.Strcmp("-") != 0 && !list.IsEmpty()) list.Separa_En_Palabras(",", words, -1, true);
  std::vector<int32_t> fields;
  for (int i = 0; i < ids.Count(); ++i) fields.push_back(*ids.At(i));
  // The list "86,0,87" counts three words but yields two ids, so a template of 4 boxes gets one
  // empty box and the page ends with 3 fields.
  for (int n = words.Count(); n < count; ++n) fields.push_back(TDataPagesText::kEmptyBox);
  return fields;
}

}  // namespace

TDataPagesPlan::Pages TDataPagesPlan::Read(const TDataPagesSetting& setting) {
  const DString text = setting.Text();
  const TstringConfig* training = setting.Training();
  const DString trainingText(training != nullptr ? training->GetValor() : "");
  if (!SameTexts(text, training != nullptr ? &trainingText : nullptr)) {
    m_text = text;
    m_hasTraining = training != nullptr;
    m_training = trainingText;
    Parse(setting);
  }
  setting.LogDropped(m_dropped);
  return m_pages;
}

bool TDataPagesPlan::SameTexts(const DString& text, const DString* training) const {
  if (!m_read || m_hasTraining != (training != nullptr)) return false;
  if (training != nullptr && m_training.Strcmp(training->Get_str()) != 0) return false;
  return m_text.Strcmp(text.Get_str()) == 0;
}

void TDataPagesPlan::Parse(const TDataPagesSetting& setting) {
  VectorS<TDataPagesText::Entry> entries(8, 8);
  m_dropped = setting.ReadShown(entries);
  auto pages = std::make_shared<std::vector<Page>>();
  // Entry 0 belongs to the data bar, so page p of the result is entry p + 1.
  for (int i = 1; i < entries.Count(); ++i) {
    const TDataPagesText::Entry& entry = *entries.At(i);
    pages->push_back(Page{entry, PageFields(entry.fields, TDataPagesText::FieldCount(entry.layout))});
  }
  m_pages = std::move(pages);
  m_read = true;
}
